/*
 * Checks a single obstacle: the data it owns, what it blocks, its cached rectangles, its reloading
 * and what it hides from view. Each obstacle works on its own copy of a record, so most tests
 * change either the copy or the shared record and look at which side notices. Whether it blocks
 * follows from data, height, parent, map thing and main animation together; a change reaches the
 * grid through a queue that GridManager::Update works off. Tests that lend an animation or a
 * recorder something on their stack take it back before they return.
 */
#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/ThingEntityMap.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vel
{
namespace
{

constexpr uint32_t kStopsUnitsBit = GridCategoryBit(GridCategory::StopUnitObstacles);

// "Wall" stops units and projectiles, "Fence" stops projectiles alone, so a test can tell the two
// kinds of blocking apart.
class ObstacleTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        AddObstacleData("Wall", true, true);
        AddObstacleData("Fence", false, true);
    }

    // Reads the grid's own entry and not the obstacle's flags. After a change the two can differ
    // until GridManager::Update has run. An obstacle without an entry counts as not blocking.
    bool IsFiledAsBlocking(uint32_t handle)
    {
        const GridManager::GridEntry* entry = GridManager::FindEntry(handle, GridIdKind::Obstacle);
        return entry != nullptr && (entry->mCategories & kStopsUnitsBit) != 0;
    }
};

TEST_F(ObstacleTest, SpawnedObstaclesTakeConsecutiveIdsAndTheirOwnDataCopy)
{
    const uint32_t first = Spawn("Wall", Vector2(100, 100));
    const uint32_t second = Spawn("Wall", Vector2(300, 100));
    // The first obstacle gets the base plus 1; the base itself is not given out.
    EXPECT_EQ(ObstacleOf(first).mId, World::kObstacleIdBase + 1);
    EXPECT_EQ(ObstacleOf(second).mId, World::kObstacleIdBase + 2);
    EXPECT_EQ(ObstacleOf(first).GetName(), HashGuid("Wall"));

    Obstacle& wall = ObstacleOf(first);
    // GetData has to point into the obstacle's own mData. If it pointed at the shared record, the
    // change made below would show up in obstacles that already exist.
    EXPECT_EQ(wall.GetData(), wall.mData.GetThingData());
    ObstacleData* shared = GameDataManager::GetObstacleData(HashGuid("Wall"));
    EXPECT_NE(wall.GetData(), shared->GetThingData());
    shared->GetThingData()->mDef.mStopsUnits = false;
    EXPECT_TRUE(wall.mData.GetThingData()->mDef.mStopsUnits) << "the record's change stays out of the copy";
}

// Changes one influence at a time and returns to the blocking state in between, so each failed
// check points to a single cause.
TEST_F(ObstacleTest, BlockingBitsFollowDataHeightAndAttachment)
{
    const uint32_t wallHandle = Spawn("Wall", Vector2(100, 100));
    const uint32_t fenceHandle = Spawn("Fence", Vector2(400, 100));
    Obstacle& wall = ObstacleOf(wallHandle);
    EXPECT_TRUE(wall.StopsUnits());
    EXPECT_TRUE(wall.StopsProjectiles());
    EXPECT_FALSE(ObstacleOf(fenceHandle).StopsUnits());
    EXPECT_TRUE(ObstacleOf(fenceHandle).StopsProjectiles());
    EXPECT_TRUE(IsFiledAsBlocking(wallHandle));

    // At exactly its collision height it still blocks; above, it blocks nothing and is refiled.
    wall.OffsetZLocation(wall.mData.mDef.mMaxCollisionZ, true);
    EXPECT_TRUE(wall.StopsUnits());
    wall.OffsetZLocation(1.0f, true);
    EXPECT_FALSE(wall.StopsUnits());
    EXPECT_FALSE(wall.StopsProjectiles());
    // The obstacle's flags change at once, but its grid entry is refiled here.
    GridManager::Update();
    EXPECT_FALSE(IsFiledAsBlocking(wallHandle));
    wall.OffsetZLocation(-wall.GetZLocation(), true);
    EXPECT_TRUE(wall.StopsUnits());

    // Attached to another obstacle it never blocks; detached, its data holds again.
    wall.mParentHandle = fenceHandle;
    wall.UpdateStopsUnits();
    wall.UpdateStopsProjectiles();
    EXPECT_FALSE(wall.StopsUnits());
    EXPECT_FALSE(wall.StopsProjectiles());
    wall.mParentHandle = Obstacle::kInvalidHandle;
    wall.UpdateStopsUnits();
    EXPECT_TRUE(wall.StopsUnits());
}

