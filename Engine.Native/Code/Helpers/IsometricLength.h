#pragma once
// The isometric foreshortening of a length laid along a direction: the full length along x, down
// to 65 % of it along y, where the ground recedes from the viewer.
#include <cmath>

namespace vel
{

// (0.65 - 1) as the 32-bit float the foreshortening was tuned with.
inline constexpr float kIsometricShortening = 0.65f - 1.0f;

// length x (1 + |sin angle| x (0.65 - 1)); angle in radians.
inline float IsometricLength(float length, float angle)
{
    return length * (1.0f + std::fabs(std::sin(angle)) * kIsometricShortening);
}

}  // namespace vel
