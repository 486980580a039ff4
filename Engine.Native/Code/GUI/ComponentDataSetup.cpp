// Applying a definition record to a live component: the one place of the record code that knows
// every component kind. It tests the component's kind bits and calls the kinds' own operations.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/GUI/ComponentData.h"
#include "Code/GUI/Fonts.h"
#include "Code/GUI/GUIComponent.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentImage.h"
#include "Code/GUI/GenericComponents/GUIComponentSlider.h"
#include "Code/GUI/IGUIComponentContainer.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Helpers/Random.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{

// Pi divided by 180. The record gives Angle in degrees and mAngle takes radians, so 90 becomes
// about 1.5708.
constexpr double kRadiansPerDegree = 0.017453292519943295;
// Meant for tests with &: a component passes when it has at least one bit of either kind, whatever
// other bits it carries.
constexpr uint32_t kBoxOrTextBoxBits = TYPE_GUI_BOX | (TYPE_GUI_TEXT_BOX & ~TYPE_GUI_BOX);

// An id names something when it is set and its text is not "null".
bool Names(HashGuid id)
{
    return !id.empty() && !id.Equals("null");
}

void SetFixedSize(GUIComponent* component, const ComponentData& record)
{
    if (record.Width > 0.0f || record.Height > 0.0f)
    {
        component->mFixedWidth = static_cast<int32_t>(record.Width);
        component->mFixedHeight = static_cast<int32_t>(record.Height);
    }
}

// A text box's text again, from the first id that names a text.
void SetupTextBoxText(GUIComponent* component, const ComponentData& record)
{
    // SetupText has already run and tests its ids only for being empty. Here an id whose text is
    // "null" is passed over too, so a DisplayNameId of "null" with a real DescriptionId ends with
    // the description. When no id names a text, what SetupText left stays in place.
    if (Names(record.DisplayNameId))
        component->SetText(GameDataManager::GetDisplayName(record.DisplayNameId.c_str()));
    else if (Names(record.DescriptionId))
        component->SetText(GameDataManager::GetDescription(record.DescriptionId.c_str()));
    else if (Names(record.HelpTextId))
        component->SetText(GameDataManager::GetDescriptionOrDisplayName(record.HelpTextId.c_str()));
}

// Applies the settings that belong to one kind. The first matching branch wins, so the order of
// the tests matters: a component with both the image and the button bit is treated as an image,
// and the static_cast in that branch relies on the image bit being truthful.
void SetupKind(GUIComponent* component, const ComponentData& record)
{
    const uint32_t type = component->GetComponentType();
    const Color colour = record.GetColor();
    if ((type & TYPE_GUI_IMAGE) != 0)
    {
        auto* image = static_cast<GUIComponentImage*>(component);
        ComponentData::SetupImageColor(image, record);
        // The flips are only ever added here. A record with both flags false leaves mFlip as it
        // was.
        if (record.FlipHorizontal)
            image->mFlip |= GUIComponentImage::kFlipHorizontal;
        if (record.FlipVertical)
            image->mFlip |= GUIComponentImage::kFlipVertical;
        SetFixedSize(component, record);
    }
    else if ((type & TYPE_GUI_BUTTON) != 0)
    {
        // A kind that answers the button bit without being a button (a stand-in) has no button
        // settings.
        auto* button = dynamic_cast<GUIComponentButton*>(component);
        if (button == nullptr)
        {
            component->SetTextColor(record.GetTextColor());
            SetFixedSize(component, record);
            return;
        }
        // A screen applies its records again when its file is read again: the textures, the top
        // animation and the colour the code may have changed since are set only the first time.
        if (!component->mIsSetUp)
        {
            if (Names(record.TopAnimation))
                button->GetTopAnimation()->SetAnimation(record.TopAnimation, 0, false);
            button->SetSelectedTexture(record.SelectedGraphic);
            button->SetHoverTexture(record.MouseGraphicHover);
            button->SetBackTexture(record.BackGraphic);
            button->SetFrontTexture(record.FrontGraphic);
            button->SetColor(colour);
        }
        // These settings stand outside the first-time guard, so applying a changed record again
        // updates the text scale, text colour and fixed size of a live button.
        button->SetTextScale(record.TextScale);
        component->SetTextColor(record.GetTextColor());
        SetFixedSize(component, record);
    }
    else if ((type & kBoxOrTextBoxBits) != 0)
    {
        // An exact comparison, not a bit test: a component whose type is the box bit and nothing
        // else skips the text settings and gets only the colours below.
        if (type != TYPE_GUI_BOX)
        {
            SetupTextBoxText(component, record);
            component->SetTextColor(record.GetTextColor());
            // Only a record without any size gets the full 1920 by 1080 area; Width 400 with
            // Height 0 stays as given. The default goes into the component's data, while the
            // record keeps its zeros.
            if (record.Width == 0.0f && record.Height == 0.0f)
            {
                component->mData.Width = 1920.0f;
                component->mData.Height = 1080.0f;
            }
        }
        component->SetColors(colour, colour);
    }
    else if ((type & TYPE_GUI_SLIDER) != 0)
    {
        // A component that has the slider bit but is not a GUIComponentSlider fails the cast and
        // is left without slider settings.
        if (auto* slider = dynamic_cast<GUIComponentSlider*>(component))
        {
            slider->SetBackGraphic(record.BackGraphic);
            slider->SetFillGraphic(record.FillGraphic);
            slider->SetBarSize(static_cast<int32_t>(record.Width), static_cast<int32_t>(record.Height));
        }
    }
    else if ((type & TYPE_GUI_ANIMATION) != 0)
    {
        component->SetColor(colour);
    }
}

}  // namespace

