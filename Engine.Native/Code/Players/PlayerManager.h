#pragma once
// The players (up to two), their controllers and the input handlers of the controller slots:
// adding a player, giving it a controller (which creates that slot's input handler), finding a
// player and the first player's input handler, the player's unit and input switch, the pause
// request, the reset and shut-down, and the players' step as far as the player unit needs it
// (UpdatePlayers). The players' own input handling, input blocks, automation, the use target's
// choice, the pause screen that consumes the request, rumble, device tracking and the save slots
// come with the players; until then those operations are stand-ins (PlayerManagerLeastForm.cpp).
// Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/ThingHandle.h"

#include <cstdint>

namespace vel
{

class Control;
class GameScreen;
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

struct Player
{
    // False while input is switched off; the script input blocks come with the players.
    bool IsInputAllowed() const { return mInputEnabled; }

    // Zeroes the rumble and stops the controller's motors.
    void StopRumble();
    // Rumbles the controller's motors for `seconds` when either strength is above 0.
    void TryRumble(float left, float right, float seconds);
    // Queues a rumble of the controller's motors (strengths 0 to 1) for `seconds`.
    void Rumble(float left, float right, float seconds);
    // The left (else the right) trigger's effect counts as active until the world time plus
    // `timeout` seconds.
    void SetTriggerEffectTimeout(bool left, float timeout);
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
    // The world was cleared: forgets the active unit and the use target (mUseTargetId back to 0),
    // enables every control again and drops a pause request.
    void Stop();

    int32_t mIndex = 0;
    int32_t mController = -1;  // -1 none; 4 the spare controller
    bool mPauseRequested = false;
    bool mInputEnabled = true;
    Thing* mActiveUnit = nullptr;  // the player's unit; not owned
    // The thing the player would use; null when none or gone.
    ThingHandle mUseTarget;
    // The id of the last use target, kept after it is cleared.
    int32_t mUseTargetId = 0;
    // The bot playing for this player while the game plays itself; null while it does not.
    PlayerAI* mPlayerAI = nullptr;
};

class PlayerManager
{
public:
    static constexpr int32_t kMaxPlayers = 2;
    static constexpr int32_t kSpareController = 4;
    static constexpr int32_t kInputSlots = 5;  // controllers 0 to 3 and the spare slot

    // Created on first use.
    static PlayerManager& Instance();

    // Creates the player of `index` (reports when it exists already).
    Player* AddPlayer(int32_t index);
    // Gives `controller` to `player`; a player that held it gets the spare controller. The
    // controller's input handler is created when missing.
    void AssignController(Player* player, int32_t controller);
    Player* GetPlayer(int32_t index) const;
    Player* GetFirstPlayer() const;
    // The first player holding `controller`; null when none does.
    Player* GetPlayerByControllerIndex(int32_t controller) const;
    // The input handler of player 0's controller; null without player 0 or its handler.
    InputHandler* GetFirstPlayerInput() const;
    InputHandler* GetInput(int32_t controller) const;
    void Reset();
    // Frees the players and the input handlers.
    void ShutDown();
    // True when the option UseMouse is on or every player has its input device.
    bool AreInputsConnected() const;
    // The players' input pass, once per update before the screens run.
    void HandleInput(float dt);
    // The screen's input through the input handler of the player whose index is the mouse
    // player's; true when the screen consumed it.
    bool HandleScreenInput(GameScreen* screen, float dt);
    // The players' step of one world step, in player order: a player's unit takes its input while
    // the player may act and the world runs; otherwise it walks on toward a scripted move's goal
    // when a walk is ordered, and loses its input focus.
    void UpdatePlayers(float dt);
    // Every player back to its state at a map start.
    void ResetPlayers();
    // The active unit of the first player; null without a player or its unit.
    Thing* GetFirstPlayerUnit() const;

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

private:
    Player* mPlayers[kMaxPlayers] = {};
    InputHandler* mInputs[kInputSlots] = {};
};

}  // namespace vel
