#pragma once
// MagnetismComponent: an obstacle that drifts toward a unit within its range (the unit's magnetism
// radius times the obstacle data's Magnetism, or MagnetismWhileBlocked when it is blocked), faster
// the nearer it is, and lands on the unit's location once a step would reach it. An obstacle whose
// two factors are both 0 or less drifts away instead. It moves only while its height lies within
// [mMinHeight, mMaxHeight]. MagnetismSystem offers it the first player's unit every step.
//
// The target is kept by unit id and looked up each step, so a unit that is gone is simply no
// target. An owner that is not an obstacle is reported and never moves.
#include "Code/Things/Components/ThingComponent.h"

#include <cstdint>

namespace vel
{

class Unit;
struct Vector2;

class MagnetismComponent : public ThingComponent
{
public:
    // Reads the owner obstacle's MaxMagnetismZ and RequiresUsable.
    explicit MagnetismComponent(Thing* owner);
    ThingComponentType GetType() const override { return ThingComponentType::Magnetism; }
    // No usable requirement, no target.
    void Reset() override;

    Unit* GetTarget() const;
    // The target's location; (0, 0) without a target.
    Vector2 GetTargetLocation() const;
    float GetRange(const Unit* unit) const;
    // The unit has a magnetism radius, the obstacle is within its height band and the unit within
    // range, no other target is strictly nearer, and (with mRequiresUsable) the unit may use it.
    bool CanAttract(Unit* unit) const;
    // A new target plays its magnetism effect at the obstacle.
    void SetTarget(Unit* unit);
    void Step(float dt);

    bool mRequiresUsable = false;
    int32_t mTargetId = -1;
    float mMinHeight = -10.0f;
    float mMaxHeight = 0.0f;

private:
    bool IsWithinHeightBand() const;
};

}  // namespace vel
