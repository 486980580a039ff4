/*
 * Checks what GridManager answers about a line drawn over the map, from the list of cells a
 * segment enters up to the nearest obstacle, unit or projectile crossing. Obstacles and units are
 * spawned at cell middles and then queried, so expected positions can be worked out by hand from
 * the cell size. Lists follow the order in which the cells are walked. Queries also write static
 * line records, and a movement check fills slots in the obstacle manager; some tests read these
 * traces back.
 */
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/ThingHandle.h"
#include "Code/World/GridManager.h"
#include "Support/AssertRecorder.h"
#include "Support/WorldFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class GridLineQueriesTest : public test::WorldFixture
{
protected:
    void SetUp() override
    {
        test::WorldFixture::SetUp();
        // The flags say whether the obstacle stops units and whether it stops projectiles, in that
        // order: a Wall stops both, a Fence only projectiles.
        AddObstacleData("Wall", true, true);
        AddObstacleData("Fence", false, true);
        mSide = static_cast<float>(GridManager::GetHash().GetSquareSize());
        // Static records outlive a test. Clearing them and the write position puts the first
        // recorded line in slot 0, on which tests that name slots rely.
        GridManager::sRecentRays = {};
        GridManager::sNextRecentRay = 0;
    }

    static int32_t Index(int32_t column, int32_t row)
    {
        return GridManager::GetHash().GetSquareIndex({column, row});
    }

    // Offers the full capacity of one walk, then cuts the buffer to the returned count. Pointer
    // and size are evaluated before the resize, so the walk sees the whole buffer.
    static std::vector<int32_t> Cast(Vector2 start, Vector2 end)
    {
        std::vector<int32_t> cells(static_cast<size_t>(GridManager::GetLineCellCapacity()));
        cells.resize(static_cast<size_t>(GridManager::RayCast(start, end, cells.data(), static_cast<int32_t>(cells.size()))));
        return cells;
    }

    // The middle of a cell in world pixels.
    Vector2 Middle(int32_t column, int32_t row) const
    {
        return Vector2((static_cast<float>(column) + 0.5f) * mSide, (static_cast<float>(row) + 0.5f) * mSide);
    }

    // An obstacle placed by a map thing that allows movement reactions.
    uint32_t SpawnReacting(const char* name, Vector2 location)
    {
        // A deque keeps earlier elements at their addresses when another is appended, so pointers
        // given to CreateFromMapThing stay valid. The last argument is 500 for the first map thing
        // and 501 for the second.
        MapThing& mapThing = mMapThings.emplace_back(GameDataType::Obstacle, HashGuid(name), location, kGroup,
                                                     static_cast<int32_t>(500 + mMapThings.size()));
        mapThing.mDef.mAllowMovementReaction = true;
        uint32_t handle = 0;
        mObstacles->CreateFromMapThing(handle, &mapThing, false);
        // Filing reaches the cells only at an update; without it a query right after would miss
        // the obstacle.
        GridManager::Update();
        return handle;
    }

    // Copies only the counted part of the slots. The count starts over when they wrap, so older
    // handles in later slots do not show up here.
    std::vector<uint32_t> Reactions() const
    {
        const auto& slots = mObstacles->GetMovementReactions();
        return std::vector<uint32_t>(slots.begin(), slots.begin() + static_cast<ptrdiff_t>(mObstacles->GetMovementReactionCount()));
    }

    float mSide = 0.0f;
    std::deque<MapThing> mMapThings;
};

