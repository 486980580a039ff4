#pragma once
// The performance dashboard. Present so far: its start with a history length and its clean-up;
// counters, timings and the dashboard window come with the debug tools. Main thread only.
#include <cstdint>

namespace vel
{

class PerfDash
{
public:
    // Sets up a history of `historyLength` frames.
    static void Init(uint32_t historyLength);
    static void CleanUp();
    static uint32_t GetHistoryLength();
};

}  // namespace vel
