/*
 * Checks which values a FrameData starts with, how it reads keys from text and what it offers by
 * name. Each reading test parses a fragment into a fresh frame and compares its members, with a
 * recorder catching the asserts raised on the way. Reading and offering are separate matters: a
 * key can be read without being offered.
 */
#include "Code/DataStructures/FrameData.h"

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
TEST(FrameDataTest, AnEmptyObjectKeepsTheDefaults)
{
    FrameData frame;
    test::ReadObject("", frame);
    EXPECT_EQ(frame.mFrame, 0);
    EXPECT_EQ(frame.mFrameSpeed, 1.0f);
    EXPECT_EQ(frame.mVerticalMask, -1.0f);
    EXPECT_EQ(frame.mSoundPlayChance, 1.0f);
    EXPECT_FALSE(frame.mFreezeForDuration);
    EXPECT_FALSE(frame.mSound.IsValid());
    EXPECT_EQ(frame.ToString(), "");
}

TEST(FrameDataTest, KeysAreExact)
{
    FrameData frame;
    test::AssertRecorder recorder;
    // "Frame" and "frame" are different keys: the first sets the value, where 2.9 is cut to 2 and
    // not rounded to 3, and the second only raises the one assert counted below.
    test::ReadObject("frame = 3, Frame = 2.9, CreateAnimation = \"null\", FootstepFxL = \"Dust\", Rumble = 0.5", frame);
    EXPECT_EQ(frame.mFrame, 2);
    EXPECT_EQ(frame.mCreateAnimation, HashGuid("null")) << "entry names keep the text \"null\"";
    EXPECT_EQ(frame.mFootstepFxL, HashGuid("Dust"));
    EXPECT_EQ(frame.mRumble, 0.5f);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Unknown param found in Framedata called frame");
}

TEST(FrameDataTest, Reflection)
{
    FrameData frame;
    PropertyInfo sound = frame.GetFieldByName("Sound");
    EXPECT_EQ(sound.mType, TypeId::SoundCue);
    EXPECT_EQ(sound.mAddress, &frame.mSound);
    EXPECT_EQ(sound.mDataType, GameDataType::Sound);
    PropertyInfo fx = frame.GetFieldByName("FootstepFxR");
    EXPECT_TRUE(fx.mIsDataReference);
    EXPECT_EQ(fx.mDataType, GameDataType::Animation);
    EXPECT_EQ(frame.GetFieldByName("Frame").mType, TypeId::Int32);
    EXPECT_EQ(frame.GetFieldByName("CreateAnimation").mType, TypeId::None) << "read, but not offered";
    // The field exists but is an integer, so the enum setter refuses it.
    EXPECT_FALSE(frame.SetEnumFieldFromString("Frame", "2"));

    std::vector<const char*> names;
    FrameData::GetFieldNames(names);
    // Converted to strings because comparing the pointers would compare addresses; the order
    // counts too.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"Frame", "FrameSpeed", "VerticalMask", "FreezeForDuration", "FootstepSound",
                                        "Sound", "SoundPlayChance", "FootstepFxL", "FootstepFxR", "Rumble",
                                        "LeftRumble", "RightRumble"}));
}

}  // namespace
}  // namespace vel
