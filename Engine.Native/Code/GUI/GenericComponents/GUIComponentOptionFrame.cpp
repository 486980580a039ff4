/*
 * Keeps the parts of an option row (background, label, value text, arrows) in step with the
 * component that owns them. Records arrive in two stages: SetData gives the component's own record
 * to the background, label and arrows, then SetChildData gives the value text and the arrows
 * theirs by data name. Update runs the parts before the base, and Draw copies the component's
 * current state into them. GetBounds measures the same parts for the cursor.
 */
#include "Code/GUI/GenericComponents/GUIComponentOptionFrame.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"

#include <numbers>

namespace vel
{

GUIComponentOptionFrame::GUIComponentOptionFrame(MenuScreen* owner, const char* valueTextDataName) : mOwner(owner)
{
    mIsEnabled = true;
    mData.TextJustification = Justification::CENTER;
    mLabel = std::make_unique<GUIComponentTextBox>(mPosition);
    mValueText = std::make_unique<GUIComponentTextBox>(mPosition);
    mValueText->mDataName = valueTextDataName;
    mBackground = std::make_unique<GUIComponentAnimation>();
    mBackground->mParent = this;
}

// Defined here because the header only declares the part types, and the unique pointers need the
// complete types to delete them.
GUIComponentOptionFrame::~GUIComponentOptionFrame() = default;

// The returned pointer is a view: mArrows owns the arrow. It stays valid when the vector grows,
// since only the unique pointers move.
GUIComponentAnimation* GUIComponentOptionFrame::AddArrow(const char* dataName)
{
    auto arrow = std::make_unique<GUIComponentAnimation>(mPosition);
    arrow->mParent = this;
    arrow->mDataName = dataName;
    mArrows.push_back(std::move(arrow));
    return mArrows.back().get();
}

void GUIComponentOptionFrame::SetLabel(const char* textId)
{
    // The id is kept beside the text so that the label can look its text up again in
    // RefreshLocalizedText.
    mLabel->mTextId = textId != nullptr ? textId : "";
    mLabel->SetText(GameDataManager::GetDisplayName(textId));
}

void GUIComponentOptionFrame::Draw()
{
    if (!ShouldDraw())
        return;
    // The background is not attached to the component, so its place, opacity and scale are copied
    // before each draw.
    mBackground->SetPosition(GetScreenPosition());
    mBackground->mOpacity = mOpacity;
    mBackground->SetScale(GetEffectiveScale());
    mBackground->Draw();
    for (const auto& arrow : mArrows)
        arrow->Draw();
    mLabel->DrawAsLabelOf(*this);
    mValueText->SetPosition(mPosition);
    mValueText->Draw();
}

void GUIComponentOptionFrame::OnUnselected()
{
    GUIComponent::OnUnselected();
    mBackground->SetColor(mData.GetColor());
    mLabel->mIsSelected = false;
}

Rectangle GUIComponentOptionFrame::GetBounds()
{
    if (mData.UseTextArea)
        return mLabel->GetTextRect();
    float width = static_cast<float>(mFixedWidth);
    float height = static_cast<float>(mFixedHeight);
    // The background is measured only when both sizes are 0. A fixed size of 200 by 40 at a scale
    // of 0.5 gives a box of 100 by 20.
    if (mFixedWidth == 0 && mFixedHeight == 0)
    {
        const Rectangle background = mBackground->GetBounds();
        width = static_cast<float>(background.width);
        height = static_cast<float>(background.height);
    }
    Rectangle bounds =
        PlaceByJustification(mPosition, static_cast<int32_t>(width * mScale), static_cast<int32_t>(height * mScale));
    bounds.x += mData.AreaOffsetX;
    bounds.y += mData.AreaOffsetY;
    if (mData.AddTextArea)
        bounds = mLabel->UnionWithTextRect(bounds);
    // The right arrow before the left one, as the number box always joined them.
    for (auto arrow = mArrows.rbegin(); arrow != mArrows.rend(); ++arrow)
        bounds = Rectangle::Union(bounds, (*arrow)->GetBounds());
    return bounds;
}

void GUIComponentOptionFrame::SetData(const ComponentData& record)
{
    // Call this before SetChildData: the arrows take the component's record here, which would
    // replace their own.
    GUIComponent::SetData(record);
    // The record's size is the frame's own, its area for the cursor, with or without a background.
    if (record.Width > 0.0f || record.Height > 0.0f)
    {
        // Both sizes are taken together: a record of 300 by 0 stores a height of 0, while one
        // without any size leaves the earlier size standing.
        mFixedWidth = static_cast<int32_t>(record.Width);
        mFixedHeight = static_cast<int32_t>(record.Height);
    }
    mBackground->SetAnimationOrTexture(record.Graphic);
    mLabel->SetData(record);
    mLabel->SetFont(record.Font);
    mLabel->SetTextColor(record.GetTextColor());
    for (const auto& arrow : mArrows)
        arrow->SetData(record);
}

void GUIComponentOptionFrame::OnSelected(GUIComponent* previous)
{
    GUIComponent::OnSelected(previous);
    mBackground->SetColor(mData.GetSelectedColor());
    mLabel->mIsSelected = true;
}

void GUIComponentOptionFrame::Update(float seconds)
{
    mLabel->Update(seconds);
    mValueText->Update(seconds);
    mBackground->Update(seconds);
    for (const auto& arrow : mArrows)
        arrow->Update(seconds);
    GUIComponent::Update(seconds);
}

void GUIComponentOptionFrame::SetChildData(const std::string& recordName, const ComponentData& record)
{
    if (mValueText->mDataName == recordName)
    {
        mValueText->SetData(record);
        mValueText->SetFont(record.Font);
        mValueText->SetTextColor(record.GetTextColor());
    }
    for (const auto& arrow : mArrows)
    {
        // The search goes on after a match, so arrows that share a data name all take the record.
        if (arrow->mDataName != recordName)
            continue;
        arrow->SetData(record);
        // The arrow follows the component, offset by its own record's OffsetX and OffsetY.
        arrow->mAttachedComponent = this;
        arrow->SetAnimationOrTexture(record.Graphic);
        arrow->SetScale(record.Scale);
        // One arrow picture serves both sides, turned by the record's Angle (degrees).
        arrow->mAngle = static_cast<float>(record.Angle * std::numbers::pi / 180.0);
    }
}

bool GUIComponentOptionFrame::IsActivated()
{
    return mIsEnabled && IsVisible();
}

}  // namespace vel
