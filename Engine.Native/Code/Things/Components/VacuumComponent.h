#pragma once
// VacuumComponent: an obstacle that pulls its captured targets toward itself by pushing their
// physics velocity; VacuumSystem runs the pull and the area pull on nearby units.
//
// Targets are kept as handles: a target whose entity is destroyed is let go on the next step
// without being touched. From capture to release a target carries mBeingVacuumed and a
// time-modifier fraction lowered by 1; release (by distance, grip, death or Reset) restores both.
#include "Code/Things/Components/ThingComponent.h"
#include "Code/Things/ThingHandle.h"

#include <cstdint>
#include <vector>

namespace vel
{

class VacuumComponent : public ThingComponent
{
public:
    explicit VacuumComponent(Thing* owner);
    ThingComponentType GetType() const override { return ThingComponentType::Vacuum; }
    // Strength 0; every living target is let go.
    void Reset() override;

    // A physics component, not ImmuneToVacuum, and a grip of at most 99999.
    static bool CanBeVacuumed(const Thing* thing);
    // Captures the thing unless it is a target already, being vacuumed, or cannot be.
    void AddTarget(Thing* thing);
    bool HasTarget(const Thing* thing) const;
    // Clears the thing's vacuum mark and gives back the fraction taken at capture.
    static void ReleaseTarget(Thing* thing);

    static constexpr float kCaptureActiveTime = 2.0f;
    // A capture by a unit advances the unit's status by this many seconds.
    static constexpr float kCaptureStatusStep = 0.02f;

    float mStrength = 0.0f;
    float mDistance = 0.0f;  // radius of the area pull
    float mMinHeight = -10.0f;
    float mMaxHeight = 100.0f;
    float mActiveTime = 0.0f;
    int32_t mOwnerUnitId = 0;
    std::vector<ThingHandle> mTargets;
};

}  // namespace vel
