#pragma once
// GUIComponentTextBox: the component that shows text (titles, labels, tooltips, descriptions,
// announcements, subtitles, numbers). It keeps the raw UTF-8 text, possibly with markup, and lays
// it out into segments only when something changed (the dirty flag): the markup reader
// (TextMarkup.cpp) interprets formats, script values, labels, glyphs, icons and escapes, and the
// word flush (TextLineBreak.cpp) breaks lines by the current language's rules. Each frame it may
// reveal text character by character (the typewriter of CharacterFadeInterval and its sisters) and
// scroll long text by hand or by itself. It is a box, for its colours, border and bounds.
//
// Text boxes also serve as formats: named boxes whose font, colours and scales a {#Name} switch
// borrows. Main thread only: layout uses statics shared by every text box.
#include "Code/GUI/FontHandle.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/TextSegment.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Value.h"
#include "Code/Rendering/TextureHandle.h"

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vel
{

class SpriteFont;
struct TextDrawable;

// The glyph tokens of the rebindable controls ("{UP}" ...) that text boxes replace with the
// control's glyph. Filled as the controls register; inserting a token already held changes nothing.
extern std::unordered_set<std::string> sControlTokens;

// The key cap drawn for a key without a glyph of its own; the text box writes the key's name over
// it.
HashGuid GetBlankKeyGlyph();

class GUIComponentTextBox : public GUIComponentBox
{
public:
    static constexpr uint32_t kComponentType = TYPE_GUI_TEXT_BOX;
    static constexpr float kSpringBackSpeed = 500.0f;

    GUIComponentTextBox();
    explicit GUIComponentTextBox(Vector2 position);

    // --- The base's slots ---

    // False with FontSize 0, and for a box on a thing whose body is transparent under
    // OpacityWithOwner; else the base rule.
    bool ShouldDraw() override;
    // The attached thing's body-colour alpha / 255 while OpacityWithOwner holds (a box on a thing
    // fades with it); 1 otherwise.
    float GetOwnerAlpha() const;
    void ResetState() override;
    bool HasText() override { return !mText.empty(); }
    void ResetScale() override;
    // The text rectangle under the cursor, with MaxCursorRadius as margin.
    bool IsMouseOver() override;
    // The text rectangle with UseTextArea, else the box bounds.
    Rectangle GetBounds() override;
    void Update(float seconds) override;
    // The segments as text drawables and icon sprites (TextBoxDraw.cpp).
    void Draw() override;
    // "GUComponentTextBox DataName = <name>, Text = <text>".
    std::string& GetDebugName(std::string& name) override;
    // The mouse help text (UseMouse on), else the display name, else the help text, when set.
    void RefreshText() override;
    void InvalidateText() override { mIsDirty = true; }
    // The font at the record's FontSize; the empty id is logged and changes nothing.
    void SetFont(HashGuid font) override;
    // Ignored when null, empty or equal to the current text.
    void SetText(const char* text) override;
    uint32_t GetComponentType() override { return kComponentType; }
    void SetTextColor(Color colour) override;

    // --- Text ---

    // SetText for text from outside the content (player, profile, save or downloaded texts): its
    // braces and brackets are shown as written. Markup comes back with the next SetText.
    void SetPlainText(const char* text);
    // `text` with "[", "{", "@" and "\" escaped, for callers that mix outside text into markup.
    static std::string EscapeMarkup(std::string_view text);
    // The icon of an inline control token ("{UP}", braces included) as `context` draws it: the
    // control's glyph (the missing-texture picture for a token no control has) and the extra advance
    // to add after it.
    struct ControlIcon
    {
        TextureHandle mTexture;
        float mExtraAdvance = 0.0f;
        // The control's own glyph scale, beside the box's symbol scales.
        float mScale = 1.0f;
        // The key's name drawn over a blank key cap; empty for a glyph of its own.
        std::string mLabel;
    };
    static ControlIcon GetControlIcon(const std::string& token, const char* context);
    void AppendText(const char* text);
    // Space, line feed, space.
    void AppendLineBreak();
    // Draws the box as the label of `owner` (a slider or an option widget): disabled with it, at its
    // position, fading to its TextFadeTarget at its FadeSpeed (else at its opacity), at its scale
    // modifier, and with its flash under FlashText.
    void DrawAsLabelOf(GUIComponent& owner);
    // `bounds` joined with the text rectangle, when that has a size.
    Rectangle UnionWithTextRect(const Rectangle& bounds);
    // The printf text of `format` and `arguments`.
    static std::string FormatText(const char* format, va_list arguments);
    void SetTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void AppendTextFormat(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // " \break <n> ": a line break with a fixed line height.
    void AppendBreak(uint32_t height);
    // The number as text, when it differs; resets the scrolling.
    void SetNumber(uint32_t number);
    // The number with its digits grouped by thousands ("12,345") after the text.
    void AppendNumberText(uint32_t number);
    // The number's digits grouped by thousands with commas, whatever the process locale.
    static std::string GroupedNumber(uint32_t number);
    // Inserts the byte at `position`; a negative position (or one past the end) appends.
    void InsertCharacter(char character, int32_t position);
    // Removes the whole UTF-8 character that holds byte `index` (-1: the last byte), walking the
    // text from its start by lead-byte lengths; nothing for an empty text or an index past the end.
    void RemoveCharacterAt(int32_t index);
    // Empties the text and the layout; the dirty flag stays.
    void ClearText();
    const std::string& GetText() const { return mText; }
    std::string GetTextCopy() const { return mText; }

    // --- Localised text ---

    void SetLocalizedDisplayName(const char* textId);
    void SetLocalizedDescription(const char* textId);
    // Empty: the text goes and the box fades out; else it fades in showing the text.
    void SetTextOrHide(const char* text);
    void RefreshLocalizedText();
    void RefreshFontForLanguage();

    // A named script value set into the globals before each layout.
    void SetLuaValue(const char* name, const Value& value);

    // --- Layout ---

    // The segments, laid out again first when dirty.
    const std::vector<TextSegment>& GetLines();
    const std::vector<TextSegment>& RelayoutAndGetLines();
    void ClearLayout();
    // The first byte of the character (UTF-8) at `index` of the segments' texts taken as one text
    // (0 outside it); `isIcon` tells whether its segment is an icon.
    char GetCharacterAt(int32_t index, bool& isIcon) const;
    int32_t CountNewLines() const;
    // The widest mLineWidth of the line that starts at segment `first`.
    float GetLineWidth(size_t first) const;
    Rectangle GetTextRect();

    float GetTextScale();
    float GetTextScale(const FontHandle& handle);
    float GetSymbolScale();
    float GetLineHeight();
    float GetSegmentLineHeight(const TextSegment& segment);
    // The font a segment is drawn and measured in: its format's, or its graft's.
    FontHandle GetSegmentFont(const TextSegment& segment) const;
    // The width of `text` in `segment`'s font and format.
    float MeasureSegmentText(const TextSegment& segment, std::string_view text) const;

    // --- Scrolling (0 is the top; negative moves the content up) ---

    float GetScrollOffset() const { return mScrollOffset; }
    float GetMaxScroll() const;
    void ScrollBy(float delta);
    void ScrollUp(float amount) { ScrollBy(amount); }
    void ScrollDown(float amount) { ScrollBy(-amount); }
    void SetScrollFraction(float fraction);
    void ResetScroll();

    // --- Markup (TextMarkup.cpp) ---

    // Appends the layout of `text` to `segments`.
    void BuildSegments(const std::string& text, std::vector<TextSegment>& segments);
    // A text system format container, else a text box (or a button's label) of the container;
    // reported when none.
    GUIComponentTextBox* FindFormat(const std::string& name);
    void PushGraftFormat(GUIComponentTextBox* format) { mGraftFormatStack.push_back(format); }
    GUIComponentTextBox* PopGraftFormat();
    // Releases the shared markup state (the glyph tokens, the tokenizer stack and the string
    // pool); the screen manager calls it when it goes.
    static void ReleaseMarkupStatics();

    bool mLoopAutoScroll = true;
    bool mSuppressFormats = false;
    bool mIsSelected = false;
    bool mIsDisabled = false;
    // The segments must be rebuilt before the next use.
    bool mIsDirty = false;
    bool mWasFullyShown = false;
    bool mIsFullyShown = false;
    bool mSpoilerRevealed = false;
    // False for a text from outside the content: no markup in braces and brackets.
    bool mParseMarkup = true;
    int32_t mLineCount = 0;
    int32_t mActualCharCount = 0;
    int32_t mRevealedCount = 0;
    int32_t mAppendToId = 0;
    Vector2 mStackOffset;
    float mAutoScrollTarget = 0.0f;
    float mScrollOffset = 0.0f;
    float mMarqueeOffset = 0.0f;
    float mAutoScrollTimer = 0.0f;
    float mTimeSinceDrawn = 0.0f;
    float mContentHeight = 0.0f;
    float mContentWidth = 0.0f;
    float mRevealClock = 0.0f;
    float mRevealCountdown = 0.0f;
    float mDrawDepth = 1.0f;
    float mSpringBackSpeed = kSpringBackSpeed;
    std::string mTextId;
    std::string mDisplayNameId;
    std::string mDescriptionId;
    uint64_t mLastCharacterLimit = 0;
    int64_t mSmallFontFrames = 0;
    bool mLimitReported = false;
    std::vector<TextSegment> mSegments;
    // Per character of the text: the reveal clock when the typewriter showed it.
    std::vector<float> mRevealTimes;
    bool mUsesLuaValues = false;
    std::unordered_map<std::string, Value> mLuaValues;
    // Keys of substituted script values that are neither numbers nor tables.
    std::vector<std::string> mReferencedKeys;
    std::vector<GUIComponentTextBox*> mGraftFormatStack;
    // Byte position before which the caret is drawn; -1 for none.
    int32_t mCaretIndex = -1;
    // Frames the caret has been drawn since it last moved.
    int32_t mCaretBlink = 0;
    Color mTextColor{255, 255, 255, 255};
    FontHandle mFontHandle;
    // The font id last set, for tools and tests.
    HashGuid mFont;

private:
    // Draws one segment's text from its pen (the drawable's position), advancing it: plain runs
    // as one drawable, each character alone while a typewriter fade runs, icons and glyphs as
    // sprites, then the caret.
    void DrawSegment(const TextSegment& segment, TextDrawable& drawable, SpriteFont* font, const FontHandle& handle,
                     GUIComponentTextBox* format, int32_t wholeIndex);
    // The text changed: relayout, no content size, reveal times for every character.
    void OnTextChanged();
    void UpdateTypewriter(float seconds);
    void UpdateAutoScroll(float seconds);
    void SpringBack(float seconds);
    // The delay after revealing the character before `next` (both indices into the laid-out text).
    float RevealDelay(int32_t revealed);

    std::string mText;
};

}  // namespace vel
