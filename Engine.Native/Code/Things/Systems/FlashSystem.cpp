/*
 * Steps the flash before asking whether it still runs, so the update that ends it already starts
 * the steady tint or returns false.
 */
#include "Code/Things/Systems/FlashSystem.h"

#include "Code/Things/Components/FlashComponent.h"
#include "Code/Things/Thing.h"

namespace vel
{

bool FlashSystem::UpdateThing(Thing* thing, float dt)
{
    FlashComponent* flash = thing->mFlash;
    if (flash == nullptr)
        return false;
    flash->mFlash.Update(dt);
    if (flash->IsFlashing())
        return true;
    if (!flash->HasSteadyColor())
        return false;
    flash->StartSteadyTint();
    return true;
}

}  // namespace vel
