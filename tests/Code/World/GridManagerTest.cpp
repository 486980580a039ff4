/*
 * Checks how GridManager divides a map area into cells and files units and obstacles in them.
 * QueueRefile takes an id, a mask of categories and a packed range of cells; Update carries this
 * into the cells, so tests queue, update and then look. Removal works at once. GridManager is
 * static, so its fixture sizes the grid before each test and shuts it down afterwards, while
 * CellGridTest works on a grid object of its own.
 */
#include "Code/World/GridManager.h"

#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/Units/AI/Pathfinder.h"
#include "Code/Things/Units/Unit.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr uint32_t kUnitsBit = GridCategoryBit(GridCategory::Units);
constexpr uint32_t kObstaclesBit = GridCategoryBit(GridCategory::AllObstacles);
constexpr uint32_t kFootstepBit = GridCategoryBit(GridCategory::FoostepReactionObstacles);

// A 4000 x 3000 map at the origin: 256-pixel cells, 16 columns, 16 rows.
class GridManagerTest : public testing::Test
{
protected:
    void SetUp() override { GridManager::Init(Rectangle(0, 0, 4000, 3000)); }
    void TearDown() override { GridManager::Shutdown(); }

    // GetCell clamps, so a point off the map tests a border cell. Only cells are read: an entry or
    // a queued refile does not count as filed here.
    static bool IsFiledAt(uint32_t id, GridCategory category, float x, float y)
    {
        return GridManager::GetCellIds(category, GridManager::GetCell(x, y)).count(id) != 0;
    }
};

TEST_F(GridManagerTest, TheMapAreaChoosesTheCellSizeAndCount)
{
    struct Case
    {
        Rectangle mArea;
        int32_t mSquareSize, mColumns, mRows;
    };
    // 5 % of 4000 is 200, which becomes 256. 4000 / 256 gives 16 columns; 3000 / 256 needs 12 rows
    // but gets 16, as the row count is raised to a power of two. The column count is not: 30000 /
    // 1024 gives 30.
    const Case cases[] = {
        {Rectangle(0, 0, 4000, 3000), 256, 16, 16},
        // 5 % of 1000 is 50, below the smallest cell.
        {Rectangle(0, 0, 1000, 1000), 128, 8, 8},
        {Rectangle(-500, 200, 30000, 1000), 1024, 30, 1},
    };
    for (const Case& c : cases)
    {
        GridManager::Init(c.mArea);
        const SpatialHash32& hash = GridManager::GetHash();
        EXPECT_EQ(hash.GetSquareSize(), c.mSquareSize) << c.mArea.width;
        EXPECT_EQ(hash.mGridWidth, c.mColumns) << c.mArea.width;
        EXPECT_EQ(hash.GetGridHeight(), c.mRows) << c.mArea.width;
    }
}

TEST_F(GridManagerTest, PointsRoundHalfUpAndClampIntoTheBorderCells)
{
    // 255.6 rounds to 256, the first pixel of column 1; 255.4 rounds to 255, still column 0.
    EXPECT_EQ(GridManager::GetCell(255.6f, 0.0f).x, 1);
    EXPECT_EQ(GridManager::GetCell(255.4f, 0.0f).x, 0);
    EXPECT_EQ(GridManager::GetCell(-100.0f, -100.0f), (SpatialHash32::Cell{0, 0}));
    EXPECT_EQ(GridManager::GetCell(99999.0f, 99999.0f), (SpatialHash32::Cell{15, 15}));
    // Columns are stored whole: the index of (column, row) is column * rows + row.
    const uint32_t range = GridManager::GetCellRange(Rectangle(300, 10, 300, 300));
    // The high half holds the index of the lowest cell, the low half that of the highest. The
    // rectangle spans x 300 to 600 and y 10 to 310, so cells (1, 0) to (2, 1), indices 16 and 33.
    EXPECT_EQ(range >> 16, 1u * 16 + 0);
    EXPECT_EQ(range & 0xFFFFu, 2u * 16 + 1);
}

