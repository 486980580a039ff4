/*
 * Checks how 2D and 3D audio channels follow their event instances: starting, panning, sending
 * positions, stopping and going back to their pool. Most tests play a cue, look the channel up by
 * the id that Play returns, and step the session so that the manager updates it. Where a channel
 * has to be seen after its event stopped, the tests update the studio system alone, because the
 * manager's own update would release the channel.
 */
#include "Code/Audio/AudioChannel.h"

#include "Code/Audio/AudioChannel2D.h"
#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Things/ThingTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

using namespace AudioEngine;

class AudioChannelTest : public test::ThingFixture
{
protected:
    // The base fixture comes up first and goes down last, so that things used as sound sources can
    // be set up and torn down around a running session.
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

    static SoundCue Cue(const char* name) { return SoundCue(nullptr, HashGuid::Intern(name)); }

    // Reads the position back from the event instance and not from the channel's own fields, so
    // the tests see what was really sent to the engine.
    static Vector SentPosition(const AudioChannel* channel)
    {
        Attributes3D attributes;
        channel->mEventInstance.get3DAttributes(&attributes);
        return attributes.mPosition;
    }

    test::AudioSession mAudio;
};

TEST_F(AudioChannelTest, A2DChannelPansAs2DOnceItsEventRuns)
{
    const int32_t id = Cue("/SFX/Engine/Loop").Play();
    // The cast is unchecked and holds only because this event plays as 2D. A 3D event would give a
    // channel of the other class.
    auto* channel = static_cast<AudioChannel2D*>(AudioManager::FindChannel(id));
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->mStarted);
    EXPECT_TRUE(channel->mPanFixPending);
    EXPECT_EQ(channel->mCue.mChannel, channel) << "the channel's own cue points back to it";
    mAudio.Step(0.01f);  // the event starts running
    // The pan can be fixed only once the event has a channel group, which it gets when it runs.
    // The first step starts it and the second lets the channel apply the fix.
    mAudio.Step(0.01f);
    EXPECT_FALSE(channel->mPanFixPending);
    ChannelGroup group;
    ASSERT_EQ(channel->mEventInstance.getChannelGroup(&group), kOk);
    DSP panner;
    ASSERT_EQ(group.getDSP(0, &panner), kOk);
    // Starts at 1, the fully 3D end of the range, so a failed read cannot pass for the expected 0,
    // which is plain 2D panning.
    float blend = 1.0f;
    panner.getParameterFloat(kPanDsp3DPanBlend, &blend);
    EXPECT_EQ(blend, 0.0f);
}

TEST_F(AudioChannelTest, A3DChannelSendsItsSourceOnlyWhenItMoves)
{
    Thing source;
    MakeLive(source, 7);
    source.SetLocation(Vector2(30.0f, 40.0f));
    const int32_t id = Cue("/Ambience/Wind").PlayOnThing(&source);
    auto* channel = static_cast<AudioChannel3D*>(AudioManager::FindChannel(id));
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->mIs3D);
    // Game coordinates lie flat in the engine's space: x stays x, height is 0 and y becomes
    // negative z, so (30, 40) is sent as (30, 0, -40).
    const Vector sent = SentPosition(channel);
    EXPECT_EQ(sent.x, 30.0f);
    EXPECT_EQ(sent.y, 0.0f);
    EXPECT_EQ(sent.z, -40.0f);

    // A move by a single unit has to reach the instance on the next step, and the channel
    // remembers the location it sent last.
    source.SetLocation(Vector2(31.0f, 40.0f));
    mAudio.Step(0.01f);
    EXPECT_EQ(SentPosition(channel).x, 31.0f);
    EXPECT_EQ(channel->mSourceLocation, Vector2(31.0f, 40.0f));
}

