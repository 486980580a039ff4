/*
 * Pins down when two cues count as the same and what a play gives back: the id of a new channel,
 * or 0 when nothing plays. The first tests need no audio and look at cue identity, hashing,
 * resolved cue info and the shuffle bag. The others play cues on a ready session with one live
 * thing, through overrides, the fallback for missing cues, the caps and the pool limit. Ids and
 * counts there include the mixing control, which has id 1 before a test plays anything.
 */
#include "Code/Audio/SoundCue.h"

#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Audio/ShuffleBag.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/ThingTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace vel
{
namespace
{

TEST(SoundCueTest, ValidityAndEquality)
{
    const SoundCue none;
    const SoundCue empty = SoundCue::kEmptyCue;
    const SoundCue door(nullptr, HashGuid::Intern("/SFX/Door"));
    // The address is made up and must never be followed; it only has to differ from null.
    const SoundCue doorOnChannel(reinterpret_cast<AudioChannel*>(0x10), HashGuid::Intern("/SFX/Door"));
    const SoundCue bell(nullptr, HashGuid::Intern("/SFX/Bell"));

    EXPECT_STREQ(SoundCue::kEmptyCueName.c_str(), "/EmptyCue");
    EXPECT_EQ(empty.mChannel, nullptr);
    EXPECT_FALSE(none.IsValid());
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(door.IsValid());

    EXPECT_FALSE(empty == SoundCue::kEmptyCue);  // invalid cues equal nothing
    EXPECT_FALSE(none == none);
    EXPECT_TRUE(door == door);
    EXPECT_TRUE(door == doorOnChannel);  // the channel is not part of the identity
    EXPECT_FALSE(door == bell);
}

TEST(SoundCueTest, HashDependsOnlyOnTheName)
{
    const SoundCue door(nullptr, HashGuid::Intern("/SFX/Door"));
    const SoundCue doorOnChannel(reinterpret_cast<AudioChannel*>(0x10), HashGuid::Intern("/SFX/Door"));
    EXPECT_EQ(SoundCue().Hash(), 0u);
    EXPECT_EQ(SoundCue::kEmptyCue.Hash(), 0u);
    EXPECT_EQ(door.Hash(), doorOnChannel.Hash());

    // The expected hash is written out step by step, so a changed shift or constant is noticed.
    // The products wrap at 32 bits, which is well defined for unsigned numbers.
    uint32_t x = door.mName.GetId();
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    EXPECT_EQ(door.Hash(), x);

    // A lookup needs the hash and the comparison to agree: both leave out the channel, so the
    // distance stored under one cue is found with the other.
    std::unordered_map<SoundCue, float, SoundCueHash> distances;
    distances[door] = 5.0f;
    EXPECT_EQ(distances.count(doorOnChannel), 1u);
}

TEST(SoundCueTest, ResolvedCueInfoIsValidByItsType)
{
    SoundCueInfo info;
    EXPECT_FALSE(info.IsValid()) << "Invalid by default";
    info.mType = SoundCueType::Event;
    EXPECT_FALSE(info.IsValid()) << "no description";
    test::AssertRecorder asserts;
    // A value outside the known types must be reported and count as invalid.
    info.mType = static_cast<SoundCueType>(7);
    EXPECT_FALSE(info.IsValid());
    EXPECT_TRUE(asserts.Saw("Unhandle SoundCueType type"));
}

TEST(ShuffleBagTest, HandsOutEveryIndexOncePerPass)
{
    ShuffleBag bag;
    EXPECT_EQ(bag.Next(), -1) << "an empty bag has nothing to hand out";
    bag.mIndices = {4, 5, 6};
    // Twelve draws from a bag of three: it refills itself after every third, so each group holds
    // every index once. The order within a group is free, hence the sort before comparing.
    for (int pass = 0; pass < 4; ++pass)
    {
        std::vector<int32_t> handed = {bag.Next(), bag.Next(), bag.Next()};
        std::sort(handed.begin(), handed.end());
        EXPECT_EQ(handed, (std::vector<int32_t>{4, 5, 6})) << pass;
    }
}

// Adds a running audio session and a live thing for sounds to play on.
class SoundCuePlayTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        mAudio.StartReady();
        MakeLive(mThing, 8);
        mThing.SetLocation(Vector2(100.0f, 100.0f));
    }
    void TearDown() override
    {
        // The reverse of SetUp: audio stops while the thing's surroundings still exist.
        mAudio.Stop();
        ThingFixture::TearDown();
    }

    static SoundCue Cue(const char* name) { return SoundCue(nullptr, HashGuid::Intern(name)); }

    test::AudioSession mAudio;
    Thing mThing;
};

