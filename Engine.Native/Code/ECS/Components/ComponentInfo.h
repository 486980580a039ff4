#pragma once
// ComponentInfo: the descriptor of one value array of a chunk: where the array starts, the type of
// its values, and the bytes in use and available. Count() values are in use; value r belongs to
// the chunk's entity r. Values are packed without alignment: read them with LoadComponentValue.
//
// Appending, removing and carrying values are inline: every structural change of an entity runs
// them once per array, and most types need nothing but byte copies (ComponentValues.h).
#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/ComponentValues.h"

#include <cstddef>
#include <cstdint>

namespace vel
{

struct ComponentInfo
{
    uint8_t* mData = nullptr;
    ComponentType mComponentType;
    int32_t mCurrentSize = 0;  // Count() x TypeSize
    int32_t mTotalSize = 0;    // capacity x TypeSize

    int32_t Count() const
    {
        const int32_t size = static_cast<int32_t>(mComponentType.GetTypeSize());
        return size != 0 ? mCurrentSize / size : 0;
    }
    // Whether value `index` is in use (index < Count()), without Count()'s division.
    bool IsInUse(int32_t index) const
    {
        const int64_t size = mComponentType.GetTypeSize();
        return index >= 0 && size != 0 && (int64_t{index} + 1) * size <= mCurrentSize;
    }
    // The address of value `index` (asserts it is in use).
    uint8_t* Get(int32_t index) const;
    // Appends `count` constructed values (the runtime appends one at a time).
    void Allocate(int32_t count);
    // Copies one value over value `index` as an explicit set (a flash restarts, a list is copied).
    void Set(int32_t index, const void* source, int32_t size);
    // Destroys value `index` and moves the last value into its place; nothing for a row outside.
    void SwapRemove(int32_t index);
    // Copies value `originalIndex` of `original` (same type) over value `index`, carrying it over
    // as on a template move.
    void CopyFrom(int32_t index, const ComponentInfo& original, int32_t originalIndex);
    // Appends value `index` carried over from value `originalIndex` of `original`: the same as
    // Allocate(1) then CopyFrom, without constructing a value only to overwrite it.
    void AppendCarried(int32_t index, const ComponentInfo& original, int32_t originalIndex);
    // A chunk's row removal and the halves of moving a row to another chunk, addressed by row
    // alone: the chunk has made sure that `index` is within the capacity and `originalIndex` <=
    // `originalLast`, the last row `original` holds. AppendTaken puts the value of row `originalIndex` at
    // `index` as AppendCarried would, then fills its place with the last value as SwapRemove
    // would; TakeRow is that SwapRemove (for a row removed, or a type the other chunk lacks).
    // Either leaves its arrays holding rows up to the given ones.
    void AppendTaken(int32_t index, ComponentInfo& original, int32_t originalIndex, int32_t originalLast);
    void TakeRow(int32_t index, int32_t last);
};

static_assert(sizeof(ComponentInfo) == 24);

// The reports of a failed Allocate and CopyFrom, kept out of the inline paths.
[[gnu::cold]] void ReportFailedAllocate(const ComponentInfo& info, int32_t count);
[[gnu::cold]] void ReportFailedCopyFrom(const ComponentInfo& info, int32_t index, const ComponentInfo& original,
                                        int32_t originalIndex);

inline void ComponentInfo::Allocate(int32_t count)
{
    const int32_t typeSize = static_cast<int32_t>(mComponentType.GetTypeSize());
    const int32_t size = count * typeSize;
    if (count <= 0 || mCurrentSize + size > mTotalSize) [[unlikely]]
    {
        ReportFailedAllocate(*this, count);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        uint8_t* value = mData + mCurrentSize + i * typeSize;
        if (IsConstructedAsZeroBytes(mComponentType))
            ZeroValueBytes(value, static_cast<size_t>(typeSize));
        else
            ConstructComponentValue(mComponentType, value);
    }
    mCurrentSize += size;
}

inline void ComponentInfo::SwapRemove(int32_t index)
{
    if (!IsInUse(index))
        return;
    const int32_t size = static_cast<int32_t>(mComponentType.GetTypeSize());
    mCurrentSize -= size;
    uint8_t* removed = mData + static_cast<ptrdiff_t>(index) * size;
    if (OwnsStorage(mComponentType))
        DestroyComponentValue(mComponentType, removed);
    // Relocation: the last value's bytes move as they are (an Immunities list takes its storage).
    const uint8_t* last = mData + mCurrentSize;
    if (removed != last)
        CopyValueBytes(removed, last, static_cast<size_t>(size));
}

inline void ComponentInfo::CopyFrom(int32_t index, const ComponentInfo& original, int32_t originalIndex)
{
    const uint32_t size = mComponentType.GetTypeSize();
    if (!(mComponentType == original.mComponentType) || size != original.mComponentType.GetTypeSize() ||
        !IsInUse(index) || !original.IsInUse(originalIndex)) [[unlikely]]
    {
        ReportFailedCopyFrom(*this, index, original, originalIndex);
        return;
    }
    uint8_t* destination = mData + static_cast<ptrdiff_t>(index) * size;
    const uint8_t* source = original.mData + static_cast<ptrdiff_t>(originalIndex) * size;
    if (OwnsStorage(mComponentType))
        CarryComponentValue(mComponentType, destination, source);
    else
        CopyValueBytes(destination, source, size);
}

inline void ComponentInfo::AppendCarried(int32_t index, const ComponentInfo& original, int32_t originalIndex)
{
    const int32_t size = static_cast<int32_t>(mComponentType.GetTypeSize());
    // Whatever is not a plain byte copy into free room takes the general path, reports included.
    if (OwnsStorage(mComponentType) || !(mComponentType == original.mComponentType) || size == 0 ||
        int64_t{index} * size != mCurrentSize || mCurrentSize + size > mTotalSize || !original.IsInUse(originalIndex))
        [[unlikely]]
    {
        Allocate(1);
        CopyFrom(index, original, originalIndex);
        return;
    }
    CopyValueBytes(mData + mCurrentSize, original.mData + static_cast<ptrdiff_t>(originalIndex) * size,
                   static_cast<size_t>(size));
    mCurrentSize += size;
}

inline void ComponentInfo::AppendTaken(int32_t index, ComponentInfo& original, int32_t originalIndex,
                                       int32_t originalLast)
{
    const size_t size = mComponentType.GetTypeSize();
    if (OwnsStorage(mComponentType)) [[unlikely]]
    {
        AppendCarried(index, original, originalIndex);
        original.SwapRemove(originalIndex);
        return;
    }
    const size_t lastOffset = static_cast<size_t>(originalLast) * size;
    MoveOutValueBytes(mData + static_cast<size_t>(index) * size,
                      original.mData + static_cast<size_t>(originalIndex) * size, original.mData + lastOffset, size);
    mCurrentSize = static_cast<int32_t>(static_cast<size_t>(index) * size + size);
    original.mCurrentSize = static_cast<int32_t>(lastOffset);
}

inline void ComponentInfo::TakeRow(int32_t index, int32_t last)
{
    const size_t size = mComponentType.GetTypeSize();
    uint8_t* removed = mData + static_cast<size_t>(index) * size;
    if (OwnsStorage(mComponentType))
        DestroyComponentValue(mComponentType, removed);
    CopyValueBytes(removed, mData + static_cast<size_t>(last) * size, size);
    mCurrentSize = static_cast<int32_t>(static_cast<size_t>(last) * size);
}

}  // namespace vel
