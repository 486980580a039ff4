// Drawing a text box: its laid-out segments become one text drawable each (one per character
// while a typewriter fade runs) and one sprite per icon or control glyph. Lines start by the text
// justification, the block is centred vertically when asked, segments far outside the bounds are
// culled, scissoring and marquees clip, and text drawn too small or longer than its limit is
// reported. Only records draw commands: the render thread draws them later.
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/IGUIComponentContainer.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/TextTokenizer.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/SpriteFont.h"
#include "Code/Things/Thing.h"

#include <algorithm>
#include <cmath>

namespace vel
{
namespace
{

// Pixels added on each side of the clip rectangle, so its width and height grow by twice this. The
// line fading in Draw uses the same distance as plain numbers (-2 and +4); change them together.
constexpr int32_t kScissorMargin = 2;
constexpr float kOwnerHeightFactor = 1.154701f;
// Compared with two thirds of the scaled font size, not with the size itself: 18 at scale 1 gives
// 12 and counts as too small, 20 gives 13.3 and passes.
constexpr float kMinFontHeightPixels = 13.0f;
// Counts small segments drawn, not frames: a box with three of them gets from 0 to 60 in 20 draws.
constexpr int64_t kSmallFontReportFrames = 60;
constexpr Color kSmallFontOutline{255, 0, 0, 255};
constexpr Color kCaretColour{255, 165, 0, 255};
constexpr Color kDebugScissorColour{0, 128, 0, 127};

Color ChannelsOf(float red, float green, float blue, float alpha)
{
    return Color::FromFloats(alpha, blue, green, red);
}

// A negative channel marks the colour as not set. Zero counts as set, so black (0, 0, 0) is a
// usable colour.
bool IsSet(float red, float green, float blue)
{
    return red >= 0.0f && green >= 0.0f && blue >= 0.0f;
}

// Truncates each channel: 0 to 255 at t = 0.5 gives 127. Keep t within 0 and 1, since outside it a
// channel can leave the range of uint8_t before the cast.
Color Lerp(Color from, Color to, float t)
{
    auto mix = [t](uint8_t a, uint8_t b) {
        return static_cast<uint8_t>(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t);
    };
    return Color(mix(from.Red(), to.Red()), mix(from.Green(), to.Green()), mix(from.Blue(), to.Blue()),
                 mix(from.Alpha(), to.Alpha()));
}

// Digits, blanks and signs only: numbers may be small.
bool IsNumberText(const std::string& text)
{
    // An empty text passes as a number, and so do "12 000" and "-5"; "1.5" and "50%" do not.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-'; });
}

size_t CountCharacters(const std::string& text)
{
    size_t count = 0;
    // The step is cut to the bytes left, so a character broken off at the end of the text counts
    // as one and the index stops exactly at the size.
    for (size_t at = 0; at < text.size();
         at += std::min<size_t>(Utf8CharLength(static_cast<uint8_t>(text[at])), text.size() - at))
        ++count;
    return count;
}

// The height at which an inline icon of a text line is centred: the middle of the ink of the
// font's capitals ("H"), not the middle of the line's cell, whose lower part (descenders and the
// line gap) would drop the icon below the words beside it. A font without "H" centres it in the cell.
float InlineIconCentreY(const SpriteFont& font, const TextDrawable& line)
{
    // mPosition is where the origin lands and mOrigin is in unscaled font units, so the scaled
    // origin is taken off to get the top of the cell. With top 100, an "H" cropped 6 down, 20 high
    // and at scale 0.5, the centre is 100 + (6 + 10) * 0.5 = 108.
    const float top = line.mPosition.y - line.mOrigin.y * line.mScale;
    SpriteFontGlyph capital;
    if (font.GetGlyph("H", capital) && capital.mBounds.height > 0)
        return top + (static_cast<float>(capital.mCropping.y) + static_cast<float>(capital.mBounds.height) * 0.5f) *
                         line.mScale;
    return top + static_cast<float>(font.mLineSpacing) * 0.5f * line.mScale;
}

struct SegmentDraw
{
    TextDrawable mDrawable;
    SpriteFont* mFont = nullptr;
    GUIComponentTextBox* mFormat = nullptr;
    FontHandle mHandle;
    Color mSegmentColour;
    int32_t mWholeIndex = 0;  // index in the whole text of the segment's first character
};

}  // namespace

// Walks the segments once with a pen: a new line resets its x and lowers its y, and mAdvance moves
// it along the line. Style is picked per segment, then DrawSegment submits the drawables. The walk
// also renews mLineCount, mActualCharCount and mContentHeight, and the next draw centres its block
// with that line count and height.
void GUIComponentTextBox::Draw()
{
    if (!ShouldDraw())
        return;
    const Rectangle previousScissor = DrawManager::GetScissor();
    const Rectangle bounds = GetBounds();
    // Assumed true until DrawSegment meets a character or icon that is still fading in and clears
    // it.
    mIsFullyShown = true;
    // Rebuilds the segments when the text is dirty, so it has to come before mSegments is read.
    GetLines();
    if (mSegments.empty())
        return;

    bool clipped = false;
    if (mData.UseScissoring)
    {
        const Rectangle clip(bounds.x - kScissorMargin + static_cast<int32_t>(mData.TextOffsetX),
                             bounds.y - kScissorMargin + static_cast<int32_t>(mData.TextOffsetY),
                             bounds.width + 2 * kScissorMargin, bounds.height + 2 * kScissorMargin);
        if (ConfigOptions::DebugDrawScissorRects && bounds.width < 1920 && bounds.height < 1080)
            DrawManager::DrawRectangle(ToRectangleF(clip), kDebugScissorColour);
        // The scissor is changed only between End and Begin, here, for the marquee and when it is
        // put back. Nothing returns between this point and the restore at the end; an early return
        // added there would leave the clip on for whatever is drawn next.
        DrawManager::End();
        DrawManager::SetScissor(clip);
        DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
        clipped = true;
    }

    const float ownerAlpha = GetOwnerAlpha();
    Vector2 pen = GetPosition() + Vector2(0.0f, mScrollOffset) + mStackOffset;
    if (mAttachedThing != nullptr && mData.LocationZWithOwner)
        pen.y -= mAttachedThing->GetZLocation() * kOwnerHeightFactor;
    pen = pen + Vector2(mData.TextOffsetX, mData.TextOffsetY);
    // The pen goes to the middle of the first line, because each drawable's origin follows the
    // same vertical justification. With 60 of content in three lines it moves up 30 and down 10,
    // ending 20 above the anchor. Height and mLineCount can still be those of the last draw, so
    // mLineCount must not be reset before this.
    if (mData.VerticalJustification == VerticalJustification::CENTER)
    {
        pen.y -= mContentHeight * 0.5f;
        if (mContentHeight > 0.0f)
            pen.y += (mContentHeight / static_cast<float>(std::max(CountNewLines() + 1, mLineCount))) / 2.0f;
    }
    // Kept apart from the moving pen: every line start is reckoned from its x, and the content
    // height from its y.
    const Vector2 origin = pen;
    const Justification justification = mData.GetTextJustification();
    auto lineStart = [&](size_t first) {
        const float width = GetLineWidth(first);
        if (justification == Justification::RIGHT)
            return origin.x - width;
        if (justification == Justification::CENTER)
            return origin.x - width / 2.0f;
        return origin.x;
    };
    pen.x = lineStart(0);
    mLineCount = 1;
    mActualCharCount = 0;

    float marquee = 0.0f;
    if (mData.MarqueeSpeed != 0.0f)
    {
        float widest = 0.0f;
        for (const TextSegment& segment : mSegments)
            widest = std::max(widest, segment.mLineWidth);
        const float speed = std::fabs(mData.MarqueeSpeed);
        if (widest > 0.0f)
        {
            // The remainder lies from 0 up to twice the widest line, so the shift runs from
            // -widest to just below +widest: with a width of 100, a remainder of 30 gives -70 and
            // 170 gives +70. A negative MarqueeSpeed mirrors the direction.
            marquee = std::fmod(mMarqueeOffset * speed, 2.0f * widest) - widest;
            if (mData.MarqueeSpeed < 0.0f)
                marquee = -marquee;
            // The offset moves on by one step per draw, not by elapsed time, so a box that is not
            // drawn keeps its place.
            mMarqueeOffset = std::fmod(mMarqueeOffset + speed, 2.0f * widest);
        }
        float top = pen.y;
        float height = mContentHeight;
        if (mData.VerticalJustification == VerticalJustification::CENTER && mContentHeight > 0.0f)
        {
            const float half = (mContentHeight / static_cast<float>(std::max(mLineCount, 1))) / 2.0f;
            top -= half;
            height += half;
        }
        DrawManager::End();
        // This rectangle is as wide as the widest line and is passed as it is, not intersected
        // with the UseScissoring clip set above.
        DrawManager::SetScissor(Rectangle(static_cast<int32_t>(pen.x), static_cast<int32_t>(top),
                                          static_cast<int32_t>(widest), static_cast<int32_t>(height)));
        DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
        clipped = true;
    }

    int32_t wholeIndex = 0;
    Color previousColour;
    Color previousDrawable;
    float lastHeight = 0.0f;
    for (size_t k = 0; k < mSegments.size(); ++k)
    {
        const TextSegment& segment = mSegments[k];
        GUIComponentTextBox* format = segment.mFormat != nullptr ? segment.mFormat : this;
        GUIComponentTextBox* graft = segment.mGraftFormat;
        // After this a graft can still be null, when the segment has none and formatters are
        // honoured, so later uses test it first.
        if (mData.IgnoreFormatters)
            format = graft = this;
        const bool spoiler =
            mData.SpoilerBlock || format->mData.SpoilerBlock || (graft != nullptr && graft->mData.SpoilerBlock);
        const float h = GetSegmentLineHeight(segment);
        lastHeight = h;
        // Reads the pen as it stands at each call. With bounds from 100 to 150 and a margin of 40,
        // a pen between 60 and 190 passes. World-space boxes and boxes without a height are not
        // culled.
        auto inside = [&](float margin) {
            return mIsInWorldSpace || bounds.height == 0 ||
                   (static_cast<float>(bounds.y) - margin <= pen.y &&
                    pen.y <= static_cast<float>(bounds.y + bounds.height) + margin);
        };
        // Runs before the segment's new line is added to the pen, so the margin is two line
        // heights; the tighter test before DrawSegment sees the moved pen and uses one.
        if (!inside(2.0f * h))
        {
            // A culled line still takes its height, otherwise the lines below would slide up and
            // mContentHeight would come out short.
            if (segment.mNewLine)
                pen.y += h;
            continue;
        }
        // The selection format replaces the segment's own for style, colour and scale. A missing
        // element or one of another type is reported and the segment keeps its format; the type
        // check has to precede the static_cast.
        if (mIsSelected && !mData.SelectionFormat.empty() && mContainer != nullptr)
        {
            GUIComponent* selected = mContainer->GetComponent(mData.SelectionFormat);
            if (selected == nullptr)
                VEL_REPORT("comp != nullptr", nullptr, "Format '%s' is not an element on the screen. (TextBox: %s )",
                           mData.SelectionFormat.c_str(), mText.c_str());
            else if (selected->GetComponentType() != TYPE_GUI_TEXT_BOX)
                VEL_REPORT("comp->GetComponentType() == EGuiComponentType::TYPE_GUI_TEXT_BOX", nullptr,
                           "Format '%s' is not a TextBox element (it needs to be). (TextBox:  %s )",
                           mData.SelectionFormat.c_str(), mText.c_str());
            else
                format = static_cast<GUIComponentTextBox*>(selected);
        }
        SegmentDraw draw;
        draw.mFormat = format;
        // The font stays the segment's own, even where SelectionFormat has replaced the format
        // that supplies the style.
        draw.mHandle = GetSegmentFont(segment);
        draw.mFont = Fonts::IsInitialized() ? Fonts::GetSpriteFont(draw.mHandle) : nullptr;
        if (draw.mFont == nullptr)
            continue;
        const ComponentData& style = format->mData;
        TextDrawable& drawable = draw.mDrawable;
        drawable.mFont = draw.mFont;
        drawable.mShadowOffset = Vector2(style.ShadowOffsetX, style.ShadowOffsetY);
        drawable.mDepth = mDrawDepth;
        drawable.mOutlineThickness = style.OutlineThickness;
        drawable.mShadowBlur = style.ShadowBlur;
        drawable.mShadowColor = ChannelsOf(style.ShadowRed, style.ShadowGreen, style.ShadowBlue, style.ShadowAlpha);
        drawable.mOutlineColor = ChannelsOf(style.TextOutlineRed, style.TextOutlineGreen, style.TextOutlineBlue, 1.0f);
        drawable.mMarquee = mData.MarqueeSpeed != 0.0f ? 1 : 0;
        drawable.mSpoiler = spoiler && !mSpoilerRevealed ? 1 : 0;
        drawable.mScreenSpace = mIsInWorldSpace ? 0 : 1;
        const float textScale = format->GetTextScale(draw.mHandle);
        float scale = textScale;
        Vector2 size = draw.mFont->MeasureString(segment.mText) * scale;
        // A following segment with an advance continues this line, so its width is added before
        // the line is compared with DynamicLineScaleWidth.
        if (k + 1 < mSegments.size() && mSegments[k + 1].mAdvance > 0.0f)
            size.x += MeasureSegmentText(mSegments[k + 1], mSegments[k + 1].mText);
        if (mData.DynamicLineScaleWidth > 0.0f && mData.DynamicLineScaleWidth < size.x)
            scale *= mData.DynamicLineScaleWidth / size.x;
        drawable.mScale = scale;
        if (segment.mNewLine)
        {
            pen.x = lineStart(k);
            pen.y += h;
            ++mLineCount;
        }
        // DrawSegment moves the drawable and not the pen, so mAdvance has to be the step from the
        // start of the segment before. With a line start of 100 and advances of 0 and 40, the
        // segments begin at 100 and 140.
        pen.x += segment.mAdvance;

        // Later choices win: the format's colour, then the graft's unless that is plain white
        // (which counts as no colour), then the disabled colour, or the selected one when the
        // disabled colour does not apply.
        Color colour = format->mTextColor;
        if (graft != nullptr && graft != format && graft->mTextColor != Color(255, 255, 255, 255))
            colour = graft->mTextColor;
        if (mIsDisabled && IsSet(mData.DisabledTextRed, mData.DisabledTextGreen, mData.DisabledTextBlue))
            colour = ChannelsOf(mData.DisabledTextRed, mData.DisabledTextGreen, mData.DisabledTextBlue,
                                mData.DisabledTextAlpha);
        else if (mIsSelected && IsSet(mData.SelectedTextRed, mData.SelectedTextGreen, mData.SelectedTextBlue))
            colour = ChannelsOf(mData.SelectedTextRed, mData.SelectedTextGreen, mData.SelectedTextBlue,
                                mData.SelectedTextAlpha);
        float alpha = static_cast<float>(colour.Alpha()) / 255.0f * mOpacity * ownerAlpha;
        // Fades by the share of the line that sticks out: with top at 98, a pen at 88 and a height
        // of 20, the alpha is multiplied by 1 - 10 / 20 = 0.5. A line wholly outside would go
        // negative, hence the clamp; the height check keeps the division from zero.
        if (mData.UseLineFading && size.y > 0.0f)
        {
            const auto top = static_cast<float>(bounds.y + static_cast<int32_t>(mData.TextOffsetY) - 2);
            const float bottom = top + static_cast<float>(bounds.height + 4);
            if (pen.y < top)
                alpha *= 1.0f - (top - pen.y) / size.y;
            else if (pen.y + size.y > bottom)
                alpha *= 1.0f - (pen.y + size.y - bottom) / size.y;
            alpha = std::clamp(alpha, 0.0f, 1.0f);
        }
        const bool fadeColourSet = IsSet(mData.CharacterFadeRed, mData.CharacterFadeGreen, mData.CharacterFadeBlue);
        if (k > 0 && !segment.mNewLine && fadeColourSet && colour == previousColour)
            colour = previousDrawable;
        float offset = marquee;
        // Centred text in a font with letter spacing is shifted right by half a spacing: 4 at
        // scale 1 moves it by 2.
        if (draw.mFont->mSpacing > 0.0f && justification == Justification::CENTER)
            offset += draw.mFont->mSpacing * 0.5f * textScale;
        drawable.mPosition = Vector2(pen.x + offset, pen.y);
        drawable.mColor = Color::WithAlpha(colour, alpha);
        // Measured again without the scale because mOrigin is kept in unscaled font units.
        const Vector2 unscaled = draw.mFont->MeasureString(segment.mText);
        drawable.mOrigin =
            Vector2(0.0f, GetAlignmentOffset(unscaled, 0, static_cast<uint8_t>(mData.VerticalJustification)).y);
        draw.mSegmentColour = colour;
        draw.mWholeIndex = wholeIndex;
        const size_t characters = CountCharacters(segment.mText);
        if (inside(h))
        {
            // Numbers and "@" texture paths are exempt from the size check.
            if (IsVisible() && mData.FontSize > 1)
            {
                const float atMinimum = static_cast<float>(draw.mFont->mFontSize) * textScale * 2.0f / 3.0f;
                if (atMinimum < kMinFontHeightPixels && !IsNumberText(segment.mText) &&
                    (segment.mText.empty() || segment.mText[0] != '@'))
                {
                    ++mSmallFontFrames;
                    // Equality makes the report appear once as the counter passes; from the next
                    // small segment on, the box is outlined instead.
                    if (mSmallFontFrames == kSmallFontReportFrames)
                        VEL_REPORT("fontBodyHeightAtMinRes >= kMinFontHeightPixels", nullptr,
                                   "%g px is too small! (min: %g px.)\r\n\r\nData Name: %s\r\nContext: %s", atMinimum,
                                   kMinFontHeightPixels, mData.Name.c_str(), segment.mText.c_str());
                    if (mSmallFontFrames > kSmallFontReportFrames)
                    {
                        const RectangleF r = ToRectangleF(GetTextRect());
                        constexpr float kQuarterTurn = 1.5707963f;
                        DrawManager::DrawRotatedLine(Vector2(r.x, r.y), 0.0f, r.width, 2.0f, kSmallFontOutline, true);
                        DrawManager::DrawRotatedLine(Vector2(r.x, r.y + r.height), 0.0f, r.width, 2.0f,
                                                     kSmallFontOutline, true);
                        DrawManager::DrawRotatedLine(Vector2(r.x, r.y), kQuarterTurn, r.height, 2.0f, kSmallFontOutline,
                                                     true);
                        DrawManager::DrawRotatedLine(Vector2(r.x + r.width, r.y), kQuarterTurn, r.height, 2.0f,
                                                     kSmallFontOutline, true);
                    }
                }
            }
            DrawSegment(segment, draw.mDrawable, draw.mFont, draw.mHandle, draw.mFormat, draw.mWholeIndex);
        }
        wholeIndex += static_cast<int32_t>(characters);
        previousColour = colour;
        previousDrawable = drawable.mColor;
    }

    // A limit of 0 means none. With a limit of 20, the 21st character triggers the report, and
    // mLimitReported then holds back repeats. Only characters submitted as text in this draw are
    // counted, so icons and culled segments are left out.
    if (mLastCharacterLimit != 0 && !mLimitReported &&
        static_cast<uint64_t>(mActualCharCount) >= mLastCharacterLimit + 1)
    {
        mLimitReported = true;
        VEL_REPORT("mActualCharCount < (size_t)(mLastCharacterLimit + 1)", nullptr,
                   "%s exceeds character limit (%lu, limit: %ld)", mTextId.c_str(),
                   static_cast<unsigned long>(mActualCharCount), static_cast<long>(mLastCharacterLimit));
    }
    // The pen stands on the last line, so that line's height is added: three lines of 20 give 40 +
    // 20 = 60. lastHeight is taken before culling, so lines outside the bounds count too.
    mContentHeight = (pen.y - origin.y) + lastHeight;
    if (clipped)
    {
        DrawManager::End();
        DrawManager::SetScissor(previousScissor);
        DrawManager::Begin(DrawManager::sGuiEffect, 1, 0, 0);
    }
    // Reached only when there were segments to walk; the early returns above leave the timer
    // running.
    mTimeSinceDrawn = 0.0f;
}

// Gathers plain characters into one run and submits it when an icon, a glyph or the end of the
// text interrupts. The drawable is the caller's own, so its position and colour stay changed after
// the call, and Draw reads that colour for the next segment.
void GUIComponentTextBox::DrawSegment(const TextSegment& segment, TextDrawable& drawable, SpriteFont* font,
                                      const FontHandle& handle, GUIComponentTextBox* format, int32_t wholeIndex)
{
    const float textScale = format->GetTextScale(handle);
    const char* owner = mData.Name.empty() ? "GUIComponentTextBox" : mData.Name.c_str();
    const std::string& text = segment.mText;
    std::string pending;
    auto submitPending = [&]() {
        // Returning on an empty run keeps mText at the last run submitted, which the caret code
        // measures.
        if (pending.empty())
            return;
        drawable.mText = pending;
        mActualCharCount += static_cast<int32_t>(CountCharacters(pending));
        DrawManager::DrawString(drawable);
        drawable.mPosition.x += font->MeasureString(pending).x * drawable.mScale;
        pending.clear();
    };
    // Goes from 0 to 1 over CharacterFadeTime: shown at 1.8 with the clock at 2.0 and a fade time
    // of 0.4, a character has alpha 0.5. Without a fade time or a recorded moment it is all or
    // nothing: 1 once revealed or when no CharacterFadeInterval is set, else 0.
    auto revealAlpha = [&](int32_t index) {
        if (index < mRevealedCount && index < static_cast<int32_t>(mRevealTimes.size()) &&
            mData.CharacterFadeTime > 0.0f)
            return std::clamp((mRevealClock - mRevealTimes[static_cast<size_t>(index)]) / mData.CharacterFadeTime, 0.0f,
                              1.0f);
        return index < mRevealedCount || mData.CharacterFadeInterval <= 0.0f ? 1.0f : 0.0f;
    };
    auto submitSprite = [&](TextureHandle texture, float spriteScale, float alpha) {
        uint32_t index = 0;
        Drawable* sprite = DrawManager::AllocDrawable(index);
        // The sprite is dropped when no drawable is to be had; the callers still step over its
        // width, so the text after it keeps its place.
        if (sprite == nullptr)
            return;
        // A drawable comes back as the frame before left it.
        *sprite = DrawManager::kDefaultDrawable;
        sprite->mTexture = texture;
        sprite->mPosition = Vector4{drawable.mPosition.x, drawable.mPosition.y, 0.0f, 1.0f};
        sprite->mDepth = mDrawDepth;
        PlaceOnScreen(*sprite);
        sprite->mScale = Vector2(spriteScale, spriteScale);
        sprite->mColor = Color::WithAlpha(Color(255, 255, 255, 255), mOpacity * alpha);
        // The origin is the middle of the texture, so callers step half the width before the
        // sprite and half after it.
        sprite->mOrigin =
            Vector2(static_cast<float>(texture.GetWidth()) / 2.0f, static_cast<float>(texture.GetHeight()) / 2.0f);
        // Set after PlaceOnScreen so that the icon's height comes from the font's capitals,
        // whatever the y was before.
        sprite->mPosition.y = InlineIconCentreY(*font, drawable);
        DrawManager::SubmitDrawable(index);
    };

    int32_t revealIndex = wholeIndex;
    for (size_t p = 0; p < text.size();)
    {
        if (text[p] == '@')
        {
            submitPending();
            const size_t end = text.find(' ', p + 1);
            // The path ends at the next space or at the end of the text: "@A/B c" looks up "A/B".
            const std::string path = text.substr(p + 1, end == std::string::npos ? std::string::npos : end - p - 1);
            const HashGuid id = HashGuid::FindString(path);
            if (id.empty())
                VEL_REPORT("!texturePath.empty()", nullptr, "Unknown texture path in string: %s", text.c_str());
            TextureHandle texture;
            if (GameAssetManager::sInstance != nullptr && !id.empty())
                texture = GameAssetManager::sInstance->GetTexture(id, owner);
            const float sigma = mData.TextSymbolScale * format->GetSymbolScale();
            // Cut to whole pixels: a texture 33 wide at a scale of 0.5 takes 16.
            const auto width = static_cast<float>(static_cast<int32_t>(static_cast<float>(texture.GetWidth()) * sigma));
            drawable.mPosition.x += width / 2.0f;
            const float alpha = mWasFullyShown && mIsFullyShown ? 1.0f : revealAlpha(revealIndex);
            if (alpha < 1.0f)
                mIsFullyShown = false;
            if (texture.IsValid())
                submitSprite(texture, sigma, alpha);
            drawable.mPosition.x += width / 2.0f;
            // Nothing after a texture path is drawn from this segment, so a path has to be the
            // last thing in its segment.
            break;
        }
        if (text[p] == '{')
        {
            const std::string* match = nullptr;
            // A brace that begins no registered token falls through and is drawn as an ordinary
            // character.
            for (const std::string& token : sControlTokens)
            {
                if (text.compare(p, token.size(), token) == 0)
                {
                    match = &token;
                    break;
                }
            }
            if (match != nullptr)
            {
                // The run before the glyph goes out first, which also brings the drawable's x to
                // the end of that run.
                submitPending();
                // The control's glyph at the width the layout gave it; a blank key cap carries
                // the key's name, centred over it in the segment's font.
                const ControlIcon icon = GetControlIcon(*match, owner);
                const TextureHandle texture = icon.mTexture;
                const float sigma = format->mData.TextSymbolScale * format->GetSymbolScale() * icon.mScale;
                const float width = static_cast<float>(texture.GetWidth()) * sigma;
                drawable.mPosition.x += width / 2.0f;
                const float alpha = mWasFullyShown ? 1.0f : revealAlpha(revealIndex);
                if (texture.IsValid())
                    submitSprite(texture, sigma, alpha);
                if (texture.IsValid() && !icon.mLabel.empty())
                {
                    // Works on a copy, so centring the name does not move the drawable. The x is
                    // the middle of the key cap here: a name 30 wide at 200 starts at 185.
                    TextDrawable label = drawable;
                    label.mText = icon.mLabel;
                    label.mPosition.x -= font->MeasureString(icon.mLabel).x * drawable.mScale / 2.0f;
                    label.mColor =
                        Color::WithAlpha(drawable.mColor, static_cast<float>(drawable.mColor.Alpha()) / 255.0f * alpha);
                    DrawManager::DrawString(label);
                }
                drawable.mPosition.x += width / 2.0f;
                p += match->size();
                // The whole token counts as one step of the typewriter, however many bytes it has.
                ++revealIndex;
                continue;
            }
        }
        const size_t length = std::min<size_t>(Utf8CharLength(static_cast<uint8_t>(text[p])), text.size() - p);
        // Without a CharacterFadeTime, characters join the run; with one, each needs its own
        // colour and alpha and so becomes a drawable of its own.
        if (mData.CharacterFadeTime <= 0.0f)
        {
            pending.append(text, p, length);
        }
        else
        {
            pending.assign(text, p, length);
            const float f = revealAlpha(revealIndex);
            // The colour may run ahead of the alpha: with a lag value of 2, a character at f =
            // 0.25 is half way to its colour, and at f = 0.5 it has reached it.
            const float g = std::clamp(f * mData.CharacterFadeColorLag, 0.0f, 1.0f);
            if (f < 1.0f)
                mIsFullyShown = false;
            Color colour = drawable.mColor;
            if (IsSet(mData.CharacterFadeRed, mData.CharacterFadeGreen, mData.CharacterFadeBlue))
                colour =
                    Lerp(ChannelsOf(mData.CharacterFadeRed, mData.CharacterFadeGreen, mData.CharacterFadeBlue, 1.0f),
                         colour, g);
            drawable.mColor = Color::WithAlpha(colour, static_cast<float>(drawable.mColor.Alpha()) / 255.0f * f);
            submitPending();
        }
        p += length;
        ++revealIndex;
    }
    // Sends the run still gathered when the text ends without an icon.
    submitPending();

    if (mCaretIndex >= 0 && mCaretIndex >= wholeIndex && mActualCharCount >= mCaretIndex)
    {
        const size_t prefix = std::min(static_cast<size_t>(mCaretIndex - wholeIndex), drawable.mText.size());
        const Vector2 measured = font->MeasureString(std::string_view(drawable.mText).substr(0, prefix)) * textScale;
        // Blinks by draws, not by time: counts 1 to 30 show the caret, 31 to 60 draw it with zero
        // alpha, and at 60 the count starts over.
        ++mCaretBlink;
        const Color caret = mCaretBlink <= 30 ? kCaretColour : Color(255, 255, 255, 0);
        if (mCaretBlink > 59)
            mCaretBlink = 0;
        const float height = static_cast<float>(font->mLineSpacing) * textScale;
        DrawManager::DrawRectangle(
            RectangleF(drawable.mPosition.x + measured.x, drawable.mPosition.y - drawable.mOrigin.y, 2.0f, height),
            caret);
    }
}

}  // namespace vel
