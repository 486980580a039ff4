// Stand-in of the deferred timer refill until the timing operations of the animation runtime are
// built: it refills as they will (TimeRemaining becomes Duration, 0 without one) and reports
// "ResetTimeRemaining" through Animation::sCallRecorder.
#include "Code/Things/Animations/Animation.h"

#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"

namespace vel
{

void Animation::ResetTimeRemaining(Entity entity)
{
    ReportLeastFormCall(sCallRecorder, "The animation runtime", "ResetTimeRemaining");
    EntityManager* entities = EntityManager::IsAlive(entity) ? EntityManager::ForEntity(entity) : nullptr;
    if (entities == nullptr)
        return;
    const void* duration = entities->GetComponent(entity, ComponentManager::Duration, nullptr);
    const float seconds = duration != nullptr ? LoadComponentValue<Duration>(duration) : 0.0f;
    entities->SetComponent(entity, ComponentManager::TimeRemaining, &seconds);
}

}  // namespace vel
