#pragma once
// The systems that drive a body's four colour channels (red, green, blue, alpha) and an
// animation's flash.
//
// BodyModifierSystem advances the channel transitions of every body whose entity has no
// AnimFraction by the step, BodyModifierAnimFractionSystem evaluates them at the animation's
// fraction without advancing them. Each writes the channel values (1 for a channel without an
// active transition) and tells the body's owner when a channel was still away from its end value.
// Two entities must not drive one body.
//
// FlasherSystem advances each flash and, once it is over (inactive, or its time below 0), resets
// the flash block and queues the removal of the FlasherComponent; the flash blocks of the
// finished animations' child chains are reset by StopChildChainFlashes on the main thread after
// the step's jobs, so that no job writes another entity's component.
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Systems/IndependentSystem.h"
#include "Code/ECS/Systems/TimeDependentSystem.h"

#include <mutex>
#include <vector>

namespace vel
{

class BodyModifierSystem : public TimeDependentSystem<BodyModifierComponent>
{
public:
    explicit BodyModifierSystem(EntityManager* entityManager);
    void Update(BodyComponent** body, float dt) override;
};

class BodyModifierAnimFractionSystem : public IndependentSystem2<BodyModifierComponent, AnimFraction>
{
public:
    explicit BodyModifierAnimFractionSystem(EntityManager* entityManager);
    void Update(BodyComponent** body, float* fraction) override;
};

class FlasherSystem : public TimeDependentSystem<FlasherComponent>
{
public:
    explicit FlasherSystem(EntityManager* entityManager);
    void Update(FlasherComponent* flasher, float dt) override;
    bool IsWorkDone(FlasherComponent* flasher) override;
    // Resets the flash blocks along the child chains of the flashes that ended in this step's
    // checks. Main thread, once the step's jobs have completed.
    void StopChildChainFlashes();

private:
    std::mutex mEndedLock;
    std::vector<Animation*> mEnded;  // animations whose flash ended and that have a child chain
};

}  // namespace vel
