/*
 * Reads key-value texts into MoveAIData and checks what reaches its mDef block, then field lookup,
 * enum setting by name and copying. A key that is absent or unknown leaves the fields at the
 * constructor's values, so several defaults are pinned here as well. OnFailBehavior has a rule of
 * its own: a text it does not know still changes the field.
 */
#include "Code/DataStructures/MoveAIData.h"

#include "DataDoc.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <limits>

namespace vel
{
namespace
{
TEST(MoveAIDataTest, KeysNotGivenKeepTheirValues)
{
    MoveAIData data;
    test::ReadObject("NodeDistance = 48, SkippedNodeLimit = 3.7", data);
    EXPECT_EQ(data.mDef.mNodeDistance, 48.0f);
    // The fraction is cut off, not rounded: 3.7 gives 3.
    EXPECT_EQ(data.mDef.mSkippedNodeLimit, 3);
    EXPECT_EQ(data.mDef.mNodeCountLimit, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(data.mDef.mLookAheadDistance, 256.0f);
    EXPECT_EQ(data.mDef.mRepathDelayMin, 0.1f);
    EXPECT_TRUE(data.mDef.mSlowToRotate);
    EXPECT_TRUE(data.mDef.mIgnoreTargetForLoS);
    EXPECT_EQ(data.mDef.mOnFailBehavior, MoveAIFailBehavior::GOTO_LAST_NODE_FILLED);
    EXPECT_TRUE(data.mName.empty()) << "the reader never names the record";
}

TEST(MoveAIDataTest, UnknownKeysPassSilently)
{
    test::AssertRecorder recorder;
    MoveAIData data;
    // A misspelt key, one in the wrong letter case and Name are all ignored, so mNodeDistance
    // keeps 32 and neither 5 nor 6 arrives.
    test::ReadObject("NodeDistanse = 5, nodeDistance = 6, Name = \"Walker\"", data);
    EXPECT_EQ(recorder.Count(), 0u);
    EXPECT_EQ(data.mDef.mNodeDistance, 32.0f);
    EXPECT_TRUE(data.mName.empty());
}

TEST(MoveAIDataTest, FailBehaviorTexts)
{
    test::AssertRecorder recorder;
    MoveAIData data;
    test::ReadObject("OnFailBehavior = \"goto_nearest_to_goal\"", data);
    EXPECT_EQ(data.mDef.mOnFailBehavior, MoveAIFailBehavior::GOTO_NEAREST_TO_GOAL);
    EXPECT_EQ(recorder.Count(), 0u);

    // Set to the other value first, so that the change made by an unknown text can be seen.
    data.mDef.mOnFailBehavior = MoveAIFailBehavior::GOTO_LAST_NODE_FILLED;
    test::ReadObject("OnFailBehavior = \"Sideways\"", data);
    EXPECT_TRUE(recorder.Saw("Unknown MoveAIData enum value: Sideways"));
    EXPECT_EQ(data.mDef.mOnFailBehavior, MoveAIFailBehavior::GOTO_NEAREST_TO_GOAL) << "not the default";

    // A value that is no text is a type error and leaves the field.
    recorder.Clear();
    // An unknown text would turn this into GOTO_NEAREST_TO_GOAL, so finding it unchanged tells a
    // type error from a bad name.
    data.mDef.mOnFailBehavior = MoveAIFailBehavior::GOTO_LAST_NODE_FILLED;
    test::ReadObject("OnFailBehavior = 1", data);
    EXPECT_TRUE(recorder.Saw("Expected String"));
    EXPECT_EQ(data.mDef.mOnFailBehavior, MoveAIFailBehavior::GOTO_LAST_NODE_FILLED);
}

TEST(MoveAIDataTest, LookupByNameAndEnumSetter)
{
    MoveAIData data;
    PropertyInfo name = data.GetFieldByName("Name");
    EXPECT_EQ(name.mType, TypeId::StringId);
    EXPECT_EQ(name.mAddress, &data.mName);
    EXPECT_EQ(name.mDataType, GameDataType::Count);
    EXPECT_EQ(data.GetFieldByName("Organization").mType, TypeId::None) << "no fall-back to the base fields";
    EXPECT_EQ(data.GetFieldByName("InheritFrom").mType, TypeId::None);
    EXPECT_EQ(data.GetFieldByName("OnFailBehavior").mType, TypeId::Enum8);
    EXPECT_EQ(data.GetFieldByName("NodeCountLimit").mType, TypeId::Int32);
    EXPECT_FALSE(data.GetFieldByName("NodeDistance").mIsDataReference);

    // Starts from the other value, so the setter's effect shows. The setter refuses a field that
    // is no enumeration, even when the text is a valid enum name.
    data.mDef.mOnFailBehavior = MoveAIFailBehavior::GOTO_NEAREST_TO_GOAL;
    EXPECT_TRUE(data.SetEnumByName("OnFailBehavior", "GOTO_LAST_NODE_FILLED"));
    EXPECT_EQ(data.mDef.mOnFailBehavior, MoveAIFailBehavior::GOTO_LAST_NODE_FILLED);
    EXPECT_FALSE(data.SetEnumByName("NodeDistance", "GOTO_LAST_NODE_FILLED"));
    EXPECT_FALSE(data.SetEnumByName("OnFailBehavior", nullptr)) << "no text, no change";
    EXPECT_EQ(data.mDef.mOnFailBehavior, MoveAIFailBehavior::GOTO_LAST_NODE_FILLED);
}

// Both name fields are set on the source because they sit outside mDef and have to be copied
// beside it.
TEST(MoveAIDataTest, CopiesTakeTheBaseFieldsAndTheBlock)
{
    MoveAIData source;
    source.mName = HashGuid("Walker");
    source.mInheritFrom = HashGuid("Base");
    source.mDef.mNodeDistance = 64.0f;
    MoveAIData copy(source);
    EXPECT_EQ(copy.mName, source.mName);
    EXPECT_EQ(copy.mInheritFrom, source.mInheritFrom);
    EXPECT_EQ(copy.mDef.mNodeDistance, 64.0f);
    EXPECT_EQ(copy.GetType(), GameDataType::Unknown);
}

}  // namespace
}  // namespace vel
