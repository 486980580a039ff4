#include "Code/Players/Player.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugDisplayCategory.h"
#include "Code/Debug/DebugFunctions.h"
#include "Code/Debug/DebugKeys.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/DebugToolsUsed.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/GUI/Input/Control.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/InputHelpers.h"
#include "Code/GUI/ScreenManager/GameScreen.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/GUI/ScreenManager/Screens/DebugKeyScreen.h"
#include "Code/GUI/ScreenManager/Screens/KeyMappingScreen.h"
#include "Code/GUI/ScreenManager/Screens/LoadMapScreen.h"
#include "Code/GUI/ScreenManager/Screens/LoadSaveScreen.h"
#include "Code/GUI/ScreenManager/Screens/PauseScreen.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Rtti.h"
#include "Code/Platform/AutoPlaySaveQueue.h"
#include "Code/Players/PlayerAI.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/UseableManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <lua.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace vel
{

namespace
{

ScreenManager* GetScreens()
{
    return App::Exists() ? App::Instance()->GetScreenManager() : nullptr;
}

float GetWorldTime()
{
    const World* world = World::Instance();
    return world != nullptr ? world->mWorldTime : 0.0f;
}

// The model's two locomotion inputs: the share of its full speed the unit moves at, and the
// direction it moves in relative to its facing. Both directions are taken back out of the view's
// flattening first, so a walk straight at the facing gives (1, 0) whichever way the unit faces.
void SetLocomotionInputs(Unit& unit)
{
    GrannyModel& model = unit.mGrannyModel;
    const float fullSpeed = unit.GetSpeed();
    model.mMovementAmount = fullSpeed > 0.0f ? std::clamp(unit.GetCurrentSpeed() / fullSpeed, 0.0f, 1.0f) : 0.0f;
    const Vector2 velocity = unit.mPhysics != nullptr ? unit.mPhysics->mVelocity : Vector2();
    const float length = Vector2Length(velocity);
    if (!(length > 0.0f))
    {
        model.mMovementDirection = Vector2();
        return;
    }
    const Vector2 heading = velocity / length;
    float angle = IsoUnprojectAngle(std::acos(std::clamp(heading.x, -1.0f, 1.0f)));
    if (heading.y > 0.0f)
        angle = kTwoPi - angle;
    const Vector2 direction =
        RotateVector(Vector2(std::cos(angle), -std::sin(angle)), IsoUnprojectAngle(unit.GetAngle()));
    const float directionLength = Vector2Length(direction);
    model.mMovementDirection = directionLength > 0.0f ? direction / directionLength : direction;
}

bool IsWorldRunning()
{
    const World* world = World::Instance();
    return world != nullptr && world->mIsRunning;
}

// The player plays: the world steps and no menu is open over it.
bool IsInPlay(const ScreenManager* screens)
{
    const World* world = World::Instance();
    return world != nullptr && world->mIsRunning && !world->IsPaused() &&
           (screens == nullptr || !screens->IsAnyMenuOpen());
}

// True when the scripts' global "IsPauseBlocked" is a function that answers true; a failing call
// is logged and blocks nothing.
bool IsPauseBlockedByScripts(lua_State* state)
{
    lua_getglobal(state, "IsPauseBlocked");
    if (!lua_isfunction(state, -1))
    {
        lua_pop(state, 1);
        return false;
    }
    if (lua_pcall(state, 0, 1, 0) != 0)
    {
        VEL_LOG(kLogError, "IsPauseBlocked failed: %s", lua_tostring(state, -1));
        lua_pop(state, 1);
        return false;
    }
    const bool blocked = lua_toboolean(state, -1) != 0;
    lua_pop(state, 1);
    return blocked;
}

float PlayerLengthSquared(Vector2 v)
{
    return v.x * v.x + v.y * v.y;
}

// The scripts hear of the switch unless a map's scripts are being read on the loading threads.
void RaiseControlHotSwap()
{
    if (ScriptManager::sLoadInProgress.load() != 1)
        ScriptManager::OnControlHotSwap();
}

// The program's input method becomes the keyboard and mouse or the pad. The handler aims with it
// from this update on: the press that made the switch already aims with the pad.
void SwitchInputMethod(InputHandler& input, ScreenManager* screens, bool mouse)
{
    ConfigOptions::UseMouse = mouse;
    input.mIsMousePlayer = mouse;
    Controls::SetGamepadActive(!mouse);
    if (screens != nullptr)
        screens->ForEachScreenInputMethodChanged(mouse);
    RaiseControlHotSwap();
}

void RestartCurrentMap()
{
    LiveEditor::AttemptLeave([] { DebugFunctions::WipeProgressAndRestartCurrentMap(); });
}

// The player's saves from the autoplay queue: one load every AutoPlaySaveQueueLoadInterval
// seconds of a running map; an empty entry ends the run.
void UpdateAutoPlaySaveQueue(Player& player, float dt)
{
    const World* world = World::Instance();
    if (world != nullptr && world->mFrameCount >= 1)
        player.mAutoPlaySaveTimer -= dt;
    if (sAutoPlaySaveQueue.empty() || player.mAutoPlaySaveTimer > 0.0f)
        return;
    const std::string next = sAutoPlaySaveQueue.front();
    sAutoPlaySaveQueue.pop_front();
    if (next.empty())
    {
        if (!ConfigOptions::AutoReportAsserts && !ConfigOptions::AutoSubmitBugs)
            VEL_REPORT_NO_BREAK("AutoPlaySaveQueue", nullptr, "Completed AutoPlaySaveQueue!");
        ConfigOptions::UseAutoPlaySaveQueue = false;
        return;
    }
    player.mAutoPlaySaveTimer = ConfigOptions::AutoPlaySaveQueueLoadInterval;
    VEL_LOG(kLogDebug, "AutoPlay: loading next save in queue \"%s\"", next.c_str());
    LoadSaveScreen::LoadDevSave(next);
}

// "{x=100}Pressed: " and "{x=600}Released: " with the glyph token and name of every control that
// went down or up in this update and has a binding for the current input method (the menu
// controls left out), printed to the Input category when any is listed.
void PrintInputDebugDisplay(const InputHandler& input)
{
    static const std::set<std::string> kMenuControls = {"Select",    "Confirm", "Cancel",   "MenuLeft",
                                                        "MenuRight", "MenuUp",  "MenuDown", "ContinueText"};
    std::vector<const Control*> controls;
    for (const auto& [id, control] : Controls::sControlsById)
        if (control != nullptr)
            controls.push_back(control);
    std::sort(controls.begin(), controls.end(),
              [](const Control* a, const Control* b) { return a->mIndex < b->mIndex; });
    std::string pressed = "{x=100}Pressed: ";
    std::string released = "{x=600}Released: ";
    bool listed = false;
    for (const Control* control : controls)
    {
        if (kMenuControls.count(control->mName) != 0)
            continue;
        if (ConfigOptions::UseMouse ? control->IsKeyboardMouseUnbound() : !control->mHasGamepadButton)
            continue;
        const std::string entry = control->mGlyphToken + " " + control->GetDisplayName() + " ";
        if (input.IsControlPressed(control))
        {
            pressed += entry;
            listed = true;
        }
        if (input.IsControlReleased(control))
        {
            released += entry;
            listed = true;
        }
    }
    if (listed)
        DebugPrintf(kDebugPrintCategoryInput, "%s%s", pressed.c_str(), released.c_str());
}

}  // namespace

Player::Player(int32_t index, uint8_t controllerIndex) : mControllerIndex(controllerIndex), mIndex(index)
{
    for (KeyCode key : {KeyboardButtonId::Delete, KeyboardButtonId::End})
    {
        Debug::UnregisterDebugKey(DebugKeyModifier::Control, key, DebugAction::Source::Code);
        Debug::RegisterDebugKey(DebugKeyModifier::Control, key, &RestartCurrentMap, "Restart Current Map",
                                DebugAction::Source::Code, "", "", true);
    }
}

Player::~Player()
{
    mInputBlocks.clear();
    mRumbleRequests.clear();
    for (TriggerRumble& trigger : mTriggerRumble)
        trigger.mActive = false;
    Release();
}

InputHandler* Player::GetInput() const
{
    return PlayerManager::Instance().GetInput(mControllerIndex);
}

void Player::Reset()
{
    SetInputEnabled(true);
    mInputBlocks.clear();
    StopRumble();
}

void Player::Stop()
{
    mActiveUnit = nullptr;
    ClearUseTarget();
    mUseTargetId = 0;
    Controls::EnableAll();
    if (mPlayerAI != nullptr)
        mPlayerAI->Reset();
    mPauseRequested = false;
}

void Player::Release()
{
    VEL_DELETE(mPlayerAI);
    mPlayerAI = nullptr;
}

void Player::ShutDownStatics()
{
    sAutoPlaySaveQueue.clear();
    sAutoPlaySaveQueue.shrink_to_fit();
}

void Player::SetActiveUnit(Thing* unit)
{
    mActiveUnit = unit;
}

void Player::SetInputEnabled(bool enabled)
{
    mInputEnabled = enabled;
    if (!enabled)
        if (auto* unit = cast<Unit>(mActiveUnit))
            unit->ResetInput();
}

// --- Per update ---

void Player::HandlePlayerAIInput(float dt, InputHandler& input)
{
    // The bot reads the scripts' state, which a map load fills on the loading threads.
    if (!IsWorldRunning() || ScriptManager::sLoadInProgress.load() == 1 ||
        input.IsControlPressed(Controls::GetControl(HashGuid("Start"))) || !Debug::IsFastForwardHeld(input) ||
        input.IsCtrlDown())
        return;
    if (mPlayerAI == nullptr)
    {
        VEL_LOG(kLogInfo, "AutoPlay takes over player %d", mIndex);
        MarkDebugToolsUsed();
        mPlayerAI = VEL_NEW(PlayerAI, this);
    }
    if (mPlayerAI != nullptr)
        mPlayerAI->HandleInput(dt, input);
}

void Player::HandleInput(float dt, InputHandler& input)
{
    // The developer save screen's shortcut toggles it and closes the other developer screens.
    if (HandleDeveloperScreenKeys(input) || HandleDebugKeyScreenKey(input) || HandleLoadMapScreenKey(input))
        return;
    ScreenManager* screens = GetScreens();
    if (ConfigOptions::EditingMode)
    {
        if (screens != nullptr && screens->IsAnyMenuOpen())
            UpdateInputMethod(input);
        else
            ConfigOptions::UseMouse = true;
        return;
    }
    if (ConfigOptions::UseAutoPlaySaveQueue)
        UpdateAutoPlaySaveQueue(*this, dt);
    if (IsDebugDisplayCategoryEnabled(static_cast<uint32_t>(DebugDisplayCategory::Input)))
        PrintInputDebugDisplay(input);
    mHadInput = input.HasAnyInput();
    mInputReady = true;
    mCursorLocation = input.GetCursorPosition();
    UpdateInputMethod(input);
    if (ShouldOpenPause(input))
    {
        OpenPauseScreen();
        return;
    }
    // A menu that keeps the unit's input also holds back the start a closed pause menu left.
    GameScreen* menu = screens != nullptr ? screens->GetTopMenuScreen(false) : nullptr;
    if (menu != nullptr && !menu->mAllowUnitInput)
        return;
    World* world = World::Instance();
    if (world != nullptr && world->mStartPending)
        world->Start();
    auto* unit = cast<PlayerUnit>(mActiveUnit);
    if (unit == nullptr || unit->mDisposed)
        return;
    // A world held by the debug pause takes no input either, as it takes no step.
    const bool worldRuns = world != nullptr && world->mIsRunning && !world->IsPaused();
    if (IsInputAllowed())
    {
        if (worldRuns)
            unit->HandleInput(dt, input);
        return;
    }
    // A walk already ordered goes on while the player may not act.
    const Vector2 goal = unit->GetMoveGoal();
    const float minDistance = ConfigOptions::MinMoveDistance;
    if (worldRuns && goal != Vector2() && PlayerLengthSquared(goal - unit->GetLocation()) > minDistance * minDistance &&
        unit->HasWalkOrder())
        unit->MoveToward(unit->mInput.mPathFollower->GetNextWaypoint(goal), 1.0f, false, dt);
    unit->ClearInputFocus();
}

bool Player::DetectKeyboardMouseActivity(const InputHandler& input)
{
    if (input.IsMouseButtonPressed(0) || input.IsMouseButtonPressed(1))
        return true;
    if (PlayerLengthSquared(input.GetMouseDelta()) > 64.0f)
        return true;
    return input.IsAnyKeyPressed() && input.GetWasdVector() == Vector2() && input.GetArrowKeysVector() == Vector2();
}

void Player::UpdateInputMethod(InputHandler& input)
{
    // A running key capture owns every input until it ends.
    if (mControllerIndex != InputHandler::MousePlayerIndex || ConfigOptions::FastForward ||
        !ConfigOptions::AllowControlHotSwap || KeyMappingScreen::sRemappingControl != nullptr)
        return;
    // The first other connected pad that shows activity while the current one shows none takes
    // over the handler.
    const uint8_t current = input.GetGamepadIndex();
    if (!input.HasGamepadActivity())
        for (uint8_t pad = 0; pad <= Player::kNoController; ++pad)
            if (pad != current && PlatformInput::IsGamepadConnected(pad) && InputHandler::HasGamepadInput(pad))
            {
                input.SetGamepadIndex(pad);
                break;
            }
    ScreenManager* screens = GetScreens();
    if (ConfigOptions::UseMouse)
    {
        // In a menu a pad button pressed from rest (a player walking the menus with the d-pad)
        // shows the pad's glyphs and leaves the cursor to the menu; the keys or the mouse used
        // again show theirs. In play it hands the aim to the pad as a stick push does, so the
        // hero's first shot flies where the pad aims and not at the hidden pointer.
        if (Controls::sGamepadActive && DetectKeyboardMouseActivity(input))
        {
            Controls::SetGamepadActive(false);
            RaiseControlHotSwap();
        }
        if (PlayerLengthSquared(input.GetMouseDelta()) > 0.0f)
            return;
        const float deadZone = ConfigOptions::DeadZone;
        const bool stickPushed = PlayerLengthSquared(input.GetLeftStick()) > deadZone &&
                                 PlayerLengthSquared(input.GetPreviousLeftStick()) < deadZone;
        if (stickPushed || (input.mGamepad.IsAnyButtonPressed() && IsInPlay(screens)))
        {
            SwitchInputMethod(input, screens, false);
            input.SnapCursorToNearestSelectable(input.GetCursorPosition(), UseableManager::GetAllUseables());
        }
        else if (!Controls::sGamepadActive && input.mGamepad.IsAnyButtonPressed())
        {
            Controls::SetGamepadActive(true);
            RaiseControlHotSwap();
        }
        return;
    }
    if (DetectKeyboardMouseActivity(input))
        SwitchInputMethod(input, screens, true);
    else if (PlayerLengthSquared(input.GetLeftStick()) > 0.4f || input.IsAnyGamepadButtonDown())
        Controls::SetGamepadActive(true);
}

void Player::Update(float)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "update player", __FILE__, __LINE__);
    if (!IsWorldRunning())
        return;
    UpdateRumble();
    UpdateUseTarget();
    if (Unit* unit = cast<Unit>(mActiveUnit))
        SetLocomotionInputs(*unit);
}

