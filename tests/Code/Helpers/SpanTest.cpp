#include "Helpers/Span.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(SpanTest, SubspansAreClippedToTheView)
{
    int values[5] = {1, 2, 3, 4, 5};
    const Span<int> span{values, 5};
    const Span<int> middle = span.Subspan(1, 3);
    EXPECT_EQ(middle.Data, values + 1);
    EXPECT_EQ(middle.Size, 3u);
    EXPECT_EQ(span.Subspan(3, 10).Size, 2u);
    EXPECT_EQ(span.Subspan(2).Size, 3u);
    const Span<int> atEnd = span.Subspan(5);
    EXPECT_EQ(atEnd.Size, 0u);
    EXPECT_EQ(atEnd.Data, values + 5);
}

TEST(SpanTest, AStartPastTheEndReportsAndYieldsAnEmptyView)
{
    int values[3] = {};
    const Span<int> span{values, 3};
    test::AssertRecorder recorder;
    const Span<int> past = span.Subspan(4, 1);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "start <= Size");
    EXPECT_EQ(recorder.Records()[0].mMessage, "start 4 > Size 3");
    EXPECT_EQ(past.Size, 0u);
    EXPECT_EQ(past.Data, values + 3);
}
}  // namespace
}  // namespace vel
