/*
 * Manages the pooled text boxes attached to a thing and turns script arguments into changes on
 * them. ModifyTextBox filters the boxes by text id and hands each match to ModifyBox, which sets
 * the text first, then the record's fields, then font, refresh and scroll. Adding or destroying
 * boxes ends by marking the owner changed in the world, while modifying does not. The measuring
 * methods skip boxes that are not drawn and fetch a box's lines before reading its sizes.
 */
#include "Code/Things/Components/TextComponent.h"

#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Systems/TextSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>

namespace vel
{
namespace
{

// The boxes one DestroyTextBoxes call frees; empty between calls.
std::vector<GUIComponentTextBox*> sDestroyScratch;

// A box drawn on a thing is lifted by the thing's height over the ground (as the text draw does).
constexpr float kOwnerHeightFactor = 1.154701f;

void MarkOwnerChanged(Thing* owner)
{
    if (World* world = World::Instance(); world != nullptr && owner != nullptr)
        world->MarkComponentsChanged(owner);
}

InGameUI* FindInGameUI()
{
    // Existence is checked before Instance is asked for, and null tells the caller there is no
    // in-game UI to update.
    if (!App::Exists())
        return nullptr;
    ScreenManager* screens = App::Instance()->GetScreenManager();
    return screens != nullptr ? screens->GetInGameUI() : nullptr;
}

float TextChannelFraction(uint8_t channel)
{
    return static_cast<float>(channel) / 255.0f;
}

// The rectangle of the box's laid-out text as drawn: a box on a thing rises with the thing's
// height, and a box in world space is mapped to the screen.
Rectangle ShownTextRect(GUIComponentTextBox& box)
{
    box.GetLines();
    Rectangle rect = box.GetTextRect();
    // Subtracting from y moves the box up: a height of 100 gives 115 after the fraction is cut.
    // The shift comes before the screen mapping, so for a world-space box it is in world units.
    if (box.mAttachedThing != nullptr && box.mData.LocationZWithOwner)
        rect.y -= static_cast<int32_t>(box.mAttachedThing->GetZLocation() * kOwnerHeightFactor);
    return box.mIsInWorldSpace ? Camera::Instance().WorldToScreenRect(rect) : rect;
}

// RawText wins over the text id, even when its string is empty. Without RawText an empty id leaves
// the box's text as it is. Appending by id adds the looked-up string and keeps the last character
// limit, while replacing by id also takes the limit from the text record.
void ApplyText(GUIComponentTextBox& box, const std::string& text, const ScriptActionArgs& args)
{
    const bool append = args.GetBool("Append", false);
    if (args.HasKey("RawText"))
    {
        const char* raw = args.GetString("RawText", "");
        if (append)
            box.AppendText(raw);
        else
            box.SetText(raw);
        box.mLastCharacterLimit = 0;
        return;
    }
    if (text.empty())
        return;
    const bool description = args.GetBool("UseDescription", false);
    if (append)
    {
        box.AppendText(description ? GameDataManager::GetDescription(text.c_str())
                                   : GameDataManager::GetDisplayName(text.c_str()));
        return;
    }
    const TextData* record = GameDataManager::GetTextData(text.c_str());
    const int64_t limit =
        record == nullptr ? 0 : (description ? record->DescriptionMaxLength : record->DisplayNameMaxLength);
    // The clamp comes before the unsigned cast because a limit of -1 would otherwise become an
    // enormous number. A missing record gives 0.
    box.mLastCharacterLimit = static_cast<uint64_t>(std::max<int64_t>(limit, 0));
    if (description)
        box.SetLocalizedDescription(text.c_str());
    else
        box.SetLocalizedDisplayName(text.c_str());
}

// The order of steps matters: where two keys touch the same thing, the later step has the last
// word. Keys that are absent leave their part of the box alone.
void ModifyBox(GUIComponentTextBox& box, const std::string& text, ScriptActionArgs& args)
{
    const int32_t lineBreaks = args.GetInt("NumLineBreaks", 0);
    // Line breaks go in before the text, so appended text begins after them.
    for (int32_t i = 0; i < lineBreaks; ++i)
        box.AppendLineBreak();
    ApplyText(box, text, args);

    // The default colour doubles as the sign for no colour given, so passing exactly that colour
    // changes nothing.
    if (args.GetColorByName("Color", Color()) != Color())
        box.SetTextColor(args.GetColor());
    if (args.HasKey("ShadowBlur"))
        box.mData.ShadowBlur = args.GetFloat("ShadowBlur", box.mData.ShadowBlur);
    if (args.HasKey("ShadowColor"))
    {
        const Color shadow = args.GetColorByName("ShadowColor", Color());
        box.mData.ShadowRed = TextChannelFraction(shadow.Red());
        box.mData.ShadowGreen = TextChannelFraction(shadow.Green());
        box.mData.ShadowBlue = TextChannelFraction(shadow.Blue());
        box.mData.ShadowAlpha = TextChannelFraction(shadow.Alpha());
    }
    if (args.HasKey("ShadowOffset"))
    {
        const Vector2 offset = args.GetVector2("ShadowOffset", Vector2());
        box.mData.ShadowOffsetX = offset.x;
        box.mData.ShadowOffsetY = offset.y;
    }

    // A negative value leaves each of these alone; a duration of 0 gives an infinite rate.
    if (const float target = args.GetFloat("FadeTarget", -1.0f); target >= 0.0f)
        box.mTargetOpacity = box.mData.FadeTarget = target;
    // The record stores a rate, not a time: a duration of 0.25 becomes a speed of 4. The scale and
    // colour durations below are converted the same way.
    if (const float duration = args.GetFloat("FadeDuration", -1.0f); duration >= 0.0f)
        box.mData.FadeSpeed = 1.0f / duration;
    if (const float opacity = args.GetFloat("FadeOpacity", -1.0f); opacity >= 0.0f)
        box.mOpacity = box.mData.FadeOpacity = opacity;
    if (const float target = args.GetFloat("ScaleTarget", -1.0f); target >= 0.0f)
        box.mScaleTarget = box.mData.ScaleTarget = target;
    if (const float duration = args.GetFloat("ScaleDuration", -1.0f); duration >= 0.0f)
        box.mData.ScaleSpeed = 1.0f / duration;
    // White with alpha 0 stands for "no target colour".
    constexpr Color kNoTargetColour(0x00FFFFFFu);
    // Opaque white differs from the marker in its alpha and is accepted as a target. Only red,
    // green and blue are stored.
    if (const Color target = args.GetColorByName("ColorTarget", kNoTargetColour); target != kNoTargetColour)
    {
        box.mData.RedTarget = TextChannelFraction(target.Red());
        box.mData.GreenTarget = TextChannelFraction(target.Green());
        box.mData.BlueTarget = TextChannelFraction(target.Blue());
    }
    if (const float duration = args.GetFloat("ColorDuration", -1.0f); duration >= 0.0f)
        box.mData.ColorChangeSpeed = 1.0f / duration;
    box.mData.VariableAutoFormat = args.GetString("VariableAutoFormat", box.mData.VariableAutoFormat.c_str());

    LuaTable properties;
    // A DataProperties table takes precedence over AutoSetDataProperties, which offers the call's
    // whole table instead. Both run after the single keys above, so a property naming the same
    // field overrides them.
    if (args.mTable.TryGetTable("DataProperties", properties))
        ApplyComponentDataProperties(properties, box.mData, false);
    else if (args.GetBool("AutoSetDataProperties", false))
        ApplyComponentDataProperties(args.mTable, box.mData, false);

    if (const HashGuid font = args.GetHashGuid("Font", HashGuid()); !font.empty())
    {
        box.mData.Font = font;
        VEL_LOG(kLogInfo, "ModifyTextBox() calls SetFont(\"%s\")", font.c_str());
        box.SetFont(font);
    }
    if (args.HasKey("BlockTooltip"))
        box.mBlockTooltip = args.GetBool("BlockTooltip", false);
    const char* luaKey = args.GetString("LuaKey", "");
    // Both the key and the value must be present, otherwise nothing is set.
    if (luaKey[0] != '\0' && args.HasKey("LuaValue"))
        box.SetLuaValue(luaKey, args.mTable.GetValue("LuaValue"));
    if (args.GetBool("UseDefaultText", false))
        box.RefreshText();
    if (args.GetBool("UseLastHelpTextIdOrDefaultText", false))
        box.RefreshLocalizedText();
    // The default scale comes back with the language's font: both keys refresh the font.
    if (args.GetBool("UseDefaultFont", false))
        box.RefreshFontForLanguage();
    if (args.GetBool("UseDefaultScale", false))
        box.RefreshFontForLanguage();
    if (args.GetBool("MarkDirty", false))
        box.InvalidateText();
    // Comes after the text, font and invalidation steps so that the new layout takes them all in.
    if (args.GetBool("ReReadTextImmediately", false))
        box.RelayoutAndGetLines();
    if (const int32_t appendTo = args.GetInt("AppendToId", 0); appendTo > 0)
        box.mAppendToId = appendTo;
    if (const float scroll = args.GetFloat("ScrollAmount", 0.0f); scroll != 0.0f)
        box.ScrollBy(scroll);
}

}  // namespace

void TextComponent::Reset()
{
    // Every box is handed back before the list is cleared, so the component keeps no pointer to a
    // box it has given up.
    for (GUIComponentTextBox* box : mTextBoxes)
        TextSystem::FreeTextBox(box);
    mTextBoxes.clear();
}

GUIComponentTextBox* TextComponent::AddTextBox()
{
    GUIComponentTextBox* box = TextSystem::AllocateTextBox();
    if (box == nullptr)
        return nullptr;
    box->SetAllowHardCodedNumbers(false);
    // The attachment is also what lets ShownTextRect raise the box with the owner's height.
    box->mAttachedThing = mOwner;
    mTextBoxes.push_back(box);
    MarkOwnerChanged(mOwner);
    return box;
}

GUIComponentTextBox* TextComponent::FindTextBox(const std::string& name) const
{
    for (GUIComponentTextBox* box : mTextBoxes)
    {
        if (box->mData.Name == name)
            return box;
    }
    return nullptr;
}

// Works in two passes, since erasing from the list while looping over it would invalidate the
// loop's iterators. With text ids A, B, A, an affectText of A and firstOnly set, the first A goes
// and B, A remain.
void TextComponent::DestroyTextBoxes(const std::string& affectText, bool firstOnly, bool removeTooltips)
{
    for (GUIComponentTextBox* box : mTextBoxes)
    {
        if (!affectText.empty() && box->mTextId != affectText)
            continue;
        if (removeTooltips)
        {
            // Tooltips are looked up by the box itself, so this happens while the box is still
            // allocated.
            if (InGameUI* inGameUI = FindInGameUI())
                inGameUI->RemoveTooltipsOf(*box);
        }
        sDestroyScratch.push_back(box);
        if (firstOnly)
            break;
    }
    for (GUIComponentTextBox* box : sDestroyScratch)
    {
        TextSystem::FreeTextBox(box);
        // Only the pointer value is compared here, so the freed box is not read.
        const auto found = std::find(mTextBoxes.begin(), mTextBoxes.end(), box);
        if (found != mTextBoxes.end())
            mTextBoxes.erase(found);
    }
    // The scratch list is shared by all text components and must be empty again for the next call.
    sDestroyScratch.clear();
    MarkOwnerChanged(mOwner);
}

void TextComponent::ModifyTextBox(const std::string& text, ScriptActionArgs& args)
{
    const std::string affect = args.GetString("AffectText", "");
    const std::string exclude = args.GetString("ExcludeText", "");
    for (GUIComponentTextBox* box : mTextBoxes)
    {
        // An empty filter string switches that filter off. If both filters name the same id, no
        // box passes.
        if (!affect.empty() && box->mTextId != affect)
            continue;
        if (!exclude.empty() && box->mTextId == exclude)
            continue;
        ModifyBox(*box, text, args);
    }
}

void TextComponent::ShowDataTexts()
{
    for (GUIComponentTextBox* box : mTextBoxes)
    {
        // A box without a text id has no localised text to look up and keeps what it shows.
        if (!box->mTextId.empty())
            box->RefreshLocalizedText();
    }
}

std::vector<Rectangle> TextComponent::GetTextBoxScreenRects() const
{
    std::vector<Rectangle> rects;
    for (GUIComponentTextBox* box : mTextBoxes)
    {
        // Hidden boxes are left out, so an index into the result need not match the same index in
        // GetTextBoxes.
        if (box->ShouldDraw())
            rects.push_back(ShownTextRect(*box));
    }
    return rects;
}

std::vector<TextBoxMeasure> TextComponent::GetTextBoxMeasures() const
{
    std::vector<TextBoxMeasure> measures;
    for (GUIComponentTextBox* box : mTextBoxes)
    {
        if (!box->ShouldDraw())
            continue;
        const std::vector<TextSegment>& lines = box->GetLines();
        TextBoxMeasure measure;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            // A line can consist of several segments, so its width is asked for only at the
            // segment that begins it. If only the third of three segments has mNewLine set, widths
            // are taken at indexes 0 and 2.
            if (i == 0 || lines[i].mNewLine)
                measure.mWidestLineWidth = std::max(measure.mWidestLineWidth, box->GetLineWidth(i));
        }
        measure.mTotalHeight = box->mContentHeight;
        measures.push_back(measure);
    }
    return measures;
}

void TextComponent::SetFadeTarget(float target, float rate)
{
    for (GUIComponentTextBox* box : mTextBoxes)
    {
        // Only the live target changes; the record's FadeTarget stays, unlike with the script key
        // of that name. A rate of 0 or less keeps each box's current fade speed.
        box->mTargetOpacity = target;
        if (rate > 0.0f)
            box->mData.FadeSpeed = rate;
    }
}

}  // namespace vel
