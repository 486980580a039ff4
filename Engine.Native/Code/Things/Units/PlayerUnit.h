#pragma once
// PlayerUnit: the unit the human player steers, a Unit of mask 0x200111 that owns one
// PlayerUnitInput. The input turns the player's controls into movement, facing, weapon fire
// requests and the use of the world's useable things, once per world step through
// PlayerUnit::HandleInput while the player may act (the players' step calls it).
//
// PlayerUnitInput's work is split by concern: the step, weapon control bookkeeping, firing and
// movement (PlayerUnitInput.cpp); aiming, the gamepad reticle and the attack turbo
// (PlayerUnitAim.cpp). Scripted moves are planned and walked by its PlayerPathFollower.
//
// Angles are radians in the world's convention (AngleTo: y flipped, wrapped into [0, 2pi)).
// Things the input remembers (input focus, lock target, magnet target) are held by handle: a
// thing that dies simply reads as none. Main thread only, inside the world's step.
#include "Code/Things/Units/Unit.h"

#include <vector>

namespace vel
{

class InputHandler;
class PlayerPathFollower;
class PlayerUnit;
class ScriptActionArgs;
class Weapon;
struct Player;

// Where a weapon is fired: its angle, its target location and the thing aimed at (or null).
struct PlayerAim
{
    float mAngle = 0.0f;
    Vector2 mTargetLocation;
    Thing* mTarget = nullptr;
};

class PlayerUnitInput
{
public:
    // "No aim angle" for FindAutoLockTarget: the smallest normal float; any other value is an angle.
    static constexpr float kNoAimAngle = 1.1754944e-38f;
    // Auto-lock candidates higher than this are never locked.
    static constexpr float kMaxAutoLockHeight = 200.0f;

    explicit PlayerUnitInput(PlayerUnit* owner);
    ~PlayerUnitInput();
    PlayerUnitInput(const PlayerUnitInput&) = delete;
    PlayerUnitInput& operator=(const PlayerUnitInput&) = delete;

    // --- The step (PlayerUnitInput.cpp) ---
    // One world step of the player's control: weapon controls, "Use", fire requests, the cursor
    // target and movement. Nothing while the script host has crashed.
    void HandleInput(float dt, InputHandler& input);
    // A scripted move: the goal is kept and a path to it planned.
    void MoveTo(Vector2 destination, bool continueToGoal);
    // The automated player's move step: the point to steer to toward `goal` (the goal itself while
    // the way is clear, else the path's next node, searched again when forced or when the goal left
    // the path's end). `newPath` tells of a search in this call, `alternate` of a next node to be
    // crossed with the dash. The goal itself without a path follower.
    Vector2 StepAutoMove(float dt, Vector2 goal, Thing* goalThing, bool forceRepath, bool near, bool& newPath,
                         bool& alternate);
    // Control changes of the step: the turbo, the weapons losing control (each queued once per
    // reason met), swapped-from weapons regaining it, and the release flags.
    void UpdateWeaponControls(InputHandler& input, float dt);
    // The weapon when its control asks it to fire this step; null otherwise.
    Weapon* GetFireableWeapon(InputHandler& input, Weapon* weapon) const;
    // Aims and requests a fire; a refusal raises OnWeaponFailedToFire. True when accepted.
    bool FireWeapon(InputHandler& input, Weapon* weapon, bool freshInput, float dt);
    // Walks or strafes along the stick and move keys, or syncs the "Rush" play speed at rest.
    void ApplyMovement(InputHandler& input, float dt, const Weapon* firingWeapon);
    // The thing under the mouse cursor becomes the input focus and the cursor the aim point.
    void UpdateCursorTarget(Player* player, InputHandler& input);
    // The pathfinder's records and the path follower's path.
    void DrawDebug();

    // --- Aiming (PlayerUnitAim.cpp) ---
    bool UsesStickAim(const Weapon* weapon) const;
    bool UsesReticle(const Weapon* weapon) const;
    // The weapon's auto-lock range and arc when it auto-locks (false: the largest float and a
    // full circle).
    bool GetAutoLockSettings(const Weapon* weapon, float& range, float& arc) const;
    // The auto-lockable thing nearest in angle to the aim angle (kNoAimAngle: the cursor's or the
    // facing angle) that is on screen, targetable, not invulnerable, hostile unless friends are
    // allowed, within range, arc and height, and in sight when asked; ties keep the earlier one.
    Thing* FindAutoLockTarget(float range, float arc, float aimAngle, bool allowFriends, bool requireLineOfSight,
                              HashGuid ignoredName) const;
    void UpdateLockTarget(InputHandler& input, Weapon* weapon, bool freshInput);
    PlayerAim ComputeAim(InputHandler& input, Weapon* weapon);
    // Places the gamepad reticle of a manually aimed weapon when its fire starts.
    void StartReticle(InputHandler& input, Weapon* weapon);
    // Moves the reticle with the stick (kept in view and in range) and magnetises it at rest.
    void UpdateReticle(InputHandler& input, float dt, Weapon* weapon);
    // The auto-lockable thing nearest to the aim point within the magnetism distance.
    Thing* FindMagnetismTarget() const;
    // Presses and releases the weapon's control for the player (option AttackTurbo).
    void UpdateAttackTurbo(InputHandler& input, float dt, Weapon* weapon);

