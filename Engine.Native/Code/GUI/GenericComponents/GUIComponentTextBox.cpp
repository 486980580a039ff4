/*
 * Holds a marked-up string and lays it out into segments only when needed. Changes to the text,
 * font or named values set mIsDirty, and GetLines then rebuilds mSegments and the content height
 * that scrolling and the text rectangle read. Update advances the colour, the reveal of characters
 * one by one, the layout and the scrolling, in that order. The scroll offset is 0 at the top and
 * negative further down.
 */
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/utf8.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/TextComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace vel
{

namespace
{

// The text boxes of the thing whose tooltip the in-game UI shows; null without one.
const std::vector<GUIComponentTextBox*>* TooltipThingTextBoxes()
{
    // Any link of this chain may be absent, and each absence gives null; a tooltip thing id of 0
    // means that no tooltip is shown. The list belongs to someone else, so callers read it at once
    // and do not keep the pointer.
    ScreenManager* screens = App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
    const InGameUI* inGameUI = screens != nullptr ? screens->GetInGameUI() : nullptr;
    const World* world = World::Instance();
    if (inGameUI == nullptr || world == nullptr || inGameUI->mTooltipThingId == 0)
        return nullptr;
    const Thing* thing = world->GetThing(static_cast<int32_t>(inGameUI->mTooltipThingId));
    return thing != nullptr && thing->mText != nullptr ? &thing->mText->GetTextBoxes() : nullptr;
}

}  // namespace

std::unordered_set<std::string> sControlTokens;

HashGuid GetBlankKeyGlyph()
{
    return HashGuid::Intern("Glyphs/KeyboardMouse/BlankKey");
}

namespace
{

// The number of characters of a text, a cut sequence at its end counting as one.
size_t CharacterCount(const std::string& text)
{
    // Counts characters, not bytes: an \"a\" followed by a two-byte letter gives 2. Markup
    // characters count too, as the raw text is walked.
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at = Utf8NextCharStart(text.data(), text.size(), at))
        ++count;
    return count;
}

}  // namespace

GUIComponentTextBox::GUIComponentTextBox()
{
    ResetState();
    // An empty text already matches its empty segment list, so a new box needs no layout.
    mIsDirty = false;
}

GUIComponentTextBox::GUIComponentTextBox(Vector2 position) : GUIComponentBox(position)
{
    ResetState();
    mIsDirty = false;
}

bool GUIComponentTextBox::ShouldDraw()
{
    if (mData.FontSize == 0)
        return false;
    // A box on a thing fades out with it: a transparent owner hides its texts.
    if (GetOwnerAlpha() <= 0.0f)
        return false;
    return GUIComponent::ShouldDraw();
}

float GUIComponentTextBox::GetOwnerAlpha() const
{
    if (mAttachedThing == nullptr || !mData.OpacityWithOwner || mAttachedThing->mBody == nullptr)
        return 1.0f;
    // The two colours of the body are multiplied, so either can fade the text: alphas of 255 and
    // 128 give about 0.5. A box without a thing, without a body or without OpacityWithOwner counts
    // as opaque.
    const Color body = Color::Multiply(mAttachedThing->mBody->GetColor(), mAttachedThing->mBody->GetCurrentColor());
    return static_cast<float>(body.Alpha()) / 255.0f;
}

