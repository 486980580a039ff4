// The operations on all sounds at once on the fixture banks: pause, resume and stop all, the full
// reset, the debug solo and the kill commands.
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/World/Camera.h"
#include "Platform/Os/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

using namespace AudioEngine;

// A test begins with only the mixing control playing, as id 1 and at the front of the channel
// list. The first sound a test plays therefore gets id 2 and index 1.
class AudioGlobalTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        ThingFixture::SetUp();
        mAudio.StartReady();
    }
    void TearDown() override
    {
        mAudio.Stop();
        ThingFixture::TearDown();
    }

    // The event loops, so its channel does not end by itself and a missing one must have been
    // stopped by the call under test.
    static int32_t PlayLoop() { return test::AudioSession::Cue("/SFX/Engine/Loop").Play(); }

    // Pausing all sound acts on the engine's master group, so the answer is read there and not
    // from single channels.
    static bool MasterPaused()
    {
        ChannelGroup master;
        AudioManager::mFmodCoreSystemPtr.getMasterChannelGroup(&master);
        bool paused = false;
        master.getPaused(&paused);
        return paused;
    }

    test::AudioSession mAudio;
};

TEST_F(AudioGlobalTest, PauseResumeAndStopAllActOnTheMasterGroupAndLog)
{
    const int32_t first = PlayLoop();
    const int32_t second = PlayLoop();
    mAudio.Step(0.1f);
    LogCapture log;
    AudioManager::PauseAllGameSound();
    EXPECT_TRUE(MasterPaused());
    AudioManager::ResumeAllGameSound();
    EXPECT_FALSE(MasterPaused());
    AudioManager::StopAllGameSound();
    for (const char* line : {"PauseAllGameSound", "ResumeAllGameSound", "StopAllGameSound"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(AudioManager::mChannels.front(), AudioManager::mMixingChannel) << "the mix goes on, first as ever";
    // Stopping everything ends the mixing control as well, and a new one is started within the
    // call. Ids 1 to 3 went to the old control and the two loops, so the new one has 4.
    EXPECT_EQ(AudioManager::GetMixingChannelId(), 4);
    mAudio.Step(0.1f);
    EXPECT_EQ(AudioManager::FindChannel(first), nullptr);
    EXPECT_EQ(AudioManager::FindChannel(second), nullptr);
    EXPECT_EQ(AudioManager::GetChannelCount(), 1);
    EXPECT_FALSE(AudioManager::mMixingChannel->IsPaused());
}

TEST_F(AudioGlobalTest, WhileDisabledTheGlobalControlsDoNothingButTheirCallsAreSeen)
{
    mAudio.Stop();
    std::vector<std::string> calls;
    // The recorder sees a call before the manager checks whether it is enabled, so all four appear
    // in order. The log line of PauseAllGameSound comes after that check and is absent, while
    // ResetAll logs either way.
    AudioManager::sCallRecorder = RecordInto(calls);
    LogCapture log;
    AudioManager::PauseAllGameSound();
    AudioManager::StopAllGameSound();
    AudioManager::ApplyVolumes();
    AudioManager::ResetAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"PauseAllGameSound", "StopAllGameSound", "ApplyVolumes", "ResetAll"}));
    EXPECT_FALSE(log.Contains("PauseAllGameSound"));
    EXPECT_TRUE(log.Contains("AudioManager.reset, excludeId = -1, fullWipe = true"));
    EXPECT_EQ(AudioManager::GetMixingChannelId(), 0) << "not started while disabled";
}

TEST_F(AudioGlobalTest, AfterAResetOnlyTheReleasedChannelsCallbacksRun)
{
    std::vector<std::string> ran;
    const FinishedCallbackList pending = {[&ran](const SoundCue&) { ran.push_back("pending"); }};
    const FinishedCallbackList released = {[&ran](const SoundCue&) { ran.push_back("released"); }};
    const int32_t done = test::AudioSession::Cue("/SFX/Door/Open").Play(&pending);
    // This channel is released before the reset, so its callback is already waiting in the queue.
    // The loop below is still live and is released by the reset itself.
    AudioManager::ReleaseChannel(AudioManager::FindChannel(done));
    ASSERT_EQ(AudioManager::mFinishedCallbacks.Size(), 1u);
    test::AudioSession::Cue("/SFX/Engine/Loop").Play(&released);
    AudioManager::mBudgetWarningShown = true;

    // The reset empties the queue before it releases the live channels. In the reverse order the
    // callback of the loop would be lost too.
    AudioManager::ResetAll();
    EXPECT_TRUE(ran.empty()) << "nothing runs during the reset";
    EXPECT_FALSE(AudioManager::mBudgetWarningShown);
    EXPECT_EQ(AudioManager::mLastListenerLocation, Vector2(0.0f, 0.0f));
    ASSERT_EQ(AudioManager::GetChannelCount(), 1);
    EXPECT_EQ(AudioManager::mChannels.front(), AudioManager::mMixingChannel);
    mAudio.Step(0.0f);
    // Callbacks queued by the reset run in the next step, even one of no length.
    EXPECT_EQ(ran, std::vector<std::string>{"released"});
}

