/*
 * Checks an attachment record from three sides: the values it holds after being read from SJSON
 * text, the one-line description it gives of itself, and the lookup of its fields by name. The
 * reading tests fill a stack record through test::ReadObject and then compare members of mDef,
 * including ones the text left out, which must still hold their defaults.
 */
#include "Code/DataStructures/AttachmentData.h"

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
TEST(AttachmentDataTest, NameAndBoneAlone)
{
    AttachmentData attachment;
    test::ReadObject(R"(Name = "Lantern", ToBone = "Hand", Speed = 2)", attachment);
    const AttachmentData::Def& def = attachment.mDef;
    EXPECT_EQ(def.mName, HashGuid("Lantern"));
    EXPECT_TRUE(def.mActive);
    EXPECT_EQ(def.mOffsetZ, 0.0f);
    EXPECT_EQ(def.mRotationX, 0.0f);
    EXPECT_EQ(def.mScaleX, 1.0f);
    EXPECT_EQ(def.mScaleZ, 1.0f);
    EXPECT_EQ(attachment.ToString(), "Name: Lantern, ToBone: Hand");
}

TEST(AttachmentDataTest, WithoutABoneIsReportedAndKept)
{
    AttachmentData attachment;
    // The recorder has to exist before the read, because the missing bone is reported while the
    // object is being read.
    test::AssertRecorder recorder;
    test::ReadObject(R"(Name = "Lantern", RotationZ = 90)", attachment);
    EXPECT_EQ(attachment.mDef.mRotationZ, 90.0f) << "rotations are held as given";
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "!mDef.mToBone.empty()");
}

TEST(AttachmentDataTest, Reflection)
{
    AttachmentData attachment;
    PropertyInfo name = attachment.GetFieldByName("Name");
    EXPECT_EQ(name.mType, TypeId::StringId);
    EXPECT_EQ(name.mDataType, GameDataType::Animation);
    EXPECT_FALSE(attachment.GetFieldByName("ToBone").mIsDataReference);
    EXPECT_EQ(attachment.GetFieldByName("Active").mAddress, &attachment.mDef.mActive);
    std::vector<const char*> names;
    AttachmentData::GetFieldNames(names);
    // Turning the pointers into strings compares text, not addresses, and pins the order of the
    // names too.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"Name", "ToBone", "Active", "OffsetX", "OffsetY", "OffsetZ", "RotationX",
                                        "RotationY", "RotationZ", "ScaleX", "ScaleY", "ScaleZ"}));
}

}  // namespace
}  // namespace vel
