/*
 * Starts a bob at its middle, heading for a randomly chosen extreme: distances 3 and -3 both give
 * +3 or -3.
 */
#include "Code/ECS/Components/ComponentRecords.h"

#include "Code/Helpers/Random.h"

#include <cmath>

namespace vel
{

void InitWobbleOffsetZ(WobbleOffsetZ& value, float distance, float speed)
{
    value.Offset = 0.0f;
    value.mSpeed = speed;
    value.Amplitude = RandomChance(0.5) ? std::fabs(distance) : -std::fabs(distance);
    value.Target = value.Amplitude;
}

}  // namespace vel
