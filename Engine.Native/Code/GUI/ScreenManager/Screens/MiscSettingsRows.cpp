// The option rows of the misc settings screen: one row per option of the shown category, in the
// registry's order, its kind picked by the option's type and range (a toggle for a bool, a number
// box for an integer or a float beyond 0..1, a slider for a float within 0..1). Of the text
// options, the controls style, the quality preset and the graphics device step through their
// choices in a number box, and the resolution is a dropdown that opens the list of display modes;
// other options get no row here. A row keeps its option's name in mTag; the rows of the category shown
// before are freed when the next one is built, so switching categories leaves nothing behind.
#include "Code/App.h"
#include "Code/Audio/AudioData.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptionPresets.h"
#include "Code/Debug/ConfigOptionRegistry.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugToolsUsed.h"
#include "Code/GUI/GenericComponents/GUIComponentAnimation.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentDropdown.h"
#include "Code/GUI/GenericComponents/GUIComponentNumBox.h"
#include "Code/GUI/GenericComponents/GUIComponentSlider.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"
#include "Code/GUI/ScreenManager/Screens/ResolutionScreen.h"
#include "Code/Helpers/DateTime.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Players/Player.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/World/World.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Monitors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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
// A display's name as its row shows it.
constexpr size_t kDisplayNameLength = 24;

// The arrows of the number boxes that step through texts: wider apart for the long ones.
constexpr const char* kStringLeftArrow = "OptionStringNumBoxLeftArrow";
constexpr const char* kStringRightArrow = "OptionStringNumBoxRightArrow";
constexpr const char* kLongStringLeftArrow = "OptionLongStringNumBoxLeftArrow";
constexpr const char* kLongStringRightArrow = "OptionLongStringNumBoxRightArrow";

void UseArrows(GUIComponentNumBox& box, const char* left, const char* right)
{
    if (box.GetLeftArrow() != nullptr)
        box.GetLeftArrow()->mDataName = left;
    if (box.GetRightArrow() != nullptr)
        box.GetRightArrow()->mDataName = right;
}

// What a rumble row's change makes the pads feel: a short buzz when it turns on.
constexpr float kRumbleOnStrength = 0.7f;
constexpr int32_t kRumbleOnMilliseconds = 125;
constexpr int32_t kRumbleOffMilliseconds = 17;

bool IsMapRunning()
{
    const World* world = World::Instance();
    return world != nullptr && world->mFrameCount > 0;
}

constexpr const char* kResolutionInGameKey = "Resolution_InGame";
constexpr const char* kDisplayIndexInGameKey = "DisplayIndex_InGame";
constexpr const char* kDefaultAdapterKey = "GraphicsDevice_Default";
// The stored value of the graphics device's first choice: let the renderer pick.
constexpr const char* kAutoAdapter = "AUTO";

// The graphics device's choices: the default first, then the renderer's adapters by name. Built
// once; the number box keeps pointers into it.
const std::vector<const char*>& AdapterChoices()
{
    static std::vector<std::string> names;
    static std::vector<const char*> choices;
    if (choices.empty())
    {
        const uint32_t count = ForgeRenderer::GetAdapterCount();
        auto buffer = std::make_unique<char[][ForgeRenderer::kAdapterNameLength]>(count);
        if (count > 0)
            ForgeRenderer::GetAdapterNames(buffer.get());
        names.emplace_back(kDefaultAdapterKey);
        for (uint32_t i = 0; i < count; ++i)
            names.emplace_back(buffer[i], strnlen(buffer[i], ForgeRenderer::kAdapterNameLength));
        for (const std::string& name : names)
            choices.push_back(name.c_str());
    }
    return choices;
}

// The choices a text option's number box steps through; empty for a text option without a row.
struct StringChoices
{
    const char* const* mTexts = nullptr;
    size_t mCount = 0;
};

StringChoices ChoicesOf(const std::string& option)
{
    if (option == "ControlsStyle")
        return {kControlsStyleNames, std::size(kControlsStyleNames)};
    if (option == "GraphicsQualityPreset")
        return {kGraphicsQualityPresetNames, std::size(kGraphicsQualityPresetNames)};
    if (option == "GraphicsAdapter")
        return {AdapterChoices().data(), AdapterChoices().size()};
    return {};
}

// The index of the option's value among its choices (the graphics device's "AUTO" is the first);
// 0 for a value not among them.
int32_t ChoiceIndex(const std::string& option, const std::string& value)
{
    const StringChoices choices = ChoicesOf(option);
    if (option == "GraphicsAdapter" && value == kAutoAdapter)
        return 0;
    for (size_t i = 0; i < choices.mCount; ++i)
        if (value == choices.mTexts[i])
            return static_cast<int32_t>(i);
    return 0;
}

