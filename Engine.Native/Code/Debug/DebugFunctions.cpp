/*
 * Holds the developer commands and two tables that make them reachable: one binds commands to keys
 * and mouse buttons, the other runs them by name. RegisterKeys files the first table in the debug
 * registries during static initialisation. The commands change config options or act on the App,
 * the world, the camera and the audio, and many do nothing until the object they need exists. A
 * restart asked for during a Lua call is left in Debug::sDeferredRestart, from where
 * Debug::UpdateDeferredRestart calls back in here.
 */
#include "Code/Debug/DebugFunctions.h"

#include "Code/App.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/Debug.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/BloomComponent.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Code/World/WorldDebug.h"
#include "Linux/Code/ShellOpen.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vel
{
namespace DebugFunctions
{

// Receives a line for each CallByName and each WipeProgressAndRestartCurrentMap. While it is
// empty, nothing is recorded.
std::function<void(const std::string& call)> sCallRecorder;

namespace
{
constexpr const char* kZoomOption = "DebugCameraZoom";
constexpr MouseButtonCode kMouseMiddle = 2;
constexpr MouseButtonCode kWheelUp = 5;
constexpr MouseButtonCode kWheelDown = 6;
// No key of the keyboard map produces it: "DoStackOverflow" runs by name only.
constexpr KeyCode kUnmappedKey = 109;
// Below this the time scale prints with four decimals.
constexpr float kTimeScaleFineBelow = 0.2f;
// Weak mode deals 0.1 times the damage and takes 10 times; strong mode uses the same two numbers
// the other way round.
constexpr float kWeakDamage = 0.1f;
constexpr float kStrongDamage = 10.0f;

void Record(const std::string& call)
{
    // Calling an empty std::function throws, so the test is required.
    if (sCallRecorder)
        sCallRecorder(call);
}

const char* TrueFalse(bool value)
{
    return value ? "true" : "false";
}

// True once the world has counted a frame. A world that exists but has not run yet gives false,
// which keeps the zoom commands from touching the camera.
bool WorldHasRun()
{
    const World* world = World::Instance();
    return world != nullptr && world->mFrameCount > 0;
}

bool FirstPlayerHasUnit()
{
    return PlayerManager::Instance().GetFirstPlayerUnit() != nullptr;
}

void PrintTimeScale(float scale)
{
    // The precision is passed as an argument: 0.25 prints as "0.25", while 0.05 prints as "0.0500"
    // instead of being rounded to two decimals. Exactly 0.2 also gets four.
    DebugPrintf(kDebugPrintCategoryDefault, "TimeScale = %.*f", scale > kTimeScaleFineBelow ? 2 : 4,
                static_cast<double>(scale));
}

// Multiplies or divides by the same step, so one step up and one down return to the starting
// scale, apart from rounding. There are no limits here on how far repeated steps go.
void ScaleTime(bool up)
{
    if (!App::Exists())
        return;
    App* app = App::Instance();
    app->mTimeScale = up ? app->mTimeScale * kTimeScaleStep : app->mTimeScale / kTimeScaleStep;
    // ResetTimeScale sets this flag, and choosing a scale by hand withdraws it.
    Debug::sForceNormalTimeScale = false;
    PrintTimeScale(app->mTimeScale);
}

void ZoomBy(float factor)
{
    if (WorldHasRun())
        Camera::Instance().MultiplyDebugZoom(factor);
}

void SetDamage(float dealt, float taken)
{
    ConfigOptions::DamageMultiplier = dealt;
    ConfigOptions::DamageTakenMultiplier = taken;
}

// Null both when there is no world and when the world has no group manager, so callers need a
// single test.
GroupManager* GetWorldGroups()
{
    World* world = World::Instance();
    return world != nullptr ? world->GetGroupManager() : nullptr;
}

// The stack overflow is made of frames the compiler may neither fold nor turn into a loop; the
// limit, which the stack never reaches, is read at run time.
volatile int64_t sRecursionLimit = INT64_MAX;

int64_t Recurse(int64_t depth)
{
    // Writes and reads of a volatile array cannot be dropped, so each level really uses this stack
    // space.
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    if (depth >= sRecursionLimit)
        return frame[0];
    // The addition after the call means this is not a tail call, so the frame has to survive until
    // the deeper call returns.
    return Recurse(depth + 1) + frame[0];
}

void ToggleCameraClamps()
{
    Camera& camera = Camera::Instance();
    camera.mDrawClampOutline = !camera.mDrawClampOutline;
}

void OpenActiveSaveFolder()
{
    // An empty path means that no save is active.
    const std::string& save = ProfileManager::sCurrentSavePath;
    if (save.empty())
    {
        VEL_LOG(kLogInfo, "OpenActiveSaveFolder: no save is active");
        return;
    }
    std::string folder = save;
    std::replace(folder.begin(), folder.end(), '\\', '/');
    const size_t slash = folder.find_last_of('/');
    // Cuts the separator as well: saves\slot1\auto.sav becomes saves/slot1.
    if (slash != std::string::npos)
        folder.erase(slash);
    OpenFolder(folder);
}

void LoadLastManualLoad()
{
    if (ConfigOptions::LastManualLoadName.empty())
        return;
    // The load is passed as a callback instead of being called here, so AttemptLeave controls when
    // it runs.
    LiveEditor::AttemptLeave([] { LoadSaveScreen::LoadLastManualLoad(); });
}

void RequestCopy()
{
    // Only raises a flag; the copying is left to the code that reads it.
    Debug::sCopyDebugTextRequested = true;
}

void KillChannelOne()
{
    AudioManager::KillChannelOne();
}

void KillChannelTwo()
{
    AudioManager::KillChannelTwo();
}

void DumpUnusedData()
{
    AssetRecorder::DumpUsed();
}

void TogglePause()
{
    if (World* world = World::Instance())
        world->TogglePause();
}

void StepFrame()
{
    if (World* world = World::Instance())
        world->StepOneFrame();
}

// The command table takes functions that return nothing, while ToggleDrawSortingIssues returns the
// new state, so this wrapper drops the result.
void ToggleDrawSortingIssuesCommand()
{
    ToggleDrawSortingIssues();
}

enum class Input : uint8_t
{
    Key,
    Mouse,
};

// One key or mouse binding. The callable is a plain function pointer, so a command carries no
// state of its own and reads what it needs when it runs.
struct CommandRow
{
    const char* mName;
    // Tells whether mCode is a key code or a mouse-button code; the two number ranges overlap, so
    // the code alone is not enough.
    Input mInput;
    DebugKeyModifier mModifier;
    int32_t mCode;
    // True lets the command fire whenever debug keys are enabled; false also requires
    // UnsafeDebugKeysEnabled.
    bool mSafe;
    void (*mRun)();
};

using M = DebugKeyModifier;
namespace K = KeyboardButtonId;

// In the order they are filed.
const CommandRow kCommands[] = {
    {"ToggleLuaVariableSearch", Input::Key, M::None, K::F6, true, &ToggleLuaVariableSearch},
    {"TogglePause", Input::Key, M::None, K::KeyP, true, &TogglePause},
    {"StepFrame", Input::Key, M::None, K::OemCloseBrackets, true, &StepFrame},
    {"DoCrash", Input::Key, M::Shift, K::Multiply, false, &DoCrash},
    {"DoCrashTKL", Input::Key, M::Shift, K::F12, false, &DoCrash},
    {"DoException", Input::Key, M::ControlAlt, K::Multiply, false, &DoException},
    {"DoStackOverflow", Input::Key, M::ControlAlt, kUnmappedKey, false, &DoStackOverflow},
    {"DoAssert", Input::Key, M::ControlShift, K::Multiply, false, &DoAssert},
    {"DoAssertTKL", Input::Key, M::Shift, K::F11, false, &DoAssert},
    {"ToggleMasterVolume", Input::Key, M::Control, K::KeyA, false, &ToggleMasterVolume},
    {"ToggleMusicVolume", Input::Key, M::ControlShift, K::KeyA, false, &ToggleMusicVolume},
    {"KillChannelOne", Input::Key, M::ControlAlt, K::NumPad1, false, &KillChannelOne},
    {"KillChannelTwo", Input::Key, M::ControlAlt, K::NumPad2, false, &KillChannelTwo},
    {"LoadLastManualLoad", Input::Key, M::Control, K::Insert, true, &LoadLastManualLoad},
    {"ToggleEditingMode", Input::Key, M::None, K::F5, false, &LiveEditor::ToggleEditingMode},
    {"ToggleParseTextMarkup", Input::Key, M::Control, K::F6, false, &LiveEditor::ToggleParseTextMarkup},
    {"ToogleDrawSortingIssues", Input::Key, M::Alt, K::KeyS, false, &ToggleDrawSortingIssuesCommand},
    {"ToggleWeakMode", Input::Key, M::ShiftAlt, K::KeyG, true, &ToggleWeakMode},
    {"ToggleStrongMode", Input::Key, M::Control, K::KeyT, true, &ToggleStrongMode},
    {"ToggleExtents", Input::Key, M::Control, K::KeyE, true, &ToggleExtents},
    {"HideLayerFromTop", Input::Key, M::ControlAltShift, K::PageUp, true, &HideLayerFromTop},
    {"ShowLayerFromBottom", Input::Key, M::ControlAltShift, K::PageDown, true, &ShowLayerFromBottom},
    {"NextBloomDebugBuffer", Input::Key, M::Control, K::Right, false, &NextBloomDebugBuffer},
    {"PrevBloomDebugBuffer", Input::Key, M::Control, K::Left, false, &PrevBloomDebugBuffer},
    {"ToggleDrawClamps", Input::Key, M::Control, K::KeyB, true, &ToggleCameraClamps},
    {"ZoomCameraIn", Input::Mouse, M::None, kWheelDown, false, &ZoomCameraIn},
    {"ZoomCameraInFine", Input::Mouse, M::Shift, kWheelDown, false, &ZoomCameraInFine},
    {"ZoomCameraOut", Input::Mouse, M::None, kWheelUp, false, &ZoomCameraOut},
    {"ZoomCameraOutFine", Input::Mouse, M::Shift, kWheelUp, false, &ZoomCameraOutFine},
    {"ResetCameraZoom", Input::Mouse, M::None, kMouseMiddle, false, &ResetCameraZoom},
    {"TimeScaleDown", Input::Mouse, M::ControlAltShift, kWheelDown, true, &TimeScaleDown},
    {"TimeScaleUp", Input::Mouse, M::ControlAltShift, kWheelUp, true, &TimeScaleUp},
    {"ResetTimeScale", Input::Mouse, M::ControlAltShift, kMouseMiddle, true, &ResetTimeScale},
    {"DumpUnusedData", Input::Key, M::ControlAltShift, K::KeyD, false, &DumpUnusedData},
    {"ToggleOverlayHardware", Input::Key, M::ControlAltShift, K::KeyO, false, &ToggleOverlayHardware},
    {"OpenActiveSaveFolder", Input::Key, M::Control, K::Home, false, &OpenActiveSaveFolder},
    {"Copy", Input::Key, M::Control, K::KeyC, false, &RequestCopy},
};
// The count has to change together with the table, so a row added or lost by accident stops the
// build.
static_assert(std::size(kCommands) == 37);

// A command that can be run by its exact name, with no modifier, option or safety check in
// between.
struct NamedCall
{
    const char* mName;
    void (*mRun)();
};

// Searched in this order.
const NamedCall kCallableByName[] = {
    {"DoCrash", &DoCrash},
    {"RegisterKeys", &RegisterKeys},
    {"DoException", &DoException},
    {"DoStackOverflow", &DoStackOverflow},
    {"DoAssert", &DoAssert},
    {"ToggleMasterVolume", &ToggleMasterVolume},
    {"ToggleMusicVolume", &ToggleMusicVolume},
    {"ToggleWeakMode", &ToggleWeakMode},
    {"ToggleStrongMode", &ToggleStrongMode},
    {"ToggleExtents", &ToggleExtents},
    {"NextBloomDebugBuffer", &NextBloomDebugBuffer},
    {"PrevBloomDebugBuffer", &PrevBloomDebugBuffer},
    {"TimeScaleDown", &TimeScaleDown},
    {"TimeScaleUp", &TimeScaleUp},
    {"ResetTimeScale", &ResetTimeScale},
    {"ZoomCameraIn", &ZoomCameraIn},
    {"ZoomCameraOut", &ZoomCameraOut},
    {"ResetCameraZoom", &ResetCameraZoom},
    {"WipeProgressAndRestartCurrentMap", &WipeProgressAndRestartCurrentMap},
    {"RestartWorld", &RestartWorld},
    {"ToggleLuaVariableSearch", &ToggleLuaVariableSearch},
};
static_assert(std::size(kCallableByName) == 21);

// The registries exist before this (they are inline variables of DebugKeys.h, which this file
// includes first), and no option has been read yet.
[[maybe_unused]] const bool sKeysRegistered = (RegisterKeys(), true);
}  // namespace

// Turns each table row into a registered action. Four routes come from two choices, key or mouse
// and safe or not, because the registration functions differ in the options and flags they take.
void RegisterKeys()
{
    for (const CommandRow& row : kCommands)
    {
        // Matched by the row's name: renaming that row would make the command mark the run as one
        // in which debug tools were used.
        const bool marksUsed = std::strcmp(row.mName, "LoadLastManualLoad") != 0;
        if (row.mInput == Input::Mouse)
        {
            // The time-scale commands are safe; the zoom commands also need DebugCameraZoom.
            if (row.mSafe)
                Debug::RegisterSafeDebugMouseButton(row.mModifier, row.mCode, row.mRun, row.mName,
                                                    DebugAction::Source::Code, marksUsed);
            else
                Debug::RegisterDebugMouseButton(row.mModifier, row.mCode, row.mRun, row.mName, kZoomOption,
                                                DebugAction::Source::Code, Debug::sMouseActions, false, marksUsed);
        }
        else if (row.mSafe)
        {
            Debug::RegisterDebugKey(row.mModifier, row.mCode, row.mRun, row.mName, DebugAction::Source::Code,
                                    std::string(), std::string(), marksUsed);
        }
        else
        {
            // The two bare false arguments are repeat and safe, so holding the key does not fire
            // again and the action needs unsafe debug keys. The empty strings mean that no option
            // is required and none blocks it.
            Debug::RegisterDebugAction(row.mModifier, row.mCode,
                                       DebugAction(row.mRun, row.mName, DebugAction::Source::Code, false, std::string(),
                                                   std::string(), false, marksUsed),
                                       Debug::sKeyActions);
        }
    }
}

// Runs a command from the by-name table and tells whether the name was found. The match is
// case-sensitive and ignores the key table: "StepFrame" has a key but gives false here.
bool CallByName(const char* name)
{
    if (name == nullptr)
        return false;
    // Recorded before the search, so unknown names appear too. A WipeProgressAndRestartCurrentMap
    // call made this way leaves two records, this one and its own.
    Record(std::string("CallByName ") + name);
    for (const NamedCall& call : kCallableByName)
    {
        if (std::strcmp(call.mName, name) == 0)
        {
            call.mRun();
            return true;
        }
    }
    return false;
}

void DoCrash()
{
    VEL_LOG(kLogError, "DebugFunctions::DoCrash");
    // The pointer is volatile, so the compiler must read it at run time and cannot assume the null
    // it was given.
    volatile int32_t* address = nullptr;
    *address = 1;
}

void DoException()
{
    // Memory handed back to the tracked allocator is gone; a read of it faults as a bus error.
    std::raise(SIGBUS);
}

void DoStackOverflow()
{
    Recurse(0);
}

void DoAssert()
{
    // The debugger break follows only when the message call returns false.
    if (!AssertFailedMessage(__FILE__, __LINE__, "test", "this is a %s assert", "test"))
        DebugBreak();
}

void ToggleMasterVolume()
{
    // The earlier level is not remembered: 0.4 becomes 0, and the next toggle gives 1.
    ConfigOptions::MasterVolume = ConfigOptions::MasterVolume > 0.0f ? 0.0f : 1.0f;
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions.MasterVolume = %f",
                static_cast<double>(ConfigOptions::MasterVolume));
    // Must follow the change, since it is the step that passes the new options on to the audio.
    AudioManager::ApplyVolumes();
}

void ToggleMusicVolume()
{
    ConfigOptions::MusicVolume = ConfigOptions::MusicVolume > 0.0f ? 0.0f : 1.0f;
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions.MusicVolume = %f",
                static_cast<double>(ConfigOptions::MusicVolume));
    AudioManager::ApplyVolumes();
}