void GUIComponentTextBox::ResetState()
{
    GUIComponentBox::ResetState();
    mText.clear();
    mSegments.clear();
    mGraftFormatStack.clear();
    mReferencedKeys.clear();
    mLuaValues = {};
    mTextId.clear();
    mDisplayNameId.clear();
    mDescriptionId.clear();
    mContentHeight = 0.0f;
    mContentWidth = 0.0f;
    mLineCount = 0;
    mActualCharCount = 0;
    // The count, the clock and the times cleared at the end belong together: the times are
    // readings of this clock, and the count is the index of the next one to write.
    mRevealedCount = 0;
    mRevealClock = 0.0f;
    mRevealCountdown = 0.0f;
    mLastCharacterLimit = 0;
    mSmallFontFrames = 0;
    mTimeSinceDrawn = 0.0f;
    mAppendToId = 0;
    mStackOffset = Vector2();
    ResetScroll();
    mSpoilerRevealed = false;
    mWasFullyShown = false;
    mIsFullyShown = false;
    mLimitReported = false;
    mUsesLuaValues = false;
    mParseMarkup = true;
    // Boxes are made by the hundred (the text system's pool): without a debug font they keep the
    // default handle rather than report the missing font once each.
    mFontHandle =
        Fonts::IsInitialized() && Fonts::HasFont(DEBUG_NAME) ? Fonts::GetFontHandle(DEBUG_NAME, 14) : FontHandle();
    mTextColor = Color(255, 255, 255, 255);
    mLoopAutoScroll = true;
    mDrawDepth = 1.0f;
    mCaretIndex = -1;
    mRevealTimes.clear();
}

void GUIComponentTextBox::ResetScale()
{
    // Without a record there is no scale to return to, so the present one stays.
    if (mData.HasData)
        SetScale(mData.Scale);
}

bool GUIComponentTextBox::IsMouseOver()
{
    Rectangle rect = GetTextRect();
    // A box in world space is tested by its screen bounds, the others by their text rectangle.
    if (mIsInWorldSpace)
    {
        const GUIComponentBox probe;
        (void)probe;
        rect = GetScreenBounds();
    }
    return CursorManager::IsMouseCursorOverRect(rect, mData.MaxCursorRadius);
}

Rectangle GUIComponentTextBox::GetBounds()
{
    return mData.UseTextArea ? GetTextRect() : GUIComponentBox::GetBounds();
}

std::string& GUIComponentTextBox::GetDebugName(std::string& name)
{
    name = "GUComponentTextBox DataName = " + mData.Name + ", Text = " + mText;
    return name;
}

void GUIComponentTextBox::RefreshText()
{
    HashGuid id;
    // The first id that is set wins: the mouse help (only while the mouse is in use), then the
    // display name, then the help text. With none of them the present text stays.
    if (ConfigOptions::UseMouse && !mData.MouseHelpTextId.empty())
        id = mData.MouseHelpTextId;
    else if (!mData.DisplayNameId.empty())
        id = mData.DisplayNameId;
    else if (!mData.HelpTextId.empty())
        id = mData.HelpTextId;
    if (!id.empty())
        SetText(GameDataManager::GetDisplayName(id.c_str()));
}

void GUIComponentTextBox::SetFont(HashGuid font)
{
    if (font.empty())
    {
        VEL_LOG(kLogInfo, "Tried to set textbox font to: '' (empty string)");
        return;
    }
    mFont = font;
    // The size comes from the record, so SetData has to come before SetFont. Before the fonts are
    // initialised only the name is stored, and the handle stays as it was until the next call.
    if (Fonts::IsInitialized())
        mFontHandle = Fonts::GetFontHandle(font, mData.FontSize);
    mIsDirty = true;
}

void GUIComponentTextBox::SetText(const char* text)
{
    // An equal text returns early, so setting it every frame costs no new layout. An empty text is
    // ignored as well: use ClearText or SetTextOrHide to blank a box.
    if (text == nullptr || text[0] == '\0' || mText == text)
        return;
    mText = text;
    mParseMarkup = true;
    OnTextChanged();
}

void GUIComponentTextBox::SetPlainText(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        return;
    // Equal text counts as unchanged only if it is already plain; the same string last read as
    // markup has to be laid out again.
    if (mText == text && !mParseMarkup)
        return;
    mText = text;
    mParseMarkup = false;
    OnTextChanged();
}

