// Mapping source rectangles and positions given in untrimmed image pixels into atlas pixels.
#include "Code/Rendering/TextureAtlasEntry.h"

#include "Code/Helpers/FloatToInt.h"
#include "Code/Rendering/ForgeTexture.h"

#include <algorithm>

namespace vel
{

namespace
{

// A hull must wind this way and cover more than this share of its rectangle to be kept.
constexpr float kMinHullArea = -1.0f;
// Both bounds are negative because the signed area computed in NormalizeHull comes out negative
// for the wanted winding.
constexpr float kMaxHullArea = -0.05f;

// Clamps to 0 to 1; NaN becomes 0.
float ClampHullCoordinate(float value)
{
    // Written as a negation because every ordered comparison with NaN is false; `value <= 0.0f`
    // would let NaN through to the return below.
    if (!(value > 0.0f))
        return 0.0f;
    return value >= 1.0f ? 1.0f : value;
}

}  // namespace

TextureAtlasEntry::TextureAtlasEntry(const Rectangle& rect, Vector2 offset, Vector2 untrimmedSize, Vector2 scale,
                                     bool siblingWanted, AtlasNameSuffix nameSuffix,
                                     const std::vector<Vector2>& hullPoints, bool isMip, bool movieAtlas,
                                     bool thirdFlag, bool liveTexture)
    : mRect(rect),
      mOffset(offset),
      mSourceWidth(TruncateToInt32(untrimmedSize.x)),
      mSourceHeight(TruncateToInt32(untrimmedSize.y)),
      mScale(scale),
      mInvScale{1.0f / scale.x, 1.0f / scale.y},
      mNameSuffix(nameSuffix),
      mFlags((isMip ? kFlagIsMip : 0u) | (movieAtlas ? kFlagMovieAtlas : 0u) |
             (siblingWanted ? kFlagCanTakeSibling : 0u) | (thirdFlag ? kFlagPackage3 : 0u) |
             (liveTexture ? kFlagIsLiveTexture : 0u))
{
    // Must follow the initialisers, since it reads mRect from this same entry.
    NormalizeHull(hullPoints, *this, mHullPoints);
}

void TextureAtlasEntry::NormalizeHull(const std::vector<Vector2>& points, const TextureAtlasEntry& entry,
                                      std::vector<float>& out)
{
    out.clear();
    if (points.empty())
        return;
    const int32_t width = entry.mRect.width;
    const int32_t height = entry.mRect.height;
    // Integer division truncates toward zero: width 8 spans -4 to 4, while width 1 gives a range
    // of 0 and so no hull.
    const int32_t lowX = -width / 2;
    const int32_t lowY = -height / 2;
    const float rangeX = static_cast<float>(width / 2 - lowX);
    const float rangeY = static_cast<float>(height / 2 - lowY);
    // A rectangle without extent has no outline to normalise over.
    if (!(rangeX > 0.0f) || !(rangeY > 0.0f))
        return;
    out.resize(points.size() * 2);
    for (size_t i = 0; i < points.size(); ++i)
    {
        // With width 8, a point at x = 2 becomes (2 + 4) / 8 = 0.75.
        out[2 * i] = ClampHullCoordinate((points[i].x - static_cast<float>(lowX)) / rangeX);
        out[2 * i + 1] = ClampHullCoordinate((points[i].y - static_cast<float>(lowY)) / rangeY);
    }
    float twiceArea = 0.0f;
    const size_t count = points.size();
    // Shoelace sum over the edges, beginning with the one from the last point to the first. The
    // triangle (0,0), (1,0), (0,1) sums to -1, so its area is -0.5 and it is kept; in reverse
    // order it gives +0.5 and is dropped. One or two points have area 0 and are dropped too.
    for (size_t i = 0, previous = count - 1; i < count; previous = i++)
        twiceArea += (out[2 * previous] + out[2 * i]) * (out[2 * previous + 1] - out[2 * i + 1]);
    const float area = 0.5f * twiceArea;
    // The bounds are exclusive, so an outline of the full rectangle, with area exactly -1, leaves
    // no hull.
    if (!(area > kMinHullArea && area < kMaxHullArea))
        out.clear();
}

TextureAtlasEntry CreateLiveTextureAtlasEntry(const ForgeTexture* texture, AtlasNameSuffix nameSuffix)
{
    const int32_t width = texture ? static_cast<int32_t>(texture->mWidth) : 0;
    const int32_t height = texture ? static_cast<int32_t>(texture->mHeight) : 0;
    return TextureAtlasEntry(Rectangle(0, 0, width, height), Vector2(), Vector2(static_cast<float>(width), static_cast<float>(height)),
                             Vector2(1.0f, 1.0f), false, nameSuffix, {}, false, false, false, true);
}

Rectangle TextureAtlasEntry::Clip(const Rectangle* source) const
{
    if (!source || source->width == -1 || source->height == -1)
        return mRect;
    // The offset is in atlas pixels, so scaling comes first. With inverse scale 0.5 and offset 10,
    // x = 100 becomes 40, while x = 10 becomes -5, inside the trimmed margin, and is clamped to 0.
    const int32_t x = std::max(0, TruncateToInt32(static_cast<float>(source->x) * mInvScale[0] - mOffset.x));
    const int32_t y = std::max(0, TruncateToInt32(static_cast<float>(source->y) * mInvScale[1] - mOffset.y));
    const int32_t width = TruncateToInt32(static_cast<float>(source->width) * mInvScale[0]);
    const int32_t height = TruncateToInt32(static_cast<float>(source->height) * mInvScale[1]);
    // The size is not reduced by the trimmed margin.
    return Rectangle(mRect.x + x, mRect.y + y, std::min(mRect.width, width), std::min(mRect.height, height));
}

Vector2 TextureAtlasEntry::ToAtlasSpace(Vector2 position, uint8_t flags, const Rectangle& bounds) const
{
    position.x = position.x * mInvScale[0] - mOffset.x;
    position.y = position.y * mInvScale[1] - mOffset.y;
    // A flipped image is mirrored about its untrimmed centre, so a centred position moves by the
    // difference between the trimmed right and left margins.
    if (flags & 1u)
    {
        const float half = static_cast<float>(mSourceWidth) * 0.5f * mInvScale[0];
        // Equals the right margin minus the left one. For a source width of 100, inverse scale 1,
        // offset 10 and bounds width 60, half is 50 and the shift is 50 - (10 + 60 - 50) - 10 =
        // 20, which is 30 - 10.
        const float shift = half - (mOffset.x + static_cast<float>(bounds.width) - half) - mOffset.x;
        // Only the shift is cut to whole pixels; the position keeps its own fraction.
        position.x -= static_cast<float>(TruncateToInt32(shift));
    }
    // Tested separately from bit 0, so flags of 3 move both axes.
    if (flags & 2u)
    {
        const float half = static_cast<float>(mSourceHeight) * 0.5f * mInvScale[1];
        const float shift = half - (mOffset.y + static_cast<float>(bounds.height) - half) - mOffset.y;
        position.y -= static_cast<float>(TruncateToInt32(shift));
    }
    return position;
}

}  // namespace vel
