/*
 * Exercises the debug helpers through the global state they share: fading circles, id counts, the
 * deferred script restart, the debug draw pass, the shutdown and the thread's scratch memory. Most
 * tests put a value into a static, call one function and read back what changed. Where the effect
 * would be a draw or a script call, a recorder function is installed and the recorded calls are
 * compared, including their order. Since the statics outlive a test, the fixtures clear or restore
 * them in TearDown.
 */
#include "Code/Debug/Debug.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Benchmarks.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/DebugOverlay.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/DebugText.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Units/AI/Pathfinder.h"
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Puts a minimal "FadingCircle" record into the game data map, so that circles can spawn without
// loading any game data. The map stores the address of a fixture member, which is why TearDown
// erases the entry before the fixture goes away.
class FadingCircleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        AnimationManager::Init();
        mCircleRecord.mName = HashGuid("FadingCircle");
        mCircleRecord.mDef.mType = AnimationType::Constant;
        GameDataManager::sAnimationDataMap[mCircleRecord.mName] = &mCircleRecord;
    }

    void TearDown() override
    {
        AnimationManager::Exit();
        GameDataManager::sAnimationDataMap.erase(mCircleRecord.mName);
        EntityManager::GetManager(ManagerId::World).Update(0.0f);
    }

    // Expects exactly one animation in the debug layer, so a test that spawns again calls
    // AnimationManager::Init first to start from an empty layer. The reference belongs to the
    // manager and must not be kept across that call.
    const Animation& OnlyCircle() const
    {
        const auto& animations =
            AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Debug)]->GetAnimations();
        EXPECT_EQ(animations.size(), 1u);
        return *animations.front();
    }

    // The circle entity's play-speed multiplier; -1 when it has none.
    static float PlaySpeedOf(const Animation& circle)
    {
        // Passed as the value to use when the component is missing. No circle in these tests has a
        // negative speed, so -1 clearly means that there is none.
        float none = -1.0f;
        EntityManager* entities = EntityManager::ForEntity(circle.mEntity);
        return LoadComponentValue<PlaySpeedMultiplier>(
            entities->GetComponent(circle.mEntity, ComponentManager::PlaySpeedMultiplier, &none));
    }

    AnimationData mCircleRecord;
};

// The play speed is 1 / fade time: 2 seconds gives 0.5 and 0.25 seconds gives 4. With a fade time
// of zero or less the circle still spawns, but without the component and with one warning in the
// log.
TEST_F(FadingCircleTest, SpawnsInTheDebugLayerPlayedByItsFadeTime)
{
    struct Case
    {
        float fadeTime;
        float playSpeed;  // -1: no play-speed component
    };
    const Case cases[] = {
        {2.0f, 0.5f},
        {0.25f, 4.0f},
        // Without a positive fade time there is no speed to give: no division by zero.
        {0.0f, -1.0f},
        {-1.0f, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fadeTime);
        AnimationManager::Init();
        LogCapture capture(kLogWarning);
        Debug::DrawFadingCircle({10.0f, 20.0f}, Color(0x80123456u), c.fadeTime, 1.5f, 0.0f);
        // A case that expects a speed must log no warning, and a case marked -1 exactly one.
        EXPECT_EQ(capture.Count("DrawFadingCircle: fade time"), c.playSpeed >= 0.0f ? 0u : 1u);
        const Animation& circle = OnlyCircle();
        EXPECT_EQ(circle.mName, HashGuid("FadingCircle"));
        EXPECT_TRUE(EntityManager::IsAlive(circle.mEntity));
        EXPECT_EQ(circle.mEntity.mManager, static_cast<uint32_t>(ManagerId::World));
        EXPECT_EQ(PlaySpeedOf(circle), c.playSpeed);
        EXPECT_EQ(circle.mLocation, (Vector2{10.0f, 20.0f}));
        EXPECT_EQ(circle.mBody.GetScale(), 1.5f);
    }
}

// The colour is taken over whole, alpha 0x40 included. A radius of 0 leaves mScaleRadius at -1,
// and 3 is stored as it is.
TEST_F(FadingCircleTest, ColourReplacesTheAlphaAndRadiusOnlyWhenPositive)
{
    Debug::DrawFadingCircle({0.0f, 0.0f}, Color(0x40FF0000u), 1.0f, 2.0f, 0.0f);
    EXPECT_EQ(OnlyCircle().mScaleRadius, -1.0f);  // untouched
    EXPECT_EQ(OnlyCircle().mBody.GetColor(), Color(0x40FF0000u));

    // Empties the layer, as OnlyCircle would otherwise find two circles.
    AnimationManager::Init();
    Debug::DrawFadingCircle({0.0f, 0.0f}, Color(0xFF00FF00u), 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(OnlyCircle().mScaleRadius, 3.0f);
}

// Once the managers are gone, the call has to return without spawning and without creating a
// manager again.
TEST_F(FadingCircleTest, NothingWithoutAnimationManagers)
{
    AnimationManager::Exit();
    Debug::DrawFadingCircle({1.0f, 1.0f}, Color(0xFFFFFFFFu), 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Debug)], nullptr);
}

