#pragma once
// Fixed-capacity record storage for the frame ring whose pages stay untouched until a frame uses
// them. The memory comes zero-filled from the system without being written (a large calloc maps
// fresh pages), and each record is made as T() the first time it is handed out, so an unused
// capacity costs address space rather than resident memory while every record still starts as a
// default-made one. Records handed out once form one run [low, high), grown at either end: the
// command lists fill upwards, the render mesh pool downwards.
#include "Platform/Os/Memory.h"

#include <cstdint>
#include <new>
#include <type_traits>

namespace vel
{

template <typename T>
class UntouchedArray
{
public:
    UntouchedArray() = default;
    UntouchedArray(const UntouchedArray&) = delete;
    UntouchedArray& operator=(const UntouchedArray&) = delete;
    ~UntouchedArray() { Release(); }

    // False, leaving no capacity, when the memory cannot be had.
    bool Allocate(uint32_t capacity)
    {
        Release();
        if (capacity == 0)
            return true;
        mItems = static_cast<T*>(VEL_CALLOC(capacity, sizeof(T)));
        if (!mItems)
            return false;
        mCapacity = capacity;
        return true;
    }

    void Release()
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
        {
            for (uint32_t i = mLow; i < mHigh; ++i)
                mItems[i].~T();
        }
        VEL_FREE(mItems);
        mItems = nullptr;
        mCapacity = 0;
        mLow = 0;
        mHigh = 0;
    }

    uint32_t Capacity() const { return mCapacity; }

    // The record at `index` (below Capacity()), made as T() unless an earlier Use handed it out.
    T& Use(uint32_t index)
    {
        if (mLow == mHigh)
        {
            mLow = index;
            mHigh = index;
        }
        for (; mHigh <= index; ++mHigh)
            new (&mItems[mHigh]) T();
        for (; mLow > index; --mLow)
            new (&mItems[mLow - 1]) T();
        return mItems[index];
    }

    // A record that Use has handed out.
    T& operator[](uint32_t index) { return mItems[index]; }
    const T& operator[](uint32_t index) const { return mItems[index]; }
    T* Data() { return mItems; }

private:
    T* mItems = nullptr;
    uint32_t mCapacity = 0;
    uint32_t mLow = 0;
    uint32_t mHigh = 0;
};

}  // namespace vel