// The categories whose button turns red when none of their options is a player's one.
constexpr MiscSettingsCategory kLabelledCategories[] = {
    MiscSettingsCategory::Gameplay,    MiscSettingsCategory::Accessibility, MiscSettingsCategory::Audio,
    MiscSettingsCategory::Interface,   MiscSettingsCategory::Editor,        MiscSettingsCategory::Graphics,
    MiscSettingsCategory::Performance, MiscSettingsCategory::Logging,       MiscSettingsCategory::Saves,
    MiscSettingsCategory::Cheats,      MiscSettingsCategory::Overlay,       MiscSettingsCategory::Debug,
};
constexpr Color kDeveloperCategoryColour(204, 76, 76, 255);
// The words of a toggle's state where its style has no pictures for it.
constexpr const char* kToggleOnKey = "MiscSettingsScreen_ToggleOn";
constexpr const char* kToggleOffKey = "MiscSettingsScreen_ToggleOff";

}  // namespace

void MiscSettingsScreen::NoteOptionWritten(const std::string& name, const ConfigOption& option)
{
    // What the player set is written, whatever a switch gave the option at the start.
    ConfigOptions::NotePlayerChoice(name);
    if ((option.mFlags & kConfigOptionNeedsRestart) != 0)
        mRequiresRestart = true;
    // Saves made after this record that debug tools were used.
    if ((option.mFlags & kConfigOptionMarksDebugToolsUsed) != 0)
        MarkDebugToolsUsed();
}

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
            slider->mPressedComponentCallbacks.push_back([this](GUIComponent* pressed) { EnterEditMode(pressed); });
            slider->mMouseOffCallbacks.push_back([this](GUIComponent* left) { FadeOutVolumePreview(left); });
            row = slider;
        }
        else if (std::holds_alternative<std::string*>(option->mVariable))
        {
            row = MakeStringRow(name, player);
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
                UseArrows(*box, kLongStringLeftArrow, kLongStringRightArrow);
            // The rumble test buttons belong to the strength row while it is selected.
            if (name == "GeneralRumbleMultiplier")
            {
                box->mSelectedCallbacks.push_back([this] { ShowRumbleTestButtons(true); });
                box->mUnselectedCallbacks.push_back([this] { ShowRumbleTestButtons(false); });
            }
            box->mPressedComponentCallbacks.push_back([this](GUIComponent* pressed) { EnterEditMode(pressed); });
            box->mValueChangedCallbacks.push_back([this](GUIComponent* changed) { NumBoxOptionValueChanged(changed); });
            // The handler is there first: filling the list writes the same index once, asking
            // nothing, and a stored index past the list is clamped, written and asked about. The
            // handler finds its option by the row's name, so the name is there before the list.
            if (name == "DisplayIndex")
            {
                box->mTag = name;
                FillDisplayNames(*box);
            }
            row = box;
        }
        if (row == nullptr)
            continue;
        row->mTag = name;
        ApplyScreenDataToComponent(row);
        // What the row means under a running map, where it cannot change.
        if (IsMapRunning() && name == "Resolution")
            row->mData.HelpTextId = HashGuid(kResolutionInGameKey);
        else if (IsMapRunning() && name == "DisplayIndex")
            row->mData.HelpTextId = HashGuid(kDisplayIndexInGameKey);
        if (auto* frame = dynamic_cast<GUIComponentOptionFrame*>(row))
            frame->SetLabel(name.c_str());
        else if (auto* slider = dynamic_cast<GUIComponentSlider*>(row))
            slider->SetLabel(name.c_str());
        row->SetPosition(Vector2(row->mData.X, row->mData.Y) + GetPictureOffset());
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
    for (const MiscSettingsCategory shown : kLabelledCategories)
    {
        const auto bits = static_cast<uint32_t>(shown);
        GUIComponentButton* categoryButton = GetCategoryButton(static_cast<int32_t>(shown));
        if (categoryButton != nullptr && ConfigOptions::GetNamesWithFlags(kConfigOptionGlobal | bits).empty())
            categoryButton->SetTextColor(kDeveloperCategoryColour);
    }
    RefreshRows();
    RefreshScrollWindow();
}

