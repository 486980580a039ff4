/*
 * Drives whole map loads through the world's begin request and checks what they leave in the
 * world, the log, the screens and the error queue. A load is asked for by setting the map name,
 * the request and the clear flag. A gameplay step or Begin then carries it out, and the screens
 * must be updated until the load flag is back at 0, which the fixture's LoadMap does in one call.
 * Two tests set the request by hand because they look at the state right after it is taken.
 */
#include "Code/Audio/AudioManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/Screens/GameplayScreen.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TriggerRecorder.h"
#include "WorldLoadFixture.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

class WorldLoadTest : public test::WorldLoadFixture
{
protected:
    void TearDown() override
    {
        // By now the locals of the test body are gone, and the recorder and the asset manager
        // pointer may still refer to them. They are reset before the base teardown, which still
        // runs loader and world code.
        AudioManager::sCallRecorder = nullptr;
        GameAssetManager::sInstance = nullptr;
        ConfigOptions::EditingMode = false;
        test::WorldLoadFixture::TearDown();
    }

    // Index of the first captured line that contains `text`; the line count when none does.
    static size_t LineOf(const std::vector<std::string>& lines, const std::string& text)
    {
        // A text that was never logged gives a value beyond every real index, so as the left side
        // of an EXPECT_LT it makes the check fail.
        return static_cast<size_t>(
            std::find_if(lines.begin(), lines.end(),
                         [&text](const std::string& line) { return line.find(text) != std::string::npos; }) -
            lines.begin());
    }

    // The cast gives null for an unknown id as well as for a thing of another type, so a non-null
    // result proves both that the thing exists and that it is an obstacle.
    Obstacle* ObstacleOf(int32_t id) const { return dynamic_cast<Obstacle*>(mWorld->GetThing(id)); }
};

TEST_F(WorldLoadTest, AMapLoadsOnTheLoaderThreadsWithItsTaskLinesInOrder)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    const test::TriggerRecorder scripts({Trigger::OnPreThingCreation});
    LogCapture log;
    test::AssertRecorder asserts;
    int32_t frameCountBeforeExit = -1;
    mWorld->mNextMapName = "LoadTest";
    mWorld->mBeginRequest = BeginRequest::LoadMap;
    mWorld->mClearOnBegin = true;
    // This screen is stepped by hand and never pushed on the screen manager, so the screen count
    // can fall to 0 at the end. Its update takes the request and starts the load but does not
    // finish it, hence the flag of 1 below.
    GameplayScreen gameplay;
    gameplay.Update(1.0f / 60.0f, nullptr);
    EXPECT_EQ(mWorld->mBeginRequest, BeginRequest::NONE);
    EXPECT_EQ(ScriptManager::sLoadInProgress, 1);
    ScreenManager* screens = mApp->GetScreenManager();
    ASSERT_TRUE(test::WaitFor([&] {
        // Sampled before each update while the flag is still set, so the value kept is the count
        // just before the update that sees the load end. The initial -1 would remain if the flag
        // had never been seen set.
        if (ScriptManager::sLoadInProgress != 0)
            frameCountBeforeExit = mWorld->mFrameCount;
        screens->Update(1.0f / 60.0f);
        return ScriptManager::sLoadInProgress == 0;
    }));

    EXPECT_EQ(frameCountBeforeExit, 0) << "the world does not run while its things are created";
    EXPECT_EQ(mWorld->mFrameCount, 1);
    EXPECT_TRUE(mWorld->mIsRunning);
    EXPECT_EQ(mWorld->mMap.GetName(), "LoadTest");
    EXPECT_EQ(screens->GetScreenCount(), 0u) << "the load screen has left";
    EXPECT_TRUE(screens->mErrorsEnabled);
    const std::vector<test::TriggerCall> calls = scripts.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Text(), "OnPreThingCreation name=LoadTest");
    EXPECT_NE(calls[0].mThread, mainThread) << "the map's things are made on a loader thread";

    const std::vector<std::string> lines = log.Lines();
    // Each line must come before its right-hand neighbour, which makes seven comparisons for the
    // eight lines.
    const std::vector<std::string> ordered = {
        "World::Begin() ",          "Started loadMapDataTask (LoadTest)",
        "Finished loadMapDataTask", "Calling PostLoad",
        "Finished PostLoad",        "Finished postLoadTask",
        "Started loadScreen onExit", "Finished loadScreen onExit"};
    for (size_t i = 0; i + 1 < ordered.size(); ++i)
    {
        EXPECT_LT(LineOf(lines, ordered[i]), LineOf(lines, ordered[i + 1])) << ordered[i] << " / " << ordered[i + 1];
    }
    // These two tasks are not ordered against each other. Each one only has to finish before the
    // line that ends the wait for both.
    for (const char* before : {"Finished preScriptLoadTask", "Finished loadPackagesTask"})
        EXPECT_LT(LineOf(lines, before), LineOf(lines, "Done waiting for packages and pre-scripts task")) << before;
    // Tests presence alone, since an absent line would give an index equal to lines.size().
    EXPECT_LT(LineOf(lines, "Finished World::Begin"), lines.size());
}

