#pragma once
// Where projectile i of a volley of n sits in the fan a gun or a blink spreads them over: a slot
// number k and a side s (+1 or -1). The offset keys of the weapon multiply k * s, so slot 0 is the
// centre line. "CENTER" alternates sides outward from the centre (0, then 1 to one side and 2 to
// the other, ...); "RIGHT" and "LEFT" (and any other value) count slots from -n/2 up on one side.
#include "Code/DataStructures/ThingEnums.h"

#include <cstdint>

namespace vel
{

struct FanSlot
{
    int32_t mSlot = 0;
    int32_t mSide = 1;
};

inline FanSlot GetFanSlot(Justification start, int32_t index, int32_t count)
{
    FanSlot fan;
    switch (start)
    {
    case Justification::CENTER:
        fan.mSide = (index % 2 != 0) ? -1 : 1;
        fan.mSlot = (index + 1) / 2;
        break;
    case Justification::RIGHT:
        fan.mSide = 1;
        fan.mSlot = index - count / 2;
        break;
    default:
        fan.mSide = -1;
        fan.mSlot = index - count / 2;
        break;
    }
    return fan;
}

}  // namespace vel
