#pragma once
// ScratchArray: a short-lived array of trivially copyable values taken from a thread's scratch
// allocator (ThreadBumpAllocator), for work that must not touch the heap on its normal path. The
// caller marks the allocator before and rewinds it after, which releases the array with everything
// else taken since the mark. When the allocator cannot supply the array (it reports that itself),
// the array lives on the heap instead and is freed with the ScratchArray: a caller never meets a
// null buffer. Values start uninitialised unless a fill value is given. Not copyable.
#include "Code/Helpers/BumpAllocator.h"

#include <cstdint>
#include <memory>
#include <type_traits>

namespace vel
{

// Notes the allocator's offset and moves it back there when the scope ends, releasing every
// scratch array taken in between.
class ScratchScope
{
public:
    explicit ScratchScope(ThreadBumpAllocator& allocator) : mAllocator(allocator), mMark(allocator.mOffset) {}
    ~ScratchScope() { mAllocator.Rewind(mMark); }
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;

    ThreadBumpAllocator& GetAllocator() { return mAllocator; }

private:
    ThreadBumpAllocator& mAllocator;
    uint64_t mMark;
};

template <typename T>
class ScratchArray
{
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    ScratchArray(ThreadBumpAllocator& allocator, uint64_t count) : mCount(count)
    {
        if (count == 0)
            return;
        constexpr uint32_t kAlignment = alignof(T) < 4 ? 4 : static_cast<uint32_t>(alignof(T));
        mData = static_cast<T*>(allocator.Alloc(count * sizeof(T), kAlignment));
        if (mData == nullptr)
        {
            mHeap.reset(new T[count]);
            mData = mHeap.get();
        }
    }
    ScratchArray(ThreadBumpAllocator& allocator, uint64_t count, const T& fill) : ScratchArray(allocator, count)
    {
        for (uint64_t i = 0; i < mCount; ++i)
            mData[i] = fill;
    }
    ScratchArray(const ScratchArray&) = delete;
    ScratchArray& operator=(const ScratchArray&) = delete;

    T* Data() { return mData; }
    uint64_t Size() const { return mCount; }
    T& operator[](uint64_t index) { return mData[index]; }
    const T& operator[](uint64_t index) const { return mData[index]; }
    T* begin() { return mData; }
    T* end() { return mData + mCount; }
    // True when the scratch allocator could not supply the array.
    bool IsOnHeap() const { return mHeap != nullptr; }

private:
    T* mData = nullptr;
    uint64_t mCount = 0;
    std::unique_ptr<T[]> mHeap;
};

}  // namespace vel