void MiscSettingsScreen::ShowRumbleTestButtons(bool shown)
{
    for (GUIComponentButton* button : {mTestLightRumbleButton, mTestHeavyRumbleButton})
    {
        if (button == nullptr)
            continue;
        if (shown)
            button->ShowAndEnable();
        else
            button->HideAndDisable();
    }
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
            // The picture says on or off; a style without pictures says it in words.
            if (ShowToggleGraphic(*toggle, on))
                toggle->SetLocalizedText(row->mTag.c_str());
            else
                toggle->SetTextFormat("%s: %s", GameDataManager::GetDisplayName(row->mTag.c_str()),
                                      GameDataManager::GetDisplayName(on ? kToggleOnKey : kToggleOffKey));
            // A borderless window means nothing in full screen.
            if (row->mTag == "NoBorder" && ConfigOptions::FullScreen)
            {
                toggle->Disable();
                toggle->SetTextColor(kDisabledRowColour);
            }
            else
            {
                toggle->Enable();
                // The label's own colour: the row's tint (Red, Green, Blue) colours the switch.
                toggle->SetTextColor(toggle->mData.GetTextColor());
            }
        }
        else if (auto* slider = dynamic_cast<GUIComponentSlider*>(row))
        {
            const float range = option->mMax - option->mMin;
            const float value = *std::get<float*>(option->mVariable);
            slider->SetValue(range > 0.0f ? (value - option->mMin) / range : 0.0f, false);
        }
        else if (auto* dropdown = dynamic_cast<GUIComponentDropdown*>(row))
        {
            const auto [width, height] = ResolutionScreen::GetCurrentResolution();
            dropdown->GetValueText()->SetTextFormat("%d x %d", width, height);
        }
        else if (auto* box = dynamic_cast<GUIComponentNumBox*>(row))
        {
            if (const auto* integer = std::get_if<int32_t*>(&option->mVariable))
                box->SetValue(static_cast<float>(**integer), false);
            else if (const auto* text = std::get_if<std::string*>(&option->mVariable))
                box->SetValue(static_cast<float>(ChoiceIndex(row->mTag, **text)), false);
            else
                box->SetValue(*std::get<float*>(option->mVariable), false);
        }
    }
}

GUIComponent* MiscSettingsScreen::MakeStringRow(const std::string& name, bool player)
{
    if (name == "Resolution")
    {
        auto* dropdown = AddSharedRecordComponent(new GUIComponentDropdown(this), "OptionDropdown");
        // Under a running map the size stays as it is.
        if (!IsMapRunning())
            dropdown->mPressedComponentCallbacks.push_back(
                [this](GUIComponent* pressed) { OpenResolutionScreen(pressed); });
        return dropdown;
    }
    const StringChoices choices = ChoicesOf(name);
    if (choices.mCount == 0)
        return nullptr;
    auto* box = AddSharedRecordComponent(new GUIComponentNumBox(this), player ? "OptionNumBox" : "OptionNumBoxDebug");
    if (name == "GraphicsAdapter")
        UseArrows(*box, kLongStringLeftArrow, kLongStringRightArrow);
    else
        UseArrows(*box, kStringLeftArrow, kStringRightArrow);
    const ConfigOption* option = ConfigOptions::FindOption(name);
    box->SetStringList(choices.mTexts, choices.mCount, ChoiceIndex(name, *std::get<std::string*>(option->mVariable)));
    box->mPressedComponentCallbacks.push_back([this](GUIComponent* pressed) { EnterEditMode(pressed); });
    box->mValueChangedCallbacks.push_back([this](GUIComponent* changed) { StringOptionValueChanged(changed); });
    return box;
}

void MiscSettingsScreen::StringOptionValueChanged(GUIComponent* row)
{
    const ConfigOption* option = ConfigOptions::FindOption(row->mTag);
    auto* box = dynamic_cast<GUIComponentNumBox*>(row);
    const StringChoices choices = ChoicesOf(row->mTag);
    if (option == nullptr || box == nullptr || choices.mCount == 0 ||
        !std::holds_alternative<std::string*>(option->mVariable))
        return;
    const auto index = std::min(static_cast<size_t>(std::max(0.0f, box->GetValue())), choices.mCount - 1);
    std::string& value = *std::get<std::string*>(option->mVariable);
    value = row->mTag == "GraphicsAdapter" && index == 0 ? kAutoAdapter : choices.mTexts[index];
    if (row->mTag == "GraphicsQualityPreset")
    {
        // A preset sets the detail options it covers; the rows show them at once.
        if (index == 0)
            ConfigOptions::SetGraphicsQualityPresetLow();
        else if (index == 1)
            ConfigOptions::SetGraphicsQualityPresetMedium();
        else
            ConfigOptions::SetGraphicsQualityPresetHigh();
        mNeedsRefresh = true;
    }
    NoteOptionWritten(row->mTag, *option);
}

