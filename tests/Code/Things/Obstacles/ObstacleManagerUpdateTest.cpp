/*
 * Runs ObstacleManager::Update one step at a time in a small world and checks what each step
 * leaves behind. A test spawns obstacles, wakes them where they have to be stepped, calls Update
 * and then looks at lists, triggers, profile zones or assert reports. Much of what Update depends
 * on is static (camera, config switches, zone recorder, model data, scratch memory), so a test
 * that changes such state also puts it back. References to obstacles are held while others are
 * spawned, so the tests rely on an obstacle keeping its address.
 */
#include "Code/Things/Obstacles/ObstacleManager.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/Camera.h"
#include "Support/AssertRecorder.h"
#include "Support/TriggerRecorder.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

// One frame at 60 steps per second. A test that needs a larger move passes its own step instead.
constexpr float kUpdateStep = 1.0f / 60.0f;

// The zones begun on the test's thread; job zones on workers are left out.
std::mutex sZoneLock;
// The recorder receives just a zone name, so what it gathers and the thread it listens to live at
// namespace level.
std::vector<std::string> sZones;
std::thread::id sZoneThread;

// Compares thread ids before taking the lock, so a zone from another thread is dropped without
// waiting and can't disturb the order of the list. sZoneThread has to be set before this is
// installed: a default id matches no running thread, and nothing would be recorded.
void RecordUpdateZone(const char* name)
{
    if (std::this_thread::get_id() != sZoneThread)
        return;
    const std::lock_guard<std::mutex> lock(sZoneLock);
    sZones.emplace_back(name);
}

// Adds one plain obstacle kind, "Post", which stops neither units nor projectiles, and helpers for
// obstacles that come from map things.
class ObstacleManagerUpdateTest : public test::WorldFixture
{
protected:
    // The base SetUp comes first because the obstacle data is added to the world it prepares. The
    // camera is a singleton that outlives a test, so it is reset here and again in TearDown;
    // otherwise a viewport size set by one occlusion test would shape the view of the next.
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        AddObstacleData("Post", false, false, 16.0f);
        Camera::Instance().Reset();
    }

    void TearDown() override
    {
        Camera::Instance().Reset();
        test::WorldFixture::TearDown();
    }

    // A map obstacle whose map thing allows movement reactions.
    uint32_t SpawnReacting(Vector2 location)
    {
        // The id is worked out before the element is added, so the first map thing gets 501 + 0
        // and the second 501 + 1.
        MapThing& mapThing = mMapThings.emplace_back(GameDataType::Obstacle, HashGuid("Post"), location, kGroup,
                                                     501 + static_cast<int32_t>(mMapThings.size()));
        // The permission sits on the map thing and not on the obstacle data. A "Post" made by
        // plain Spawn has no map thing, and therefore no reaction.
        mapThing.mDef.mAllowMovementReaction = true;
        uint32_t handle = 0;
        mObstacles->CreateFromMapThing(handle, &mapThing, false);
        return handle;
    }

    // CreateFromMapThing is given a pointer to the element. A deque keeps its elements in place
    // when one is added at the end, where a vector could move them and leave earlier pointers
    // dangling. As a member it also outlives TearDown, which runs before the fixture's members are
    // destroyed.
    std::deque<MapThing> mMapThings;
};

