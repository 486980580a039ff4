#pragma once
// Sprite fonts as compiled content files (XNB), for the sprite-font and font tests, the fuzz seeds
// (tools/FuzzSeeds) and tools/SpriteFontTool. It encodes the format on its own, without the
// reader's code, so a fault in the reader cannot hide behind the same fault here.
//
// MakeSpriteFontFile writes any font given its glyphs and texture; MakeFixtureFontFile the fixture
// font below; MakeFixedAdvanceFontFile a font in which every character of a wide fixed set has one
// advance, so that layouts can be checked to the pixel.
//
// The font: "A" a 10x20 cell (advance 10), "B" a 12x18 cell (advance 12), "é" a 9x20 cell
// (advance 9), no bearings, line spacing 20, spacing 1, no default character. Its 64x64 texture
// (format Color) is opaque white in the glyph cells and transparent elsewhere. The cells sit so far
// apart that a glyph quad, which reaches one glyph size beyond the glyph on every side (and mirrors
// at the texture's edges), samples nothing of another glyph.
#include "../Helpers/Serialization/ContentFixtures.h"

#include <cstdint>
#include <string>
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

// One glyph of a font to write: its character and its three tables' rows.
struct SpriteFontGlyphSpec
{
    std::string mUtf8;
    int32_t mBounds[4];
    int32_t mCropping[4];
    float mKerning[3];
};

// A whole font to write. The texture holds rows of blue, green, red, alpha texels, top first.
struct SpriteFontSpec
{
    std::vector<SpriteFontGlyphSpec> mGlyphs;
    int32_t mTextureWidth = 0;
    int32_t mTextureHeight = 0;
    std::vector<uint8_t> mTexels;
    int32_t mLineSpacing = 0;
    float mSpacing = 0.0f;
    int32_t mFontSize = 0;
    // What a bad file may change: the header's version and flags, and the kerning list's length
    // (negative: one entry per glyph).
    uint8_t mVersion = 6;
    uint8_t mFlags = 0;
    int64_t mKerningCount = -1;
};

// The whole file: "XNB", platform 'w', version, flags, the file's size, then the font record.
inline std::vector<uint8_t> MakeSpriteFontFile(const SpriteFontSpec& spec)
{
    const bool older = spec.mVersion <= 5;
    const std::vector<SpriteFontGlyphSpec>& glyphs = spec.mGlyphs;
    ContentBytes body;
    auto listHeader = [&](size_t count) {
        if (older)
            body.SevenBit(1).I32(static_cast<int32_t>(count));
        else
            body.SevenBit(static_cast<uint32_t>(count));
    };
    if (older)
        body.SevenBit(2);
    body.I32(kFormatColor).I32(spec.mTextureWidth).I32(spec.mTextureHeight).I32(1);
    body.I32(static_cast<int32_t>(spec.mTexels.size())).Bytes(spec.mTexels);
    listHeader(glyphs.size());
    for (const SpriteFontGlyphSpec& g : glyphs)
        body.I32(g.mBounds[0]).I32(g.mBounds[1]).I32(g.mBounds[2]).I32(g.mBounds[3]);
    listHeader(glyphs.size());
    for (const SpriteFontGlyphSpec& g : glyphs)
        body.I32(g.mCropping[0]).I32(g.mCropping[1]).I32(g.mCropping[2]).I32(g.mCropping[3]);
    listHeader(glyphs.size());
    for (const SpriteFontGlyphSpec& g : glyphs)
        body.Raw(g.mUtf8);
    body.I32(spec.mLineSpacing).F32(spec.mSpacing).I32(spec.mFontSize);
    const size_t kernings = spec.mKerningCount < 0 ? glyphs.size() : static_cast<size_t>(spec.mKerningCount);
    listHeader(kernings);
    for (size_t i = 0; i < kernings && i < glyphs.size(); ++i)
        body.F32(glyphs[i].mKerning[0]).F32(glyphs[i].mKerning[1]).F32(glyphs[i].mKerning[2]);
    // No default character.
    body.U8(0);

    constexpr int32_t kHeaderBytes = 10;
    ContentBytes file;
    file.Raw("XNB").U8('w').U8(spec.mVersion).U8(spec.mFlags);
    file.I32(static_cast<int32_t>(body.Size()) + kHeaderBytes).Bytes(body.Get());
    return file.Get();
}