void ToggleWeakMode()
{
    if (!FirstPlayerHasUnit())
        return;
    // From normal damage (1, 1) this gives 0.1 dealt and 10 taken, and the next call restores 1
    // and 1. Strong mode has 10 dealt, which is also at least 1, so it switches straight to weak
    // mode.
    if (ConfigOptions::DamageMultiplier >= 1.0f)
    {
        SetDamage(kWeakDamage, kStrongDamage);
        DebugPrintf(kDebugPrintCategoryDefault, "WeakMode ON");
    }
    else
    {
        SetDamage(1.0f, 1.0f);
        DebugPrintf(kDebugPrintCategoryDefault, "WeakMode OFF");
    }
    // Called after both multipliers are set, so the scripts' refresh finds the finished pair.
    ScriptManager::CallFunction("UpdateConfigOptionCache");
}

void ToggleStrongMode()
{
    if (!FirstPlayerHasUnit())
        return;
    // Any multiplier other than exactly 1 counts as a mode to leave, so weak mode's 0.1 goes back
    // to normal first and a second call is needed for strong mode. The exact comparison holds
    // because SetDamage stores the literal 1.0f.
    if (ConfigOptions::DamageMultiplier != 1.0f)
    {
        SetDamage(1.0f, 1.0f);
        DebugPrintf(kDebugPrintCategoryDefault, "StrongMode OFF");
    }
    else
    {
        SetDamage(kStrongDamage, kWeakDamage);
        DebugPrintf(kDebugPrintCategoryDefault, "StrongMode ON");
    }
    ScriptManager::CallFunction("UpdateConfigOptionCache");
}