// Runs the setup steps in a fixed order and returns the component it was given. The record is not
// const because SetupPosition writes the anchor's place and the text offset into it, so a caller
// that reuses the record sees those changes.
GUIComponent* ComponentData::SetupComponent(GUIComponent* component, ComponentData& record)
{
    component->SetData(record);
    SetupGraphic(component, record);
    SetupPosition(component, record);
    SetupFont(component, record);
    SetupText(component, record);
    component->SetScale(record.Scale);
    // For ScaleTarget, FadeOpacity and FadeTarget a negative value means not set, which leaves 0
    // usable: a FadeTarget of 0 really sets the target opacity to 0. Angle differs, since there 0
    // itself means leave the current angle alone.
    if (record.ScaleTarget >= 0.0f)
        component->mScaleTarget = record.ScaleTarget;
    if (record.Angle != 0.0f)
        component->mAngle = static_cast<float>(record.Angle * kRadiansPerDegree);
    if (record.FadeOpacity >= 0.0f)
        component->mOpacity = record.FadeOpacity;
    if (record.FadeTarget >= 0.0f)
        component->mTargetOpacity = record.FadeTarget;
    // The random range wins as soon as either bound is not 0: a minimum of 0 and a maximum of 2
    // draws from that range and ignores FadeDelay. FadeDelay counts only when both bounds are 0.
    component->mFadeDelay = record.FadeDelayMin != 0.0f || record.FadeDelayMax != 0.0f
                                ? RandomFloatRange(record.FadeDelayMin, record.FadeDelayMax)
                                : record.FadeDelay;
    SetupKind(component, record);
    // Comes after SetupKind, which hands the base colour to several kinds, so the target colour is
    // written last. All three channels must be set; a single negative one leaves mColor untouched.
    if (record.RedTarget >= 0.0f && record.GreenTarget >= 0.0f && record.BlueTarget >= 0.0f)
        component->mColor = record.GetTargetColor();
    // Set last because SetupPosition and SetupKind read it to tell the first application from a
    // later one.
    component->mIsSetUp = true;
    return component;
}

