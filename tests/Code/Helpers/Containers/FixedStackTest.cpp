#include "Code/Helpers/Containers/FixedStack.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{
TEST(FixedStackTest, ValuesComeOutLastInFirstOutAndTheTopCanBeReplaced)
{
    std::vector<uint32_t> storage(4);
    FixedStack<uint32_t> stack(storage.data(), 4);
    EXPECT_TRUE(stack.IsEmpty());
    for (uint32_t i = 1; i <= 4; ++i)
        ASSERT_TRUE(stack.Push(i * 10));
    EXPECT_EQ(stack.Count(), 4);
    EXPECT_EQ(stack.Top(), 40u);
    stack.ReplaceTop(41);
    EXPECT_EQ(stack.Pop(), 41u);
    EXPECT_EQ(stack.Pop(), 30u);
    EXPECT_EQ(stack.Pop(), 20u);
    EXPECT_EQ(stack.Pop(), 10u);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(FixedStackTest, OverflowAndEmptyAccessAreReportedAndTouchNothingOutside)
{
    std::vector<uint32_t> storage(3, 7);
    FixedStack<uint32_t> stack(storage.data(), 2);
    ASSERT_TRUE(stack.Push(1));
    ASSERT_TRUE(stack.Push(2));

    test::AssertRecorder recorder;
    EXPECT_FALSE(stack.Push(3));
    EXPECT_EQ(storage[2], 7u);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "Top >= 0 && Top < Size");
    EXPECT_EQ(recorder.Records()[0].mMessage, "index out of bounds: 2 >= 0 && 2 < 2");

    stack.Pop();
    stack.Pop();
    recorder.Clear();
    EXPECT_EQ(stack.Pop(), 0u);
    EXPECT_EQ(stack.Top(), 0u);
    stack.ReplaceTop(9);
    EXPECT_EQ(recorder.Count(), 3u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "Top - 1 >= 0 && Top - 1 < Size");
    EXPECT_EQ(recorder.Records()[0].mMessage, "index out of bounds: -1 >= 0 && -1 < 2");
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_EQ(storage[0], 1u);
}

}  // namespace
}  // namespace vel