TEST_F(GridManagerTest, ARefileTakesEffectAtTheNextUpdateInEveryCellItsRangeCovers)
{
    // x runs from 200 to 300 and crosses the border at 256, so the id lands in columns 0 and 1.
    GridManager::QueueRefile(7, kUnitsBit, GridManager::GetCellRange(Rectangle(200, 200, 100, 10)));
    EXPECT_FALSE(IsFiledAt(7, GridCategory::Units, 210, 205));
    GridManager::Update();
    EXPECT_TRUE(IsFiledAt(7, GridCategory::Units, 210, 205));
    EXPECT_TRUE(IsFiledAt(7, GridCategory::Units, 290, 205));
    EXPECT_FALSE(IsFiledAt(7, GridCategory::AllObstacles, 210, 205));

    // Only the later of two refiles before an update counts; the old cells are left.
    GridManager::QueueRefile(7, kUnitsBit, GridManager::GetCellRange(Rectangle(1000, 1000, 10, 10)));
    GridManager::QueueRefile(7, kUnitsBit, GridManager::GetCellRange(Rectangle(2000, 2000, 10, 10)));
    GridManager::Update();
    EXPECT_FALSE(IsFiledAt(7, GridCategory::Units, 210, 205));
    EXPECT_FALSE(IsFiledAt(7, GridCategory::Units, 1005, 1005));
    EXPECT_TRUE(IsFiledAt(7, GridCategory::Units, 2005, 2005));
}

TEST_F(GridManagerTest, CategoriesComeAndGoAndAnEmptyMaskKeepsTheEntry)
{
    const uint32_t range = GridManager::GetCellRange(Rectangle(600, 600, 10, 10));
    GridManager::QueueRefile(3, kObstaclesBit | kFootstepBit, range);
    GridManager::Update();
    EXPECT_TRUE(IsFiledAt(3, GridCategory::FoostepReactionObstacles, 605, 605));

    // The mask replaces the earlier one rather than adding to it, so leaving out a bit un-files
    // the id from that category.
    GridManager::QueueRefile(3, kObstaclesBit, range);
    GridManager::Update();
    EXPECT_TRUE(IsFiledAt(3, GridCategory::AllObstacles, 605, 605));
    EXPECT_FALSE(IsFiledAt(3, GridCategory::FoostepReactionObstacles, 605, 605));

    // A mask without the Units bit is taken to mean an obstacle, and 0 is such a mask.
    GridManager::QueueRefile(3, 0, range);
    GridManager::Update();
    EXPECT_FALSE(IsFiledAt(3, GridCategory::AllObstacles, 605, 605));
    ASSERT_NE(GridManager::FindEntry(3, GridIdKind::Obstacle), nullptr);
    EXPECT_EQ(GridManager::FindEntry(3, GridIdKind::Obstacle)->mCategories, 0u);
}

// RemoveFromCategory takes the id out of the cells but keeps the entry; Remove drops the entry and
// whatever is queued. If the queued refile survived, the next Update would file the removed id
// again.
TEST_F(GridManagerTest, RemovalIsImmediateAndDropsAQueuedRefile)
{
    const uint32_t range = GridManager::GetCellRange(Rectangle(600, 600, 10, 10));
    GridManager::QueueRefile(5, kUnitsBit, range);
    GridManager::Update();
    GridManager::RemoveFromCategory(5, GridCategory::Units);
    EXPECT_FALSE(IsFiledAt(5, GridCategory::Units, 605, 605));
    EXPECT_NE(GridManager::FindEntry(5, GridIdKind::Unit), nullptr);

    GridManager::QueueRefile(5, kUnitsBit, range);
    GridManager::Remove(5, GridIdKind::Unit);
    GridManager::Update();
    EXPECT_FALSE(IsFiledAt(5, GridCategory::Units, 605, 605));
    EXPECT_EQ(GridManager::FindEntry(5, GridIdKind::Unit), nullptr);
    // Nothing filed: neither removal changes anything.
    GridManager::Remove(5, GridIdKind::Unit);
    GridManager::RemoveFromCategory(5, GridCategory::Units);
    EXPECT_EQ(GridManager::FindEntry(5, GridIdKind::Unit), nullptr);
}

