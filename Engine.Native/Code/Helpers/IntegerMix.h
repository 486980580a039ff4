#pragma once
// A 32-bit integer mix: every input bit reaches every output bit, so keys that differ only in their
// high bits still spread over a small table or id space.
#include <cstdint>

namespace vel
{

constexpr uint32_t MixBits32(uint32_t x)
{
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

}  // namespace vel