// --- Pause ---

bool Player::ShouldOpenPause(const InputHandler& input) const
{
    ScreenManager* screens = GetScreens();
    if (screens != nullptr && (screens->HasScreen(PauseScreen::kType) || screens->IsAnyMenuOpen()))
        return false;
    World* world = World::Instance();
    if (world == nullptr || world->mBeginRequest != BeginRequest::NONE || world->mFrameCount < 1 ||
        ScriptManager::sLoadInProgress.load() == 1)
        return false;
    if (mPauseRequested)
        return true;
    if (!input.IsControlPressed(Controls::GetControl(HashGuid("Start"))))
        return false;
    if (input.IsGamepadButtonPressed(GamepadButtonId::Start))
        return true;
    lua_State* state = ScriptManager::LuaInterface.GetState();
    return state == nullptr || !IsPauseBlockedByScripts(state);
}

void Player::OpenPauseScreen()
{
    mPauseRequested = false;
    World* world = World::Instance();
    ScreenManager* screens = GetScreens();
    if (!ConfigOptions::AllowPause || world == nullptr || !world->mIsRunning || world->mFrameCount < 1 ||
        screens == nullptr)
        return;
    screens->PushScreen(VEL_NEW(PauseScreen, screens, "PauseScreen"));
}

bool Player::IsAttackCursorAllowed(const Player* player, const Thing* focus, const Control* weaponControl)
{
    if (player == nullptr || !player->IsInputAllowed() || focus == nullptr || focus->mDead)
        return false;
    if (weaponControl != nullptr && !weaponControl->mEnabled)
        return false;
    const Control* attack = Controls::GetControl(HashGuid("Attack2"));
    return attack != nullptr && attack->mEnabled;
}

