// Stand-ins of the pause menu's parts that wait for the menu screen, its buttons, the misc settings
// screen and the exit confirmation dialogs. The entries are drawn in the debug font, the selected
// one marked; the Up and Down keys or the pad's d-pad move the selection and the Select control
// (or Confirm) presses it. A disabled entry's press, opening the settings and asking an exit
// confirmation only report through PauseScreen::sCallRecorder ("disabled-press <button>",
// "MiscSettingsScreen <profile>", "ExitConfirmDialog <text key> cancel-first <0|1>"); without the
// dialog the menu stays open, and the confirm and cancel handlers are reached directly
// (ConfirmGiveUp, ConfirmQuit, CancelExit).
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/DebugText.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/KeyCodes.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/DrawManager.h"

#include <algorithm>

namespace vel
{

namespace
{
constexpr uint8_t kPauseBlendState = 1;
constexpr float kPauseLeft = 860.0f;
constexpr float kPauseTitleTop = 380.0f;
constexpr float kPauseFirstEntryTop = 460.0f;
constexpr float kPauseEntrySpacing = 40.0f;
constexpr float kPauseHintTop = 660.0f;

const char* PauseLabel(const char* key)
{
    const char* text = GameDataManager::GetDisplayName(key);
    return text != nullptr ? text : key;
}

Color PauseWithOpacity(Color colour, float opacity)
{
    const float alpha = static_cast<float>(colour.Alpha()) * std::clamp(opacity, 0.0f, 1.0f);
    return Color::WithAlphaByte(colour, static_cast<uint8_t>(alpha));
}
}  // namespace

LeastFormCallRecorder PauseScreen::sCallRecorder;

void PauseScreen::HandleMenuInput(InputHandler& input)
{
    if (mIsExiting)
        return;
    int32_t direction = 0;
    if (input.IsKeyPressed(KeyboardButtonId::Up) || input.IsGamepadButtonPressed(GamepadButtonId::DPadUp))
        direction = -1;
    else if (input.IsKeyPressed(KeyboardButtonId::Down) || input.IsGamepadButtonPressed(GamepadButtonId::DPadDown))
        direction = 1;
    if (direction != 0)
    {
        int32_t next = mSelected == kNoEntry ? kResume : mSelected;
        for (int32_t tries = 0; tries < kEntryCount; ++tries)
        {
            next = (next + direction + kEntryCount) % kEntryCount;
            if (mEntries[next].mVisible)
                break;
        }
        mSelected = next;
    }
    static const HashGuid kConfirm("Confirm");
    if (mSelected != kNoEntry && (input.IsSelectPressed() || input.IsControlPressed(Controls::GetControl(kConfirm))))
        PressEntry(static_cast<Entry>(mSelected));
}

void PauseScreen::Draw(float)
{
    // The panel darkens nothing yet; during a takeover the menu simply stays hidden behind it.
    const float menuOpacity = (1.0f - mTransitionPosition) * (1.0f - mFrontOpacity);
    DrawManager::Begin(DrawManager::sGuiEffect, kPauseBlendState, 0, 0);
    DrawDebugText(PauseLabel("PauseScreen_Title"), Vector2{kPauseLeft, kPauseTitleTop},
                  PauseWithOpacity(Color(0xFFFFFFFFu), menuOpacity), 2.5f);
    float top = kPauseFirstEntryTop;
    for (int32_t i = 0; i < kEntryCount; ++i)
    {
        const MenuEntry& entry = mEntries[i];
        if (!entry.mVisible)
            continue;
        std::string line = (i == mSelected ? "> " : "  ");
        line += PauseLabel(entry.mTextKey);
        const Color colour(entry.mEnabled ? entry.mTextColour : kGreyText);
        DrawDebugText(line, Vector2{kPauseLeft, top}, PauseWithOpacity(colour, menuOpacity), 1.5f);
        top += kPauseEntrySpacing;
    }
    if (!mHintText.empty())
        DrawDebugText(mHintText, Vector2{kPauseLeft, kPauseHintTop},
                      PauseWithOpacity(mHintColour, menuOpacity * mHintOpacity), 1.2f);
    DrawManager::End();
}

void PauseScreen::PlayDisabledPressSound(Entry entry)
{
    ReportLeastFormCall(sCallRecorder, "The pause menu's buttons",
                        std::string("disabled-press ") + mEntries[entry].mName);
}

void PauseScreen::OpenSettings()
{
    ReportLeastFormCall(sCallRecorder, "The settings screens",
                        "MiscSettingsScreen " + ProfileManager::sCurrentProfileName);
}

void PauseScreen::AskExitConfirmation(const std::string& textKey, const std::string& appendedText, bool giveUp)
{
    (void)appendedText;
    ReportLeastFormCall(sCallRecorder, "The exit confirmation dialog",
                        "ExitConfirmDialog " + textKey + " cancel-first " + (giveUp ? "1" : "0"));
}

}  // namespace vel
