#pragma once
// ThingSystemType: the one-byte key under which the world keeps each thing system. Value 4 is not
// used: the light occluder has a component code but no system.
#include <cstdint>

namespace vel
{

enum class ThingSystemType : uint8_t
{
    Flash = 1,
    Magnetism = 2,
    Shake = 3,
    Translate = 5,
    PlayerNearby = 6,
    Vacuum = 7,
    Physics = 8,
    Body = 9,
    Life = 10,
    Text = 11,
    Speech = 12,
};

}  // namespace vel
