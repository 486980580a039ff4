/*
 * Checks what one audio update does to live channels: it moves volume and parameter fades, weighs
 * the number of sounds against the voice budget and runs the finished callbacks of released
 * channels. Each test starts from a ready session, plays cues to get channel ids, steps time by a
 * chosen amount and then reads the manager's static tables directly. The mixing control holds one
 * channel from the start, so totals are one higher than the sounds a test plays.
 */
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

using namespace AudioEngine;

// Away from the origin, where a positioned play would come out as a 2D channel.
const Vector2 kFarAway(500.0f, 700.0f);

class AudioUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override { mAudio.StartReady(); }

    static SoundCue Cue(const char* name) { return SoundCue(nullptr, HashGuid::Intern(name)); }

    // `count` 3D channels of the cue, started over as many steps as the per-step cap needs.
    void StartLoops(const char* cue, int32_t count, const FinishedCallbackList* callbacks = nullptr)
    {
        for (int32_t i = 0; i < count; ++i)
        {
            // The manager counts the sounds started in a step and refuses positioned ones at the
            // cap. A step of zero seconds begins a new count without moving time: with a cap of
            // 16, 56 loops need three such steps, before the 17th, 33rd and 49th.
            if (AudioManager::mSoundsStartedThisStep == ConfigOptions::SfxFrameCap)
                mAudio.Step(0.0f);
            // A failed ASSERT leaves only this helper; the calling test runs on.
            ASSERT_NE(Cue(cue).PlayAtPosition(kFarAway, callbacks), 0);
        }
    }

    static PlaybackState StateOf(int32_t id)
    {
        PlaybackState state = PlaybackState::Stopped;
        AudioManager::FindChannel(id)->mEventInstance.getPlaybackState(&state);
        return state;
    }

    test::AudioSession mAudio;
};