// What a bad fixture file may change.
struct FixtureFontOptions
{
    uint8_t mVersion = 6;
    uint8_t mFlags = 0;
    uint32_t mKerningCount = 3;
};

inline std::vector<uint8_t> MakeFixtureFontFile(const FixtureFontOptions& options = FixtureFontOptions())
{
    SpriteFontSpec spec;
    for (const GlyphFixture& g : FixtureFontGlyphs())
    {
        spec.mGlyphs.push_back({g.mUtf8,
                                {g.mBounds[0], g.mBounds[1], g.mBounds[2], g.mBounds[3]},
                                {g.mCropping[0], g.mCropping[1], g.mCropping[2], g.mCropping[3]},
                                {g.mKerning[0], g.mKerning[1], g.mKerning[2]}});
    }
    spec.mTextureWidth = kFixtureFontTextureSize;
    spec.mTextureHeight = kFixtureFontTextureSize;
    spec.mTexels = FixtureFontTexels();
    spec.mLineSpacing = kFixtureFontLineSpacing;
    spec.mSpacing = kFixtureFontSpacing;
    spec.mFontSize = kFixtureFontSize;
    spec.mVersion = options.mVersion;
    spec.mFlags = options.mFlags;
    spec.mKerningCount = options.mKerningCount;
    return MakeSpriteFontFile(spec);
}

// The code points of the fixed-advance font: printable ASCII, Latin-1's printable half, the
// general punctuation block, and a CJK range (ideographic punctuation, hiragana, katakana and the
// first ideographs).
inline std::vector<uint32_t> FixedAdvanceFontCodePoints()
{
    std::vector<uint32_t> codes;
    auto range = [&](uint32_t first, uint32_t last) {
        for (uint32_t c = first; c <= last; ++c)
            codes.push_back(c);
    };
    range(0x20, 0x7E);
    range(0xA0, 0xFF);
    range(0x2000, 0x206F);
    range(0x3000, 0x30FF);
    range(0x4E00, 0x4EFF);
    range(0xFF01, 0xFF5E);
    return codes;
}

inline std::string EncodeUtf8(uint32_t code)
{
    std::string text;
    if (code < 0x80)
    {
        text += static_cast<char>(code);
    }
    else if (code < 0x800)
    {
        text += static_cast<char>(0xC0 | (code >> 6));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        text += static_cast<char>(0xE0 | (code >> 12));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        text += static_cast<char>(0xF0 | (code >> 18));
        text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (code & 0x3F));
    }
    return text;
}

// Every character of FixedAdvanceFontCodePoints `advance` pixels wide and `size` high (line spacing
// `size`, spacing 0), rasterised at `size`. All glyphs but the space share one opaque cell of the
// texture, so the file stays small.
inline std::vector<uint8_t> MakeFixedAdvanceFontFile(int32_t advance, int32_t size)
{
    SpriteFontSpec spec;
    constexpr int32_t kPad = 2;
    spec.mTextureWidth = 2 * (advance + 2 * kPad);
    spec.mTextureHeight = size + 2 * kPad;
    spec.mTexels.assign(static_cast<size_t>(spec.mTextureWidth * spec.mTextureHeight * 4), 0);
    for (int32_t y = kPad; y < kPad + size; ++y)
        for (int32_t x = kPad; x < kPad + advance; ++x)
            for (int32_t channel = 0; channel < 4; ++channel)
                spec.mTexels[static_cast<size_t>((y * spec.mTextureWidth + x) * 4 + channel)] = 255;
    const int32_t blankX = advance + 3 * kPad;
    for (const uint32_t code : FixedAdvanceFontCodePoints())
    {
        const int32_t x = code == ' ' ? blankX : kPad;
        spec.mGlyphs.push_back({EncodeUtf8(code),
                                {x, kPad, advance, size},
                                {0, 0, advance, size},
                                {0.0f, static_cast<float>(advance), 0.0f}});
    }
    spec.mLineSpacing = size;
    spec.mSpacing = 0.0f;
    spec.mFontSize = size;
    return MakeSpriteFontFile(spec);
}

}  // namespace vel::test
