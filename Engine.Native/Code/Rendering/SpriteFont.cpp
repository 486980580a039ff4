#include "Code/Rendering/SpriteFont.h"

#include "Code/Debug/Assert.h"
#include "Code/Rendering/ForgeRenderer.h"

#include <algorithm>

namespace vel
{
namespace
{
constexpr const char* kMaxHeightSample = "GIJPQSTWZfhbtlgijpqstwz";

size_t CharacterLength(uint8_t lead)
{
    switch (lead >> 4)
    {
    case 0xC:
    case 0xD:
        return 2;
    case 0xE:
        return 3;
    case 0xF:
        return 4;
    default:
        return 1;
    }
}
}  // namespace

void SpriteFont::Init(ForgeTexture* texture, const std::vector<Rectangle>& bounds,
                      const std::vector<Rectangle>& croppings, const std::vector<uint32_t>& characters,
                      int32_t lineSpacing, float spacing, const std::vector<Vector3>& kernings,
                      uint32_t defaultCharacter, int32_t fontSize, const char* name)
{
    mDefaultCharacter = defaultCharacter;
    mFontSize = fontSize;
    mLineSpacing = lineSpacing;
    mSpacing = spacing;
    mTexture = texture;
    mName = name ? name : "";
    mOutlineExtraSpace = 0.0f;

    size_t count = std::min({characters.size(), bounds.size(), croppings.size(), kernings.size()});
    VEL_ASSERT(count == characters.size());
    mGlyphs.reserve(count);
    for (size_t i = 0; i < count; ++i)
        mGlyphs.emplace(characters[i], SpriteFontGlyph{croppings[i], bounds[i], kernings[i], 0});
    mMaxPixelHeight = ComputeMaxPixelHeight();
}

void SpriteFont::Release()
{
    ForgeRenderer::RemoveTexture(mTexture, false);
    mTexture = nullptr;
    mGlyphs.clear();
    mReportedMissing.clear();
    mName.clear();
}

void SpriteFont::Reset()
{
    Release();
    mPoolIndex = -1;
}

uint32_t SpriteFont::GetCharacterKey(const char* text)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(text);
    size_t length = CharacterLength(bytes[0]);
    uint32_t key = bytes[0];
    // A sequence cut short by the text's end keys by the bytes it has.
    for (size_t i = 1; i < length && bytes[i] != 0; ++i)
        key = (key << 8) | bytes[i];
    return key;
}

bool SpriteFont::GetGlyph(const char* text, SpriteFontGlyph& glyph) const
{
    auto found = mGlyphs.find(GetCharacterKey(text));
    if (found == mGlyphs.end() && mDefaultCharacter != 0)
        found = mGlyphs.find(mDefaultCharacter);
    glyph = found != mGlyphs.end() ? found->second : SpriteFontGlyph{};
    return found != mGlyphs.end();
}

float SpriteFont::ComputeMaxPixelHeight() const
{
    bool any = false;
    int64_t top = 0;
    int64_t bottom = 0;
    for (const char* c = kMaxHeightSample; *c != '\0'; ++c)
    {
        SpriteFontGlyph glyph;
        if (!GetGlyph(c, glyph))
            continue;
        int64_t glyphTop = glyph.mCropping.y;
        int64_t glyphBottom = int64_t{glyph.mCropping.y} + glyph.mBounds.height - 2;
        top = any ? std::min(top, glyphTop) : glyphTop;
        bottom = any ? std::max(bottom, glyphBottom) : glyphBottom;
        any = true;
    }
    return any ? static_cast<float>(bottom - top) : 0.0f;
}

}  // namespace vel
