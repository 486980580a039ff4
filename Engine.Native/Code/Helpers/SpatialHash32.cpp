#include "Code/Helpers/SpatialHash32.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/FloatToInt.h"

#include <algorithm>
#include <bit>

namespace vel
{
namespace
{

// A size taken from the area is this share of its larger side.
constexpr float kAreaSizeFraction = 0.05f;

int32_t BitLength(int32_t value)
{
    return static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(value)));
}

int32_t NonNegativeSide(int32_t side, const char* expression)
{
    if (side >= 0)
        return side;
    VEL_REPORT_NO_BREAK(expression, nullptr, "Negative grid area side %d taken as 0", side);
    return 0;
}

// The coordinate's square along one axis, clamped to [0, count - 1]. The offset is rounded half up
// before the shift; the conversion gives INT32_MIN for NaN and out-of-range values, which the
// clamp turns into the first square.
int32_t AxisCell(float coordinate, float origin, int32_t shift, int32_t count)
{
    const int32_t offset = TruncateToInt32(coordinate - origin + 0.5f);
    return std::clamp(offset >> shift, 0, std::max(count - 1, 0));
}

}  // namespace

void SpatialHash32::Init(const Rectangle& area, int32_t size)
{
    const int32_t width = NonNegativeSide(area.width, "area.w >= 0");
    const int32_t height = NonNegativeSide(area.height, "area.h >= 0");
    mOrigin = Vector2(static_cast<float>(area.x), static_cast<float>(area.y));
    if (size == 0)
        size = TruncateToInt32(static_cast<float>(std::max(width, height)) * kAreaSizeFraction);
    mGridSquareShift = std::clamp(BitLength(size), kMinSquareShift, kMaxSquareShift);
    mGridWidth = (width >> mGridSquareShift) + 1;
    mGridHeightShift = BitLength(static_cast<int32_t>(static_cast<uint32_t>(height) >> mGridSquareShift));

    VEL_CHECK(width <= (static_cast<int64_t>(mGridWidth) << mGridSquareShift),
              "area.w <= ( mGridWidth << mGridSquareShift )", nullptr);
    VEL_CHECK(height <= (int64_t{1} << (mGridSquareShift + mGridHeightShift)),
              "area.h <= ( 1 << ( mGridSquareShift + mGridHeightShift ) )", nullptr);
    VEL_CHECK(GridSquareCount() < kMaxSquareCount, "GridSquareCount() < 0xFFFF", nullptr,
              "Grid size overflow, %d x %d is too large for 16 bit indices", mGridWidth, GetGridHeight());
}

SpatialHash32::Cell SpatialHash32::GetCell(float x, float y) const
{
    return Cell{AxisCell(x, mOrigin.x, mGridSquareShift, mGridWidth),
                AxisCell(y, mOrigin.y, mGridSquareShift, GetGridHeight())};
}

}  // namespace vel
