// The option rows of the misc settings screen: one row per option of the shown category, in the
// registry's order, its kind picked by the option's type and range (a toggle for a bool, a number
// box for an integer or a float beyond 0..1, a slider for a float within 0..1). Options of other
// types get no row here. A row keeps its option's name in mTag; the rows of the category shown
// before are freed when the next one is built, so switching categories leaves nothing behind.
#include "Code/App.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentNumBox.h"
#include "Code/GUI/GenericComponents/GUIComponentSlider.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/World/World.h"
#include "Platform/Os/Monitors.h"

#include <cmath>
#include <string>

namespace vel
{

namespace
{

constexpr Color kDisabledRowColour(128, 128, 128, 128);

// Player-facing options (saved globally or per profile) take the player style, the rest the
// developer style.
bool IsPlayerOption(const ConfigOption& option)
{
    return (option.mFlags & (kConfigOptionGlobal | kConfigOptionProfile)) != 0;
}

// A float whose whole range lies within 0..1 is edited on a slider.
bool IsUnitSlider(const ConfigOption& option)
{
    return option.mMin >= 0.0f && option.mMax <= 1.0f && option.mMin < option.mMax;
}

// The display index steps through the connected displays, never past the last one.
void LimitToDisplays(GUIComponentNumBox& box)
{
    Monitors::CollectMonitorInfo();
    const uint32_t count = Monitors::GetMonitorCount();
    box.mMin = 0.0f;
    box.mMax = count > 1 ? static_cast<float>(count - 1) : 0.0f;
    box.mStep = 1.0f;
}

bool IsMapRunning()
{
    const World* world = World::Instance();
    return world != nullptr && world->mFrameCount > 0;
}

}  // namespace

void MiscSettingsScreen::DoShowCategory(GUIComponentButton* button, int32_t category)
{
    ConfigOptions::CurrentSettingsCategory = category;
    mSelectedCategoryButton = button;
    mLastHoveredRow = nullptr;
    mEditedRow = nullptr;
    mFirstVisibleRow = 0;
    for (GUIComponent* row : mRows)
        DiscardSharedRecordComponent(row);
    mRows.clear();

    for (const std::string& name : ConfigOptions::GetNamesWithFlags(static_cast<uint32_t>(category)))
    {
        const ConfigOption* option = ConfigOptions::FindOption(name);
        if (option == nullptr)
            continue;
        const bool player = IsPlayerOption(*option);
        GUIComponent* row = nullptr;
        if (std::holds_alternative<bool*>(option->mVariable))
        {
            auto* toggle = AddSharedRecordComponent(new GUIComponentButton(this),
                                                    player ? "OptionToggleButton" : "OptionToggleButtonDebug");
            toggle->mPressedComponentCallbacks.push_back(
                [this](GUIComponent* pressed) { ToggleOptionPressed(pressed); });
            row = toggle;
        }
        else if (std::holds_alternative<float*>(option->mVariable) && IsUnitSlider(*option))
        {
            auto* slider =
                AddSharedRecordComponent(new GUIComponentSlider(this), player ? "OptionSlider" : "OptionSliderDebug");
            slider->mValueChangedCallbacks.push_back(
                [this](GUIComponent* changed) { SliderOptionValueChanged(changed); });
            row = slider;
        }
        else if (std::holds_alternative<int32_t*>(option->mVariable) ||
                 std::holds_alternative<float*>(option->mVariable))
        {
            auto* box =
                AddSharedRecordComponent(new GUIComponentNumBox(this), player ? "OptionNumBox" : "OptionNumBoxDebug");
            if (std::holds_alternative<int32_t*>(option->mVariable))
                box->SetIntegerMode();
            box->SetRange(option->mMin, option->mMax);
            box->mPercentMode =
                std::holds_alternative<float*>(option->mVariable) && option->mMin == 0.0f && option->mMax == 2.0f;
            if (name == "DisplayIndex")
                LimitToDisplays(*box);
            box->mValueChangedCallbacks.push_back([this](GUIComponent* changed) { NumBoxOptionValueChanged(changed); });
            row = box;
        }
        if (row == nullptr)
            continue;
        row->mTag = name;
        ApplyScreenDataToComponent(row);
        if (auto* frame = dynamic_cast<GUIComponentOptionFrame*>(row))
            frame->SetLabel(name.c_str());
        else if (auto* slider = dynamic_cast<GUIComponentSlider*>(row))
            slider->SetLabel(name.c_str());
        row->SetPosition(Vector2(row->mData.X, row->mData.Y) + Resolution::sDesignOffset);
        row->mMouseOverCallbacks.push_back([this](GUIComponent* over) { SetLastHoveredRow(over); });
        row->ShowAndEnable();
        // The display cannot change under a running map.
        if (name == "DisplayIndex" && IsMapRunning())
            row->Disable();
        mRows.push_back(row);
    }

    if (button != nullptr)
    {
        mActiveMarker->SetPosition(button->GetPosition() +
                                   Vector2(mActiveMarker->mData.OffsetX, mActiveMarker->mData.OffsetY));
        MoveCursorToComponent(button);
    }
    RefreshRows();
    RefreshScrollWindow();
}

void MiscSettingsScreen::RefreshRows()
{
    for (GUIComponent* row : mRows)
    {
        const ConfigOption* option = ConfigOptions::FindOption(row->mTag);
        if (option == nullptr)
            continue;
        if (auto* toggle = dynamic_cast<GUIComponentButton*>(row))
        {
            const bool on = *std::get<bool*>(option->mVariable);
            toggle->SetTextFormat("%s: %s", row->mTag.c_str(), on ? "On" : "Off");
            // A borderless window means nothing in full screen.
            if (row->mTag == "NoBorder" && ConfigOptions::FullScreen)
            {
                toggle->Disable();
                toggle->SetTextColor(kDisabledRowColour);
            }
            else
            {
                toggle->Enable();
                toggle->SetTextColor(toggle->mData.GetColor());
            }
        }
        else if (auto* slider = dynamic_cast<GUIComponentSlider*>(row))
        {
            const float range = option->mMax - option->mMin;
            const float value = *std::get<float*>(option->mVariable);
            slider->SetValue(range > 0.0f ? (value - option->mMin) / range : 0.0f, false);
        }
        else if (auto* box = dynamic_cast<GUIComponentNumBox*>(row))
        {
            if (const auto* integer = std::get_if<int32_t*>(&option->mVariable))
                box->SetValue(static_cast<float>(**integer), false);
            else
                box->SetValue(*std::get<float*>(option->mVariable), false);
        }
    }
}

void MiscSettingsScreen::ToggleOptionPressed(GUIComponent* row)
{
    const ConfigOption* option = ConfigOptions::FindOption(row->mTag);
    if (option == nullptr || !std::holds_alternative<bool*>(option->mVariable))
        return;
    bool& value = *std::get<bool*>(option->mVariable);
    value = !value;
    if ((option->mFlags & kConfigOptionNeedsRestart) != 0)
        mRequiresRestart = true;
    if (row->mTag == "FullScreen" && App::Exists())
        App::Instance()->SetFullscreen(value);
    else if (row->mTag == "VSync" && App::Exists())
        ForgeRenderer::ToggleVSync();
    RefreshRows();
}

void MiscSettingsScreen::NumBoxOptionValueChanged(GUIComponent* row)
{
    const ConfigOption* option = ConfigOptions::FindOption(row->mTag);
    auto* box = dynamic_cast<GUIComponentNumBox*>(row);
    if (option == nullptr || box == nullptr)
        return;
    if (auto* const* integer = std::get_if<int32_t*>(&option->mVariable))
        **integer = static_cast<int32_t>(std::trunc(box->GetValue()));
    else if (auto* const* real = std::get_if<float*>(&option->mVariable))
        **real = box->GetValue();
    if ((option->mFlags & kConfigOptionNeedsRestart) != 0)
        mRequiresRestart = true;
}

void MiscSettingsScreen::SliderOptionValueChanged(GUIComponent* row)
{
    const ConfigOption* option = ConfigOptions::FindOption(row->mTag);
    auto* slider = dynamic_cast<GUIComponentSlider*>(row);
    if (option == nullptr || slider == nullptr || !std::holds_alternative<float*>(option->mVariable))
        return;
    *std::get<float*>(option->mVariable) = option->mMin + slider->GetValue() * (option->mMax - option->mMin);
    if ((option->mFlags & kConfigOptionNeedsRestart) != 0)
        mRequiresRestart = true;
}

}  // namespace vel
