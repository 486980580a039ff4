#pragma once
// SpriteFont: a bitmap font, one glyph texture plus a table from character keys to glyphs. Fonts
// are taken from TextureHandleManager and filled by the font content reader through Init; the font
// owns its texture from then on and hands it to the draw manager's deferred disposal in Release.
//
// Text is UTF-8. A character's key is its UTF-8 bytes packed into 32 bits, first byte most
// significant (A is 0x41, e-acute 0xC3A9); its length comes from the lead byte
// (Utf8SequenceLength). Nothing reads past the text: a lead byte whose sequence would run past the
// end (the length given, or the terminating NUL) is a character of one byte.
//
// Measuring counts in texels at scale 1 and visits every character (carriage returns and line feeds
// included). A character the font lacks, when the font has no default character either, takes the
// empty glyph (no size, no advance) and is reported once per font and character, at error level and
// as the assertion "hasCurrentGlyph".
//
// Threads: Init, Release and Reset run where fonts are loaded and unloaded, while no other thread
// uses the font. Measuring runs on the main thread and Draw on the render thread; both only read
// the glyph table, and the set of characters reported missing is guarded by the font's own lock.
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vel
{

class ForgeTexture;
struct Matrix4;
struct TextDrawable;

struct SpriteFontGlyph
{
    Rectangle mCropping;  // x, y: offset of the glyph image from the pen; height: the cell's line height
    Rectangle mBounds;    // the glyph image in the texture, in texels
    Vector3 mKerning;     // left side bearing, glyph width, right side bearing
    int32_t mCharacter = 0;

    float GetAdvance() const { return mKerning.x + mKerning.y + mKerning.z; }
};

class SpriteFont
{
public:
    // The sample characters whose ink sets the maximum pixel height.
    static constexpr const char* kMaxHeightSample = "GIJPQSTWZfhbtlgijpqstwz";

    SpriteFont() = default;
    SpriteFont(const SpriteFont&) = delete;
    SpriteFont& operator=(const SpriteFont&) = delete;

    // Entry i of `bounds`, `croppings` and `kernings` belongs to characters[i]; each list must be
    // at least as long as `characters` (shorter lists are reported and the extra characters
    // dropped). A repeated character keeps its first glyph.
    void Init(ForgeTexture* texture, const std::vector<Rectangle>& bounds, const std::vector<Rectangle>& croppings,
              const std::vector<uint32_t>& characters, int32_t lineSpacing, float spacing,
              const std::vector<Vector3>& kernings, uint32_t defaultCharacter, int32_t fontSize, const char* name);
    // Hands the texture to the draw manager's deferred disposal and empties the tables.
    void Release();
    // Release, and marks the font as not handed out.
    void Reset();

    ForgeTexture* GetTexture() const { return mTexture; }

    // Width and height of the laid-out text (lines at the line spacing).
    Vector2 MeasureString(std::string_view text) const;
    // The characters the measurement visits.
    uint64_t CountCharacters(std::string_view text) const;
    // The measurement behind both: the size, and the characters visited added to `count`.
    void MeasureText(const std::string& text, Vector2& size, uint64_t& count) const;
    void MeasureText(std::string_view text, Vector2& size, uint64_t& count) const;

    // The key of the character that starts at `text` (NUL-terminated), or at text[0] of `remaining`
    // bytes; 0 for an empty text.
    static uint32_t GetCharacterKey(const char* text);
    static uint32_t GetCharacterKey(const char* text, size_t remaining);
    // The bytes of the character at text[0] of `remaining` bytes (0 for an empty text).
    static size_t GetCharacterLength(const char* text, size_t remaining);

    // Copies the glyph of the character at `text` (NUL-terminated), or of the default character;
    // false, and the empty glyph, when the font has neither. Reports nothing.
    bool GetGlyph(const char* text, SpriteFontGlyph& glyph) const;
    bool GetGlyph(const char* text, size_t remaining, SpriteFontGlyph& glyph) const;
    // The character's own glyph in the table, or the empty glyph (no default character).
    const SpriteFontGlyph* FindGlyph(const char* text) const;

    // Height of the tallest ink among the sample characters; 0 when the font has none of them.
    float ComputeMaxPixelHeight() const;

    // The transform that places the text's pen positions (render thread, and tests). Flip bit 0
    // negates origin.x and scale.x and shifts by the measured width; bit 1 negates origin.y and
    // scale.y and shifts by the line spacing less the measured height; the negated values are
    // written back.
    void BuildTextTransform(std::string_view text, Vector2 position, float rotation, Vector2& origin, Vector2& scale,
                            uint8_t flipFlags, Matrix4& transform) const;
    // Render thread, while a frame is replayed: one glyph mesh per character from the frame's mesh
    // pool, handed to the draw manager's open batch. When the pool runs dry the rest of the text is
    // dropped, reported once per frame.
    void Draw(const TextDrawable& drawable) const;

    // Outlines every glyph's rectangle over the font texture shown at the cursor of the current
    // Dear ImGui window: white under the mouse, lime green otherwise, and the tallest glyph once
    // more in cyan.
    void DrawGlyphBoxes() const;

    int32_t mPoolIndex = -1;
    float mMaxPixelHeight = 0.0f;
    float mOutlineExtraSpace = 0.0f;
    uint32_t mDefaultCharacter = 0;
    int32_t mFontSize = 0;
    int32_t mLineSpacing = 0;
    float mSpacing = 0.0f;
    ForgeTexture* mTexture = nullptr;
    std::string mName;
    // Filled by Init and emptied by Release only.
    std::unordered_map<uint32_t, SpriteFontGlyph> mGlyphs;

private:
    // The glyph of the character of `length` bytes at `text[position]`, or of the default
    // character; null, after reporting the miss, when the font has neither.
    const SpriteFontGlyph* LookUpGlyph(std::string_view text, size_t position, size_t length) const;
    // The table's glyph of a key, or null.
    const SpriteFontGlyph* FindKey(uint32_t key) const;
    // The glyph of a key, or of the default character, or null.
    const SpriteFontGlyph* FindKeyOrDefault(uint32_t key) const;

    // The one-byte characters' glyphs in the table, found without hashing (most text is ASCII);
    // null where the font has none.
    static constexpr uint32_t kDirectKeys = 128;
    std::array<const SpriteFontGlyph*, kDirectKeys> mDirectGlyphs{};
    void ReportMissing(std::string_view text, size_t position, uint32_t key) const;

    mutable std::mutex mReportedLock;
    mutable std::set<uint32_t> mReportedMissing;
};

// The bytes of a UTF-8 sequence by its lead byte: 2 for 0xC0-0xDF, 3 for 0xE0-0xEF, 4 for 0xF0-0xFF,
// otherwise 1.
uint32_t Utf8SequenceLength(uint8_t lead);
// The first code point of a NUL-terminated text, by the engine's UTF-8 decoder (Helpers/utf8.h):
// 0 for an empty text, U+FFFD when the first sequence is ill-formed or cut short.
void Utf8FirstCodePoint(const char* text, uint32_t& codePoint);

}  // namespace vel