// Makes a text show as written inside markup: \"a[b]\" becomes \"a\\[b\\]\". Going byte by byte
// cannot damage UTF-8, because the characters replaced are ASCII and never occur within a longer
// sequence.
std::string GUIComponentTextBox::EscapeMarkup(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '[':
        case ']':
        case '\\':
            escaped += '\\';
            escaped += c;
            break;
        case '{':
        case '@':
            // No escape shows these: they become look-alike full-width forms.
            escaped += c == '{' ? "\xEF\xBD\x9B" : "\xEF\xBC\xA0";
            break;
        default:
            escaped += c;
            break;
        }
    }
    return escaped;
}

void GUIComponentTextBox::SetTextColor(Color colour)
{
    if (colour != mTextColor)
        mTextColor = colour;
}

void GUIComponentTextBox::OnTextChanged()
{
    mIsDirty = true;
    mContentHeight = 0.0f;
    mContentWidth = 0.0f;
    // Resizing keeps the times of characters already there: a text growing from 5 to 8 characters
    // keeps its first five and gets 0 for the rest. As mRevealedCount is not reset, appended text
    // carries on the reveal.
    mRevealTimes.resize(CharacterCount(mText), 0.0f);
    mLimitReported = false;
}

void GUIComponentTextBox::AppendText(const char* text)
{
    if (text != nullptr)
        mText += text;
    OnTextChanged();
}

void GUIComponentTextBox::AppendLineBreak()
{
    mText += " \n ";
    OnTextChanged();
}

void GUIComponentTextBox::DrawAsLabelOf(GUIComponent& owner)
{
    mIsDisabled = !owner.mIsEnabled;
    SetPosition(owner.mPosition);
    // A target of 0 or more lets the label fade by itself at the owner's speed; a negative one
    // means none, and the label simply copies the owner's opacity.
    if (owner.mData.TextFadeTarget >= 0.0f)
    {
        mTargetOpacity = owner.mData.TextFadeTarget;
        mData.FadeSpeed = owner.mData.FadeSpeed;
    }
    else
    {
        mOpacity = owner.mOpacity;
    }
    mScaleModifier = owner.mScaleModifier;
    if (owner.mData.FlashText)
        CopyFlash(owner.mFlash);
    Draw();
}

Rectangle GUIComponentTextBox::UnionWithTextRect(const Rectangle& bounds)
{
    const Rectangle text = GetTextRect();
    // A hidden box or one without segments has an empty rectangle at the origin. Joining that
    // would stretch the bounds (100, 100, 50, 20) to (0, 0, 150, 120).
    const bool empty = text.x == 0 && text.y == 0 && text.width == 0 && text.height == 0;
    if (empty || (text.width <= 0 && text.height <= 0))
        return bounds;
    return Rectangle::Union(text, bounds);
}

std::string GUIComponentTextBox::FormatText(const char* format, va_list arguments)
{
    va_list copy;
    // The first vsnprintf only measures and uses up its argument list, so it works on a copy and
    // leaves the original for the second.
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative length reports a format error; it gives an empty text like a length of 0.
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length), '\0');
    // The extra byte is for the terminator, which falls on the string's own.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

void GUIComponentTextBox::SetTextFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // The result is complete before mText is replaced, so an argument may point into the present
    // text. Unlike SetText, this also takes an empty or equal result.
    mText = FormatText(format, arguments);
    va_end(arguments);
    OnTextChanged();
}

void GUIComponentTextBox::AppendTextFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    mText += FormatText(format, arguments);
    va_end(arguments);
    OnTextChanged();
}

void GUIComponentTextBox::AppendBreak(uint32_t height)
{
    // The last space closes the number: without it, text appended after a height of 12 and
    // starting with \"5\" would read as 125.
    mText += " \\break " + std::to_string(height) + " ";
    OnTextChanged();
}

