#pragma once
// FontHandle: one font of a font set at one requested size, a plain value copied freely and never
// owned. The default handle names the first font of the first set at its own size.
#include <cstdint>

namespace vel
{

struct FontHandle
{
    // mIndex in bits 0-23, mFontSet in bits 24-31.
    int32_t mHandle = 0;
    int32_t mIndex = 0;
    int32_t mFontSet = 0;
    // The requested size over the size the font was rasterised at: the glyphs' scale.
    float mRatio = 1.0f;
    // The requested size over the font's declared size.
    float mEnglishFontRatio = 1.0f;
};

}  // namespace vel
