#pragma once
// FontHandle: one font of a font set at one requested size, a plain value copied freely and never
// owned. It resolves to its sprite font in constant time (Fonts::GetSpriteFont). The default handle
// names the first font of the first set at its own size.
#include <cstdint>

namespace vel
{

struct FontHandle
{
    FontHandle() = default;
    // Packs `index` (bits 0-23) and `fontSet` (bits 24-31). Both ratios must be finite and not 0:
    // each is checked (reported, and kept as given).
    FontHandle(int32_t index, int32_t fontSet, float ratio, float englishFontRatio);

    // mIndex in bits 0-23, mFontSet in bits 24-31.
    int32_t mHandle = 0;
    int32_t mIndex = 0;
    int32_t mFontSet = 0;
    // The requested size over the size the font was rasterised at: the glyphs' scale.
    float mRatio = 1.0f;
    // The requested size over the font's declared size: the scale of what is laid out at the
    // design size.
    float mEnglishFontRatio = 1.0f;
};

}  // namespace vel