void GUIComponentTextBox::SetNumber(uint32_t number)
{
    const std::string text = std::to_string(number);
    // A counter can be set every frame: an unchanged number keeps both the layout and the scroll
    // position.
    if (mText == text)
        return;
    mText = text;
    ResetScroll();
    mIsDirty = true;
}

std::string GUIComponentTextBox::GroupedNumber(uint32_t number)
{
    std::string digits = std::to_string(number);
    // Works from the end, so an insertion never shifts a place still to come: 1234567 becomes
    // 1234,567 and then 1,234,567. Up to three digits get no comma.
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, 1, ',');
    return digits;
}

void GUIComponentTextBox::AppendNumberText(uint32_t number)
{
    mText += GroupedNumber(number);
    mIsDirty = true;
}

void GUIComponentTextBox::InsertCharacter(char character, int32_t position)
{
    // The position counts bytes, not characters. A negative one or one past the end appends.
    const size_t at = position < 0 ? mText.size() : std::min(static_cast<size_t>(position), mText.size());
    mText.insert(at, 1, character);
    OnTextChanged();
}

void GUIComponentTextBox::RemoveCharacterAt(int32_t index)
{
    if (mText.empty())
        return;
    // The index counts bytes too, and a negative one means the last byte. An index past the end
    // removes nothing.
    const size_t target = index < 0 ? mText.size() - 1 : static_cast<size_t>(index);
    if (target >= mText.size())
        return;
    size_t start = 0;
    // Walks from lead byte to lead byte so that a whole character goes, whichever of its bytes was
    // meant. If a two-byte letter follows \"a\", indexes 1 and 2 both remove that letter.
    while (start < mText.size())
    {
        const size_t length = Utf8LeadByteLength(static_cast<unsigned char>(mText[start]));
        if (target < start + length)
        {
            mText.erase(start, length);
            mIsDirty = true;
            return;
        }
        start += length;
    }
}

void GUIComponentTextBox::ClearText()
{
    // The segments go with the text, so the box is blank at once without a new layout.
    mText.clear();
    mSegments.clear();
    mGraftFormatStack.clear();
}

void GUIComponentTextBox::SetLocalizedDisplayName(const char* textId)
{
    mTextId = textId != nullptr ? textId : "";
    // Just one of mDisplayNameId and mDescriptionId is set at a time, which is how
    // RefreshLocalizedText knows what to look up again.
    mDisplayNameId = mTextId;
    mDescriptionId.clear();
    if (const TextData* record = GameDataManager::GetTextData(mTextId.c_str()))
        mLastCharacterLimit = static_cast<uint64_t>(std::max<int64_t>(record->DisplayNameMaxLength, 0));
    SetTextOrHide(GameDataManager::GetDisplayName(mTextId.c_str()));
}

void GUIComponentTextBox::SetLocalizedDescription(const char* textId)
{
    mTextId = textId != nullptr ? textId : "";
    mDescriptionId = mTextId;
    mDisplayNameId.clear();
    if (const TextData* record = GameDataManager::GetTextData(mTextId.c_str()))
        mLastCharacterLimit = static_cast<uint64_t>(std::max<int64_t>(record->DescriptionMaxLength, 0));
    SetTextOrHide(GameDataManager::GetDescription(mTextId.c_str()));
}

void GUIComponentTextBox::SetTextOrHide(const char* text)
{
    if (text == nullptr || text[0] == '\0')
    {
        // The layout is not marked dirty, so segments that were up to date remain to be drawn
        // while the opacity runs out. With mText empty, the same text set later counts as new.
        mText.clear();
        SetTargetOpacityZero();
        return;
    }
    SetTargetOpacityFull();
    SetText(text);
    Show();
}

void GUIComponentTextBox::RefreshLocalizedText()
{
    // A text id without a description id means a display name, which also covers labels whose
    // owner wrote only mTextId. With neither id the record's own texts are used, otherwise the
    // description.
    if (!mTextId.empty() && mDescriptionId.empty())
        SetText(GameDataManager::GetDisplayName(mTextId.c_str()));
    else if (mTextId.empty() && mDescriptionId.empty())
        RefreshText();
    else
        SetText(GameDataManager::GetDescription(mTextId.c_str()));
}

