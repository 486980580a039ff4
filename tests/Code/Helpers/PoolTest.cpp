/*
 * Exercises the fixed-size pool: the order in which slots are handed out, its reports on misuse
 * and exhaustion, and its life from Init to CleanUp. Slots are numbered from 1 and slot 0 is never
 * handed out, so a pool of 32 serves 31 items. The tests observe the pool through an assert
 * recorder and a log capture, which must exist before the call that reports. Where a test passes
 * the warning threshold on the way, it clears the recorder or counts that report too.
 */
#include "Code/Helpers/Pool.h"

#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
struct Channel
{
    int mValue = 7;
    char mName[16] = "";
};

struct NamedItem
{
    std::string mLabel = "fresh";
};
}  // namespace

// A specialisation has to stand in a namespace that encloses the primary template, so the unnamed
// namespace is closed around it. It must also come before the first use of Pool<NamedItem>.
template <>
struct PoolName<NamedItem>
{
    static constexpr const char* kName = "NamedItem";
};

namespace
{
using ChannelPool = Pool<Channel, 32, 90>;

const char* DescribeChannel(const Channel* channel)
{
    return channel->mName;
}

class PoolTest : public testing::Test
{
protected:
    // Destroying a pool that is still initialised raises an assert, so it is cleaned up here even
    // when a test leaves items allocated.
    void TearDown() override { mPool.CleanUp(); }

    // Fills the pool up to and including `index`, naming each item after its slot.
    std::vector<Channel*> AllocateUpTo(uint32_t index)
    {
        // Slot and loop index agree only on a fresh pool, where slots come out as 1, 2, 3 and so
        // on. After a Free the names would no longer match the slots.
        std::vector<Channel*> items;
        for (uint32_t i = 1; i <= index; ++i)
        {
            Channel* item = mPool.Allocate();
            snprintf(item->mName, sizeof(item->mName), "ch%u", i);
            items.push_back(item);
        }
        return items;
    }

    // The flag initialises the pool on construction, and the function supplies the text that dumps
    // and double-free messages show for an item.
    ChannelPool mPool{true, &DescribeChannel};
};

TEST_F(PoolTest, HandsOutSlotsInOrderAndTheLastFreedFirst)
{
    // The threshold is the percentage rounded down: 32 x 90 / 100 = 28.8 gives 28, 460.8 gives 460
    // and 64.8 gives 64.
    static_assert(ChannelPool::kWarningThreshold == 28);
    static_assert(Pool<Channel, 512, 90>::kWarningThreshold == 460);
    static_assert(Pool<Channel, 81, 80>::kWarningThreshold == 64);
    Channel* first = mPool.Allocate();
    Channel* second = mPool.Allocate();
    Channel* third = mPool.Allocate();
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(third, first + 2);
    EXPECT_EQ(first->mValue, 7);  // value-initialised once by Init
    EXPECT_EQ(mPool.GetNumUsed(), 3u);

    second->mValue = 42;
    mPool.Free(second);
    Channel* again = mPool.Allocate();
    EXPECT_EQ(again, second);
    EXPECT_EQ(again->mValue, 42);  // the pool never resets an item
    // Slots 1 to 3 are taken again, so the next one is the first never used, 4.
    EXPECT_EQ(mPool.AllocateIndex(), 4u);
}

TEST_F(PoolTest, OverflowReportsDumpsAndReturnsNull)
{
    test::AssertRecorder recorder;
    AllocateUpTo(31);
    // Filling to 31 passes the threshold of 28 and records a capacity warning, which is dropped
    // here so that the overflow report stands alone.
    recorder.Clear();

    LogCapture capture(kLogInfo);
    EXPECT_EQ(mPool.Allocate(), nullptr);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "index != 0");
    EXPECT_EQ(recorder.Records()[0].mMessage, "Unimplemented Pool overflow, out of items (32)");
    EXPECT_TRUE(capture.Contains("Unimplemented 31 / 32 (max 31)"));
    EXPECT_TRUE(capture.Contains("[1] 'ch1'"));
    EXPECT_TRUE(capture.Contains("[31] 'ch31'"));
    // One dump line for each item in use, 31 in all, and none for slot 0.
    EXPECT_EQ(capture.Count("] 'ch"), 31u);
}

