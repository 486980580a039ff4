#pragma once
// Builders of compiled-content bytes for the content reader's tests and for the fuzz seeds
// (tools/FuzzSeeds). They encode the formats on their own, without the reader's code, so a fault in
// the reader cannot hide in a matching fault here.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vel::test
{

class ContentBytes
{
public:
    ContentBytes& U8(uint8_t value)
    {
        mBytes.push_back(value);
        return *this;
    }
    ContentBytes& I32(int32_t value)
    {
        uint32_t bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            U8(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    ContentBytes& F32(float value)
    {
        int32_t bits = 0;
        memcpy(&bits, &value, sizeof(bits));
        return I32(bits);
    }
    ContentBytes& Raw(const std::string& bytes)
    {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    ContentBytes& Fill(size_t count, uint8_t value)
    {
        mBytes.insert(mBytes.end(), count, value);
        return *this;
    }
    ContentBytes& SevenBit(uint32_t value)
    {
        while (value >= 0x80)
        {
            U8(static_cast<uint8_t>(value | 0x80));
            value >>= 7;
        }
        return U8(static_cast<uint8_t>(value));
    }
    ContentBytes& Bytes(const std::vector<uint8_t>& bytes)
    {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    const std::vector<uint8_t>& Get() const { return mBytes; }
    size_t Size() const { return mBytes.size(); }

private:
    std::vector<uint8_t> mBytes;
};

constexpr int32_t kFormatColor = 0;
constexpr int32_t kFormatBc1 = 4;

// A 2D texture record (a 3D one when `levelsOrDepth` is the depth) with `length` bytes of pixels.
inline ContentBytes& AppendTexture(ContentBytes& out, int32_t format, int32_t width, int32_t height,
                                   int32_t levelsOrDepth, int32_t length, uint8_t fill = 0x5A)
{
    out.I32(format).I32(width).I32(height).I32(levelsOrDepth).I32(length);
    return out.Fill(length > 0 ? static_cast<size_t>(length) : 0, fill);
}

struct GlyphFixture
{
    const char* mUtf8;  // the character as UTF-8
    int32_t mBounds[4];
    int32_t mCropping[4];
    float mKerning[3];
};

// Three glyphs: a one-, a two- and a three-byte character.
inline const std::vector<GlyphFixture>& FontGlyphs()
{
    static const std::vector<GlyphFixture> glyphs = {
        {"A", {0, 0, 5, 7}, {0, 1, 5, 9}, {0.5f, 5.0f, 1.0f}},
        {"\xC3\xA9", {5, 0, 4, 8}, {0, 0, 4, 9}, {0.0f, 4.0f, 0.5f}},
        {"\xE4\xB8\xAD", {9, 0, 7, 7}, {1, 2, 7, 9}, {1.0f, 7.0f, 0.25f}},
    };
    return glyphs;
}

constexpr int32_t kFontLineSpacing = 12;
constexpr float kFontSpacing = 1.5f;
constexpr int32_t kFontSize = 18;
constexpr uint8_t kFontDefaultCharacter = '?';

// A sprite-font record of format `version` over FontGlyphs(), with an 8x8 colour glyph sheet.
inline std::vector<uint8_t> MakeSpriteFont(int32_t version)
{
    const bool older = version <= 5;
    const auto& glyphs = FontGlyphs();
    ContentBytes out;
    auto listHeader = [&](size_t count) {
        if (older)
            out.SevenBit(1).I32(static_cast<int32_t>(count));
        else
            out.SevenBit(static_cast<uint32_t>(count));
    };
    if (older)
        out.SevenBit(2);
    AppendTexture(out, kFormatColor, 8, 8, 1, 8 * 8 * 4);
    listHeader(glyphs.size());
    for (const GlyphFixture& g : glyphs)
        out.I32(g.mBounds[0]).I32(g.mBounds[1]).I32(g.mBounds[2]).I32(g.mBounds[3]);
    listHeader(glyphs.size());
    for (const GlyphFixture& g : glyphs)
        out.I32(g.mCropping[0]).I32(g.mCropping[1]).I32(g.mCropping[2]).I32(g.mCropping[3]);
    listHeader(glyphs.size());
    for (const GlyphFixture& g : glyphs)
        out.Raw(g.mUtf8);
    out.I32(kFontLineSpacing).F32(kFontSpacing).I32(kFontSize);
    listHeader(glyphs.size());
    for (const GlyphFixture& g : glyphs)
        out.F32(g.mKerning[0]).F32(g.mKerning[1]).F32(g.mKerning[2]);
    out.U8(1).U8(kFontDefaultCharacter);
    return out.Get();
}

}  // namespace vel::test