void GUIComponentTextBox::RefreshFontForLanguage()
{
    if (!mData.HasData)
        return;
    // The record's font is set first and stays in use when the language is not English but the
    // record names no other font.
    SetFont(mData.Font);
    if (Language::sCurrent.mCode != Language::kEnglish && !mData.NonEnglishFont.empty())
        SetFont(mData.NonEnglishFont);
}

void GUIComponentTextBox::SetLuaValue(const char* name, const Value& value)
{
    VEL_ASSERT_MSG(value.GetType() != TypeId::None, "Unknown luaValue being assigned to %s", name ? name : "");
    if (name == nullptr || name[0] == '\0')
        return;
    mLuaValues[name] = value;
    // The markup may print the value, so the segments built with the old one are out of date.
    mIsDirty = true;
}

const std::vector<TextSegment>& GUIComponentTextBox::GetLines()
{
    if (!mIsDirty)
        return mSegments;
    mSmallFontFrames = 0;
    // Cleared before the build, so that a nested call returns at once instead of starting over,
    // and a change made during the build stays marked.
    mIsDirty = false;
    mSegments.clear();
    mGraftFormatStack.clear();
    mContentWidth = 0.0f;
    mContentHeight = 0.0f;
    if (mText.empty())
        return mSegments;
    // The box's named values are script globals while its markup reads them; a box without values
    // of its own (a tooltip) reads those of the boxes of the thing whose tooltip the HUD shows.
    if (mUsesLuaValues && ScriptManager::LuaInterface.IsValid())
    {
        const LuaTable globals = ScriptManager::LuaInterface.GetGlobals();
        if (!mLuaValues.empty())
        {
            for (const auto& [name, value] : mLuaValues)
                globals.SetValue(name.c_str(), value);
        }
        else if (const std::vector<GUIComponentTextBox*>* boxes = TooltipThingTextBoxes())
        {
            // When several boxes name the same value, the last one in the list wins.
            for (const GUIComponentTextBox* box : *boxes)
            {
                for (const auto& [name, value] : box->mLuaValues)
                    globals.SetValue(name.c_str(), value);
            }
        }
    }
    BuildSegments(mText, mSegments);
    for (size_t i = 0; i < mSegments.size(); ++i)
    {
        // A line counts once, with the height of its first segment. Three segments of height 20,
        // of which only the third starts a new line, give 40.
        if (i == 0 || mSegments[i].mNewLine)
            mContentHeight += GetSegmentLineHeight(mSegments[i]);
    }
    return mSegments;
}

const std::vector<TextSegment>& GUIComponentTextBox::RelayoutAndGetLines()
{
    mIsDirty = true;
    return GetLines();
}

void GUIComponentTextBox::ClearLayout()
{
    // The text stays but the box shows nothing until something marks it dirty and GetLines builds
    // it again.
    mSegments.clear();
    mGraftFormatStack.clear();
}

char GUIComponentTextBox::GetCharacterAt(int32_t index, bool& isIcon) const
{
    isIcon = false;
    if (index < 0)
        return 0;
    // The index runs on across segments: with \"ab\" and \"cd\", index 2 gives 'c'. For a longer
    // character only its first byte is returned, and 0 stands for an index outside the text.
    auto remaining = static_cast<size_t>(index);
    for (const TextSegment& segment : mSegments)
    {
        const std::string& text = segment.mText;
        // The maximum guarantees a step of at least one byte, so the loop always ends.
        for (size_t at = 0; at < text.size(); at = std::max(at + 1, Utf8NextCharStart(text.data(), text.size(), at)))
        {
            if (remaining-- == 0)
            {
                isIcon = text.find('@') != std::string::npos;
                return text[at];
            }
        }
    }
    return 0;
}

