// Mapping source rectangles and positions given in untrimmed image pixels into atlas pixels.
#include "Code/Rendering/TextureAtlasEntry.h"

#include "Code/Helpers/FloatToInt.h"

#include <algorithm>

namespace vel
{

Rectangle TextureAtlasEntry::Clip(const Rectangle* source) const
{
    if (!source || source->width == -1 || source->height == -1)
        return mRect;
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
        const float shift = half - (mOffset.x + static_cast<float>(bounds.width) - half) - mOffset.x;
        position.x -= static_cast<float>(TruncateToInt32(shift));
    }
    if (flags & 2u)
    {
        const float half = static_cast<float>(mSourceHeight) * 0.5f * mInvScale[1];
        const float shift = half - (mOffset.y + static_cast<float>(bounds.height) - half) - mOffset.y;
        position.y -= static_cast<float>(TruncateToInt32(shift));
    }
    return position;
}

}  // namespace vel
