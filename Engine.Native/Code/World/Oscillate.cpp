/*
 * Swings a value between min and max on world time, one cycle every pi / speed seconds.
 */
#include "Code/Helpers/FlashState.h"

#include "Code/World/World.h"

#include <cmath>

namespace vel
{

float Oscillate(float min, float max, float speed, float timeOffset)
{
    return min + (0.5f * std::sin((World::CurrentTime() - timeOffset) * speed * 2.0f) + 0.5f) * (max - min);
}

}  // namespace vel