// Queues one reaction for the root and expects Update to raise it through the tree: root, first
// and second make three calls. The queue must be empty after the step, or the same reaction would
// be raised again in the next one.
TEST_F(ObstacleManagerUpdateTest, MovementReactionsRaiseForTheObstacleAndItsAttachedOnesThenEmpty)
{
    test::TriggerRecorder triggers({Trigger::OnMovementReaction});
    const uint32_t root = SpawnReacting(Vector2(100, 100));
    const uint32_t first = SpawnReacting(Vector2(200, 100));
    const uint32_t second = SpawnReacting(Vector2(300, 100));
    const uint32_t silent = Spawn("Post", Vector2(400, 100));
    ObstacleOf(root).AddChild(first);
    ObstacleOf(root).AddChild(second);
    ObstacleOf(root).AddChild(silent);
    // The silent obstacle gets a trigger table too. A missing fourth call then shows that no
    // reaction was raised for it, and not that nobody was listening.
    for (uint32_t handle : {root, first, second, silent})
        triggers.AttachTable(ObstacleOf(handle));
    mObstacles->AddMovementReaction(root);
    mObstacles->Update(kUpdateStep);
    EXPECT_EQ(triggers.Calls().size(), 3u) << "the attached obstacle without a map thing does not react";
    EXPECT_EQ(mObstacles->GetMovementReactionCount(), 0u);

    // A full set of slots wraps to none; one more leaves only the last.
    triggers.Clear();
    // 32 additions bring the slot count back to 0, so the step finds nothing to raise even though
    // every slot was written.
    for (int32_t i = 0; i < 32; ++i)
        mObstacles->AddMovementReaction(first);
    mObstacles->Update(kUpdateStep);
    EXPECT_TRUE(triggers.Calls().empty());
    // The count starts at 0 again: 32 additions wrap it and the 33rd makes it 1. The obstacle has
    // no children of its own, so one queued reaction means exactly one call.
    for (int32_t i = 0; i < 33; ++i)
        mObstacles->AddMovementReaction(first);
    mObstacles->Update(kUpdateStep);
    EXPECT_EQ(triggers.Calls().size(), 1u);
}

// Records the zones of one step and compares them with the expected sequence. Moving a stage
// inside Update, or renaming its zone, has to be matched in this list.
TEST_F(ObstacleManagerUpdateTest, TheStepRunsItsStagesInOrder)
{
    const uint32_t post = Spawn("Post", Vector2(100, 100));
    // An awake post gives the animation stage something to do; the zone that starts with the
    // obstacle's name comes from it.
    mObstacles->Wake(post);
    sZoneThread = std::this_thread::get_id();
    sZones.clear();
    sProfileZoneRecorder = &RecordUpdateZone;
    mObstacles->Update(kUpdateStep);
    // Uninstalled right after the step, so zones begun later, during the checks or in TearDown,
    // are not added.
    sProfileZoneRecorder = nullptr;
    const std::vector<std::string> expected = {"vel::ObstacleManager::Update",
                                               "vel::ObstacleManager::UpdateAnimations",
                                               "Post Update Animations",
                                               "UpdatePhysics",
                                               "UpdateMovement",
                                               "CheckMovementReactions",
                                               "DoneUpdating",
                                               "Obstacle Occlusion"};
    std::vector<std::string> stages;
    for (const std::string& zone : sZones)
    {
        // This zone is left out wherever it appears, so the comparison doesn't depend on whether,
        // or how often, it was recorded on this thread.
        if (zone != "Update Animations")
            stages.push_back(zone);
    }
    EXPECT_EQ(stages, expected);
}

// Fills the scratch memory completely before a step and expects two things: the shortage is
// reported, and the obstacle still moves as if nothing had happened.
TEST_F(ObstacleManagerUpdateTest, SpentScratchMemoryIsReportedAndTheStepGoesOnFromTheHeap)
{
    Obstacle& post = ObstacleOf(Spawn("Post", Vector2(100, 100)));
    ScriptActionArgs args;
    // With a speed of 0 the move lasts the given 1 second. Half a second of updating therefore
    // takes x from 100 halfway to 200, which is the 150 checked below.
    post.Move(Vector2(200, 100), nullptr, 1.0f, 0.0f, false, 0.0f, 0.0f, args, 1.0f);
    ThreadBumpAllocator& scratch = ThreadBumpAllocator::Current();
    const uint64_t mark = scratch.mOffset;
    // An offset equal to the capacity leaves no byte free, so the next request for scratch memory
    // on this thread has to go elsewhere. The mark taken before is written back straight after the
    // step, since the allocator belongs to the thread and is used beyond this test.
    scratch.mOffset = scratch.GetCapacity();
    test::AssertRecorder asserts;
    mObstacles->Update(0.5f);
    scratch.mOffset = mark;
    EXPECT_TRUE(asserts.Saw("out of memory"));
    EXPECT_NEAR(post.GetLocation().x, 150.0f, 1e-3f);
}

