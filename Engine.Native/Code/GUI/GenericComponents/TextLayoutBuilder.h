#pragma once
// The state of one layout of a text box while its markup is read (TextMarkup.cpp) and its words are
// placed on lines (TextLineBreak.cpp): the current segment, the pending word, the line width, the
// wrap width and the tokenizer. Private to the text box's layout.
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/Helpers/TextTokenizer.h"

#include <string>
#include <string_view>
#include <vector>

namespace vel
{

class Language;

// Whether a word may begin a line, a text may end one, and a line may break between a character
// and the text after it, by the current language's sets.
bool CanBreakBefore(std::string_view word);
bool CanBreakAfter(std::string_view text);
bool CanBreakBetween(std::string_view character, std::string_view following);
// The first code point of `text` (0 for the empty text); a cut sequence reads as its lead byte.
uint32_t FirstCodePoint(std::string_view text);
// Where the last character of `text` starts, walking from the start by lead-byte lengths.
size_t LastCharacterStart(std::string_view text);

class TextLayoutBuilder
{
public:
    TextLayoutBuilder(GUIComponentTextBox& box, const std::string& text, std::vector<TextSegment>& segments);

    void Run();

private:
    // --- Markup ---
    void ReadBracket(std::string& out);
    // True when `out` is to be read again as markup.
    bool ReadBrace(std::string& out);
    void ReadFormatSwitch();
    bool ReadScriptValue(TokenType kind, std::string& out);
    void ReadControlGlyph(const TextToken& name, std::string& out);
    void InsertGlyphSymbol(const std::string& token);
    void ReadIcon();
    void ReadEscape();
    void BreakLine(float fixedHeight);
    // Appends the current segment after measuring it; answers its width.
    float CloseSegment();
    // Nesting: reads `builder` as markup before going on with the text after it.
    bool PushTokenizer(std::string* builder);
    void PopTokenizer();
    int Depth() const;

    // --- Line breaking ---
    void FlushWord(bool forced);
    // When the pending word (of width `w`) follows the icon just laid out with no blank between
    // them and both fit a line: the icon starts a new line, the word to follow it there. False, with
    // nothing changed, otherwise.
    bool MoveGluedIconToNextLine(float w);
    // True when the line could break in the text already laid out; x is then the new line's width.
    bool BreakBackwards(float wordWidth);
    float Width(const TextSegment& segment, std::string_view text) const;
    void RaiseContentWidth(float width);

    GUIComponentTextBox& mBox;
    const std::string& mText;
    std::vector<TextSegment>& mSegments;
    const Language* mLanguage;
    TextTokenizer mTokenizer;
    TextSegment mCurrent;
    std::string mPendingWord;
    std::string mPendingLabel;
    std::string mFormatName;
    float mLineWidth = 0.0f;
    float mWrapWidth = 0.0f;
    bool mMarkup = true;
    int mBaseDepth = 0;
    // The builder each open nesting level reads, innermost last.
    std::vector<std::string*> mLevels;
};

}  // namespace vel
