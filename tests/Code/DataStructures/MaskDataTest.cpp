/*
 * Parses short object texts into MaskData with test::ReadObject and checks the bone ranges, the
 * reports of unknown keys and the lookup of fields by name. Skeleton may be one object or an array
 * of them, and each object becomes one SkeletonData.
 */
#include "Code/DataStructures/MaskData.h"

#include "Code/Helpers/ReflectionHelper.h"
#include "DataDoc.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
TEST(MaskDataTest, RangesFromArraysAndObjects)
{
    struct Case
    {
        const char* mBody;
        size_t mRanges;
    };
    // A value that is neither an object nor an array gives no ranges and does not keep Name from
    // being read.
    const Case cases[] = {
        {R"(Skeleton = [ { BoneStart = "Spine" }, { BoneStart = "Head", Upwards = true } ])", 2},
        {R"(Skeleton = { BoneStart = "Spine" })", 1},
        {R"(Skeleton = 3)", 0},
        {R"(Skeleton = [])", 0},
    };
    for (const Case& c : cases)
    {
        MaskData mask;
        test::AssertRecorder recorder;
        test::ReadObject(std::string("Name = \"Upper\", ") + c.mBody, mask);
        EXPECT_EQ(mask.mName, HashGuid("Upper")) << c.mBody;
        EXPECT_EQ(mask.mSkeleton.size(), c.mRanges) << c.mBody;
    }
}

TEST(MaskDataTest, ARangeOfOnlyItsStart)
{
    MaskData mask;
    test::ReadObject(R"(Skeleton = { BoneStart = "Spine" })", mask);
    // This reference is good only until the next ReadObject on the mask, which replaces the ranges
    // it points into.
    const SkeletonData& range = mask.mSkeleton[0];
    EXPECT_EQ(range.mBoneStart, HashGuid("Spine"));
    EXPECT_EQ(range.mBoneCount, -1);
    EXPECT_EQ(range.mDepth, -1);
    EXPECT_EQ(range.mWeight, 0.0f);
    EXPECT_FALSE(range.mUpwards);

    test::ReadObject(R"(Skeleton = [ { BoneStart = "Arm" }, { BoneStart = "Leg" } ])", mask);
    ASSERT_EQ(mask.mSkeleton.size(), 2u) << "Skeleton replaces the ranges the mask held";
    EXPECT_EQ(mask.mSkeleton[0].mBoneStart, HashGuid("Arm"));
}

TEST(MaskDataTest, UnknownKeysAreReported)
{
    MaskData mask;
    test::AssertRecorder recorder;
    test::ReadObject(R"(Bones = 3, Skeleton = { BoneStart = "Spine", Length = 2 })", mask);
    // Reports come in the order of the text, and each names the type whose reader met the key. The
    // range with the unknown key is still kept.
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Unknown param found in MaskData called Bones");
    EXPECT_EQ(recorder.Records()[1].mMessage, "Unknown param found in SkeletonData called Length");
    EXPECT_EQ(mask.mSkeleton.size(), 1u);
}

TEST(MaskDataTest, Reflection)
{
    MaskData mask;
    EXPECT_EQ(mask.GetFieldByName("Name").mType, TypeId::StringId);
    EXPECT_EQ(mask.GetFieldByName("Skeleton").mType, TypeId::None);
    SkeletonData range;
    EXPECT_EQ(range.GetFieldByName("Depth").mType, TypeId::Int32);
    // The address leads to the field of this very object, so it must not be used after `range` is
    // gone.
    EXPECT_EQ(range.GetFieldByName("Weight").mAddress, &range.mWeight);
    EXPECT_EQ(range.GetFieldByName("Upwards").mType, TypeId::Bool);
    EXPECT_FALSE(mask.SetEnumFieldFromString("Name", "x"));
    EXPECT_EQ(mask.ToString(), "");
}

}  // namespace
}  // namespace vel
