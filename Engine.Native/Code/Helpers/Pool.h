#pragma once
// A fixed-capacity object pool: one block of kMaxItems objects of T, constructed once by Init and
// handed out and taken back through a free list of indices under the pool's lock, so any thread
// may allocate and free. Allocation and freeing neither construct nor reset objects: the user
// resets an object before it goes back. Slot 0 is never handed out (its free-list record is the
// head of the list), so at most kMaxItems - 1 objects are live. The free list is a stack: the
// last freed slot is handed out first.
//
// At capacity Allocate reports "%s Pool overflow, out of items (%lu)", dumps the pool and returns
// null. The first hand-out of a slot above kWarningThreshold (kMaxItems * kWarningPercent / 100)
// reports "%s Pool is at %d%% capacity %lu / %lu" and dumps once, until a hand-out at or below
// the threshold re-arms the warning (one flag per template instance). Double use, double free
// and pointers that are not items of the pool are reported and change nothing. CleanUp destroys
// the objects and frees the block; Init may then run again. Every message names the pool with
// PoolName<T>::kName, which defaults to "Unimplemented": specialise it beside the item type.
#include "Platform/Os/Memory.h"
#include "Platform/Os/Mutex.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <iterator>

namespace vel
{

template <typename T>
struct PoolName
{
    static constexpr const char* kName = "Unimplemented";
};

struct PoolItemInfo
{
    uint16_t Next;  // next free index; 0 ends the list
    bool InUse;
};

// The free list, counters and reports shared by every Pool instance.
class PoolBase
{
protected:
    PoolBase() = default;
    ~PoolBase() = default;

    static void LinkFreeList(PoolItemInfo* info, uint32_t count);
    // Pops the head of the free list (0 when empty) and counts it.
    uint32_t PopFree(PoolItemInfo* info, uint32_t& numUsed, bool& wasInUse);
    // Pushes `index` back; false, changing nothing, when the slot was not in use.
    bool PushFree(PoolItemInfo* info, uint32_t index);

    static void ReportInitFailure(const char* name, uint64_t bytes);
    static void ReportOverflow(const char* name, uint32_t maxItems);
    static void ReportCapacity(const char* name, uint32_t percent, uint32_t numUsed, uint32_t maxItems);
    static void ReportDoubleUse(const char* name, const char* description);
    static void ReportDoubleFree(const char* name, const char* description);
    static void ReportInvalidPointer(const char* name, uint64_t index);
    static void ReportNotCleanedUp();
    static void LogStats(const char* name, uint32_t numUsed, uint32_t maxItems, uint32_t maxUsed);
    static void LogItem(uint32_t index, const char* description);

    Mutex mMutex;
    uint32_t mNumUsed = 0;
    uint32_t mMaxUsed = 0;
};

template <typename T, uint32_t kMaxItemsValue, uint32_t kWarningPercentValue>
class Pool : private PoolBase
{
public:
    static constexpr uint32_t kMaxItems = kMaxItemsValue;
    static constexpr uint32_t kWarningPercent = kWarningPercentValue;
    static constexpr uint32_t kWarningThreshold = kMaxItems * kWarningPercent / 100;
    static_assert(kMaxItems >= 2 && kMaxItems <= 65536, "free-list links are 16-bit indices");

    using ItemInfo = PoolItemInfo;
    using NameCallback = const char* (*)(const T* item);

    explicit Pool(bool initialiseNow = false, NameCallback nameCallback = nullptr)
        : mNameCallback(nameCallback ? nameCallback : &DefaultItemName)
    {
        if (initialiseNow)
            Init();
    }

    ~Pool()
    {
        if (!mItems)
            return;
        ReportNotCleanedUp();
        CleanUp();
    }

    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    static const char* GetName() { return PoolName<T>::kName; }
    static const char* DefaultItemName(const T*) { return ""; }
    // Objects handed out and not yet freed.
    uint32_t GetNumUsed() const { return mNumUsed; }

