#pragma once
// Monotonic clocks. GetTimeMs is a 32-bit millisecond counter that wraps after about 49.7 days;
// callers compare its values by unsigned difference.
#include <cstdint>

namespace vel
{
namespace Clock
{
uint32_t GetTimeMs();
uint64_t GetTimeUs();
uint64_t GetTimeNs();
}  // namespace Clock
}  // namespace vel
