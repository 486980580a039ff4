#pragma once
// The hash of a 64-bit key that packs two 32-bit coordinates (a column or x in the high word, a
// row or y in the low one). The standard hash of an integer is the integer itself, and a map with
// a power-of-two table takes its low bits: every key of one row would fall into the same run of
// buckets, and finding one would walk the whole run. This one mixes every bit into the low ones.
#include <cstddef>
#include <cstdint>

namespace vel
{

struct PackedKeyHash
{
    size_t operator()(uint64_t key) const
    {
        key ^= key >> 33;
        key *= 0xFF51AFD7ED558CCDull;
        key ^= key >> 33;
        return static_cast<size_t>(key);
    }
};

}  // namespace vel
