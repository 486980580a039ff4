/*
 * Checks how a grid is laid out over an area and how positions map to its squares. Init picks a
 * square size and derives the columns and rows from it; GetCell and GetSquareIndex then depend on
 * that layout, so each test calls Init first. Areas that are too large or have a negative side are
 * reported, yet still leave a grid whose dimensions can be read.
 */
#include "Code/Helpers/SpatialHash32.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <limits>

namespace vel
{
namespace
{

TEST(SpatialHash32Test, SquaresFollowTheBitLengthOfTheWantedSize)
{
    struct Case
    {
        Rectangle mArea;
        int32_t mSize;
        int32_t mSquare;
        int32_t mColumns;
        int32_t mRows;
    };
    // A wanted size gives two to the power of its bit length, up to 1024 here: 511 has 9 bits and
    // gives 512, while 512 has 10 and gives 1024. With 0 the size follows from the area. Columns
    // are the whole squares in the width plus one, so 1023 gives 1 and 1024 gives 2. Rows are
    // counted likewise, then raised to a power of two: 12000 / 1024 gives 12, raised to 16.
    const Case cases[] = {
        {{0, 0, 20000, 12000}, 1024, 1024, 20, 16},
        {{0, 0, 1000, 1000}, 0, 128, 8, 8},
        {{0, 0, 40000, 30000}, 0, 1024, 40, 32},
        {{0, 0, 1023, 1023}, 1024, 1024, 1, 1},
        {{0, 0, 1024, 1024}, 1024, 1024, 2, 2},
        {{0, 0, 4096, 4096}, 1000, 1024, 5, 8},
        {{0, 0, 4096, 4096}, 512, 1024, 5, 8},
        {{0, 0, 4096, 4096}, 511, 512, 9, 16},
        {{0, 0, 4096, 4096}, 128, 256, 17, 32},
        {{0, 0, 4096, 4096}, 100, 128, 33, 64},
        {{0, 0, 512, 384}, 128, 256, 3, 2},
    };
    for (const Case& c : cases)
    {
        SpatialHash32 grid;
        grid.Init(c.mArea, c.mSize);
        EXPECT_EQ(grid.GetSquareSize(), c.mSquare) << c.mArea.width << " " << c.mSize;
        EXPECT_EQ(grid.mGridWidth, c.mColumns) << c.mArea.width << " " << c.mSize;
        EXPECT_EQ(grid.GetGridHeight(), c.mRows) << c.mArea.height << " " << c.mSize;
        EXPECT_EQ(grid.GridSquareCount(), int64_t{c.mColumns} * c.mRows);
    }
}

TEST(SpatialHash32Test, AnAreaTooLargeForSixteenBitIndicesIsReported)
{
    test::AssertRecorder asserts;
    SpatialHash32 grid;
    // 600000 / 1024 gives 586 columns, and 586 rows raised to 1024. That makes 600,064 squares,
    // far more than 16 bits can number.
    grid.Init(Rectangle(0, 0, 600000, 600000), 1024);
    EXPECT_EQ(grid.mGridWidth, 586);
    EXPECT_EQ(grid.GetGridHeight(), 1024);
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mMessage, "Grid size overflow, 586 x 1024 is too large for 16 bit indices");
}

TEST(SpatialHash32Test, ANegativeAreaSideIsReportedAndTakenAsZero)
{
    test::AssertRecorder asserts;
    SpatialHash32 grid;
    // A width of 0 still gives one column. The height of 300 gives 2 + 1 = 3 rows of 128, raised
    // to 4.
    grid.Init(Rectangle(10, 20, -500, 300), 0);
    EXPECT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(grid.GetSquareSize(), 128);
    EXPECT_EQ(grid.mGridWidth, 1);
    EXPECT_EQ(grid.GetGridHeight(), 4);
}

TEST(SpatialHash32Test, CellsRoundHalfUpAndClampToTheGrid)
{
    SpatialHash32 grid;
    grid.Init(Rectangle(-100, 50, 20000, 12000), 1024);
    EXPECT_EQ(grid.mOrigin, Vector2(-100.0f, 50.0f));
    using Cell = SpatialHash32::Cell;
    struct Case
    {
        float x;
        float y;
        Cell mCell;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Positions are taken relative to the origin and rounded before the division: 1023.4 becomes
    // 1023 and stays in column 0, 1023.5 becomes 1024 and moves to column 1. A far position clamps
    // to the last square, but 3.0e10 ends in column 0, not 19.
    const Case cases[] = {
        {-100.0f + 1023.4f, 50.0f, {0, 0}},
        {-100.0f + 1023.5f, 50.0f, {1, 0}},
        {-5000.0f, -5000.0f, {0, 0}},
        {1.0e6f, 1.0e6f, {19, 15}},
        {5000.0f, 3000.0f, {4, 2}},
        // Beyond the 32-bit range or not a number: a border square.
        {nan, 3000.0f, {0, 2}},
        {3.0e10f, nan, {0, 0}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(grid.GetCell(c.x, c.y), c.mCell) << c.x << "," << c.y;
    }
    // The 16 rows allow a shift by 4 in place of a multiplication: column 5, row 2 is square 82.
    EXPECT_EQ(grid.GetSquareIndex(Cell{5, 2}), (5 << 4) + 2);
}

TEST(SpatialHash32Test, ARectangleCoversTheSquaresOfItsCorners)
{
    SpatialHash32 grid;
    grid.Init(Rectangle(0, 0, 4096, 4096), 1024);
    const Rectangle area(1000, 2000, 100, 100);
    const SpatialHash32::Cell first = grid.GetCell(static_cast<float>(area.x), static_cast<float>(area.y));
    const SpatialHash32::Cell last = grid.GetCell(static_cast<float>(area.x + area.width),
                                                  static_cast<float>(area.y + area.height));
    EXPECT_EQ(first, (SpatialHash32::Cell{0, 1}));
    EXPECT_EQ(last, (SpatialHash32::Cell{1, 2}));
}

}  // namespace
}  // namespace vel
