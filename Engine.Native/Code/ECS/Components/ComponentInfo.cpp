#include "Code/ECS/Components/ComponentInfo.h"

#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentValues.h"

#include <cstddef>
#include <cstring>

namespace vel
{

uint8_t* ComponentInfo::Get(int32_t index) const
{
    VEL_ASSERT(index >= 0 && index < Count());
    return mData + static_cast<ptrdiff_t>(index) * mComponentType.GetTypeSize();
}

void ComponentInfo::Allocate(int32_t count)
{
    const int32_t typeSize = static_cast<int32_t>(mComponentType.GetTypeSize());
    const int32_t size = count * typeSize;
    VEL_ASSERT(count > 0);
    VEL_ASSERT(mCurrentSize + size <= mTotalSize);
    if (count <= 0 || mCurrentSize + size > mTotalSize)
        return;
    for (int32_t i = 0; i < count; ++i)
        ConstructComponentValue(mComponentType, mData + mCurrentSize + i * typeSize);
    mCurrentSize += size;
}

void ComponentInfo::Set(int32_t index, const void* source, int32_t size)
{
    VEL_ASSERT(index * (int32_t)mComponentType.GetTypeSize() < mTotalSize);
    VEL_ASSERT(size == (int32_t)mComponentType.GetTypeSize());
    if (index < 0 || index >= Count() || size != static_cast<int32_t>(mComponentType.GetTypeSize()))
        return;
    CopyComponentValues(mComponentType, Get(index), source, 1);
}

void ComponentInfo::SwapRemove(int32_t index)
{
    if (index < 0 || index >= Count())
        return;
    const int32_t size = static_cast<int32_t>(mComponentType.GetTypeSize());
    mCurrentSize -= size;
    uint8_t* removed = mData + static_cast<ptrdiff_t>(index) * size;
    DestroyComponentValue(mComponentType, removed);
    // Relocation: the last value's bytes move as they are (an Immunities list takes its storage).
    std::memmove(removed, mData + mCurrentSize, static_cast<size_t>(size));
}

void ComponentInfo::CopyFrom(int32_t index, const ComponentInfo& original, int32_t originalIndex)
{
    VEL_ASSERT(mComponentType == original.mComponentType);
    VEL_ASSERT(mComponentType.GetTypeSize() == original.mComponentType.GetTypeSize());
    VEL_ASSERT(index >= 0 && index < Count());
    VEL_ASSERT(originalIndex >= 0 && originalIndex < original.Count());
    if (!(mComponentType == original.mComponentType) ||
        mComponentType.GetTypeSize() != original.mComponentType.GetTypeSize() || index < 0 || index >= Count() ||
        originalIndex < 0 || originalIndex >= original.Count())
        return;
    CarryComponentValue(mComponentType, Get(index), original.Get(originalIndex));
}

}  // namespace vel
