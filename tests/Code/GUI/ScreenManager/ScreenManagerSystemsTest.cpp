#include "Code/GUI/ScreenManager/ScreenManager.h"

#include "Code/ECS/EntityManager.h"
#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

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
    test::SetValue<RotationSpeed>(gui.Manager(), inGui, 1.0f);
    test::SetValue<RotationSpeed>(launch.Manager(), inLaunch, 1.0f);

    ScreenManager screens(nullptr, nullptr);
    screens.PushScreen(VEL_NEW(LaunchTypeScreen));
    screens.Update(0.5f);
    EXPECT_EQ(test::ValueOf<Rotation>(gui.Manager(), inGui), 0.0f);
    EXPECT_EQ(test::ValueOf<Rotation>(launch.Manager(), inLaunch), 0.5f);

    screens.RemoveAllNonGameplayScreens(false, true, false);
    screens.Update(0.25f);
    EXPECT_EQ(test::ValueOf<Rotation>(gui.Manager(), inGui), 0.25f);
    EXPECT_EQ(test::ValueOf<Rotation>(launch.Manager(), inLaunch), 0.5f);
}

}  // namespace
}  // namespace vel