TEST_F(GridManagerTest, ClearKeepsQueuedRefilesAndInitDropsThem)
{
    const uint32_t range = GridManager::GetCellRange(Rectangle(600, 600, 10, 10));
    GridManager::QueueRefile(1, kUnitsBit, range);
    GridManager::Update();
    GridManager::QueueRefile(2, kUnitsBit, range);
    GridManager::Clear();
    EXPECT_EQ(GridManager::FindEntry(1, GridIdKind::Unit), nullptr);
    EXPECT_TRUE(GridManager::IsFiledOrQueued(2, GridIdKind::Unit));
    // Unsized, every cell reads as empty.
    EXPECT_TRUE(GridManager::GetCellIds(GridCategory::Units, GridManager::GetCell(605, 605)).empty());

    // The queued range was packed for the old geometry: the next map never sees it.
    GridManager::Init(Rectangle(0, 0, 1000, 1000));
    // The range held index 34, cell (2, 2) with 16 rows. With the 8 rows of the new map it would
    // mean cell (4, 2), while the rectangle belongs in (4, 4).
    EXPECT_FALSE(GridManager::IsFiledOrQueued(2, GridIdKind::Unit));
    GridManager::Update();
    EXPECT_FALSE(IsFiledAt(2, GridCategory::Units, 605, 605));
}

// Entries are told apart by kind, which the category implies, so number 1 can be in use twice.
// Moving the unit into the obstacle's own cells checks that the two also stay apart inside one
// cell.
TEST_F(GridManagerTest, AUnitAndAnObstacleOfOneNumberStayApart)
{
    // Obstacle handle 1 is the first of a fresh obstacle table; unit 1 the first map unit.
    const uint32_t obstacleRange = GridManager::GetCellRange(Rectangle(600, 600, 10, 10));
    const uint32_t unitRange = GridManager::GetCellRange(Rectangle(2000, 2000, 10, 10));
    GridManager::QueueRefile(1, kObstaclesBit | kFootstepBit, obstacleRange);
    GridManager::QueueRefile(1, kUnitsBit, unitRange);
    GridManager::Update();
    EXPECT_TRUE(IsFiledAt(1, GridCategory::AllObstacles, 605, 605));
    EXPECT_TRUE(IsFiledAt(1, GridCategory::FoostepReactionObstacles, 605, 605));
    EXPECT_TRUE(IsFiledAt(1, GridCategory::Units, 2005, 2005));

    // A unit's refile and removal leave the obstacle filed where it was.
    GridManager::QueueRefile(1, kUnitsBit, obstacleRange);
    GridManager::Update();
    GridManager::Remove(1, GridIdKind::Unit);
    EXPECT_FALSE(IsFiledAt(1, GridCategory::Units, 605, 605));
    EXPECT_TRUE(IsFiledAt(1, GridCategory::AllObstacles, 605, 605));
    ASSERT_NE(GridManager::FindEntry(1, GridIdKind::Obstacle), nullptr);
    EXPECT_EQ(GridManager::FindEntry(1, GridIdKind::Obstacle)->mCategories, kObstaclesBit | kFootstepBit);

    // And the other way round: the unit stays when the obstacle goes.
    GridManager::QueueRefile(1, kUnitsBit, unitRange);
    GridManager::Update();
    GridManager::RemoveFromCategory(1, GridCategory::AllObstacles);
    GridManager::Remove(1, GridIdKind::Obstacle);
    EXPECT_FALSE(IsFiledAt(1, GridCategory::FoostepReactionObstacles, 605, 605));
    EXPECT_TRUE(IsFiledAt(1, GridCategory::Units, 2005, 2005));
}

TEST_F(GridManagerTest, AUnitIsFiledOnlyUnderUnits)
{
    const uint32_t range = GridManager::GetCellRange(Rectangle(600, 600, 10, 10));
    test::AssertRecorder recorder;
    // The mixed mask is reported as soon as it is queued, yet the refile still goes through, under
    // Units alone.
    GridManager::QueueRefile(4, kUnitsBit | kObstaclesBit, range);
    EXPECT_TRUE(recorder.Saw("a unit is filed only under Units"));
    GridManager::Update();
    EXPECT_TRUE(IsFiledAt(4, GridCategory::Units, 605, 605));
    EXPECT_FALSE(IsFiledAt(4, GridCategory::AllObstacles, 605, 605));
    EXPECT_EQ(GridManager::FindEntry(4, GridIdKind::Obstacle), nullptr);
}

