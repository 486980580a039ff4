/*
 * Checks liveness through the stored entity, so Get never dereferences the thing's pointer.
 */
#include "Code/Things/ThingHandle.h"

#include "Code/ECS/EntityManager.h"
#include "Code/Things/Thing.h"

namespace vel
{

ThingHandle::ThingHandle(Thing* thing) : mThing(thing), mEntity(thing != nullptr ? thing->mEntity : Entity::Null()) {}

Thing* ThingHandle::Get() const
{
    return mThing != nullptr && EntityManager::IsAlive(mEntity) ? mThing : nullptr;
}

}  // namespace vel
