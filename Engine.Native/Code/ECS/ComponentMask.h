#pragma once
// ComponentMask: a set of component type indices in one 64-bit word, bit i for index i (only
// indices 0 to 63 can be held; the registry uses 0 to 31). It is the key of an entity template.
#include "Code/ECS/ComponentManager.h"

#include <bit>
#include <cstdint>

namespace vel
{

struct ComponentMask
{
    uint64_t mBits = 0;

    static constexpr uint32_t kMaxTypes = 64;

    constexpr bool Has(ComponentType type) const
    {
        const uint32_t index = type.GetTypeIndex();
        return index < kMaxTypes && (mBits >> index & 1u) != 0;
    }
    // True when every type of the list is in the set (the exclude flags are not looked at).
    constexpr bool HasAll(const ComponentType* types, int32_t count) const
    {
        for (int32_t i = 0; i < count; ++i)
        {
            if (!Has(types[i]))
                return false;
        }
        return true;
    }
    constexpr void Add(const ComponentType* types, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            if (types[i].GetTypeIndex() < kMaxTypes)
                mBits |= uint64_t{1} << types[i].GetTypeIndex();
        }
    }
    constexpr void Remove(ComponentType type)
    {
        if (type.GetTypeIndex() < kMaxTypes)
            mBits &= ~(uint64_t{1} << type.GetTypeIndex());
    }
    constexpr bool IsEmpty() const { return mBits == 0; }
    constexpr bool operator==(const ComponentMask&) const = default;
};

// Writes the mask's types into `types` in ascending index order, each with its registered size
// and the exclude flag clear, and returns their number. This is the order of a chunk's arrays.
int32_t GetComponentTypes(ComponentMask mask, ComponentType (&types)[ComponentMask::kMaxTypes]);
inline int32_t CountComponentTypes(ComponentMask mask)
{
    return std::popcount(mask.mBits);
}

}  // namespace vel
