#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"

#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(GameplayScreenTest, StepsTheWorldOnlyWhileAMapRuns)
{
    ScreenManager screens(nullptr, nullptr);
    GameplayScreen screen(&screens);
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
    ScreenManager screens(nullptr, nullptr);
    GameplayScreen screen(&screens);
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

// A map asked for by a menu or a debug command becomes the world's begin request, carried out in
// the next update.
TEST(GameplayScreenTest, AMapStartBecomesTheWorldsBeginRequest)
{
    ScreenManager screens(nullptr, nullptr);
    GameplayScreen screen(&screens);
    World::Init();
    World* world = World::Instance();
    world->mResetAppOnBegin = true;
    ScriptManager::sLoadMapName = "Crypt01";
    screen.Update(0.1f, nullptr);
    EXPECT_TRUE(ScriptManager::sLoadMapName.empty());
    EXPECT_EQ(world->mNextMapName, "Crypt01");
    EXPECT_EQ(world->mBeginRequest, BeginRequest::LoadMap);
    EXPECT_FALSE(world->mResetAppOnBegin);
    EXPECT_TRUE(world->mClearOnBegin);
    EXPECT_TRUE(world->mResetMoviesOnBegin);
    world->mBeginRequest = BeginRequest::NONE;
    World::Exit();
}

TEST(GameplayScreenTest, ARestoreRequestKeepsThePreviousName)
{
    ScriptManager::sRestoreName = "Profile1.sav";
    ScriptManager::sRestoreRequested = false;
    GameplayScreen::RequestRestore("Profile2.sav");
    EXPECT_EQ(ScriptManager::sPreviousRestoreName, "Profile1.sav");
    EXPECT_EQ(ScriptManager::sRestoreName, "Profile2.sav");
    EXPECT_TRUE(ScriptManager::sRestoreRequested);
    GameplayScreen::RequestRestore("");
    EXPECT_EQ(ScriptManager::sPreviousRestoreName, "Profile2.sav");
    EXPECT_TRUE(ScriptManager::sRestoreName.empty());
    ScriptManager::sPreviousRestoreName.clear();
}

TEST(GameplayScreenTest, NeverFadesAndTakesTheShroudEffectOnLoad)
{
    ScreenManager screens(nullptr, nullptr);
    GameplayScreen screen(&screens);
    EXPECT_EQ(screen.GetType(), 0x101u);
    screen.Load();
    EXPECT_EQ(screen.mShroudEffect, ShaderEffectType::Shroud);
    screen.Update(0.0f, nullptr);
    EXPECT_EQ(screen.GetScreenState(), ScreenState::Active) << "zero transition times";
}

}  // namespace
}  // namespace vel
