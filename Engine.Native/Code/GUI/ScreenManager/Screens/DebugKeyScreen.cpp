/*
 * Turns the debug action registries into a paged list of buttons. Init builds the buttons once, in
 * a fixed order, and brings back the last filter; afterwards they are only shown, hidden and
 * moved. FilterAndLayout places the matching buttons afresh and goes back to page 0, while
 * NextPage and PreviousPage shift the buttons by GetPageStep, so mPage and the shift have to
 * change together. Typing in HandleInput leads back to FilterAndLayout, whose counts
 * mNumVisibleKeys and mKeysPerPage give GetLastPage the limit for paging and for the arrows.
 */
#include "Code/GUI/ScreenManager/Screens/DebugKeyScreen.h"

#include "Code/App.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/GUI/Input/KeyboardHandler.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/DeveloperPickers.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/Players/ProgressManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <string>
#include <utility>

namespace vel
{
namespace
{
namespace Key = KeyboardButtonId;
namespace Pad = GamepadButtonId;

constexpr float kKeyArrowFadeSeconds = 0.25f;

// A registry's actions in a fixed order: by modifier, then by key or button code.
std::vector<std::pair<DebugKeyModifier, std::pair<int32_t, const DebugAction*>>> Ordered(
    const DebugActionRegistry& registry)
{
    // The pointers lead into the registry itself, so the result is for use at once, while the
    // registry stays unchanged.
    std::vector<std::pair<DebugKeyModifier, std::pair<int32_t, const DebugAction*>>> actions;
    for (const auto& [modifier, group] : registry)
        for (const auto& [code, action] : group)
            actions.push_back({modifier, {code, &action}});
    // The modifier outranks the code: modifier 1 with code 90 comes before modifier 2 with code
    // 10.
    std::sort(actions.begin(), actions.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return static_cast<uint32_t>(a.first) < static_cast<uint32_t>(b.first);
        return a.second.first < b.second.first;
    });
    return actions;
}
}  // namespace

DebugKeyScreen::DebugKeyScreen() : MenuScreen(kScreenType)
{
    mBlocksInputBelow = true;
}

void DebugKeyScreen::Init(ScreenManager* manager, const char* name)
{
    MenuScreen::Init(manager, name);
    CreateStandardComponents();
    ConfigOptions::FastForward = false;
    SetupDebugKeyButtons();
    if (!mDebugKeyButtons.empty())
        SelectComponent(mDebugKeyButtons.front());

    CreatePickerControls(
        mLeftArrow, mRightArrow, mFileFilter, mFileFilterHint, [this] { PreviousPage(); }, [this] { NextPage(); });

    LoadFromFile(kLayoutFile);
    // The remembered filter must be in the text box before FilterAndLayout runs, because that
    // copies the box's text back into DebugKeyScreenFilter and would otherwise overwrite what was
    // remembered.
    const std::string filter = ConfigOptions::DebugKeyScreenFilter;
    if (!filter.empty())
        mFileFilter->SetText(filter.c_str());
    mFilterCursor = static_cast<int32_t>(mFileFilter->GetText().size());
    FilterAndLayout();
}

void DebugKeyScreen::SetupDebugKeyButtons()
{
    // Read once, during Init: switching EditingMode while the screen is open leaves the list as it
    // is.
    const bool editing = ConfigOptions::EditingMode;
    const DebugActionRegistry& keys = editing ? Debug::sEditorKeyActions : Debug::sKeyActions;
    const DebugActionRegistry& mice = editing ? Debug::sEditorMouseActions : Debug::sMouseActions;
    for (const auto& [modifier, entry] : Ordered(keys))
        AddActionButton(modifier, KeyboardHandler::GetKeyDisplayName(entry.first, false, false), *entry.second, true);
    for (const auto& [modifier, entry] : Ordered(mice))
        AddActionButton(modifier, GetMouseButtonName(entry.first), *entry.second, false);
}

void DebugKeyScreen::AddActionButton(DebugKeyModifier modifier, const char* input, const DebugAction& action,
                                     bool keyboard)
{
    if (action.mSafe == 0 && !ConfigOptions::UnsafeDebugKeysEnabled)
        return;
    auto* button = AddSharedRecordComponent(new GUIComponentButton(this), kButtonDataName);
    button->SetTextFormat("%s %s", Debug::GetModifierName(modifier), input != nullptr ? input : "");
    if (!action.mName.empty())
        button->AppendTextFormat("@GUI/HUD/tooltip_arrow %s", GameDataManager::GetDisplayName(action.mName.c_str()));
    // The callback holds its own copy of the action, so a press does not depend on the registry
    // entry still being there.
    button->mPressedCallbacks.push_back([copy = action] { RunDebugAction(copy); });
    mDebugKeyButtons.push_back(button);
    if (keyboard)
        VEL_LOG(kLogInfo, "Adding DebugKey for: %s", button->GetTextCopy().c_str());
}

void DebugKeyScreen::RunDebugAction(const DebugAction& action)
{
    // An action without a callback can still set the mark below.
    if (action.mCallback)
        action.mCallback();
    if (action.mMarksDebugToolsUsed != 0)
        ProgressManager::sDebugToolsUsed = 1;
}