void MiscSettingsScreen::OpenResolutionScreen(GUIComponent* row)
{
    if (mScreenManager == nullptr)
        return;
    mScreenManager->PushScreen(VEL_NEW(ResolutionScreen, mScreenManager, ProfileManager::sCurrentProfileName, row));
    // The row shows the chosen size once the list closes.
    mNeedsRefresh = true;
}

void MiscSettingsScreen::FillDisplayNames(GUIComponentNumBox& box)
{
    Monitors::CollectMonitorInfo();
    const uint32_t count = std::max(1u, Monitors::GetMonitorCount());
    mDisplayNames.clear();
    mDisplayNamePointers.clear();
    for (uint32_t i = 0; i < count; ++i)
    {
        const MonitorDesc* monitor = i < Monitors::GetMonitorCount() ? Monitors::GetMonitor(i) : nullptr;
        std::string name = monitor != nullptr ? monitor->mName : std::string();
        // Displays the system does not name, and two of the same name, are told apart by number.
        if (name.empty() ||
            std::count(mDisplayNames.begin(), mDisplayNames.end(), name.substr(0, kDisplayNameLength)) > 0)
            name = "Display " + std::to_string(i + 1);
        mDisplayNames.push_back(name.substr(0, kDisplayNameLength));
    }
    for (const std::string& name : mDisplayNames)
        mDisplayNamePointers.push_back(name.c_str());
    box.SetStringList(mDisplayNamePointers.data(), mDisplayNamePointers.size(), ConfigOptions::DisplayIndex);
}

void MiscSettingsScreen::OnRumbleChanged()
{
    const bool on = ConfigOptions::Rumble;
    PlayerManager& players = PlayerManager::Instance();
    for (int32_t index = 0; index < PlayerManager::kMaxPlayers; ++index)
    {
        const Player* player = players.GetPlayer(index);
        if (player == nullptr)
            continue;
        if (InputHandler* input = players.GetInput(player->mControllerIndex))
            input->Rumble(on ? kRumbleOnStrength : 0.0f, on ? kRumbleOnStrength : 0.0f,
                          on ? kRumbleOnMilliseconds : kRumbleOffMilliseconds);
        SetPlatformRumble(on ? kRumbleOnStrength : 0.0f, on ? kRumbleOnStrength : 0.0f,
                          on ? static_cast<uint32_t>(kRumbleOnMilliseconds) : 0u);
    }
}

bool MiscSettingsScreen::ShowToggleGraphic(GUIComponentButton& toggle, bool on)
{
    // Rows whose style draws no pictures keep the button's own.
    if (toggle.mData.Graphic.empty() && toggle.mData.AlternateGraphic.empty())
        return false;
    if (on)
        toggle.RefreshGraphicGlyph();
    else
        toggle.RefreshAlternateGraphicGlyph();
    return toggle.mNormalTexture.IsValid() || toggle.GetGraphicAnimation() != nullptr;
}

void MiscSettingsScreen::ToggleOptionPressed(GUIComponent* row)
{
    const ConfigOption* option = ConfigOptions::FindOption(row->mTag);
    if (option == nullptr || !std::holds_alternative<bool*>(option->mVariable))
        return;
    bool& value = *std::get<bool*>(option->mVariable);
    value = !value;
    if (auto* toggle = dynamic_cast<GUIComponentButton*>(row))
    {
        SoundCue sound = value ? toggle->mData.ToggleOnSound : toggle->mData.ToggleOffSound;
        sound.Play();
        ShowToggleGraphic(*toggle, value);
    }
    if (row->mTag == "Rumble")
        OnRumbleChanged();
    NoteOptionWritten(row->mTag, *option);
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
    if (row->mTag == "DisplayIndex")
    {
        ChangeDisplay(static_cast<int32_t>(std::trunc(box->GetValue())));
        return;
    }
    if (auto* const* integer = std::get_if<int32_t*>(&option->mVariable))
        **integer = static_cast<int32_t>(std::trunc(box->GetValue()));
    else if (auto* const* real = std::get_if<float*>(&option->mVariable))
        **real = box->GetValue();
    NoteOptionWritten(row->mTag, *option);
}

