/*
 * Lists the component types held in a mask.
 */
#include "Code/ECS/ComponentMask.h"

namespace vel
{

int32_t GetComponentTypes(ComponentMask mask, ComponentType (&types)[ComponentMask::kMaxTypes])
{
    int32_t count = 0;
    // Each step clears the lowest set bit: 0b1010 yields index 1, then 3.
    for (uint64_t bits = mask.mBits; bits != 0; bits &= bits - 1)
    {
        const int32_t index = std::countr_zero(bits);
        RegisterComponentType(types[count++], index, GetComponentTypeSize(index), false);
    }
    return count;
}

}  // namespace vel