// The flag of the main animation overrides the wall's own data for as long as it is set.
TEST_F(ObstacleTest, AMainAnimationThatLetsItsOwnerPassBlocksNothing)
{
    AnimationData ghost;
    ghost.mDef.mOwnerHasNoCollision = true;
    Obstacle& wall = ObstacleOf(Spawn("Wall", Vector2(100, 100)));
    Animation* animation = AnimationManager::sManagers[0]->CreateAnimationOnThing(AddAnimationData("Ghost").mName, &wall);
    ASSERT_NE(animation, nullptr);
    // Points the animation at data on the test's stack. The animation outlives the test body, so
    // the pointer is cleared at the end, before ghost goes out of scope.
    animation->pData = &ghost;
    wall.mAnimation = animation;
    wall.OnAnimationSet(animation);
    EXPECT_FALSE(wall.StopsUnits());
    ghost.mDef.mOwnerHasNoCollision = false;
    // Changing the flag alone updates nothing; the obstacle reads it again when OnAnimationSet is
    // called.
    wall.OnAnimationSet(animation);
    EXPECT_TRUE(wall.StopsUnits());
    animation->pData = nullptr;
}

TEST_F(ObstacleTest, AMapThingWithoutCollisionNeverBlocksAndKeepsItsId)
{
    // Uses the blocking "Wall" data on purpose, so that it is the map thing's setting that turns
    // blocking off. The id 77 has to be taken over too, in place of the next consecutive one.
    MapThing mapThing(GameDataType::Obstacle, HashGuid("Wall"), Vector2(500, 500), kGroup, 77);
    mapThing.mDef.mCollision = false;
    uint32_t handle = 0;
    mObstacles->CreateFromMapThing(handle, &mapThing, false);
    // A handle of 0 would mean that no obstacle was made.
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(ObstacleOf(handle).mId, 77);
    EXPECT_FALSE(ObstacleOf(handle).StopsUnits());
    EXPECT_FALSE(ObstacleOf(handle).StopsProjectiles());
    // The map thing goes with the test: its obstacle first.
    mObstacles->Clear();
}

TEST_F(ObstacleTest, ObstaclesThatNeedLifeGetALifeComponentWithTheirReflection)
{
    // The barrel relies on the default, by which an obstacle needs life; the rock turns that off
    // and must end up without the component.
    ObstacleData& barrel = AddObstacleData("Barrel", true, true);
    barrel.mDef.mReflection = 0.25f;
    ObstacleData& rock = AddObstacleData("Rock", true, true);
    rock.mDef.mNeedsLife = false;
    const Obstacle& withLife = ObstacleOf(Spawn("Barrel", Vector2(100, 100)));
    ASSERT_NE(withLife.mLife, nullptr);
    EXPECT_EQ(withLife.mLife->mReflection, 0.25f);
    EXPECT_EQ(ObstacleOf(Spawn("Rock", Vector2(300, 100))).mLife, nullptr);
}

// Init has to give up before it changes the object: without data the handle stays 0 and the
// obstacle still counts as disposed.
TEST_F(ObstacleTest, InitWithoutDataIsReportedAndMakesNothingLive)
{
    test::AssertRecorder asserts;
    Obstacle obstacle;
    obstacle.Init(Entity::Null(), 5, nullptr, nullptr, Vector2(1, 2), {}, HashGuid());
    EXPECT_TRUE(asserts.Saw("No data for Obstacle"));
    EXPECT_EQ(obstacle.mHandle, 0u);
    EXPECT_TRUE(obstacle.mDisposed);
}

TEST_F(ObstacleTest, TheDrawRectangleIsComputedOnlyAfterAChange)
{
    Obstacle& wall = ObstacleOf(Spawn("Wall", Vector2(100, 100)));
    wall.GetDrawRect();
    EXPECT_EQ(wall.mStateFlags & Obstacle::kDrawRectDirty, 0u);
    // A made-up rectangle stands in the cache. If GetDrawRect worked it out again, these values
    // would be gone.
    wall.mDrawRect = Rectangle(1, 2, 3, 4);
    EXPECT_EQ(wall.GetDrawRect(), Rectangle(1, 2, 3, 4)) << "the cache answers";
    wall.SetLocation(Vector2(120, 100));
    // A move just marks the rectangle as outdated; the work is put off until someone asks for it.
    EXPECT_NE(wall.mStateFlags & Obstacle::kDrawRectDirty, 0u);
}

