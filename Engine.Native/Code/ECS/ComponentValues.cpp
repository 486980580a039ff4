/*
 * Constructs, copies, carries over and destroys component values in raw storage, choosing the
 * treatment by type index. Most types need only their registered number of bytes zeroed or moved,
 * while flashers, shakes and immunities branch off. CopyComponentValues and CarryComponentValue
 * expect a constructed destination; ConstructComponentValue and CopyComponentValue start from raw
 * memory.
 */
#include "Code/ECS/ComponentValues.h"

#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/Helpers/ShakeState.h"

namespace vel
{
namespace
{

// The cases that need more than a byte copy; every other index is a plain kind or a tag.
enum : uint32_t
{
    kFlasherIndex = ComponentTraits<FlasherComponent>::kIndex,
    kImmunitiesIndex = ComponentTraits<Immunities>::kIndex,
    kShakeIndex = ComponentTraits<ShakeOffset>::kIndex,
};

// The low 8 bits of the type index select the case.
uint32_t CaseOf(ComponentType type)
{
    return type.GetTypeIndex() & 0xFFu;
}

// Has to pass before SizeOf is used, which gives 0 for an index outside the registry.
bool IsRegistered(uint32_t index)
{
    return index < static_cast<uint32_t>(ComponentManager::kTypeCount);
}

size_t SizeOf(uint32_t index)
{
    return static_cast<size_t>(GetComponentTypeSize(static_cast<int32_t>(index)));
}

// Copies a flash value restarting the flash: its settings are kept, its run starts over.
void CopyFlasherRestarting(void* destination, const void* source)
{
    FlasherComponent from = LoadComponentValue<FlasherComponent>(source);
    // The destination is loaded as well, so whatever CopyFlashState leaves alone keeps the
    // destination's own value when the whole record is stored back.
    FlasherComponent to = LoadComponentValue<FlasherComponent>(destination);
    to.mAnimation = from.mAnimation;
    CopyFlashState(to.mFlashState, from.mFlashState);
    StoreComponentValue<FlasherComponent>(destination, to);
}

}  // namespace

void ConstructComponentValue(ComponentType type, void* destination)
{
    const uint32_t index = CaseOf(type);
    if (!IsRegistered(index))
        return;
    // This already completes Immunities, whose empty state is zero bytes; only the shake and the
    // flasher need more.
    ZeroValueBytes(destination, SizeOf(index));
    if (index == kShakeIndex)
    {
        ShakeState shake;
        shake.Reset();
        StoreComponentValue<ShakeOffset>(destination, shake);
    }
    else if (index == kFlasherIndex)
    {
        FlasherComponent flasher;
        flasher.mFlashState.Init();
        StoreComponentValue<FlasherComponent>(destination, flasher);
    }
}

void CopyComponentValues(ComponentType type, void* destination, const void* source, int32_t count)
{
    const uint32_t index = CaseOf(type);
    if (!IsRegistered(index) || count <= 0)
        return;
    const size_t size = SizeOf(index);
    auto* to = static_cast<uint8_t*>(destination);
    const auto* from = static_cast<const uint8_t*>(source);
    if (index == kFlasherIndex)
    {
        for (int32_t i = 0; i < count; ++i)
            CopyFlasherRestarting(to + i * size, from + i * size);
    }
    else if (index == kImmunitiesIndex)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            const auto* original = reinterpret_cast<const Immunities*>(from + i * size);
            // Assigned in place, because a byte copy would leave two values referring to the same
            // storage and each would later free it.
            reinterpret_cast<Immunities*>(to + i * size)->mValue.Assign(original->mValue);
        }
    }
    else if (count == 1)
    {
        CopyValueBytes(destination, source, size);
    }
    else
    {
        // Handles the run as one block: three HeadingChange values move 8 x 3 = 24 bytes.
        std::memmove(destination, source, size * static_cast<size_t>(count));
    }
}

void CopyComponentValue(ComponentType type, void* destination, const void* source)
{
    const uint32_t index = CaseOf(type);
    if (!IsRegistered(index))
        return;
    if (index == kFlasherIndex || index == kImmunitiesIndex)
    {
        // Construction must come first, as the copy below reads the old flasher or assigns into
        // the existing Immunities, and raw memory would be taken for a real value.
        ConstructComponentValue(type, destination);
        CopyComponentValues(type, destination, source, 1);
    }
    else if (index == ComponentTraits<RotateWithGravity>::kIndex || index == ComponentTraits<SkipUpdate>::kIndex ||
             index == ComponentTraits<TimeFreeze>::kIndex)
    {
        // The source is not read: a tag byte of 1 still gives 0 here, whereas CopyComponentValues
        // would copy the 1.
        ConstructComponentValue(type, destination);
    }
    else
    {
        CopyValueBytes(destination, source, SizeOf(index));
    }
}

void CarryComponentValue(ComponentType type, void* destination, const void* source)
{
    // A whole copy keeps the flash's progress, which CopyComponentValues would restart. As this is
    // memcpy, the two places must not overlap.
    if (CaseOf(type) == kFlasherIndex)
        std::memcpy(destination, source, SizeOf(kFlasherIndex));
    else
        CopyComponentValues(type, destination, source, 1);
}

void DestroyComponentValue(ComponentType type, void* value)
{
    // After a value has been relocated by bytes, only its new place may be destroyed, since the
    // old bytes still refer to the same storage.
    if (CaseOf(type) == kImmunitiesIndex)
        static_cast<Immunities*>(value)->mValue.Free();
}

}  // namespace vel
