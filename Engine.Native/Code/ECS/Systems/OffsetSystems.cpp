/*
 * Advances small per-entity states in place, one call per entity and step. The shake and the
 * spawners pass the work on to the object they are given, while the wobble and the immunities are
 * computed here. They end differently: IsWorkDone reports a finished shake, a wobble turns round
 * at its target, and an immunity list shrinks as its entries run out.
 */
#include "Code/ECS/Systems/OffsetSystems.h"

#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"

namespace vel
{

ShakeOffsetSystem::ShakeOffsetSystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "ShakeOffsetSystem", true)
{
}

void ShakeOffsetSystem::Update(ShakeState* shake, float dt)
{
    shake->Update(dt);
}

bool ShakeOffsetSystem::IsWorkDone(ShakeState* shake)
{
    if (!shake->IsFinished())
        return false;
    shake->Reset();
    return true;
}

WobbleOffsetZSystem::WobbleOffsetZSystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "WobbleOffsetZSystem", true)
{
}

void WobbleOffsetZSystem::Update(WobbleOffsetZ* wobble, float dt)
{
    // The arrival test below compares exactly, so it relies on MoveTowards stopping at Target
    // instead of stepping past it.
    wobble->Offset = MoveTowards(wobble->Offset, wobble->Target, wobble->mSpeed * dt);
    // A NaN on either side counts as arrived.
    if (!(wobble->Offset < wobble->Target || wobble->Offset > wobble->Target))
    {
        // Amplitude carries the sign of the current side: arriving at 3 with Amplitude 3 makes
        // both Amplitude and Target -3, and the next arrival makes them 3 again.
        wobble->Amplitude = -wobble->Amplitude;
        wobble->Target = wobble->Amplitude;
    }
}

ImmunitiesSystem::ImmunitiesSystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "ImmunitiesSystem")
{
}

void ImmunitiesSystem::Update(Immunities* immunities, float dt)
{
    ImmunityList& list = immunities->mValue;
    ImmunityEntry* entries = list.mData;
    const uint64_t size = list.mSize;
    // Survivors are moved down over expired entries; `kept` never passes `i`, so no unread entry
    // is overwritten. Remaining times 0.5, 0.1 and 0.2 with dt 0.2 leave the first and third, and
    // the size becomes 2.
    uint64_t kept = 0;
    for (uint64_t i = 0; i < size; ++i)
    {
        ImmunityEntry entry = entries[i];
        entry.mRemaining -= dt;
        if (!(entry.mRemaining < 0.0f))
            entries[kept++] = entry;
    }
    list.mSize = kept;
}

VfxTimeSpawnerSystem::VfxTimeSpawnerSystem(EntityManager* entityManager)
    : MainThreadTimeDependentSystem(entityManager, "VfxTimeSpawnerSystem")
{
}

void VfxTimeSpawnerSystem::Update(Animation** animation, float dt)
{
    if (*animation != nullptr)
        (*animation)->SpawnVfxByTime(dt);
}

VfxDistanceSpawnerSystem::VfxDistanceSpawnerSystem(EntityManager* entityManager)
    : MainThreadIndependentSystem(entityManager, "VfxDistanceSpawnerSystem")
{
}

void VfxDistanceSpawnerSystem::Update(Animation** animation)
{
    if (*animation != nullptr)
        (*animation)->SpawnVfxByDistance();
}

}  // namespace vel