void MiscSettingsScreen::ChangeDisplay(int32_t index)
{
    const int32_t previous = ConfigOptions::DisplayIndex;
    // Building the row writes the shown index back: no move, no question.
    if (index == previous)
        return;
    ConfigOptions::DisplayIndex = index;
    ConfigOptions::NotePlayerChoice("DisplayIndex");
    if (App::Exists())
        App::Instance()->mDisplayChangePending = true;
    mNeedsRefresh = true;
    if (mScreenManager == nullptr)
        return;
    // A stored index past the displays there are (one unplugged since) is never gone back to: the
    // revert names the nearest display of the list.
    const int32_t last = std::max(0, static_cast<int32_t>(mDisplayNames.size()) - 1);
    const int32_t revert = std::clamp(previous, 0, last);
    const std::vector<GameScreen*> stack = mScreenManager->GetScreens();
    if (std::find(stack.begin(), stack.end(), this) == stack.end())
        mPendingDisplayRevert = revert;
    else
        AskToKeepDisplay(revert);
}

void MiscSettingsScreen::AskToKeepDisplay(int32_t revert)
{
    auto* dialog = VEL_NEW(ExitConfirmDialog, mScreenManager, "");
    dialog->SetMessage(ResolutionScreen::kConfirmTextKey);
    // The answers hold nothing of this screen, which may close before the dialog does; the
    // revert only ever names the display the game was on.
    dialog->mCancelButton->mPressedCallbacks.push_back([dialog, revert] {
        ConfigOptions::DisplayIndex = revert;
        if (App::Exists())
            App::Instance()->mDisplayChangePending = true;
        dialog->ExitScreen();
    });
    dialog->mConfirmButton->mPressedCallbacks.push_back([dialog] { dialog->ExitScreen(); });
    dialog->mRevertCountdown = TimeSpan::FromSeconds(ResolutionScreen::kConfirmSeconds);
    mScreenManager->PushScreen(dialog);
}

void MiscSettingsScreen::SliderOptionValueChanged(GUIComponent* row)
{
    const ConfigOption* option = ConfigOptions::FindOption(row->mTag);
    auto* slider = dynamic_cast<GUIComponentSlider*>(row);
    if (option == nullptr || slider == nullptr || !std::holds_alternative<float*>(option->mVariable))
        return;
    PreviewVolume(*slider);
    *std::get<float*>(option->mVariable) = option->mMin + slider->GetValue() * (option->mMax - option->mMin);
    NoteOptionWritten(row->mTag, *option);
    // A volume is heard at once, on its preview and on everything else playing.
    if (ConfigOptions::CurrentSettingsCategory == static_cast<int32_t>(MiscSettingsCategory::Audio))
        AudioManager::ApplyVolumes();
}

MiscSettingsScreen::VolumePreview MiscSettingsScreen::FindVolumePreview(const std::string& option)
{
    const AudioData& audio = AudioData::Data;
    if (option == "MasterVolume")
        return {&mMasterPreviewChannel, &audio.mMasterVolumeSample, false};
    if (option == "MusicVolume")
        return {&mMusicPreviewChannel, &audio.mMusicVolumeSample, true};
    if (option == "AmbienceVolume")
        return {&mAmbiencePreviewChannel, &audio.mAmbienceVolumeSample, false};
    if (option == "FxVolume")
        return {&mFxPreviewChannel, &audio.mSfxVolumeSample, false};
    if (option == "DialogueVolume")
        return {&mDialoguePreviewChannel, &audio.mDialogueVolumeSample, false};
    return {};
}

void MiscSettingsScreen::PreviewVolume(GUIComponentSlider& slider)
{
    const VolumePreview preview = FindVolumePreview(slider.mTag);
    if (preview.mChannel == nullptr || preview.mSample->empty())
        return;
    int32_t& channel = *preview.mChannel;
    // The music sample plays at the chosen level; the others at full volume under their bus.
    const float volume = preview.mMusic ? slider.GetValue() : 1.0f;
    // A short sample that ended has left its channel: the change plays it again rather than
    // resuming nothing.
    if (channel == 0 || AudioManager::FindChannel(channel) == nullptr)
    {
        channel = SoundCue(nullptr, HashGuid(preview.mSample->c_str())).Play();
        if (preview.mMusic && channel != 0)
            AudioManager::FadeSound(channel, volume, kFirstMusicPreviewFadeSeconds, false, false);
        return;
    }
    AudioManager::ResumeSound(channel);
    AudioManager::FadeSound(channel, volume, kPreviewFadeSeconds, false, false);
}

void MiscSettingsScreen::FadeOutVolumePreview(GUIComponent* row)
{
    const VolumePreview preview = FindVolumePreview(row->mTag);
    // The music sample keeps playing at its level until the screen goes.
    if (preview.mChannel == nullptr || preview.mMusic || *preview.mChannel == 0)
        return;
    AudioManager::FadeSound(*preview.mChannel, 0.0f, kPreviewFadeSeconds, false, true);
}

}  // namespace vel