// Marks an obstacle dead between two steps. The next Update still begins with it in place and must
// have removed it by the time it returns.
TEST_F(ObstacleManagerUpdateTest, ADeadObstacleLeavesAtTheEndOfTheSameStep)
{
    const uint32_t post = Spawn("Post", Vector2(100, 100));
    // Without this flag an idle post falls asleep after a step, and the second Update would no
    // longer have it among the obstacles it steps.
    ObstacleOf(post).mStateFlags |= Obstacle::kAlwaysUpdate;
    mObstacles->Wake(post);
    mObstacles->Update(kUpdateStep);
    ObstacleOf(post).mDead = true;
    mObstacles->Update(kUpdateStep);
    EXPECT_EQ(mObstacles->GetObstacle(post), nullptr);
    // Either state passes: the list may be empty or may still hold the old handle. A handle found
    // in the update list is thus no proof that its obstacle exists; GetObstacle can return null
    // for it.
    EXPECT_TRUE(mObstacles->GetList(ObstacleListKey::Update).empty() ||
                mObstacles->GetList(ObstacleListKey::Update) == std::vector<uint32_t>{post});
}

// Keeps 701 obstacles awake against a budget of 700. Five steps over the budget stay silent and
// the sixth reports, so a short peak raises nothing.
TEST_F(ObstacleManagerUpdateTest, TheActiveBudgetReportsAfterSixStepsOverItAndRestartsWithinIt)
{
    std::vector<uint32_t> posts;
    for (int32_t i = 0; i < 701; ++i)
    {
        // Lays the posts out in rows of 100, 30 apart: number 99 stands at x 2990 in the first
        // row, number 700 at (20, 230) in the eighth.
        posts.push_back(Spawn(
            "Post", Vector2(20.0f + static_cast<float>(i % 100) * 30.0f, 20.0f + static_cast<float>(i / 100) * 30.0f)));
        ObstacleOf(posts.back()).mStateFlags |= Obstacle::kAlwaysUpdate;
        mObstacles->Wake(posts.back());
    }
    test::AssertRecorder asserts;
    for (int32_t i = 0; i < 5; ++i)
        mObstacles->Update(kUpdateStep);
    EXPECT_EQ(asserts.Count(), 0u);
    mObstacles->Update(kUpdateStep);
    EXPECT_TRUE(asserts.Saw("Active Obstacle Budget Exceeded (701 / 700). Worst Offender: Post, (701). "));

    // One step within budget restarts the count: the post steps once more, then sleeps.
    asserts.Clear();
    ObstacleOf(posts[0]).mStateFlags &= ~Obstacle::kAlwaysUpdate;
    // Two steps are needed here. The post is still stepped in the first one, so 701 are active; in
    // the second 700 remain, which is not over the budget.
    mObstacles->Update(kUpdateStep);
    mObstacles->Update(kUpdateStep);
    ObstacleOf(posts[0]).mStateFlags |= Obstacle::kAlwaysUpdate;
    mObstacles->Wake(posts[0]);
    // Five steps over the budget are silent again, which shows that the steps over it from before
    // the pause do not count towards this run. The sixth then raises exactly one report.
    for (int32_t i = 0; i < 5; ++i)
        mObstacles->Update(kUpdateStep);
    EXPECT_EQ(asserts.Count(), 0u);
    mObstacles->Update(kUpdateStep);
    EXPECT_EQ(asserts.Count(), 1u);
}

