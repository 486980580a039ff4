/*
 * Turns the raw 32-bit draws of Next into bounded integers, fractions and normally distributed
 * values.
 */
#include "Code/Helpers/Pcg32Random.h"

#include <cmath>

namespace vel
{

uint32_t Pcg32Random::Bounded(uint32_t bound)
{
    if (bound == 0)
        return 0;
    // Values below (2^32 - bound) mod bound would make the low results more likely.
    const uint32_t threshold = (0u - bound) % bound;
    for (;;)
    {
        // With a bound of 3 the threshold is 1, so just the value 0 is redrawn and the remaining
        // 4294967295 values split evenly into three.
        const uint32_t value = Next();
        if (value >= threshold)
            return value % bound;
    }
}

double Pcg32Random::Uniform()
{
    return std::ldexp(static_cast<double>(Next()), -32);
}

double Pcg32Random::Gaussian()
{
    if (hasCachedGaussian)
    {
        hasCachedGaussian = false;
        return cachedGaussian;
    }
    double u = 0.0;
    double v = 0.0;
    double s = 0.0;
    do
    {
        u = 2.0 * Uniform() - 1.0;
        v = 2.0 * Uniform() - 1.0;
        s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    // The loop has excluded s == 0, where the logarithm and the division would both break down.
    const double m = std::sqrt(-2.0 * std::log(s) / s);
    cachedGaussian = v * m;
    hasCachedGaussian = true;
    return u * m;
}

}  // namespace vel