// Polygon and bounds move together with the location, while the grid follows later. Until Update
// runs, the change is merely queued.
TEST_F(ObstacleTest, MovingShiftsThePolygonAndBoundsAndQueuesARefile)
{
    Obstacle& wall = ObstacleOf(Spawn("Wall", Vector2(100, 100)));
    const Rectangle before = wall.mBounds;
    wall.SetLocation(Vector2(1100, 100));
    EXPECT_EQ(wall.mBounds.x, before.x + 1000);
    EXPECT_EQ(wall.mBounds.width, before.width);
    EXPECT_TRUE(GridManager::IsFiledOrQueued(wall.mHandle, GridIdKind::Obstacle));
    GridManager::Update();
    EXPECT_TRUE(GridManager::IsLocationBlocked(Vector2(1100, 100), false, true, true, false, false, false));
    // The old place must be free as well, which shows that the wall was refiled and not filed a
    // second time.
    EXPECT_FALSE(GridManager::IsLocationBlocked(Vector2(100, 100), false, true, true, false, false, false));
}

TEST_F(ObstacleTest, AHotLoadOfItsDataFileRereadsTheRecordAndKeepsHandlePlaceAndChildren)
{
    ObstacleData& crate = AddObstacleData("Crate", false, false);
    // This path decides which data file concerns the crate. HotLoad is given a longer path that
    // begins with "Content/" and has to match on the rest.
    crate.mOrganization = HashGuid("Game\\Obstacles\\Props.sjson");
    const uint32_t handle = Spawn("Crate", Vector2(200, 200));
    Obstacle& obstacle = ObstacleOf(handle);
    // The number only serves to see whether the list survives. It is cleared at the end so that
    // nothing later takes it for a real child.
    obstacle.mChildren = {42};
    // The change goes to the shared record after spawning, so the crate's copy is out of date
    // until a matching hot load reads the record again.
    crate.GetThingData()->mDef.mStopsUnits = true;

    obstacle.HotLoad("Content/Game\\Obstacles\\Other.sjson");
    EXPECT_FALSE(obstacle.mData.GetThingData()->mDef.mStopsUnits) << "another file leaves the data alone";

    obstacle.HotLoad("Content/Game\\Obstacles\\Props.sjson");
    EXPECT_TRUE(obstacle.mData.GetThingData()->mDef.mStopsUnits);
    EXPECT_EQ(obstacle.GetData(), obstacle.mData.GetThingData());
    EXPECT_EQ(mObstacles->GetObstacle(handle), &obstacle);
    EXPECT_EQ(obstacle.mLocation, Vector2(200, 200));
    EXPECT_EQ(obstacle.mChildren, std::vector<uint32_t>{42});
    obstacle.mChildren.clear();
}

// The call on its own puts the data back to its defaults, here from 5 to 150, and drops the
// children. HotLoad, by contrast, keeps them.
TEST_F(ObstacleTest, ReloadDataLeavesTheDefaultRecordAndNoChildren)
{
    Obstacle& wall = ObstacleOf(Spawn("Wall", Vector2(100, 100)));
    wall.mData.mDef.mMaxCollisionZ = 5.0f;
    wall.mChildren = {7};
    wall.ReloadData();
    EXPECT_TRUE(wall.mData.mDef.mNeedsLife);
    EXPECT_EQ(wall.mData.mDef.mMaxCollisionZ, 150.0f);
    EXPECT_TRUE(wall.mChildren.empty());
}

TEST_F(ObstacleTest, CopiesOwnTheirDataAndKeepTheObstacleKind)
{
    Obstacle& wall = ObstacleOf(Spawn("Wall", Vector2(100, 100)));
    const Obstacle copy(wall);
    EXPECT_TRUE(copy.is<Obstacle>());
    EXPECT_EQ(copy.mHandle, wall.mHandle);
    // A plain copy of the pointer would leave the new obstacle reading the data of the old one,
    // and it would dangle once that one is gone. The copy has to point into its own mData,
    // although both share the same handle.
    EXPECT_EQ(copy.GetData(), copy.mData.GetThingData());
    EXPECT_NE(copy.GetData(), wall.GetData());
}

