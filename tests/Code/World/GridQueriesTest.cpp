/*
 * Exercises GridManager's static queries on a small world: listing obstacles or units in an area,
 * asking whether a point is blocked, and searching for a free point nearby. The fixture registers
 * three kinds of obstacle that differ in two flags; the tests spawn from these or from data of
 * their own, then compare a query's answer with the handles, references or points they kept. The
 * closest-location records are static and are picked by index, so the order and number of searches
 * within that test matter.
 */
#include "Code/Helpers/RandomNumberGenerator.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/World/GridManager.h"
#include "Code/Platform/ResourceDirectories.h"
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

class GridQueriesTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the obstacle data below is added through the base
        // fixture. The queries show what the two flags mean: the first is stops-units, the second
        // stops-projectiles. A fence (false, true) therefore blocks shots but not walkers, and a
        // rug blocks neither.
        test::WorldFixture::SetUp();
        AddObstacleData("Wall", true, true);
        AddObstacleData("Fence", false, true);
        AddObstacleData("Rug", false, false);
    }

    // Takes a copy, so the caller's list keeps its order. Sorting lets a test compare handles
    // without fixing the order the grid returns them in; a handle listed twice still shows,
    // because duplicates are kept.
    static std::vector<uint32_t> Sorted(std::vector<uint32_t> handles)
    {
        std::sort(handles.begin(), handles.end());
        return handles;
    }
};

TEST_F(GridQueriesTest, GetObstaclesListsEachCandidateOnceFromTheFirstCategoryAsked)
{
    // A wall across four cells, a fence and a rug elsewhere in the area.
    const int32_t side = 1 << GridManager::GetHash().mGridSquareShift;
    // As wide as one grid square and placed where four squares meet, the wall reaches into all
    // four. A listing that did not filter repeats would return its handle several times.
    AddObstacleData("BigWall", true, true, static_cast<float>(side));
    const Vector2 corner(static_cast<float>(side), static_cast<float>(side));
    const uint32_t big = Spawn("BigWall", corner);
    const uint32_t fence = Spawn("Fence", corner + Vector2(40, 40));
    const uint32_t rug = Spawn("Rug", corner - Vector2(40, 40));
    // Stopping one short of two sides keeps the area to two squares per axis: for a side of 256 it
    // ends at 511, while 512 would already belong to a third square.
    const Rectangle area(0, 0, 2 * side - 1, 2 * side - 1);

    EXPECT_EQ(Sorted(GridManager::GetObstacles(area, false, false, false)), Sorted({big, fence, rug}));
    EXPECT_EQ(Sorted(GridManager::GetObstacles(area, true, true, false)), Sorted({big, fence}))
        << "stops-projectiles wins over stops-units";
    // With stops-units alone the fence drops out, although it was listed when both flags were set.
    // So two flags neither demand both properties nor join the two lists.
    EXPECT_EQ(GridManager::GetObstacles(area, false, true, false), std::vector<uint32_t>{big});
    EXPECT_TRUE(GridManager::GetObstacles(area, false, false, true).empty());
}

TEST_F(GridQueriesTest, GetObstaclesMovesPastItsStackSetWithoutLosingOne)
{
    AddObstacleData("Pebble", false, false, 2.0f);
    std::vector<uint32_t> spawned;
    // Lays out 20 columns and 15 rows, 5 apart. The last pebble, i = 299, lands at (10 + 19 * 5,
    // 10 + 14 * 5) = (105, 80), so the 200 by 200 area holds them all, and a lost or repeated
    // handle would change the sorted list.
    for (int32_t i = 0; i < 300; ++i)
        spawned.push_back(Spawn("Pebble", Vector2(static_cast<float>(10 + (i % 20) * 5), static_cast<float>(10 + (i / 20) * 5))));
    EXPECT_EQ(Sorted(GridManager::GetObstacles(Rectangle(0, 0, 200, 200), false, false, false)), Sorted(spawned));
}