TEST_F(PoolTest, OverflowAndCapacityReportsNeverBreakWhateverTheHandlerAnswers)
{
    // A recorder answering false asks for a break; the process would stop on one.
    test::AssertRecorder recorder(false);
    LogCapture capture;
    AllocateUpTo(31);
    EXPECT_EQ(mPool.Allocate(), nullptr);
    // The first report is the capacity warning at item 29, the second the overflow on the 32nd
    // request.
    EXPECT_EQ(recorder.Count(), 2u);
}

TEST_F(PoolTest, CapacityWarningComesOnceUntilALowSlotReArmsIt)
{
    test::AssertRecorder recorder;
    LogCapture capture(kLogInfo);
    std::vector<Channel*> items = AllocateUpTo(28);
    EXPECT_EQ(recorder.Count(), 0u);

    Channel* at29 = mPool.Allocate();
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "alreadyShowedWarning || index <= kWarningThreshold");
    EXPECT_EQ(recorder.Records()[0].mMessage, "Unimplemented Pool is at 90% capacity 29 / 32");
    EXPECT_TRUE(capture.Contains("Unimplemented 29 / 32 (max 29)"));

    Channel* at30 = mPool.Allocate();
    EXPECT_EQ(recorder.Count(), 1u);

    // Freeing and re-taking a high slot stays silent; taking a slot at or below 28 re-arms.
    mPool.Free(at30);
    at30 = mPool.Allocate();
    EXPECT_EQ(recorder.Count(), 1u);
    // Traced: slot 5 is freed and taken again, and being at or below 28 it re-arms the warning.
    // Then 30 and 29 are freed in that order, so the last freed, 29, comes out next and warns a
    // second time. Freed the other way round, slot 30 would come out instead.
    mPool.Free(items[4]);
    mPool.Allocate();
    mPool.Free(at30);
    mPool.Free(at29);
    mPool.Allocate();
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Records()[1].mMessage, "Unimplemented Pool is at 90% capacity 29 / 32");
}

TEST_F(PoolTest, HighWaterMarkSurvivesFreeing)
{
    std::vector<Channel*> items = AllocateUpTo(5);
    for (Channel* item : items)
        mPool.Free(item);
    EXPECT_EQ(mPool.GetNumUsed(), 0u);
    EXPECT_EQ(mPool.GetMaxUsed(), 5u);
    LogCapture capture(kLogInfo);
    mPool.PrintStats();
    EXPECT_TRUE(capture.Contains("Unimplemented 0 / 32 (max 5)"));
}

TEST_F(PoolTest, ForeignPointersAreReportedAndChangeNothing)
{
    Channel* first = mPool.Allocate();
    // The first item sits in slot 1, so one step back is slot 0, which lies inside the pool's
    // memory but is never a valid item.
    Channel* slotZero = first - 1;
    Channel outside;
    test::AssertRecorder recorder;
    mPool.Free(slotZero);
    mPool.Free(first + 40);
    mPool.Free(&outside);
    mPool.Free(nullptr);
    // One byte into a valid item: a pointer inside the storage is still refused when it does not
    // point at the start of a slot.
    mPool.Free(reinterpret_cast<Channel*>(reinterpret_cast<uint8_t*>(first) + 1));
    mPool.FreeIndex(0);
    mPool.FreeIndex(32);
    ASSERT_EQ(recorder.Count(), 7u);
    for (const test::AssertRecord& record : recorder.Records())
        EXPECT_EQ(record.mExpression, "index > 0 && index < kMaxItems");
    EXPECT_EQ(recorder.Records()[0].mMessage, "Invalid Unimplemented pointer, index 0");
    EXPECT_EQ(recorder.Records()[1].mMessage, "Invalid Unimplemented pointer, index 41");
    EXPECT_EQ(mPool.GetNumUsed(), 1u);
    // The refused calls left the free list as it was, so slot 2 is still next.
    EXPECT_EQ(mPool.Allocate(), first + 1);
}

