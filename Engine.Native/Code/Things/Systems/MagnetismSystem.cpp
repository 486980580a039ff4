/*
 * Offers the first player unit to a thing's magnetism component as a target and then steps it,
 * returning true on each path, even when the component or the unit is absent.
 */
#include "Code/Things/Systems/MagnetismSystem.h"

#include "Code/Players/PlayerManager.h"
#include "Code/Things/Components/MagnetismComponent.h"
#include "Code/Things/Units/Unit.h"

namespace vel
{

bool MagnetismSystem::UpdateThing(Thing* thing, float dt)
{
    MagnetismComponent* magnetism = thing != nullptr ? thing->mMagnetism : nullptr;
    Thing* candidate = PlayerManager::Instance().GetFirstPlayerUnit();
    Unit* unit = candidate != nullptr ? candidate->cast<Unit>() : nullptr;
    if (magnetism == nullptr || unit == nullptr)
        return true;
    // A refused unit leaves the component's target as it was, and the step still runs.
    if (magnetism->CanAttract(unit))
        magnetism->SetTarget(unit);
    magnetism->Step(dt);
    return true;
}

}  // namespace vel
