/*
 * Checks a ring buffer that works on storage supplied by the caller. The tests push a known
 * sequence, pop it back and compare order and count: at the full and empty limits, across the
 * counter wrap and through repeated reuse of the slots. An AssertRecorder collects the asserts
 * that a refused call raises, so misuse can be checked and the test goes on.
 */
#include "Code/Helpers/RingBuffer.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <vector>

namespace vel
{
namespace
{
TEST(RingBufferTest, FullBufferRefusesThePushAndKeepsItsContents)
{
    std::vector<int> storage(128);
    RingBuffer<int> ring(storage.data(), storage.size());
    for (int i = 0; i < 128; ++i)
        ASSERT_TRUE(ring.Push(i));
    EXPECT_EQ(ring.Count(), 128u);

    // Created after the filling, so the single record below belongs to the refused push.
    test::AssertRecorder recorder;
    EXPECT_FALSE(ring.Push(999));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "Count() < Size");
    EXPECT_EQ(ring.Count(), 128u);
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(ring.Pop(), i);
}

TEST(RingBufferTest, ValuesComeOutInOrderAcrossTheCounterWrap)
{
    // The counters start six below the 32-bit wrap, so the wrap happens during these pushes.
    std::vector<int> storage(128);
    RingBuffer<int> ring(storage.data(), storage.size());
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(ring.Push(i * 3));
    std::vector<int> popped;
    while (ring.Count() != 0)
        popped.push_back(ring.Pop());
    ASSERT_EQ(popped.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(popped[i], i * 3);
}

TEST(RingBufferTest, InterleavedUseWrapsTheSlotsManyTimes)
{
    std::vector<int> storage(4);
    RingBuffer<int> ring(storage.data(), storage.size());
    int next = 0;
    int expected = 0;
    for (int round = 0; round < 50; ++round)
    {
        // Three values a round in four slots shift the starting slot by three each time, so the
        // runs cross the end of the storage at changing places.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(ring.Push(next++));
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(ring.Pop(), expected++);
    }
    EXPECT_EQ(ring.Count(), 0u);
}

TEST(RingBufferTest, SizeThatIsNotAPowerOfTwoIsReportedAndNeverOverrunsTheStorage)
{
    for (uint64_t size : {uint64_t{0}, uint64_t{12}})
    {
        SCOPED_TRACE(size);
        // The four extra slots and the -1 fill form a guard area: a write beyond the size the ring
        // settled on would replace a -1.
        std::vector<int> storage(size + 4, -1);
        test::AssertRecorder recorder;
        RingBuffer<int> ring(storage.data(), size);
        ASSERT_EQ(recorder.Count(), 1u);
        EXPECT_EQ(recorder.Records()[0].mExpression, "IsPowerOfTwo( Size )");

        int accepted = 0;
        for (int i = 0; i < 20; ++i)
            accepted += ring.Push(i) ? 1 : 0;
        // A size of 12 is cut to 8, so 8 of the 20 pushes succeed; a size of 0 takes none.
        EXPECT_EQ(accepted, size == 0 ? 0 : 8);
        for (uint64_t i = ring.Size; i < storage.size(); ++i)
            EXPECT_EQ(storage[i], -1) << "slot " << i;
        for (int i = 0; i < accepted; ++i)
            EXPECT_EQ(ring.Pop(), i);
    }
}

TEST(RingBufferTest, PopOnEmptyReportsAndReturnsADefaultValue)
{
    std::vector<int> storage(8);
    RingBuffer<int> ring(storage.data(), storage.size());
    test::AssertRecorder recorder;
    EXPECT_EQ(ring.Pop(), 0);
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(ring.Count(), 0u);
    ASSERT_TRUE(ring.Push(5));
    EXPECT_EQ(ring.Pop(), 5);
}
}  // namespace
}  // namespace vel