void ToggleExtents()
{
    // Refused during a map load, before the option changes, so the option and the draw grids stay
    // in step.
    if (ScriptManager::sLoadInProgress.load() != 0)
    {
        DebugPrintf(kDebugPrintCategoryDefault, "Can't ToggleExtents during map load. Try again later.");
        return;
    }
    ConfigOptions::DrawExtents = !ConfigOptions::DrawExtents;
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions::DrawExtents = %s", TrueFalse(ConfigOptions::DrawExtents));
    // The grids are refreshed after the option has flipped. Obstacles may have no manager yet, and
    // the units are refreshed either way.
    if (ObstacleManager* obstacles = ObstacleManager::Instance())
        obstacles->RefreshDrawGrid();
    UnitManager::RefreshDrawGrid();
}

// Hides one group per call, the last visible one in the list. With A, B and C visible, three calls
// hide C, B and A in turn; a fourth finds nothing and changes nothing.
void HideLayerFromTop()
{
    GroupManager* groups = GetWorldGroups();
    if (groups == nullptr)
        return;
    const std::vector<MapThingGroup>& list = groups->GetGroups();
    for (auto group = list.rbegin(); group != list.rend(); ++group)
    {
        if (!group->IsVisible())
            continue;
        // The list is read-only here, so the group is looked up again by name to get one that can
        // be changed.
        groups->GetGroup(group->GetName())->SetVisible(false);
        DebugPrintf(kDebugPrintCategoryDefault, "Hiding Group: %s", group->GetName().c_str());
        return;
    }
}

