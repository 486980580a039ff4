/*
 * Checks the body pointer first, so a thing without a body is neither added nor stepped; otherwise
 * the body itself decides.
 */
#include "Code/Things/Systems/BodySystem.h"

#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Thing.h"

namespace vel
{

bool BodySystem::ShouldAdd(Thing* thing)
{
    return thing->mBody != nullptr && thing->mBody->HasActiveTransitions();
}

bool BodySystem::UpdateThing(Thing* thing, float dt)
{
    if (thing->mBody == nullptr)
        return false;
    return thing->mBody->Update(dt);
}

}  // namespace vel