int32_t GUIComponentTextBox::CountNewLines() const
{
    return static_cast<int32_t>(
        std::count_if(mSegments.begin(), mSegments.end(), [](const TextSegment& s) { return s.mNewLine; }));
}

float GUIComponentTextBox::GetLineWidth(size_t first) const
{
    float width = 0.0f;
    for (size_t i = first; i < mSegments.size(); ++i)
    {
        // The first segment may itself carry the new-line mark, so only a later one ends the line.
        // The result is the largest mLineWidth on the line, not a sum.
        if (i > first && mSegments[i].mNewLine)
            break;
        width = std::max(width, mSegments[i].mLineWidth);
    }
    return width;
}

Rectangle GUIComponentTextBox::GetTextRect()
{
    // Reads the layout as it stands and does not build it. After a change of text the content
    // width is 0 until GetLines has run.
    if (mSegments.empty() || !ShouldDraw())
        return Rectangle();
    // The record's height comes first, then the measured content, then an estimate from the number
    // of lines.
    float height = mData.Height;
    if (height <= 0.0f)
        height = mContentHeight;
    if (height == 0.0f)
        height = GetLineHeight() * static_cast<float>(CountNewLines() + 1);
    const Vector2 position = GetPosition();
    Rectangle rect(static_cast<int32_t>(position.x + mData.TextOffsetX),
                   static_cast<int32_t>(position.y + mData.TextOffsetY), static_cast<int32_t>(mContentWidth),
                   static_cast<int32_t>(height));
    // The position is the left edge, the right edge or the middle of the text: at x 400 a text 100
    // wide starts at 400, 300 or 350.
    const Justification justification = mData.GetTextJustification();
    if (justification == Justification::RIGHT)
        rect.x = static_cast<int32_t>(static_cast<float>(rect.x) - static_cast<float>(rect.width));
    else if (justification == Justification::CENTER)
        rect.x = static_cast<int32_t>(static_cast<float>(rect.x) - static_cast<float>(rect.width) / 2.0f);
    // Anything but TOP is centred on the position.
    if (mData.VerticalJustification != VerticalJustification::TOP)
        rect.y = static_cast<int32_t>(static_cast<float>(rect.y) - static_cast<float>(rect.height) / 2.0f);
    return rect;
}

float GUIComponentTextBox::GetTextScale()
{
    return GetTextScale(mFontHandle);
}

float GUIComponentTextBox::GetTextScale(const FontHandle& handle)
{
    // The factors multiply: a scale of 2, a font ratio of 0.5 and a modifier of 1.2 give 1.2, and
    // an owner at 1.5 makes it 1.8. The record's language modifier counts only outside English.
    float scale = mScale * handle.mRatio * mScaleModifier;
    if (mAttachedThing != nullptr && mData.ScaleWithOwner)
        scale *= mAttachedThing->GetScale();
    if (Language::sCurrent.mCode != Language::kEnglish)
        scale *= mData.GetScaleModifier(Language::sCurrent.mCode);
    return scale;
}

float GUIComponentTextBox::GetSymbolScale()
{
    // Works on a copy of the handle with the English font's ratio, so the ratio of the current
    // language's font does not resize symbols. The other factors still apply.
    FontHandle english = mFontHandle;
    english.mRatio = mFontHandle.mEnglishFontRatio;
    return GetTextScale(english);
}

float GUIComponentTextBox::GetLineHeight()
{
    // Without fonts the height is 0, which callers must expect.
    const SpriteFont* font = Fonts::IsInitialized() ? Fonts::GetSpriteFont(mFontHandle) : nullptr;
    return font != nullptr ? static_cast<float>(font->mLineSpacing) * GetTextScale() : 0.0f;
}