    void Init()
    {
        if (mItems)
            return;
        mMutex.Init(Mutex::kDefaultSpinCount, GetName());
        constexpr uint64_t kBytes = uint64_t{kMaxItems} * sizeof(T);
        T* items = static_cast<T*>(VEL_MEMALIGN(std::max<size_t>(alignof(T), 16), kBytes));
        if (!items)
        {
            ReportInitFailure(GetName(), kBytes);
            return;
        }
        for (uint32_t i = 0; i < kMaxItems; ++i)
            new (&items[i]) T();
        LinkFreeList(mItemInfo, kMaxItems);
        mNumUsed = 0;
        mItems = items;
    }

    bool IsInitialised() const { return mItems != nullptr; }

    uint32_t AllocateIndex()
    {
        uint32_t numUsed = 0;
        return AllocateIndexCounted(numUsed);
    }

    T* Allocate()
    {
        uint32_t numUsed = 0;
        uint32_t index = AllocateIndexCounted(numUsed);
        if (index == 0)
        {
            ReportOverflow(GetName(), kMaxItems);
            Dump();
            return nullptr;
        }
        if (index > kWarningThreshold)
        {
            if (!sAlreadyShowedWarning.exchange(true, std::memory_order_relaxed))
            {
                ReportCapacity(GetName(), kWarningPercent, numUsed, kMaxItems);
                Dump();
            }
        }
        else
        {
            sAlreadyShowedWarning.store(false, std::memory_order_relaxed);
        }
        return &mItems[index];
    }

    void Free(T* item)
    {
        // Integer arithmetic: a foreign pointer must not be turned into an index by pointer
        // arithmetic across objects.
        auto offset = static_cast<intptr_t>(reinterpret_cast<uintptr_t>(item) - reinterpret_cast<uintptr_t>(mItems));
        intptr_t index = offset / static_cast<intptr_t>(sizeof(T));
        bool isItem = mItems && offset % static_cast<intptr_t>(sizeof(T)) == 0;
        if (!isItem || index <= 0 || index >= static_cast<intptr_t>(kMaxItems))
        {
            ReportInvalidPointer(GetName(), static_cast<uint64_t>(index));
            return;
        }
        FreeIndex(static_cast<uint32_t>(index));
    }

    void FreeIndex(uint32_t index)
    {
        if (!mItems || index == 0 || index >= kMaxItems)
        {
            ReportInvalidPointer(GetName(), index);
            return;
        }
        if (!PushFree(mItemInfo, index))
            ReportDoubleFree(GetName(), Describe(index));
    }

    void CleanUp()
    {
        if (!mItems)
            return;
        for (uint32_t i = 0; i < kMaxItems; ++i)
            mItems[i].~T();
        VEL_FREE(mItems);
        mItems = nullptr;
        std::fill(std::begin(mItemInfo), std::end(mItemInfo), ItemInfo{});
        mMutex.Destroy();
    }

    void PrintStats()
    {
        if (!mItems)
        {
            LogStats(GetName(), mNumUsed, kMaxItems, mMaxUsed);
            return;
        }
        MutexLock lock(mMutex);
        LogStats(GetName(), mNumUsed, kMaxItems, mMaxUsed);
    }

    void Dump()
    {
        PrintStats();
        if (!mItems)
            return;
        MutexLock lock(mMutex);
        for (uint32_t i = 0; i < kMaxItems; ++i)
        {
            if (mItemInfo[i].InUse)
                LogItem(i, Describe(i));
        }
    }

    uint32_t GetNumUsed()
    {
        if (!mItems)
            return mNumUsed;
        MutexLock lock(mMutex);
        return mNumUsed;
    }

    uint32_t GetMaxUsed()
    {
        if (!mItems)
            return mMaxUsed;
        MutexLock lock(mMutex);
        return mMaxUsed;
    }

private:
    uint32_t AllocateIndexCounted(uint32_t& numUsed)
    {
        if (!mItems)
            return 0;
        bool wasInUse = false;
        uint32_t index = PopFree(mItemInfo, numUsed, wasInUse);
        if (wasInUse)
            ReportDoubleUse(GetName(), Describe(index));
        return index;
    }

    const char* Describe(uint32_t index) const
    {
        const char* description = mNameCallback(&mItems[index]);
        return description ? description : "";
    }

    static inline std::atomic<bool> sAlreadyShowedWarning{false};

    ItemInfo mItemInfo[kMaxItems] = {};
    T* mItems = nullptr;
    NameCallback mNameCallback;
};

}  // namespace vel
