#pragma once
// The processors this benchmark may run on: the affinity mask (so `taskset` limits the workers a
// benchmark starts), or every online processor when the mask cannot be read.
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <thread>

namespace vel::bench
{

inline uint32_t UsableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0)
        return std::max(1u, std::thread::hardware_concurrency());
    return static_cast<uint32_t>(std::max(1, CPU_COUNT(&set)));
}

}  // namespace vel::bench