// Shows one group per call, the first hidden one from the front. After HideLayerFromTop has hidden
// C and then B, this brings back B and then C. A group hidden in another way is shown by the same
// rule, in list order.
void ShowLayerFromBottom()
{
    GroupManager* groups = GetWorldGroups();
    if (groups == nullptr)
        return;
    for (const MapThingGroup& group : groups->GetGroups())
    {
        if (group.IsVisible())
            continue;
        groups->GetGroup(group.GetName())->SetVisible(true);
        DebugPrintf(kDebugPrintCategoryDefault, "Showing Group: %s", group.GetName().c_str());
        return;
    }
}

void NextBloomDebugBuffer()
{
    // The App is checked before its instance is used, and it may have no bloom component.
    if (App::Exists() && App::Instance()->mBloomComponent != nullptr)
        App::Instance()->mBloomComponent->NextDebugBuffer();
}

void PrevBloomDebugBuffer()
{
    if (App::Exists() && App::Instance()->mBloomComponent != nullptr)
        App::Instance()->mBloomComponent->PrevDebugBuffer();
}

void ToggleOverlayHardware()
{
    ConfigOptions::UseOverlayHardware = !ConfigOptions::UseOverlayHardware;
    ConfigOptions::NotePlayerChoice("UseOverlayHardware");
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions::UseOverlayHardware = %s",
                TrueFalse(ConfigOptions::UseOverlayHardware));
    VEL_LOG(kLogInfo, "OverlayHardware: %d", ConfigOptions::UseOverlayHardware ? 1 : 0);
}