TEST_F(GridManagerTest, ARangeBeyondTheCellsIsReportedAndSkipped)
{
    const uint32_t inside = GridManager::GetCellRange(Rectangle(600, 600, 10, 10));
    GridManager::QueueRefile(6, kObstaclesBit, inside);
    GridManager::Update();

    // Column 20 of a grid of 16 columns: a range packed under a larger map.
    const uint32_t column20 = 20u << 4;
    test::AssertRecorder recorder;
    // 20 << 4 is 320, the index of cell (20, 0) with 16 rows, while the grid's 256 cells end at
    // index 255.
    GridManager::QueueRefile(6, kObstaclesBit, column20 << 16 | column20);
    GridManager::Update();
    EXPECT_TRUE(recorder.Saw("outside the 16 x 16 grid skipped"));
    // The earlier filing stands, entry and cells alike.
    EXPECT_TRUE(IsFiledAt(6, GridCategory::AllObstacles, 605, 605));
    EXPECT_EQ(GridManager::FindEntry(6, GridIdKind::Obstacle)->mCellRange, inside);

    // Un-filing needs no cells: a refile with no categories is never beyond the grid.
    recorder.Clear();
    // The cells to empty come from the range kept in the entry, not from the one passed in.
    GridManager::QueueRefile(6, 0, column20 << 16 | column20);
    GridManager::Update();
    EXPECT_EQ(recorder.Count(), 0u);
    EXPECT_FALSE(IsFiledAt(6, GridCategory::AllObstacles, 605, 605));
}

TEST_F(GridManagerTest, AnAreaTooLargeForTheIndicesLeavesTheGridWithoutCells)
{
    test::AssertRecorder recorder;
    // With 1024-pixel cells this would take 391 columns and 512 rows, 200192 cells, while the 16
    // bits an index has in a packed range can number only 65536.
    GridManager::Init(Rectangle(0, 0, 400000, 400000));
    EXPECT_TRUE(recorder.Saw("Grid size overflow"));

    recorder.Clear();
    GridManager::QueueRefile(8, kUnitsBit, GridManager::GetCellRange(Rectangle(600, 600, 10, 10)));
    GridManager::Update();
    // The one report is for the skipped refile. Packing the range and reading a cell stay silent
    // on a grid without cells.
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(GridManager::FindEntry(8, GridIdKind::Unit), nullptr);
    EXPECT_TRUE(GridManager::GetCellIds(GridCategory::Units, GridManager::GetCell(605, 605)).empty());
}

TEST_F(GridManagerTest, CellsOutsideTheGridHoldNothing)
{
    GridManager::QueueRefile(2, kUnitsBit, GridManager::GetCellRange(Rectangle(0, 0, 10, 10)));
    GridManager::Update();
    EXPECT_EQ(GridManager::GetCellIds(GridCategory::Units, {0, 0}).count(2), 1u);
    // Column and row each need a check of their own. Row 16 of column 0 would have index 16, which
    // is cell (1, 0), and INT32_MAX * 16 overflows before an index could be compared.
    for (const SpatialHash32::Cell cell : {SpatialHash32::Cell{-1, 0}, SpatialHash32::Cell{16, 0},
                                           SpatialHash32::Cell{0, 16}, SpatialHash32::Cell{INT32_MAX, INT32_MAX}})
        EXPECT_TRUE(GridManager::GetCellIds(GridCategory::Units, cell).empty()) << cell.x << ", " << cell.y;
    EXPECT_TRUE(GridManager::GetCellIds(GridCategory::Count, {0, 0}).empty());
}

