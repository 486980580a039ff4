#pragma once
// Component types. A ComponentType is one 32-bit word: the type index in bits 12-22, the size of
// one value in bits 23-30 and the exclude flag of queries in bit 31; two words denote the same
// component when their indices are equal. ComponentManager holds one global value per registered
// component type, written once before the program runs.
//
// Least form: only the component types that the built subsystems use are registered so far.
#include <cstdint>

namespace vel
{

struct ComponentType
{
    uint32_t mValue = 0;

    constexpr uint32_t GetTypeIndex() const { return (mValue >> 12) & 0x7FFu; }
    constexpr uint32_t GetTypeSize() const { return (mValue >> 23) & 0xFFu; }
    constexpr bool IsExcluded() const { return (mValue >> 31) != 0; }
};

constexpr ComponentType RegisterComponentType(uint32_t index, uint32_t size, bool exclude)
{
    return ComponentType{(index << 12) | ((size & 0xFFu) << 23) | (static_cast<uint32_t>(exclude) << 31)};
}

namespace ComponentManager
{
// The play-speed factor of an animation entity: one float.
inline constexpr ComponentType PlaySpeedMultiplier = RegisterComponentType(16, 4, false);
}  // namespace ComponentManager

}  // namespace vel