TEST_F(ObstacleTest, TheExtentsViewAddsTheFacingOfAnObstacleWithSeveralAngles)
{
    ObstacleData& statue = AddObstacleData("Statue", true, true);
    statue.GetThingData()->mDef.mPoints = {{-10.0f, -10.0f}, {10.0f, -10.0f}, {10.0f, 10.0f}};
    // Like the recorder's list, this data lives on the stack. The animation's pointer and the
    // recorder are both reset before the test ends.
    AnimationData turning;
    turning.mDef.mNumAngles = 8;
    Obstacle& obstacle = ObstacleOf(Spawn("Statue", Vector2(100, 100)));
    Animation* animation = AnimationManager::sManagers[0]->CreateAnimationOnThing(AddAnimationData("Turn").mName, &obstacle);
    ASSERT_NE(animation, nullptr);
    animation->pData = &turning;
    obstacle.mAnimation = animation;
    obstacle.mUseScreenLocation = true;
    std::vector<DrawRequest> drawn;
    DrawManager::sRecorder = [&drawn](const DrawRequest& request) { drawn.push_back(request); };
    ConfigOptions::DrawExtents = true;
    obstacle.DrawDebug();
    const size_t withFacing = drawn.size();
    ASSERT_GE(withFacing, 2u);
    // The facing line is drawn after the outline, so it is the last request. It is recognised by
    // its colour and its length of 60.
    EXPECT_EQ(drawn.back().mColor, Color(0xFF800080u));
    EXPECT_NEAR(Vector2Length(drawn.back().mEnd - drawn.back().mStart), 60.0f, 1e-3f);

    // A light shows no extents at all.
    obstacle.mData.GetThingData()->mDef.mLight = HashGuid("Glow");
    drawn.clear();
    obstacle.DrawDebug();
    EXPECT_TRUE(drawn.empty());
    ConfigOptions::DrawExtents = false;
    DrawManager::sRecorder = nullptr;
    animation->pData = nullptr;
}

TEST_F(ObstacleTest, ScriptPropertiesChangeTheOwnDataAndRefreshTheBlocking)
{
    Obstacle& wall = ObstacleOf(Spawn("Wall", Vector2(100, 100)));
    // The wall stands at height 0, which is above a limit of -1, so it stops blocking without
    // having moved. The property call must work out the blocking again by itself.
    wall.SetScriptProperty("MaxCollisionZ", Value(-1.0f), ValueChangeType::Absolute);
    EXPECT_EQ(wall.mData.mDef.mMaxCollisionZ, -1.0f);
    EXPECT_FALSE(wall.StopsUnits()) << "now lifted above its collision height";
    // The script changed this wall's copy; the record that later walls are made from keeps its
    // 150.
    EXPECT_EQ(GameDataManager::GetObstacleData(HashGuid("Wall"))->mDef.mMaxCollisionZ, 150.0f);

    test::AssertRecorder asserts;
    wall.SetScriptProperty("NoSuchField", Value(1.0f), ValueChangeType::Absolute);
    EXPECT_TRUE(asserts.Saw("Property does not exist: NoSuchField"));
}

TEST_F(ObstacleTest, AnOccluderHidesWhatStandsInItsAreaBehindIt)
{
    ObstacleData& arch = AddObstacleData("Arch", false, false);
    // Half the width of 100 reaches 50 to each side, so an offset of 30 lies inside and one of 60
    // outside.
    arch.GetThingData()->mDef.mOcclusionWidth = 100.0f;
    arch.GetThingData()->mDef.mOcclusionHeight = 60.0f;
    Obstacle& occluder = ObstacleOf(Spawn("Arch", Vector2(500, 500)));
    Obstacle& behind = ObstacleOf(Spawn("Wall", Vector2(530, 520)));
    // Fixed keys decide the draw order here, independent of location: the arch at 20 is drawn
    // after the wall at 10. Each check below breaks one condition, and the earlier one is put
    // right first.
    for (Obstacle* obstacle : {&occluder, &behind})
        obstacle->mSortMode = SortMode::Id;
    occluder.mSortKey = 20;
    behind.mSortKey = 10;
    EXPECT_TRUE(occluder.Occludes(&behind));
    EXPECT_FALSE(occluder.Occludes(nullptr));
    EXPECT_FALSE(occluder.Occludes(&occluder));

    behind.mSortKey = 30;
    EXPECT_FALSE(occluder.Occludes(&behind)) << "drawn in front of the occluder";
    behind.mSortKey = 10;
    behind.SetLocation(Vector2(560, 520));
    EXPECT_FALSE(occluder.Occludes(&behind)) << "outside half the occlusion width";
    behind.SetLocation(Vector2(530, 520));
    occluder.mParallax = 2.0f;
    EXPECT_FALSE(occluder.Occludes(&behind)) << "a scaled occluder never occludes";
}

