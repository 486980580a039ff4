/*
 * Takes each reading from CLOCK_MONOTONIC in nanoseconds and derives the coarser units by
 * division, rounding down.
 */
#include "Platform/Os/Clock.h"

#include <ctime>

namespace vel
{

uint64_t Clock::GetTimeNs()
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000ull + static_cast<uint64_t>(now.tv_nsec);
}

uint64_t Clock::GetTimeUs()
{
    return GetTimeNs() / 1000ull;
}

uint32_t Clock::GetTimeMs()
{
    // The cast keeps the low 32 bits.
    return static_cast<uint32_t>(GetTimeNs() / 1000000ull);
}

}  // namespace vel
