#pragma once
// The fixture sprite font as a compiled content file (XNB), for the sprite-font tests, the fuzz
// seeds (tools/FuzzSeeds) and tools/SpriteFontTool. It encodes the format on its own, without the
// reader's code, so a fault in the reader cannot hide behind the same fault here.
//
// The font: "A" a 10x20 cell (advance 10), "B" a 12x18 cell (advance 12), "é" a 9x20 cell
// (advance 9), no bearings, line spacing 20, spacing 1, no default character. Its 64x64 texture
// (format Color) is opaque white in the glyph cells and transparent elsewhere. The cells sit so far
// apart that a glyph quad, which reaches one glyph size beyond the glyph on every side (and mirrors
// at the texture's edges), samples nothing of another glyph.
#include "../Helpers/Serialization/ContentFixtures.h"

#include <cstdint>
#include <vector>

namespace vel::test
{

constexpr int32_t kFixtureFontTextureSize = 64;
constexpr int32_t kFixtureFontLineSpacing = 20;
constexpr float kFixtureFontSpacing = 1.0f;
constexpr int32_t kFixtureFontSize = 20;

// Bounds in the texture, cropping (no bearings: the pen is the cell's corner) and kerning
// (the advance is the cell's width).
inline const std::vector<GlyphFixture>& FixtureFontGlyphs()
{
    static const std::vector<GlyphFixture> glyphs = {
        {"A", {5, 20, 10, 20}, {0, 0, 10, 20}, {0.0f, 10.0f, 0.0f}},
        {"B", {27, 20, 12, 18}, {0, 0, 12, 18}, {0.0f, 12.0f, 0.0f}},
        {"\xC3\xA9", {52, 20, 9, 20}, {0, 0, 9, 20}, {0.0f, 9.0f, 0.0f}},
    };
    return glyphs;
}

// Rows of blue, green, red, alpha texels, top first.
inline std::vector<uint8_t> FixtureFontTexels()
{
    std::vector<uint8_t> texels(kFixtureFontTextureSize * kFixtureFontTextureSize * 4, 0);
    for (const GlyphFixture& glyph : FixtureFontGlyphs())
    {
        const int32_t* bounds = glyph.mBounds;
        for (int32_t y = bounds[1]; y < bounds[1] + bounds[3]; ++y)
            for (int32_t x = bounds[0]; x < bounds[0] + bounds[2]; ++x)
                for (int32_t channel = 0; channel < 4; ++channel)
                    texels[static_cast<size_t>((y * kFixtureFontTextureSize + x) * 4 + channel)] = 255;
    }
    return texels;
}

// What a bad file may change: the header's version and flags, and the kerning list's length.
struct FixtureFontOptions
{
    uint8_t mVersion = 6;
    uint8_t mFlags = 0;
    uint32_t mKerningCount = 3;
};

// The whole file: "XNB", platform 'w', version, flags, the file's size, then the font record.
inline std::vector<uint8_t> MakeFixtureFontFile(const FixtureFontOptions& options = FixtureFontOptions())
{
    const bool older = options.mVersion <= 5;
    const auto& glyphs = FixtureFontGlyphs();
    ContentBytes body;
    auto listHeader = [&](size_t count) {
        if (older)
            body.SevenBit(1).I32(static_cast<int32_t>(count));
        else
            body.SevenBit(static_cast<uint32_t>(count));
    };
    if (older)
        body.SevenBit(2);
    const std::vector<uint8_t> texels = FixtureFontTexels();
    body.I32(kFormatColor).I32(kFixtureFontTextureSize).I32(kFixtureFontTextureSize).I32(1);
    body.I32(static_cast<int32_t>(texels.size())).Bytes(texels);
    listHeader(glyphs.size());
    for (const GlyphFixture& g : glyphs)
        body.I32(g.mBounds[0]).I32(g.mBounds[1]).I32(g.mBounds[2]).I32(g.mBounds[3]);
    listHeader(glyphs.size());
    for (const GlyphFixture& g : glyphs)
        body.I32(g.mCropping[0]).I32(g.mCropping[1]).I32(g.mCropping[2]).I32(g.mCropping[3]);
    listHeader(glyphs.size());
    for (const GlyphFixture& g : glyphs)
        body.Raw(g.mUtf8);
    body.I32(kFixtureFontLineSpacing).F32(kFixtureFontSpacing).I32(kFixtureFontSize);
    listHeader(options.mKerningCount);
    for (uint32_t i = 0; i < options.mKerningCount && i < glyphs.size(); ++i)
        body.F32(glyphs[i].mKerning[0]).F32(glyphs[i].mKerning[1]).F32(glyphs[i].mKerning[2]);
    // No default character.
    body.U8(0);

    constexpr int32_t kHeaderBytes = 10;
    ContentBytes file;
    file.Raw("XNB").U8('w').U8(options.mVersion).U8(options.mFlags);
    file.I32(static_cast<int32_t>(body.Size()) + kHeaderBytes).Bytes(body.Get());
    return file.Get();
}

}  // namespace vel::test
