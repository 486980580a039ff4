/*
 * Checks how effect records are filled from SJSON text and how their fields are then reached by
 * name. Reading tests go through ReadEffectObject and compare the resulting members; an
 * AssertRecorder beside them collects what the reader reports about bad input. The lookup tests
 * work on a default record and compare type, address and data reference, and the last test writes
 * enum fields from text. Field names are matched with their case, while enum texts are not.
 */
#include "Code/DataStructures/EffectData.h"

#include "Support/AssertRecorder.h"
#include "DataDoc.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
// Starts from a default record, so whatever the body leaves out keeps its default. The parsed
// document lives only inside test::ReadObject, so the caller checks a record whose source is
// already gone.
EffectData ReadEffectObject(const std::string& body)
{
    EffectData effect;
    test::ReadObject(body, effect);
    return effect;
}

TEST(EffectDataTest, Defaults)
{
    EffectData effect;
    EXPECT_TRUE(effect.mName.empty());
    EXPECT_EQ(effect.mDef.mType, EffectType::UNKNOWN);
    EXPECT_EQ(effect.mDef.mTrigger, EffectTrigger::Unknown);
    EXPECT_EQ(effect.mDef.mChangeType, EffectChangeType::MULTIPLY);
    EXPECT_EQ(effect.mDef.mElapsedTimeMultiplier, 1.0f);
    EXPECT_EQ(effect.mDef.mRotationMultiplier, 1.0f);
    EXPECT_EQ(effect.mDef.mBlinkRangeMultiplier, 1.0f);
    EXPECT_EQ(effect.mDef.mRefreshOnExpireWithEffectMultiplier, 1.0f);
    EXPECT_EQ(effect.mDef.mRefreshOnExpireMultiplier, 0.0f) << "unlike the other multipliers";
    EXPECT_TRUE(effect.mDef.mExtendDurationOnReapply);
    EXPECT_TRUE(effect.mDef.mActive);
    EXPECT_FALSE(effect.mDef.mStacks);
    EXPECT_FALSE(effect.mDef.mSound.IsValid());
}

