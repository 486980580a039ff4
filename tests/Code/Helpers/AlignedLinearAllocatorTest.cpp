/*
 * Hands out blocks from one fixed allocation and checks where each block starts, how far the
 * offset moves and when a request gets null. The tests run from plain requests, through rounding,
 * reset and large or odd alignments, to an allocator that was disposed of or never got its memory.
 * Throughout, a request is served only if its rounded end stays below the capacity.
 */
#include "Code/Helpers/AlignedLinearAllocator.h"

#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <cstring>
#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(AlignedLinearAllocatorTest, RefusesTheRequestThatWouldEndAtTheCapacity)
{
    AlignedLinearAllocator allocator(64, 16);
    const uint8_t* base = allocator.GetBase();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(allocator.Alloc(16), base);
    EXPECT_EQ(allocator.Alloc(16), base + 16);
    EXPECT_EQ(allocator.Alloc(16), base + 32);
    // The fourth block would end at 48 + 16 = 64, which equals the capacity, so it is refused and
    // the offset stays at 48.
    EXPECT_EQ(allocator.Alloc(16), nullptr);
    EXPECT_EQ(allocator.GetOffset(), 48u);
    EXPECT_EQ(allocator.Alloc(15), nullptr);  // rounded to 16 as well
}

TEST(AlignedLinearAllocatorTest, SizesAreRoundedUpToTheAlignment)
{
    AlignedLinearAllocator allocator(1000, 16);
    const uint8_t* base = allocator.GetBase();
    EXPECT_EQ(allocator.Alloc(1), base);
    EXPECT_EQ(allocator.Alloc(17), base + 16);
    // 1 takes 16 bytes and 17 takes 32, so the offset is 48; a request for 0 gets that position
    // and does not move it.
    EXPECT_EQ(allocator.Alloc(0), base + 48);
    EXPECT_EQ(allocator.GetOffset(), 48u);
}

TEST(AlignedLinearAllocatorTest, ResetServesFromTheStartAgain)
{
    AlignedLinearAllocator allocator(256, 16);
    void* first = allocator.Alloc(100);
    allocator.Alloc(100);
    // Each 100 is rounded to 112, so two take 224 and a third would end at 336, past 256.
    EXPECT_EQ(allocator.Alloc(100), nullptr);
    allocator.Reset();
    EXPECT_EQ(allocator.GetOffset(), 0u);
    EXPECT_EQ(allocator.Alloc(100), first);
}

TEST(AlignedLinearAllocatorTest, AlignmentsAboveSixteenKeepTheWholeCapacityInsideTheBlock)
{
    for (uint32_t alignment : {32u, 64u, 256u, 4096u})
    {
        SCOPED_TRACE(alignment);
        constexpr uint32_t kCapacity = 8192;
        AlignedLinearAllocator allocator(kCapacity, alignment);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(allocator.GetBase()) % alignment, 0u);
        uint64_t served = 0;
        while (auto* block = static_cast<uint8_t*>(allocator.Alloc(alignment)))
        {
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
            memset(block, 0xAB, alignment);  // AddressSanitizer reports any byte past the block
            served += alignment;
        }
        // The strict limit leaves the last unit unserved: at an alignment of 4096 just one of the
        // two units in 8192 bytes is given out.
        EXPECT_EQ(served, kCapacity - alignment);
    }
}

TEST(AlignedLinearAllocatorTest, AlignmentThatIsNotAPowerOfTwoIsReportedAndRoundedUp)
{
    // Stands before the allocators because their constructors make the reports.
    test::AssertRecorder recorder;
    AlignedLinearAllocator allocator(256, 24);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "0");
    EXPECT_EQ(allocator.GetAlignment(), 32u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(allocator.Alloc(10)) % 32, 0u);

    AlignedLinearAllocator zero(256, 0);
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_NE(zero.Alloc(10), nullptr);
}

TEST(AlignedLinearAllocatorTest, DisposeThenDestructionFreesOnce)
{
    // AddressSanitizer turns a second free into a failure.
    auto* allocator = new AlignedLinearAllocator(1024, 16);
    ASSERT_NE(allocator->Alloc(64), nullptr);
    allocator->Dispose();
    // With base and capacity cleared, later requests get null, and the second Dispose and the
    // destructor find nothing left to free.
    EXPECT_EQ(allocator->GetBase(), nullptr);
    EXPECT_EQ(allocator->GetCapacity(), 0u);
    EXPECT_EQ(allocator->Alloc(16), nullptr);
    allocator->Dispose();
    delete allocator;
}

TEST(AlignedLinearAllocatorTest, FailedBlockRefusesEveryRequest)
{
    Memory::SetFailureHook([](size_t, const char*, int) { return true; });
    AlignedLinearAllocator allocator(1024, 16);
    // The hook goes as soon as the constructor has run, so just the allocator's own block fails.
    Memory::SetFailureHook(nullptr);
    EXPECT_EQ(allocator.GetCapacity(), 0u);
    // Even 0 bytes get null here, unlike in a working allocator, where they get the current
    // position.
    EXPECT_EQ(allocator.Alloc(0), nullptr);
    EXPECT_EQ(allocator.Alloc(16), nullptr);
}
}  // namespace
}  // namespace vel
