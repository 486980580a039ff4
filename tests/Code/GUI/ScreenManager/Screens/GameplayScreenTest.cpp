/*
 * Drives GameplayScreen::Update call by call and checks what one update carries out: stepping the
 * world, running the hot-load update, and consuming the load, restore and map requests left in
 * ScriptManager's static strings. The first tests build a bare screen and, where they need one,
 * their own World; the GameplayScreenRequestTest fixture adds a script host, a save folder and a
 * fake clock, so that real save files are written and read back. A test sets a request, calls
 * Update, then reads the world's begin request, the pending load and the queued errors. The
 * requests are static and outlive a test, so the fixture's TearDown clears them.
 */
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Support/AssertRecorder.h"
#include "Support/SaveFolder.h"
#include "Support/ScriptTestHost.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vel
{
namespace
{

TEST(GameplayScreenTest, StepsTheWorldOnlyWhileAMapRuns)
{
    ScreenManager screens(nullptr, nullptr);
    GameplayScreen screen(&screens);
    // Runs before World::Init, so the update has to get through without a world of this test's
    // making.
    screen.Update(0.5f, nullptr);
    World::Init();
    World* world = World::Instance();
    // The running flag alone does not let time pass: the frame count is still as Init left it, and
    // the world time stays 0.
    world->mIsRunning = true;
    screen.Update(0.5f, nullptr);
    EXPECT_EQ(world->mWorldTime, 0.0f);

    // With a frame count of 1 the same update does step: the count goes to 2 and the time from 0
    // to 0.5, which a float holds exactly, so EXPECT_EQ is enough.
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
    // Serves as a probe: the hot-load update takes this request back to 0, so a value still at 1
    // shows that it did not run.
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
    // The manager is a local of this test, so the static pointer must let go of it before the
    // scope ends.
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
    // Starts at the opposite of the value expected below, so the check proves that the map start
    // wrote it.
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
    // The request shifts names along: the current one becomes the previous one, then the new one
    // takes its place.
    GameplayScreen::RequestRestore("Profile2.sav");
    EXPECT_EQ(ScriptManager::sPreviousRestoreName, "Profile1.sav");
    EXPECT_EQ(ScriptManager::sRestoreName, "Profile2.sav");
    EXPECT_TRUE(ScriptManager::sRestoreRequested);
    // An empty name shifts through like any other, which leaves nothing to restore but still
    // remembers Profile2.sav.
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

TEST(GameplayScreenTest, ARestoreReadsTheSavFileItsNameHolds)
{
    // The extension is added only where the name has no ".sav" yet. The third case has it in the
    // middle, so testing just the end of the name would wrongly give "Profile1.sav.bak.sav".
    const struct
    {
        const char* mName;
        const char* mFile;
    } kCases[] = {{"Profile1", "Profile1.sav"},
                  {"Profile1.sav", "Profile1.sav"},
                  {"Profile1.sav.bak", "Profile1.sav.bak"},
                  {"Saves/Profile2", "Saves/Profile2.sav"}};
    for (const auto& c : kCases)
        EXPECT_EQ(GameplayScreen::RestoreFileName(c.mName), c.mFile) << c.mName;

    // The current save's path, as LoadCheckpoint passes it, names the file inside the save folder.
    test::SaveFolder saves;
    // The save folder's prefix is cut off after either kind of slash, and a missing extension is
    // still added to what remains; a path outside that folder keeps its directories.
    EXPECT_EQ(GameplayScreen::RestoreFileName(saves.mFolder.Path() + "\\2026-12-19 20-30.sav"), "2026-12-19 20-30.sav");
    EXPECT_EQ(GameplayScreen::RestoreFileName(saves.mFolder.Path() + "/Profile2"), "Profile2.sav");
    EXPECT_EQ(GameplayScreen::RestoreFileName("/elsewhere/Profile2.sav"), "/elsewhere/Profile2.sav")
        << "left for the device to refuse";
}

// Time stands still unless a test moves it. The value is shared by the whole run and only grows,
// so no test sees an earlier time than the one before it.
int64_t sFakeNowMs = 5000000;
int64_t FakeClock()
{
    return sFakeNowMs;
}

// The developer load, the checkpoint restore and the map start over a real save folder (serving
// as both the local and the developer device) and the progress fixture's scripts.
class GameplayScreenRequestTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ProfileManager::sCurrentProfileName = "Profile1";
        ProgressManager::sMonotonicClock = &FakeClock;
        sFakeNowMs += 100000;
        // The device is a global and mSaves dies with the fixture, so the old pointer is kept for
        // TearDown to put back.
        mSavedDevDevice = sDevSaveDevice;
        sDevSaveDevice = &mSaves.mDevice;
        std::ifstream in(test::DataPath("Progress/Game.lua"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(mHost.Run(text.str()));
    }
    void TearDown() override
    {
        // Queued tasks have to finish first, or they could still be running while the state below
        // is cleared.
        LoadTaskScheduler.WaitIdle();
        ProgressManager::Reset();
        ProgressManager::sRestoreDevice = nullptr;
        ProgressManager::sCurrentSaveFile = SaveFileEntry();
        ProgressManager::sLastSaveTime = DateTime();
        ProgressManager::sLastLoadTime = DateTime();
        ProfileManager::sCurrentSavePath.clear();
        ProfileManager::sPreviousSavePath.clear();
        ProfileManager::sCurrentProfileName.clear();
        ScriptManager::sDevLoadName.clear();
        ScriptManager::sRestoreName.clear();
        ScriptManager::sPreviousRestoreName.clear();
        ScriptManager::sLoadMapName.clear();
        mHost.GetWorld().mBeginRequest = BeginRequest::NONE;
        sDevSaveDevice = mSavedDevDevice;
        test::RestoreEveryOptionDefault();
    }

    // Writes a real Profile1 save, then clears the begin request so that whatever a test finds
    // there later came from its own update.
    void SaveProfile1()
    {
        sFakeNowMs += 1000;
        ASSERT_EQ(ProgressManager::Save("Profile1", "", false, false), 3);
        LoadTaskScheduler.WaitIdle();
        mHost.GetWorld().mBeginRequest = BeginRequest::NONE;
    }

    // The codes and files of the errors queued so far.
    std::string Errors()
    {
        // One entry reads "SaveErrorCorrupt Profile1.sav Profile1;" and an empty queue gives "",
        // so a single string comparison checks the number, order and content of the errors.
        std::string text;
        for (const SaveLoadError& error : mScreens.GetQueuedErrors())
            text += error.mCode + " " + error.mFileName + " " + error.mContainer + ";";
        return text;
    }

    // Members are built in this order, and mScreen takes the address of mScreens, so it has to
    // stay below it.
    test::ScriptTestHost mHost;
    test::SaveFolder mSaves;
    IPlatformSaveDevice* mSavedDevDevice = nullptr;
    ScreenManager mScreens{nullptr, nullptr};
    GameplayScreen mScreen{&mScreens};
};

// A developer load ends the update it runs in, even when it finds nothing: the restore waits for
// the next update, and a restore that finds nothing lets the map start run in that same update.
TEST_F(GameplayScreenRequestTest, TheDeveloperLoadRunsAloneThenTheRestoreAndTheMapStartTogether)
{
    test::AssertRecorder asserts;  // the missing saves are reported as such
    World& world = mHost.GetWorld();
    ScriptManager::sDevLoadName = "A.sav";
    GameplayScreen::RequestRestore("Profile1");
    ScriptManager::sLoadMapName = "Crypt01";
    mScreen.Update(0.1f, nullptr);
    EXPECT_TRUE(ScriptManager::sDevLoadName.empty());
    EXPECT_EQ(ScriptManager::sRestoreName, "Profile1");
    EXPECT_EQ(ScriptManager::sLoadMapName, "Crypt01");
    EXPECT_EQ(world.mBeginRequest, BeginRequest::NONE);

    mScreen.Update(0.1f, nullptr);
    EXPECT_TRUE(ScriptManager::sRestoreName.empty());
    // RequestRestore had stored an empty previous name, so "Profile1" arrived here when the update
    // consumed the request.
    EXPECT_EQ(ScriptManager::sPreviousRestoreName, "Profile1");
    EXPECT_TRUE(ScriptManager::sLoadMapName.empty());
    EXPECT_EQ(world.mBeginRequest, BeginRequest::LoadMap);
    EXPECT_EQ(world.mNextMapName, "Crypt01");
    EXPECT_EQ(Errors(), "") << "a missing save is no error";
}

TEST_F(GameplayScreenRequestTest, ARestoredCheckpointBecomesThePendingLoadAndAMapStartStillRuns)
{
    SaveProfile1();
    World& world = mHost.GetWorld();
    GameplayScreen::RequestRestore("Profile1");
    mScreen.Update(0.1f, nullptr);
    EXPECT_TRUE(ProgressManager::HasPendingLoad());
    EXPECT_EQ(world.mBeginRequest, BeginRequest::ReloadMap) << "the saved map begins";
    // Both results are wiped between rounds; otherwise the next round's checks could pass on what
    // this one left behind.
    world.mBeginRequest = BeginRequest::NONE;
    ProgressManager::Reset();

    // A developer load of the same file takes the same road.
    ScriptManager::sDevLoadName = "Profile1.sav";
    mScreen.Update(0.1f, nullptr);
    EXPECT_TRUE(ProgressManager::HasPendingLoad());
    EXPECT_EQ(world.mBeginRequest, BeginRequest::ReloadMap);
    world.mBeginRequest = BeginRequest::NONE;
    ProgressManager::Reset();

    // A restore alone ends in ReloadMap, as above. With a map name also waiting, the same update
    // ends in LoadMap for "Crypt01", so the map start has the last word.
    GameplayScreen::RequestRestore("Profile1.sav");
    ScriptManager::sLoadMapName = "Crypt01";
    mScreen.Update(0.1f, nullptr);
    EXPECT_TRUE(ScriptManager::sLoadMapName.empty());
    EXPECT_EQ(world.mBeginRequest, BeginRequest::LoadMap);
    EXPECT_EQ(world.mNextMapName, "Crypt01");
    EXPECT_EQ(Errors(), "");
}

// A damaged save queues one "SaveErrorCorrupt" naming the file it read, and a failed restore ends
// the update: the pending map start waits. The chosen device serves one restore only.
TEST_F(GameplayScreenRequestTest, ADamagedSaveQueuesOneErrorAndTheDeviceFallsBackToTheLocalOne)
{
    test::AssertRecorder asserts;
    // The temporary stream closes at the end of this statement, so the junk is on disk before the
    // update reads it.
    std::ofstream(mSaves.mFolder.File("Profile1.sav"), std::ios::binary) << "VKB1junk";
    PCSaveDevice otherLocal;
    sLocalSaveDevice = &otherLocal;  // never read: the restore reads the chosen device
    // With the chosen and the local device being different objects, the checks below can tell
    // which one was read and which one the fallback set.
    ProgressManager::sRestoreDevice = &mSaves.mDevice;
    GameplayScreen::RequestRestore("Profile1");
    ScriptManager::sLoadMapName = "Crypt01";
    mScreen.Update(0.1f, nullptr);
    EXPECT_EQ(Errors(), "SaveErrorCorrupt Profile1.sav Profile1;");
    // Stops the test before the index below could reach into an empty queue.
    ASSERT_EQ(mScreens.GetQueuedErrors().size(), 1u);
    EXPECT_EQ(mScreens.GetQueuedErrors()[0].mDevice, &mSaves.mDevice) << "the device whose copy was damaged";
    EXPECT_TRUE(asserts.Saw("checksum failed"));
    EXPECT_EQ(ProgressManager::sRestoreDevice, &otherLocal);
    EXPECT_EQ(ScriptManager::sLoadMapName, "Crypt01");
    EXPECT_EQ(mHost.GetWorld().mBeginRequest, BeginRequest::NONE);
    EXPECT_FALSE(ProgressManager::HasPendingLoad());
    // otherLocal is a local of this test, so the global must not keep its address.
    sLocalSaveDevice = &mSaves.mDevice;

    // The restore name is gone, so only the map start is left to run, and the queue still holds
    // the one earlier error.
    mScreen.Update(0.1f, nullptr);
    EXPECT_EQ(Errors(), "SaveErrorCorrupt Profile1.sav Profile1;") << "the request was consumed";
    EXPECT_EQ(mHost.GetWorld().mBeginRequest, BeginRequest::LoadMap);
    mHost.GetWorld().mBeginRequest = BeginRequest::NONE;

    // The developer load reads the same damaged file through sDevSaveDevice. It adds a second,
    // equal entry, as nothing here empties the queue, and its name is consumed although the load
    // fails.
    ScriptManager::sDevLoadName = "Profile1.sav";
    mScreen.Update(0.1f, nullptr);
    EXPECT_EQ(Errors(), "SaveErrorCorrupt Profile1.sav Profile1;SaveErrorCorrupt Profile1.sav Profile1;");
    EXPECT_TRUE(ScriptManager::sDevLoadName.empty());
}

}  // namespace
}  // namespace vel
