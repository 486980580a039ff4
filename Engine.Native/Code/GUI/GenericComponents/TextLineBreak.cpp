// Line breaking of laid-out text: the word flush that places each pending word, breaking the line
// before it, inside earlier text of the line (searching back through the segments laid out), or
// not at all. Characters the current language forbids at the start or the end of a line never
// stand there; icons and glyphs are never split; a wrap width of the largest float never wraps.
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GenericComponents/TextLayoutBuilder.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Rendering/SpriteFont.h"

#include <algorithm>
#include <cstring>

namespace vel
{
namespace
{

// The character of `text` at `position` and its length, never reaching past the text.
size_t CharacterLength(std::string_view text, size_t position)
{
    // Precondition: `position` lies inside the text. The clamp matters when a sequence is cut off:
    // a three-byte lead with one byte after it counts as two, so callers can step and cut by the
    // result without passing the end.
    return std::min<size_t>(Utf8CharLength(static_cast<uint8_t>(text[position])), text.size() - position);
}

bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

uint32_t FirstCodePoint(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto lead = static_cast<uint8_t>(text[0]);
    const size_t length = CharacterLength(text, 0);
    // A sequence shortened by the clamp has no whole code point to decode, so its lead byte stands
    // in for it.
    if (length == 1 || length < Utf8CharLength(lead))
        return lead;
    // The mask keeps the payload bits of the lead, and each continuation byte adds six more. For
    // E2 80 A6 the code runs 0x2, 0x80, 0x2026.
    uint32_t code = lead & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
    for (size_t i = 1; i < length; ++i)
        code = (code << 6) | (static_cast<uint8_t>(text[i]) & 0x3Fu);
    return code;
}

size_t LastCharacterStart(std::string_view text)
{
    size_t last = 0;
    for (size_t at = 0; at < text.size();)
    {
        const auto byte = static_cast<uint8_t>(text[at]);
        // The test is skipped at the first byte, so a text that opens with a stray byte still
        // advances. Empty text gives 0, which is still a valid start for the caller's `substr`.
        if (at > 0 && (byte & 0xC0u) == 0x80u)
            break;  // a stray continuation byte ends the walk
        last = at;
        at += CharacterLength(text, at);
    }
    return last;
}

bool CanBreakBefore(std::string_view word)
{
    // Three dots may open a line whatever the language's set says about a single dot.
    if (word.size() >= 3 && word.substr(0, 3) == "...")
        return true;
    return Language::sCurrent.mNoLineStartChars.count(FirstCodePoint(word)) == 0;
}

bool CanBreakAfter(std::string_view text)
{
    if (text.empty())
        return true;
    // Steps back over continuation bytes to the lead of the last character, stopping at index 0
    // even if no lead is found.
    size_t last = text.size() - 1;
    while (last > 0 && (static_cast<uint8_t>(text[last]) & 0xC0u) == 0x80u)
        --last;
    return Language::sCurrent.mNoLineEndChars.count(FirstCodePoint(text.substr(last))) == 0;
}

bool CanBreakBetween(std::string_view character, std::string_view following)
{
    // With nothing on one side there is no pair to keep together, so the other two tests decide
    // alone.
    if (character.empty() || following.empty())
        return true;
    const char a = character[0];
    const char b = following[0];
    // Numbers, Latin words and runs of dots stay whole: "1|2" and "a|b" are refused, while "a|1"
    // passes.
    if ((IsAsciiDigit(a) && IsAsciiDigit(b)) || (a == '.' && b == '.') || (IsAsciiLetter(a) && IsAsciiLetter(b)))
        return false;
    const std::string_view first = character.substr(0, std::min<size_t>(character.size(), 7));
    // The horizontal ellipsis, the midline ellipsis and the em dash are not parted from an
    // identical character when that character is all that follows.
    for (const char* pair : {"\xE2\x80\xA6", "\xE2\x8B\xAF", "\xE2\x80\x94"})
    {
        if (first.substr(0, std::strlen(pair)) == pair && following == pair)
            return false;
    }
    return true;
}

float GUIComponentTextBox::MeasureSegmentText(const TextSegment& segment, std::string_view text) const
{
    // Without fonts the text measures 0, so layout still runs but text adds nothing to a line's
    // width.
    if (text.empty() || !Fonts::IsInitialized())
        return 0.0f;
    const FontHandle font = GetSegmentFont(segment);
    const SpriteFont* sprite = Fonts::GetSpriteFont(font);
    if (sprite == nullptr)
        return 0.0f;
    // The scale comes from the segment's own format when it has one, otherwise from this box.
    GUIComponentTextBox* format = segment.mFormat != nullptr ? segment.mFormat : const_cast<GUIComponentTextBox*>(this);
    return sprite->MeasureString(text).x * format->GetTextScale(font);
}

float TextLayoutBuilder::Width(const TextSegment& segment, std::string_view text) const
{
    return mBox.MeasureSegmentText(segment, text);
}

void TextLayoutBuilder::RaiseContentWidth(float width)
{
    mBox.mContentWidth = std::max(mBox.mContentWidth, width);
}

// Places the pending word in one of four ways: together with a glued icon on a new line, after a
// break before it, after a break further back, or on the line as it stands. Each path leaves the
// pending word empty. `forced` asks for a break even when the word fits.
void TextLayoutBuilder::FlushWord(bool forced)
{
    float w = Width(mCurrent, mPendingWord);
    float reached = mLineWidth + w;
    const GUIComponentTextBox* primary = mCurrent.mFormat != nullptr ? mCurrent.mFormat : &mBox;
    // The line spacing on both sides counts against the wrap width, and an exact fit is no
    // overflow. With a wrap of 100, a line of 80 and a word of 20, the word fits without spacing;
    // with spacing of 2 on each side the sum is 104 and it overflows.
    const bool overflow = mWrapWidth < reached + primary->mData.LineSpacingLeft + primary->mData.LineSpacingRight;
    if (overflow && MoveGluedIconToNextLine(w))
    {
        // The icon and the word that follows it with no blank between them start the next line
        // together: an icon never ends a line apart from its word.
        RaiseContentWidth(mLineWidth + w);
        mCurrent.mText += mPendingWord;
        mLineWidth += w;
        mCurrent.mLineWidth = mLineWidth;
        mPendingWord.clear();
        return;
    }
    const std::string_view placed = mCurrent.mText;
    const std::string_view last = placed.substr(LastCharacterStart(placed));
    const bool breakable =
        CanBreakBefore(mPendingWord) && CanBreakBetween(last, mPendingWord) && CanBreakAfter(mCurrent.mText);

    if (breakable && (overflow || forced))
    {
        // The line that closes here may have been laid out again by a backwards break, which
        // leaves the content width to its close.
        RaiseContentWidth(mLineWidth);
        // An empty segment left by a format change has nothing to close, so it is reused as the
        // start of the new line instead of being stored first.
        if (!(mCurrent.mAfterFormatChange && mCurrent.mText.empty()))
        {
            // The second test means the line is still empty. With a wrap of 100 and a word of 130,
            // the word goes into the closing segment. Then `w` becomes 0 and the pending word is
            // cleared, so the next line starts at width 0 and the append at the end adds nothing.
            if (w > mWrapWidth && reached - w <= 0.0f)
            {
                // A word wider than the wrap width keeps a line of its own.
                mCurrent.mText += mPendingWord;
                mCurrent.mLineWidth = reached;
                RaiseContentWidth(reached);
                reached = 0.0f;
                w = 0.0f;
                mPendingWord.clear();
            }
            mSegments.push_back(mCurrent);
            TextSegment next;
            next.mFormat = mCurrent.mFormat;
            next.mGraftFormat = mCurrent.mGraftFormat;
            mCurrent = next;
        }
        // The new line is opened by an empty stored segment that carries the flag. The flag is
        // then cleared on the current segment, which goes on collecting words and must not open
        // another line when it is stored.
        mCurrent.mNewLine = true;
        mCurrent.mAdvance = 0.0f;
        mFormatName = mCurrent.mFormat != nullptr ? mCurrent.mFormat->mData.Name : mBox.mData.Name;
        mLineWidth = w;
        mSegments.push_back(mCurrent);
        mCurrent.mNewLine = false;
        // The word placed below ends the new line so far: a line of that one word keeps its width.
        mCurrent.mLineWidth = w;
    }
    else if ((overflow || forced) && BreakBackwards(w))
    {
    }
    else
    {
        // No break was wanted or none was possible, so the word stays on this line, even past the
        // wrap width.
        RaiseContentWidth(reached);
        mCurrent.mLineWidth = std::max(mCurrent.mLineWidth, reached);
        mLineWidth = reached;
    }
    // After a backwards break `mLineWidth` already includes this word, so only its text is still
    // to be added.
    mCurrent.mText += mPendingWord;
    mPendingWord.clear();
}

bool TextLayoutBuilder::MoveGluedIconToNextLine(float w)
{
    // An empty current segment means that nothing was placed since the last stored one. All the
    // tests come before the first change, so a refusal leaves the layout as it was.
    if (!mCurrent.mText.empty() || mCurrent.mNewLine || mSegments.empty() || mPendingWord.empty() ||
        IsBlank(mPendingWord[0]))
        return false;
    TextSegment& icon = mSegments.back();
    // An icon that already opens its line gains nothing by moving, and a pair too wide for one
    // line is refused: icon 30 and word 80 do not fit a wrap of 100.
    if (icon.mIconWidth <= 0.0f || icon.mNewLine || icon.mIconWidth + w > mWrapWidth)
        return false;
    // The icon's figures are reset as for the first item of a line, and the current segment
    // advances past it. The caller adds the word: icon 30 and word 50 give a line of 80.
    icon.mNewLine = true;
    icon.mAdvance = 0.0f;
    icon.mLineWidth = icon.mIconWidth;
    mCurrent.mAdvance = icon.mIconWidth;
    mLineWidth = icon.mIconWidth;
    return true;
}

// Searches from the current segment towards earlier ones for a place to break, then lays out again
// what follows it. `j` is the segment examined, with `j == n` standing for the current one, and
// `i` is the one before it. Segments change only once a place is found, so false means nothing
// moved.
bool TextLayoutBuilder::BreakBackwards(float w)
{
    const int n = static_cast<int>(mSegments.size());
    int i = n - 1;
    int j = n;
    int found = -1;
    const bool cjk = mLanguage->IsCJK();
    const TextSegment none;
    for (;;)
    {
        const TextSegment& before = i >= 0 ? mSegments[static_cast<size_t>(i)] : none;
        TextSegment& examined = j == n ? mCurrent : mSegments[static_cast<size_t>(j)];
        const std::string& text = examined.mText;
        size_t split = std::string::npos;
        size_t skip = 1;
        if (cjk)
        {
            if (examined.mIconWidth > 0.0f)
            {
                --i;
                --j;
                if (i > 0 && j > 0)
                    continue;
                break;
            }
            const size_t lastStart = LastCharacterStart(text);
            // Each allowed split replaces the one before, so the latest wins and the least text
            // moves. Stopping before the last character keeps `rest` from being empty.
            for (size_t p = 0; p < lastStart;)
            {
                const size_t q = p + CharacterLength(text, p);
                const std::string_view character = std::string_view(text).substr(p, q - p);
                const std::string_view rest = std::string_view(text).substr(q);
                if (CanBreakBetween(character, rest) &&
                    mLanguage->mNoLineEndChars.count(FirstCodePoint(character)) == 0 && CanBreakBefore(rest))
                {
                    split = q;
                    skip = 0;
                }
                p = q;
            }
            if (split != std::string::npos)
            {
                // A split between characters consumes nothing itself, but blanks right after it
                // are dropped so that the new line does not open with them.
                while (split + skip < text.size() && IsBlank(text[split + skip]))
                    ++skip;
            }
        }
        else
        {
            // Trailing blanks are left out because a split there would move no visible text. In
            // "ab cd " the blank at 2 qualifies and the one at 5 does not, giving "ab" and "cd ".
            size_t end = text.size();
            while (end > 0 && IsBlank(text[end - 1]))
                --end;
            for (size_t s = text.find(' '); s != std::string::npos && end > 0 && s < end - 1; s = text.find(' ', s + 1))
            {
                if (CanBreakAfter(std::string_view(text).substr(0, s)) &&
                    CanBreakBefore(std::string_view(text).substr(s + 1)))
                    split = s;
            }
            // Keeps the search from reaching into the line above. `found` is still -1 here, so the
            // caller leaves the word on its line.
            if (before.mNewLine || examined.mNewLine)
                break;
        }
        if (split != std::string::npos)
        {
            TextSegment rest;
            rest.mFormat = examined.mFormat;
            rest.mGraftFormat = examined.mGraftFormat;
            rest.mText = text.substr(std::min(text.size(), split + skip));
            if (j == n)
            {
                // Both halves become stored segments and the current one is emptied to take the
                // pending word. If "!" may not open a line, "ab cd" followed by "!" becomes "ab",
                // then "cd!" on the new line. The head's width is computed before the push because
                // `before` may refer into the vector, which can reallocate.
                TextSegment head = examined;
                head.mText = text.substr(0, split);
                head.mLineWidth = before.mLineWidth + Width(head, head.mText);
                mSegments.push_back(head);
                found = static_cast<int>(mSegments.size()) - 1;
                mSegments.push_back(rest);
                i = found;
                j = found + 1;
                mCurrent.mText.clear();
                mCurrent.mNewLine = false;
            }
            else
            {
                // Copied before the insertion, which can invalidate the references into the
                // vector. Afterwards `j` is the moved half and `i` the half that stays.
                const float beforeWidth = before.mLineWidth;
                examined.mText = text.substr(0, split);
                examined.mLineWidth = beforeWidth + Width(examined, examined.mText);
                mSegments.insert(mSegments.begin() + j + 1, rest);
                found = j + 1;
                i = j;
                j = j + 1;
            }
            break;
        }
        // No split inside the segment, so the boundary in front of it is tried. This needs a
        // stored segment on each side, and an empty one before it ends the search without a break.
        if (i > 0 && j < n && CanBreakAfter(before.mText) && CanBreakBefore(text))
        {
            if (!before.mText.empty())
                found = i;
            break;
        }
        --i;
        --j;
        if (!(i > 0 && j > 0))
            break;
    }
    if (found < 0)
        return false;

    // An empty segment opens the new line in front of `j`, with the format of the segment that now
    // ends the old line.
    TextSegment lineStart;
    lineStart.mNewLine = true;
    lineStart.mFormat = mSegments[static_cast<size_t>(i)].mFormat;
    lineStart.mGraftFormat = mSegments[static_cast<size_t>(i)].mGraftFormat;
    mSegments.insert(mSegments.begin() + j, lineStart);
    float sum = 0.0f;
    float previous = 0.0f;
    bool first = true;
    // Recomputes positions up to the next line start. Each advance is the width of the segment
    // before it, and each line width is the running sum: widths 20 and 30 give advances 0 and 20,
    // line widths 20 and 50, and an advance of 30 for the current segment.
    for (size_t k = static_cast<size_t>(j) + 1; k < mSegments.size() && !mSegments[k].mNewLine; ++k)
    {
        TextSegment& moved = mSegments[k];
        moved.mAdvance = first ? 0.0f : previous;
        const float width = moved.mIconWidth != 0.0f ? moved.mIconWidth : Width(moved, moved.mText);
        sum += width;
        moved.mLineWidth = sum;
        previous = width;
        first = false;
    }
    mCurrent.mAdvance = previous;
    // What the current segment already holds stays on the new line, after the moved segments.
    if (!mCurrent.mText.empty())
        sum += Width(mCurrent, mCurrent.mText);
    mLineWidth = sum + w;
    mCurrent.mLineWidth = mLineWidth;
    return true;
}

}  // namespace vel