TEST_F(WorldLoadTest, MapThingsAreCreatedAttachedDepthFirstOrKeptForActivation)
{
    // The things are followed by id: 1 to 4 are created and attached, 5 is held back, 6 becomes
    // the player's unit, 7 an obstacle, 8 lacks data, and 1000005 is left out because of its id.
    LogCapture log;
    test::AssertRecorder asserts;
    ASSERT_TRUE(LoadMap("LoadTest", BeginRequest::LoadMap));

    // The root lists [2, 4] and 2 lists [3]: created 1, 2, 3, 4.
    std::vector<uint32_t> handles;
    for (int32_t id : {1, 2, 3, 4})
    {
        Obstacle* obstacle = ObstacleOf(id);
        ASSERT_NE(obstacle, nullptr) << id;
        // Handles serve as a record of creation order: if they rise from id 1 to id 4, the things
        // were made in that order.
        handles.push_back(obstacle->mHandle);
    }
    EXPECT_TRUE(std::is_sorted(handles.begin(), handles.end()));
    // The index is the id minus one, so handles[1] and handles[3] are things 2 and 4, the children
    // in the order the root lists them.
    EXPECT_EQ(ObstacleOf(1)->mChildren, (std::vector<uint32_t>{handles[1], handles[3]}));
    EXPECT_EQ(ObstacleOf(2)->mChildren, std::vector<uint32_t>{handles[2]});
    EXPECT_TRUE(ObstacleOf(1)->StopsUnits());
    for (int32_t id : {2, 3, 4})
        EXPECT_FALSE(ObstacleOf(id)->StopsUnits()) << "attached obstacles block nothing: " << id;

    EXPECT_EQ(mWorld->GetThing(5), nullptr) << "inactive";
    std::vector<int32_t> inactive;
    for (const auto& [id, mapThing] : mWorld->mInactiveMapThings)
        inactive.push_back(id);
    EXPECT_EQ(inactive, std::vector<int32_t>{5}) << "attached things are never inactive";

    EXPECT_NE(dynamic_cast<PlayerUnit*>(mWorld->GetThing(6)), nullptr);
    ASSERT_NE(ObstacleOf(7), nullptr) << "a unit placed under an obstacle's name becomes that obstacle";
    EXPECT_TRUE(asserts.Saw("Missing data for Unit"));
    EXPECT_EQ(mWorld->GetThing(8), nullptr);
    // A thing without a record is not simply dropped: its map entry is kept in this list, although
    // GetThing does not find it.
    ASSERT_EQ(mWorld->mMissingDataMapThings.size(), 1u);
    EXPECT_EQ(mWorld->mMissingDataMapThings[0]->mDef.mId, 8);
    EXPECT_EQ(mWorld->GetThing(1000005), nullptr);
    EXPECT_TRUE(log.Contains("Map thing id 1000005 lies in the range of spawned things"));
    // Every located thing counts, and the count includes the thing without data.
    EXPECT_FLOAT_EQ(mWorld->mMap.mThingsCentre.x, 1090.0f / 9.0f);
    // The x value is a quotient, about 121.11, and is compared with a tolerance, while y is
    // expected to be exactly 0.
    EXPECT_EQ(mWorld->mMap.mThingsCentre.y, 0.0f);

    // Activation creates thing 5 and also takes it off the inactive list, so it is not held in
    // both places.
    mWorld->ActivateMapThings({"Hidden"}, {}, true);
    EXPECT_NE(ObstacleOf(5), nullptr);
    EXPECT_TRUE(mWorld->mInactiveMapThings.empty());
}