TEST_F(AudioGlobalTest, ASoloPausesAllButTheMixingControlAndTheSoloedChannel)
{
    const int32_t other = PlayLoop();
    const int32_t soloed = PlayLoop();
    ConfigOptions::MasterVolume = 0.0f;
    AudioManager::SoloChannel(soloed);
    EXPECT_TRUE(AudioManager::IsSoloActive());
    EXPECT_TRUE(AudioManager::IsSoundPaused(other));
    EXPECT_FALSE(AudioManager::IsSoundPaused(soloed));
    EXPECT_FALSE(AudioManager::mMixingChannel->IsPaused());
    EXPECT_FLOAT_EQ(ConfigOptions::MasterVolume, 1.0f) << "raised so that the solo is heard";

    // Ending the solo undoes all of it: the volume returns to the recorded 0, the other loop
    // resumes and the soloed one is stopped.
    AudioManager::EndSolo();
    EXPECT_FALSE(AudioManager::IsSoloActive());
    EXPECT_FLOAT_EQ(ConfigOptions::MasterVolume, 0.0f);
    EXPECT_FALSE(AudioManager::IsSoundPaused(other));
    mAudio.Step(0.1f);
    EXPECT_EQ(AudioManager::FindChannel(soloed), nullptr) << "the soloed channel stopped at once";
}

TEST_F(AudioGlobalTest, ASoloOfNoLiveChannelRecordsTheMasterVolumeAndChangesNothing)
{
    const int32_t playing = PlayLoop();
    ConfigOptions::MasterVolume = 0.4f;
    AudioManager::SoloChannel(9999);
    // The volume is recorded before the channel is looked up, so a recorded value does not mean
    // that a solo is active.
    EXPECT_FLOAT_EQ(AudioManager::mSavedMasterVolume, 0.4f);
    EXPECT_FALSE(AudioManager::IsSoloActive());
    EXPECT_FALSE(AudioManager::IsSoundPaused(playing));
    AudioManager::SoloChannel(0);
    EXPECT_FALSE(AudioManager::IsSoloActive());
}

TEST_F(AudioGlobalTest, EndingASoloWhileTheWorldIsPausedPausesAllSound)
{
    ConfigOptions::PauseSoundsWhenPaused = true;
    mWorld->mIsPaused = true;
    AudioManager::SoloChannel(PlayLoop());
    // Ending a solo normally lets the other sounds go on. Here the world is paused and the option
    // is on, so the master group ends up paused instead.
    AudioManager::EndSolo();
    EXPECT_TRUE(MasterPaused());
}

TEST_F(AudioGlobalTest, AResetDuringASoloEndsItSoLaterSoundsAreNotMuted)
{
    ConfigOptions::MasterVolume = 0.0f;
    AudioManager::SoloChannel(PlayLoop());
    ASSERT_FLOAT_EQ(ConfigOptions::MasterVolume, 1.0f);
    // The reset must end the solo and not just release its channel. Otherwise the volume would
    // stay at the raised 1 and new sounds would be held back for a channel that is gone.
    AudioManager::ResetAll();
    EXPECT_FALSE(AudioManager::IsSoloActive());
    EXPECT_FLOAT_EQ(ConfigOptions::MasterVolume, 0.0f);
}

TEST_F(AudioGlobalTest, TheKillCommandsStopTheChannelAtIndexOneOrTwoWhenThereIsOne)
{
    const int32_t first = PlayLoop();
    // Index 0 is the mixing control and index 1 the loop, so there is nothing at index 2 and the
    // call has no effect.
    AudioManager::KillChannelTwo();
    mAudio.Step(0.5f);
    EXPECT_NE(AudioManager::FindChannel(first), nullptr) << "only two live channels: nothing at index 2";
    AudioManager::KillChannelOne();
    // The kill lets the event fade out, so the channel goes away only after some time. Four steps
    // of 0.1 give it 0.4 seconds.
    for (int step = 0; step < 4; ++step)
        mAudio.Step(0.1f);
    EXPECT_EQ(AudioManager::FindChannel(first), nullptr) << "stopped after its fade-out";
    EXPECT_EQ(AudioManager::GetMixingChannelId(), 1);
}

TEST_F(AudioGlobalTest, ClearListenerPlacesTheListenerAtTheCamera)
{
    Thing thing;
    MakeLive(thing, 4);
    thing.SetLocation(Vector2(300.0f, 200.0f));
    AudioManager::SetListener(&thing);
    AudioManager::ClearListener();
    EXPECT_FALSE(AudioManager::IsListener(&thing));
    // Clearing does not leave the listener at the thing's last place, (300, 200), but moves it to
    // the camera.
    EXPECT_EQ(AudioManager::mLastListenerLocation, Camera::Instance().GetLocation());
}

}  // namespace
}  // namespace vel