TEST_F(AudioChannelTest, APreparedChannelLivesUntilResumedAndAPersistentOneOutlivesItsEvent)
{
    // Five steps of 0.1 s are far longer than the 30 ms click. The channel is still there
    // afterwards only because its event has not started, and it does not count towards the sounds
    // started in a step.
    const int32_t prepared = AudioManager::PrepareSound(Cue("/GUI/Click"), nullptr, Vector2(), true);
    for (int step = 0; step < 5; ++step)
        mAudio.Step(0.1f);
    ASSERT_NE(AudioManager::FindChannel(prepared), nullptr);
    EXPECT_FALSE(AudioManager::FindChannel(prepared)->mStarted);
    EXPECT_EQ(AudioManager::mSoundsStartedThisStep, 0);
    AudioManager::ResumeSound(prepared);
    EXPECT_TRUE(AudioManager::FindChannel(prepared)->mStarted);
    for (int step = 0; step < 5; ++step)
        mAudio.Step(0.1f);
    EXPECT_EQ(AudioManager::FindChannel(prepared), nullptr) << "a 30 ms click ends";

    // A persistent channel stays alive after its event stopped, as long as its instance is valid.
    Studio::EventDescription description;
    Studio::EventInstance instance;
    ASSERT_EQ(AudioManager::mFmodStudioSystemPtr.getEvent("event:/SFX/Engine/Loop", &description), kOk);
    ASSERT_EQ(description.createInstance(&instance), kOk);
    // This channel is set up by hand, with 500 as its id, so that the test can call Update itself
    // and read the result: true keeps a channel, false means it is finished.
    AudioChannel2D* persistent = AudioManager::AllocateChannel2D();
    SoundCue cue = Cue("/SFX/Engine/Loop");
    persistent->Init(&cue, instance, 500);
    persistent->mPersistent = true;
    persistent->mStarted = true;
    instance.start();
    // Only the studio system is updated from here on, which keeps the manager from handling the
    // channel between the checks.
    AudioManager::mFmodStudioSystemPtr.update();
    instance.stop(StopMode::Immediate);
    AudioManager::mFmodStudioSystemPtr.update();
    EXPECT_TRUE(persistent->Update());
    // Releasing the stopped instance makes its handle invalid after the next update, and that ends
    // even a persistent channel.
    instance.release();
    AudioManager::mFmodStudioSystemPtr.update();
    EXPECT_FALSE(persistent->Update());
    persistent->Release();
}

TEST_F(AudioChannelTest, StoppedChannelsReadVolumeMinusOneAndStopOnlyOnce)
{
    const int32_t id = Cue("/SFX/Engine/Loop").Play();
    AudioChannel* channel = AudioManager::FindChannel(id);
    mAudio.Step(0.01f);
    EXPECT_EQ(channel->GetVolume(), 1.0f);
    EXPECT_TRUE(channel->Stop(true));
    // Time and the studio system move on without the manager's update, so the pointer taken above
    // still refers to this channel.
    mAudio.Advance(0.01f);
    AudioManager::mFmodStudioSystemPtr.update();
    EXPECT_EQ(channel->GetVolume(), -1.0f);
    EXPECT_FALSE(channel->Stop(true)) << "nothing left to stop";
}

TEST_F(AudioChannelTest, ChannelsReportBadSourcesAndReleaseOnlyOnce)
{
    test::AssertRecorder asserts;
    AudioChannel3D* channel = AudioManager::AllocateChannel3D();
    SoundCue cue = Cue("/Ambience/Wind");
    // Neither call gets a usable source: the zero location counts as unset and the thing is null.
    // Both are reported, yet the channel keeps its single slot and still has to be released.
    channel->InitAtLocation(&cue, Studio::EventInstance(), Vector2(0.0f, 0.0f), 99);
    EXPECT_TRUE(asserts.Saw("sourceLocation != Vector2(0.0f)"));
    channel->InitOnThing(&cue, Studio::EventInstance(), nullptr, 99);
    EXPECT_TRUE(asserts.Saw("source != nullptr && \"Source is nullptr\""));
    EXPECT_EQ(AudioManager::GetChannels3DInUse(), 1u);
    channel->Release();
    // Release marks the channel with id -1 and a flag, and the flag is what makes the second call
    // do nothing. Freeing twice would hand the same slot to two sounds.
    EXPECT_EQ(channel->mId, -1);
    EXPECT_TRUE(channel->mReleased);
    channel->Release();
    EXPECT_EQ(AudioManager::GetChannels3DInUse(), 0u);
    EXPECT_EQ(asserts.Count(), 2u) << "the second release does not free the slot twice";
}

}  // namespace
}  // namespace vel
