#pragma once
// One local player: the bridge between one input handler and the player unit. Once per update
// the player turns its input into developer shortcuts, the input-method switch, pause requests
// and the player unit's input (HandleInput); once per world step it drives the controller's
// rumble and chooses its use target (Update). While fast-forward is on, the autoplay bot plays in
// its place by injecting pad states into the same input handler (HandlePlayerAIInput). Players
// are created and driven by the PlayerManager. Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/ThingHandle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vel
{

class Control;
class InputHandler;
class PlayerAI;
class Thing;

// How a use-target search looks: parallax-corrected interact points, candidates under the mouse
// player's cursor, in the grid cell of the point, and extents polygons near the point; an angle
// limit of kNoAngleLimit places no limit.
struct UseTargetQuery
{
    static constexpr float kNoAngleLimit = -999999.0f;

    bool mApplyParallax = false;
    bool mAtCursor = false;
    bool mNearPoint = false;
    bool mExtentsNearPoint = false;
    float mAngleLimit = kNoAngleLimit;
};

// A struct, as the many places that only name it declare it.
struct Player
{
    // The controller index of a player without a controller; its input handler is the spare one.
    static constexpr uint8_t kNoController = 4;
    // The duration of one frame's rumble (RumbleForFrame).
    static constexpr float kFrameRumbleSeconds = 0.01667f;
    // The motors are never driven for less than this.
    static constexpr int32_t kMinRumbleMs = 16;

    struct RumbleRequest
    {
        float mLow = 0.0f;
        float mHigh = 0.0f;
        float mEndTime = 0.0f;  // world seconds
    };

    struct TriggerRumble
    {
        bool mActive = false;
        float mEndTime = 0.0f;  // world seconds
    };

    Player(int32_t index, uint8_t controllerIndex);
    // Drops the input blocks and the rumble and deletes the bot.
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    int32_t GetIndex() const { return mIndex; }

    // --- Life cycle ---
    // Input enabled again, every input block dropped, the rumble stopped.
    void Reset();
    // The world was cleared: forgets the active unit and the use target (mUseTargetId back to 0),
    // enables every control again, resets the bot and drops a pause request.
    void Stop();
    // Deletes the bot.
    void Release();
    // Frees what the players share (the autoplay save queue).
    static void ShutDownStatics();

    // --- Per update ---
    // Lets the bot play for this player while the world runs and fast-forward is on (not on the
    // update Start went down, nor while Ctrl is held); the bot is created at its first update.
    void HandlePlayerAIInput(float dt, InputHandler& input);
    // The player's input of this update, in order: the developer screens' keys; editing mode;
    // the autoplay save queue; the input record (mHadInput, mInputReady, the cursor); the input
    // method; the pause screen; a menu that keeps the unit's input; a pending world start; the
    // unit's input while input is allowed, else an ordered walk goes on.
    void HandleInput(float dt, InputHandler& input);
    // Switches the program between keyboard/mouse and pad as the keyboard/mouse player's devices
    // show activity (with AllowControlHotSwap, not while fast-forwarding).
    void UpdateInputMethod(InputHandler& input);
    // A mouse button went down, the mouse moved more than 8 units, or a key that is no movement
    // key went down.
    static bool DetectKeyboardMouseActivity(const InputHandler& input);
    // Once per world step while the world runs: the rumble, then the use target.
    void Update(float dt);

    // --- Input blocks ---
    // False while any input block is held; else the input switch.
    bool IsInputAllowed() const { return mInputBlocks.empty() && mInputEnabled; }
    // Switching input off resets the active unit's input.
    void SetInputEnabled(bool enabled);
    void AddInputBlock(const std::string& name) { mInputBlocks.insert(name); }
    void RemoveInputBlock(const std::string& name) { mInputBlocks.erase(name); }
    void RemoveAllInputBlocks() { mInputBlocks.clear(); }

    // --- Rumble (strengths 0 to 1: low the left motor, high the right) ---
    // Queues a rumble for `seconds`; ignored without strength or duration, with the option Rumble
    // off, without the controller's input handler or while it plays with keyboard and mouse. The
    // strengths are scaled by GeneralRumbleMultiplier; a request equal to the running rumble that
    // only lasts longer is dropped.
    void Rumble(float low, float high, float seconds);
    // Sees "Rumble <low> <high> <seconds>" for every Rumble call, before it is weighed: the seam
    // through which the screens that rumble are observed.
    static LeastFormCallRecorder sCallRecorder;
    // Rumble when either strength is above 0.
    void TryRumble(float low, float high, float seconds);
    // One frame's rumble of `strength` when above 0.
    void RumbleForFrame(float strength);
    // Ends expired trigger effects and drives the motors with the strongest queued request for
    // the longest remaining time (at least 16 ms) when the strengths change.
    void UpdateRumble();
    // Zeroes the rumble and stops the controller's motors.
    void StopRumble();
    // Sees each strength pair and duration the rumble sends to the controller's motors (the rumble
    // update's and the stop's). Null (the default) records nothing.
    static void (*sMotorHook)(float low, float high, int32_t durationMs);
    // The left (else the right) trigger's effect counts as active until the world time plus
    // `seconds`.
    void SetTriggerRumbleTimeout(bool left, float seconds);

    // --- Pause ---
    // Asks for the pause screen from outside the player's own input (a removed gamepad, the store's
    // overlay); the player's next input update consumes it.
    void RequestPause() { mPauseRequested = true; }
    // Whether this update's input opens the pause screen, in order: not while a pause screen or
    // any other menu is open, a map load is pending or the map has not completed an update; yes
    // on a request; otherwise only when the Start control went down, and then yes for the pad's
    // own Start button or without a script state; else unless the scripts' "IsPauseBlocked"
    // answers true (so scripts can refuse the keyboard's binding, never the pad's button).
    bool ShouldOpenPause(const InputHandler& input) const;
    // Consumes the request; pushes a "PauseScreen" when pausing is allowed and a running map has
    // completed an update.
    void OpenPauseScreen();

    // Makes the thing the unit the player controls.
    void SetActiveUnit(Thing* unit);

    // --- The use target (PlayerUseTarget.cpp) ---
    // Chooses the use target of this world step among the useables in reach of the active unit
    // and tells the scripts of each change (OnActiveUseTargetLost for the old target, then
    // OnActiveUseTarget); an auto-activating target is used at once.
    void UpdateUseTarget();
    // Raises the scripts' use-target loss (with no thing when the target's entity died) while a
    // target is held, then forgets it; mUseTargetId keeps the last target's id.
    void ClearUseTarget();
    // Uses the held target with the active unit; false without a live target. A target that its
    // use destroyed is cleared at once.
    bool UseActiveTarget();
    // No use target while editing, without a live active unit, or while the unit may not use
    // things.
    bool IsUseTargetingSuspended() const;
    // The best useable thing for `unit` at the world point (and under this player's cursor when
    // the query asks); null without a unit or a candidate.
    Thing* FindUseTarget(Thing* unit, Vector2 point, const UseTargetQuery& query) const;
    // Of two candidates: the one the unit can use, then the auto-activating one, then the one
    // nearer the unit, `b` on a tie; a null one loses.
    static Thing* ChooseUseTarget(Thing* unit, Thing* a, Thing* b);
    // The targetable thing under the world point for aiming and hovering: the active unit's aim
    // target whenever the point hits it (its selection radius counts 1.4 times), else the
    // candidate nearest the point; never the active unit, a killed, untargetable or invulnerable
    // thing. Null when none.
    Thing* FindTargetAt(Vector2 point) const;
    // Whether the mouse cursor may show the attack form: the player's input is allowed, the focus
    // thing lives, the weapon's control (when a weapon control is given) is enabled, and so is
    // "Attack2".
    static bool IsAttackCursorAllowed(const Player* player, const Thing* focus, const Control* weaponControl);

    // The input handler of this player's controller; null when it has none yet.
    InputHandler* GetInput() const;
    // The strengths and duration sent to the controller's motors, through the input handler.
    void DriveMotors(float low, float high, int32_t durationMs) const;

    // Any input activity when HandleInput last recorded it.
    bool mHadInput = false;
    bool mInputEnabled = true;
    // Set by every HandleInput that reaches its record; what PlayerManager::AreAllPlayersReady asks.
    bool mInputReady = true;
    bool mPauseRequested = false;
    uint8_t mControllerIndex = kNoController;
    int32_t mIndex = 0;
    // The input handler's cursor as the last HandleInput saw it.
    Vector2 mCursorLocation;
    Thing* mActiveUnit = nullptr;  // the player's unit; not owned
    // The bot playing for this player while the game plays itself; owned; null while it does not.
    PlayerAI* mPlayerAI = nullptr;
    // The thing the player would use; null when none or gone.
    ThingHandle mUseTarget;
    // The id of the last use target, kept after it is cleared.
    int32_t mUseTargetId = 0;
    // The scripts' reasons to block this player's input; a name is held once.
    std::unordered_set<std::string> mInputBlocks;
    // Seconds to the next load of the autoplay save queue.
    float mAutoPlaySaveTimer = 0.0f;
    float mRumbleLow = 0.0f;
    float mRumbleHigh = 0.0f;
    float mRumbleEndTime = 0.0f;  // world seconds
    std::vector<std::shared_ptr<RumbleRequest>> mRumbleRequests;
    TriggerRumble mTriggerRumble[2];  // 0 the left trigger, 1 the right
};

}  // namespace vel