// Two statues of one model are added up: 2 x 6 = 12 bones against 10, and 2 x 3000 = 6000
// triangles against 4000. Both totals stay the same for each map, so the map's name alone decides
// whether they are reported. Unlike the active budget, this one is reported on the first step.
TEST_F(ObstacleManagerUpdateTest, CombatMapsReportModelBudgetsOnlyByTheirCaseSensitiveNames)
{
    ObstacleData& statue = AddObstacleData("Statue", false, false);
    // Set before spawning, because an obstacle takes its own copy of the data when it is made.
    statue.GetThingData()->mDef.mGrannyModel = HashGuid("StatueModel");
    // The prepared model's counts, as loading it would leave them.
    GrannyModelData& statueModel = Granny3D::GetModelData()[HashGuid("StatueModel")];
    statueModel.mTriangleCount = 3000;
    statueModel.mBoneCount = 6;
    {
        // Only the counts are prepared: the statues' model instances report the missing file.
        test::AssertRecorder loading;
        for (float x : {100.0f, 300.0f})
        {
            const uint32_t handle = Spawn("Statue", Vector2(x, 100));
            // Keeps both statues awake through all three steps below.
            ObstacleOf(handle).mStateFlags |= Obstacle::kAlwaysUpdate;
            mObstacles->Wake(handle);
        }
        EXPECT_TRUE(loading.Saw("Unable to get model file for 'StatueModel'"));
    }
    struct Case
    {
        const char* mapName;
        bool reported;
    };
    // The first two names differ in nothing but the case of two letters, and the lower-case one
    // must stay unreported.
    for (const Case& c : {Case{"Arena_MiniBoss", true}, Case{"Arena_miniboss", false}, Case{"CombatPit", true}})
    {
        MapData* map = VEL_NEW(MapData);
        map->mName = c.mapName;
        mWorld->mMap.Replace(map);
        // A new recorder for each map, so a report from an earlier case can't satisfy a later one.
        test::AssertRecorder asserts;
        mObstacles->Update(kUpdateStep);
        EXPECT_EQ(asserts.Saw("Combat Map Obstacle Bone Budget Exceeded (12 / 10)"), c.reported) << c.mapName;
        EXPECT_EQ(asserts.Saw("Combat Map Obstacle Triangle Budget Exceeded (6000 / 4000)"), c.reported) << c.mapName;
    }
    // The prepared entry sits in Granny3D's static model data and not in the fixture, so the test
    // clears it up itself.
    Granny3D::Dispose();
}

// Two arches form a tree, and a crate hides behind the first. Update has to find the hidden crate
// and fade the whole tree, bring it back once the crate has left, and do nothing while occlusion
// is switched off.
TEST_F(ObstacleManagerUpdateTest, AnOccluderTreeFadesWhileAThingIsHiddenAndSettlesAfter)
{
    ObstacleData& arch = AddObstacleData("Arch", false, false);
    ThingData::Def& archDef = arch.GetThingData()->mDef;
    // The definitions are filled in before anything spawns; a later change to the record would not
    // reach an obstacle that already has its copy.
    archDef.mCausesOcclusion = true;
    archDef.mOcclusionWidth = 100.0f;
    archDef.mOcclusionHeight = 60.0f;
    archDef.mOcclusionOpacity = 0.5f;
    Camera::Instance().SetViewportSize(1280, 720);
    ObstacleData& crate = AddObstacleData("HiddenCrate", false, false);
    crate.GetThingData()->mDef.mCanBeOccluded = true;
    const Rectangle view = Camera::Instance().GetViewRect();
    const Vector2 centre = view.GetCenter();
    Obstacle& occluder = ObstacleOf(Spawn("Arch", centre));
    // At 400 to the side the partner can't cover the crate itself, as its occlusion width is 100.
    // If it fades, the fade reached it through the tree.
    Obstacle& partner = ObstacleOf(Spawn("Arch", centre + Vector2(400, 0)));
    occluder.AddChild(partner.mHandle);
    partner.Refresh();
    Obstacle& behind = ObstacleOf(Spawn("HiddenCrate", centre + Vector2(30, 20)));
    test::AssertRecorder missingTextures;
    behind.SetAnimation(HashGuid("CrateIdle"));
    ASSERT_NE(behind.mAnimation, nullptr);
    // Sorting by fixed keys takes positions out of the draw order: the arches at 20 are drawn over
    // the crate at 10, as occlusion requires.
    for (Obstacle* obstacle : {&occluder, &partner, &behind})
        obstacle->mSortMode = SortMode::Id;
    occluder.mSortKey = 20;
    partner.mSortKey = 20;
    behind.mSortKey = 10;

    mObstacles->Update(kUpdateStep);
    // The partner was filed as a root of its own; it now goes under the arch's.
    EXPECT_EQ(mObstacles->GetList(ObstacleListKey::OccluderRoots), std::vector<uint32_t>{occluder.mHandle});
    ASSERT_NE(partner.mBody, nullptr);
    EXPECT_FLOAT_EQ(partner.mBody->mAlphaTransition.mEndValue, 0.5f) << "every occluder of the tree fades";

    behind.SetLocation(centre + Vector2(1000, 1000));
    mObstacles->Update(kUpdateStep);
    // The end value is what the fade is heading for, so it is back at 1 as soon as the step sees
    // the crate gone, whether or not the fade has finished.
    EXPECT_FLOAT_EQ(partner.mBody->mAlphaTransition.mEndValue, 1.0f);
    EXPECT_FALSE(mObstacles->GetList(ObstacleListKey::OccluderRoots).empty()) << "occluders stay filed";

    ConfigOptions::UseOcclusion = false;
    // The crate returns to the spot where it caused the fade before, so the switch is the one
    // thing that can keep the partner at 1. The option is static and is turned on again straight
    // after the step.
    behind.SetLocation(centre + Vector2(30, 20));
    mObstacles->Update(kUpdateStep);
    ConfigOptions::UseOcclusion = true;
    EXPECT_FLOAT_EQ(partner.mBody->mAlphaTransition.mEndValue, 1.0f) << "the pass is off";
}

