/*
 * Captures things for a pull and lets them go again, keeping the marks left on a target in
 * balance. AddTarget screens a candidate through HasTarget and CanBeVacuumed, stores a handle,
 * sets mBeingVacuumed and lowers the time fraction by 1; ReleaseTarget undoes the last two.
 * ReleaseTarget does not touch mTargets, so its caller must also drop the handle, as Reset does by
 * clearing the list.
 */
#include "Code/Things/Components/VacuumComponent.h"

#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"

#include <algorithm>

namespace vel
{

namespace
{

bool IsFractionInRange(const Thing* thing)
{
    return thing->GetTimeModifierFraction() >= 0.0f && thing->GetTimeModifierFraction() <= 1.0f;
}

}  // namespace

VacuumComponent::VacuumComponent(Thing* owner) : ThingComponent(owner)
{
    if (owner == nullptr)
        return;
    // Strength and distance come from an obstacle's data alone; with another kind of owner both
    // start at 0.
    if (const Obstacle* obstacle = owner->cast<Obstacle>(); obstacle != nullptr)
    {
        mStrength = obstacle->mData.mDef.mVacuumStrength;
        mDistance = obstacle->mData.mDef.mVacuumDistance;
    }
    if (owner->is<Unit>())
        mOwnerUnitId = owner->mId;
}

void VacuumComponent::Reset()
{
    mStrength = 0.0f;
    for (const ThingHandle& handle : mTargets)
    {
        Thing* target = handle.Get();
        if (target == nullptr || target->mDead)
            continue;
        ReleaseTarget(target);
    }
    mTargets.clear();
}

bool VacuumComponent::CanBeVacuumed(const Thing* thing)
{
    if (thing == nullptr || thing->mPhysics == nullptr)
        return false;
    if (thing->GetData() != nullptr && thing->GetData()->mDef.mImmuneToVacuum)
        return false;
    return thing->mPhysics->GetGrip() <= PhysicsComponent::kUnmovableGrip;
}

bool VacuumComponent::HasTarget(const Thing* thing) const
{
    return std::any_of(mTargets.begin(), mTargets.end(),
                       [thing](const ThingHandle& handle) { return handle.Get() == thing; });
}

void VacuumComponent::AddTarget(Thing* thing)
{
    // The null test comes first because a handle whose target is gone also resolves to null and
    // would match in HasTarget. CanBeVacuumed must run before mPhysics is read, since it rules out
    // a thing without one.
    if (thing == nullptr || HasTarget(thing) || !CanBeVacuumed(thing) || thing->mPhysics->mBeingVacuumed)
        return;
    mTargets.emplace_back(thing);
    if (Unit* unit = UnitManager::GetUnit(mOwnerUnitId))
    {
        unit->mStatus.Update(kCaptureStatusStep);
        mActiveTime = kCaptureActiveTime;
    }
    thing->mPhysics->mBeingVacuumed = true;
    // A fraction of 1 becomes 0 here and 1 again in ReleaseTarget. A second capture would make it
    // -1 and fail the check below, which the mBeingVacuumed test above prevents.
    thing->mTimeModifierFraction -= 1.0f;
    VEL_CHECK(IsFractionInRange(thing),
              "target->GetTimeModifierFraction() >= 0.0f && target->GetTimeModifierFraction() <= 1.0f &&\"Bad "
              "TimeModifierFraction caused by vacuum\"",
              nullptr, "Bad TimeModifierFraction caused by vacuum");
}

void VacuumComponent::ReleaseTarget(Thing* thing)
{
    if (thing->mPhysics != nullptr)
        thing->mPhysics->mBeingVacuumed = false;
    thing->mTimeModifierFraction += 1.0f;
    VEL_CHECK(IsFractionInRange(thing),
              "target->GetTimeModifierFraction() >= 0.0f && target->GetTimeModifierFraction() <= 1.0f",
              nullptr, "Bad TimeModifierFraction caused by vacuum");
}

}  // namespace vel
