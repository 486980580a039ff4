// Script actions that move the game to another map, and ask which thing the mouse player's cursor
// hovers and how far a thing's text is scrolled.
#include "Code/Script/ScriptAction.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <string>
#include <vector>

namespace vel
{

void ScriptAction::LoadMap(ScriptActionArgs& args)
{
    if (ConfigOptions::EditingMode)
        return;
    if (ConfigOptions::RepeatSaveOnLoad)
    {
        LoadSaveScreen::LoadLastManualLoad();
        return;
    }
    World* world = World::Instance();
    const std::vector<std::string>& names = args.GetNames();
    // Without a map name there is nothing to load.
    if (names.empty() || world == nullptr)
        return;
    ConfigOptions::ResetRoomData = false;
    const std::string& map = names.front();
    world->mLoadBackgroundColor = args.GetColorByName("LoadBackgroundColor", Color(0u));
    const bool sameMap = map == world->mMap.GetName();
    world->mNextMapName = map;
    world->mBeginRequest = sameMap ? BeginRequest::ReloadMap : BeginRequest::LoadMap;
    world->mResetAppOnBegin = args.GetBool("ResetApp", false);
    world->mClearOnBegin = true;
    world->mResetMoviesOnBegin = args.GetBool("ResetBinks", false);
}

int32_t ScriptAction::GetUseTargetId(ScriptActionArgs&)
{
    const PlayerCursor* cursor = CursorManager::GetCursor(InputHandler::MousePlayerIndex);
    return cursor != nullptr ? cursor->mHoveredThingId : -1;
}

float ScriptAction::GetScrollOffsetFraction(ScriptActionArgs&)
{
    // Text boxes on things come with the text system; until then no thing's text scrolls.
    return 0.0f;
}

}  // namespace vel
