#pragma once
// SpatialHash32: the geometry of a uniform grid of square cells laid over a map's area. It turns
// world coordinates into cell coordinates and those into a square index that fits in 16 bits; it
// holds no contents, each user keeps its own per-square containers indexed by the square index.
//
// Squares are 128 to 1024 world pixels a side: the smallest power of two above the wanted size
// (its bit length), so 512 gives 1024 and 128 gives 256. Rows are a power of two; squares are
// numbered column by column. A geometry never initialised is all zeros; GetCell means something
// only after Init. Init never fails: an area too large for 16-bit indices is reported and the
// computed fields stand. Coordinates that are NaN or out of the 32-bit range land in a border
// square. A plain value; no lock.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>

namespace vel
{

class SpatialHash32
{
public:
    static constexpr int32_t kMinSquareShift = 7;
    static constexpr int32_t kMaxSquareShift = 10;
    // Indices are 16-bit and users pack two into a word: the count must stay below this.
    static constexpr int64_t kMaxSquareCount = 0xFFFF;

    struct Cell
    {
        int32_t x = 0;  // column
        int32_t y = 0;  // row
        constexpr bool operator==(const Cell& o) const = default;
    };

    // `area` in world pixels; `size` the wanted side of a square, 0 to let the area decide. A
    // negative width or height is reported and taken as 0.
    void Init(const Rectangle& area, int32_t size);
    // The cell of a world point, always inside the grid.
    Cell GetCell(float x, float y) const;
    Cell GetCell(Vector2 point) const { return GetCell(point.x, point.y); }
    int32_t GetSquareIndex(Cell cell) const { return (cell.x << mGridHeightShift) + cell.y; }
    int64_t GridSquareCount() const { return static_cast<int64_t>(mGridWidth) << mGridHeightShift; }
    int32_t GetGridHeight() const { return 1 << mGridHeightShift; }
    int32_t GetSquareSize() const { return 1 << mGridSquareShift; }

    int32_t mGridWidth = 0;
    int32_t mGridHeightShift = 0;
    int32_t mGridSquareShift = 0;
    Vector2 mOrigin;
};

}  // namespace vel