// Id 0 stands for no id and must not get an entry. The map is static, so it is cleared before and
// after.
TEST(DebugCountsTest, CountIdIgnoresIdZero)
{
    Debug::sIdCounts.clear();
    Debug::CountId(0);
    EXPECT_TRUE(Debug::sIdCounts.empty());
    Debug::CountId(7);
    Debug::CountId(7);
    Debug::CountId(9);
    // Checked before the lookups below, because operator[] would add a missing key and change the
    // size.
    EXPECT_EQ(Debug::sIdCounts.size(), 2u);
    EXPECT_EQ(Debug::sIdCounts[7], 2u);
    EXPECT_EQ(Debug::sIdCounts[9], 1u);
    Debug::sIdCounts.clear();
}

// The list is out of order on purpose: Delta's 7 comes after Gamma's 2. With a minimum of 5,
// Beta's 5 still prints, as the limit is inclusive, then Gamma ends the loop and Delta is not
// reached. Callers who want every pair above the minimum have to pass the counts sorted from high
// to low.
TEST(DebugCountsTest, PrintCountsStopsAtTheFirstPairBelowTheMinimum)
{
    const std::vector<std::pair<HashGuid, uint32_t>> counts = {
        {HashGuid("Alpha"), 9}, {HashGuid("Beta"), 5}, {HashGuid("Gamma"), 2}, {HashGuid("Delta"), 7}};
    struct Case
    {
        uint32_t minimum;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {0, {"Alpha: 9", "Beta: 5", "Gamma: 2", "Delta: 7"}},
        {5, {"Alpha: 9", "Beta: 5"}},
        // Above the first count nothing prints, though a later pair would pass.
        {8, {"Alpha: 9"}},
        {10, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.minimum);
        LogCapture capture(kLogInfo);
        Debug::PrintCounts(counts, c.minimum);
        const std::vector<std::string> lines = capture.Lines();
        ASSERT_EQ(lines.size(), c.lines.size());
        // Looks for the text inside the line, so anything the log puts around it does not matter.
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(c.lines[i]), std::string::npos) << lines[i];
    }
}

TEST(DebugCountsTest, DebugColoursAreThePalette)
{
    const uint32_t expected[] = {0xFFFF0000u, 0xFF008000u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF800080u, 0xFFFFA500u};
    // The loop runs to the palette's own count, so a colour added there needs an entry in the
    // table above too.
    for (uint32_t i = 0; i < Debug::kDebugColorCount; ++i)
        EXPECT_EQ(Debug::sDebugColors[i].ToArgb(), expected[i]) << i;
}

// A test's recorder refers to a counter local to that test, so it is removed here, and a restart
// left pending is dropped with it.
class DeferredRestartTest : public testing::Test
{
protected:
    void TearDown() override
    {
        DebugFunctions::sCallRecorder = nullptr;
        Debug::sDeferredRestart = 0;
    }
};

// Requests 1 and 2 each make one recorded call; 0 and 3 make none. The request is back at 0 after
// the first update in all four cases, so the second update adds no call.
TEST_F(DeferredRestartTest, RunsAPendingRestartOnce)
{
    int runs = 0;
    DebugFunctions::sCallRecorder = [&runs](const std::string&) { ++runs; };
    const uint8_t requests[] = {0, 1, 2, 3};
    const int expectedRuns[] = {0, 1, 1, 0};
    for (size_t i = 0; i < std::size(requests); ++i)
    {
        runs = 0;
        Debug::sDeferredRestart = requests[i];
        Debug::UpdateDeferredRestart();
        EXPECT_EQ(runs, expectedRuns[i]) << int(requests[i]);
        EXPECT_EQ(Debug::sDeferredRestart, 0) << int(requests[i]);
        Debug::UpdateDeferredRestart();
        EXPECT_EQ(runs, expectedRuns[i]) << int(requests[i]);
    }
}

// The update has to clear the request before it runs the restart. Cleared afterwards, a request
// set again from inside the restart would be lost, and the script host would not be asked a second
// time.
TEST_F(DeferredRestartTest, ARestartThatDefersItselfAgainStaysPending)
{
    int runs = 0;
    // The script host still cannot take the restart the first two times.
    DebugFunctions::sCallRecorder = [&runs](const std::string&) {
        // Runs 1 and 2 set the request again and run 3 does not, so the third update leaves 0 and
        // the fourth makes no call.
        if (++runs < 3)
            Debug::sDeferredRestart = 1;
    };
    Debug::sDeferredRestart = 1;
    Debug::UpdateDeferredRestart();
    EXPECT_EQ(Debug::sDeferredRestart, 1);
    Debug::UpdateDeferredRestart();
    EXPECT_EQ(Debug::sDeferredRestart, 1);
    Debug::UpdateDeferredRestart();
    EXPECT_EQ(Debug::sDeferredRestart, 0);
    Debug::UpdateDeferredRestart();
    EXPECT_EQ(runs, 3);
}

