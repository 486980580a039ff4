// The markup of text boxes: the reader that turns a text into segments. Formats ({#Name},
// {#Prev}), script values ({$ ! % + ^ path[:P|:F]}), labels ([label]), control glyphs ({TOKEN}),
// icons (@path) and escapes (\n, \break N, \[, \], \") are interpreted here; words go to the line
// breaking of TextLineBreak.cpp.
//
// A substitution's text is read again as markup, up to ten levels deep. The levels share a
// tokenizer stack and a pool of ten strings kept for the whole program: neither is ever written
// past its ten entries, a brace or bracket at the limit is shown as written, and both counters are
// back at their start when a build ends, whatever it met.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GenericComponents/TextLayoutBuilder.h"
#include "Code/GUI/IGUIComponentContainer.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Serialization/FieldReaders.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Platform/Os/Log.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vel
{
namespace
{

// Sets both the number of pooled strings and the starting value of the free counter, so the two
// cannot drift apart. A pushed level keeps its string until it ends, and a label or brace being
// read borrows one as well.
constexpr int kMaxStringBuilders = 10;
constexpr int MaxDepth = 10;

// The outer text's reading place while a substitution is read. It holds a bare pointer and owns
// nothing, so the text behind it has to stay alive and unmoved until the level is popped.
struct SavedTokenizer
{
    const char* mData = nullptr;
    uint64_t mSize = 0;
    uint64_t mPosition = 0;
};

std::string sStringBuilderPool[kMaxStringBuilders];
// Counts the strings still free, and doubles as the index just past the next one to hand out. At
// 10 the next one taken is entry 9; at 0 none is left.
int s_stringBuilderPoolCount = kMaxStringBuilders;
SavedTokenizer sTokenizerStack[MaxDepth];
int s_tokenizerCount = 0;

// A string of the pool, or null (reported) when all ten are out.
std::string* AcquireStringBuilder()
{
    if (s_stringBuilderPoolCount <= 0)
    {
        VEL_REPORT("false", nullptr, "Out of string builders");
        return nullptr;
    }
    return &sStringBuilderPool[--s_stringBuilderPoolCount];
}

// Builders are handed back in the opposite order they were taken.
void ReleaseStringBuilder(std::string* builder)
{
    if (builder == nullptr || s_stringBuilderPoolCount >= kMaxStringBuilders)
        return;
    sStringBuilderPool[s_stringBuilderPoolCount++].clear();
}

// Chosen by the letter after the colon in a script value: P or p gives SignedPercent, F or f gives
// Percent, and any other text gives Plain.
enum class ValueFormat : int32_t
{
    Plain = 0,
    SignedPercent = 1,
    Percent = 2,
};

struct LuaValueReference
{
    ValueFormat mFormatMode = ValueFormat::Plain;
    // The path as written, collected while it is read, so a value that cannot be resolved can be
    // shown by its name.
    std::string mRawText;
    // The last key followed. For a path Foo.Bar this ends as Bar, and it is what the box records
    // as referenced when the value is not a number.
    std::string mKey;
    Value mValue;
};

bool IsNumber(const Value& value)
{
    const TypeId type = value.GetType();
    return type == TypeId::Int32 || type == TypeId::Int64 || type == TypeId::Float || type == TypeId::Double;
}

bool IsTurkish()
{
    return Language::sCurrent.mCode == Language::kTurkish;
}

// SignedPercent works on the text already shown: "5" becomes "+5%" and "-5" becomes "-5%", or
// "+%5" and "-%5" in Turkish, where the percent sign leads. Percent works on the number and drops
// its sign, so -20 gives "20%". A value that is not a number passes through Percent mode
// unchanged.
std::string PercentText(const Value& value, const std::string& shown, ValueFormat mode)
{
    if (mode == ValueFormat::SignedPercent)
    {
        const bool negative = !shown.empty() && shown[0] == '-';
        if (IsTurkish())
            return negative ? "-%" + shown.substr(1) : "+%" + shown;
        return (negative ? shown : "+" + shown) + "%";
    }
    if (mode == ValueFormat::Percent && IsNumber(value))
    {
        char text[64];
        const double magnitude = std::fabs(value.ToDouble());
        // Only a whole number a long long holds prints as one; infinity and the huge ones go to %g.
        constexpr double kLongLongLimit = 9223372036854775808.0;  // 2^63
        const bool integral =
            magnitude < kLongLongLimit && (value.GetType() == TypeId::Int32 || value.GetType() == TypeId::Int64 ||
                                           magnitude == std::floor(magnitude));
        // The magnitude is below 2^63 here, so the cast to long long is in range. The doubled
        // percent signs in the formats print one literal sign.
        if (integral)
            std::snprintf(text, sizeof(text), IsTurkish() ? "%%%lld" : "%lld%%", static_cast<long long>(magnitude));
        else
            std::snprintf(text, sizeof(text), IsTurkish() ? "%%%g" : "%g%%", magnitude);
        return text;
    }
    return shown;
}

const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// A key reaches a table's integer index only when it reads whole as a finite integer an int32
// holds; every other key ("Inf", "nan", "99999999999") is a field name.
bool ReadIndexKey(const std::string& text, int32_t& index)
{
    constexpr float kIndexLimit = 2147483648.0f;  // 2^31
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (text.empty() || end == nullptr || *end != '\0' || !std::isfinite(value) || value != std::trunc(value) ||
        value < -kIndexLimit || value >= kIndexLimit)
        return false;
    index = static_cast<int32_t>(value);
    return true;
}

}  // namespace

// Call it between builds, not during one: open levels read straight from the pooled strings, and
// the two counters are left as they are.
void GUIComponentTextBox::ReleaseMarkupStatics()
{
    sControlTokens = {};
    // Swapping with an empty temporary gives the string's memory back, whereas clear() may keep
    // its capacity.
    for (std::string& builder : sStringBuilderPool)
        std::string().swap(builder);
    for (SavedTokenizer& saved : sTokenizerStack)
        saved = SavedTokenizer();
}

// Hands back the graft that was active before the current one, or null when none was set aside.
// Null is a normal result for ReadFormatSwitch: the text then goes on without a graft.
GUIComponentTextBox* GUIComponentTextBox::PopGraftFormat()
{
    if (mGraftFormatStack.empty())
        return nullptr;
    GUIComponentTextBox* format = mGraftFormatStack.back();
    mGraftFormatStack.pop_back();
    return format;
}

// Formats known to the text system win over a text box of the same name in this box's own
// container. An empty name gives null without a report; a name found in neither place is reported.
GUIComponentTextBox* GUIComponentTextBox::FindFormat(const std::string& name)
{
    if (name.empty())
        return nullptr;
    if (GUIComponentTextBox* container = TextSystem::FindFormatContainer(name))
        return container;
    if (mContainer != nullptr)
    {
        GUIComponent* component = mContainer->GetComponent(name);
        // A button's label comes with the button kind; text boxes are their own format.
        if (component != nullptr && component->GetComponentType() == TYPE_GUI_TEXT_BOX)
            return static_cast<GUIComponentTextBox*>(component);
    }
    VEL_REPORT("false", nullptr, "Format %s does not exist.", name.c_str());
    return nullptr;
}

// The size comes from the primary format in each case; a graft can change the face alone. The
// emphasis test comes second, so it overrides a font named by the graft, and it derives its face
// from the primary's font. Either the graft or this box can block it.
FontHandle GUIComponentTextBox::GetSegmentFont(const TextSegment& segment) const
{
    const GUIComponentTextBox* primary = segment.mFormat != nullptr ? segment.mFormat : this;
    FontHandle font = primary->mFontHandle;
    const GUIComponentTextBox* graft = segment.mGraftFormat;
    if (graft == nullptr || !Fonts::IsInitialized())
        return font;
    if (!graft->mData.Font.empty() && graft->mData.Font != DebugFontId())
        font = Fonts::GetFontHandle(graft->mData.Font, primary->mData.FontSize);
    if (graft->mData.UseEmphasizedFont && !graft->mData.BlockEmphasizedFont && !mData.BlockEmphasizedFont)
        font = Fonts::GetFontHandle(Fonts::GetEmphasisFont(primary->mData.Font), primary->mData.FontSize);
    return font;
}

void GUIComponentTextBox::BuildSegments(const std::string& text, std::vector<TextSegment>& segments)
{
    TextLayoutBuilder builder(*this, text, segments);
    builder.Run();
}

TextLayoutBuilder::TextLayoutBuilder(GUIComponentTextBox& box, const std::string& text,
                                     std::vector<TextSegment>& segments)
    : mBox(box),
      mText(text),
      mSegments(segments),
      mLanguage(&Language::sCurrent),
      mTokenizer(text.data(), text.size(), &Language::sCurrent)
{
    // A width of zero or less means no wrapping, expressed as a limit no line reaches. Otherwise
    // the border is taken off both sides: a width of 300 with a border of 4 wraps at 292.
    mWrapWidth = box.mData.Width <= 0.0f ? FLT_MAX : box.mData.Width - 2.0f * static_cast<float>(box.mBorderWidth);
    mCurrent.mFormat = &box;
    mFormatName = box.mData.Name;
    // All three switches must be on. With markup off, Run adds brackets and braces to the word as
    // plain characters, while icons and escapes are still read.
    mMarkup = ConfigOptions::ParseTextMarkup && box.mData.ParseTextMarkup && box.mParseMarkup;
    // The stack is shared by the whole program, so this build's levels start above whatever is
    // already there, and Run returns the counter to this value.
    mBaseDepth = s_tokenizerCount;
}

// Counts the levels of this build alone, unlike s_tokenizerCount, which may include entries below
// mBaseDepth. Zero means the box's own text is being read.
int TextLayoutBuilder::Depth() const
{
    return static_cast<int>(mLevels.size());
}

// Each token passes through two stages. The first decides whether the word gathered so far is
// finished and flushes it; the second acts on the token itself. The order matters because a format
// switch, icon or break closes mCurrent, and the text before it must have been placed by then.
void TextLayoutBuilder::Run()
{
    const int poolAtStart = s_stringBuilderPoolCount;
    for (;;)
    {
        const TextToken token = mTokenizer.Next();
        bool wordEnds = false;
        bool forced = false;
        switch (token.mType)
        {
        case TokenType::LeftBrace:
        case TokenType::At:
        case TokenType::Backslash:
        case TokenType::Whitespace:
        case TokenType::EndOfStream:
            wordEnds = true;
            break;
        case TokenType::NewLine:
            wordEnds = true;
            forced = true;
            // Spaces after a line feed are dropped, so the new line does not start indented.
            mTokenizer.SkipSpaces();
            break;
        default:
            // In these languages a word can end without a space, so each ordinary token is a
            // possible place to break, unless its last character is in the language's set of
            // characters that may not end a line.
            if (mLanguage->IsCJK())
            {
                const std::string tokenText = mTokenizer.TokenText(token);
                const uint32_t last = FirstCodePoint(std::string_view(tokenText).substr(LastCharacterStart(tokenText)));
                wordEnds = mLanguage->mNoLineEndChars.count(last) == 0;
            }
            break;
        }
        // Added before the flush below, so a space travels with the word in front of it and is
        // measured as part of it.
        if (token.mType == TokenType::Whitespace)
            mPendingWord += mTokenizer.TokenText(token);
        // Looks at the box's own text alone: at depth 0 no substitution is being read, so numbers
        // that come from game data are not reported. Texts of 16 characters or fewer, texts
        // without a known id, and the numbers 0 and 1 are exempt too.
        if (!mBox.mAllowHardCodedNumbers && Depth() == 0 &&
            (token.mType == TokenType::Integer || token.mType == TokenType::Decimal) && mText.size() > 16 &&
            GameDataManager::GetTextData(mBox.mTextId.c_str()) != nullptr)
        {
            const std::string number = mTokenizer.TokenText(token);
            if (number != "1" && number != "0")
                VEL_REPORT("false", nullptr, "Hard-coded number used in string.  Please tokenize: %s",
                           mBox.mTextId.c_str());
        }
        // The end of a substitution does not end a word. If a value reads "Boon" and the outer
        // text goes on with "s", both gather in mPendingWord and are placed as the single word
        // "Boons".
        if (mPendingWord.empty() || (token.mType == TokenType::EndOfStream && Depth() > 0))
            wordEnds = false;
        // A line feed places the word before it on its line, then breaks after it.
        if (wordEnds && forced)
            FlushWord(false);
        if (wordEnds || forced)
            FlushWord(forced);

        switch (token.mType)
        {
        case TokenType::LeftBracket:
            if (mMarkup)
            {
                std::string* builder = AcquireStringBuilder();
                if (builder == nullptr)
                {
                    mPendingWord += '[';
                    break;
                }
                ReadBracket(*builder);
                // The label waits for a script value right after it. Spaces and line feeds keep
                // it; other tokens clear it. In "[Fire] {$Spell}", ReadScriptValue shows "Fire" in
                // place of the display name, while a label followed by a plain word is dropped.
                mPendingLabel = *builder;
                ReleaseStringBuilder(builder);
            }
            else
            {
                mPendingWord += '[';
            }
            break;
        case TokenType::LeftBrace:
            if (mMarkup)
            {
                std::string* builder = AcquireStringBuilder();
                if (builder == nullptr)
                {
                    mPendingWord += '{';
                }
                else if (ReadBrace(*builder) && PushTokenizer(builder))
                {
                    // The builder stays taken until its level ends.
                }
                else
                {
                    mPendingWord += *builder;
                    ReleaseStringBuilder(builder);
                }
            }
            else
            {
                mPendingWord += '{';
            }
            // Cleared after ReadBrace, since a script value inside the braces uses the label.
            mPendingLabel.clear();
            break;
        case TokenType::At:
            mPendingLabel.clear();
            ReadIcon();
            break;
        case TokenType::Backslash:
            mPendingLabel.clear();
            ReadEscape();
            break;
        case TokenType::Whitespace:
        case TokenType::NewLine:
            break;
        case TokenType::EndOfStream:
            mPendingLabel.clear();
            if (Depth() > 0)
            {
                // Resumes the outer text just behind the closing brace of the substitution.
                // mCurrent and the pending word carry over untouched.
                PopTokenizer();
                continue;
            }
            RaiseContentWidth(mLineWidth);
            mCurrent.mLineWidth = std::max(mCurrent.mLineWidth, mLineWidth);
            break;
        default:
            mPendingLabel.clear();
            mPendingWord += mTokenizer.TokenText(token);
            break;
        }
        // The breaks above leave the switch, not the loop, so the end of the outermost text is
        // tested again here.
        if (token.mType == TokenType::EndOfStream)
            break;
    }
    // A last segment without text is not kept, so a format switch or icon at the very end leaves
    // no empty segment behind it.
    if (!mCurrent.mText.empty())
    {
        RaiseContentWidth(mLineWidth);
        mCurrent.mLineWidth = std::max(mCurrent.mLineWidth, mLineWidth);
        mSegments.push_back(mCurrent);
    }
    // Whatever the text held, the shared state is back where the build found it.
    while (Depth() > 0)
        PopTokenizer();
    s_tokenizerCount = mBaseDepth;
    s_stringBuilderPoolCount = poolAtStart;
}

// On success the builder belongs to the new level, and PopTokenizer hands it back to the pool. On
// failure it stays with the caller. The tokenizer reads directly from the string's buffer, so the
// string must not change while its level is open.
bool TextLayoutBuilder::PushTokenizer(std::string* builder)
{
    if (s_tokenizerCount >= MaxDepth)
    {
        VEL_REPORT("false", nullptr, "Max text recursion depth exceeded.");
        return false;
    }
    sTokenizerStack[s_tokenizerCount++] = SavedTokenizer{mTokenizer.mData, mTokenizer.mSize, mTokenizer.mPosition};
    mLevels.push_back(builder);
    mTokenizer.mData = builder->data();
    mTokenizer.mSize = builder->size();
    mTokenizer.mPosition = 0;
    return true;
}

// Undoes one PushTokenizer. The outer text is restored before the string is released, because
// releasing clears the buffer the tokenizer was reading.
void TextLayoutBuilder::PopTokenizer()
{
    if (s_tokenizerCount <= 0 || mLevels.empty())
        return;
    const SavedTokenizer& saved = sTokenizerStack[--s_tokenizerCount];
    mTokenizer.mData = saved.mData;
    mTokenizer.mSize = saved.mSize;
    mTokenizer.mPosition = saved.mPosition;
    ReleaseStringBuilder(mLevels.back());
    mLevels.pop_back();
}

// Collects everything up to the closing bracket as plain text; markup inside a label is not
// interpreted. Leading spaces are skipped. If the text ends first, what was gathered is reported
// but still used as the label.
void TextLayoutBuilder::ReadBracket(std::string& out)
{
    mTokenizer.SkipSpaces();
    for (;;)
    {
        const TextToken token = mTokenizer.Next();
        if (token.mType == TokenType::RightBracket)
            return;
        if (token.mType == TokenType::EndOfStream)
        {
            VEL_REPORT("false", nullptr,
                       "[SyntaxError] Unexpected end of stream. Missing close bracket ] \n string: '%s'",
                       mBox.GetText().c_str());
            return;
        }
        out += mTokenizer.TokenText(token);
    }
}

// The first token after the brace picks the reader. True means out holds markup to be read as a
// new level. False means out is literal text, which is empty when a format switch or a known glyph
// has already done its work on the segments.
bool TextLayoutBuilder::ReadBrace(std::string& out)
{
    mTokenizer.SkipSpaces();
    const TextToken token = mTokenizer.Next();
    switch (token.mType)
    {
    case TokenType::Hash:
        ReadFormatSwitch();
        // Remembers the primary format by name, so that InsertGlyphSymbol can pick it up again
        // after a glyph. A graft does not change it, as it leaves the primary in place.
        mFormatName = mCurrent.mFormat != nullptr ? mCurrent.mFormat->mData.Name : mBox.mData.Name;
        return false;
    case TokenType::Exclamation:
    case TokenType::Dollar:
    case TokenType::Percent:
    case TokenType::Plus:
    case TokenType::Caret:
        return ReadScriptValue(token.mType, out);
    case TokenType::Word:
        ReadControlGlyph(token, out);
        return false;
    default:
        VEL_REPORT("false", nullptr, "Unhandled token type %d. (TextBox: %s)", static_cast<int>(token.mType),
                   mBox.GetText().c_str());
        return false;
    }
}

// Returns the width of the closed text because the next segment needs it as its mAdvance. mCurrent
// is copied, not reset, so the caller has to start a new one.
float TextLayoutBuilder::CloseSegment()
{
    const float width = Width(mCurrent, mCurrent.mText);
    mCurrent.mLineWidth = mLineWidth;
    mSegments.push_back(mCurrent);
    return width;
}

// With grafts A and B, "{#A}x{#B}y{#Prev}z" shows x in A, sets A aside when B opens, and takes it
// back for z. One more {#Prev} finds nothing set aside and gives the box's plain format. A format
// that is not a graft replaces the primary and drops the current graft.
void TextLayoutBuilder::ReadFormatSwitch()
{
    const TextToken nameToken = mTokenizer.Next();
    bool ended = nameToken.mType == TokenType::EndOfStream;
    const std::string name =
        nameToken.mType == TokenType::RightBrace || ended ? std::string() : mTokenizer.TokenText(nameToken);
    if (nameToken.mType != TokenType::RightBrace && !ended)
    {
        // Anything between the name and the closing brace is read and ignored.
        for (;;)
        {
            const TextToken token = mTokenizer.Next();
            if (token.mType == TokenType::RightBrace)
                break;
            if (token.mType == TokenType::EndOfStream)
            {
                ended = true;
                break;
            }
        }
    }
    if (ended)
        VEL_REPORT("false", nullptr,
                   "[SyntaxError] Unexpected end of stream. Missing close brace } after '%s' \n string: '%s'",
                   name.c_str(), mBox.GetText().c_str());
    // Spaces behind the closing brace are dropped, so "a {#X} b" shows one space between the
    // words, not two.
    mTokenizer.SkipSpaces();
    if (mBox.mSuppressFormats && !ended && name != mBox.mData.VariableAutoFormat)
        return;
    const bool previous = name == "Prev";
    GUIComponentTextBox* format = nullptr;
    GUIComponentTextBox* popped = nullptr;
    if (previous)
    {
        popped = mBox.PopGraftFormat();
    }
    else
    {
        format = mBox.FindFormat(name);
        // An unknown format leaves mCurrent open, and the text goes on in the format it had.
        if (format == nullptr)
            return;
    }
    // The copy keeps the old formats at hand, because mCurrent is reset before the new segment
    // takes over the primary and sets the graft aside.
    const TextSegment closed = mCurrent;
    const float width = CloseSegment();
    mCurrent = TextSegment();
    mCurrent.mAfterFormatChange = true;
    mCurrent.mAdvance = width;
    if (previous)
    {
        mCurrent.mFormat = &mBox;
        mCurrent.mGraftFormat = popped;
    }
    else if (format->mData.Graft)
    {
        mCurrent.mFormat = closed.mFormat;
        mCurrent.mGraftFormat = format;
        if (closed.mGraftFormat != nullptr)
            mBox.PushGraftFormat(closed.mGraftFormat);
    }
    else
    {
        mCurrent.mFormat = format;
    }
}

// For {$Foo.Bar:P}, Foo is looked up among the script globals, the dot is noted but not followed,
// Bar is looked up in the table Foo, and P selects the signed percent form. The resulting text
// goes to out, which the caller reads as markup, so names and descriptions may hold formats and
// values of their own.
bool TextLayoutBuilder::ReadScriptValue(TokenType kind, std::string& out)
{
    LuaValueReference reference;
    const TextToken root = mTokenizer.Next();
    if (root.mType != TokenType::Word)
        VEL_REPORT("false", nullptr, "Error: Expected word token type, got %d. (TextBox: %s)",
                   static_cast<int>(root.mType), mBox.GetText().c_str());
    const std::string rootName = root.mType == TokenType::EndOfStream ? std::string() : mTokenizer.TokenText(root);
    reference.mRawText = rootName;
    reference.mKey = rootName;
    if (root.mType != TokenType::RightBrace && root.mType != TokenType::EndOfStream)
    {
        if (ScriptManager::LuaInterface.IsValid())
            reference.mValue = ScriptManager::LuaInterface.GetGlobals().GetValue(rootName.c_str());
        bool colon = false;
        const bool defined = reference.mValue.GetType() != TypeId::None;
        if (!defined)
        {
            VEL_REPORT("false", nullptr, "Lua value doesn't exist: %s. (HelpTextId: %s)", rootName.c_str(),
                       mBox.mTextId.c_str());
            VEL_REPORT("false", nullptr, "%s is undefined. (TextBox: %s)", rootName.c_str(), mBox.GetText().c_str());
        }
        for (;;)
        {
            const TextToken token = mTokenizer.Next();
            if (token.mType == TokenType::RightBrace)
                break;
            if (token.mType == TokenType::EndOfStream)
            {
                VEL_LOG(kLogError, "Unexpected end of stream: %s, expected %d", reference.mRawText.c_str(),
                        static_cast<int>(TokenType::RightBrace));
                break;
            }
            const std::string text = mTokenizer.TokenText(token);
            // With an unknown root, the remaining tokens are collected as they stand, so
            // {$Foo.Bar:P} shows "Foo.Bar:P".
            if (!defined)
            {
                reference.mRawText += text;
                continue;
            }
            if (colon)
            {
                const char mode = text.empty() ? '\0' : text[0];
                reference.mFormatMode = mode == 'P' || mode == 'p'   ? ValueFormat::SignedPercent
                                        : mode == 'F' || mode == 'f' ? ValueFormat::Percent
                                                                     : ValueFormat::Plain;
                continue;
            }
            if (token.mType == TokenType::Colon)
            {
                colon = true;
                continue;
            }
            reference.mRawText += text;
            if (token.mType != TokenType::Word && token.mType != TokenType::Integer)
                continue;
            reference.mKey = text;
            // Keys reach only into tables; anything else has no fields.
            Value next;
            if (reference.mValue.GetType() == TypeId::LuaTable)
            {
                const LuaTable table = reference.mValue.ToLuaTable();
                int32_t index = 0;
                next = ReadIndexKey(text, index) ? table.GetValue(index) : table.GetValue(text.c_str());
            }
            if (next.GetType() == TypeId::None)
                VEL_REPORT("false", nullptr, "Lua value doesn't exist: %s. (HelpTextId: %s)", text.c_str(),
                           mBox.mTextId.c_str());
            // A missing key leaves an empty value here, so keys after it find nothing either, and
            // the path is shown as text at the end.
            reference.mValue = next;
        }
    }
    const Value& value = reference.mValue;
    if (value.GetType() == TypeId::None)
    {
        out += reference.mRawText;
        return true;
    }
    // A path that stops at a table shows nothing: out is empty, and the level pushed for it ends
    // at once.
    if (value.GetType() == TypeId::LuaTable)
        return true;
    if (!IsNumber(value))
        mBox.mReferencedKeys.push_back(reference.mKey);
    std::string shown = PercentText(value, value.ToDisplayString(), reference.mFormatMode);
    if (kind == TokenType::Exclamation)
    {
        // Produces icon markup: the value is taken as a path, and ReadIcon handles it when this
        // text is read as its own level.
        out += "@" + shown;
        return true;
    }
    bool autoFormat = false;
    const std::string& variableFormat = mBox.mData.VariableAutoFormat;
    // Applies while the box's own format is active with no graft on top. Text already under
    // another format or a graft is not wrapped, which also stops values nested inside a wrapped
    // one from being wrapped again.
    if (mBox.mData.HasData && !variableFormat.empty() && mCurrent.mFormat != nullptr &&
        mCurrent.mFormat->mData.Name == mBox.mData.Name && mCurrent.mGraftFormat == nullptr)
    {
        autoFormat = true;
        if (mBox.FindFormat(variableFormat) != nullptr)
            out += "{#" + variableFormat + "}";
    }
    std::string shownText;
    switch (kind)
    {
    case TokenType::Dollar:
        // The waiting label wins over the display name. The other kinds ignore it.
        shownText = !mPendingLabel.empty() ? mPendingLabel : OrEmpty(GameDataManager::GetDisplayName(shown.c_str()));
        break;
    case TokenType::Caret:
        shownText = OrEmpty(GameDataManager::GetShortDescription(shown.c_str()));
        break;
    // Percent and Plus both arrive here and show the full description.
    default:
        shownText = OrEmpty(GameDataManager::GetDescription(shown.c_str()));
        break;
    }
    out += shownText;
    if (autoFormat)
        out += "{#Prev}";
    return true;
}

void TextLayoutBuilder::ReadControlGlyph(const TextToken& nameToken, std::string& out)
{
    const std::string name = mTokenizer.TokenText(nameToken);
    for (;;)
    {
        const TextToken token = mTokenizer.Next();
        if (token.mType == TokenType::RightBrace)
            break;
        if (token.mType == TokenType::EndOfStream)
        {
            VEL_REPORT("false", nullptr,
                       "[SyntaxError] Unexpected end of stream. Missing close brace } \n string: '%s'",
                       mBox.GetText().c_str());
            return;
        }
    }
    for (const std::string& glyph : sControlTokens)
    {
        // Stored tokens carry their braces, so the comparison starts at character 1: UP is
        // compared with the text after the brace in "{UP}". The size test comes first because the
        // compare needs a position inside the string.
        if (glyph.size() >= name.size() + 1 && glyph.compare(1, name.size(), name) == 0)
        {
            InsertGlyphSymbol(glyph);
            return;
        }
    }
    // An unknown token is put back with its braces. ReadBrace returns false for it, so it is shown
    // as text; reading it again would meet the same brace once more.
    out += "{" + name + "}";
}

namespace
{

struct GlyphSymbol
{
    TextureHandle mTexture;
    float mScale = 1.0f;
    float mExtraWidth = 0.0f;
    std::string mLabel;
};

// Starts with the placeholder texture and replaces it when a control with this token has a glyph,
// so the placeholder stays for an unknown token or an unbound glyph. The search stops at the first
// control that matches.
GlyphSymbol GetGlyphSymbol(const std::string& token, const char* owner)
{
    GlyphSymbol symbol;
    GameAssetManager* assets = GameAssetManager::sInstance;
    if (assets != nullptr)
        symbol.mTexture = assets->GetTexture(HashGuid::Intern("Dev/Missing"), owner);
    for (const auto& [id, control] : Controls::sControlsById)
    {
        if (control == nullptr || control->mGlyphToken != token)
            continue;
        HashGuid glyph;
        control->GetGlyph(glyph, symbol.mScale, symbol.mExtraWidth);
        if (assets != nullptr && !glyph.empty())
            symbol.mTexture = assets->GetTexture(glyph, owner);
        static const HashGuid sBlankKey = GetBlankKeyGlyph();
        // The blank key picture carries no lettering of its own here, so the key's display name
        // goes with it as a label, without its leading backslashes.
        if (glyph == sBlankKey)
        {
            const char* label = OrEmpty(control->GetKeyDisplayName());
            while (*label == '\\')
                ++label;
            symbol.mLabel = label;
        }
        break;
    }
    return symbol;
}

}  // namespace

GUIComponentTextBox::ControlIcon GUIComponentTextBox::GetControlIcon(const std::string& token, const char* context)
{
    const GlyphSymbol symbol = GetGlyphSymbol(token, context);
    ControlIcon icon;
    icon.mTexture = symbol.mTexture;
    icon.mExtraAdvance = symbol.mExtraWidth;
    icon.mScale = symbol.mScale;
    icon.mLabel = symbol.mLabel;
    return icon;
}

void TextLayoutBuilder::InsertGlyphSymbol(const std::string& token)
{
    const char* owner = mBox.mData.Name.empty() ? "GUIComponentTextBox" : mBox.mData.Name.c_str();
    const GlyphSymbol symbol = GetGlyphSymbol(token, owner);
    GUIComponentTextBox* primary = mCurrent.mFormat != nullptr ? mCurrent.mFormat : &mBox;
    // Measured before the segment is pushed and mCurrent replaced, because the glyph's mAdvance is
    // the width of the text in front of it.
    const float closedWidth = Width(mCurrent, mCurrent.mText);
    mCurrent.mLineWidth = mLineWidth;
    mSegments.push_back(mCurrent);

    TextSegment glyph;
    glyph.mFormat = primary;
    glyph.mAdvance = closedWidth;
    glyph.mText = token;
    // The factors multiply: a 64 pixel texture with a text symbol scale of 0.5 and both other
    // scales at 1 takes 32 units.
    glyph.mIconWidth = static_cast<float>(symbol.mTexture.GetWidth()) * primary->mData.TextSymbolScale *
                       primary->GetSymbolScale() * symbol.mScale;
    float lineWidth = mLineWidth + glyph.mIconWidth;
    if (lineWidth > mWrapWidth)
    {
        glyph.mNewLine = true;
        glyph.mAdvance = 0.0f;
        lineWidth = 0.0f;
    }
    glyph.mLineWidth = lineWidth;
    mSegments.push_back(glyph);

    mCurrent = TextSegment();
    // The box's own name is the box: no lookup (a box without a container would report itself).
    GUIComponentTextBox* named =
        !mFormatName.empty() && mFormatName != mBox.mData.Name ? mBox.FindFormat(mFormatName) : nullptr;
    mCurrent.mFormat = named != nullptr ? named : &mBox;
    // The text after the glyph starts one glyph width from the glyph's own start, as mAdvance
    // counts from the previous segment.
    mCurrent.mAdvance = glyph.mIconWidth;
    mLineWidth = lineWidth;
}

void TextLayoutBuilder::ReadIcon()
{
    std::string path;
    for (;;)
    {
        const uint64_t before = mTokenizer.mPosition;
        const TextToken token = mTokenizer.Next();
        if (token.mType == TokenType::Backslash || token.mType == TokenType::Integer || token.mType == TokenType::Word)
        {
            path += mTokenizer.TokenText(token);
            continue;
        }
        // Spaces after the path only mark its end and are swallowed. Any other token, such as a
        // bracket or brace, is put back so that Run can interpret it.
        if (token.mType == TokenType::Whitespace || token.mType == TokenType::EndOfStream)
            mTokenizer.SkipSpaces();
        else
            mTokenizer.mPosition = before;
        // The end of the text is put back too, because Run has to meet it to close the level or
        // finish the build.
        if (token.mType == TokenType::EndOfStream)
            mTokenizer.mPosition = before;
        break;
    }
    if (path.empty())
        return;
    const float closedWidth = Width(mCurrent, mCurrent.mText);
    mCurrent.mLineWidth = mLineWidth;
    mSegments.push_back(mCurrent);
    GUIComponentTextBox* primary = mCurrent.mFormat != nullptr ? mCurrent.mFormat : &mBox;
    GUIComponentTextBox* graft = mCurrent.mGraftFormat;

    path = NormaliseDataPath(path.c_str());
    const char* owner = mBox.mData.Name.empty() ? "GUIComponentTextBox" : mBox.mData.Name.c_str();
    TextureHandle texture;
    const HashGuid id = HashGuid::FindString(path);
    if (GameAssetManager::sInstance != nullptr && !id.empty())
        texture = GameAssetManager::sInstance->GetTexture(id, owner);
    const int32_t pixels = texture.GetWidth();
    // A missing picture is logged, but the segment is still added with a width of zero, so the
    // layout goes on.
    if (pixels == 0)
        VEL_LOG(kLogError, "AtlasEntry not found for %s", path.c_str());

    TextSegment icon;
    icon.mFormat = primary;
    icon.mAdvance = closedWidth;
    icon.mText = "@" + path;
    icon.mIconWidth = static_cast<float>(pixels) * mBox.mData.TextSymbolScale * primary->GetSymbolScale();
    float lineWidth = mLineWidth + icon.mIconWidth;
    if (lineWidth > mWrapWidth)
    {
        icon.mNewLine = true;
        icon.mAdvance = 0.0f;
        lineWidth = 0.0f;
    }
    else
    {
        icon.mLineWidth = lineWidth;
    }
    mSegments.push_back(icon);

    // Primary and graft both carry over, so text behind an icon looks like the text before it.
    mCurrent = TextSegment();
    mCurrent.mFormat = primary;
    mCurrent.mGraftFormat = graft;
    mCurrent.mAdvance = icon.mIconWidth;
    RaiseContentWidth(lineWidth);
    mLineWidth = lineWidth;
}

// The segment that ends the line is pushed even when empty, so two breaks in a row leave an empty
// line between them. The new line starts in the box's own format, and a named format or graft has
// to be opened again. A fixedHeight of 0 leaves the height to the fonts.
void TextLayoutBuilder::BreakLine(float fixedHeight)
{
    mTokenizer.SkipSpaces();
    mCurrent.mLineWidth = mLineWidth;
    mSegments.push_back(mCurrent);
    mCurrent = TextSegment();
    mCurrent.mNewLine = true;
    mCurrent.mFormat = &mBox;
    mCurrent.mFixedLineHeight = fixedHeight;
    mFormatName = mBox.mData.Name;
    mLineWidth = 0.0f;
}

void TextLayoutBuilder::ReadEscape()
{
    const uint64_t start = mTokenizer.mPosition;
    const TextToken token = mTokenizer.Next();
    if (token.mType == TokenType::EndOfStream)
    {
        VEL_REPORT("false", nullptr,
                   "ParseEscapeSequence error: string terminates with a slash (invalid escape sequence)");
        return;
    }
    if (token.mType == TokenType::LeftBracket || token.mType == TokenType::RightBracket)
    {
        mPendingWord += token.mType == TokenType::LeftBracket ? '[' : ']';
        return;
    }
    const std::string text = mTokenizer.TokenText(token);
    if (!text.empty() && text[0] == '"')
    {
        mPendingWord += '"';
        // The token may hold more than the quote, so reading resumes one character after the
        // backslash's position and the rest is read as ordinary text.
        mTokenizer.mPosition = start + 1;
        return;
    }
    if (text == "n")
    {
        BreakLine(0.0f);
        return;
    }
    if (text == "break")
    {
        mTokenizer.SkipSpaces();
        const TextToken height = mTokenizer.Next();
        if (height.mType != TokenType::Integer)
            VEL_REPORT("false", nullptr, "Fixed height line-break command \\break has unexpected value");
        mTokenizer.SkipSpaces();
        float value = 0.0f;
        const std::string heightText =
            height.mType == TokenType::EndOfStream ? std::string() : mTokenizer.TokenText(height);
        if (std::sscanf(heightText.c_str(), "%f", &value) != 1)
            value = 0.0f;
        BreakLine(value);
    }
    // Any other escape shows nothing.
}

}  // namespace vel