TEST(EffectDataTest, AFrameCountAboveZeroReplacesTheDuration)
{
    struct Case
    {
        const char* mBody;
        float mDuration;
    };
    // Frames are converted at 60 per second: 30 give 0.5 and 90 give 1.5. The first two rows swap
    // the keys to show that their order does not matter, and the next two show that a count of
    // zero or below leaves Duration at 5.
    const Case cases[] = {
        {"DurationFrames = 30, Duration = 5", 0.5f},
        {"Duration = 5, DurationFrames = 30", 0.5f},
        {"DurationFrames = 0, Duration = 5", 5.0f},
        {"DurationFrames = -2, Duration = 5", 5.0f},
        {"DurationFrames = 90", 1.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadEffectObject(c.mBody).mDef.mDuration, c.mDuration) << c.mBody;
}

TEST(EffectDataTest, ValuesByKind)
{
    test::AssertRecorder recorder;
    // Several values change on the way in: the angle goes from 90 degrees to about 1.5708 radians,
    // JumpRange is cut from 3.9 to 3, and the text "null" gives an empty id.
    EffectData effect = ReadEffectObject(R"(Name = "Slow", Type = "speed", ChangeType = "add", AngleCoverage = 90,
        StartFx = "null", BoostMaxStacksByName = "Haste", JumpRange = 3.9, Opacity = 0.5, InheritFrom = "Other",
        StopSoundOnFinishFade = 0.25, Stacks = true)");
    EXPECT_EQ(recorder.Count(), 0u) << "\"Opacity\" and \"InheritFrom\" are accepted";
    EXPECT_EQ(effect.mName, HashGuid("Slow"));
    EXPECT_TRUE(effect.mInheritFrom.empty());
    EXPECT_EQ(effect.mDef.mType, EffectType::SPEED);
    EXPECT_EQ(effect.mDef.mChangeType, EffectChangeType::ADD);
    EXPECT_EQ(effect.mDef.mAngleCoverage, 1.5707964f);
    EXPECT_TRUE(effect.mDef.mStartFx.empty());
    EXPECT_EQ(effect.mDef.mBoostMaxStacksByName, HashGuid("Haste"));
    EXPECT_EQ(effect.mDef.mJumpRange, 3);
    EXPECT_EQ(effect.mDef.mStopSoundOnFinishFade, 0.25f);
    EXPECT_TRUE(effect.mDef.mStacks);
    EXPECT_EQ(effect.mDef.mTrigger, EffectTrigger::Unknown) << "no trigger of its own";
}

TEST(EffectDataTest, BadValuesAreReportedAndReadingGoesOn)
{
    test::AssertRecorder recorder;
    // The order of the keys matters here. Colour stands before Name and Lerp after it, so the two
    // reports differ in the name they can give, and Modifier comes last to prove that the errors
    // before it did not stop the reading. The four reports are for FAST, Colour, the numeric
    // Trigger and Lerp.
    EffectData effect =
        ReadEffectObject(R"(Type = "FAST", Colour = 1, Trigger = 5, Name = "Late", Lerp = 2, Modifier = 3)");
    EXPECT_TRUE(recorder.Saw("Unknown EffectData enum value: FAST"));
    EXPECT_EQ(effect.mDef.mType, EffectType::SPEED) << "an unknown text gives the first value, not the default";
    EXPECT_TRUE(recorder.Saw("Unknown EffectData attribute: Colour in ")) << "no name read yet";
    EXPECT_TRUE(recorder.Saw("Unknown EffectData attribute: Lerp in Late"));
    EXPECT_TRUE(recorder.Saw("[JsonReader][TypeError] Expected String."));
    EXPECT_EQ(effect.mDef.mTrigger, EffectTrigger::Unknown) << "a value that is no text keeps the field";
    EXPECT_EQ(effect.mDef.mModifier, 3.0f);
    EXPECT_EQ(recorder.Count(), 4u);
}

TEST(EffectDataTest, LookupByName)
{
    EffectData effect;
    struct Case
    {
        const char* mName;
        TypeId mType;
        void* mAddress;
        GameDataType mReference;
    };
    // The expected addresses lie inside this one effect, so the lookups must run on the same
    // object. GameDataType::Count marks a field that refers to no game data; the check on
    // mIsDataReference below is derived from it.
    const Case cases[] = {
        {"m_changeType", TypeId::Enum32, &effect.mDef.mChangeType, GameDataType::Count},
        {"Type", TypeId::Enum8, &effect.mDef.mType, GameDataType::Count},
        {"Trigger", TypeId::Enum32, &effect.mDef.mTrigger, GameDataType::Count},
        {"Name", TypeId::StringId, &effect.mName, GameDataType::Count},
        {"StartFx", TypeId::StringId, &effect.mDef.mStartFx, GameDataType::Animation},
        {"ConsumedFx", TypeId::StringId, &effect.mDef.mConsumedFx, GameDataType::Animation},
        {"ClearSound", TypeId::SoundCue, &effect.mDef.mClearSound, GameDataType::Sound},
        {"OnlyAffectName", TypeId::StringId, &effect.mDef.mOnlyAffectName, GameDataType::Count},
        {"DurationFrames", TypeId::Int32, &effect.mDef.mDurationFrames, GameDataType::Count},
        {"Deflect", TypeId::Bool, &effect.mDef.mDeflect, GameDataType::Count},
    };
    for (const Case& c : cases)
    {
        PropertyInfo info = effect.GetFieldByName(c.mName);
        EXPECT_EQ(info.mType, c.mType) << c.mName;
        EXPECT_EQ(info.mAddress, c.mAddress) << c.mName;
        EXPECT_EQ(info.mIsDataReference, c.mReference != GameDataType::Count) << c.mName;
        EXPECT_EQ(info.mDataType, c.mReference) << c.mName;
    }
    // InheritFrom and Opacity are accepted by the reader yet cannot be looked up, and the change
    // type answers to "m_changeType" alone.
    for (const char* missing : {"ChangeType", "Organization", "InheritFrom", "Opacity", "type", ""})
        EXPECT_EQ(effect.GetFieldByName(missing).mType, TypeId::None) << missing;
    EXPECT_EQ(effect.GetFieldByName(nullptr).mType, TypeId::None);
}

TEST(EffectDataTest, EnumsSetByName)
{
    EffectData effect;
    EXPECT_TRUE(effect.SetEnumByName("Trigger", "charging"));
    EXPECT_EQ(effect.mDef.mTrigger, EffectTrigger::Charging);
    EXPECT_TRUE(effect.SetEnumByName("m_changeType", "Add"));
    EXPECT_EQ(effect.mDef.mChangeType, EffectChangeType::ADD);
    // Refused for different reasons: "ChangeType" is not a lookup name, while Modifier exists but
    // is no enum. The check for ADD after them shows that the refused MULTIPLY was not written.
    EXPECT_FALSE(effect.SetEnumByName("ChangeType", "MULTIPLY"));
    EXPECT_FALSE(effect.SetEnumByName("Modifier", "1"));
    EXPECT_EQ(effect.mDef.mChangeType, EffectChangeType::ADD);
    test::AssertRecorder recorder;
    // True means that the enum field was found, not that the text was valid: an unknown text is
    // reported and the first value is stored.
    EXPECT_TRUE(effect.SetEnumByName("Type", "sideways"));
    EXPECT_EQ(effect.mDef.mType, EffectType::SPEED);
    EXPECT_TRUE(recorder.Saw("Unknown EffectData enum value: sideways"));
}

}  // namespace
}  // namespace vel