// --- Rumble ---

LeastFormCallRecorder Player::sCallRecorder;
void (*Player::sMotorHook)(float low, float high, int32_t durationMs) = nullptr;

void Player::Rumble(float low, float high, float seconds)
{
    if (sCallRecorder)
    {
        char call[96];
        snprintf(call, sizeof(call), "Rumble %g %g %g", static_cast<double>(low), static_cast<double>(high),
                 static_cast<double>(seconds));
        sCallRecorder(call);
    }
    if ((low <= 0.0f && high <= 0.0f) || seconds <= 0.0f || !ConfigOptions::Rumble)
        return;
    const InputHandler* input = GetInput();
    if (input == nullptr || input->mIsMousePlayer)
        return;
    const float multiplier = ConfigOptions::GeneralRumbleMultiplier;
    auto request = std::make_shared<RumbleRequest>();
    request->mLow = std::clamp(low * multiplier, 0.0f, 1.0f);
    request->mHigh = std::clamp(high * multiplier, 0.0f, 1.0f);
    request->mEndTime = GetWorldTime() + seconds;
    if (request->mLow == mRumbleLow && request->mHigh == mRumbleHigh && request->mEndTime > mRumbleEndTime)
        return;
    mRumbleRequests.push_back(std::move(request));
}

void Player::TryRumble(float low, float high, float seconds)
{
    if (low > 0.0f || high > 0.0f)
        Rumble(low, high, seconds);
}

