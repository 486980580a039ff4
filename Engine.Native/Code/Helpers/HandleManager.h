#pragma once
// A table of items addressed by 32-bit handles: bits 0-23 are the item's index, bits 24-31 its
// generation when the handle was issued. A handle is valid while the item at its index has that
// generation; removing an item bumps its generation, so the handles issued for it turn invalid.
// Index 0 is reserved: 0 is never a valid handle.
//
// Generation wrap: the generation has 8 bits, so after an index has been reused 256 times an old
// handle for it reads as valid again, for whatever item then holds the index. Callers drop a
// handle once they have seen it invalid (done), and never keep handles across a Reset.
//
// Items live in a deque, so they keep their addresses while the table grows. Free items are reused
// last-released first. Not thread-safe: the owner locks around every call.
#include "Code/Debug/Assert.h"

#include <cstdint>
#include <deque>

namespace vel
{

template <typename T>
class HandleManager
{
public:
    static constexpr uint32_t kIndexBits = 24;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

    struct Item
    {
        uint32_t mGeneration : 8;
        uint32_t mNext : 24;  // next free index, while this item is free
        T mValue;
    };

    HandleManager() { Reset(); }

    // Empties the table (destroying every value) and reserves item 0.
    void Reset()
    {
        mItems.clear();
        mDestroyed = false;
        mItems.push_back(Item{0, 0, T{}});
        mFreeHead = 1;
        mCount = 1;
    }

    // A new handle whose value is empty; 0 (after an assertion) when the index bits are exhausted.
    uint32_t Add()
    {
        const uint32_t size = static_cast<uint32_t>(mItems.size());
        uint32_t index = 0;
        if (mFreeHead < size)
        {
            index = mFreeHead;
            mFreeHead = mItems[index].mNext;
        }
        else
        {
            index = size;
            VEL_CHECK(mFreeHead == index, "index == (uint32_t)mItems.size()", nullptr);
            if (index >= (1u << kIndexBits))
            {
                // The index would spill into the generation bits and alias another handle.
                VEL_REPORT("index < ( 1 << kIndexBits )", nullptr);
                mFreeHead = size;
                return 0;
            }
            mItems.push_back(Item{0, 0, T{}});
            mFreeHead = size + 1;
        }
        ++mCount;
        return (static_cast<uint32_t>(mItems[index].mGeneration) << kIndexBits) | index;
    }

    bool IsValid(uint32_t handle) const
    {
        const uint32_t index = handle & kIndexMask;
        if (index == 0 || index >= mItems.size())
            return false;
        return (handle >> kIndexBits) == mItems[index].mGeneration;
    }

    T* Get(uint32_t handle) { return IsValid(handle) ? &mItems[handle & kIndexMask].mValue : nullptr; }

    void Remove(uint32_t handle)
    {
        if (!IsValid(handle))
            return;
        const uint32_t index = handle & kIndexMask;
        Item& item = mItems[index];
        item.mGeneration = (item.mGeneration + 1) & 0xFFu;
        item.mValue = T{};
        item.mNext = mFreeHead;
        mFreeHead = index;
        --mCount;
    }

    // Destroys every value and releases the memory; once only, until the next Reset.
    void Destroy()
    {
        if (mDestroyed)
            return;
        mDestroyed = true;
        mItems.clear();
        mItems.shrink_to_fit();
        mFreeHead = 0;
        mCount = 0;
    }

    // Items in use, the reserved item 0 included.
    uint32_t GetCount() const { return mCount; }
    uint32_t GetItemCount() const { return static_cast<uint32_t>(mItems.size()); }

private:
    std::deque<Item> mItems;
    uint32_t mFreeHead = 0;
    uint32_t mCount = 0;
    bool mDestroyed = false;
};

}  // namespace vel
