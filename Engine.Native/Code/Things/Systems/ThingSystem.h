#pragma once
// ThingSystem: the per-step update of one component kind. A system keeps the things that carry
// its kind, in the order they joined, and steps each of them once per world step.
//
// Membership (Refresh, run for every thing whose components changed): a thing with no listed
// component or none of the kind leaves; an absent thing with the kind joins when ShouldAdd agrees.
// A present thing stays until its UpdateThing answers false, which drops it; it rejoins only
// through a later Refresh. A null thing given to Refresh or met in the list is reported and
// skipped. Main thread only.
#include "Code/Things/Components/ThingComponent.h"

#include <vector>

namespace vel
{

class ThingSystem
{
public:
    ThingSystem(ThingComponentType type, const char* name) : mName(name), mType(type) {}
    virtual ~ThingSystem() = default;
    ThingSystem(const ThingSystem&) = delete;
    ThingSystem& operator=(const ThingSystem&) = delete;

    virtual void Clear() { mThings.clear(); }
    // Steps every thing; those whose UpdateThing answers false are dropped, the others keep their
    // order.
    virtual void Update(float dt);
    // Erases every entry of the thing.
    virtual void Remove(Thing* thing);
    // Appends without a duplicate check (Refresh adds only absent things).
    virtual void Add(Thing* thing) { mThings.push_back(thing); }
    // Puts `to` in the place of every entry of `from`, keeping the order; when `to` is already
    // listed, the entries of `from` are erased instead, so no thing is listed twice.
    void Replace(Thing* from, Thing* to);
    virtual bool ShouldAdd(Thing* thing) { return true; }
    // The kind's per-thing step; false drops the thing from the system.
    virtual bool UpdateThing(Thing* thing, float dt) = 0;

    void Refresh(Thing* thing);
    bool Contains(const Thing* thing) const;

    const std::vector<Thing*>& GetThings() const { return mThings; }
    const char* GetName() const { return mName; }
    ThingComponentType GetType() const { return mType; }

protected:
    std::vector<Thing*> mThings;
    const char* mName;
    ThingComponentType mType;
};

}  // namespace vel
