#pragma once
// TextureAtlasEntry: the part of a texture that a texture handle shows, a value copied into the
// handle's slot. Rectangle and sizes are in texels of the texture. mInvScale holds 1 / mScale; its
// x is the entry's mip level scale (1 for a full-size image, below 1 for a lower mip level).
// The hull points, outline (x, y) pairs normalised across mRect, are filled by the asset loader;
// moving an entry moves them, copying copies them.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <vector>

namespace vel
{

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
    // The source size is truncated toward zero; `flags` holds the kFlag bits to set.
    TextureAtlasEntry(const Rectangle& rect, Vector2 offset, Vector2 sourceSize, Vector2 scale, uint32_t flags,
                      AtlasNameSuffix nameSuffix);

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

}  // namespace vel