// A negative opacity means that the obstacle does not take part in fading. Occlude starts no
// transition, and Unocclude returns true at once because there is nothing to wait for.
TEST_F(ObstacleTest, ANegativeOcclusionOpacityNeverFades)
{
    ObstacleData& glass = AddObstacleData("Glass", false, false);
    glass.GetThingData()->mDef.mOcclusionOpacity = -1.0f;
    Obstacle& pane = ObstacleOf(Spawn("Glass", Vector2(500, 500)));
    pane.Occlude();
    EXPECT_FALSE(pane.mBody != nullptr && pane.mBody->mAlphaTransition.mActive);
    EXPECT_TRUE(pane.Unocclude());
}

// The obstacle was never initialised and so has no thing data. Both calls have to cope with that,
// and the true from Unocclude keeps a caller from waiting for a fade that can't end.
TEST_F(ObstacleTest, OcclusionWithoutThingDataIsReportedAndEndsAtOnce)
{
    Obstacle bare;
    test::AssertRecorder asserts;
    bare.Occlude();
    EXPECT_TRUE(bare.Unocclude());
    EXPECT_TRUE(asserts.Saw("no thing data"));
}

// Reads real content in place of records built by the test, and so covers the way from the data
// file to blocking, components and manager lists.
TEST_F(ObstacleTest, TheCourtyardContentGivesEachCaseItsBitsComponentsAndLists)
{
    // The directory is shared by the whole process. It is changed just for this one read and put
    // back before anything is checked.
    const std::string saved = FileSystem::GetResourceDirectory(kResourceObstacles);
    FileSystem::SetResourceDirectory(kResourceObstacles, test::DataPath("../../Content/Game/Obstacles"));
    test::AssertRecorder asserts;
    ObstacleData::ReadFile(GameDataManager::sObstacleDataMap, "Courtyard.sjson");
    FileSystem::SetResourceDirectory(kResourceObstacles, saved);
    EXPECT_EQ(asserts.Count(), 0u) << "every key of the content is known";

    // The whole word of grid categories: always AllObstacles (0x2), 0x4 and 0x8 for what it stops,
    // 0x20 only for footstep ground (the gravel's effects; none of the others names a sound).
    struct Case
    {
        const char* name;
        bool stopsUnits;
        bool stopsProjectiles;
        uint32_t categories;
    };
    // 0x0E is 0x2 + 0x4 + 0x8, a wall that stops both. The hedge lacks 0x8 and lets units pass,
    // the statue lacks 0x4 and lets projectiles pass, and the gravel has 0x2 + 0x20.
    const Case cases[] = {{"CourtyardWall", true, true, 0x0Eu}, {"LowHedge", false, true, 0x06u},
                          {"Barrel", true, true, 0x0Eu},        {"Archway", false, false, 0x02u},
                          {"Statue", true, false, 0x0Au},       {"GravelPatch", false, false, 0x22u}};
    float x = 100.0f;
    for (const Case& c : cases)
    {
        const Obstacle& obstacle = ObstacleOf(Spawn(c.name, Vector2(x += 300.0f, 300.0f)));
        EXPECT_EQ(obstacle.StopsUnits(), c.stopsUnits) << c.name;
        EXPECT_EQ(obstacle.StopsProjectiles(), c.stopsProjectiles) << c.name;
        // Comparing the whole word also catches a category that is set without reason, which the
        // two checks before it would miss.
        EXPECT_EQ(obstacle.mGridCategories, c.categories) << c.name;
    }
    EXPECT_NE(ObstacleOf(Spawn("Lodestone", Vector2(100, 900))).mMagnetism, nullptr);
    EXPECT_NE(ObstacleOf(Spawn("Drain", Vector2(400, 900))).mVacuum, nullptr);
    Obstacle& dummy = ObstacleOf(Spawn("TargetDummy", Vector2(700, 900)));
    EXPECT_NE(std::find(ThingEntityMap::sAutoLockables.begin(), ThingEntityMap::sAutoLockables.end(), &dummy),
              ThingEntityMap::sAutoLockables.end());
    const uint32_t arch = Spawn("Archway", Vector2(1300, 900));
    const auto& roots = mObstacles->GetList(ObstacleListKey::OccluderRoots);
    // No step has run, so the arch must have been filed as an occluder root when it was spawned.
    EXPECT_NE(std::find(roots.begin(), roots.end(), arch), roots.end());

    // Thrown above its collision height, the barrel blocks nothing.
    Obstacle& barrel = ObstacleOf(Spawn("Barrel", Vector2(1600, 900)));
    // 21 is above the limit that the content gives the barrel. Under the default of 150 it would
    // still block, so this also shows that the value was read from the file.
    barrel.OffsetZLocation(21.0f, true);
    EXPECT_FALSE(barrel.StopsUnits());
}

}  // namespace
}  // namespace vel
