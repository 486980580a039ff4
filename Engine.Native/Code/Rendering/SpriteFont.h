#pragma once
// SpriteFont: a bitmap font, one glyph texture plus a table from character keys to glyphs. A
// character's key is its UTF-8 bytes packed into 32 bits, first byte most significant (A is 0x41,
// e-acute 0xC3A9). Fonts are taken from TextureHandleManager and filled by the font content reader
// through Init; the font owns its texture from then on and gives it back in Release.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector3.h"

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace vel
{

class ForgeTexture;

struct SpriteFontGlyph
{
    Rectangle mCropping;  // x, y: offset of the glyph image from the pen; height: the cell's line height
    Rectangle mBounds;    // the glyph image in the texture, in texels
    Vector3 mKerning;     // left side bearing, glyph width, right side bearing
    int32_t mCharacter = 0;
};

class SpriteFont
{
public:
    // Entry i of `bounds`, `croppings` and `kernings` belongs to characters[i]; each list must be
    // at least as long as `characters` (shorter lists are reported and the extra characters
    // dropped). A repeated character keeps its first glyph.
    void Init(ForgeTexture* texture, const std::vector<Rectangle>& bounds, const std::vector<Rectangle>& croppings,
              const std::vector<uint32_t>& characters, int32_t lineSpacing, float spacing,
              const std::vector<Vector3>& kernings, uint32_t defaultCharacter, int32_t fontSize, const char* name);
    // Removes the texture and empties the tables.
    void Release();
    // Release, and marks the font as not handed out.
    void Reset();

    ForgeTexture* GetTexture() const { return mTexture; }
    // The key of the character that starts at `text` (a NUL-terminated UTF-8 text).
    static uint32_t GetCharacterKey(const char* text);
    // Copies the glyph of the character at `text`, or of the default character; false (and the
    // empty glyph) when the font has neither.
    bool GetGlyph(const char* text, SpriteFontGlyph& glyph) const;
    // Height of the tallest ink among a fixed set of sample characters; 0 when the font has none.
    float ComputeMaxPixelHeight() const;

    int32_t mPoolIndex = -1;
    float mMaxPixelHeight = 0.0f;
    float mOutlineExtraSpace = 0.0f;
    uint32_t mDefaultCharacter = 0;
    int32_t mFontSize = 0;
    int32_t mLineSpacing = 0;
    float mSpacing = 0.0f;
    ForgeTexture* mTexture = nullptr;
    std::string mName;
    std::set<uint32_t> mReportedMissing;
    std::unordered_map<uint32_t, SpriteFontGlyph> mGlyphs;
};

}  // namespace vel