// Sees which move AIs the debug draw pass draws.
std::function<void(const std::string&)> sMoveAIDrawRecorder;

// Reports a call in place of drawing. An empty std::function throws when called, so the recorder
// has to be set before any of these is drawn.
class RecordingMoveAI : public MoveAI
{
public:
    using MoveAI::MoveAI;
    void DrawDebug() override { sMoveAIDrawRecorder("DrawDebug"); }
};

// Sends the overlay, the move AIs and the draw manager into the one list mCalls, which lets a test
// compare the order across all three.
class DebugDrawTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters, since TearDown restores these three by index.
        mSaved = {ConfigOptions::DebugDraw, ConfigOptions::DebugDrawPathfinding, ConfigOptions::DebugBenchmarks};
        mSavedDisplay = ConfigOptions::DebugDisplay;
        // Makes a recorder that puts a prefix before each call. The prefix is kept as a pointer,
        // which is fine for the string literals passed here, as they live for the whole program.
        const auto record = [this](const char* prefix) {
            return [this, prefix](const std::string& call) { mCalls.push_back(std::string(prefix) + call); };
        };
        sDebugOverlayCallRecorder = record("");
        sMoveAIDrawRecorder = record("MoveAI ");
        // Only lines and rectangles are noted; other kinds of request leave no entry.
        DrawManager::sRecorder = [this](const DrawRequest& request) {
            if (request.mKind == DrawRequest::Kind::Line)
                mCalls.push_back("Line");
            else if (request.mKind == DrawRequest::Kind::Rectangle)
                mCalls.push_back("Rectangle");
        };
    }

    void TearDown() override
    {
        sDebugOverlayCallRecorder = nullptr;
        sMoveAIDrawRecorder = nullptr;
        DrawManager::sRecorder = nullptr;
        Pathfinder::sDebugRecords.clear();
        // The list holds pointers to units local to a test, so it is emptied before anything else
        // can walk it.
        UNITS.clear();
        ConfigOptions::DebugDraw = mSaved[0];
        ConfigOptions::DebugDrawPathfinding = mSaved[1];
        ConfigOptions::DebugBenchmarks = mSaved[2];
        ConfigOptions::DebugDisplay = mSavedDisplay;
    }

    std::vector<std::string> mCalls;
    std::vector<bool> mSaved;
    DebugDisplayCategory mSavedDisplay = DebugDisplayCategory::None;
};