TEST_F(GridManagerTest, ClearAndShutdownResetTheQueryStatisticsAndRecords)
{
    // Queries are counted by the cells they span: columns 2 to 4 and columns 0 to 2 both give 3,
    // the last call gives 1.
    GridManager::RecordQuerySize({2, 3}, {4, 3});
    GridManager::RecordQuerySize({0, 0}, {2, 0});
    GridManager::RecordQuerySize({1, 1}, {1, 1});
    EXPECT_EQ(GridManager::sQuerySizeHistogram.at(3), 2);
    EXPECT_EQ(GridManager::sQuerySizeHistogram.at(1), 1);

    GridManager::sNextClosestLocationRecord = 5;
    GridManager::sClosestLocationRecords[5].mPoints = {{1, 1}, {2, 2}};
    GridManager::sIntersectionHeap.push_back({4.0f, Vector2(2, 0)});
    GridManager::sRecentRays[0] = {"RayCast", Vector2(0, 0), Vector2(10, 0)};
    GridManager::sGetClosestRecord.mSearchCount = 2;

    // Clear empties the location records but keeps their memory for reuse, and leaves the heap's
    // contents alone; Shutdown gives the memory of both back.
    GridManager::Clear();
    EXPECT_TRUE(GridManager::sQuerySizeHistogram.empty());
    EXPECT_EQ(GridManager::sNextClosestLocationRecord, 0u);
    EXPECT_TRUE(GridManager::sClosestLocationRecords[5].mPoints.empty());
    EXPECT_GE(GridManager::sClosestLocationRecords[5].mPoints.capacity(), 2u);
    EXPECT_EQ(GridManager::sIntersectionHeap.size(), 1u);

    GridManager::Shutdown();
    EXPECT_EQ(GridManager::sClosestLocationRecords[5].mPoints.capacity(), 0u);
    EXPECT_EQ(GridManager::sIntersectionHeap.capacity(), 0u);
    // The line and target-search records belong to their writers.
    EXPECT_STREQ(GridManager::sRecentRays[0].mName, "RayCast");
    EXPECT_EQ(GridManager::sGetClosestRecord.mSearchCount, 2);
    // Neither Clear nor Shutdown resets these two, so the test does; its values would otherwise
    // reach later tests in the same process.
    GridManager::sRecentRays[0] = {};
    GridManager::sGetClosestRecord = {};
}

TEST_F(GridManagerTest, TheGridClearsThePathSearchWhenSizedAndFreesItAtExit)
{
    Pathfinder::sOpenList.emplace_back(0, PathNode{});
    Pathfinder::sCameFrom[Pathfinder::PackCell(1, 2)] = PathNode{};
    GridManager::Init(Rectangle(0, 0, 1000, 1000));
    EXPECT_EQ(Pathfinder::sOpenList.capacity(), 0u);
    EXPECT_TRUE(Pathfinder::sCameFrom.empty());

    GridManager::Shutdown();
    EXPECT_EQ(Pathfinder::sDirections.capacity(), 0u);
    EXPECT_EQ(Pathfinder::sCosts.capacity(), 0u);
    EXPECT_EQ(Pathfinder::sOffsets.capacity(), 0u);
    EXPECT_EQ(Pathfinder::sCameFrom.bucket_count(), 0u);
    GridManager::Init(Rectangle(0, 0, 4000, 3000));
}

// A grid of its own over a 1000 x 1000 area: 128-pixel cells, 8 columns and 8 rows.
class CellGridTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mHash.Init(Rectangle(0, 0, 1000, 1000), 0);
        // The grid is given the address of mHash, so the hash is sized first. Declared before
        // mGrid, it is also destroyed after it.
        mGrid.Init(&mHash);
    }

    // Packs two cells the way GetCellRange does, lowest index in the high 16 bits. With 8 rows,
    // (1, 1) to (2, 3) becomes 9 and 19.
    uint32_t Range(SpatialHash32::Cell min, SpatialHash32::Cell max) const
    {
        return static_cast<uint32_t>(mHash.GetSquareIndex(min)) << 16 |
               static_cast<uint32_t>(mHash.GetSquareIndex(max));
    }

    bool Holds(uint32_t id, SpatialHash32::Cell cell) const
    {
        return mGrid.GetCell(mHash.GetSquareIndex(cell)).count(id) != 0;
    }

    SpatialHash32 mHash;
    GridManager::CellGrid mGrid;
};

