#pragma once
// Unit: a Thing of mask 0x111 that moves, turns, fights and carries status effects; PlayerUnit
// (Things/Units/PlayerUnit.h) derives from it. The unit manager constructs a unit, calls Init once,
// activates it, calls Update once per step and removes it.
//
// Ownership: a unit owns its private copy of its UnitData record (mUnitData, never null; the
// thing's mData points at the copy's thing block), its move-AI holder, its weapons, its status
// and both contact sets. It does not own its allegiance player. A map unit mirrored by the option
// FlipMapThings keeps the mirrored copy of its map thing (mFlippedMapThing), so the map's own
// record is never changed.
//
// Movement (UnitLocomotion.cpp): the physics component holds the velocity; UpdateLocomotion moves
// the unit along it in sub-steps of at most kMaxSubStep units through the grid's collision
// queries, and the contacts drive the collision response and its triggers. Non-finite angles,
// push-outs and destinations are reported and the previous value is kept, so a bad value never
// reaches the location or the grid's cell maths.
//
// Main thread only, except UpdateAnimationFrame (the unit manager's animation jobs).
#include "Code/Things/Thing.h"
#include "Code/Things/Units/AI/UnitAI.h"
#include "Code/Things/Units/UnitStatus.h"
#include "Code/Things/Units/UnitWeapons.h"
#include "Code/World/CollisionParameters.h"

#include <tsl/robin_set.h>

#include <cstdint>
#include <memory>
#include <string>

namespace vel
{

class Obstacle;
class ScriptActionArgs;
struct Player;
class UnitData;
class Value;
enum class ValueChangeType : uint8_t;

class Unit : public Thing
{
public:
    static constexpr uint32_t kType = 0x111;

    // What the location and path queries find at a location.
    static constexpr int32_t kLocationClear = 9;
    static constexpr int32_t kLocationUnitsOnly = 3;
    static constexpr int32_t kLocationBlocked = 2;
    // The longest movement sub-step: a fast unit cannot pass through a thin obstacle in one step.
    static constexpr float kMaxSubStep = 8.0f;
    // A step is never cut into more sub-steps than this, whatever its length.
    static constexpr int32_t kMaxSubSteps = 64;

    explicit Unit(uint32_t type = kType);
    // Leaves the grid, ends a charm through the status, then frees the data copy and the parts.
    ~Unit() override;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // --- Life ---
    // Initialises a constructed unit: copies the data record, takes the entity, runs the thing's
    // initialisation (a map thing gives its id; others take the world's next unit id), gives it a
    // life component, faces it, and initialises the move AI, weapons and status. A null record
    // is reported and keeps the default copy.
    void Init(Entity entity, UnitData* data, MapThing* mapThing, Vector2 location);
    // Places the unit again, files it in the grid's unit cells, lets the weapons refresh and joins
    // the auto-lock list when its data allows; the manager calls it when it adds the unit.
    void RegisterInWorld();
    // Files the unit under its thing id in the grid's Units category, over the cells of its bounds
    // (nothing for id -1).
    void FileInGrid();
    // The step: the dead branch finishes the unit once it is at rest; the living one runs the
    // move AI, the locomotion, the weapons and the status. True when the dead unit is done.
    bool Update(float dt) override;
    void Defaults() override;
    // Clears the moving state, goal and contact sets and the step's vectors.
    void ResetLocomotion();
    // Queues the unit for removal by the unit manager, then marks it dead.
    void QueueRemoval() override;

    // --- Slots ---
    void PrepareDraw() override;
    void DrawDebug() override;
    void OnTouchdown(float unused, float verticalSpeed) override;
    void OffsetZLocation(float delta, bool validate) override;
    // Moves the unit and its polygon, re-files it in the grid when its cells change, and brings
    // the draw grid, its useable entry and its attached things along.
    void SetLocation(Vector2 location) override;
    HashGuid GetName() const override;
    // Whether the unit would fit at the destination; it does not move.
    bool MoveTo(Vector2 destination, CollisionCheckType obstacleCheck, CollisionCheckType unitCheck,
                bool respectAnimation, bool checkObstacles, bool checkUnits) override;
    GameDataType GetDataType() const override { return GameDataType::Unit; }
    void AddSpawnedAnimation(Animation* animation) override;
    void SetProperty(ScriptActionType action, ScriptActionArgs& args) override;
    void Teleport(Vector2 location) override;
    // A move order; nothing for the destination (0, 0). The script action's arguments ride along
    // for the kinds that read them.
    virtual void Move(Vector2 destination, int32_t targetId, const ScriptActionArgs& args);
    virtual void Stop(bool cancelWeapons, bool stopRotation);
    // "Unit Id = <id>, Name = <name>, Groups = (<groups>) )", cached until the groups change.
    const char* GetDebugName() const override;
    void HotLoad(const char* path) override;
    // The thing the unit aims at; none for a plain unit.
    virtual Thing* GetAimTarget() const { return nullptr; }
    // Drops pending control input; a plain unit has none.
    virtual void ResetInput() {}

