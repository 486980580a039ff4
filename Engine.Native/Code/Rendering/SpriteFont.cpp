/*
 * Holds a font's glyph table and measures text with it. Init fills the table, and Release empties
 * it again. Every lookup packs a character's bytes into a key and goes through FindKey, which
 * reads an array for one-byte keys and the hash table for the rest. MeasureText walks the text
 * with a pen and is the base of MeasureString and CountCharacters; characters without a glyph end
 * in ReportMissing, whose set is the one thing that measuring changes in the font.
 */
#include "Code/Rendering/SpriteFont.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/utf8.h"
#include "Code/Rendering/DrawManager.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cstring>

namespace vel
{
namespace
{
const SpriteFontGlyph kEmptyGlyph{};
}  // namespace

uint32_t Utf8SequenceLength(uint8_t lead)
{
    // The high four bits decide: 0xC3 gives 0xC and so 2 bytes. A stray continuation byte (0x80 to
    // 0xBF) falls to the default, so a walk over ill-formed text still moves on by one.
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

void Utf8FirstCodePoint(const char* text, uint32_t& codePoint)
{
    char32_t decoded = 0;
    DecodeUtf8(&decoded, 1, text, strlen(text));
    codePoint = decoded;
}

// Expects an empty table: emplace never replaces an entry, so a font that is filled again has to
// go through Release first, or glyphs of the old content would stay.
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

    // The shortest list sets the count, so index i is valid in all four: 100 characters with 98
    // kernings give 98 glyphs and a failed assertion.
    size_t count = std::min({characters.size(), bounds.size(), croppings.size(), kernings.size()});
    VEL_ASSERT(count == characters.size());
    mGlyphs.reserve(count);
    for (size_t i = 0; i < count; ++i)
        mGlyphs.emplace(characters[i], SpriteFontGlyph{croppings[i], bounds[i], kernings[i], 0});
    // The table's entries stay where they are while it is not changed.
    for (uint32_t key = 0; key < kDirectKeys; ++key)
    {
        const auto found = mGlyphs.find(key);
        mDirectGlyphs[key] = found != mGlyphs.end() ? &found->second : nullptr;
    }
    // Has to follow the loop above and the default character's assignment, as the lookups behind
    // it read both.
    mMaxPixelHeight = ComputeMaxPixelHeight();
}

void SpriteFont::Release()
{
    // Frames already recorded may still draw with the texture.
    DrawManager::DisposeTexture(mTexture);
    mTexture = nullptr;
    // These pointers lead into mGlyphs, so they are dropped together with it.
    mDirectGlyphs.fill(nullptr);
    mGlyphs.clear();
    {
        std::lock_guard<std::mutex> lock(mReportedLock);
        mReportedMissing.clear();
    }
    mName.clear();
}

void SpriteFont::Reset()
{
    Release();
    mPoolIndex = -1;
}

size_t SpriteFont::GetCharacterLength(const char* text, size_t remaining)
{
    if (remaining == 0)
        return 0;
    const size_t length = Utf8SequenceLength(static_cast<uint8_t>(text[0]));
    // A lead byte 0xE2 with only 2 bytes left asks for 3 and gets 1, so the caller never steps
    // past the end.
    return length <= remaining ? length : 1;
}

uint32_t SpriteFont::GetCharacterKey(const char* text, size_t remaining)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text);
    const size_t length = GetCharacterLength(text, remaining);
    uint32_t key = 0;
    // The bytes E2 82 AC become 0xE282AC. Table keys and the default character must be in this
    // form, not code points: e-acute is 0xC3A9, not 0xE9.
    for (size_t i = 0; i < length; ++i)
        key = (key << 8) | bytes[i];
    return key;
}

uint32_t SpriteFont::GetCharacterKey(const char* text)
{
    // The bounded scan stops at the NUL or after one character's worth of bytes, however long the
    // text is.
    return GetCharacterKey(text, strnlen(text, kMaxUtf8BytesPerCodePoint));
}

const SpriteFontGlyph* SpriteFont::FindKey(uint32_t key) const
{
    if (key < kDirectKeys)
        return mDirectGlyphs[key];
    const auto found = mGlyphs.find(key);
    return found != mGlyphs.end() ? &found->second : nullptr;
}

const SpriteFontGlyph* SpriteFont::FindKeyOrDefault(uint32_t key) const
{
    const SpriteFontGlyph* found = FindKey(key);
    // A default character of 0 means there is none. The second lookup is a plain FindKey, so a
    // default that is itself absent gives null.
    return found || mDefaultCharacter == 0 ? found : FindKey(mDefaultCharacter);
}

bool SpriteFont::GetGlyph(const char* text, size_t remaining, SpriteFontGlyph& glyph) const
{
    const SpriteFontGlyph* found = FindKeyOrDefault(GetCharacterKey(text, remaining));
    glyph = found ? *found : kEmptyGlyph;
    return found != nullptr;
}

bool SpriteFont::GetGlyph(const char* text, SpriteFontGlyph& glyph) const
{
    return GetGlyph(text, strnlen(text, kMaxUtf8BytesPerCodePoint), glyph);
}

