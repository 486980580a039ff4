/*
 * Pauses the running world behind a menu for resuming, changing settings, giving up the run or
 * quitting. The constructor stops the world, fades the audio mix and may start a spoken takeover
 * that the Lua global SessionMapState asks for; the end of that cue sets a countdown which
 * HandleInput runs down before Resume works again. Update keeps the hint text in step with the
 * selected button. Giving up and quitting go through a confirmation dialog, then close this screen
 * and lead either to the cloud upload dialog or to the main menu. OnExit asks the world to start
 * again unless an upload was begun.
 */
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingEnums.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/GenericComponents/GUIComponentBox.h"
#include "Code/GUI/GenericComponents/GUIComponentButton.h"
#include "Code/GUI/GenericComponents/GUIComponentTextBox.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/CloudSaveUploadDialog.h"
#include "Code/GUI/ScreenManager/Screens/ExitConfirmDialog.h"
#include "Code/GUI/ScreenManager/Screens/InGameUI.h"
#include "Code/GUI/ScreenManager/Screens/MainMenuScreen.h"
#include "Code/GUI/ScreenManager/Screens/MiscSettingsScreen.h"
#include "Code/GUI/ScreenManager/Screens/SubtitleDisplay.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <lua.h>

#include <algorithm>
#include <clocale>
#include <cstdio>