TEST_F(GridLineQueriesTest, RayCastWalksTheCellsInTheOrderTheSegmentEntersThem)
{
    struct Case
    {
        const char* name;
        Vector2 start, end;
        std::vector<std::pair<int32_t, int32_t>> cells;
    };
    // The corner case runs from (1.5, 1.5) to (2.5, 2.5) in cell units and meets the corner (2, 2)
    // exactly: cell (2, 1) is listed in between, (1, 2) never. The last two cases cross no border
    // and still report the start cell.
    const Case cases[] = {
        {"a row, rightwards", Middle(1, 2), Middle(4, 2), {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"a row, leftwards", Middle(4, 2), Middle(2, 2), {{4, 2}, {3, 2}, {2, 2}}},
        {"a column, upwards", Middle(3, 5), Middle(3, 3), {{3, 5}, {3, 4}, {3, 3}}},
        {"through a corner: x steps first", Middle(1, 1), Middle(2, 2), {{1, 1}, {2, 1}, {2, 2}}},
        {"inside one cell", Middle(2, 2), Middle(2, 2) + Vector2(10, 5), {{2, 2}}},
        {"zero length", Middle(3, 1), Middle(3, 1), {{3, 1}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<int32_t> expected;
        for (const auto& [column, row] : c.cells)
            expected.push_back(Index(column, row));
        EXPECT_EQ(Cast(c.start, c.end), expected);
    }
}

// Three slots are offered of an array of four, so the last keeps its -1 unless the walk writes
// past its limit. The diagonal would enter 11 cells, as x steps first at each of its five corners.
TEST_F(GridLineQueriesTest, RayCastCutShortByItsCapacityReportsAndStaysInside)
{
    test::AssertRecorder asserts;
    int32_t cells[4] = {-1, -1, -1, -1};
    EXPECT_EQ(GridManager::RayCast(Middle(0, 0), Middle(5, 5), cells, 3), 3);
    EXPECT_EQ(cells[3], -1);
    EXPECT_TRUE(asserts.Saw("incomplete ray cast, size 3 is too small"));
}

// The edges are walked one after the other, so the result is not sorted by distance from the
// start: the whole first edge comes ahead of the second.
TEST_F(GridLineQueriesTest, RayCastWideMergesItsTwoEdgeWalksFirstEdgeFirst)
{
    // A rightward band a cell wide on a row boundary: its edges run along the rows above and below.
    const Vector2 start(0.5f * mSide, 2.0f * mSide);
    const Vector2 end(2.5f * mSide, 2.0f * mSide);
    std::vector<int32_t> cells(static_cast<size_t>(2 * GridManager::GetLineCellCapacity()));
    cells.resize(static_cast<size_t>(GridManager::RayCastWide(start, end, mSide, cells.data(), static_cast<int32_t>(cells.size()))));
    // The first edge is offset by (-dir.y, dir.x) * width / 2: downwards, into row 2.
    EXPECT_EQ(cells, (std::vector<int32_t>{Index(0, 2), Index(1, 2), Index(2, 2), Index(0, 1), Index(1, 1), Index(2, 1)}));
}

// Without a length there is no direction to offset the edges by, so even a width of 500 gives the
// start cell alone.
TEST_F(GridLineQueriesTest, RayCastWideOfNoLengthWalksTheStartCellAndNeverPassesItsCapacity)
{
    int32_t one[2] = {-1, -1};
    EXPECT_EQ(GridManager::RayCastWide(Middle(3, 3), Middle(3, 3), 500.0f, one, 2), 1);
    EXPECT_EQ(one[0], Index(3, 3));

    test::AssertRecorder asserts;
    int32_t few[4] = {-1, -1, -1, -1};
    // A band of six cells offered room for three: the row 2 cells of the first edge fill it and
    // those of row 1 are dropped.
    EXPECT_EQ(GridManager::RayCastWide(Vector2(0.5f * mSide, 2.0f * mSide), Vector2(2.5f * mSide, 2.0f * mSide), mSide,
                                       few, 3),
              3);
    EXPECT_EQ(few[3], -1);
    EXPECT_TRUE(asserts.Saw("they are left out"));
}

TEST_F(GridLineQueriesTest, AWideBandAcrossTheMapGivesEachCellOnceWithoutALoadWarning)
{
    // The longest band there is: its set, sized to both edge walks, neither warns nor fills.
    std::vector<int32_t> cells(static_cast<size_t>(2 * GridManager::GetLineCellCapacity()));
    const int32_t count = GridManager::RayCastWide(Vector2(1, 1), Vector2(kMapWidth - 1, kMapHeight - 1), mSide,
                                                   cells.data(), static_cast<int32_t>(cells.size()));
    cells.resize(static_cast<size_t>(count));
    std::vector<int32_t> distinct = cells;
    std::sort(distinct.begin(), distinct.end());
    // Equal cells would be neighbours after the sort and make std::unique return an earlier end.
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_GT(count, GridManager::GetHash().mGridWidth);
}

// The queries run along row 2, so the wall in row 5 must not appear, and swapping the ends
// reverses the order. The second flag keeps only obstacles that stop units, which drops the fence;
// the third asks for a category that neither kind belongs to.
TEST_F(GridLineQueriesTest, GetObstaclesInLineListsEachOnceInWalkOrderFromTheAskedCategory)
{
    const uint32_t near = Spawn("Wall", Middle(1, 2));
    const uint32_t far = Spawn("Wall", Middle(3, 2));
    const uint32_t fence = Spawn("Fence", Middle(2, 2));
    Spawn("Wall", Middle(2, 5));
    EXPECT_EQ(GridManager::GetObstaclesInLine(Middle(0, 2), Middle(4, 2), 0.0f, false, false, false),
              (std::vector<uint32_t>{near, fence, far}));
    EXPECT_EQ(GridManager::GetObstaclesInLine(Middle(4, 2), Middle(0, 2), 0.0f, false, true, false),
              (std::vector<uint32_t>{far, near}));
    EXPECT_TRUE(GridManager::GetObstaclesInLine(Middle(4, 2), Middle(0, 2), 0.0f, false, false, true).empty());
}

// With a minimum height of 50 the near wall, 10 tall, is passed over and the one 100 tall behind
// it is found. Ignoring the near wall has the same effect.
TEST_F(GridLineQueriesTest, LineOfSightBlockerIsTheFirstPassingObstacleInWalkOrder)
{
    Obstacle& low = ObstacleOf(Spawn("Wall", Middle(1, 2)));
    low.mTallness = 10.0f;
    Obstacle& high = ObstacleOf(Spawn("Wall", Middle(3, 2)));
    high.mTallness = 100.0f;
    const Vector2 start = Middle(0, 2);
    const Vector2 end = Middle(4, 2);
    EXPECT_EQ(GridManager::GetLineOfSightBlocker(start, end, nullptr, false, 0.0f, 0.0f, true, false), &low);
    EXPECT_EQ(GridManager::GetLineOfSightBlocker(start, end, nullptr, false, 50.0f, 0.0f, true, false), &high)
        << "lower than the minimum height never blocks";
    EXPECT_EQ(GridManager::GetLineOfSightBlocker(start, end, &low, false, 0.0f, 20.0f, true, false), &high);
    EXPECT_EQ(GridManager::GetLineOfSightBlocker(start + Vector2(0, 200), end + Vector2(0, 200), nullptr, false, 0.0f,
                                                 0.0f, true, false),
              nullptr);
    // Four queries have run since the set-up and filled slots 0 to 3. The last one found nothing,
    // yet is recorded too.
    EXPECT_EQ(std::string(GridManager::sRecentRays[3].mName), "GetLineOfSightBlocker");

    GridManager::sRecentRays = {};
    GridManager::sNextRecentRay = 0;
    EXPECT_EQ(GridManager::GetLineOfSightBlocker(start, start, nullptr, false, 0.0f, 0.0f, true, false), nullptr);
    EXPECT_EQ(GridManager::sRecentRays[0].mName, nullptr) << "a point writes no line record";
}

TEST_F(GridLineQueriesTest, UnitInLineOfSightSkipsTheIgnoredAndThoseNotAvoided)
{
    UnitData& grunt = AddUnitData("Grunt");
    UnitData& brute = AddUnitData("Brute");
    brute.mDef.mPathfindersPreferAvoid = true;
    Unit& first = SpawnUnit(grunt, Middle(1, 1));
    Unit& second = SpawnUnit(brute, Middle(2, 1));
    EXPECT_EQ(GridManager::GetUnitInLineOfSight(Middle(0, 1), Middle(3, 1), 0.0f, nullptr, false), &first);
    EXPECT_EQ(GridManager::GetUnitInLineOfSight(Middle(0, 1), Middle(3, 1), 0.0f, &first, false), &second);
    EXPECT_EQ(GridManager::GetUnitInLineOfSight(Middle(0, 1), Middle(3, 1), 0.0f, nullptr, true), &second);
    EXPECT_EQ(GridManager::GetUnitInLineOfSight(Middle(3, 1), Middle(3, 1), 40.0f, nullptr, false), nullptr)
        << "a band without length is a disc at its start";
    // The disc has radius 60 / 2 = 30 around a point 40 pixels right of the grunt. The grunt
    // reaches 16 pixels from its middle, which leaves a gap of 24, so they touch.
    EXPECT_EQ(GridManager::GetUnitInLineOfSight(Middle(1, 1) + Vector2(40, 0), Middle(1, 1) + Vector2(40, 0), 60.0f,
                                                nullptr, false),
              &first);
}

TEST_F(GridLineQueriesTest, IsLineBlockedCountsASegmentStartingInsideAnObstacle)
{
    Spawn("Wall", Middle(2, 2));
    const Vector2 inside = Middle(2, 2) + Vector2(5, 5);
    // Relative to the wall's middle the segment runs from (5, 5) to (15, 5) and crosses none of
    // its sides, 32 pixels out. A test for crossed edges alone would call it free.
    EXPECT_TRUE(GridManager::IsLineBlocked(inside, inside + Vector2(10, 0), true, false, true, false, false, false));
    EXPECT_TRUE(GridManager::IsLineBlocked(Middle(0, 2), Middle(4, 2), true, false, false, true, false, false));
    EXPECT_FALSE(GridManager::IsLineBlocked(Middle(0, 2), Middle(4, 2), true, false, false, false, false, false))
        << "no category asked, no obstacle looked at";
    EXPECT_FALSE(GridManager::IsLineBlocked(Middle(0, 3), Middle(4, 3), true, true, true, true, false, false));
}

TEST_F(GridLineQueriesTest, IsLineBlockedSeesAUnitWhoseIdAnObstacleLookedAtBeforeShares)
{
    // An obstacle beside the line in a walked cell, sharing its thing id with a unit further on:
    // obstacles and units are numbered apart, so neither hides the other.
    UnitData& grunt = AddUnitData("Grunt");
    Unit& unit = SpawnUnit(grunt, Middle(3, 2));
    Obstacle& beside = ObstacleOf(Spawn("Fence", Middle(1, 2) + Vector2(0, 0.4f * mSide)));
    beside.mId = unit.mId;
    // The fence is met in column 1, the unit in column 3. With one set of seen ids for both kinds,
    // the unit would count as already looked at and the line as free.
    EXPECT_TRUE(GridManager::IsLineBlocked(Middle(0, 2), Middle(4, 2), true, true, true, false, false, false));
    EXPECT_FALSE(GridManager::IsLineBlocked(Middle(0, 2), Middle(4, 2), true, true, true, false, false, true))
        << "a unit that does not block spawns is skipped when that is asked";
}

TEST_F(GridLineQueriesTest, LineQueriesAnswerWholeWhenTheScratchMemoryIsSpent)
{
    const uint32_t wall = Spawn("Wall", Middle(2, 2));
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    ScratchScope scope(allocator);
    test::AssertRecorder asserts;
    // Takes everything from the current offset up to the capacity. The queries below may report
    // the shortage but must not shorten a list or miss a blocker.
    allocator.Alloc(allocator.GetCapacity() - allocator.mOffset, 4);
    EXPECT_EQ(GridManager::GetObstaclesInLine(Middle(0, 2), Middle(4, 2), 40.0f, false, false, false),
              std::vector<uint32_t>{wall});
    EXPECT_TRUE(GridManager::IsLineBlocked(Middle(0, 2), Middle(4, 2), true, false, true, false, false, false));
    EXPECT_TRUE(asserts.Saw("out of memory")) << "the lists came from the heap";
}

// The skip count applies to crossings, not to obstacles. One wall gives two, where the line enters
// and where it leaves, so a skip of 1 returns the far side and a skip of 2 finds nothing, answered
// with a default Vector2.
TEST_F(GridLineQueriesTest, ClosestProjectileCrossingSkipsTheNearestOnesAsked)
{
    Spawn("Wall", Middle(2, 2));
    const Vector2 start = Middle(0, 2);
    const Vector2 end = Middle(4, 2);
    const float entry = Middle(2, 2).x - 32.0f;
    const float exit = Middle(2, 2).x + 32.0f;
    struct Case
    {
        int32_t skip;
        float grow;
        Vector2 expected;
    };
    // In the grown case 8 / sqrt(2) is about 5.66, so the entry lies 37.66 pixels before the
    // wall's middle, not 40.
    const Case cases[] = {
        {0, 0.0f, Vector2(entry, start.y)},
        {1, 0.0f, Vector2(exit, start.y)},
        {2, 0.0f, Vector2()},
        // Grown along the centre-to-corner diagonals: each corner moves 8 / sqrt(2) in x.
        {0, 8.0f, Vector2(entry - 8.0f / std::sqrt(2.0f), start.y)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.skip);
        const Vector2 point = GridManager::GetClosestStopsProjectilesIntersection(start, end, nullptr, 0.0f, 1000.0f,
                                                                                  c.grow, c.skip, false, nullptr);
        EXPECT_NEAR(point.x, c.expected.x, 0.01f);
        EXPECT_NEAR(point.y, c.expected.y, 0.01f);
    }
    EXPECT_EQ(GridManager::GetClosestStopsProjectilesIntersection(start, end, nullptr, 500.0f, 1000.0f, 0.0f, 0, false,
                                                                  nullptr),
              Vector2())
        << "an obstacle below the minimum z lets the projectile over";
}

// The unit is nearer than the wall, so the answer shows whether it took part: 16 pixels before the
// middle of column 1 if it did, 32 before that of column 3 if not.
TEST_F(GridLineQueriesTest, ClosestProjectileCrossingConsidersUnitsOnlyWhenAsked)
{
    UnitData& grunt = AddUnitData("Grunt");
    grunt.GetThingData()->mDef.mStopsProjectiles = true;
    Unit& unit = SpawnUnit(grunt, Middle(1, 2));
    Spawn("Wall", Middle(3, 2));
    const Vector2 start = Middle(0, 2);
    const Vector2 end = Middle(4, 2);
    const Vector2 wallEntry(Middle(3, 2).x - 32.0f, start.y);
    const Vector2 unitEntry(Middle(1, 2).x - 16.0f, start.y);
    const auto closest = [&](bool includeUnits, Thing* ignore) {
        return GridManager::GetClosestStopsProjectilesIntersection(start, end, ignore, 0.0f, 1000.0f, 0.0f, 0,
                                                                   includeUnits, nullptr);
    };
    EXPECT_NEAR(closest(false, nullptr).x, wallEntry.x, 0.01f);
    EXPECT_NEAR(closest(true, nullptr).x, unitEntry.x, 0.01f);
    EXPECT_NEAR(closest(true, &unit).x, wallEntry.x, 0.01f);
}

TEST_F(GridLineQueriesTest, ClosestProjectileCrossingPassesFriendsOfTheWeaponsOwnerUnlessItAffectsThem)
{
    UnitData& grunt = AddUnitData("Grunt");
    grunt.GetThingData()->mDef.mStopsProjectiles = true;
    Unit& owner = SpawnUnit(grunt, Middle(0, 4));
    SpawnUnit(grunt, Middle(2, 2));
    GunWeapon weapon;
    weapon.mOwnerId = owner.mId;
    weapon.mValidProjectileData = true;
    // A reference into the weapon, so setting a flag on it later changes what the next call of
    // closest sees.
    ProjectileData& projectile = *weapon.GetProjectileData();
    const auto closest = [&] {
        return GridManager::GetClosestStopsProjectilesIntersection(Middle(0, 2), Middle(4, 2), nullptr, 0.0f, 1000.0f,
                                                                   0.0f, 0, true, &weapon);
    };
    EXPECT_EQ(closest(), Vector2());
    projectile.mDef.mAffectsFriends = true;
    EXPECT_NEAR(closest().x, Middle(2, 2).x - 16.0f, 0.01f);
}

TEST_F(GridLineQueriesTest, ClosestUnitStoppingCrossingIgnoresWhatOnlyStopsProjectiles)
{
    Spawn("Fence", Middle(1, 2));
    Spawn("Wall", Middle(3, 2));
    const Vector2 point = GridManager::GetClosestStopsUnitsIntersection(Middle(0, 2), Middle(4, 2));
    EXPECT_NEAR(point.x, Middle(3, 2).x - 32.0f, 0.01f);
    EXPECT_EQ(GridManager::GetClosestStopsUnitsIntersection(Middle(0, 4), Middle(4, 4)), Vector2());
}

// The names stand in call order. With four slots the fifth call wraps to slot 0 and replaces the
// IsLineBlocked record, so names[0] is never compared.
TEST_F(GridLineQueriesTest, AFifthLineQueryOverwritesTheOldestRecord)
{
    const char* const names[] = {"IsLineBlocked", "GetUnitInLineOfSight", "GetClosestStopsUnitsIntersection",
                                 "CheckMovementReactions", "GetClosestStopsProjectilesIntersection"};
    GridManager::IsLineBlocked(Middle(0, 0), Middle(1, 0), true, true, true, true, false, false);
    GridManager::GetUnitInLineOfSight(Middle(0, 0), Middle(1, 0), 0.0f, nullptr, false);
    GridManager::GetClosestStopsUnitsIntersection(Middle(0, 0), Middle(1, 0));
    GridManager::CheckMovementReactions(Middle(0, 0), Middle(1, 0), 0.0f);
    // Ends in column 2 while the others end in column 1, so the end found in slot 0 can only come
    // from this call.
    GridManager::GetClosestStopsProjectilesIntersection(Middle(0, 0), Middle(2, 0), nullptr, 0.0f, 1.0f, 0.0f, 0,
                                                        false, nullptr);
    EXPECT_EQ(std::string(GridManager::sRecentRays[0].mName), names[4]);
    EXPECT_EQ(GridManager::sRecentRays[0].mEnd, Middle(2, 0));
    for (size_t i = 1; i < GridManager::kRecentRayCount; ++i)
        EXPECT_EQ(std::string(GridManager::sRecentRays[i].mName), names[i]);
}

TEST_F(GridLineQueriesTest, ASweptSegmentRegistersTheReactingObstaclesItTouchesInWalkOrder)
{
    const uint32_t first = SpawnReacting("Fence", Middle(1, 2));
    const uint32_t second = SpawnReacting("Wall", Middle(3, 2));
    // Its near side lies 60 - 32 = 28 pixels below the line: missed by the first check, which has
    // no width, but within the 70 / 2 = 35 pixels of the second.
    SpawnReacting("Wall", Middle(2, 2) + Vector2(0, 60));
    Spawn("Wall", Middle(2, 2));
    GridManager::CheckMovementReactions(Middle(0, 2), Middle(4, 2), 0.0f);
    EXPECT_EQ(Reactions(), (std::vector<uint32_t>{first, second}));

    GridManager::CheckMovementReactions(Middle(2, 2), Middle(2, 2), 70.0f);
    EXPECT_EQ(Reactions().size(), 3u) << "a band without length touches what lies within half its width";
}

// Adds handles 1 to 33. The first 32 fill the slots, then 33 goes to slot 0 and the count becomes
// 1. Slot 1 still holds handle 2, as wrapping restarts the count without clearing the array.
TEST_F(GridLineQueriesTest, MovementReactionsWrapAfterTheirThirtyTwoSlots)
{
    for (uint32_t handle = 1; handle <= ObstacleManager::kMaxMovementReactions + 1; ++handle)
        mObstacles->AddMovementReaction(handle);
    EXPECT_EQ(mObstacles->GetMovementReactionCount(), 1u);
    EXPECT_EQ(mObstacles->GetMovementReactions()[0], ObstacleManager::kMaxMovementReactions + 1);
    EXPECT_EQ(mObstacles->GetMovementReactions()[1], 2u);
}

}  // namespace
}  // namespace vel