TEST_F(AudioUpdateTest, AFadeOutStepsTheVolumeDownThenStopsAndReleasesTheChannel)
{
    const int32_t id = Cue("/SFX/Engine/Loop").Play();
    mAudio.Step(0.25f);
    AudioManager::FadeOutSound(id, 1.0f);
    std::vector<float> volumes;
    for (int step = 0; step < 4; ++step)
    {
        // Update and advance are called apart, so the volume is read right after the fade wrote
        // it. A fade from 1 to 0 over 1 s loses 0.25 in each step of 0.25 s.
        AudioManager::StaticUpdate(0.25f);
        // The volume set on the instance: the last one stops it, which GetVolume reads as -1.
        float volume = -1.0f;
        AudioManager::FindChannel(id)->mEventInstance.getVolume(&volume, nullptr);
        volumes.push_back(volume);
        mAudio.Advance(0.25f);
    }
    EXPECT_EQ(volumes, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
    // The fade's entry goes in the update that reaches zero, while the channel itself still
    // exists.
    EXPECT_EQ(AudioManager::mVolumeTargets.count(id), 0u);
    // The event's own fade-out (200 ms) runs before the channel goes.
    mAudio.Step(0.25f);
    mAudio.Step(0.25f);
    EXPECT_EQ(AudioManager::FindChannel(id), nullptr);
    EXPECT_EQ(AudioManager::GetChannels2DInUse(), 1u) << "the mixing control alone";
}

TEST_F(AudioUpdateTest, AFadeThatArrivesRunsItsEndActionAndIsDropped)
{
    const int32_t paused = Cue("/SFX/Engine/Loop").Play();
    mAudio.Step(0.25f);
    AudioManager::SetVolume(paused, 0.5f);
    // The rate is 1 / 0.5 s = 2 per second whatever the distance, so a single step of 0.25 s adds
    // 0.5 and takes the volume from 0.5 to its target.
    AudioManager::FadeSound(paused, 1.0f, 0.5f, false, true);  // rate 2
    mAudio.Step(0.25f);
    EXPECT_EQ(AudioManager::GetVolume(paused), 1.0f);
    EXPECT_TRUE(AudioManager::IsSoundPaused(paused));
    EXPECT_EQ(AudioManager::mVolumeTargets.count(paused), 0u);

    // A channel that is not playing reads volume -1: its fade goes without an end action.
    const int32_t prepared = AudioManager::PrepareSound(Cue("/SFX/Engine/Loop"), nullptr, Vector2(), true);
    EXPECT_EQ(AudioManager::GetVolume(prepared), -1.0f);
    AudioManager::FadeSound(prepared, 0.0f, 1.0f, false, true);
    mAudio.Step(0.25f);
    EXPECT_EQ(AudioManager::mVolumeTargets.count(prepared), 0u);
    // The fade asked for a pause at its end, so false here means that the end action was skipped.
    EXPECT_FALSE(AudioManager::IsSoundPaused(prepared));
    EXPECT_NE(AudioManager::FindChannel(prepared), nullptr);
}

TEST_F(AudioUpdateTest, AParameterFadeIsDroppedOnTheStepAfterItWroteItsTarget)
{
    const int32_t id = Cue("/Music/Theme").Play();
    mAudio.Step(0.1f);
    AudioManager::FadeParameter(id, "Section", 1.0f, 0.5f);  // rate 2
    mAudio.Step(0.25f);
    // From 0, two steps of 0.25 s at rate 2 write 0.5 and then 1.0.
    EXPECT_FLOAT_EQ(AudioManager::GetParameter(id, "Section"), 0.5f);
    mAudio.Step(0.25f);
    EXPECT_FLOAT_EQ(AudioManager::GetParameter(id, "Section"), 1.0f);
    EXPECT_EQ(AudioManager::mValueTargets.count(id), 1u) << "written this step, dropped on the next";
    mAudio.Step(0.25f);
    EXPECT_EQ(AudioManager::mValueTargets.count(id), 0u);
    // The value stays on record for the channel after its fade is gone.
    EXPECT_EQ(AudioManager::mSetParameters[id].count("Section"), 1u);
}

TEST_F(AudioUpdateTest, TheSoundBudgetIsReportedEveryStepWithTheWorstOffender)
{
    ASSERT_EQ(ConfigOptions::AudioMaxVirtualVoices, 56);
    // With the mixing control, 56 loops make 57 live sounds.
    StartLoops("/Ambience/Wind", 56);
    // Made after the loops have started, so it holds only the reports of the steps below, one for
    // each.
    test::AssertRecorder asserts;
    mAudio.Step(0.0f);
    mAudio.Step(0.0f);
    ASSERT_EQ(asserts.Count(), 2u);
    EXPECT_EQ(asserts.Records()[1].mMessage, "Sfx Budget Exceeded (57 / 56). Worst Offender: /Ambience/Wind, (56). ");
    EXPECT_TRUE(AudioManager::mBudgetWarningShown);

    // Fast-forward squares the voices: 56 x 56 x 5.
    ConfigOptions::FastForward = true;
    ConfigOptions::FastForwardSpeed = 5.0f;
    mAudio.Step(0.0f);
    // The limit is now 15680, far above 57 sounds, so no third report comes.
    EXPECT_EQ(asserts.Count(), 2u);
}

TEST_F(AudioUpdateTest, OnATieTheWorstOffenderHasTheSmallerStringId)
{
    // Three loops of each cue and the mixing control make 7 sounds, over this limit of 5.
    ConfigOptions::AudioMaxVirtualVoices = 5;
    const HashGuid first = HashGuid::Intern("/Ambience/Drip");
    const HashGuid second = HashGuid::Intern("/Ambience/Wind");
    // Which name has the smaller id is not known beforehand, so the expected offender is worked
    // out at run time.
    const char* smaller = first.GetId() < second.GetId() ? "/Ambience/Drip" : "/Ambience/Wind";
    StartLoops("/Ambience/Wind", 3);
    StartLoops("/Ambience/Drip", 3);
    test::AssertRecorder asserts;
    mAudio.Step(0.0f);
    EXPECT_TRUE(asserts.Saw(std::string("Sfx Budget Exceeded (7 / 5). Worst Offender: ") + smaller + ", (3). "));
}

TEST_F(AudioUpdateTest, FinishedCallbacksRunOnceAtTheEndOfTheStepThatReleasedTheChannel)
{
    std::vector<std::string> finished;
    const FinishedCallbackList callbacks = {
        [&finished](const SoundCue& cue) { finished.push_back(cue.mName.c_str()); }};
    const int32_t id = Cue("/GUI/Click").Play(&callbacks);
    // Bounded, so the test ends even if the channel is never released.
    for (int step = 0; step < 4 && AudioManager::FindChannel(id) != nullptr; ++step)
        mAudio.Step(0.05f);
    EXPECT_EQ(AudioManager::FindChannel(id), nullptr);
    EXPECT_EQ(finished, std::vector<std::string>{"/GUI/Click"});
    mAudio.Step(0.05f);
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(AudioUpdateTest, TheCallbackRingKeepsTheNewestThirtyTwoReleases)
{
    std::vector<int32_t> ran;
    int32_t order = 0;
    // One list more than the ring holds, so exactly one must be lost.
    std::vector<FinishedCallbackList> lists(33);
    for (FinishedCallbackList& list : lists)
    {
        // Captured by value below, because order goes on counting.
        const int32_t mine = order++;
        list.push_back([&ran, mine](const SoundCue&) { ran.push_back(mine); });
    }
    for (const FinishedCallbackList& list : lists)
        StartLoops("/Ambience/Wind", 1, &list);
    // Releasing from the front follows the order of starting, and each release shortens mChannels,
    // which ends the loop.
    while (!AudioManager::mChannels.empty())
        AudioManager::ReleaseChannel(AudioManager::mChannels.front());
    EXPECT_EQ(AudioManager::mFinishedCallbacks.Size(), 32u);
    // Releases only queue their callbacks; they run here, oldest first: of lists 0 to 32, 1 to 32
    // are left.
    AudioManager::RunCallbacks();
    ASSERT_EQ(ran.size(), 32u);
    EXPECT_EQ(ran.front(), 1) << "the first release's callbacks were overwritten";
    EXPECT_EQ(ran.back(), 32);
}

}  // namespace
}  // namespace vel
