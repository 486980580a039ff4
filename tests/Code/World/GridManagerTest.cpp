#include "Code/World/GridManager.h"

#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/Units/Unit.h"

#include <gtest/gtest.h>

#include <cstdint>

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
    EXPECT_EQ(GridManager::GetCell(255.6f, 0.0f).x, 1);
    EXPECT_EQ(GridManager::GetCell(255.4f, 0.0f).x, 0);
    EXPECT_EQ(GridManager::GetCell(-100.0f, -100.0f), (SpatialHash32::Cell{0, 0}));
    EXPECT_EQ(GridManager::GetCell(99999.0f, 99999.0f), (SpatialHash32::Cell{15, 15}));
    // Columns are stored whole: the index of (column, row) is column * rows + row.
    const uint32_t range = GridManager::GetCellRange(Rectangle(300, 10, 300, 300));
    EXPECT_EQ(range >> 16, 1u * 16 + 0);
    EXPECT_EQ(range & 0xFFFFu, 2u * 16 + 1);
}

TEST_F(GridManagerTest, ARefileTakesEffectAtTheNextUpdateInEveryCellItsRangeCovers)
{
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

    GridManager::QueueRefile(3, kObstaclesBit, range);
    GridManager::Update();
    EXPECT_TRUE(IsFiledAt(3, GridCategory::AllObstacles, 605, 605));
    EXPECT_FALSE(IsFiledAt(3, GridCategory::FoostepReactionObstacles, 605, 605));

    GridManager::QueueRefile(3, 0, range);
    GridManager::Update();
    EXPECT_FALSE(IsFiledAt(3, GridCategory::AllObstacles, 605, 605));
    ASSERT_NE(GridManager::FindEntry(3), nullptr);
    EXPECT_EQ(GridManager::FindEntry(3)->mCategories, 0u);
}

TEST_F(GridManagerTest, RemovalIsImmediateAndDropsAQueuedRefile)
{
    const uint32_t range = GridManager::GetCellRange(Rectangle(600, 600, 10, 10));
    GridManager::QueueRefile(5, kUnitsBit, range);
    GridManager::Update();
    GridManager::RemoveFromCategory(5, GridCategory::Units);
    EXPECT_FALSE(IsFiledAt(5, GridCategory::Units, 605, 605));
    EXPECT_NE(GridManager::FindEntry(5), nullptr);

    GridManager::QueueRefile(5, kUnitsBit, range);
    GridManager::Remove(5);
    GridManager::Update();
    EXPECT_FALSE(IsFiledAt(5, GridCategory::Units, 605, 605));
    EXPECT_EQ(GridManager::FindEntry(5), nullptr);
    // Nothing filed: neither removal changes anything.
    GridManager::Remove(5);
    GridManager::RemoveFromCategory(5, GridCategory::Units);
    EXPECT_EQ(GridManager::FindEntry(5), nullptr);
}

TEST_F(GridManagerTest, ClearEmptiesTheCellsButKeepsQueuedRefiles)
{
    const uint32_t range = GridManager::GetCellRange(Rectangle(600, 600, 10, 10));
    GridManager::QueueRefile(1, kUnitsBit, range);
    GridManager::Update();
    GridManager::QueueRefile(2, kUnitsBit, range);
    GridManager::Clear();
    EXPECT_EQ(GridManager::FindEntry(1), nullptr);
    // Unsized, every cell reads as empty.
    EXPECT_TRUE(GridManager::GetCellIds(GridCategory::Units, GridManager::GetCell(605, 605)).empty());
    GridManager::Init(Rectangle(0, 0, 4000, 3000));
    GridManager::Update();
    EXPECT_FALSE(IsFiledAt(1, GridCategory::Units, 605, 605));
    EXPECT_TRUE(IsFiledAt(2, GridCategory::Units, 605, 605));
}

TEST_F(GridManagerTest, AFiledUnitIsRefiledWhenAMoveChangesItsCells)
{
    Unit unit;
    unit.mId = 9;
    unit.mGeometry = Polygon::FromRect(Rectangle(90, 90, 20, 20));
    unit.mBounds = Rectangle(90, 90, 20, 20);
    unit.mLocation = Vector2(100.0f, 100.0f);
    // Not filed yet: a move queues nothing.
    unit.SetLocation(Vector2(110.0f, 100.0f));
    EXPECT_FALSE(GridManager::IsFiledOrQueued(9));

    unit.FileInGrid();
    GridManager::Update();
    EXPECT_TRUE(IsFiledAt(9, GridCategory::Units, 110, 100));
    unit.SetLocation(Vector2(1010.0f, 1000.0f));
    GridManager::Update();
    EXPECT_FALSE(IsFiledAt(9, GridCategory::Units, 110, 100));
    EXPECT_TRUE(IsFiledAt(9, GridCategory::Units, 1010, 1000));
}

}  // namespace
}  // namespace vel