bool ToggleDrawSortingIssues()
{
    // Returns the new state, not the one before the call.
    sShowDebugSort = !sShowDebugSort;
    return sShowDebugSort;
}

void TimeScaleDown()
{
    ScaleTime(false);
}

void TimeScaleUp()
{
    ScaleTime(true);
}

void ResetTimeScale()
{
    if (App::Exists())
        App::Instance()->mTimeScale = 1.0f;
    // Set even without an App, and it stays set until TimeScaleDown or TimeScaleUp changes the
    // scale.
    Debug::sForceNormalTimeScale = true;
}

void ZoomCameraIn()
{
    // Zooming in multiplies by the reciprocal of the factor used for zooming out, so a step each
    // way cancels out, apart from rounding. The fine pair does the same with its own step.
    ZoomBy(1.0f / kZoomStep);
}

void ZoomCameraInFine()
{
    ZoomBy(1.0f / kZoomFineStep);
}

void ZoomCameraOut()
{
    ZoomBy(kZoomStep);
}

void ZoomCameraOutFine()
{
    ZoomBy(kZoomFineStep);
}

void ResetCameraZoom()
{
    if (WorldHasRun())
        Camera::Instance().ResetDebugZoom();
}

// Restarts the current map by one of two routes: a developer load from the active save's folder,
// or a plain new start of the map. Nothing happens before the world's first frame. Only the plain
// start is put off during a Lua call.
void WipeProgressAndRestartCurrentMap()
{
    Record("WipeProgressAndRestartCurrentMap");
    World* world = World::Instance();
    if (world == nullptr || world->mFrameCount < 1)
        return;
    const std::string map = world->mMap.GetName();
    const std::string& save = ProfileManager::sCurrentSavePath;
    // The developer load needs an active save and a map name without "Test". The search is
    // case-sensitive: "ArenaTest2" takes the plain start, while "latest_room" does not match.
    if (map.find("Test") == std::string::npos && !save.empty())
    {
        ConfigOptions::ResetRoomData = false;
        std::string folder = save;
        std::replace(folder.begin(), folder.end(), '\\', '/');
        const size_t slash = folder.find_last_of('/');
        // Keeps the final separator, unlike OpenActiveSaveFolder: saves\slot1\auto.sav becomes
        // saves/slot1/.
        if (slash != std::string::npos)
            folder.erase(slash + 1);
        ScriptManager::StartDevLoad(folder);
        return;
    }
    if (ScriptManager::sInLuaCall)
    {
        // Nothing has been started at this point; UpdateDeferredRestart calls this function again
        // later, and the map name is read afresh then.
        Debug::sDeferredRestart = 1;
        return;
    }
    // The gameplay screen's next update resets the App and begins the map again.
    ScriptManager::sLoadMapName = map;
}

// Clears the world and asks for the map named by the option DirectLoad, which need not be the one
// that was running. Screens other than gameplay are removed first, if there is a screen manager.
void RestartWorld()
{
    World* world = World::Instance();
    if (world == nullptr)
        return;
    if (App::Exists() && App::Instance()->GetScreenManager() != nullptr)
        App::Instance()->GetScreenManager()->RemoveAllNonGameplayScreens(true, false, false);
    // Copied before Clear, so the comparison below does not depend on what Clear leaves in the
    // map.
    const std::string current = world->mMap.GetName();
    world->Clear(false);
    const std::string next = ConfigOptions::DirectLoad;
    // Equal names ask for a reload of the same map, and different names for an ordinary load.
    world->RequestMapStart(next, next == current ? BeginRequest::ReloadMap : BeginRequest::LoadMap);
}

void ToggleLuaVariableSearch()
{
}

}  // namespace DebugFunctions
}  // namespace vel