namespace vel
{

// Above zero it is a countdown in seconds during which HandleInput takes all input. It stays at
// zero while the takeover cue is still playing, and the cue's end sets it to kTakeoverEndDelay.
float PauseScreen::sTakeoverTimer = 0.0f;

namespace
{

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
    // The pop leaves the Lua stack as it was found. Only nil counts as missing, so a global set to
    // false still exists here.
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
    // A missing field pushes nil, so one value is added in either case and callers pop the same
    // number whatever the type was.
    lua_getfield(state, -1, key);
    return lua_type(state, -1);
}

const char* PauseDisplayName(const char* key)
{
    const char* text = GameDataManager::GetDisplayName(key);
    // Callers append the result to a std::string, which must not be given a null pointer.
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

// The colour of the hint's data, which a refusal's red fades back to; white without data.
Color GetHintDataColour(const GUIComponent& hint)
{
    const ComponentData& data = hint.mData;
    return data.HasData ? Color::FromFloats(data.Alpha, data.Blue, data.Green, data.Red) : Color(0xFFFFFFFFu);
}

float PauseStepToward(float value, float target, float step)
{
    // Never passes the target: from 10 toward 20 in steps of 4 the values are 14, 18 and 20. The
    // step must not be negative, which Update ensures by clamping its factors.
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}
Color PauseStepColour(Color colour, Color target, float fraction)
{
    const auto channel = [fraction](uint8_t from, uint8_t to) {
        // A fraction of 1 spans the whole channel range of 255, and the added half rounds to the
        // nearest integer. A fraction of 0.2 is a step of 51, so a channel at 100 heading for 200
        // becomes 151.
        return static_cast<uint8_t>(PauseStepToward(from, to, fraction * 255.0f) + 0.5f);
    };
    return Color(channel(colour.Red(), target.Red()), channel(colour.Green(), target.Green()),
                 channel(colour.Blue(), target.Blue()), channel(colour.Alpha(), target.Alpha()));
}
}  // namespace

PauseScreen::PauseScreen(ScreenManager* manager, const char* styleName)
    : MenuScreen(kType, manager),
      mStyleName(styleName != nullptr ? styleName : "PauseScreen")
{
    mBlocksInputBelow = true;
    if (PlayerCursor* cursor = CursorManager::GetMouseCursor())
    {
        // Kept so that OnExit can put the pointer back where the player had it before the menu
        // opened.
        mSavedCursorPosition = cursor->mPosition;
        mHasSavedCursorPosition = true;
    }
    // The timer is shared by all instances, so a value left by an earlier pause would otherwise
    // start a countdown in this one.
    sTakeoverTimer = 0.0f;

    CreateBack(0.5f);
    CreateBackground("");
    CreateTitleText();
    AddButton(mResumeGameButton, "mResumeGameButton", &PauseScreen::ExitScreen);
    AddButton(mSettingsButton, "mSettingsButton", &PauseScreen::OpenSettings);
    AddButton(mGiveUpButton, "mGiveUpButton", &PauseScreen::GiveUpToMainMenu);
    AddButton(mExitButton, "mExitButton", &PauseScreen::QuitToMainMenu);
    // Binds the Cancel control to Resume, so cancelling the menu runs the same action as pressing
    // the button.
    mResumeGameButton->SetControl(Controls::GetControl(HashGuid("Cancel")));
    AddMemberComponent(mLastSaveTimeHint, new GUIComponentTextBox(), "mLastSaveTimeHint", TYPE_GUI_TEXT_BOX);
    AddMemberComponent(mFront, new GUIComponentBox(), "mFront", TYPE_GUI_BOX);
    const Color front = Color::WithAlpha(Color(0xFF000000u), 0.5f);
    mFront->SetFilled(true);
    mFront->SetBorderWidth(0);
    mFront->SetColors(front, front);
    if (ConfigOptions::KioskMode)
        mSettingsButton->HideAndDisable();

    LoadFromFile("GUI/" + mStyleName + ".sjson");
    mFront->ClearOpacity();
    PlaceInPicture();
    // Read after the layout is loaded, because the colour comes from the hint's data. Equal
    // current and target colours mean that no fade runs until Refuse starts one.
    mHintColour = GetHintDataColour(*mLastSaveTimeHint);
    mHintTargetColour = mHintColour;
    mLastSaveTimeHint->ClearOpacity();

    // The counterpart is in OnExit, which requests the restart through mStartPending.
    if (World* world = World::Instance())
        world->Stop();

    // The ways out that would refuse are greyed; they stay enabled so that pressing them explains.
    const bool valid = IsValidCheckpoint();
    if (valid && HasPauseScriptGlobal("CurrentHubRoom"))
        mGiveUpButton->SetTextColor(Color(kGreyText));
    if (!valid)
        mExitButton->SetTextColor(Color(kGreyText));
    if (HasCloudSaves())
        mExitButton->SetLocalizedText("PauseScreen_Exit_CrossSaves");
    TakeFocus(mResumeGameButton);
    SelectComponent(mResumeGameButton);
    FadePauseMixing(1.0f);

    lua_State* state = GetPauseScriptState();
    // The rest of the constructor deals with the takeover alone, so without a script state or this
    // table the menu is already complete.
    if (state == nullptr || !PushPauseGlobalTable(state, "SessionMapState"))
        return;
    std::string cueName;
    if (PushPauseField(state, "PauseMenuTakeoverCue") == LUA_TSTRING)
        cueName = lua_tostring(state, -1);
    lua_pop(state, 1);
    if (PushPauseField(state, "PauseMenuTakeoverArgs") == LUA_TTABLE)
    {
        lua_getfield(state, -1, "AutoUnpause");
        // A missing AutoUnpause reads as nil and therefore as false, which leaves the menu open
        // after the takeover.
        mAutoUnpause = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
    }
    // Whatever type the arguments had, one value lies above SessionMapState at this point, so two
    // pops empty the stack on both paths.
    lua_pop(state, 2);

    SoundCue cue(nullptr, HashGuid(cueName.c_str()));
    // The callback outlives nothing it could point into: it writes only the process-wide timer.
    const FinishedCallbackList callbacks{[](const SoundCue&) { sTakeoverTimer = kTakeoverEndDelay; }};
    // With no cue name the channel is 0, and a channel of 0 or below skips the takeover, so Resume
    // is never disabled without a playing cue to enable it again.
    mTakeoverChannel = cueName.empty() ? 0 : cue.Play(&callbacks);
    if (mTakeoverChannel <= 0)
        return;
    SubtitleDisplay::ShowSubtitleB(cue, SubtitleDisplay::GetSubtitleText(cue), Color(kTakeoverSubtitleColour));
    // From here the menu is in its takeover state: front box shown, cursor hidden, Resume
    // disabled. HandleInput reverses this after the countdown, while the subtitle order set below
    // is reset in ExitScreen.
    mFront->SetTargetOpacityFull();
    mForceShowCursor = false;
    mForceHideCursor = true;
    mResumeGameButton->Disable();
    if (InGameUI* ui = GetPauseInGameUI(*this))
        ui->mSubtitlesOnTop = true;
}

GUIComponentButton* PauseScreen::AddButton(GUIComponentButton*& member, const char* memberName,
                                           void (PauseScreen::*action)())
{
    AddMemberComponent(member, new GUIComponentButton(this), memberName, TYPE_GUI_BUTTON);
    member->ShowAndEnable();
    // The handler calls through the member pointer on this screen, so a virtual action such as
    // ExitScreen still reaches its override.
    member->mPressedCallbacks.push_back([this, action] { (this->*action)(); });
    return member;
}

bool PauseScreen::HandleInput(InputHandler* input, float dt)
{
    // Runs before the null check on input, so the countdown goes on even without an input handler.
    // Returning true keeps the input from the menu.
    if (sTakeoverTimer > 0.0f)
    {
        // A clock that jumps back never lengthens the countdown.
        sTakeoverTimer -= std::max(dt, 0.0f);
        if (sTakeoverTimer > 0.0f)
            return true;
        SoundCue(nullptr, HashGuid("/SFX/TimeSlowEnd")).Play();
        // Resume is enabled before the automatic press below, since the takeover had disabled it.
        mResumeGameButton->Enable();
        if (mAutoUnpause)
        {
            mResumeGameButton->Press(mResumeGameButton->GetPosition());
            sTakeoverTimer = kTakeoverResumed;
        }
        else
        {
            mForceShowCursor = true;
            mForceHideCursor = false;
            mFront->SetTargetOpacityZero();
        }
        return true;
    }
    if (input == nullptr)
        return false;
    MenuScreen::HandleInput(input, dt);
    // The base handler may already have closed the screen in this call, for example through
    // Cancel, so Start is ignored once the exit has begun.
    if (!mIsExiting && input->IsGamepadButtonPressed(GamepadButtonId::Start))
        mResumeGameButton->Press(mResumeGameButton->GetPosition());
    return false;
}

void PauseScreen::Update(float dt, PlayerManager* players)
{
    MenuScreen::Update(dt, players);
    // Clamping both factors keeps the colour from moving away from its target. With dt 0.02 and a
    // speed of 5 the fraction is 0.1, so a fade over the full range takes about ten updates.
    const float fraction = std::max(dt, 0.0f) * std::max(mLastSaveTimeHint->mData.ColorChangeSpeed, 0.0f);
    mHintColour = PauseStepColour(mHintColour, mHintTargetColour, fraction);
    mLastSaveTimeHint->SetTextColor(mHintColour);
    UpdateHint();
}

void PauseScreen::ShowHint(const char* textKey)
{
    mLastSaveTimeHint->SetText(PauseDisplayName(textKey));
    // Remembers which text is shown, so that UpdateHint can tell when a button's description
    // replaces it.
    mHintSource = textKey;
    mLastSaveTimeHint->SetTargetOpacityFull();
}

void PauseScreen::UpdateHint()
{
    GUIComponent* selected = GetSelectedComponent();
    if (selected == nullptr)
    {
        mLastSaveTimeHint->SetTargetOpacityZero();
        return;
    }
    const bool valid = IsValidCheckpoint();
    if (selected == mExitButton)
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
                mLastSaveTimeHint->AppendText(FormatTimeSinceLastSave(minutes).c_str());
                return;
            }
            // No save or load yet: the button's own description, as for any other component.
            mLastSaveTimeHint->ClearText();
            mHintSource.clear();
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
                    // One lua_next call is enough to tell whether the table has an entry. On
                    // success it leaves a key and a value to pop; on an empty table it has
                    // consumed the nil and pushed nothing.
                    if (lua_next(state, -2) != 0)
                    {
                        rewardAvailable = true;
                        lua_pop(state, 2);
                    }
                }
                // Removes the field and MapState, whether or not the field was a table.
                lua_pop(state, 2);
                ShowHint(rewardAvailable ? "PauseScreen_InvalidCheckpoint_RewardAvailable"
                                         : "PauseScreen_InvalidCheckpoint");
            }
            return;
        }
    }
    else if (selected == mGiveUpButton)
    {
        // The hub room is tested first because giving up is refused there, whatever the checkpoint
        // says.
        ShowHint(HasPauseScriptGlobal("CurrentHubRoom") ? "PauseScreen_GiveUp_DeathArea"
                 : valid                                ? "PauseScreen_GiveUp_ValidCheckpoint"
                                                        : "PauseScreen_GiveUp_InvalidCheckpoint");
        return;
    }
    const HashGuid help = selected->mData.HelpTextId;
    if (help.empty())
    {
        mLastSaveTimeHint->SetTargetOpacityZero();
        return;
    }
    const std::string id = help.c_str();
    // A new description starts from transparent and fades in, while the same one keeps its opacity
    // from update to update.
    if (mHintSource != id)
    {
        mLastSaveTimeHint->ClearOpacity();
        mHintSource = id;
    }
    mLastSaveTimeHint->SetLocalizedDescription(id.c_str());
    mLastSaveTimeHint->SetTargetOpacityFull();
}

