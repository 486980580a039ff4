#pragma once
// Small per-entity states that run on over time: a decaying random shake of an animation
// (ShakeOffsetSystem, removed once over), a bob between two heights (WobbleOffsetZSystem, never
// removed by the system), timed immunities of a target (ImmunitiesSystem, expired entries dropped
// in place, order kept), and the effect spawners of an animation by time and by distance
// (VfxTimeSpawnerSystem, VfxDistanceSpawnerSystem), which run on the main thread because spawning
// creates animations and entities.
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/ECS/Systems/IndependentSystem.h"
#include "Code/ECS/Systems/TimeDependentSystem.h"
#include "Code/Helpers/ShakeState.h"

namespace vel
{

class ShakeOffsetSystem : public TimeDependentSystem<ShakeOffset>
{
public:
    explicit ShakeOffsetSystem(EntityManager* entityManager);
    void Update(ShakeState* shake, float dt) override;
    // A finished shake is set back to the neutral shake before its removal is queued, so nothing
    // reads an offset from it until the removal is played back.
    bool IsWorkDone(ShakeState* shake) override;
};

class WobbleOffsetZSystem : public TimeDependentSystem<WobbleOffsetZ>
{
public:
    explicit WobbleOffsetZSystem(EntityManager* entityManager);
    void Update(WobbleOffsetZ* wobble, float dt) override;
};

class ImmunitiesSystem : public TimeDependentSystem<Immunities>
{
public:
    explicit ImmunitiesSystem(EntityManager* entityManager);
    // An entry with exactly 0 left stays for one more step.
    void Update(Immunities* immunities, float dt) override;
};

class VfxTimeSpawnerSystem : public MainThreadTimeDependentSystem<VfxTimeSpawner>
{
public:
    explicit VfxTimeSpawnerSystem(EntityManager* entityManager);
    void Update(Animation** animation, float dt) override;
};

class VfxDistanceSpawnerSystem : public MainThreadIndependentSystem<VfxDistanceSpawner>
{
public:
    explicit VfxDistanceSpawnerSystem(EntityManager* entityManager);
    void Update(Animation** animation) override;
};

}  // namespace vel
