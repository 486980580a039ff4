#include "Code/Helpers/FlashState.h"

#include "Code/World/World.h"

#include <cmath>

namespace vel
{

float Oscillate(float min, float max, float speed, float timeOffset)
{
    const World* world = World::Instance();
    const float worldTime = world != nullptr ? world->mWorldTime : 0.0f;
    return min + (0.5f * std::sin((worldTime - timeOffset) * speed * 2.0f) + 0.5f) * (max - min);
}

}  // namespace vel
