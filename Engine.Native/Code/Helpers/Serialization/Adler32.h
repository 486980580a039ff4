#pragma once
// Adler-32 (RFC 1950: two sums modulo 65521, initial value 1), the checksum of the binary save
// container. Computed by zlib.
#include <cstddef>
#include <cstdint>

namespace vel
{

constexpr uint32_t kAdler32Initial = 1;

// Continues `value` over bytes[start] to bytes[start + length - 1]; a null pointer gives 1.
uint32_t Adler32(uint32_t value, const uint8_t* bytes, size_t start, size_t length);

}  // namespace vel