// Places 65 things that can be hidden, one more than a step takes. The one that really stands
// behind the arch is spawned last and falls past the limit, so the arch must not fade.
TEST_F(ObstacleManagerUpdateTest, CandidatesPastTheSixtyFourthAreReportedAndNeverFoundThroughTheGrid)
{
    Camera::Instance().SetViewportSize(1280, 720);
    ObstacleData& arch = AddObstacleData("Arch", false, false);
    ThingData::Def& archDef = arch.GetThingData()->mDef;
    archDef.mCausesOcclusion = true;
    archDef.mOcclusionWidth = 100.0f;
    archDef.mOcclusionHeight = 60.0f;
    archDef.mOcclusionOpacity = 0.5f;
    AddObstacleData("HiddenCrate", false, false).GetThingData()->mDef.mCanBeOccluded = true;
    const Vector2 centre = Camera::Instance().GetViewRect().GetCenter();
    Obstacle& occluder = ObstacleOf(Spawn("Arch", centre));
    test::AssertRecorder asserts;
    std::vector<Obstacle*> crates;
    for (int32_t i = 0; i < 65; ++i)
    {
        // The first 64 stand far outside the view; the last stands behind the arch.
        const Vector2 place =
            i < 64 ? Vector2(3500.0f, 100.0f + static_cast<float>(i) * 40.0f) : centre + Vector2(30, 20);
        Obstacle& crate = ObstacleOf(Spawn("HiddenCrate", place));
        crate.SetAnimation(HashGuid("CrateIdle"));
        crate.mSortMode = SortMode::Id;
        crate.mSortKey = 10;
        crates.push_back(&crate);
    }
    occluder.mSortMode = SortMode::Id;
    occluder.mSortKey = 20;
    // Confirms that the arch would hide the last crate when asked directly. A missing fade after
    // Update can then be put down to the limit and not to the placement.
    ASSERT_TRUE(occluder.Occludes(crates.back()));
    asserts.Clear();
    mObstacles->Update(kUpdateStep);
    EXPECT_TRUE(asserts.Saw("Too many occluded candidates (65)"));
    // A body may not have been made at all, as nothing asked for a fade; if there is one, it must
    // not be heading for the occlusion opacity of 0.5.
    EXPECT_TRUE(occluder.mBody == nullptr || occluder.mBody->mAlphaTransition.mEndValue != 0.5f);
}

}  // namespace
}  // namespace vel
