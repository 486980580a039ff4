#pragma once
// ThingHandle: a thing remembered across frames: its pointer with its entity. Get yields the thing
// only while the entity lives, so a handle never hands out a thing that was destroyed.
#include "Code/ECS/Entity.h"

namespace vel
{

class Thing;

class ThingHandle
{
public:
    ThingHandle() = default;
    // The thing with its current entity.
    explicit ThingHandle(Thing* thing);
    ThingHandle(Thing* thing, Entity entity) : mThing(thing), mEntity(entity) {}

    // The thing while its entity lives; else null.
    Thing* Get() const;
    void Clear()
    {
        mThing = nullptr;
        mEntity = Entity::Null();
    }

    Thing* mThing = nullptr;
    Entity mEntity = Entity::Null();
};

}  // namespace vel
