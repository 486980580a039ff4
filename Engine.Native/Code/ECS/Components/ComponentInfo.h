#pragma once
// ComponentInfo: the descriptor of one value array of a chunk: where the array starts, the type of
// its values, and the bytes in use and available. Count() values are in use; value r belongs to
// the chunk's entity r. Values are packed without alignment: read them with LoadComponentValue.
#include "Code/ECS/ComponentManager.h"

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
};

static_assert(sizeof(ComponentInfo) == 24);

}  // namespace vel
