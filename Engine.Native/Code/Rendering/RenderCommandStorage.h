#pragma once
// Fixed-capacity record storage for the frame ring whose pages stay untouched until a frame uses
// them. The memory comes zero-filled from the system without being written (a large calloc maps
// fresh pages), and each record is made as T() the first time it is handed out, so an unused
// capacity costs address space rather than resident memory while every record still starts as a
// default-made one. Records handed out once form one run [low, high), grown at either end: the
// command lists fill upwards, the render mesh pool downwards.
//
// PagedArray goes further for records the frame ring keeps by the hundred thousand: it asks for
// them a page at a time, the first time a record of the page is used, so that an unused capacity
// costs nothing at all.
#include "Platform/Os/Memory.h"

#include <atomic>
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

// Zero-filled records of plain types, by index below a fixed capacity, in pages of kPageRecords
// asked for on first use. A record once reset by ResetBelow reads as T() from then on, whether or
// not its page was there at the time: the array behaves as one zero-filled block would.
// Get is safe from any number of threads (two that make one page at once keep one of the two);
// Allocate, Release and ResetBelow need the array to themselves.
template <typename T, uint32_t kPageRecords>
class PagedArray
{
    static_assert(std::is_trivially_destructible_v<T> && std::is_trivially_copyable_v<T>,
                  "pages are freed and zero-filled without the records' own code");

public:
    PagedArray() = default;
    PagedArray(const PagedArray&) = delete;
    PagedArray& operator=(const PagedArray&) = delete;
    ~PagedArray() { Release(); }

    // The page table for `capacity` records; false, leaving no capacity, when it cannot be had.
    bool Allocate(uint32_t capacity)
    {
        Release();
        if (capacity == 0)
            return true;
        const uint32_t pages = (capacity + kPageRecords - 1) / kPageRecords;
        mPages = static_cast<std::atomic<T*>*>(VEL_CALLOC(pages, sizeof(std::atomic<T*>)));
        if (!mPages)
            return false;
        for (uint32_t i = 0; i < pages; ++i)
            new (&mPages[i]) std::atomic<T*>(nullptr);
        mCapacity = capacity;
        return true;
    }

    void Release()
    {
        for (uint32_t i = 0; i < PageCount(); ++i)
            VEL_FREE(mPages[i].load(std::memory_order_relaxed));
        VEL_FREE(mPages);
        mPages = nullptr;
        mCapacity = 0;
        mResetEnd = 0;
    }

    uint32_t Capacity() const { return mCapacity; }

    // The record at `index` (below Capacity()); null when its page cannot be had.
    T* Get(uint32_t index)
    {
        const uint32_t page = index / kPageRecords;
        T* records = mPages[page].load(std::memory_order_acquire);
        if (!records)
            records = MakePage(page);
        return records ? records + index % kPageRecords : nullptr;
    }

    // Sets records [0, count) back to T().
    void ResetBelow(uint32_t count)
    {
        count = count < mCapacity ? count : mCapacity;
        for (uint32_t page = 0; page * kPageRecords < count; ++page)
        {
            T* records = mPages[page].load(std::memory_order_relaxed);
            const uint32_t end = count - page * kPageRecords < kPageRecords ? count - page * kPageRecords : kPageRecords;
            for (uint32_t i = 0; records && i < end; ++i)
                records[i] = T();
        }
        mResetEnd = count > mResetEnd ? count : mResetEnd;
    }

    // Pages made so far, for memory figures.
    uint32_t GetPagesMade() const
    {
        uint32_t made = 0;
        for (uint32_t i = 0; i < PageCount(); ++i)
            made += mPages[i].load(std::memory_order_relaxed) != nullptr ? 1 : 0;
        return made;
    }

private:
    uint32_t PageCount() const { return (mCapacity + kPageRecords - 1) / kPageRecords; }

    T* MakePage(uint32_t page)
    {
        const uint32_t first = page * kPageRecords;
        const uint32_t count = mCapacity - first < kPageRecords ? mCapacity - first : kPageRecords;
        T* records = static_cast<T*>(VEL_CALLOC(count, sizeof(T)));
        if (!records)
            return nullptr;
        for (uint32_t i = first; i < mResetEnd && i < first + count; ++i)
            new (&records[i - first]) T();
        T* expected = nullptr;
        if (mPages[page].compare_exchange_strong(expected, records, std::memory_order_acq_rel))
            return records;
        // Another thread made the page first: its records are the ones handed out.
        VEL_FREE(records);
        return expected;
    }

    std::atomic<T*>* mPages = nullptr;
    uint32_t mCapacity = 0;
    uint32_t mResetEnd = 0;  // records below it read as T()
};

}  // namespace vel