    // --- Allegiance ---
    // False for null, for "NoAllegiance" on either side and when either unit is charmed;
    // "FriendlyToPlayer" units side with the first player.
    bool IsSameAllegiance(const Unit* other) const;
    // A spawned unit takes its spawner's id and side (its side before a charm, the charm carried
    // over for the time it has left). Nothing for null.
    void InheritAllegiance(Unit* spawner);
    bool IsPlayerMoveTracked() const;

    // --- Speeds and permissions ---
    // The data's "Speed" under the active SPEED effects; may be 0 or negative.
    float GetSpeed() const;
    // The length of the physics velocity; 0 without physics.
    float GetCurrentSpeed() const;
    float GetRotationSpeed() const;
    bool CanMove() const;
    bool CanRotate() const;
    bool CanAttack(bool allowIgnorableBlockers) const;
    bool AnimationAllowsWeapons() const;
    float GetDamageOutputMultiplier() const;
    // Not above the data's "MaxUseZ", and the main animation does not disable interaction.
    bool CanInteract() const;
    // The radius within which magnetic obstacles drift toward the unit: its data's Magnetism.
    float GetMagnetismRadius() const;
    // Creates the data's "MagnetismFx" at the target; true when the data names none.
    bool SpawnMagnetismFx(Thing* target);
    void DisableInput();
    void EnableInput() { mInputEnabled = true; }
    bool IsInputEnabled() const { return mInputEnabled; }
    // No move AI, no move target, or within the move AI's success distance plus 8.
    bool HasReachedMoveTarget() const;
    // Whether other things collide with the unit: its data's "CollideWithUnits", its main
    // animation's two no-collision flags (with checkAnimation) and its effects' "NoUnitCollision".
    bool ShouldCollideWithUnits(bool checkAnimation) const;

    // --- Location and path queries ---
    // kLocationClear, kLocationUnitsOnly or kLocationBlocked for the unit placed at the location.
    int32_t TestLocation(Vector2 location, float height, bool ignoreFriends, bool checkUnits, bool checkObstacles,
                         CollisionCheckType obstacleCheck, CollisionCheckType unitCheck, bool respectAnimation);
    // The query the pathfinder reuses for every node.
    CollisionParameters MakePathCollisionParameters();
    int32_t TestPathLocation(CollisionParameters& parameters, Vector2 location, Thing* target);

    // --- Properties ---
    // Sets a field of the data copy by name, else of the move AI's data and the copy's move-AI
    // block; an unknown name is reported per table.
    void SetUnitProperty(const char* name, const Value& value, ValueChangeType change);
    Value GetUnitDataValue(const char* name) const;
    // "AllowAnyFire" (bool), "SpawnedBy" (int32), "UnappliedSpeed" (float); others none.
    PropertyInfo GetPropertyInfo(const char* name);

    // --- Locomotion (UnitLocomotion.cpp) ---
    // Stores the goal angle; a non-finite angle is reported and the goal stays.
    void SetTargetAngle(float angle);
    void SnapToAngle(float angle);
    bool IsFacingTargetAngle() const;
    void MoveToward(Vector2 target, float amount, bool keepFacing, float steeringScale);
    void MoveInDirection(float angle, float amount, bool keepFacing, float steeringScale);
    // True when the unit moved this step.
    bool UpdateLocomotion(float dt);
    void UpdateRotation(float dt);
    void UpdateHalt();
    Vector2 GetPhysicsDestination(float dt);
    void ApplyVelocity(Vector2 destination, Vector2 displacement, bool stopWhenBlocked, bool respectAnimation);
    // One sub-step; true when it was blocked.
    bool MoveWithCollision(Vector2 destination, Vector2 displacement, bool respectAnimation);
    void OnCollideWith(Obstacle* obstacle, Vector2 destination, Vector2 displacement, Vector2 pushOut);
    void OnUnitContact(Unit* other, float speed, Vector2 destination);
    bool ShouldReactToCollision(const Obstacle* obstacle, float speed) const;
    bool ChecksUnitCollisions() const;
    void SyncMoveAnimationSpeed(float amount, float angle, bool keepFacing);
    // The push-out keeps its length but leans toward the horizontal (its y counts a quarter),
    // matching the isometric ground.
    static Vector2 LeanPushOut(Vector2 pushOut);

