/*
 * Holds the parts of the pool that do not depend on the item type: the free list, the use counters
 * and the report texts. The list runs through an array of index records whose entry 0 is the head,
 * so a link of 0 can mean the end. PopFree and PushFree change list and counters together under
 * the mutex. LinkFreeList takes no lock and has to finish before other threads can reach the pool.
 */
#include "Code/Helpers/Pool.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"

namespace vel
{

void PoolBase::LinkFreeList(PoolItemInfo* info, uint32_t count)
{
    // A count of 4 gives the links 1, 2, 3, 0, so slots 1, 2 and 3 are handed out in that order.
    for (uint32_t i = 0; i < count; ++i)
        info[i] = {static_cast<uint16_t>(i + 1), false};
    info[count - 1].Next = 0;
}

uint32_t PoolBase::PopFree(PoolItemInfo* info, uint32_t& numUsed, bool& wasInUse)
{
    MutexLock lock(mMutex);
    uint32_t index = info[0].Next;
    // On an empty list the index is 0 and this assigns the head to itself, leaving the list empty.
    info[0].Next = info[index].Next;
    if (index != 0)
    {
        ++mNumUsed;
        mMaxUsed = mNumUsed > mMaxUsed ? mNumUsed : mMaxUsed;
        // Written only when a slot was popped, so the caller must start it as false.
        wasInUse = info[index].InUse;
        info[index].InUse = true;
    }
    numUsed = mNumUsed;
    return index;
}

bool PoolBase::PushFree(PoolItemInfo* info, uint32_t index)
{
    MutexLock lock(mMutex);
    // A slot that is already free is already on the list: pushing it again would hand it out twice.
    if (!info[index].InUse)
        return false;
    --mNumUsed;
    info[index].InUse = false;
    // The old head is saved in the slot before the head moves: freeing 3 while 5 is first gives 3,
    // then 5.
    info[index].Next = info[0].Next;
    info[0].Next = static_cast<uint16_t>(index);
    return true;
}

void PoolBase::ReportInitFailure(const char* name, uint64_t bytes)
{
    VEL_LOG(kLogError, "%s Pool could not allocate its %llu bytes; it hands out nothing", name,
            static_cast<unsigned long long>(bytes));
}

// The overflow and capacity reports never break into the debugger: the pool copes, and a game
// under a debugger keeps running through a busy scene.
void PoolBase::ReportOverflow(const char* name, uint32_t maxItems)
{
    VEL_REPORT_NO_BREAK("index != 0", nullptr, "%s Pool overflow, out of items (%lu)", name,
                        static_cast<unsigned long>(maxItems));
}

void PoolBase::ReportCapacity(const char* name, uint32_t percent, uint32_t numUsed, uint32_t maxItems)
{
    VEL_REPORT_NO_BREAK("alreadyShowedWarning || index <= kWarningThreshold", nullptr,
                        "%s Pool is at %d%% capacity %lu / %lu", name, static_cast<int>(percent),
                        static_cast<unsigned long>(numUsed), static_cast<unsigned long>(maxItems));
}

void PoolBase::ReportDoubleUse(const char* name, const char* description)
{
    VEL_REPORT("!mItemInfo[index].InUse", nullptr, "%s Double use: %s", name, description);
}

void PoolBase::ReportDoubleFree(const char* name, const char* description)
{
    VEL_REPORT("mItemInfo[index].InUse", nullptr, "%s Double free: %s", name, description);
}

// A pointer one or more items below the block has a negative index in Pool::Free, which shows up
// here as a huge number.
void PoolBase::ReportInvalidPointer(const char* name, uint64_t index)
{
    VEL_REPORT("index > 0 && index < kMaxItems", nullptr, "Invalid %s pointer, index %lu", name,
               static_cast<unsigned long>(index));
}

void PoolBase::ReportNotCleanedUp()
{
    VEL_REPORT("mIsInitialized == false", nullptr);
}

void PoolBase::LogStats(const char* name, uint32_t numUsed, uint32_t maxItems, uint32_t maxUsed)
{
    VEL_LOG(kLogInfo, "%s %lu / %lu (max %lu)", name, static_cast<unsigned long>(numUsed),
            static_cast<unsigned long>(maxItems), static_cast<unsigned long>(maxUsed));
}

void PoolBase::LogItem(uint32_t index, const char* description)
{
    VEL_RAWLOG(kLogInfo, "[%d] '%s'", static_cast<int>(index), description);
}

}  // namespace vel