int32_t PauseScreen::GetMinutesSinceLastSave()
{
    const float seconds = ProgressManager::GetTimeSinceLastSave();
    if (seconds < 0.0f)
        return -1;
    // Truncates to whole minutes: 59 seconds give 0, which callers word as a recent save, and 150
    // seconds give 2. The -1 above means that no time is known.
    return static_cast<int32_t>(seconds / 60.0f);
}

std::string PauseScreen::FormatTimeSinceLastSave(int32_t minutes)
{
    int32_t value = minutes;
    const char* pluralKey = "PauseScreen_ExitConfirm_LastSavePlural";
    // Minutes are used up to 119, hours from 120 and days from 48 hours: 119 stays 119 minutes,
    // 2879 becomes 47 hours and 2880 becomes 2 days. Hours and days therefore start at 2, and the
    // singular text is reached by exactly one minute.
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
    // The apostrophe flag is a POSIX extension that groups thousands as the current locale does.
    std::snprintf(number, sizeof(number), "%'d", value);
    return std::string(number) + PauseDisplayName(value == 1 ? "PauseScreen_ExitConfirm_LastSaveSingular" : pluralKey);
}

// Builds the key from parts. With cloud saves, 0 minutes give the base key plus
// "_HasCloudSaves_Recent" and no time, while 5 minutes give it plus "_HasCloudSaves" and ask the
// caller to append the time. A negative value means no save yet and has a key of its own.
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
        // The field was pushed even when it was no number, so two pops are right in both cases. A
        // missing CompletedRunsCache does not count as a first run.
        lua_pop(state, 2);
        if (firstRun)
            return "PauseScreen_ExitConfirm_InvalidCheckpointFirstRun";
    }
    return IsValidCheckpoint() ? "PauseScreen_ExitConfirm_AbandonWhileQuitAvailable"
                               : "PauseScreen_ExitConfirm_InvalidCheckpoint";
}