// DebugDraw is the master switch: when it is off, neither the shown category nor the benchmarks
// option draws anything. When it is on, the overlay is called even for None, but not for
// TextSystem.
TEST_F(DebugDrawTest, DrawsWhatItsOptionsAsk)
{
    struct Case
    {
        const char* name;
        bool debugDraw;
        DebugDisplayCategory category;
        bool benchmarks;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"off", false, DebugDisplayCategory::Default, true, {}},
        {"overlay", true, DebugDisplayCategory::Default, false, {"DrawDebugOverlay"}},
        {"the text system draws its own overlay", true, DebugDisplayCategory::TextSystem, false, {}},
        {"benchmarks outside the debug GUI's frame", true, DebugDisplayCategory::None, true, {"DrawDebugOverlay"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        mCalls.clear();
        ConfigOptions::DebugDraw = c.debugDraw;
        ConfigOptions::DebugDisplay = c.category;
        ConfigOptions::DebugBenchmarks = c.benchmarks;
        // Kept off here so that mCalls shows the overlay's part alone.
        ConfigOptions::DebugDrawPathfinding = false;
        Debug::Draw();
        EXPECT_EQ(mCalls, c.calls);
    }
}

// Both move AIs are drawn in the order of UNITS, whether or not a player controls the unit, and
// units without one add nothing. Then come one rectangle for the single search record and two
// lines for the path. The plain unit flagged as player controlled and the player unit that is not
// flagged must both be passed over without adding a draw.
TEST_F(DebugDrawTest, PathfindingDrawsEveryMoveAIThenThePlayersSearchAndPath)
{
    Unit walker;
    walker.mAI.mMoveAI = VEL_NEW(RecordingMoveAI, MoveAIData(), &walker);
    Unit trackedPlainUnit;  // tracked, but has no player input
    trackedPlainUnit.mUnitData->mDef.mPlayerControlled = true;
    PlayerUnit player;
    player.mUnitData->mDef.mPlayerControlled = true;
    player.mAI.mMoveAI = VEL_NEW(RecordingMoveAI, MoveAIData(), &player);
    PlayerUnit untrackedPlayer;
    UNITS = {&walker, &trackedPlainUnit, &player, &untrackedPlayer};
    // One node of the player's last search, and a path of two legs being followed.
    Pathfinder::DebugRecord searched;
    searched.mOpen = true;
    searched.mSize = 4.0f;
    searched.mIndex = 2;
    Pathfinder::sDebugRecords = {searched};
    PlayerPathFollower& follower = *player.mInput.mPathFollower;
    follower.mPath = {PathNode{10, 0}, PathNode{20, 0}};
    // At index 0 neither node has been reached yet, so both legs are still drawn.
    follower.mNodeIndex = 0;

    ConfigOptions::DebugDraw = true;
    // This category keeps the overlay's call out of the list, which leaves just the pathfinding
    // draws.
    ConfigOptions::DebugDisplay = DebugDisplayCategory::TextSystem;
    ConfigOptions::DebugBenchmarks = false;
    ConfigOptions::DebugDrawPathfinding = true;
    Debug::Draw();
    EXPECT_EQ(mCalls, (std::vector<std::string>{"MoveAI DrawDebug", "MoveAI DrawDebug", "Rectangle", "Line", "Line"}));

    mCalls.clear();
    ConfigOptions::DebugDrawPathfinding = false;
    Debug::Draw();
    EXPECT_TRUE(mCalls.empty());
}

// Fills each piece of debug state first, because an empty container after Shutdown proves
// something only if it held an entry before.
TEST(DebugShutdownTest, ReleasesTheDebugStateInOrder)
{
    DebugPrintf(kDebugPrintCategoryDefault, "a line");
    // 200 characters are too many for a string's built-in storage, so both strings own heap memory
    // whose release can be seen in their capacity.
    sDebugTextBuffer.assign(200, 'x');
    sDebugOverlayLine.assign(200, 'y');
    ImGui::CreateContext();
    Debug::Initialize();
    Debug::sIdCounts[3] = 1;
    DebugActionRegistry* const registries[] = {&Debug::sKeyActions, &Debug::sMouseActions, &Debug::sEditorKeyActions,
                                               &Debug::sEditorMouseActions};
    // The action registries are shared by the whole program. Copies are kept and put back after
    // the check, so later tests still find their key and mouse actions.
    std::vector<DebugActionRegistry> saved;
    for (DebugActionRegistry* registry : registries)
    {
        saved.push_back(*registry);
        (*registry)[DebugKeyModifier::None].emplace(65, DebugAction("Test"));
    }
    {
        // The inner block lets go of the lock before Shutdown, which destroys this very mutex.
        MutexLock lock(Debug::sHotLoadMutex);
        Debug::sChangedScripts.insert("Main.lua");
        Debug::sChangedTextures.insert(HashGuid("Units/Hero"));
        Debug::sPendingDataPaths.push_back("Units.sjson");
    }
    Debug::Shutdown();
    EXPECT_FALSE(Debug::sHotLoadMutex.IsInitialised());
    EXPECT_TRUE(Debug::sIdCounts.empty());
    for (size_t i = 0; i < std::size(registries); ++i)
    {
        EXPECT_TRUE(registries[i]->empty()) << i;
        *registries[i] = saved[i];
    }
    EXPECT_TRUE(Debug::sChangedScripts.empty());
    EXPECT_TRUE(Debug::sChangedTextures.empty());
    EXPECT_TRUE(Debug::sPendingDataPaths.empty());
    // The lines, the text buffer and the debug GUI are released last.
    EXPECT_TRUE(sDebugLineRings.empty());
    using RingMap = std::unordered_map<uint32_t, DebugLineRing>;
    // Clearing a map or a string usually keeps its memory. Comparing the bucket count and the
    // capacities with those of new, empty objects shows that the storage itself was given back.
    EXPECT_EQ(sDebugLineRings.bucket_count(), RingMap().bucket_count());
    EXPECT_EQ(sDebugTextBuffer.capacity(), std::string().capacity());
    EXPECT_EQ(sDebugOverlayLine.capacity(), std::string().capacity());
    EXPECT_EQ(ImGui::GetCurrentContext(), nullptr);
}

// Repeated calls on one thread return the same allocator, so its memory is set up once and reused.
// A caller must not treat it as a private one.
TEST(DebugScratchTest, IsOneMegabyteKeptForTheThread)
{
    ThreadBumpAllocator& mine = Debug::GetThreadScratchAllocator();
    EXPECT_EQ(&mine, &Debug::GetThreadScratchAllocator());
    EXPECT_EQ(mine.GetCapacity(), Debug::kThreadScratchAllocatorSize);
    EXPECT_NE(mine.Alloc(1000, 16), nullptr);
}

}  // namespace
}  // namespace vel