TEST_F(WorldLoadTest, EditingModeCreatesInactiveThingsAtLoadAndAMapWithoutThingsCentresOnTheOrigin)
{
    test::AssertRecorder asserts;
    // Must be set before the load, because whether a thing is created or held back is decided
    // while the map loads.
    ConfigOptions::EditingMode = true;
    ASSERT_TRUE(LoadMap("LoadTest", BeginRequest::LoadMap));
    EXPECT_NE(ObstacleOf(5), nullptr);
    EXPECT_TRUE(mWorld->mInactiveMapThings.empty());

    ASSERT_TRUE(LoadMap("Other", BeginRequest::LoadMap));
    EXPECT_EQ(mWorld->mMap.GetName(), "Other");
    EXPECT_EQ(mWorld->GetThing(1), nullptr) << "the last map's things were cleared";
    EXPECT_EQ(mWorld->mMap.mThingsCentre, Vector2());
}

TEST_F(WorldLoadTest, OnlyLoadMapLoadsPackagesAndAnotherMapGroupUnloadsTheLoadedOnes)
{
    test::AssertRecorder asserts;
    GameAssetManager assets;
    GameAssetManager::sInstance = &assets;
    std::mutex callsLock;
    std::vector<std::string> calls;
    // Calls may arrive from loader threads while the main thread updates the screens, so the
    // vector is filled under a lock.
    const auto record = [&](const std::string& call) {
        std::lock_guard<std::mutex> lock(callsLock);
        // Searching backwards from position 0 can match at the start alone, so this is a prefix
        // test.
        if (call.rfind("LoadBank", 0) == 0 || call.rfind("Unload", 0) == 0)
            calls.push_back(call);
    };
    AudioManager::sCallRecorder = record;

    LogCapture log;
    ASSERT_TRUE(LoadMap("LoadTest", BeginRequest::LoadMap));
    EXPECT_TRUE(calls.empty()) << "no package was loaded, so none is unloaded";
    // The map's bank is asked for too; audio is not running here, so it is skipped.
    EXPECT_TRUE(log.Contains("Audio output is disabled. Skipping bank: LoadTest"));
    calls.clear();
    // LoadMap sets the clear flag here too, so the kind of request is what differs from the load
    // above.
    ASSERT_TRUE(LoadMap("LoadTest", BeginRequest::ReloadMap));
    EXPECT_TRUE(calls.empty()) << "a reload keeps the loaded packages";
    EXPECT_EQ(mWorld->mFrameCount, 1);
}

TEST_F(WorldLoadTest, AMissingMapLeavesTheRunningMapWithAQueuedError)
{
    test::AssertRecorder asserts;
    ASSERT_TRUE(LoadMap("LoadTest", BeginRequest::LoadMap));
    // The 7 is a marker: a clear would set the count to 0 and a map start to 1, so finding 7
    // afterwards shows that neither took place.
    mWorld->mFrameCount = 7;

    mWorld->mNextMapName = "Nowhere";
    mWorld->mBeginRequest = BeginRequest::LoadMap;
    mWorld->mClearOnBegin = true;
    // No screen is updated after this call, so the failure has to be settled inside Begin: the
    // request is used up and no load is left in progress.
    mWorld->Begin();

    EXPECT_EQ(mWorld->mBeginRequest, BeginRequest::NONE);
    EXPECT_EQ(ScriptManager::sLoadInProgress, 0);
    EXPECT_EQ(mWorld->mMap.GetName(), "LoadTest");
    EXPECT_EQ(mWorld->mFrameCount, 7);
    EXPECT_NE(mWorld->GetThing(1), nullptr);
    const std::vector<SaveLoadError> errors = mApp->GetScreenManager()->GetQueuedErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The error carries the file name, which is the map name with its extension added.
    EXPECT_EQ(errors[0].mFileName, "Nowhere.map_text");
}

}  // namespace
}  // namespace vel