const SpriteFontGlyph* SpriteFont::FindGlyph(const char* text) const
{
    const SpriteFontGlyph* found = FindKey(GetCharacterKey(text));
    return found ? found : &kEmptyGlyph;
}

float SpriteFont::ComputeMaxPixelHeight() const
{
    bool any = false;
    int64_t top = 0;
    int64_t bottom = 0;
    // The sample is plain ASCII, so stepping and looking up by one byte is enough. A letter the
    // font lacks is measured by its default character, if there is one.
    for (const char* c = kMaxHeightSample; *c != '\0'; ++c)
    {
        SpriteFontGlyph glyph;
        if (!GetGlyph(c, 1, glyph))
            continue;
        const int64_t glyphTop = glyph.mCropping.y;
        const int64_t glyphBottom = int64_t{glyph.mCropping.y} + glyph.mBounds.height - 2;
        // The first glyph sets both edges, so the initial zeros never count. Offsets 4 and 8 with
        // heights 20 and 22 give top 4, bottoms 22 and 28, and the result 24.
        top = any ? std::min(top, glyphTop) : glyphTop;
        bottom = any ? std::max(bottom, glyphBottom) : glyphBottom;
        any = true;
    }
    return any ? static_cast<float>(bottom - top) : 0.0f;
}

void SpriteFont::ReportMissing(std::string_view text, size_t position, uint32_t key) const
{
    {
        // The lock covers only the set, so logging runs without it. insert tells whether the key
        // is new, so of two threads that miss the same character one reports.
        std::lock_guard<std::mutex> lock(mReportedLock);
        if (!mReportedMissing.insert(key).second)
            return;
    }
    char32_t decoded = kReplacementCharacter;
    DecodeUtf8(&decoded, 1, text.data() + position, text.size() - position);
    const unsigned codePoint = decoded;
    const int textLength = static_cast<int>(text.size());
    VEL_LOG(kLogError, "Font %s is missing character U+%04X in string \"%.*s\"", mName.c_str(), codePoint, textLength,
            text.data());
    VEL_REPORT("hasCurrentGlyph", nullptr, "Font %s is missing character U+%04X in string \"%.*s\"", mName.c_str(),
               codePoint, textLength, text.data());
}

const SpriteFontGlyph* SpriteFont::LookUpGlyph(std::string_view text, size_t position, size_t length) const
{
    const uint32_t key = GetCharacterKey(text.data() + position, length);
    const SpriteFontGlyph* found = FindKeyOrDefault(key);
    if (!found)
        ReportMissing(text, position, key);
    return found;
}

void SpriteFont::MeasureText(std::string_view text, Vector2& size, uint64_t& count) const
{
    size = Vector2(0.0f, 0.0f);
    if (text.empty())
        return;
    const float lineSpacing = static_cast<float>(mLineSpacing);
    float penX = 0.0f;
    float width = 0.0f;
    float lastLineHeight = lineSpacing;
    uint32_t lines = 0;
    uint64_t visited = 0;
    // The glyph before the pen, null after a line break or a missing character.
    const SpriteFontGlyph* previous = nullptr;
    size_t position = 0;
    while (position < text.size())
    {
        const char c = text[position];
        ++visited;
        if (c == '\r' || c == '\n')
        {
            ++position;
            previous = nullptr;
            if (c == '\n')
            {
                ++lines;
                penX = 0.0f;
                lastLineHeight = lineSpacing;
            }
            continue;
        }
        // The advance is added only when another character follows on the line. After a missing
        // character neither advance nor spacing is added.
        if (previous)
            penX += mSpacing + previous->GetAdvance();
        const size_t length = GetCharacterLength(text.data() + position, text.size() - position);
        previous = LookUpGlyph(text, position, length);
        position += length;
        const SpriteFontGlyph& glyph = previous ? *previous : kEmptyGlyph;
        // With spacing 1, advances of 10 and 8 give 11, then 11 + 8 + 1 = 20. The maximum keeps
        // the widest line.
        width = std::max(width, penX + glyph.GetAdvance() + mSpacing);
        lastLineHeight = std::max(lastLineHeight, static_cast<float>(glyph.mCropping.height));
    }
    count += visited;
    // Only the last line can be taller than the spacing: at spacing 20, two lines with a cell of
    // 24 in the second give 20 + 24 = 44. A text of one line feed gives 40.
    size = Vector2(width, static_cast<float>(lines) * lineSpacing + lastLineHeight);
}

void SpriteFont::MeasureText(const std::string& text, Vector2& size, uint64_t& count) const
{
    // The explicit view picks the other overload; passing the string itself would call this one
    // again without end.
    MeasureText(std::string_view(text), size, count);
}

Vector2 SpriteFont::MeasureString(std::string_view text) const
{
    Vector2 size;
    uint64_t count = 0;
    MeasureText(text, size, count);
    return size;
}

uint64_t SpriteFont::CountCharacters(std::string_view text) const
{
    Vector2 size;
    uint64_t count = 0;
    MeasureText(text, size, count);
    return count;
}

}  // namespace vel
