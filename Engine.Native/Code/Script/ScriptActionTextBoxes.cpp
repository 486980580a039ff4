// The text-box actions: changing and destroying the text boxes of things, and hiding the in-game
// UI's tooltips.
#include "Code/Script/ScriptAction.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <string>
#include <unordered_set>

namespace vel
{
namespace
{

// Finds the targeted things and passes the script's request to their text components, skipping
// things that have none. Modifying reads "Id" or "Ids" straight from the argument table, while
// destroying uses the shared thing lookup. Hiding tooltips goes through the app's screen manager
// and needs no target.
void ModifyThingText(World& world, int32_t id, ScriptActionArgs& args)
{
    Thing* thing = world.GetThing(id);
    if (thing == nullptr || thing->mText == nullptr)
        return;
    // An absent "Text" is passed on as empty text, along with the whole argument table.
    thing->mText->ModifyTextBox(args.GetString("Text", ""), args);
}

}  // namespace

void ScriptAction::ModifyTextBox(ScriptActionArgs& args)
{
    if (ConfigOptions::EmptyScriptActionAsserts)
        LuaAssert(args, !args.GetIds().empty(), "Empty ScriptAction Call!");
    World* world = World::Instance();
    if (world == nullptr || !args.IsValid())
        return;
    int32_t id = 0;
    // Only a numeric "Id" is taken here, and "Ids" is then ignored. An "Id" of another type falls
    // through to the list.
    if (args.mTable.GetType("Id") == LuaValueType::Number && args.mTable.TryGetInt("Id", id))
    {
        ModifyThingText(*world, id, args);
        return;
    }
    // Having neither form of target ends quietly, whereas an "Ids" that is not a table is asserted
    // below.
    if (!args.mTable.HasKey("Ids"))
        return;
    LuaTable ids;
    if (!args.mTable.TryGetTable("Ids", ids))
    {
        LuaAssert(args, false, "Using non-table as table");
        return;
    }
    // The list ends at its first entry that is no number.
    for (int32_t index = 1; ids.GetType(index) == LuaValueType::Number; ++index)
        ModifyThingText(*world, ids.GetIntAt(index, 0), args);
}

void ScriptAction::DestroyTextBox(ScriptActionArgs& args)
{
    const std::string affect = args.GetString("AffectText", "");
    // The flag goes to each thing's component separately, so it does not limit the call to one
    // thing.
    const bool firstOnly = args.GetBool("FirstOnly", false);
    const bool removeTooltips = args.GetBool("RemoveTooltips", false);
    std::unordered_set<Thing*> things;
    args.GetThingIds(things);
    for (Thing* thing : things)
    {
        if (thing->mText != nullptr)
            thing->mText->DestroyTextBoxes(affect, firstOnly, removeTooltips);
    }
}

void ScriptAction::HideTopMenuScreenTooltips(ScriptActionArgs&)
{
    // Existence is checked before Instance() is used, and the screen manager and the in-game UI
    // may each still be null.
    if (!App::Exists())
        return;
    ScreenManager* screens = App::Instance()->GetScreenManager();
    if (InGameUI* inGameUI = screens != nullptr ? screens->GetInGameUI() : nullptr)
        inGameUI->HideTooltips();
}

}  // namespace vel
