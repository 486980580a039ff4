// Script actions that open, exit and configure menu screens, reach the store, and open the
// scripts' own profiler zones.
#include "Code/Script/ScriptAction.h"

#include "Code/App.h"
#include "Code/Debug/Profiler.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/Helpers/DateTime.h"
#include "Code/Helpers/Value.h"
#include "Code/Script/LuaTableExtentions.h"
#include "Linux/Code/PlatformIdentity.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace vel
{

namespace
{

// The type bits every menu screen carries (the screen base's and the menu's).
constexpr uint32_t kMenuScreenBits = 0x3;
// Both the profiling bit and the script-zone bit.
constexpr uint32_t kScriptZonesEnabled = 9;

// The zones the scripts opened and have not closed yet, innermost last. The names live here: a
// zone keeps the pointer it was opened with.
struct ScriptProfileZone
{
    // Declared before the zone on purpose: members are destroyed in reverse order, so the zone is
    // left while the name it points to still exists.
    std::string mName;
    ProfileZone mZone;
};
// Each entry has its own allocation, so growth of the vector moves only pointers. A short name can
// be stored inside the string object itself, and moving that would leave the zone with a stale
// pointer.
std::vector<std::unique_ptr<ScriptProfileZone>> sScriptProfileZones;

// Both bits of 9 (binary 1001) must be set: a mask of 1 or 8 alone does not pass. The profiler's
// runtime must be loaded as well.
bool AreScriptZonesOn()
{
    return (sProfilerMask.load(std::memory_order_relaxed) & kScriptZonesEnabled) == kScriptZonesEnabled &&
           Profiler::IsRuntimeLoaded();
}

// Answers null while there is no app or the app has no screen manager; each caller checks for that
// before it touches a screen.
ScreenManager* GetMenuScreenManager()
{
    App* app = App::Exists() ? App::Instance() : nullptr;
    return app != nullptr ? app->GetScreenManager() : nullptr;
}

// A snapshot for walks that act on the screens, since a stack that changed under the walk would
// shift the indexes. It holds plain pointers and owns no screen.
std::vector<GameScreen*> CopyScreenStack(const ScreenManager& screens)
{
    std::vector<GameScreen*> stack;
    stack.reserve(screens.GetScreenCount());
    for (size_t index = 0; index < screens.GetScreenCount(); ++index)
        stack.push_back(screens.GetScreenAt(index));
    return stack;
}

bool IsMenuScreen(const GameScreen& screen)
{
    return (screen.GetType() & kMenuScreenBits) == kMenuScreenBits;
}

}  // namespace

// Uses only the first name. When an open screen is brought to the front, it does not receive the
// arguments; they go only to a newly added screen.
void ScriptAction::OpenMenu(ScriptActionArgs& args)
{
    const std::vector<std::string>& names = args.GetNames();
    ScreenManager* screens = GetMenuScreenManager();
    if (names.empty() || screens == nullptr)
        return;
    const char* name = names.front().c_str();
    if (args.GetBool("PopExistingToFront", false))
    {
        if (GameScreen* open = screens->FindScreenByName(name))
        {
            screens->BringToFront(open);
            return;
        }
    }
    screens->AddScreen(name, args);
}

void ScriptAction::ExitMenu(ScriptActionArgs& args)
{
    ScreenManager* screens = GetMenuScreenManager();
    if (screens == nullptr)
        return;
    // A negative value, the default, keeps each screen's own time; 0 is a real setting and is
    // written.
    const float transitionOffTime = args.GetFloat("TransitionOffTime", -1.0f);
    const bool blockContentUnload = args.GetBool("BlockContentUnload", false);
    for (const std::string& name : args.GetNames())
    {
        const bool all = name == "All";
        for (GameScreen* screen : CopyScreenStack(*screens))
        {
            // The gameplay screen stays even when it is named outright, and a screen already on
            // its way out keeps the settings it is leaving with.
            if (screen->GetType() == GameplayScreen::kType || (!all && name != ScreenTypeToName(screen->GetType())) ||
                screen->IsExiting())
                continue;
            if (transitionOffTime >= 0.0f)
                screen->mTransitionOffTime = TimeSpan::FromSeconds(transitionOffTime);
            // Written before the exit starts, so that it is in place when ExitScreen runs. Unlike
            // the time, it is overwritten even when the script leaves the key out.
            screen->mBlockContentUnload = blockContentUnload;
            screen->ExitScreen();
        }
    }
}

void ScriptAction::SetMenuOptions(ScriptActionArgs& args)
{
    const std::vector<std::string>& names = args.GetNames();
    ScreenManager* screens = GetMenuScreenManager();
    if (names.empty() || screens == nullptr)
        return;
    const std::string& name = names.front();
    for (GameScreen* screen : CopyScreenStack(*screens))
    {
        // Either the screen's own name or its type's name will do, and every matching menu screen
        // is handled, not just the first.
        if (!IsMenuScreen(*screen) || (name != screen->GetName() && name != ScreenTypeToName(screen->GetType())))
            continue;
        PropertyMap properties;
        args.GetProperties(properties);
        const auto run = properties.find("Run");
        // Only "Run" is acted on. The call knows the in-game UI's methods alone, so a menu screen
        // of another type ends in a report of an unknown method. The result is dropped.
        if (run != properties.end())
            CallInGameUIMethod(screen, run->second.c_str()).Clear();
    }
}

void ScriptAction::UnlockAchievement(ScriptActionArgs& args)
{
    // The vel:: prefix is needed: inside this member the bare name would find the action itself,
    // not the platform function. SetRichPresence does the same.
    for (const std::string& name : args.GetNames())
        vel::UnlockAchievement(name.c_str());
}

void ScriptAction::SetRichPresence(ScriptActionArgs& args)
{
    const std::string key = args.GetString("Key", "");
    const std::string value = args.GetString("Value", "");
    vel::SetRichPresence(key.c_str(), value.c_str());
}

void ScriptAction::ProfileZoneStart(ScriptActionArgs& args)
{
    if (!AreScriptZonesOn())
        return;
    auto zone = std::make_unique<ScriptProfileZone>();
    zone->mName = args.GetString("Name", "");
    // The name must already be in its final place, because the zone keeps this pointer. File and
    // line are the same for all script zones, so the name is what tells them apart.
    ProfileZone::BeginScript(zone->mZone, zone->mName.c_str(), __FILE__, __LINE__);
    sScriptProfileZones.push_back(std::move(zone));
}

// Closes the innermost open zone without looking at a name, so scripts must pair starts and ends
// in nested order. An end with no zone open does nothing.
void ScriptAction::ProfileZoneEnd(ScriptActionArgs&)
{
    if (!AreScriptZonesOn() || sScriptProfileZones.empty())
        return;
    // The zone's destructor leaves it.
    sScriptProfileZones.pop_back();
}

}  // namespace vel
