// The script host across threads: its first reset on a loader thread, the map load's garbage
// collection on a loader thread, and a second thread entering a guarded operation, which is
// reported and does not wait.
#include "Code/Script/ScriptManager.h"

#include "Code/Platform/ResourceDirectories.h"
#include "Code/World/WorldLoadFixture.h"
#include "Platform/Os/FileSystem.h"

#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"
#include "Support/TestEvent.h"

#include <lua.h>

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// The main thread's script step reaches this native function, which hands the loader its turn and
// holds the step until the loader is done.
test::TestEvent* sMainInsideStep = nullptr;
test::TestEvent* sLoaderDone = nullptr;

int HoldStepForLoader(lua_State*)
{
    sMainInsideStep->Set();
    sLoaderDone->Wait();
    return 0;
}

class ScriptManagerConcurrencyTest : public test::WorldLoadFixture
{
protected:
    void SetUp() override
    {
        test::WorldLoadFixture::SetUp();
        mSavedScripts = FileSystem::GetResourceDirectory(kResourceScripts);
        FileSystem::SetResourceDirectory(kResourceScripts, mScripts.Path());
        mScripts.Write("Main.lua", "steps = 0 holding = false\n");
        mScripts.Write("RoomLogic.lua",
                       "function update() steps = steps + 1 if holding then holdStepForLoader() end end\n"
                       "function dispatch( handler, args ) return handler( args ) end\n");
    }

    void TearDown() override
    {
        ScriptManager::ClearState();
        ScriptManager::LuaInterface.Close();
        FileSystem::SetResourceDirectory(kResourceScripts, mSavedScripts);
        test::WorldLoadFixture::TearDown();
    }

    // The application's start: the reset runs as a work item of the loader, the main thread waits.
    void ResetOnLoader()
    {
        const uint32_t reset = LoadTaskScheduler.Submit([] { ScriptManager::Reset(); });
        ASSERT_TRUE(LoadTaskScheduler.Wait(reset, static_cast<uint32_t>(test::kWaitForBound.count())));
    }

    double Steps() const { return ScriptManager::sGlobals.GetDouble("steps", -1.0); }

    test::TempDir mScripts;
    std::string mSavedScripts;
};

TEST_F(ScriptManagerConcurrencyTest, AResetOnTheLoaderIsFollowedByMainThreadSteps)
{
    test::AssertRecorder asserts;
    ResetOnLoader();
    ASSERT_TRUE(ScriptManager::LuaInterface.IsValid());
    EXPECT_FALSE(ScriptManager::HasCrashed);
    for (int i = 0; i < 3; ++i)
        ScriptManager::Update(1.0f / 60.0f);
    EXPECT_EQ(Steps(), 3.0);
    EXPECT_EQ(asserts.Count(), 0u);
}

TEST_F(ScriptManagerConcurrencyTest, TheMapLoadCollectsGarbageOnALoaderWhileTheGameplayScreenHolds)
{
    // The map fixture's records report themselves; only the thread check matters here.
    test::AssertRecorder asserts;
    ResetOnLoader();
    ScriptManager::LuaInterface.RunString("junk = {} for i = 1, 100000 do junk[i] = { i } end junk = nil", "Test");
    const int32_t bytesWithGarbage = ScriptManager::GetLuaMemoryBytes();
    ASSERT_TRUE(LoadMap("LoadTest", BeginRequest::LoadMap));
    EXPECT_EQ(mWorld->mMap.GetName(), "LoadTest");
    EXPECT_LT(ScriptManager::GetLuaMemoryBytes(), bytesWithGarbage / 2) << "the load collected the garbage";
    ScriptManager::Update(1.0f / 60.0f);
    EXPECT_GE(Steps(), 1.0);
    EXPECT_FALSE(asserts.Saw("Accessed from multiple threads"));
}

TEST_F(ScriptManagerConcurrencyTest, ASecondThreadInAGuardedOperationIsReportedAndDoesNotWait)
{
    ResetOnLoader();
    test::TestEvent mainInsideStep;
    test::TestEvent loaderDone;
    sMainInsideStep = &mainInsideStep;
    sLoaderDone = &loaderDone;
    ScriptManager::sGlobals.SetFunction("holdStepForLoader",
                                        ScriptManager::LuaInterface.PushCFunction(&HoldStepForLoader));
    ScriptManager::sGlobals.SetBool("holding", true);

    test::AssertRecorder asserts;
    const uint32_t collection = LoadTaskScheduler.Submit([&] {
        if (mainInsideStep.Wait())
            ScriptManager::CollectGarbage();
        loaderDone.Set();
    });
    ScriptManager::Update(1.0f / 60.0f);
    EXPECT_TRUE(LoadTaskScheduler.Wait(collection, static_cast<uint32_t>(test::kWaitForBound.count())));
    EXPECT_TRUE(loaderDone.IsSet());
    EXPECT_TRUE(asserts.Saw("Accessed from multiple threads"));
    sMainInsideStep = nullptr;
    sLoaderDone = nullptr;
}

}  // namespace
}  // namespace vel