float GUIComponentTextBox::GetSegmentLineHeight(const TextSegment& segment)
{
    if (segment.mFixedLineHeight != 0.0f)
        return segment.mFixedLineHeight;
    float height = mData.LineSpacingTop + GetLineHeight() + mData.LineSpacingBottom;
    // A segment formatted by another box takes the taller of the two line heights, so neither is
    // cut: 2 + 20 + 2 against 0 + 30 + 0 gives 30.
    if (segment.mFormat != nullptr && segment.mFormat != this)
    {
        GUIComponentTextBox& format = *segment.mFormat;
        height =
            std::max(height, format.mData.LineSpacingTop + format.GetLineHeight() + format.mData.LineSpacingBottom);
    }
    return height;
}

float GUIComponentTextBox::GetMaxScroll() const
{
    // Content of 300 in a height of 100 can scroll by 200, so the offset runs from -200 to 0.
    // Content that fits gives 0.
    return std::max(0.0f, mContentHeight - mData.Height);
}

void GUIComponentTextBox::ScrollBy(float delta)
{
    // Leaving early on 0 also skips the clamp, so an offset outside the range is eased back by
    // SpringBack rather than snapped.
    if (delta == 0.0f)
        return;
    mScrollOffset = std::clamp(mScrollOffset + delta, -GetMaxScroll(), 0.0f);
}

void GUIComponentTextBox::SetScrollFraction(float fraction)
{
    // 0 is the top and 1 the bottom: with 200 to scroll, 0.25 gives an offset of -50.
    mScrollOffset = std::clamp(-GetMaxScroll() * fraction, -GetMaxScroll(), 0.0f);
}

void GUIComponentTextBox::ResetScroll()
{
    // The target and timer are reset with the offset; otherwise auto-scroll would head for the old
    // target at once.
    mAutoScrollTarget = 0.0f;
    mAutoScrollTimer = 0.0f;
    mScrollOffset = 0.0f;
}

void GUIComponentTextBox::Update(float seconds)
{
    GUIComponentBox::Update(seconds);
    mTimeSinceDrawn += seconds;
    const Color target = mData.GetTargetColor();
    // A negative channel means that the record sets no target colour.
    const bool hasTarget = mData.RedTarget >= 0.0f && mData.GreenTarget >= 0.0f && mData.BlueTarget >= 0.0f;
    if (mData.ColorChangeSpeed > 0.0f && hasTarget && target != mColor && mTextColor != target)
        mTextColor = Color::MoveTowards(mTextColor, target, mData.ColorChangeSpeed * seconds);
    // While the scale is moving the lines have to be laid out again, but a single segment is
    // spared. This comes before the reveal, which therefore pauses as long as the box is dirty.
    if (mScaleTarget != mScaleModifier && mSegments.size() >= 2)
        mIsDirty = true;
    if (!mIsDirty && !mSegments.empty())
        mRevealClock += seconds;
    mWasFullyShown = mIsFullyShown;
    UpdateTypewriter(seconds);
    // A box that cannot be seen is neither laid out nor scrolled; its dirty flag waits until it
    // shows again.
    if (mIsHidden || mOpacity <= 0.0f || mScale <= 0.0f || mScaleTarget <= 0.0f)
        return;
    GetLines();
    if (mData.AutoScrollSpeed <= 0.0f)
    {
        SpringBack(seconds);
        return;
    }
    // Without line fading, an overflow of up to one line does not start scrolling. Content of 120
    // with lines of 20 in a height of 100 stays still, but scrolls with line fading.
    const float visible = mContentHeight - (mData.UseLineFading ? 0.0f : GetLineHeight());
    if (visible > mData.Height)
        UpdateAutoScroll(seconds);
}

