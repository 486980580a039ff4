#pragma once
// Hash functor for containers keyed by HashGuid: the id is already unique per text, so it is
// only mixed so that neighbouring ids spread over the buckets.
#include "Code/Helpers/HashGuid.h"

#include <cstddef>
#include <cstdint>

namespace vel
{

struct HashGuidHash
{
    size_t operator()(HashGuid id) const
    {
        uint64_t x = id.GetId();
        x *= 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(x ^ (x >> 32));
    }
};

}  // namespace vel
