#pragma once
// The operations on component values that know only the ComponentType, and typed access to a
// value in raw storage. Every operation dispatches on the type index; an index outside the
// registry does nothing. Values may sit at any address (chunks pack them), so the operations
// work through byte copies and never need the value's alignment.
//
// Kinds of values:
// - plain (every type but FlasherComponent, Immunities and the tags): any byte copy is a valid
//   copy; constructed as zero bytes, ShakeOffset then set to the neutral shake (ShakeState::Reset).
// - tags (RotateWithGravity, SkipUpdate, TimeFreeze): only their presence means something; they
//   are constructed as a zero byte, and an explicit set copies the caller's byte.
// - FlasherComponent: constructed as a null animation and the default flash (FlashState::Init);
//   an explicit copy restarts the flash (CopyFlashState), while carrying the value over to a
//   new row keeps it running.
// - Immunities: constructed empty, copied into the destination's own storage, destroyed by
//   freeing its storage; the only type with a destructor.
// Relocating a value inside a chunk copies its TypeSize bytes and is valid for every type.
#include "Code/ECS/ComponentManager.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace vel
{

// Constructs one value in place.
void ConstructComponentValue(ComponentType type, void* destination);
// Copies `count` values over constructed destination values (an explicit set). Plain kinds and
// tags are one overlapping-safe copy; FlasherComponent and Immunities go value by value.
void CopyComponentValues(ComponentType type, void* destination, const void* source, int32_t count);
// Copy-constructs one value into unconstructed memory (a tag is zeroed; an Immunities
// destination receives storage of its own).
void CopyComponentValue(ComponentType type, void* destination, const void* source);
// Copies one value over the constructed value of an entity's new row when the entity moves to
// another template: as CopyComponentValues, except that a FlasherComponent is copied whole.
void CarryComponentValue(ComponentType type, void* destination, const void* source);
// Frees an Immunities value's storage; nothing for the other types.
void DestroyComponentValue(ComponentType type, void* value);

// What the runtime's hot paths may do with bytes alone (the full operations above agree):
// - a value of every registered type but FlasherComponent, Immunities and ShakeOffset is
//   constructed as zero bytes;
// - carrying a value over to a new row is a byte copy for every type but Immunities, which is
//   also the only one with something to destroy.
inline bool IsConstructedAsZeroBytes(ComponentType type)
{
    const uint32_t index = type.GetTypeIndex() & 0xFFu;
    return index < static_cast<uint32_t>(ComponentManager::kTypeCount) &&
           index != static_cast<uint32_t>(ComponentTraits<FlasherComponent>::kIndex) &&
           index != static_cast<uint32_t>(ComponentTraits<Immunities>::kIndex) &&
           index != static_cast<uint32_t>(ComponentTraits<ShakeOffset>::kIndex);
}
inline bool OwnsStorage(ComponentType type)
{
    return (type.GetTypeIndex() & 0xFFu) == static_cast<uint32_t>(ComponentTraits<Immunities>::kIndex);
}

// Copies `size` bytes between places that may be the same. The registry's usual sizes are moved
// without a library call, loaded whole before they are stored.
inline void CopyValueBytes(void* destination, const void* source, size_t size)
{
    auto move = [destination, source](auto bytes) {
        unsigned char staged[decltype(bytes)::value];
        std::memcpy(staged, source, sizeof(staged));
        std::memcpy(destination, staged, sizeof(staged));
    };
    // Most values are one float or id: tested before the table of the others.
    if (size == 4)
        return move(std::integral_constant<size_t, 4>{});
    switch (size)
    {
    case 8:
        return move(std::integral_constant<size_t, 8>{});
    case 12:
        return move(std::integral_constant<size_t, 12>{});
    case 16:
        return move(std::integral_constant<size_t, 16>{});
    case 24:
        return move(std::integral_constant<size_t, 24>{});
    default:
        std::memmove(destination, source, size);
    }
}

// Moves the row at `taken` out to `destination` and fills its place with the row at `last` (the
// same place when the taken row was the last), `size` bytes each: both copies are staged before
// either place is written, with one test of the size for the two.
inline void MoveOutValueBytes(void* destination, void* taken, const void* last, size_t size)
{
    auto move = [destination, taken, last](auto bytes) {
        unsigned char out[decltype(bytes)::value];
        unsigned char in[decltype(bytes)::value];
        std::memcpy(out, taken, sizeof(out));
        std::memcpy(in, last, sizeof(in));
        std::memcpy(destination, out, sizeof(out));
        std::memcpy(taken, in, sizeof(in));
    };
    if (size == 4)
        return move(std::integral_constant<size_t, 4>{});
    switch (size)
    {
    case 8:
        return move(std::integral_constant<size_t, 8>{});
    case 12:
        return move(std::integral_constant<size_t, 12>{});
    case 16:
        return move(std::integral_constant<size_t, 16>{});
    default:
        CopyValueBytes(destination, taken, size);
        CopyValueBytes(taken, last, size);
    }
}

// Zeroes `size` bytes, the usual sizes without a library call.
inline void ZeroValueBytes(void* destination, size_t size)
{
    if (size == sizeof(uint32_t))
        std::memset(destination, 0, sizeof(uint32_t));
    else if (size == sizeof(uint64_t))
        std::memset(destination, 0, sizeof(uint64_t));
    else
        std::memset(destination, 0, size);
}

// The value of component `Tag` at `source`, read byte-wise.
template <typename Tag>
typename ComponentTraits<Tag>::Value LoadComponentValue(const void* source)
{
    using Value = typename ComponentTraits<Tag>::Value;
    static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) == ComponentTraits<Tag>::kSize);
    Value value;
    std::memcpy(static_cast<void*>(&value), source, sizeof(Value));
    return value;
}

// Writes the bytes of a value of component `Tag` to `destination` (no copy rule applies: use it
// for plain kinds, or to put back a value read with LoadComponentValue).
template <typename Tag>
void StoreComponentValue(void* destination, const typename ComponentTraits<Tag>::Value& value)
{
    using Value = typename ComponentTraits<Tag>::Value;
    static_assert(std::is_trivially_copyable_v<Value> && sizeof(Value) == ComponentTraits<Tag>::kSize);
    std::memcpy(destination, static_cast<const void*>(&value), sizeof(Value));
}

}  // namespace vel