TEST_F(SoundCuePlayTest, ConsecutivePlaysGetConsecutiveIdsAfterTheMixingControl)
{
    EXPECT_EQ(SoundCue().Play(), 0) << "no name, no channel";
    EXPECT_EQ(AudioManager::GetMixingChannelId(), 1);
    // The refused play above used up no id, so the first real sound follows the mixing control
    // directly.
    EXPECT_EQ(Cue("/SFX/Door/Open").Play(), 2);
    EXPECT_EQ(Cue("/GUI/Click").PlayOnThing(&mThing), 3);
    EXPECT_EQ(AudioManager::GetChannelCount(), 3);
    test::AssertRecorder asserts;
    EXPECT_EQ(Cue("/SFX/Nothing").Play(), 0) << "a 2D cue that does not resolve plays nothing";
    EXPECT_TRUE(asserts.Saw("Missing sound: /SFX/Nothing"));
}

TEST_F(SoundCuePlayTest, PlaysAtTheOriginOrTheListenerAre2D)
{
    // The zero position and the listener's own place give a 2D channel; one unit beside the
    // listener is enough for 3D.
    AudioManager::SetListenerLocation(Vector2(7.0f, 8.0f));
    for (const Vector2 at : {Vector2(0.0f, 0.0f), Vector2(7.0f, 8.0f), Vector2(7.0f, 9.0f)})
    {
        const int32_t id = Cue("/SFX/Door/Open").PlayAtPosition(at);
        ASSERT_NE(id, 0);
        EXPECT_EQ(AudioManager::FindChannel(id)->mIs3D, at == Vector2(7.0f, 9.0f)) << at.x << " " << at.y;
    }
}

TEST_F(SoundCuePlayTest, TheCapsHoldBackThingSoundsButNot2DOnes)
{
    ASSERT_EQ(ConfigOptions::SfxFrameCap, 16);
    for (int i = 0; i < 16; ++i)
        ASSERT_NE(Cue("/SFX/Door/Open").PlayOnThing(&mThing), 0);
    EXPECT_EQ(Cue("/SFX/Door/Open").PlayOnThing(&mThing), 0) << "16 started this step";
    // The step's starts are used up, but a 2D play is not held to that cap.
    EXPECT_NE(Cue("/SFX/Door/Open").Play(), 0);

    // A thing whose data asks for high priority is exempt.
    ThingData data;
    data.mDef.mHighPrioritySfx = true;
    // Points at a local, so it must be cleared before the test ends; the plays below also need a
    // thing without priority again.
    mThing.mData = &data;
    EXPECT_NE(Cue("/SFX/Door/Open").PlayOnThing(&mThing), 0);
    mThing.mData = nullptr;

    // A new step clears the count of starts, so the next refusal can only come from the cap on
    // live channels.
    mAudio.Step(0.0f);
    const int32_t live = AudioManager::GetChannelCount();
    // The last argument is the cap: a sound is refused once as many channels are live, so live + 1
    // leaves room for one.
    EXPECT_EQ(Cue("/SFX/Door/Open").PlayOnThing(&mThing, nullptr, live), 0) << "the live-channel cap";
    EXPECT_NE(Cue("/SFX/Door/Open").PlayOnThing(&mThing, nullptr, live + 1), 0);

    mThing.mSuppressSounds = true;
    EXPECT_EQ(Cue("/SFX/Door/Open").PlayOnThing(&mThing), 0);
}

