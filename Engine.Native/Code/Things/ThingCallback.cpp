/*
 * Ties a function to a thing and checks the entity noted at construction or assignment before each
 * call.
 */
#include "Code/Things/ThingCallback.h"

#include "Code/ECS/EntityManager.h"
#include "Code/Things/Thing.h"

namespace vel
{
namespace
{

// Reads thing->mEntity, so a non-null pointer must still refer to an existing Thing, also when a
// callback is merely copied or assigned.
ThingHandle LiveHandle(Thing* thing)
{
    if (thing == nullptr || !EntityManager::IsAlive(thing->mEntity))
        return ThingHandle();
    return ThingHandle(thing);
}

}  // namespace

ThingCallback::ThingCallback(Thing* thing, Function function)
    : mThing(thing), mFunction(std::move(function)), mHandle(LiveHandle(thing))
{
}

ThingCallback::ThingCallback(const ThingCallback& other)
    : mThing(other.mThing), mFunction(other.mFunction), mHandle(LiveHandle(other.mThing))
{
}

ThingCallback& ThingCallback::operator=(const ThingCallback& other)
{
    if (this != &other)
    {
        mThing = other.mThing;
        mFunction = other.mFunction;
        mHandle = LiveHandle(other.mThing);
    }
    return *this;
}

void ThingCallback::operator()() const
{
    // An empty std::function throws when called, hence the first test.
    if (mFunction && EntityManager::IsAlive(mHandle.mEntity))
        mFunction(mThing);
}

void ThingCallback::Clear()
{
    mThing = nullptr;
    mFunction = nullptr;
    mHandle.Clear();
}

}  // namespace vel
