/*
 * Checks the defaults of the life settings, the conversions made while reading them and the lookup
 * of their fields by name. Angles are written in degrees and kept in radians, whole-number fields
 * drop their fraction, and plain factors are stored as given. A field can be readable from text
 * and still be absent from the name lookup.
 */
#include "Code/DataStructures/LifeData.h"

#include "Code/Helpers/ReflectionHelper.h"
#include "DataDoc.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
TEST(LifeDataTest, AnEmptyObjectKeepsTheDefaults)
{
    LifeData data;
    test::ReadObject("", data);
    // The default coverage is the full circle, 360 degrees in radians.
    EXPECT_EQ(data.mArmorCoverage, 6.2831855f);
    EXPECT_EQ(data.mReflectionChance, 1.0f);
    EXPECT_EQ(data.mProjectileHealModifier, 1.0f);
    EXPECT_EQ(data.mDieOnCollisionRequiredVelocityMultiplier, 1.0f);
    EXPECT_EQ(data.mReflectionSpeedMultiplier, 0.0f);
    EXPECT_TRUE(data.mJumpTargetEligible);
    EXPECT_TRUE(data.mProjectilesCanPenetrate);
    EXPECT_FALSE(data.mInvulnerable);
}

TEST(LifeDataTest, AnglesBecomeRadiansAndCountsWholeNumbers)
{
    LifeData data;
    // 180 degrees becomes pi and 90 becomes half of it. The cap of 2.9 is cut to 2, not rounded to
    // 3, while Reflection is a plain factor and stays 0.5.
    test::ReadObject("ArmorCoverage = 180, InvulnerableCoverageOffset = 90, SoundManagerCap = 2.9, Reflection = 0.5",
                     data);
    EXPECT_EQ(data.mArmorCoverage, 3.1415927f);
    EXPECT_EQ(data.mInvulnerableCoverageOffset, 1.5707964f);
    EXPECT_EQ(data.mSoundManagerCap, 2);
    EXPECT_EQ(data.mReflection, 0.5f);
    // Null must skip the conversion as well: the value from the first read stays, neither zeroed
    // nor converted a second time.
    test::ReadObject("ArmorCoverage = null", data);
    EXPECT_EQ(data.mArmorCoverage, 3.1415927f) << "a null angle keeps its value";
}

TEST(LifeDataTest, UnknownKeysAreReportedAndSkipped)
{
    test::AssertRecorder recorder;
    LifeData data;
    test::ReadObject("Armor = 5, Invulnerable = true", data);
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_TRUE(recorder.Saw("Unknown LifeData attribute: Armor"));
    EXPECT_TRUE(data.mInvulnerable);
}

TEST(LifeDataTest, TwoFieldsAreReadButNotFoundByName)
{
    LifeData data;
    // Both keys were accepted by the reader above, so a caller cannot use the lookup to decide
    // whether a key is valid in a file.
    EXPECT_EQ(data.GetFieldByName("SoundManagerCap").mType, TypeId::None);
    EXPECT_EQ(data.GetFieldByName("InvulnerableCoverageOffset").mType, TypeId::None);
    PropertyInfo armor = data.GetFieldByName("ArmorCoverage");
    EXPECT_EQ(armor.mType, TypeId::Float);
    EXPECT_EQ(armor.mAddress, &data.mArmorCoverage);
    PropertyInfo hitSound = data.GetFieldByName("HitSound");
    EXPECT_EQ(hitSound.mType, TypeId::SoundCue);
    EXPECT_EQ(hitSound.mDataType, GameDataType::Sound);
    PropertyInfo reflection = data.GetFieldByName("ReflectionAnimation");
    EXPECT_EQ(reflection.mType, TypeId::StringId);
    EXPECT_TRUE(reflection.mIsDataReference);
    EXPECT_EQ(reflection.mDataType, GameDataType::Animation);
    EXPECT_FALSE(data.SetEnumByName("HitFx", "x"));
}

}  // namespace
}  // namespace vel
