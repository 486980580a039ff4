/*
 * Addresses and overwrites single values in a chunk's packed array, and words the reports for
 * appends and copies that the inline paths refuse. A value starts at the array's start plus index
 * times type size, so both accessors first test that the index is in use.
 */
#include "Code/ECS/Components/ComponentInfo.h"

#include "Code/Debug/Assert.h"

#include <cstddef>

namespace vel
{

uint8_t* ComponentInfo::Get(int32_t index) const
{
    VEL_CHECK(IsInUse(index), "index >= 0 && index < Count()", nullptr);
    // The index is widened before the multiplication, so the byte offset is not limited to 32
    // bits. With a 12-byte type, value 3 starts at byte 36.
    return mData + static_cast<ptrdiff_t>(index) * mComponentType.GetTypeSize();
}

void ComponentInfo::Set(int32_t index, const void* source, int32_t size)
{
    VEL_ASSERT(index * (int32_t)mComponentType.GetTypeSize() < mTotalSize);
    VEL_ASSERT(size == (int32_t)mComponentType.GetTypeSize());
    // Tested apart from the asserts, so that a bad index or size leaves the array untouched.
    if (!IsInUse(index) || size != static_cast<int32_t>(mComponentType.GetTypeSize()))
        return;
    CopyComponentValues(mComponentType, mData + static_cast<ptrdiff_t>(index) * size, source, 1);
}

void ReportFailedAllocate(const ComponentInfo& info, int32_t count)
{
    const int32_t size = count * static_cast<int32_t>(info.mComponentType.GetTypeSize());
    VEL_ASSERT(count > 0);
    VEL_CHECK(info.mCurrentSize + size <= info.mTotalSize, "mCurrentSize + size <= mTotalSize", nullptr);
}

void ReportFailedCopyFrom(const ComponentInfo& info, int32_t index, const ComponentInfo& original,
                          int32_t originalIndex)
{
    VEL_CHECK(info.mComponentType == original.mComponentType, "mComponentType == original.mComponentType", nullptr);
    VEL_CHECK(info.mComponentType.GetTypeSize() == original.mComponentType.GetTypeSize(),
              "mComponentType.GetTypeSize() == original.mComponentType.GetTypeSize()", nullptr);
    VEL_CHECK(info.IsInUse(index), "index >= 0 && index < Count()", nullptr);
    VEL_CHECK(original.IsInUse(originalIndex), "originalIndex >= 0 && originalIndex < original.Count()", nullptr);
}

}  // namespace vel
