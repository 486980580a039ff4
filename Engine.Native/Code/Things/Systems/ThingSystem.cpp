/*
 * Keeps one system's list of things in step with their components. Refresh compares what the thing
 * carries with Contains, then goes through the virtual Add or Remove. Update steps the list and
 * compacts it in the same pass.
 */
#include "Code/Things/Systems/ThingSystem.h"

#include "Code/Debug/Assert.h"
#include "Code/Things/Thing.h"

#include <algorithm>

namespace vel
{

void ThingSystem::Refresh(Thing* thing)
{
    VEL_CHECK(thing != nullptr, "thing", nullptr, "Thing must not be null");
    if (thing == nullptr)
        return;
    const bool wanted = !thing->mComponents.empty() && thing->HasComponentOfType(mType);
    const bool present = Contains(thing);
    if (present && !wanted)
        Remove(thing);
    else if (!present && wanted && ShouldAdd(thing))
        Add(thing);
}

bool ThingSystem::Contains(const Thing* thing) const
{
    return std::find(mThings.begin(), mThings.end(), thing) != mThings.end();
}

void ThingSystem::Update(float dt)
{
    // kept never passes i, so survivors slide into slots already read: when B of A, B, C is
    // dropped, C moves to slot 1 and the size becomes 2.
    size_t kept = 0;
    for (size_t i = 0; i < mThings.size(); ++i)
    {
        Thing* thing = mThings[i];
        VEL_ASSERT(thing);
        if (thing == nullptr)
            continue;
        if (UpdateThing(thing, dt))
            mThings[kept++] = thing;
    }
    mThings.resize(kept);
}

void ThingSystem::Replace(Thing* from, Thing* to)
{
    if (Contains(to))
        std::erase(mThings, from);
    else
        std::replace(mThings.begin(), mThings.end(), from, to);
}

void ThingSystem::Remove(Thing* thing)
{
    std::erase(mThings, thing);
}

}  // namespace vel
