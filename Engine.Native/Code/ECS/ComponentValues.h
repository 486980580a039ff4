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