    // --- Animation hooks ---
    // The main animation shows the unit idle, starting, moving, stopping or turning, chosen from its
    // movement by the data's hooks ("Graphic", "StartGraphic", "MoveGraphic", "StopGraphic") and the
    // playing animation's links. Names compare after the animation swaps.
    //
    // The frame step of the animation step: advances the main animation without choosing another.
    // Runs on a worker, several units at once; touches only this unit and its main animation. False
    // without an animation and while hidden by "OnlyWhenVisible"; true, unadvanced, for "Invisible".
    bool UpdateAnimationFrame(float dt);
    // The main-thread half of the step: completes the animation's update and, when it ended or the
    // movement changed, chooses the next one; then takes the playing animation's cosmetic rotation
    // speed.
    void UpdateAnimationState(float dt);
    // The move animation (or, on a turn of more than about 59 degrees with a 3D model, a turn
    // animation); with turnOnly nothing but the turn.
    void StartMoveAnimation(bool turnOnly);
    // The move animation finishes its run, then the idle one plays (at once without the data's
    // "FinishMoveAnimationOnIdle").
    void StopMoveAnimation();
    void PlayIdleAnimation();
    bool IsIdle() const;
    bool IsIdleOrStopping() const;
    bool IsPlayingMoveAnimation() const;
    // Reports hooks that name the same animation: the states they share cannot be told apart.
    void ValidateAnimationHooks() const;
    // Overrides the data's cosmetic rotation speed (radians per second); 0 gives it back.
    void SetCosmeticRotationSpeed(float speed);

    // --- Aim display ---
    // How far ahead of the unit, along its facing, the aim display starts its dash probe.
    float GetForwardDistance() const { return mForwardDistance; }
    void SetForwardDistance(float distance) { mForwardDistance = distance; }

    Player* mAllegiance = nullptr;  // not owned; null is the world's own side
    bool mInputEnabled = true;
    bool mIsMoving = false;
    bool mMoveOrderPending = false;
    bool mAllowAnyFire = false;
    std::unique_ptr<UnitData> mUnitData;
    int32_t mSpawnedBy = 0;
    float mUnappliedSpeed = 0.0f;
    float mCosmeticAngle = 0.0f;
    float mGoalAngle = 0.0f;
    TransitionHelper mAngleTransition;
    float mDamageOutputModifier = 1.0f;
    float mCosmeticRotationSpeedOverride = 0.0f;
    float mMoveAmount = 0.0f;
    Vector2 mStepStartLocation;
    Vector2 mLastMoveCheckLocation;
    Vector2 mCollisionTranslation;
    UnitAI mAI;
    UnitWeapons mWeapons;
    UnitStatus mStatus;
    // Obstacle handles touched during the previous and the current movement step.
    tsl::robin_set<uint32_t> mPreviousContacts;
    tsl::robin_set<uint32_t> mContacts;
    // The mirrored copy of the unit's map thing while FlipMapThings is on (the manager makes it).
    std::unique_ptr<MapThing> mFlippedMapThing;
    // 0 unless set.
    float mForwardDistance = 0.0f;

protected:
    // "<kind> Id = <id>, Name = <name>, Groups = (<groups>) )", the debug name of a unit of that kind.
    static std::string DescribeForDebug(const Unit& unit, const char* kind);

private:
    // The world's auto-lock list holds the unit once, when its data allows.
    void JoinAutoLockList();
    // The collision query of the unit's polygon placed at `location`.
    CollisionParameters MakeLocationQuery(Vector2 location, float height, bool checkUnits, bool checkObstacles,
                                          CollisionCheckType obstacleCheck, CollisionCheckType unitCheck,
                                          bool respectAnimation);
    // The pathfinder's classification of a query's answer.
    static int32_t ClassifyCollisions(CollisionParameters& parameters);
    // The main animation's data; null without one.
    const AnimationData* MainAnimationData() const;
    void AngleTowardTarget(ScriptActionArgs& args);
    void ClearEffects(ScriptActionArgs& args);
    void DrawUnitOverlay();
};

}  // namespace vel