TEST_F(SoundCuePlayTest, OverridesReplaceOneLevelOnly)
{
    AudioManager::SwapSound(HashGuid::Intern("/SFX/Door/Open"), HashGuid::Intern("/GUI/Click"));
    // Makes a chain, Open to Click to Logo. Playing Open gives Click, because the replacement is
    // not looked up again.
    AudioManager::SwapSound(HashGuid::Intern("/GUI/Click"), HashGuid::Intern("/Launch/Logo"));
    const int32_t id = Cue("/SFX/Door/Open").Play();
    EXPECT_EQ(AudioManager::FindChannel(id)->mCue.mName, HashGuid::Intern("/GUI/Click"));
    AudioManager::ClearCueOverrides();
    EXPECT_EQ(AudioManager::FindChannel(Cue("/SFX/Door/Open").Play())->mCue.mName, HashGuid::Intern("/SFX/Door/Open"));
}

TEST_F(SoundCuePlayTest, AMissingCueFallsBackAndRewritesTheCallersCue)
{
    ConfigOptions::MissingCue = "/GUI/Click";
    SoundCue leftover = Cue("/SFX/Leftovers/Pan");
    const int32_t id = leftover.Play();
    ASSERT_NE(id, 0);
    EXPECT_EQ(leftover.mName, HashGuid::Intern("/GUI/Click"));
    EXPECT_EQ(AudioManager::FindChannel(id)->mCue.mName, HashGuid::Intern("/GUI/Click"));
}

TEST_F(SoundCuePlayTest, APreparedSoundWaitsSilentForItsResume)
{
    const int32_t id = AudioManager::PrepareSound(Cue("/Ambience/Wind"), &mThing, Vector2(), false);
    ASSERT_NE(id, 0);
    EXPECT_FALSE(AudioManager::FindChannel(id)->mStarted);
    // A prepared sound does not use up one of the step's starts.
    EXPECT_EQ(AudioManager::mSoundsStartedThisStep, 0);
    AudioManager::ResumeSound(id);
    EXPECT_TRUE(AudioManager::FindChannel(id)->mStarted);
}

TEST_F(SoundCuePlayTest, AnInvalid3DCueIsReportedUnlessItIsTheEmptyCue)
{
    test::AssertRecorder asserts;
    EXPECT_EQ(Cue("/SFX/Nothing").PlayOnThing(&mThing), 0);
    EXPECT_TRUE(asserts.Saw("Missing sound: /SFX/Nothing"));
    EXPECT_TRUE(asserts.Saw("Attempting to play invalid Cue /SFX/Nothing on "));
    // Plays a copy, since a play can rewrite the cue it is called on. The empty cue stays silent
    // without a report, which leaves the count at two.
    EXPECT_EQ(SoundCue(SoundCue::kEmptyCue).PlayOnThing(&mThing), 0);
    EXPECT_EQ(asserts.Count(), 2u);
}

TEST_F(SoundCuePlayTest, NothingPlaysWhileAudioIsNotRunning)
{
    // TearDown stops the session again, so Stop has to bear a second call.
    mAudio.Stop();
    EXPECT_EQ(Cue("/SFX/Door/Open").PlayOnThing(&mThing), 0);
    EXPECT_EQ(Cue("/SFX/Door/Open").PlayAtPosition(Vector2(3.0f, 3.0f)), 0);
    EXPECT_EQ(Cue("/SFX/Door/Open").Play(), 0);
}

TEST_F(SoundCuePlayTest, AFull2DPoolRefusesTheSound)
{
    test::AssertRecorder asserts;
    // The mixing control holds the pool's first channel.
    for (int i = 0; i < 30; ++i)
        ASSERT_NE(Cue("/SFX/Engine/Loop").Play(), 0);
    EXPECT_TRUE(asserts.Saw("AudioChannel2D Pool is at 90% capacity"));
    // The mixing control and 30 loops fill all 31 channels, so the next play gets 0 and the count
    // stays.
    EXPECT_EQ(Cue("/SFX/Engine/Loop").Play(), 0);
    EXPECT_TRUE(asserts.Saw("Pool overflow"));
    EXPECT_EQ(AudioManager::GetChannelCount(), 31);
}

}  // namespace
}  // namespace vel
