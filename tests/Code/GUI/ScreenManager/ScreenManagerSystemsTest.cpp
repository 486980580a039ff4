/*
 * Checks which entity manager one update of the screen manager advances, and which stacked screens
 * count as menus. The first test runs on a fixture that initializes the entity systems and cleans
 * them up again, and it reads rotation values to see which manager ran. The second needs no
 * entities and only pushes and removes real screens.
 */
#include "Code/GUI/ScreenManager/ScreenManager.h"

#include "Code/ECS/EntityManager.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Code/GUI/ScreenManager/Screens/LoadScreen.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Carries the launch screen's type value without being a LaunchScreen, so the test passes only if
// the type value alone is enough to pick the launch manager.
class LaunchTypeScreen : public GameScreen
{
public:
    LaunchTypeScreen() : GameScreen(LaunchScreen::kType) {}
    const char* GetName() const override { return "LaunchTypeScreen"; }
};

class ScreenManagerSystemsTest : public testing::Test
{
protected:
    void SetUp() override { EntityManager::InitializeSystems(); }
    void TearDown() override { EntityManager::CleanUpAll(); }
};

TEST_F(ScreenManagerSystemsTest, TheLaunchManagerRunsWhileTheLaunchScreenShowsAndTheGuiManagerOtherwise)
{
    test::ScopedJobSystem jobs(1);
    test::EntityScope gui(ManagerId::Gui);
    test::EntityScope launch(ManagerId::Launch);
    const Entity inGui = gui.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed});
    const Entity inLaunch = launch.Create({ComponentManager::Rotation, ComponentManager::RotationSpeed});
    // A speed of 1 makes each rotation equal the seconds its manager has run, so the first update
    // of 0.5 must show up whole in one manager and not at all in the other.
    test::SetValue<RotationSpeed>(gui.Manager(), inGui, 1.0f);
    test::SetValue<RotationSpeed>(launch.Manager(), inLaunch, 1.0f);

    ScreenManager screens(nullptr, nullptr);
    screens.PushScreen(VEL_NEW(LaunchTypeScreen));
    screens.Update(0.5f);
    EXPECT_EQ(test::ValueOf<Rotation>(gui.Manager(), inGui), 0.0f);
    EXPECT_EQ(test::ValueOf<Rotation>(launch.Manager(), inLaunch), 0.5f);

    // Removal is immediate here, so the launch screen is gone before the next update: its 0.25
    // goes to the GUI manager and the launch rotation stays at 0.5.
    screens.RemoveAllNonGameplayScreens(false, true, false);
    screens.Update(0.25f);
    EXPECT_EQ(test::ValueOf<Rotation>(gui.Manager(), inGui), 0.25f);
    EXPECT_EQ(test::ValueOf<Rotation>(launch.Manager(), inLaunch), 0.5f);
}

// The in-game UI and the gameplay screen are told from every other screen by their exact types, so a
// load screen is neither found as the in-game UI nor kept beside it.
TEST(ScreenManagerTypesTest, OnlyTheGameplayScreenAndTheInGameUIAreNotMenus)
{
    ScreenManager screens(nullptr, nullptr);
    screens.PushScreen(VEL_NEW(GameplayScreen, &screens));
    EXPECT_FALSE(screens.IsAnyMenuOpen());
    EXPECT_EQ(screens.GetInGameUI(), nullptr);

    InGameUI* inGameUI = VEL_NEW(InGameUI, &screens);
    screens.PushScreen(inGameUI);
    EXPECT_FALSE(screens.IsAnyMenuOpen());
    EXPECT_EQ(screens.GetInGameUI(), inGameUI);

    screens.PushScreen(VEL_NEW(LoadScreen));
    EXPECT_TRUE(screens.IsAnyMenuOpen());
    EXPECT_EQ(screens.GetInGameUI(), inGameUI);

    // The first argument keeps the in-game UI, which stays at index 1 above the gameplay screen,
    // while the load screen goes at once.
    screens.RemoveAllNonGameplayScreens(true, true, false);
    ASSERT_EQ(screens.GetScreenCount(), 2u);
    EXPECT_EQ(screens.GetScreenAt(1), inGameUI);
    EXPECT_FALSE(screens.IsAnyMenuOpen());
}

}  // namespace
}  // namespace vel