void PauseScreen::Refuse()
{
    // The exit button's sound serves a refused give-up as well.
    SoundCue sound = mExitButton->mData.DisabledPressSound;
    sound.Play();
    // Flashes red, then fades back to the hint's data colour.
    mHintColour = Color::FromFloats(0.812f, 0.1f, 0.1f, 1.0f);
    mHintTargetColour = GetHintDataColour(*mLastSaveTimeHint);
    mLastSaveTimeHint->SetTextColor(mHintColour);
}

// Prepares the dialog without showing it: the caller sets the message and the confirm handler,
// then hands it to PushExitConfirmation. The dialog's music starts here, so cancelling and both
// confirm handlers fade mMusicChannel out again.
ExitConfirmDialog* PauseScreen::MakeExitConfirmation(bool selectCancel, GUIComponentButton* reselect)
{
    auto* dialog = VEL_NEW(ExitConfirmDialog, mScreenManager, "", 1.0f, selectCancel);
    mMusicChannel = mScreenData.Music.Play();
    dialog->mPromptText->mData.TextSymbolScale = kDialogSymbolScale;
    dialog->mCancelButton->mPressedCallbacks.push_back([this, dialog, reselect] {
        dialog->ExitScreen();
        mExitDialog = nullptr;
        AudioManager::FadeOutSound(mMusicChannel, kMixingFadeSeconds);
        // Returns the selection to the button that opened the dialog, so keys and pad go on from
        // there.
        TakeFocus(reselect);
        SelectComponent(reselect);
    });
    return dialog;
}

void PauseScreen::PushExitConfirmation(ExitConfirmDialog* dialog)
{
    mExitDialog = dialog;
    if (mScreenManager != nullptr)
        mScreenManager->PushScreen(dialog);
}

void PauseScreen::CloseExitConfirmation()
{
    if (mExitDialog != nullptr)
        mExitDialog->ExitScreen();
    // Cleared so that a second call does nothing.
    mExitDialog = nullptr;
}

