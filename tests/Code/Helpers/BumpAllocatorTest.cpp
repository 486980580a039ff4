#include "Code/Helpers/BumpAllocator.h"

#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
uint32_t PadCountBefore(const void* block)
{
    uint32_t pad = 0;
    memcpy(&pad, static_cast<const uint8_t*>(block) - 4, sizeof(pad));
    return pad;
}

TEST(BumpAllocatorTest, FirstRequestUsesAWholeAlignmentUnitOfPadding)
{
    ThreadBumpAllocator allocator(1024);
    ASSERT_NE(allocator.GetBuffer(), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(allocator.GetBuffer()) % kBumpAllocatorBlockAlignment, 0u);
    void* block = allocator.Alloc(40, 16);
    EXPECT_EQ(block, allocator.GetBuffer() + 16);
    EXPECT_EQ(allocator.mOffset, 56u);
    EXPECT_EQ(PadCountBefore(block), 16u);

    void* second = allocator.Alloc(8, 16);
    // Offset 56 pads by 8 to the next multiple of 16.
    EXPECT_EQ(second, allocator.GetBuffer() + 64);
    EXPECT_EQ(PadCountBefore(second), 8u);
    EXPECT_EQ(allocator.mOffset, 80u);
}

TEST(BumpAllocatorTest, ZeroByteRequestsStillAdvanceAndDiffer)
{
    ThreadBumpAllocator allocator(256);
    void* a = allocator.Alloc(0, 8);
    void* b = allocator.Alloc(0, 8);
    EXPECT_NE(a, b);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 8, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 8, 0u);
    EXPECT_EQ(allocator.mOffset, 16u);
}

TEST(BumpAllocatorTest, RequestEndingAtTheCapacityFitsAndOneByteMoreFails)
{
    ThreadBumpAllocator allocator(100);
    EXPECT_NE(allocator.Alloc(96, 4), nullptr);
    EXPECT_EQ(allocator.mOffset, 100u);

    ThreadBumpAllocator other(100);
    LogCapture capture(kLogError);
    test::AssertRecorder recorder;
    EXPECT_EQ(other.Alloc(97, 4), nullptr);
    EXPECT_TRUE(capture.Contains("ThreadBumpAllocator out of memory: 101 > 100"));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "false");
    EXPECT_EQ(recorder.Records()[0].mMessage, "ThreadBumpAllocator out of memory: 101 > 100");
    EXPECT_EQ(other.mOffset, 0u);
    EXPECT_EQ(other.GetHighWaterMark(), 0u);
}

TEST(BumpAllocatorTest, FailedRequestLeavesRoomForSmallerOnes)
{
    ThreadBumpAllocator allocator(128);
    ASSERT_NE(allocator.Alloc(60, 4), nullptr);
    {
        test::AssertRecorder recorder;
        LogCapture capture;
        EXPECT_EQ(allocator.Alloc(100, 4), nullptr);
        EXPECT_EQ(recorder.Count(), 1u);
    }
    EXPECT_EQ(allocator.mOffset, 64u);
    EXPECT_EQ(allocator.GetHighWaterMark(), 64u);
    EXPECT_NE(allocator.Alloc(32, 4), nullptr);
    EXPECT_EQ(allocator.GetHighWaterMark(), 100u);
}

TEST(BumpAllocatorTest, HugeRequestDoesNotWrapAround)
{
    ThreadBumpAllocator allocator(128);
    test::AssertRecorder recorder;
    LogCapture capture;
    EXPECT_EQ(allocator.Alloc(UINT64_MAX - 2, 16), nullptr);
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(allocator.mOffset, 0u);
}

TEST(BumpAllocatorTest, InvalidAlignmentIsReportedAndRoundedUp)
{
    struct Case
    {
        uint32_t mAlignment;
        uint32_t mUsed;
    };
    for (Case c : {Case{0, 4}, Case{2, 4}, Case{6, 8}, Case{24, 32}})
    {
        SCOPED_TRACE(c.mAlignment);
        ThreadBumpAllocator allocator(1024);
        ASSERT_NE(allocator.Alloc(4, 4), nullptr);  // offset 8: not a multiple of 16 or 32
        test::AssertRecorder recorder;
        void* block = allocator.Alloc(4, c.mAlignment);
        ASSERT_EQ(recorder.Count(), 1u);
        EXPECT_EQ(recorder.Records()[0].mExpression, "IsPowerOfTwo( align ) && align >= 4");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % c.mUsed, 0u);
        EXPECT_GE(PadCountBefore(block), 4u);
    }
}

