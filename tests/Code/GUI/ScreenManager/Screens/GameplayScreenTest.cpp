#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"

#include "Code/Helpers/GameAssetManager.h"
#include "Code/World/World.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(GameplayScreenTest, StepsTheWorldOnlyWhileAMapRuns)
{
    GameplayScreen screen;
    screen.Update(0.5f, nullptr);
    World::Init();
    World* world = World::Instance();
    world->mIsRunning = true;
    screen.Update(0.5f, nullptr);
    EXPECT_EQ(world->mWorldTime, 0.0f);

    world->mFrameCount = 1;
    screen.Update(0.5f, nullptr);
    EXPECT_EQ(world->mFrameCount, 2);
    EXPECT_EQ(world->mWorldTime, 0.5f);
    World::Exit();
}

TEST(GameplayScreenTest, EachWorldStepFirstRunsTheHotLoadUpdate)
{
    GameAssetManager assets;
    GameAssetManager::sInstance = &assets;
    assets.mClearMissingRequest = 1;
    GameplayScreen screen;
    World::Init();
    World* world = World::Instance();
    world->mIsRunning = true;
    screen.Update(0.5f, nullptr);
    EXPECT_EQ(assets.mClearMissingRequest.load(), 1u) << "no update before the world's first frame";

    world->mFrameCount = 1;
    screen.Update(0.5f, nullptr);
    EXPECT_EQ(assets.mClearMissingRequest.load(), 0u);
    World::Exit();
    GameAssetManager::sInstance = nullptr;
}

}  // namespace
}  // namespace vel
