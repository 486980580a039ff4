// When the game may be left without losing progress: kiosk mode, editing, a running map, pausing,
// the checkpoint and the hub, in that order.
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include <gtest/gtest.h>
#include <lua.h>

namespace vel
{
namespace
{
TEST(PauseScreenTest, ValidCheckpointFollowsItsRulesInOrder)
{
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint()) << "no world";
    ConfigOptions::KioskMode = true;
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint());
    ConfigOptions::KioskMode = false;

    World::Init();
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint()) << "no map has run";
    World::Instance()->mFrameCount = 1;
    ConfigOptions::ValidCheckpoint = true;
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint());
    ConfigOptions::AllowPause = false;
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint());
    ConfigOptions::EditingMode = true;
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint());
    ConfigOptions::EditingMode = false;
    ConfigOptions::AllowPause = true;

    ConfigOptions::ValidCheckpoint = false;
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint()) << "no script state, so not in the hub";
    ScriptManager::LuaInterface.Reset();
    lua_State* state = ScriptManager::LuaInterface.GetState();
    EXPECT_FALSE(PauseScreen::IsValidCheckpoint());
    lua_pushboolean(state, 1);
    lua_setglobal(state, "CurrentHubRoom");
    EXPECT_TRUE(PauseScreen::IsValidCheckpoint());
    EXPECT_EQ(lua_gettop(state), 0);

    ScriptManager::LuaInterface.Close();
    World::Exit();
    test::RestoreEveryOptionDefault();
}

TEST(PauseScreenTest, OpeningTheMenuStopsTheWorld)
{
    World::Init();
    World::Instance()->mIsRunning = true;
    PauseScreen screen;
    EXPECT_FALSE(World::Instance()->mIsRunning);
    EXPECT_EQ(screen.GetType(), 0x100003u);
    World::Exit();
}
}  // namespace
}  // namespace vel