float GUIComponentTextBox::RevealDelay(int32_t next)
{
    bool revealedIsIcon = false;
    bool nextIsIcon = false;
    // The pause depends on the character just shown and on the one to come. In \"Hi, you\" the
    // comma's interval passes before the space appears.
    const char revealed = GetCharacterAt(next - 1, revealedIsIcon);
    const char following = GetCharacterAt(next, nextIsIcon);
    float delay = mData.CharacterFadeInterval;
    // An icon follows without any pause.
    if (nextIsIcon)
    {
        delay = 0.0f;
    }
    else if (following != '\\' && following != '"')
    {
        switch (revealed)
        {
        case ',':
            delay = mData.CommaFadeInterval;
            break;
        case '.':
            delay = following == '.' ? mData.RepeatPeriodFadeInterval : mData.PeriodFadeInterval;
            break;
        case ':':
            delay = mData.ColonFadeInterval;
            break;
        case '?':
            delay = mData.QuestionFadeInterval;
            break;
        case '!':
            delay = mData.ExclamationFadeInterval;
            break;
        default:
            break;
        }
    }
    return delay * mData.CharacterIntervalMultiplier;
}

void GUIComponentTextBox::UpdateTypewriter(float seconds)
{
    // Goes by the state of the last frame, saved in Update. Without a positive interval no times
    // are stamped here.
    if (mWasFullyShown || mIsDirty || mSegments.empty() || !mData.HasData || mData.CharacterFadeInterval <= 0.0f)
        return;
    mRevealCountdown -= seconds;
    // A long frame shows several characters. With an interval of 0.02, a countdown of 0 and a
    // frame of 0.05, the countdown goes from -0.05 to -0.03, -0.01 and 0.01, so three appear.
    // Adding the delay instead of assigning it keeps the remainder, so the pace does not depend on
    // the frame rate.
    while (mRevealCountdown <= 0.0f && mRevealedCount < static_cast<int32_t>(mRevealTimes.size()))
    {
        mRevealTimes[static_cast<size_t>(mRevealedCount)] = mRevealClock;
        ++mRevealedCount;
        mRevealCountdown += RevealDelay(mRevealedCount);
    }
}

void GUIComponentTextBox::SpringBack(float seconds)
{
    // The step is capped at the limit, so the offset cannot overshoot: with a limit of -200 and
    // steps of 20, -230 goes to -210 and then -200. Inside the range nothing moves.
    const float limit = -GetMaxScroll();
    const float step = mSpringBackSpeed * seconds;
    if (mScrollOffset < limit)
        mScrollOffset = std::min(limit, mScrollOffset + step);
    else if (mScrollOffset > 0.0f)
        mScrollOffset = std::max(0.0f, mScrollOffset - step);
}

void GUIComponentTextBox::UpdateAutoScroll(float seconds)
{
    // The timer runs only while the text rests on its target. Once the delay has passed, the next
    // target is chosen, or the text starts again from the top.
    if (mAutoScrollTimer > mData.AutoScrollDelay)
    {
        if (mContentHeight - mData.Height + mScrollOffset > 0.0f)
        {
            // Content of 300 in a height of 100 scrolls to 200 in one go.
            mAutoScrollTarget = mContentHeight - mData.Height;
            if (mData.VerticalJustification == VerticalJustification::CENTER)
            {
                const int32_t lines = std::max(CountNewLines() + 1, mLineCount);
                // Centred text moves on one line at a time: content of 300 in 10 lines advances by
                // 30, then rests again.
                mAutoScrollTarget = std::fabs(mScrollOffset) + mContentHeight / static_cast<float>(lines);
            }
            mAutoScrollTimer = 0.0f;
        }
        else if (mLoopAutoScroll)
        {
            ResetScroll();
        }
    }
    // The target is a positive distance and the offset a negative one, hence the absolute value.
    // The minimum below makes the last step land exactly on the target.
    const float remaining = mAutoScrollTarget - std::fabs(mScrollOffset);
    if (remaining > 0.0f)
        mScrollOffset -= std::min(remaining, mData.AutoScrollSpeed * seconds);
    else
        mAutoScrollTimer += seconds;
}

}  // namespace vel
