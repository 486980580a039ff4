#pragma once
// TextureAtlasEntry: the part of a texture that a texture handle shows, a value copied into the
// handle's slot. Rectangle and sizes are in texels of the texture. mInvScale holds 1 / mScale; its
// x is the entry's mip level scale (1 for a full-size image, below 1 for a lower mip level).
// The hull points, outline (x, y) pairs normalised across mRect, are kept only for a convex outline
// of clockwise winding and enough area (NormalizeHull); moving an entry moves them, copying copies
// them.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <vector>

namespace vel
{

class ForgeTexture;

// Which sibling suffix the entry's name ends with.
enum class AtlasNameSuffix : uint8_t
{
    None = 0,
    Mask = 1,  // "_mask"
    Bink = 2,  // "_bink"
};

struct TextureAtlasEntry
{
    static constexpr uint32_t kFlagIsMip = 1u << 0;
    static constexpr uint32_t kFlagMovieAtlas = 1u << 1;
    static constexpr uint32_t kFlagCanTakeSibling = 1u << 2;
    static constexpr uint32_t kFlagPackage3 = 1u << 3;
    static constexpr uint32_t kFlagIsLiveTexture = 1u << 31;

    Rectangle mRect;
    Vector2 mOffset;
    int32_t mSourceWidth = 0;
    int32_t mSourceHeight = 0;
    Vector2 mScale;
    float mInvScale[2] = {0.0f, 0.0f};
    AtlasNameSuffix mNameSuffix = AtlasNameSuffix::None;
    uint32_t mFlags = 0;
    std::vector<float> mHullPoints;

    TextureAtlasEntry() = default;
    // The untrimmed size is truncated toward zero, the inverse scale computed, the flags set from
    // the five booleans and the hull normalised from `hullPoints` (in pixels about the rectangle's
    // centre).
    TextureAtlasEntry(const Rectangle& rect, Vector2 offset, Vector2 untrimmedSize, Vector2 scale, bool siblingWanted,
                      AtlasNameSuffix nameSuffix, const std::vector<Vector2>& hullPoints, bool isMip, bool movieAtlas,
                      bool thirdFlag, bool liveTexture);

    // `points` normalised over the entry's rectangle into `out` as (x, y) pairs clamped to 0 to 1;
    // `out` stays empty unless the normalised outline winds clockwise with an area between 0.05
    // and 1. Odd rectangle sides lose their middle pixel: width 7 spans -3 to 3.
    static void NormalizeHull(const std::vector<Vector2>& points, const TextureAtlasEntry& entry,
                              std::vector<float>& out);

    // The visible part of `source`, given in untrimmed image pixels, in atlas pixels: its start is
    // scaled, moved by the trim offset and clamped to the entry's corner, its size scaled and
    // limited to the entry's (not reduced by the trimmed margin). Null, or a width or height of -1:
    // the whole entry. Float arithmetic, truncated toward zero.
    Rectangle Clip(const Rectangle* source) const;
    // `position`, in untrimmed image pixels, in atlas space; flip bit 0 (1) moves it by the
    // difference between the trimmed right and left margins of `bounds`, bit 1 likewise in y.
    Vector2 ToAtlasSpace(Vector2 position, uint8_t flags, const Rectangle& bounds) const;

    bool IsMip() const { return (mFlags & kFlagIsMip) != 0; }
    bool IsLiveTexture() const { return (mFlags & kFlagIsLiveTexture) != 0; }
    float GetMipLevelScale() const { return mInvScale[0]; }
};

// The entry of a texture made at run time: the whole texture, unscaled, untrimmed, flagged live.
// Null gives an empty rectangle.
TextureAtlasEntry CreateLiveTextureAtlasEntry(const ForgeTexture* texture, AtlasNameSuffix nameSuffix);

}  // namespace vel