TEST_F(PoolTest, DoubleFreeIsReportedAndNeverHandsASlotOutTwice)
{
    Channel* item = mPool.Allocate();
    // The name outlives the Free because the pool does not reset items, and so the report can
    // still say which item was freed twice.
    strcpy(item->mName, "twice");
    mPool.Free(item);
    test::AssertRecorder recorder;
    mPool.Free(item);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "mItemInfo[index].InUse");
    EXPECT_EQ(recorder.Records()[0].mMessage, "Unimplemented Double free: twice");
    EXPECT_EQ(mPool.GetNumUsed(), 0u);

    // Had the second Free put the slot on the free list again, both of these calls would return
    // it.
    Channel* a = mPool.Allocate();
    Channel* b = mPool.Allocate();
    EXPECT_EQ(a, item);
    EXPECT_NE(b, item);
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST(PoolLifecycleTest, InitTwiceAllocatesOnceAndCleanUpWithoutInitDoesNothing)
{
    // Static, because a lambda without captures can still reach it. It is reset by hand since its
    // value survives a repeated run of the test.
    static int sAllocations;
    sAllocations = 0;
    Pool<Channel, 8, 90> pool;
    pool.CleanUp();
    EXPECT_FALSE(pool.IsInitialised());
    Memory::SetFailureHook([](size_t size, const char*, int) {
        // Counting by size singles out the item array, 8 x sizeof(Channel), from other allocations
        // made meanwhile. Returning false lets the allocation go ahead.
        if (size == 8 * sizeof(Channel))
            ++sAllocations;
        return false;
    });
    pool.Init();
    pool.Init();
    Memory::SetFailureHook(nullptr);
    EXPECT_EQ(sAllocations, 1);
    EXPECT_TRUE(pool.IsInitialised());
    pool.CleanUp();
    EXPECT_FALSE(pool.IsInitialised());
    pool.Init();  // a cleaned pool may be initialised again
    EXPECT_NE(pool.Allocate(), nullptr);
    pool.CleanUp();
}

TEST(PoolLifecycleTest, ItemsAreConstructedByInitAndDestroyedByCleanUp)
{
    static int sLive;
    struct Counted
    {
        Counted() { ++sLive; }
        ~Counted() { --sLive; }
        // Owns heap memory, so a destructor that was skipped would also show up as a leak under a
        // leak checker.
        std::vector<int> mHeap = std::vector<int>(4);
    };
    sLive = 0;
    Pool<Counted, 16, 90> pool(true);
    // Slot 0 is constructed along with the rest, so the count is the full 16 although 15 items can
    // be handed out. Allocate and Free then leave it unchanged, as objects live from Init to
    // CleanUp.
    EXPECT_EQ(sLive, 16);
    Counted* item = pool.Allocate();
    pool.Free(item);
    EXPECT_EQ(sLive, 16);
    pool.CleanUp();
    EXPECT_EQ(sLive, 0);
}

TEST(PoolLifecycleTest, PoolNameTraitNamesTheMessages)
{
    // With 4 slots and 50 percent the threshold is 2 and three items are usable: the third request
    // warns and the fourth overflows.
    Pool<NamedItem, 4, 50> pool(true, [](const NamedItem* item) { return item->mLabel.c_str(); });
    EXPECT_STREQ(pool.GetName(), "NamedItem");
    test::AssertRecorder recorder;
    LogCapture capture(kLogInfo);
    pool.Allocate();
    pool.Allocate();  // index 2 is not above the threshold of 2
    pool.Allocate();
    EXPECT_EQ(pool.Allocate(), nullptr);
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "NamedItem Pool is at 50% capacity 3 / 4");
    EXPECT_EQ(recorder.Records()[1].mMessage, "NamedItem Pool overflow, out of items (4)");
    EXPECT_TRUE(capture.Contains("[3] 'fresh'"));
    pool.CleanUp();
}

TEST(PoolLifecycleTest, DestroyingAPoolThatWasNotCleanedUpReportsAndFrees)
{
    test::AssertRecorder recorder;
    {
        // The inner block ends the pool's life while the recorder still exists to catch the
        // destructor's report.
        Pool<Channel, 4, 90> pool(true);
        pool.Allocate();
    }
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "mIsInitialized == false");
}

TEST(PoolLifecycleTest, FailedInitHandsOutNothing)
{
    Pool<Channel, 4, 90> pool;
    LogCapture capture(kLogError);
    // Returning true fails every allocation while the hook is set. It is removed right after Init,
    // before the checks allocate memory of their own.
    Memory::SetFailureHook([](size_t, const char*, int) { return true; });
    pool.Init();
    Memory::SetFailureHook(nullptr);
    EXPECT_FALSE(pool.IsInitialised());
    EXPECT_TRUE(capture.Contains("Unimplemented Pool could not allocate"));
    test::AssertRecorder recorder;
    // A pool without storage behaves like a full one: null and an overflow report. The later Init
    // shows that a failure can be retried.
    EXPECT_EQ(pool.Allocate(), nullptr);
    EXPECT_TRUE(recorder.Saw("Pool overflow"));
    pool.Init();
    EXPECT_NE(pool.Allocate(), nullptr);
    pool.CleanUp();
}
}  // namespace
}  // namespace vel