void Player::RumbleForFrame(float strength)
{
    if (strength > 0.0f)
        TryRumble(strength, strength, kFrameRumbleSeconds);
}

void Player::UpdateRumble()
{
    const float now = GetWorldTime();
    // Trigger effects have no platform path here; their timers only run out.
    for (TriggerRumble& trigger : mTriggerRumble)
        if (trigger.mActive && trigger.mEndTime < now)
            trigger.mActive = false;
    const bool queued = !mRumbleRequests.empty();
    float low = 0.0f;
    float high = 0.0f;
    for (const std::shared_ptr<RumbleRequest>& request : mRumbleRequests)
    {
        low = std::max(low, request->mLow);
        high = std::max(high, request->mHigh);
        mRumbleEndTime = std::max(mRumbleEndTime, request->mEndTime);
    }
    mRumbleRequests.clear();
    if (now > mRumbleEndTime)
    {
        mRumbleLow = 0.0f;
        mRumbleHigh = 0.0f;
    }
    if (!queued || (low == mRumbleLow && high == mRumbleHigh))
        return;
    int32_t ms = static_cast<int32_t>((mRumbleEndTime - now) * 1000.0f);
    if (ms <= 0)
        ms = kMinRumbleMs;
    DriveMotors(low, high, ms);
    mRumbleLow = low;
    mRumbleHigh = high;
}

void Player::StopRumble()
{
    mRumbleLow = 0.0f;
    mRumbleHigh = 0.0f;
    mRumbleEndTime = 0.0f;
    DriveMotors(0.0f, 0.0f, kMinRumbleMs);
    mRumbleRequests.clear();
}

void Player::DriveMotors(float low, float high, int32_t durationMs) const
{
    const InputHandler* input = GetInput();
    if (input == nullptr)
        return;
    if (sMotorHook != nullptr)
        sMotorHook(low, high, durationMs);
    input->Rumble(low, high, durationMs);
}

void Player::SetTriggerRumbleTimeout(bool left, float seconds)
{
    TriggerRumble& trigger = mTriggerRumble[left ? 0 : 1];
    trigger.mActive = true;
    trigger.mEndTime = GetWorldTime() + seconds;
}

}  // namespace vel
