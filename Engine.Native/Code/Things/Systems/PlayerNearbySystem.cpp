/*
 * Picks things whose data has a valid ambient sound and passes each step to their component,
 * returning its answer, or false when there is no component.
 */
#include "Code/Things/Systems/PlayerNearbySystem.h"

#include "Code/DataStructures/ThingData.h"
#include "Code/Things/Components/PlayerNearbyComponent.h"
#include "Code/Things/Thing.h"

namespace vel
{

bool PlayerNearbySystem::ShouldAdd(Thing* thing)
{
    const ThingData* data = thing->GetData();
    return data != nullptr && data->mDef.mAmbientSound.IsValid();
}

bool PlayerNearbySystem::UpdateThing(Thing* thing, float dt)
{
    if (thing->mPlayerNearby == nullptr)
        return false;
    return thing->mPlayerNearby->Update(dt);
}

}  // namespace vel
