/*
 * Steps a thing's shake, drops the state once it has finished and returns whether the component
 * still shakes.
 */
#include "Code/Things/Systems/ShakeSystem.h"

#include "Code/Things/Components/ShakeComponent.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

namespace vel
{

bool ShakeSystem::UpdateThing(Thing* thing, float dt)
{
    ShakeComponent* shake = thing->mShake;
    if (shake == nullptr)
        return false;
    if (shake->mState)
    {
        const World* world = World::Instance();
        // Divides out the world's speed: at speed 2 a dt of 0.02 advances the shake by 0.01.
        shake->mState->Update(world != nullptr ? dt / world->mSpeedModifier : dt);
        if (shake->mState->IsFinished())
            shake->mState.reset();
    }
    return shake->IsShaking();
}

}  // namespace vel