void PauseScreen::GiveUpToMainMenu()
{
    if (HasPauseScriptGlobal("CurrentHubRoom"))
    {
        Refuse();
        return;
    }
    ExitConfirmDialog* dialog = MakeExitConfirmation(true, mGiveUpButton);
    dialog->SetMessage(GetGiveUpConfirmationKey());
    dialog->mConfirmButton->mPressedCallbacks.push_back([this] { ConfirmGiveUp(); });
    PushExitConfirmation(dialog);
}

void PauseScreen::QuitToMainMenu()
{
    if (!IsValidCheckpoint())
    {
        Refuse();
        return;
    }
    // Quitting passes false for selectCancel where giving up passes true, since giving up ends the
    // run.
    ExitConfirmDialog* dialog = MakeExitConfirmation(false, mExitButton);
    const int32_t minutes = GetMinutesSinceLastSave();
    bool appendTime = false;
    dialog->SetMessage(GetQuitConfirmationKey(minutes, appendTime));
    // The time goes after the message, so it has to be appended once SetMessage has run.
    if (appendTime)
        dialog->mPromptText->AppendText(FormatTimeSinceLastSave(minutes).c_str());
    dialog->mConfirmButton->mPressedCallbacks.push_back([this] { ConfirmQuit(); });
    PushExitConfirmation(dialog);
}

void PauseScreen::ConfirmGiveUp()
{
    const std::string profile = ProfileManager::sCurrentProfileName;
    // The run is over: the profile screen starts a new game in its slot from now on.
    EndedRuns::EndAndSave(profile);
    AudioManager::FadeOutSound(mMusicChannel, kMixingFadeSeconds);
    AudioManager::ResetAll();
    CloseExitConfirmation();
    ExitScreen();
    if (HasCloudSaves())
    {
        // Set after ExitScreen, so the mix still fades back, and it tells an OnExit that comes
        // later to leave the world stopped.
        mUploadingOnQuit = true;
        UploadCloudSaves();
        return;
    }
    LeaveToMainMenu();
}

void PauseScreen::ConfirmQuit()
{
    CloseExitConfirmation();
    ExitScreen();
    AudioManager::FadeOutSound(mMusicChannel, kMixingFadeSeconds);
    AudioManager::ResetAll();
    // The profile is saved before the upload dialog is pushed, so the upload starts after this
    // save.
    ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, true, true);
    if (HasCloudSaves())
    {
        mUploadingOnQuit = true;
        UploadCloudSaves();
        return;
    }
    LeaveToMainMenu();
}

void PauseScreen::OpenSettings()
{
    if (mScreenManager != nullptr)
        mScreenManager->PushScreen(
            VEL_NEW(MiscSettingsScreen, mScreenManager, this, std::string(ProfileManager::sCurrentProfileName)));
}

void PauseScreen::UploadCloudSaves()
{
    ScreenManager* screens = GetPauseScreens(*this);
    if (screens == nullptr)
        return;
    GameScreen* dialog =
        VEL_NEW(CloudSaveUploadDialog, *screens, CloudSaveUploadDialog::kTextKey, CloudSaveUploadDialog::kLayout);
    // A zero transition brings the dialog up at once instead of fading it in.
    dialog->mTransitionOnTime = TimeSpan();
    screens->PushScreen(dialog);
}

void PauseScreen::LeaveToMainMenu()
{
    // The world is cleared before the menu is created, even when there is no screen manager to
    // push it on.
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
    MenuScreen::ExitScreen();
}

void PauseScreen::OnExit()
{
    MenuScreen::OnExit();
    // After a quit with an upload, neither the world nor the cursor goes back to play.
    if (mUploadingOnQuit)
        return;
    World* world = World::Instance();
    if (world == nullptr)
        return;
    world->mStartPending = true;
    // The pointer is restored only when the world has run at least one frame and a position was
    // saved on opening.
    if (world->mFrameCount > 0 && mHasSavedCursorPosition)
    {
        if (PlayerCursor* cursor = CursorManager::GetMouseCursor())
            cursor->SetPosition(mSavedCursorPosition);
    }
}

// The order of the tests decides: kiosk mode refuses before anything else, editing mode and a
// world without frames accept, and a false AllowPause outweighs both the checkpoint flag and the
// hub room. In a hub room with AllowPause false the answer is therefore false.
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
