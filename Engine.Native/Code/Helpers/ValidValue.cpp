/*
 * Compares two floats by a relative tolerance, with a tiny absolute one for differences near zero.
 */
#include "Code/Helpers/ValidValue.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vel
{

bool NearlyEqual(float a, float b, float relative)
{
    constexpr float kTinyDifference = std::bit_cast<float>(uint32_t{8});
    const float difference = std::fabs(a - b);
    if (difference <= kTinyDifference)
        return true;
    // With relative 0.01, 100 and 101 match, as 1 is below 1.01. NaN matches nothing.
    return difference <= std::max(std::fabs(a), std::fabs(b)) * relative;
}

}  // namespace vel
