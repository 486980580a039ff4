#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveUploadDialog.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <lua.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

namespace vel
{

float PauseScreen::sTakeoverTimer = 0.0f;

namespace
{
constexpr float kPauseHintFadeSeconds = 0.25f;
constexpr float kPauseFrontFadeSeconds = 0.3f;

lua_State* GetPauseScriptState()
{
    return ScriptManager::LuaInterface.GetState();
}

bool HasPauseScriptGlobal(const char* name)
{
    lua_State* state = GetPauseScriptState();
    if (state == nullptr)
        return false;
    lua_getglobal(state, name);
    bool exists = !lua_isnil(state, -1);
    lua_pop(state, 1);
    return exists;
}

// Pushes the global table `name` and answers true, or pushes nothing and answers false.
bool PushPauseGlobalTable(lua_State* state, const char* name)
{
    lua_getglobal(state, name);
    if (lua_istable(state, -1))
        return true;
    lua_pop(state, 1);
    return false;
}

// The field `key` of the table on top of the stack; the value stays pushed.
int32_t PushPauseField(lua_State* state, const char* key)
{
    lua_getfield(state, -1, key);
    return lua_type(state, -1);
}

const char* PauseDisplayName(const char* key)
{
    const char* text = GameDataManager::GetDisplayName(key);
    return text != nullptr ? text : "";
}

ScreenManager* GetPauseScreens(const PauseScreen& screen)
{
    return screen.mScreenManager;
}

InGameUI* GetPauseInGameUI(const PauseScreen& screen)
{
    ScreenManager* screens = GetPauseScreens(screen);
    return screens != nullptr ? screens->GetInGameUI() : nullptr;
}

void FadePauseMixing(float target)
{
    const int32_t channel = AudioManager::GetMixingChannelId();
    AudioManager::FadeParameter(channel, "Pause", target, PauseScreen::kMixingFadeSeconds);
    AudioManager::FadeParameter(channel, "LowPass", target, PauseScreen::kMixingFadeSeconds);
}

float PauseStepToward(float value, float target, float step)
{
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
Color PauseStepColour(Color colour, Color target, float fraction)
{
    const auto channel = [fraction](uint8_t from, uint8_t to) {
        return static_cast<uint8_t>(PauseStepToward(from, to, fraction * 255.0f) + 0.5f);
    };
    return Color(channel(colour.Red(), target.Red()), channel(colour.Green(), target.Green()),
                 channel(colour.Blue(), target.Blue()), channel(colour.Alpha(), target.Alpha()));
}
}  // namespace

PauseScreen::PauseScreen(ScreenManager* manager, const char* styleName)
    : GameScreen(kType),
      mStyleName(styleName != nullptr ? styleName : "PauseScreen")
{
    mScreenManager = manager;
    mBlocksInputBelow = true;
    if (PlayerCursor* cursor = CursorManager::GetMouseCursor())
    {
        mSavedCursorPosition = cursor->mPosition;
        mHasSavedCursorPosition = true;
    }
    sTakeoverTimer = 0.0f;

    mEntries[kResume] = MenuEntry{"mResumeGameButton", "PauseScreen_Resume"};
    mEntries[kSettings] = MenuEntry{"mSettingsButton", "PauseScreen_Settings"};
    mEntries[kGiveUp] = MenuEntry{"mGiveUpButton", "PauseScreen_GiveUp"};
    mEntries[kExit] = MenuEntry{"mExitButton", "PauseScreen_Exit"};
    if (ConfigOptions::KioskMode)
    {
        mEntries[kSettings].mVisible = false;
        mEntries[kSettings].mEnabled = false;
    }
    mHintColour = Color(0xFFFFFFFFu);
    mHintTargetColour = mHintColour;
    mFrontOpacity = 0.0f;
    mFrontTargetOpacity = 0.0f;

    if (World* world = World::Instance())
        world->Stop();

    // The ways out that would refuse are greyed; they stay enabled so that pressing them explains.
    const bool valid = IsValidCheckpoint();
    if (valid && HasPauseScriptGlobal("CurrentHubRoom"))
        mEntries[kGiveUp].mTextColour = kGreyText;
    if (!valid)
        mEntries[kExit].mTextColour = kGreyText;
    if (HasCloudSaves())
        mEntries[kExit].mTextKey = "PauseScreen_Exit_CrossSaves";
    mSelected = kResume;
    FadePauseMixing(1.0f);

    lua_State* state = GetPauseScriptState();
    if (state == nullptr || !PushPauseGlobalTable(state, "SessionMapState"))
        return;
    std::string cueName;
    if (PushPauseField(state, "PauseMenuTakeoverCue") == LUA_TSTRING)
        cueName = lua_tostring(state, -1);
    lua_pop(state, 1);
    if (PushPauseField(state, "PauseMenuTakeoverArgs") == LUA_TTABLE)
    {
        lua_getfield(state, -1, "AutoUnpause");
        mAutoUnpause = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
    }
    lua_pop(state, 2);

    SoundCue cue(nullptr, HashGuid(cueName.c_str()));
    // The callback outlives nothing it could point into: it writes only the process-wide timer.
    const FinishedCallbackList callbacks{[](const SoundCue&) { sTakeoverTimer = kTakeoverEndDelay; }};
    mTakeoverChannel = cueName.empty() ? 0 : cue.Play(&callbacks);
    if (mTakeoverChannel <= 0)
        return;
    SubtitleDisplay::ShowSubtitleB(cue, SubtitleDisplay::GetSubtitleText(cue), Color(kTakeoverSubtitleColour));
    mFrontTargetOpacity = 1.0f;
    mForceShowCursor = false;
    mForceHideCursor = true;
    mEntries[kResume].mEnabled = false;
    if (InGameUI* ui = GetPauseInGameUI(*this))
        ui->mSubtitlesOnTop = true;
}

bool PauseScreen::HandleInput(InputHandler* input, float dt)
{
    if (sTakeoverTimer > 0.0f)
    {
        // A clock that jumps back never lengthens the countdown.
        sTakeoverTimer -= std::max(dt, 0.0f);
        if (sTakeoverTimer > 0.0f)
            return true;
        SoundCue(nullptr, HashGuid("/SFX/TimeSlowEnd")).Play();
        mEntries[kResume].mEnabled = true;
        if (mAutoUnpause)
        {
            PressEntry(kResume);
            sTakeoverTimer = kTakeoverResumed;
        }
        else
        {
            mForceShowCursor = true;
            mForceHideCursor = false;
            mFrontTargetOpacity = 0.0f;
        }
        return true;
    }
    if (input == nullptr)
        return false;
    HandleMenuInput(*input);
    static const HashGuid kCancel("Cancel");
    if (!mIsExiting && (input->IsControlPressed(Controls::GetControl(kCancel)) ||
                        input->IsGamepadButtonPressed(GamepadButtonId::Start)))
        PressEntry(kResume);
    return false;
}

void PauseScreen::PressEntry(Entry entry)
{
    if (entry < 0 || entry >= kEntryCount || !mEntries[entry].mVisible)
        return;
    if (!mEntries[entry].mEnabled)
    {
        PlayDisabledPressSound(entry);
        return;
    }
    switch (entry)
    {
    case kResume:
        ExitScreen();
        break;
    case kSettings:
        OpenSettings();
        break;
    case kGiveUp:
        GiveUpToMainMenu();
        break;
    case kExit:
        QuitToMainMenu();
        break;
    default:
        break;
    }
}

void PauseScreen::Update(float dt, PlayerManager* players)
{
    GameScreen::Update(dt, players);
    const float step = std::max(dt, 0.0f);
    mFrontOpacity = PauseStepToward(mFrontOpacity, mFrontTargetOpacity, step / kPauseFrontFadeSeconds);
    mHintOpacity = PauseStepToward(mHintOpacity, mHintTargetOpacity, step / kPauseHintFadeSeconds);
    mHintColour = PauseStepColour(mHintColour, mHintTargetColour, step / kPauseHintFadeSeconds);
    UpdateHint();
}

void PauseScreen::ShowHint(const char* textKey)
{
    mHintText = PauseDisplayName(textKey);
    mHintSource = textKey;
    mHintTargetOpacity = 1.0f;
}

void PauseScreen::UpdateHint()
{
    if (mSelected == kNoEntry)
    {
        mHintTargetOpacity = 0.0f;
        return;
    }
    const bool valid = IsValidCheckpoint();
    if (mSelected == kExit)
    {
        if (valid)
        {
            const int32_t minutes = GetMinutesSinceLastSave();
            if (minutes == 0)
            {
                ShowHint("PauseScreen_ValidCheckpoint_Recent");
                return;
            }
            if (minutes > 0)
            {
                ShowHint("PauseScreen_ValidCheckpoint");
                mHintText += FormatTimeSinceLastSave(minutes);
                return;
            }
            // No save or load yet: the entry's own description, as for any other entry.
            mHintText.clear();
        }
        else
        {
            lua_State* state = GetPauseScriptState();
            if (state != nullptr && PushPauseGlobalTable(state, "MapState"))
            {
                bool rewardAvailable = false;
                if (PushPauseField(state, "RoomRequiredObjects") == LUA_TTABLE)
                {
                    lua_pushnil(state);
                    if (lua_next(state, -2) != 0)
                    {
                        rewardAvailable = true;
                        lua_pop(state, 2);
                    }
                }
                lua_pop(state, 2);
                ShowHint(rewardAvailable ? "PauseScreen_InvalidCheckpoint_RewardAvailable"
                                         : "PauseScreen_InvalidCheckpoint");
            }
            return;
        }
    }
    else if (mSelected == kGiveUp)
    {
        ShowHint(HasPauseScriptGlobal("CurrentHubRoom") ? "PauseScreen_GiveUp_DeathArea"
                 : valid                                ? "PauseScreen_GiveUp_ValidCheckpoint"
                                                        : "PauseScreen_GiveUp_InvalidCheckpoint");
        return;
    }
    // Any other entry shows its description; the buttons' help ids come with their screen file.
    mHintTargetOpacity = 0.0f;
}

int32_t PauseScreen::GetMinutesSinceLastSave()
{
    const float seconds = ProgressManager::GetTimeSinceLastSave();
    if (seconds < 0.0f)
        return -1;
    return static_cast<int32_t>(seconds / 60.0f);
}

std::string PauseScreen::FormatTimeSinceLastSave(int32_t minutes)
{
    int32_t value = minutes;
    const char* pluralKey = "PauseScreen_ExitConfirm_LastSavePlural";
    if (minutes >= 120)
    {
        value = minutes / 60;
        pluralKey = "PauseScreen_ExitConfirm_LastSavePluralHours";
        if (value >= 48)
        {
            value = minutes / 1440;
            pluralKey = "PauseScreen_ExitConfirm_LastSavePluralDays";
        }
    }
    char number[32];
    std::snprintf(number, sizeof(number), "%'d", value);
    return std::string(number) + PauseDisplayName(value == 1 ? "PauseScreen_ExitConfirm_LastSaveSingular" : pluralKey);
}

std::string PauseScreen::GetQuitConfirmationKey(int32_t minutes, bool& appendTime)
{
    appendTime = false;
    if (minutes < 0)
        return "PauseScreen_ExitConfirm_InvalidCheckpointFirstRun";
    appendTime = minutes > 0;
    const char* cloud = HasCloudSaves() ? "_HasCloudSaves" : "";
    const char* recent = minutes == 0 ? "_Recent" : "";
    return std::string("PauseScreen_ExitConfirm_ValidCheckpoint").append(cloud).append(recent);
}

const char* PauseScreen::GetGiveUpConfirmationKey()
{
    lua_State* state = GetPauseScriptState();
    if (state != nullptr && PushPauseGlobalTable(state, "GameState"))
    {
        const bool firstRun =
            PushPauseField(state, "CompletedRunsCache") == LUA_TNUMBER && lua_tointeger(state, -1) <= 0;
        lua_pop(state, 2);
        if (firstRun)
            return "PauseScreen_ExitConfirm_InvalidCheckpointFirstRun";
    }
    return IsValidCheckpoint() ? "PauseScreen_ExitConfirm_AbandonWhileQuitAvailable"
                               : "PauseScreen_ExitConfirm_InvalidCheckpoint";
}

void PauseScreen::Refuse()
{
    PlayDisabledPressSound(kExit);
    // Flashes red, then fades back to the hint's own colour.
    mHintColour = Color::FromFloats(0.812f, 0.1f, 0.1f, 1.0f);
    mHintTargetColour = Color(0xFFFFFFFFu);
}

void PauseScreen::GiveUpToMainMenu()
{
    if (HasPauseScriptGlobal("CurrentHubRoom"))
    {
        Refuse();
        return;
    }
    AskExitConfirmation(GetGiveUpConfirmationKey(), "", true);
}

void PauseScreen::QuitToMainMenu()
{
    if (!IsValidCheckpoint())
    {
        Refuse();
        return;
    }
    const int32_t minutes = GetMinutesSinceLastSave();
    bool appendTime = false;
    const std::string key = GetQuitConfirmationKey(minutes, appendTime);
    AskExitConfirmation(key, appendTime ? FormatTimeSinceLastSave(minutes) : std::string(), false);
}

void PauseScreen::CancelExit(Entry reselect)
{
    AudioManager::FadeOutSound(mMusicChannel, kMixingFadeSeconds);
    mSelected = reselect;
}

void PauseScreen::ConfirmGiveUp()
{
    const std::string profile = ProfileManager::sCurrentProfileName;
    ProgressManager::SaveValidCheckpoint(profile, false);
    ConfigOptions::ValidCheckpoint = false;
    ProfileManager::SaveProfileLocal(profile, false, true);
    AudioManager::FadeOutSound(mMusicChannel, kMixingFadeSeconds);
    AudioManager::ResetAll();
    ExitScreen();
    if (HasCloudSaves())
    {
        mUploadingOnQuit = true;
        UploadCloudSaves();
        return;
    }
    LeaveToMainMenu();
}

void PauseScreen::ConfirmQuit()
{
    ExitScreen();
    AudioManager::FadeOutSound(mMusicChannel, kMixingFadeSeconds);
    AudioManager::ResetAll();
    ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
    if (HasCloudSaves())
    {
        mUploadingOnQuit = true;
        UploadCloudSaves();
        return;
    }
    LeaveToMainMenu();
}

void PauseScreen::UploadCloudSaves()
{
    ScreenManager* screens = GetPauseScreens(*this);
    if (screens == nullptr)
        return;
    GameScreen* dialog =
        VEL_NEW(CloudSaveUploadDialog, *screens, CloudSaveUploadDialog::kTextKey, CloudSaveUploadDialog::kLayout);
    dialog->mTransitionOnTime = TimeSpan();
    screens->PushScreen(dialog);
}

void PauseScreen::LeaveToMainMenu()
{
    if (World* world = World::Instance())
        world->Clear(true);
    ScreenManager* screens = GetPauseScreens(*this);
    if (screens == nullptr)
        return;
    GameScreen* menu = VEL_NEW(MainMenuScreen, screens, "MainMenuScreen");
    screens->PushScreen(menu);
    menu->mTransitionOnTime = TimeSpan();
}

void PauseScreen::ExitScreen()
{
    if (!mUploadingOnQuit)
        FadePauseMixing(0.0f);
    if (InGameUI* ui = GetPauseInGameUI(*this))
        ui->mSubtitlesOnTop = false;
    GameScreen::ExitScreen();
}

void PauseScreen::OnExit()
{
    GameScreen::OnExit();
    if (mUploadingOnQuit)
        return;
    World* world = World::Instance();
    if (world == nullptr)
        return;
    world->mStartPending = true;
    if (world->mFrameCount > 0 && mHasSavedCursorPosition)
    {
        if (PlayerCursor* cursor = CursorManager::GetMouseCursor())
            cursor->SetPosition(mSavedCursorPosition);
    }
}

bool PauseScreen::IsValidCheckpoint()
{
    if (ConfigOptions::KioskMode)
        return false;
    if (ConfigOptions::EditingMode)
        return true;
    World* world = World::Instance();
    if (world == nullptr || world->mFrameCount <= 0)
        return true;
    if (!ConfigOptions::AllowPause)
        return false;
    if (ConfigOptions::ValidCheckpoint)
        return true;
    return HasPauseScriptGlobal("CurrentHubRoom");
}

}  // namespace vel