void DebugKeyScreen::FilterAndLayout()
{
    UpdateFilterHint(mFileFilter, mFileFilterHint);
    // Without buttons there is no first one to take the start position from, so only the hint is
    // updated and the stored filter stays as it was.
    if (mDebugKeyButtons.empty())
        return;
    mPage = 0;
    const Vector2 start(mDebugKeyButtons.front()->mData.X, mDebugKeyButtons.front()->mData.Y);
    if (mFileFilter != nullptr)
        ConfigOptions::DebugKeyScreenFilter = mFileFilter->GetText();
    const std::string filter = LowerCasePickerText(ConfigOptions::DebugKeyScreenFilter);
    mNumVisibleKeys = 0;
    mKeysPerPage = 0;
    Vector2 place = start;
    for (GUIComponentButton* button : mDebugKeyButtons)
    {
        if (!filter.empty() && LowerCasePickerText(button->GetTextCopy()).find(filter) == std::string::npos)
        {
            // A hidden button keeps its old position and takes no slot in the grid; it gets a
            // fresh place once it matches again.
            button->HideAndDisable();
            continue;
        }
        ++mNumVisibleKeys;
        button->ShowAndEnable();
        button->SetPosition(place);
        // The same edge test as in GetPageStep, so the number of buttons on a page and the
        // distance a page moves describe the same columns.
        if (place.x < LoadSaveScreen::kSafeRight)
            ++mKeysPerPage;
        place.y += button->mData.SpacingY;
        // Columns fill downwards, and a row exactly on the bottom edge still counts. With a start
        // of 100, a spacing of 50 and a bottom of 200, rows sit at 100, 150 and 200; 250 is past
        // the edge, so the next button starts a new column at 100.
        if (place.y > LoadSaveScreen::kSafeBottom)
        {
            place.x += button->mData.SpacingX;
            place.y = start.y;
        }
    }
}

int32_t DebugKeyScreen::GetLastPage() const
{
    return LoadSaveScreen::GetLastPage(mNumVisibleKeys, mKeysPerPage);
}

float DebugKeyScreen::GetPageStep() const
{
    if (mDebugKeyButtons.empty())
        return LoadSaveScreen::kPageWidth;
    const ComponentData& data = mDebugKeyButtons.front()->mData;
    // Without this, a spacing of zero or less would keep the loop below from ending, and a first
    // column at or past the edge would give a step of 0.
    if (data.SpacingX <= 0.0f || data.X >= LoadSaveScreen::kSafeRight)
        return LoadSaveScreen::kPageWidth;
    float columns = 0.0f;
    // With X at 100, SpacingX at 500 and the edge at 1800, columns start at 100, 600, 1100 and
    // 1600, so the step is 4 * 500 = 2000.
    for (float x = data.X; x < LoadSaveScreen::kSafeRight; x += data.SpacingX)
        ++columns;
    return columns * data.SpacingX;
}

void DebugKeyScreen::NextPage()
{
    if (mPage >= GetLastPage())
        return;
    ++mPage;
    const float step = GetPageStep();
    // Hidden buttons move too, which does no harm, as FilterAndLayout sets the position of each
    // button it shows.
    for (GUIComponentButton* button : mDebugKeyButtons)
        button->MoveBy(Vector2(-step, 0.0f));
}

void DebugKeyScreen::PreviousPage()
{
    if (mPage <= 0)
        return;
    --mPage;
    const float step = GetPageStep();
    for (GUIComponentButton* button : mDebugKeyButtons)
        button->MoveBy(Vector2(step, 0.0f));
}

GUIComponentButton* DebugKeyScreen::GetFirstEnabledButton() const
{
    // FilterAndLayout disables what does not match, so after it this finds the first match in list
    // order, or null when nothing matches.
    for (GUIComponentButton* button : mDebugKeyButtons)
        if (button->IsEnabled())
            return button;
    return nullptr;
}

void DebugKeyScreen::Update(float dt, PlayerManager* players)
{
    MenuScreen::Update(dt, players);
    FadePickerArrows(mLeftArrow, mRightArrow, mPage, GetLastPage(), kKeyArrowFadeSeconds);
}

bool DebugKeyScreen::IsConfirmPressed(InputHandler* input)
{
    // Where Space also counts as Select, typing one into the filter would otherwise press the
    // selected button.
    if (input == nullptr || input->IsKeyPressed(Key::Space))
        return false;
    return input->IsSelectPressed();
}

bool DebugKeyScreen::HandleInput(InputHandler* input, float dt)
{
    MenuScreen::HandleInput(input, dt);
    if (input == nullptr)
        return false;
    if (mFileFilter != nullptr && Debug::HandleTextInput(*input, dt, *mFileFilter, mFilterCursor, true))
    {
        FilterAndLayout();
        // With no match, the cursor and UseMouse stay as they were.
        if (GUIComponentButton* first = GetFirstEnabledButton())
        {
            ConfigOptions::UseMouse = false;
            input->mCursor.SetPosition(first->GetPosition());
        }
    }
    if (mSelectedComponent != nullptr && input->IsKeyPressed(Key::Enter))
        mSelectedComponent->Press(mSelectedComponent->GetPosition());
    return false;
}

void DebugKeyScreen::OnExit()
{
    if (World* world = World::Instance())
        world->Start();
    MenuScreen::OnExit();
}

bool HandleDebugKeyScreenKey(InputHandler& input)
{
    if (!ConfigOptions::DebugKeysEnabled)
        return false;
    const bool pressed = input.IsKeyPressed(Key::F3) ||
                         (input.IsGamepadButtonDown(Pad::RightStick) && input.IsGamepadButtonPressed(Pad::DPadDown));
    // Only builds the screen; ToggleDeveloperScreen calls Init and pushes it.
    return ToggleDeveloperScreen(pressed, DebugKeyScreen::kScreenType, [] { return VEL_NEW(DebugKeyScreen); });
}

}  // namespace vel