// Sizes that are not multiples of 4 (UTF-16 text of 2n + 2 bytes) must not let the next block's
// padding count reach into the previous block.
TEST(BumpAllocatorTest, OddSizesNeverLetThePaddingCountOverwriteThePreviousBlock)
{
    ThreadBumpAllocator allocator(4096);
    const uint32_t kSizes[] = {6, 10, 3, 1, 2, 7, 5, 13, 22, 9};
    std::vector<std::pair<uint8_t*, uint32_t>> blocks;
    uint8_t fill = 1;
    for (uint32_t size : kSizes)
    {
        auto* block = static_cast<uint8_t*>(allocator.Alloc(size, 4));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 4, 0u);
        memset(block, fill++, size);
        blocks.emplace_back(block, size);
        EXPECT_EQ(allocator.mOffset % 4, 0u);
    }
    for (size_t i = 0; i < blocks.size(); ++i)
    {
        for (uint32_t b = 0; b < blocks[i].second; ++b)
            ASSERT_EQ(blocks[i].first[b], static_cast<uint8_t>(i + 1)) << "block " << i << " byte " << b;
        EXPECT_GE(PadCountBefore(blocks[i].first), 4u);
    }
}

TEST(BumpAllocatorTest, OddCapacityIsNeverExceeded)
{
    ThreadBumpAllocator allocator(101);
    ASSERT_NE(allocator.Alloc(93, 4), nullptr);  // ends at 97, the next start would be 100
    EXPECT_LE(allocator.mOffset, 101u);
    test::AssertRecorder recorder;
    LogCapture capture;
    EXPECT_EQ(allocator.Alloc(0, 4), nullptr);
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST(BumpAllocatorTest, RewindingToAMarkReusesTheSameMemory)
{
    ThreadBumpAllocator allocator(1024);
    ASSERT_NE(allocator.Alloc(20, 4), nullptr);
    uint64_t mark = allocator.mOffset;
    void* scratch = allocator.Alloc(100, 16);
    allocator.Alloc(50, 4);
    allocator.Rewind(mark);
    EXPECT_EQ(allocator.mOffset, mark);
    EXPECT_EQ(allocator.Alloc(100, 16), scratch);
    allocator.Rewind(allocator.mOffset + 64);  // a mark above the offset changes nothing
    EXPECT_EQ(allocator.mOffset, mark + 116);
}

TEST(BumpAllocatorTest, FailedBlockLeavesAnAllocatorThatRefusesEverything)
{
    Memory::SetFailureHook([](size_t, const char*, int) { return true; });
    ThreadBumpAllocator thread(1024);
    BumpAllocator locked(1024);
    Memory::SetFailureHook(nullptr);
    EXPECT_EQ(thread.GetCapacity(), 0u);
    EXPECT_EQ(locked.GetCapacity(), 0u);

    test::AssertRecorder recorder;
    LogCapture capture;
    EXPECT_EQ(thread.Alloc(0, 4), nullptr);
    EXPECT_EQ(locked.Alloc(0, 4), nullptr);
    EXPECT_EQ(capture.Count("ThreadBumpAllocator out of memory: 4 > 0"), 1u);
    EXPECT_EQ(capture.Count("BumpAllocator out of memory: 4 > 0"), 2u);
    EXPECT_EQ(recorder.Count(), 2u);
}

TEST(BumpAllocatorTest, LockedAllocatorResetsAndRewinds)
{
    BumpAllocator allocator(kFrameBumpAllocatorSize);
    EXPECT_EQ(allocator.GetCapacity(), 10240u);
    void* first = allocator.Alloc(64, 16);
    EXPECT_EQ(first, allocator.GetBuffer() + 16);
    uint64_t mark = allocator.GetOffset();
    void* scratch = allocator.Alloc(200, 8);
    allocator.Rewind(mark + 1000);
    EXPECT_EQ(allocator.GetOffset(), mark + 208);
    allocator.Rewind(mark);
    EXPECT_EQ(allocator.Alloc(200, 8), scratch);

    uint64_t highWater = allocator.GetHighWaterMark();
    allocator.Reset();
    EXPECT_EQ(allocator.GetOffset(), 0u);
    EXPECT_EQ(allocator.GetHighWaterMark(), highWater);
    EXPECT_EQ(allocator.Alloc(64, 16), first);
}

TEST(BumpAllocatorTest, LockedAllocatorNamesItselfWhenExhausted)
{
    BumpAllocator allocator(100);
    LogCapture capture(kLogError);
    test::AssertRecorder recorder;
    EXPECT_EQ(allocator.Alloc(97, 4), nullptr);
    EXPECT_TRUE(capture.Contains("BumpAllocator out of memory: 101 > 100"));
    EXPECT_FALSE(capture.Contains("ThreadBumpAllocator"));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "BumpAllocator out of memory: 101 > 100");
}

TEST(BumpAllocatorTest, ThreadAllocatorIsCreatedOnceWithTheScratchSize)
{
    ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
    EXPECT_EQ(&allocator, &ThreadBumpAllocator::Current());
    EXPECT_EQ(allocator.GetCapacity(), 204800u);
}
}  // namespace
}  // namespace vel
