/*
 * Checks three parsers that return whether they took a text and pass the result back through a
 * reference: a list of options, a frame count, and a width with a height. Each table is run case
 * by case, and a refused text must leave the target as it was.
 */
#include "../../../tools/Common/ToolArguments.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(ToolArgumentsTest, AnOptionSplitsAtItsFirstEqualsSignAndNeedsAName)
{
    struct Case
    {
        const char* mText;
        bool mTaken;
        const char* mName;
        const char* mValue;
    };
    const Case cases[] = {
        {"UseMouse=1", true, "UseMouse", "1"}, {"TextEditorCommand=", true, "TextEditorCommand", ""},
        {"Path=a=b", true, "Path", "a=b"},     {"=1", false, "", ""},
        {"UseMouse", false, "", ""},
    };
    for (const Case& c : cases)
    {
        ToolOptionList options;
        EXPECT_EQ(ParseOptionArgument(c.mText, options), c.mTaken) << c.mText;
        // Also guards the access to options[0] below. A refused text such as "=1" must add nothing
        // to the list.
        ASSERT_EQ(options.size(), c.mTaken ? 1u : 0u) << c.mText;
        if (c.mTaken)
        {
            EXPECT_EQ(options[0].first, c.mName);
            EXPECT_EQ(options[0].second, c.mValue);
        }
    }
}

TEST(ToolArgumentsTest, FrameCountsAndSizesRefuseTextAndOutOfRangeValuesAndKeepTheOldValue)
{
    struct FrameCase
    {
        const char* mText;
        bool mTaken;
        int32_t mFrames;
    };
    // Both ends of the range belong to it: 1 and 100000 are taken, 0 and 100001 refused.
    const FrameCase frames[] = {
        {"1", true, 1},      {"100000", true, 100000}, {"0", false, 7},  {"100001", false, 7},
        {"12abc", false, 7}, {"", false, 7},           {"-3", false, 7},
    };
    for (const FrameCase& c : frames)
    {
        // No accepted case yields 7, so a 7 afterwards proves the value was not touched.
        int32_t value = 7;
        EXPECT_EQ(ParseFrameCount(c.mText, value), c.mTaken) << c.mText;
        EXPECT_EQ(value, c.mFrames) << c.mText;
    }

    struct SizeCase
    {
        const char* mText;
        int32_t mMinimum;
        bool mTaken;
    };
    // The minimum holds for each side alone: 15x180 and 320x15 both fail at 16. 9000x10 fails with
    // a minimum of 1, so there is an upper limit too.
    const SizeCase sizes[] = {
        {"320x180", 16, true}, {"16x16", 16, true}, {"15x180", 16, false},    {"320x15", 16, false}, {"320", 16, false},
        {"320x", 16, false},   {"x180", 16, false}, {"320x180x2", 16, false}, {"9000x10", 1, false},
    };
    for (const SizeCase& c : sizes)
    {
        int32_t width = 640;
        int32_t height = 360;
        EXPECT_EQ(ParseSizeArgument(c.mText, c.mMinimum, width, height), c.mTaken) << c.mText;
        if (!c.mTaken)
        {
            EXPECT_EQ(width, 640) << c.mText;
            EXPECT_EQ(height, 360) << c.mText;
        }
    }
}

}  // namespace
}  // namespace vel
