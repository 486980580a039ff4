/*
 * Parses a sprite font from memory in one forward pass and accepts it only when the bytes end
 * exactly where the font does. The small readers share a cursor and a failure flag: once a read
 * would run past the end, the cursor stops, the flag stays down and later numbers come out as
 * zero. That lets Read run through whole lists without checking each value and test the flag once
 * at the end. The glyph count stands before each of the four lists and must be the same every
 * time.
 */
#include "Support/SpriteFontFile.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace vel::test
{
namespace
{

class FontFileReader
{
public:
    explicit FontFileReader(const std::vector<char>& bytes) : mBytes(bytes) {}

    bool Read(SpriteFontSpec& font)
    {
        if (mBytes.size() < 10 || std::string(mBytes.data(), 3) != "XNB" || mBytes[3] != 'w' || mBytes[4] != 6 ||
            mBytes[5] != 0)
            return false;
        mAt = 6;
        if (I32() != static_cast<int32_t>(mBytes.size()) || I32() != kFormatColor)
            return false;
        font.mTextureWidth = I32();
        font.mTextureHeight = I32();
        const int32_t levels = I32();
        const int32_t length = I32();
        if (levels != 1 || length < 0 || length != font.mTextureWidth * font.mTextureHeight * 4 ||
            !Take(static_cast<size_t>(length)))
            return false;
        // Take has already moved the cursor past the texels, so they are the `length` bytes that
        // end at mAt.
        font.mTexels.assign(mBytes.begin() + static_cast<std::ptrdiff_t>(mAt - static_cast<size_t>(length)),
                            mBytes.begin() + static_cast<std::ptrdiff_t>(mAt));
        const uint32_t count = SevenBit();
        // Each glyph takes more than one byte, so a larger count cannot be true; the bound also
        // limits what assign allocates for a damaged file.
        if (count > mBytes.size())
            return false;
        font.mGlyphs.assign(count, {});
        for (SpriteFontGlyphSpec& glyph : font.mGlyphs)
            for (int32_t& value : glyph.mBounds)
                value = I32();
        if (SevenBit() != count)
            return false;
        for (SpriteFontGlyphSpec& glyph : font.mGlyphs)
            for (int32_t& value : glyph.mCropping)
                value = I32();
        if (SevenBit() != count)
            return false;
        for (SpriteFontGlyphSpec& glyph : font.mGlyphs)
        {
            const auto lead = static_cast<unsigned char>(At());
            // The lead byte gives the length of the UTF-8 sequence: 0x41 takes 1 byte, 0xC3 takes
            // 2, 0xE2 takes 3 and 0xF0 takes 4.
            const size_t length8 = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (!Take(length8))
                return false;
            glyph.mUtf8.assign(mBytes.data() + mAt - length8, length8);
        }
        font.mLineSpacing = I32();
        font.mSpacing = F32();
        font.mFontSize = I32();
        if (SevenBit() != count)
            return false;
        for (SpriteFontGlyphSpec& glyph : font.mGlyphs)
            for (float& value : glyph.mKerning)
                value = F32();
        const bool noDefault = Take(1) && mBytes[mAt - 1] == 0;
        // mOk reports an overrun in any earlier read, and the cursor test rejects trailing bytes.
        return noDefault && mOk && mAt == mBytes.size();
    }

private:
    bool Take(size_t count)
    {
        // mAt never passes the end, so this subtraction cannot wrap.
        mOk = mOk && mBytes.size() - mAt >= count;
        if (mOk)
            mAt += count;
        return mOk;
    }
    char At() const { return mAt < mBytes.size() ? mBytes[mAt] : '\0'; }
    uint32_t U32()
    {
        if (!Take(4))
            return 0;
        // Low byte first: 01 02 00 00 gives 0x0201, which is 513.
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(static_cast<unsigned char>(mBytes[mAt - 4 + i])) << (8 * i);
        return value;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32()
    {
        const uint32_t bits = U32();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    uint32_t SevenBit()
    {
        // Seven bits per byte, lowest group first, with the high bit set while more follow: AC 02
        // gives 44 + (2 << 7) = 300. A fifth byte that still asks for more fails the read.
        uint32_t value = 0;
        for (int shift = 0; shift < 35 && Take(1); shift += 7)
        {
            const auto byte = static_cast<unsigned char>(mBytes[mAt - 1]);
            value |= static_cast<uint32_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0)
                return value;
        }
        mOk = false;
        return 0;
    }

    const std::vector<char>& mBytes;
    size_t mAt = 0;
    bool mOk = true;
};

}  // namespace

bool ReadSpriteFontFile(const std::vector<char>& bytes, SpriteFontSpec& font)
{
    // After false, `font` may be partly filled.
    return FontFileReader(bytes).Read(font);
}

}  // namespace vel::test
