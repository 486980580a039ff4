/*
 * Reads slide records from inline text into one SlideData object and checks path cleaning, copying
 * and lookup of fields by name.
 */
#include "Code/DataStructures/SlideData.h"

#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "DataDoc.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
TEST(SlideDataTest, ReadWithItsPathCleaned)
{
    SlideData slide;
    EXPECT_EQ(slide.mDurationFrames, 1);
    EXPECT_EQ(slide.mScale, 1.0f);
    EXPECT_EQ(slide.mSoundPlayChance, 1.0f);
    // An unknown key is accepted without a report.
    test::ReadObject(R"(FilePath = "Fx\\Slides//One", DurationFrames = 4, Speed = 3, VisualFx = "Flash")", slide);
    EXPECT_EQ(slide.mFilePath, "Fx/Slides/One");
    EXPECT_EQ(slide.mDurationFrames, 4);
    EXPECT_EQ(slide.mVisualFx, HashGuid("Flash"));
    EXPECT_EQ(slide.ToString(), "FilePath: Fx/Slides/One, DurationFrames: 4");
    // This read goes into the same object, so keys it doesn't name keep their values:
    // DurationFrames is still 4, while null empties the path.
    test::ReadObject(R"(Comment = "Opening", FilePath = null)", slide);
    EXPECT_EQ(slide.mFilePath, "");
    EXPECT_EQ(slide.ToString(), "Opening: FilePath: , DurationFrames: 4");
}

TEST(SlideDataTest, CopiesOwnTheirTexts)
{
    SlideData slide;
    slide.mFilePath = "Fx/A";
    SlideData copy = slide;
    // If both objects shared one text, this append would show up in the source.
    copy.mFilePath += "B";
    EXPECT_EQ(slide.mFilePath, "Fx/A");
}

TEST(SlideDataTest, Reflection)
{
    SlideData slide;
    slide.mComment = "note";
    PropertyInfo comment = slide.GetFieldByName("Comment");
    EXPECT_EQ(comment.mType, TypeId::String);
    EXPECT_EQ(ReflectionHelper::GetValue(comment).ToString(), "note");
    EXPECT_EQ(slide.GetFieldByName("VisualFx").mDataType, GameDataType::Animation);
    EXPECT_EQ(slide.GetFieldByName("Sound").mDataType, GameDataType::Sound);
    std::vector<const char*> names;
    SlideData::GetFieldNames(names);
    // The ASSERT ends the test on a wrong count, so front() and back() don't run on an empty list.
    ASSERT_EQ(names.size(), 18u);
    EXPECT_STREQ(names.front(), "FilePath");
    EXPECT_STREQ(names.back(), "Comment");
    // Frame is not taken as an enum field, so the setter has to return false.
    EXPECT_FALSE(slide.SetEnumFieldFromString("Frame", "1"));
}

}  // namespace
}  // namespace vel
