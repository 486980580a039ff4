#pragma once
// Unit: a Thing of mask 0x111 that moves, turns and fights; PlayerUnit (Things/Units/PlayerUnit.h)
// derives from it. It holds its move-AI holder, its player-move tracking flag (its data's
// "PlayerControlled"), its status (active effects) and its data record. Moving, turning and
// fighting come with units; until then a unit is initialised as a plain thing from its data's
// thing block, and its interaction and collision checks are stand-ins (UnitLeastForm.cpp).
#include "Code/Things/Thing.h"
#include "Code/Things/Units/AI/UnitAI.h"
#include "Code/Things/Units/UnitStatus.h"

namespace vel
{

class UnitData;

class Unit : public Thing
{
public:
    static constexpr uint32_t kType = 0x111;

    explicit Unit(uint32_t type = kType) : Thing(type) {}

    // Files the unit under its thing id in the grid's Units category, over the cells of its bounds
    // (nothing for id -1); its manager does so when it adds the unit.
    void FileInGrid();
    // Moves the unit; once it is filed, a move that changes the cells its bounds cover refiles it.
    void SetLocation(Vector2 location) override;

    GameDataType GetDataType() const override { return GameDataType::Unit; }

    bool IsPlayerMoveTracked() const { return mPlayerControlled; }
    // Makes a constructed unit live with the entity from its data and map thing: the thing's
    // initialisation, the data's name and its player flag, and a life component from its data.
    void Init(Entity entity, UnitData* data, MapThing* mapThing, Vector2 location);
    // Whether the unit may use things at all: not while its main animation's data sets
    // DisableOwnerInteract.
    bool CanInteract() const;
    // Whether other things collide with the unit: not when its data turns "CollideWithUnits" off,
    // nor, with checkAnimation, while its main animation lets its owner pass (OwnerHasNoCollision).
    bool ShouldCollideWithUnits(bool checkAnimation) const;
    // Both units answer to the same allegiance owner and neither is charmed; false for null.
    bool IsSameAllegiance(const Unit* other) const;
    // The radius within which magnetic obstacles drift toward the unit: its data's Magnetism, 0
    // without data.
    float GetMagnetismRadius() const;
    // Creates the data's magnetism effect at the thing's location in the world's animations, when
    // the data names one.
    void PlayMagnetismFx(const Thing* thing) const;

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

    UnitAI mAI;
    UnitStatus mStatus;
    UnitData* mUnitData = nullptr;  // not owned
    bool mPlayerControlled = false;
    // The thing that spawned the unit; 0 for none.
    int32_t mSpawnedById = 0;
};

}  // namespace vel
