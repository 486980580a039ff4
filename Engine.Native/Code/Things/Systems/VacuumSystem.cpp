#include "Code/Things/Systems/VacuumSystem.h"

#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Components/VacuumComponent.h"
#include "Code/Things/Systems/PhysicsSystem.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"

#include <algorithm>

namespace vel
{

std::vector<ThingHandle> VacuumSystem::sReleaseList;

bool VacuumSystem::UpdateThing(Thing* thing, float dt)
{
    VacuumComponent* vacuum = thing->mVacuum;
    if (vacuum == nullptr)
        return true;
    vacuum->mActiveTime -= dt;
    PullTargets(thing, *vacuum, dt);
    ReleaseTargets(*vacuum);
    if (vacuum->mDistance > 0.0f)
        PullUnitsInRange(thing, *vacuum, dt);
    return true;
}

void VacuumSystem::PullTargets(Thing* owner, VacuumComponent& vacuum, float dt)
{
    const Vector2 ownerLocation = owner->GetLocation();
    for (const ThingHandle& handle : vacuum.mTargets)
    {
        Thing* target = handle.Get();
        if (target == nullptr || target->mDead || target->mPhysics == nullptr)
        {
            sReleaseList.push_back(handle);
            continue;
        }
        PhysicsComponent& physics = *target->mPhysics;
        const Vector2 toOwner = ownerLocation - target->GetLocation();
        if (Vector2LengthSquared(toOwner) < mReleaseDistance * mReleaseDistance ||
            physics.GetGrip() > PhysicsComponent::kUnmovableGrip)
        {
            physics.Halt();
            sReleaseList.push_back(handle);
            continue;
        }
        const float pull = vacuum.mStrength * dt / PhysicsSystem::GetTimeDivisor(target);
        physics.AddVelocity(Vector2Normalize(toOwner) * pull, 0.0f);
        VEL_CHECK(physics.mBeingVacuumed, "target->Physics()->mBeingVacuumed", nullptr,
                  "A target that is being vacuumed is unaware of that fact.");
    }
}

void VacuumSystem::ReleaseTargets(VacuumComponent& vacuum)
{
    for (const ThingHandle& handle : sReleaseList)
    {
        std::erase_if(vacuum.mTargets, [&handle](const ThingHandle& target) {
            return target.mThing == handle.mThing && target.mEntity == handle.mEntity;
        });
        // A target whose entity is gone is only forgotten.
        if (Thing* target = handle.Get())
            VacuumComponent::ReleaseTarget(target);
    }
    sReleaseList.clear();
}

void VacuumSystem::PullUnitsInRange(Thing* owner, const VacuumComponent& vacuum, float dt)
{
    const Vector2 ownerLocation = owner->GetLocation();
    const float rangeSquared = vacuum.mDistance * vacuum.mDistance;
    for (Unit* unit : UNITS)
    {
        if (unit == nullptr || unit->mPhysics == nullptr || unit->IsInAnyGroup(owner->mGroupNames))
            continue;
        if (unit->GetData() != nullptr && unit->GetData()->mDef.mImmuneToVacuum)
            continue;
        const Vector2 toOwner = ownerLocation - unit->GetLocation();
        const float distanceSquared = Vector2LengthSquared(toOwner);
        if (distanceSquared > rangeSquared)
            continue;
        if (distanceSquared >= mReleaseDistance * mReleaseDistance)
            unit->mPhysics->AddVelocity(Vector2Normalize(toOwner) * (vacuum.mStrength * dt), 0.0f);
        else
            unit->mPhysics->Halt();
    }
}

}  // namespace vel
