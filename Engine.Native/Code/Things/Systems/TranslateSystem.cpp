/*
 * Admits things whose translate component has a nonzero speed, negative included, and steps that
 * component until Step answers false.
 */
#include "Code/Things/Systems/TranslateSystem.h"

#include "Code/Things/Components/TranslateComponent.h"
#include "Code/Things/Thing.h"

namespace vel
{

bool TranslateSystem::ShouldAdd(Thing* thing)
{
    return thing->mTranslate != nullptr && thing->mTranslate->mSpeed != 0.0f;
}

bool TranslateSystem::UpdateThing(Thing* thing, float dt)
{
    return thing->mTranslate != nullptr && thing->mTranslate->Step(dt);
}

}  // namespace vel
