#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include <lua.h>

namespace vel
{
namespace
{
bool HasScriptGlobal(const char* name)
{
    lua_State* state = ScriptManager::LuaInterface.GetState();
    if (state == nullptr)
        return false;
    lua_getglobal(state, name);
    bool exists = !lua_isnil(state, -1);
    lua_pop(state, 1);
    return exists;
}
}  // namespace

PauseScreen::PauseScreen() : GameScreen(kType)
{
    if (World* world = World::Instance())
        world->Stop();
}

bool PauseScreen::IsValidCheckpoint()
{
    if (ConfigOptions::KioskMode)
        return false;
    if (ConfigOptions::EditingMode)
        return true;
    World* world = World::Instance();
    if (world == nullptr || world->mFrameCount <= 0)
        return true;
    if (!ConfigOptions::AllowPause)
        return false;
    if (ConfigOptions::ValidCheckpoint)
        return true;
    return HasScriptGlobal("CurrentHubRoom");
}

}  // namespace vel
