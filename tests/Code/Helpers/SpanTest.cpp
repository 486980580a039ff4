/*
 * Checks element access, iteration and slicing of a view over plain arrays, including indices and
 * starts beyond its end. Where a bad access is expected, an AssertRecorder collects the reports,
 * so the tests can count them and compare their text while the code runs on.
 */
#include "Code/Helpers/Span.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(SpanTest, IndexesAndIteratesItsElements)
{
    int values[3] = {10, 20, 30};
    const Span<int> span(values, 3);
    span[1] = 25;
    EXPECT_EQ(values[1], 25);
    int sum = 0;
    for (int value : span)
        sum += value;
    EXPECT_EQ(sum, 65);
    EXPECT_TRUE(Span<int>().IsEmpty());
}

TEST(SpanTest, IndexPastTheEndReportsAndTouchesNothing)
{
    // The span views the middle of the array, so a stray write past its end would land on a
    // guard value.
    int values[5] = {1, 2, 3, 4, -7};
    const Span<int> span(values + 1, 3);
    test::AssertRecorder recorder;

    // Index 3 of the span would be values[4]. The 99 must not reach it, nor show up when the same
    // index is read back below.
    span[3] = 99;
    EXPECT_EQ(values[4], -7);
    EXPECT_EQ(span[3], 0);
    EXPECT_EQ(span[1000000], 0);

    ASSERT_EQ(recorder.Count(), 3u);
    const test::AssertRecord first = recorder.Records()[0];
    EXPECT_EQ(first.mExpression, "i < Size");
    EXPECT_EQ(first.mMessage, "i 3 >= Size 3");
}

TEST(SpanTest, ConstElementsReadADefaultPastTheEnd)
{
    const double values[2] = {1.5, 2.5};
    const Span<const double> span(values, 2);
    test::AssertRecorder recorder;
    EXPECT_EQ(span[2], 0.0);
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST(SpanTest, SubspanClampsItsCount)
{
    int values[5] = {0, 1, 2, 3, 4};
    const Span<int> span(values, 5);
    const struct
    {
        uint64_t mStart, mCount, mExpectedSize;
        int mExpectedFirst;
    } cases[] = {
        {0, Span<int>::kToEnd, 5, 0},
        {1, 2, 2, 1},
        {3, 10, 2, 3},
        {5, Span<int>::kToEnd, 0, -1},
    };
    for (const auto& c : cases)
    {
        const Span<int> sub = span.Subspan(c.mStart, c.mCount);
        EXPECT_EQ(sub.Size(), c.mExpectedSize);
        if (c.mExpectedSize > 0)
        {
            EXPECT_EQ(sub[0], c.mExpectedFirst);
        }
    }
}

TEST(SpanTest, SubspanStartingPastTheEndReportsAndIsEmpty)
{
    int values[2] = {0, 1};
    test::AssertRecorder recorder;
    // One step past the size is an error, unlike a start equal to the size.
    const Span<int> sub = Span<int>(values, 2).Subspan(3, 1);
    EXPECT_TRUE(sub.IsEmpty());
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "start <= Size");
    EXPECT_EQ(recorder.Records()[0].mMessage, "start 3 > Size 2");
}

}  // namespace
}  // namespace vel
