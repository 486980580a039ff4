/*
 * Checks how the interaction settings are read from object text and how their fields are looked up
 * by name. Reading writes into an existing object, so the defaults, or values from an earlier
 * read, stay wherever a key is absent. Unknown keys are reported through the assert recorder and
 * do not stop the reading.
 */
#include "Code/DataStructures/InteractData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "DataDoc.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <limits>

namespace vel
{
namespace
{
TEST(InteractDataTest, KeysNotGivenKeepTheirValues)
{
    InteractData data;
    test::ReadObject("Distance = 300", data);
    EXPECT_EQ(data.mDistance, 300.0f);
    EXPECT_TRUE(data.mUseTextBoxes);
    EXPECT_TRUE(data.mFreeFormSelectable);
    EXPECT_TRUE(data.mStartsUseable);
    EXPECT_EQ(data.mFreeFormSelectInputMultiplierX, 1.0f);
    EXPECT_EQ(data.mFreeFormSelectInputMultiplierY, 1.0f);
    // The largest float works as "no height limit" until a file gives MaxZ.
    EXPECT_EQ(data.mMaxZ, std::numeric_limits<float>::max());

    // The text "null" in quotes gives an empty name for VisualFx, not a name spelled null.
    test::ReadObject("Cooldown = 2, ArcDistance = 90, VisualFx = \"null\", HighlightOnAnimation = \"Glow\"", data);
    EXPECT_EQ(data.mDistance, 300.0f) << "a second object reads over the first";
    EXPECT_EQ(data.mCooldown, 2.0f);
    EXPECT_EQ(data.mArcDistance, 90.0f) << "no conversion from degrees";
    EXPECT_TRUE(data.mVisualFx.empty());
    EXPECT_EQ(data.mHighlightOnAnimation, HashGuid("Glow"));
}

TEST(InteractDataTest, KeysAreMatchedAsExactText)
{
    // The recorder has to exist before the read, because it collects the reports made while it is
    // alive.
    test::AssertRecorder recorder;
    InteractData data;
    test::ReadObject("distance = 300, MaxZ = 5", data);
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_TRUE(recorder.Saw("Unknown InteractData attribute: distance"));
    // The misspelt key must not reach the field, so the distance keeps its starting zero.
    EXPECT_EQ(data.mDistance, 0.0f);
    EXPECT_EQ(data.mMaxZ, 5.0f) << "reading goes on after an unknown key";
}

TEST(InteractDataTest, EveryFieldIsFoundByName)
{
    InteractData data;
    PropertyInfo visualFx = data.GetFieldByName("VisualFx");
    EXPECT_EQ(visualFx.mType, TypeId::StringId);
    EXPECT_EQ(visualFx.mAddress, &data.mVisualFx);
    EXPECT_TRUE(visualFx.mIsDataReference);
    EXPECT_EQ(visualFx.mDataType, GameDataType::Animation);
    PropertyInfo sound = data.GetFieldByName("DisabledUseSound");
    EXPECT_EQ(sound.mType, TypeId::SoundCue);
    EXPECT_EQ(sound.mDataType, GameDataType::Sound);
    PropertyInfo distance = data.GetFieldByName("Distance");
    EXPECT_EQ(distance.mType, TypeId::Float);
    EXPECT_FALSE(distance.mIsDataReference);
    EXPECT_EQ(distance.mDataType, GameDataType::Count);
    // Unlike the game records, this type has no Name field to fall back on.
    for (const char* missing : {"Name", "visualfx", ""})
        EXPECT_EQ(data.GetFieldByName(missing).mType, TypeId::None) << missing;
    // Distance exists but is a float, so setting it as an enum is refused.
    EXPECT_FALSE(data.SetEnumByName("Distance", "5"));
}

}  // namespace
}  // namespace vel
