// The main menu's stand-in: it keeps the input below it and plays the DirectLoad map on Select or
// Confirm, leaving the stack.
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/World/World.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/Input/InputFrames.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

using namespace KeyboardButtonId;

class MainMenuScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Controls::Initialize();
        World::Init();
        ConfigOptions::DirectLoad = "Courtyard01";
    }
    void TearDown() override
    {
        World::Exit();
        Controls::Shutdown();
        ClearPlatformInputState();
        test::RestoreEveryOptionDefault();
    }

    test::InputSystemScope mInputSystem;
};

TEST_F(MainMenuScreenTest, SelectOrConfirmPlaysTheDirectLoadMapAndOtherKeysOnlyStayWithTheMenu)
{
    for (KeyCode play : {Space, Enter})
    {
        MainMenuScreen menu(nullptr, "MainMenuScreen");
        World* world = World::Instance();
        world->mBeginRequest = BeginRequest::NONE;
        world->mNextMapName.clear();
        InputHandler input(0);

        test::InputFrame({Escape});
        input.Update(0.0f);
        EXPECT_TRUE(menu.HandleInput(&input, 0.0f)) << "the menu keeps the input below it";
        EXPECT_EQ(world->mBeginRequest, BeginRequest::NONE);
        EXPECT_FALSE(menu.IsExiting());

        test::InputFrame({play});
        input.Update(0.0f);
        EXPECT_TRUE(menu.HandleInput(&input, 0.0f));
        EXPECT_EQ(world->mBeginRequest, BeginRequest::LoadMap) << play;
        EXPECT_EQ(world->mNextMapName, "Courtyard01");
        EXPECT_TRUE(world->mClearOnBegin);
        EXPECT_TRUE(menu.IsExiting() || menu.mScreenState == ScreenState::Hidden) << "the menu leaves";
        test::InputFrame({});
        input.Update(0.0f);
    }
}

TEST_F(MainMenuScreenTest, NoInputHandlerDoesNothing)
{
    MainMenuScreen menu(nullptr, "MainMenuScreen");
    World::Instance()->mBeginRequest = BeginRequest::NONE;
    EXPECT_TRUE(menu.HandleInput(nullptr, 0.0f));
    EXPECT_EQ(World::Instance()->mBeginRequest, BeginRequest::NONE);
}

}  // namespace
}  // namespace vel
