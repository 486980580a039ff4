#pragma once
// Extents: the outline polygon of a thing, made from its thing block's points. So far only the
// limit on its points, which the thing-block reader keeps to.
#include <cstdint>

namespace vel
{

struct Extents
{
    static constexpr uint32_t kMaxPoints = 32;
};

}  // namespace vel
