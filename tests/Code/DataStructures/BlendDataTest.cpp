/*
 * Checks that a blend record reads its values from SJSON, reports a key it does not know,
 * describes itself as text and finds its fields by name. Reading and description share one record,
 * so the string is checked against the values just read.
 */
#include "Code/DataStructures/BlendData.h"

#include "Code/Helpers/ReflectionHelper.h"
#include "DataDoc.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
TEST(BlendDataTest, ReadAndDescribed)
{
    BlendData blend;
    EXPECT_EQ(blend.mStart, -1);
    test::AssertRecorder recorder;
    // Start is a whole number, so 2.7 is cut to 2, not rounded to 3; the unknown Speed costs one
    // report and leaves the other values intact.
    test::ReadObject("BlendTransitionFrom = \"Run\", Start = 2.7, Duration = 10, Speed = 2", blend);
    EXPECT_EQ(blend.mStart, 2);
    EXPECT_EQ(blend.ToString(), "BlendData From: Run, Start: 2, Duration: 10, Ignore Frame Data: False");
    blend.mIgnoreFrameData = true;
    EXPECT_EQ(blend.ToString(), "BlendData From: Run, Start: 2, Duration: 10, Ignore Frame Data: True");
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Unknown param found in BlendData called Speed");
}

TEST(BlendDataTest, Reflection)
{
    BlendData blend;
    EXPECT_EQ(blend.GetFieldByName("Start").mAddress, &blend.mStart);
    EXPECT_EQ(blend.GetFieldByName("BlendTransitionFrom").mType, TypeId::StringId);
    EXPECT_FALSE(blend.GetFieldByName("BlendTransitionFrom").mIsDataReference);
    // Field names are matched with their case, so the lower-case spelling finds nothing.
    EXPECT_EQ(blend.GetFieldByName("start").mType, TypeId::None);
    std::vector<const char*> names;
    BlendData::GetFieldNames(names);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"BlendTransitionFrom", "Start", "Duration", "IgnoreFrameData"}));
}

}  // namespace
}  // namespace vel