    PlayerUnit* mOwner = nullptr;  // not owned
    // The step applies movement only while set; the script action ToggleMove switches it.
    bool mMovementEnabled = true;
    // A scripted move asked to walk on while the player may not act.
    bool mContinueToGoal = false;
    // This player aims and moves with the mouse cursor (copied from the input handler each step).
    bool mUsingMouse = false;
    float mReticleDelay = 0.0f;      // seconds before the gamepad reticle may move
    float mReticleSpeedRamp = 0.0f;  // [0, 1]
    float mMagnetizeTimer = 0.0f;    // seconds before the magnet target is forgotten
    // The goal of a scripted move; (0, 0) is none.
    Vector2 mMoveGoal;
    PlayerPathFollower* mPathFollower = nullptr;  // owned
    // Where the player aims: the cursor's world point, the reticle, or a thing it latched onto.
    TargetPoint mAimPoint;
    // The auto-lockable thing under the mouse cursor.
    ThingHandle mInputFocus;
    // The auto-lock target of the weapon being fired.
    ThingHandle mLockTarget;
    // The thing the gamepad reticle is magnetised to.
    ThingHandle mMagnetTarget;
    // Scratch list of the weapons losing control during one step.
    std::vector<Weapon*> mReleaseQueue;

private:
    // The owner's player; null without one.
    Player* GetPlayer() const;
    // The cursor of the owner's player as a world point; false without the player's input.
    bool GetCursorWorldPoint(Vector2& point) const;
    // The aim point's location pulled onto the circle of the weapon's range around its owner when
    // it lies beyond it.
    void KeepAimInRange(const Weapon* weapon);
    // Whether the owner would fit at the point (the manual aim's location test).
    bool AcceptsAimLocation(Vector2 point) const;
    // The push-out the obstacles give the owner's shape moved to the reticle's next point.
    Vector2 ReticlePushOut(Vector2 point, Vector2 step) const;
    // Starts a timed release of the turbo's control, then ticks it.
    void TurboRelease(InputHandler& input, Weapon* weapon, float releaseTime, float dt);
};

class PlayerUnit : public Unit
{
public:
    static constexpr uint32_t kType = 0x200111;

    // A player unit not yet initialised (the unit manager, tests).
    PlayerUnit();
    // Initialises the unit as Unit::Init does and sides it with player 0, adding that player
    // (with controller 0) when there is none; off the main thread a missing player is not added
    // and the unit sides with nobody.
    PlayerUnit(Entity entity, UnitData* data, MapThing* mapThing, Vector2 location);
    ~PlayerUnit() override;

    // --- Slots ---
    // A scripted move goes through the input's path follower; "ContinueToGoal" (default false)
    // keeps it walking while the player may not act. The unit's own move AI is not used.
    void Move(Vector2 destination, int32_t targetId, const ScriptActionArgs& args) override;
    // "PlayerUnit Id = <id>, Name = <name>, Groups = (<groups>) )", built when the cache is empty.
    const char* GetDebugName() const override;
    // The lock target while it lives; else the living target of the first weapon with a pending
    // request; else null.
    Thing* GetAimTarget() const override;
    // Drops the scripted move.
    void ResetInput() override;

    // The input's step (the unit must have its main animation).
    void HandleInput(float dt, InputHandler& input);
    // Becomes its player's active unit unless the player already has a live one.
    void BindToPlayer();
    // The thing under the mouse cursor while it lives; null otherwise.
    Thing* GetInputFocusThing() const;
    void ClearInputFocus() { mInput.mInputFocus.Clear(); }
    TargetPoint GetAimPoint() const { return mInput.mAimPoint; }
    Vector2 GetMoveGoal() const { return mInput.mMoveGoal; }
    // A walk is ordered: the scripted move asked to reach its goal, or the path follower still
    // holds points of its path.
    bool HasWalkOrder() const;

    PlayerUnitInput mInput;
};

}  // namespace vel