TEST_F(CellGridTest, AddMoveAndRemoveCoverWholeRanges)
{
    EXPECT_EQ(mGrid.GetCellCount(), 64u);
    mGrid.Add(7, Range({1, 1}, {2, 3}));
    for (int32_t column = 1; column <= 2; ++column)
    {
        for (int32_t row = 1; row <= 3; ++row)
            EXPECT_TRUE(Holds(7, {column, row})) << column << ", " << row;
    }
    EXPECT_FALSE(Holds(7, {3, 1}));
    // Cell (1, 4) has index 12, between the range's ends 9 and 19, yet is not covered: a range is
    // a rectangle of cells, not a run of indices.
    EXPECT_FALSE(Holds(7, {1, 4}));

    // The new range comes before the old one. Cell (2, 3) lies in both and must still hold the id
    // afterwards.
    mGrid.Move(7, Range({2, 3}, {3, 3}), Range({1, 1}, {2, 3}));
    EXPECT_FALSE(Holds(7, {1, 1}));
    EXPECT_TRUE(Holds(7, {2, 3}));
    EXPECT_TRUE(Holds(7, {3, 3}));

    // An equal range is no move at all.
    mGrid.Add(8, Range({0, 0}, {0, 0}));
    mGrid.Move(8, Range({0, 0}, {0, 0}), Range({0, 0}, {0, 0}));
    EXPECT_TRUE(Holds(8, {0, 0}));

    mGrid.Remove(7, Range({2, 3}, {3, 3}));
    // Id 9 was never added; removing it over the whole grid leaves the other ids where they are.
    mGrid.Remove(9, Range({0, 0}, {7, 7}));
    EXPECT_FALSE(Holds(7, {2, 3}));
    EXPECT_TRUE(Holds(8, {0, 0}));
    EXPECT_TRUE(mGrid.GetCell(-1).empty());
    EXPECT_TRUE(mGrid.GetCell(64).empty());
}

TEST_F(CellGridTest, HoldsOnlyRangesOfItsOwnColumns)
{
    EXPECT_TRUE(mGrid.Holds(Range({0, 0}, {7, 7})));
    // 8 << 3 is 64, the index of cell (8, 0) and the first one past the grid's 64 cells.
    EXPECT_FALSE(mGrid.Holds(static_cast<uint32_t>(8 << 3) << 16 | static_cast<uint32_t>(8 << 3)));
    mGrid.Clear();
    EXPECT_EQ(mGrid.GetCellCount(), 0u);
    EXPECT_FALSE(mGrid.Holds(Range({0, 0}, {0, 0})));
}

TEST_F(GridManagerTest, AFiledUnitIsRefiledWhenAMoveChangesItsCells)
{
    Unit unit;
    unit.mId = 9;
    // These fields are set directly and have to agree: a 20-pixel square centred on (100, 100),
    // inside cell (0, 0).
    unit.mGeometry = Polygon::FromRect(Rectangle(90, 90, 20, 20));
    unit.mBounds = Rectangle(90, 90, 20, 20);
    unit.mLocation = Vector2(100.0f, 100.0f);
    // Not filed yet: a move queues nothing.
    unit.SetLocation(Vector2(110.0f, 100.0f));
    EXPECT_FALSE(GridManager::IsFiledOrQueued(9, GridIdKind::Unit));

    unit.FileInGrid();
    GridManager::Update();
    EXPECT_TRUE(IsFiledAt(9, GridCategory::Units, 110, 100));
    // The bounds move along, to x 1000 to 1020 and y 990 to 1010, which takes the unit from cell
    // (0, 0) to (3, 3). Being filed already, it queues the refile itself.
    unit.SetLocation(Vector2(1010.0f, 1000.0f));
    GridManager::Update();
    EXPECT_FALSE(IsFiledAt(9, GridCategory::Units, 110, 100));
    EXPECT_TRUE(IsFiledAt(9, GridCategory::Units, 1010, 1000));
}

}  // namespace
}  // namespace vel