// Images and buttons get the id after glyph translation, animations get it as written, and other
// kinds ignore it. An image takes precedence when several bits are set.
void ComponentData::SetupGraphic(GUIComponent* component, const ComponentData& record)
{
    if (!Names(record.Graphic))
        return;
    const uint32_t type = component->GetComponentType();
    if ((type & TYPE_GUI_IMAGE) != 0)
    {
        static_cast<GUIComponentImage*>(component)->SetGraphic(Controls::TranslateGlyph(record.Graphic));
    }
    else if ((type & TYPE_GUI_ANIMATION) != 0)
    {
        // Before launch ends only the launch animations exist: the id is taken as one of them.
        const bool fromTexture =
            GUIComponentAnimation::IsLaunchFinished() && GameDataManager::GetAnimationData(record.Graphic) == nullptr;
        static_cast<GUIComponentAnimation*>(component)->SetAnimation(record.Graphic, 0, fromTexture);
    }
    else if ((type & TYPE_GUI_BUTTON) != 0)
    {
        if (auto* button = dynamic_cast<GUIComponentButton*>(component))
            button->SetNormalTexture(Controls::TranslateGlyph(record.Graphic), true);
    }
}

void ComponentData::SetupPosition(GUIComponent* component, ComponentData& record)
{
    // The anchor is looked up by name in the same container, so it must already be there with its
    // own position filled in. With an anchor X of 100 and OffsetX of 20 the record's X becomes
    // 120, and the record's own OffsetX is still applied below. When no anchor is found, the
    // record's X and Y stand.
    if (!record.AttachTo.empty() && component->mContainer != nullptr)
    {
        if (GUIComponent* anchor = component->mContainer->GetComponent(record.AttachTo.c_str()))
        {
            record.X = anchor->mData.X + anchor->mData.OffsetX;
            record.Y = anchor->mData.Y + anchor->mData.OffsetY;
        }
    }
    // A position of 0, 0 counts as not given and leaves the component where it is.
    if (record.X != 0.0f || record.Y != 0.0f)
        component->SetPosition(Vector2(record.X, record.Y));
    if (component->mIsInWorldSpace && (component->GetComponentType() & kBoxOrTextBoxBits) != 0)
    {
        // World-space boxes keep their place on the thing; the offset moves their text instead.
        record.TextOffsetX = record.OffsetX;
        record.TextOffsetY = record.OffsetY;
    }
    else
    {
        component->MoveBy(Vector2(record.OffsetX, record.OffsetY));
    }
    // Taken after the offset has been applied, and only the first time, so a later application of
    // the record does not replace the remembered position.
    if (!component->mIsSetUp)
        component->mSetUpPosition = component->GetPosition();
}

void ComponentData::SetupFont(GUIComponent* component, const ComponentData& record)
{
    if (record.Font.empty())
    {
        VEL_LOG(kLogInfo, "SetupFont called, but component data Font is the empty string!");
        return;
    }
    const uint32_t type = component->GetComponentType();
    if ((type & (TYPE_GUI_BOX | TYPE_GUI_BUTTON)) == 0)
        return;
    // BlockEmphasizedFont overrides UseEmphasizedFont. A font without an emphasis partner comes
    // back unchanged, so there is still a font to set.
    const HashGuid font =
        record.UseEmphasizedFont && !record.BlockEmphasizedFont ? Fonts::GetEmphasisFont(record.Font) : record.Font;
    component->SetFont(font);
    // Set second so that it replaces the font chosen above, the emphasised one included. A
    // component without a language keeps the first font, as an English one does.
    if (component->mLanguage != nullptr && component->mLanguage->mCode != Language::kEnglish &&
        !record.NonEnglishFont.empty())
        component->SetFont(record.NonEnglishFont);
}

void ComponentData::SetupText(GUIComponent* component, const ComponentData& record)
{
    if (!record.DisplayNameId.empty())
    {
        component->SetText(GameDataManager::GetDisplayName(record.DisplayNameId.c_str()));
    }
    else if (!record.DescriptionId.empty())
    {
        component->SetText(GameDataManager::GetDescription(record.DescriptionId.c_str()));
    }
    else if (!record.HelpTextId.empty())
    {
        // The help text is not looked up here: the component is told to refresh its own text, and
        // boxes and text boxes must also drop the text they hold.
        component->RefreshText();
        if ((component->GetComponentType() & kBoxOrTextBoxBits) != 0)
            component->InvalidateText();
    }
}

void ComponentData::SetupImageColor(GUIComponentImage* image, const ComponentData& record)
{
    const Color colour = record.GetColor();
    image->SetColors(colour, colour);
    image->SetColor(colour);
}

}  // namespace vel