TEST_F(GridQueriesTest, GetUnitsListsEachUnitOnceInTheOrderMet)
{
    UnitData& grunt = AddUnitData("Grunt");
    Unit& first = SpawnUnit(grunt, Vector2(100, 100));
    Unit& second = SpawnUnit(grunt, Vector2(2000, 1500));
    // The small area spans 90 to 110 on both axes, so it holds the first unit and is far from the
    // second.
    const std::vector<Unit*> near = GridManager::GetUnits(Rectangle(90, 90, 20, 20));
    EXPECT_EQ(near, std::vector<Unit*>{&first});
    const std::vector<Unit*> all = GridManager::GetUnits(Rectangle(0, 0, kMapWidth, kMapHeight));
    // The exact count rules out a unit being repeated; the search below is by address, so it needs
    // that very unit and not another grunt.
    EXPECT_EQ(all.size(), 2u);
    EXPECT_NE(std::find(all.begin(), all.end(), &second), all.end());
}

TEST_F(GridQueriesTest, IsLocationBlockedAsksThePolygonsOfTheLocationsCell)
{
    UnitData& spawnBlocker = AddUnitData("Blocker");
    spawnBlocker.mDef.mBlockSpawns = true;
    UnitData& grunt = AddUnitData("Grunt");
    Spawn("Fence", Vector2(100, 100));
    SpawnUnit(spawnBlocker, Vector2(1000, 1000));
    SpawnUnit(grunt, Vector2(2000, 1000));
    struct Case
    {
        Vector2 location;
        // Same order as the query's parameters. The first two choose the obstacle category, the
        // next two switch obstacles and units on, and the last two narrow the units to those with
        // the matching property.
        bool stopsProjectiles, stopsUnits, checkObstacles, checkUnits, requirePreferAvoid, requireBlockSpawns;
        bool blocked;
    };
    // The rows work in contrasts. The fence blocks (100, 100) until checkObstacles is off or
    // stops-units is asked. The grunt at (2000, 1000) blocks a plain unit check, but no longer
    // once either requirement is set, because it has neither property.
    const Case cases[] = {
        {{100, 100}, false, false, true, false, false, false, true},
        {{100, 100}, true, false, true, false, false, false, true},
        {{100, 100}, false, true, true, false, false, false, false},  // a fence does not stop units
        {{100, 100}, false, false, false, false, false, false, false},
        {{140, 100}, false, false, true, true, false, false, false},  // outside the polygon
        {{1000, 1000}, false, false, false, true, false, true, true},
        {{2000, 1000}, false, false, false, true, false, false, true},
        {{2000, 1000}, false, false, false, true, false, true, false},
        {{2000, 1000}, false, false, false, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(GridManager::IsLocationBlocked(c.location, c.stopsProjectiles, c.stopsUnits, c.checkObstacles,
                                                 c.checkUnits, c.requirePreferAvoid, c.requireBlockSpawns),
                  c.blocked)
            << c.location.x << " " << c.stopsProjectiles << c.stopsUnits << c.checkObstacles << c.checkUnits
            << c.requirePreferAvoid << c.requireBlockSpawns;
    }
}

TEST_F(GridQueriesTest, TheContentsAvoidedAndSpawnBlockingUnitsBlockOnlyTheirQueries)
{
    const std::string saved = FileSystem::GetResourceDirectory(kResourceUnits);
    FileSystem::SetResourceDirectory(kResourceUnits, test::DataPath("../../Content/Game/Units"));
    // Created before the read so that it counts asserts raised while the content is parsed.
    test::AssertRecorder asserts;
    UnitData::ReadFile(GameDataManager::sUnitDataMap, "Enemies.sjson");
    // The directory is process-wide state, so it goes back before the first check; an ASSERT that
    // leaves the test early then cannot leave it changed.
    FileSystem::SetResourceDirectory(kResourceUnits, saved);
    EXPECT_EQ(asserts.Count(), 0u) << "every key of the content is known";
    UnitData* sentinel = GameDataManager::GetUnitData(HashGuid("Sentinel"));
    UnitData* totem = GameDataManager::GetUnitData(HashGuid("Totem"));
    UnitData* wisp = GameDataManager::GetUnitData(HashGuid("Wisp"));
    ASSERT_NE(sentinel, nullptr);
    ASSERT_NE(totem, nullptr);
    ASSERT_NE(wisp, nullptr);
    EXPECT_FALSE(wisp->mDef.mCollideWithUnits);
    SpawnUnit(*sentinel, Vector2(500, 500));
    SpawnUnit(*totem, Vector2(1500, 500));
    // The two units are 1000 apart and each is asked both ways: the sentinel answers to
    // prefer-avoid alone, the totem to block-spawns alone.
    EXPECT_TRUE(GridManager::IsLocationBlocked(Vector2(500, 500), false, false, false, true, true, false));
    EXPECT_FALSE(GridManager::IsLocationBlocked(Vector2(500, 500), false, false, false, true, false, true));
    EXPECT_TRUE(GridManager::IsLocationBlocked(Vector2(1500, 500), false, false, false, true, false, true));
    EXPECT_FALSE(GridManager::IsLocationBlocked(Vector2(1500, 500), false, false, false, true, true, false));
}

TEST_F(GridQueriesTest, FindClosestNonBlockedLocationSamplesGrowingRingsAndRecordsEachSearch)
{
    // Seeded, so the search tries the same points on every run.
    RandomNumberGenerator::SeedThread(58);
    Spawn("Wall", Vector2(500, 500));
    // The record index is static and may have been moved by earlier searches. Starting from 0 is
    // what lets the checks below name records 1 and 2.
    GridManager::sNextClosestLocationRecord = 0;
    // A free start is returned unchanged, even with a count of 0. This search still uses up record
    // 0.
    EXPECT_EQ(GridManager::FindClosestNonBlockedLocation(Vector2(1500, 1500), 0, false, true, false, false),
              Vector2(1500, 1500));
    // A blocked start with a count of 0 has nothing else to try: the result is the zero vector,
    // and the record keeps the start as its single point.
    EXPECT_EQ(GridManager::FindClosestNonBlockedLocation(Vector2(500, 500), 0, false, true, false, false), Vector2());
    EXPECT_TRUE(GridManager::sClosestLocationRecords[1].mFailed);
    EXPECT_EQ(GridManager::sClosestLocationRecords[1].mPoints, std::vector<Vector2>{Vector2(500, 500)});

    const Vector2 free = GridManager::FindClosestNonBlockedLocation(Vector2(500, 500), 16, false, true, false, false);
    EXPECT_FALSE(GridManager::IsLocationBlocked(free, false, true, true, false, false, false));
    const GridManager::ClosestLocationRecord& record = GridManager::sClosestLocationRecords[2];
    // Guards the access to index 1 below. Point 0 is the start itself, point 1 the first sample on
    // a ring.
    ASSERT_GE(record.mPoints.size(), 2u);
    EXPECT_NEAR(Vector2Length(record.mPoints[1] - Vector2(500, 500)), 32.0f, 1e-3f) << "the first ring is 32 away";
    // The search stops at the first free point, so the last point recorded is the one returned.
    EXPECT_EQ(record.mPoints.back(), free);

    // Three searches went before and six follow here, nine in total. With eight records the index
    // wraps: 9 - 8 = 1.
    for (int32_t i = 3; i < 9; ++i)
        GridManager::FindClosestNonBlockedLocation(Vector2(1500, 1500), 1, false, true, false, false);
    EXPECT_EQ(GridManager::sNextClosestLocationRecord, 1u) << "the ninth search took the first record again";
}

}  // namespace
}  // namespace vel
