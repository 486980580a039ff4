#include "Code/ECS/ComponentMask.h"

namespace vel
{

bool ComponentMask::HasAll(const ComponentType* types, int32_t count) const
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (!Has(types[i]))
            return false;
    }
    return true;
}

void ComponentMask::Add(const ComponentType* types, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (types[i].GetTypeIndex() < kMaxTypes)
            mBits |= uint64_t{1} << types[i].GetTypeIndex();
    }
}

int32_t GetComponentTypes(ComponentMask mask, ComponentType (&types)[ComponentMask::kMaxTypes])
{
    int32_t count = 0;
    for (uint64_t bits = mask.mBits; bits != 0; bits &= bits - 1)
    {
        const int32_t index = std::countr_zero(bits);
        RegisterComponentType(types[count++], index, GetComponentTypeSize(index), false);
    }
    return count;
}

}  // namespace vel
