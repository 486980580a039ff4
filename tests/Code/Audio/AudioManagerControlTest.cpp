/*
 * Drives single sounds through the manager's static functions: volume and parameter fades,
 * sources, the listener, ambience distances, focus and voice lines. A test plays a cue by name,
 * passes the returned channel id to the control under test, then checks the result in the
 * manager's maps, in the channel or in the engine itself. Nearly all of that state is static and
 * keyed by channel id, so every test gets its own started session. Time moves only when a test
 * steps the session, which lets a fade be examined before it has advanced.
 */
#include "Code/Audio/AudioChannel3D.h"
#include "Code/Audio/AudioManager.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/ThingTestSupport.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace vel
{
namespace
{

using namespace AudioEngine;

// Audio starts after the base fixture is set up and stops before that is torn down, so the session
// never outlives the world it was started in.
class AudioControlTest : public test::ThingFixture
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

    static SoundCue Cue(const char* name) { return SoundCue(nullptr, HashGuid::Intern(name)); }

    // Reads the position back from the engine, so a test sees what the manager really sent and not
    // what it remembers.
    static Vector ListenerPosition()
    {
        Attributes3D attributes;
        AudioManager::mFmodStudioSystemPtr.getListenerAttributes(0, &attributes, nullptr);
        return attributes.mPosition;
    }

    test::AudioSession mAudio;
};

// Ids are handed out from 1 upwards, so 0 stands for no channel. The getters answer 0 for an
// unknown id, which a caller cannot tell from a channel whose value is 0.
TEST_F(AudioControlTest, IdZeroAndUnknownIdsReachNothing)
{
    EXPECT_EQ(AudioManager::FindChannel(0), nullptr);
    EXPECT_FALSE(AudioManager::StopSound(0, true));
    EXPECT_FALSE(AudioManager::StopSound(12345, false));
    EXPECT_EQ(AudioManager::GetVolume(12345), 0.0f);
    EXPECT_EQ(AudioManager::GetParameter(12345, "Vocals"), 0.0f);
    EXPECT_FALSE(AudioManager::StopSound(Cue("/SFX/Door/Open"))) << "a cue made from a name has no channel";
}

TEST_F(AudioControlTest, FadeOutOfASilentChannelStopsItAtOnce)
{
    const int32_t id = Cue("/SFX/Engine/Loop").Play();
    mAudio.Step(0.01f);
    AudioManager::SetVolume(id, 0.0f);
    // The volume is already at the fade's target, so no volume target is stored and the stop is
    // requested at once. A stored fade would have left the event playing for another second.
    AudioManager::FadeOutSound(id, 1.0f);
    EXPECT_EQ(AudioManager::mVolumeTargets.count(id), 0u);
    // A step of no length lets the engine take up the stop without using up the event's own
    // fade-out, so the state is Stopping and not yet Stopped.
    mAudio.Step(0.0f);
    PlaybackState state = PlaybackState::Playing;
    AudioManager::FindChannel(id)->mEventInstance.getPlaybackState(&state);
    EXPECT_EQ(state, PlaybackState::Stopping) << "stopped with the event's fade-out";
}

TEST_F(AudioControlTest, ARunningFadeKeepsItsPlaceAndAZeroDurationAppliesAtOnce)
{
    const int32_t id = Cue("/SFX/Engine/Loop").Play();
    mAudio.Step(0.01f);
    AudioManager::FadeSound(id, 0.0f, 2.0f, false, false);
    // Volume fades are first come, first served: while the fade to 0 is stored, the one to 1 is
    // ignored. Parameter fades do the opposite and take the latest request.
    AudioManager::FadeSound(id, 1.0f, 0.1f, true, false);
    EXPECT_EQ(AudioManager::mVolumeTargets.at(id).mTarget, 0.0f) << "the second request is dropped";

    const int32_t other = Cue("/SFX/Engine/Loop").Play();
    mAudio.Step(0.01f);
    // With no duration there is no rate to compute, so the volume and the pause asked for by the
    // last argument take effect inside the call. The later step and NaN check guard against a
    // division by the zero duration.
    AudioManager::FadeSound(other, 0.25f, 0.0f, false, true);
    EXPECT_EQ(AudioManager::GetVolume(other), 0.25f);
    EXPECT_TRUE(AudioManager::IsSoundPaused(other));
    EXPECT_EQ(AudioManager::mVolumeTargets.count(other), 0u);
    mAudio.Step(0.25f);
    EXPECT_FALSE(std::isnan(AudioManager::GetVolume(other)));
}

TEST_F(AudioControlTest, ParameterFadesReplaceEachOtherAndCanBeCancelled)
{
    const int32_t id = Cue("/Music/Theme").Play();
    AudioManager::FadeParameter(id, "Section", 2.0f, 1.0f);
    AudioManager::FadeParameter(id, "Section", 1.0f, 0.5f);
    EXPECT_EQ(AudioManager::mValueTargets[id]["Section"].mTarget, 1.0f);
    // No step has run, so Section is still at 0 and the rate is (1.0 - 0.0) / 0.5 = 2.0 per
    // second.
    EXPECT_EQ(AudioManager::mValueTargets[id]["Section"].mRate, 2.0f);
    AudioManager::CancelParameterFade(id, "Section");
    // Cancelling removes the parameter's entry but keeps the channel's empty inner map, so finding
    // the id here does not mean that a fade is running. The count comes first because operator[]
    // would add a missing id.
    EXPECT_EQ(AudioManager::mValueTargets.count(id), 1u);
    EXPECT_TRUE(AudioManager::mValueTargets[id].empty());

    AudioManager::SetSoundCueValue(id, "Vocals", 0.5f);
    EXPECT_EQ(AudioManager::GetSoundCueValue(id, "Vocals"), 0.5f);
    EXPECT_EQ(AudioManager::mSetParameters[id].count("Vocals"), 1u);
}

TEST_F(AudioControlTest, SourcesMoveOnlyFor3DChannelsAndDetachWhereTheThingIs)
{
    const int32_t flat = Cue("/SFX/Engine/Loop").Play();
    // A channel started without a position stays 2D, and giving it a source later does not turn it
    // into a 3D one.
    AudioManager::SetSoundSource(flat, nullptr, Vector2(9.0f, 9.0f));
    EXPECT_FALSE(AudioManager::FindChannel(flat)->mIs3D);

    Thing thing;
    MakeLive(thing, 3);
    thing.SetLocation(Vector2(12.0f, 13.0f));
    const int32_t placed = Cue("/Ambience/Wind").PlayAtPosition(Vector2(1.0f, 2.0f));
    auto* channel = static_cast<AudioChannel3D*>(AudioManager::FindChannel(placed));
    // The cast above is unchecked, so this has to hold before any member of AudioChannel3D is
    // read.
    ASSERT_TRUE(channel->mIs3D);
    AudioManager::SetSoundSource(placed, &thing, Vector2());
    EXPECT_EQ(channel->mSource, &thing);
    thing.SetLocation(Vector2(20.0f, 21.0f));
    // Detaching copies the thing's location at this moment, (20, 21), not the (12, 13) it had when
    // attached. The sound can then play on without the thing.
    AudioManager::DetachSource(&thing);
    EXPECT_EQ(channel->mSource, nullptr);
    EXPECT_EQ(channel->mSourceLocation, Vector2(20.0f, 21.0f));
}

TEST_F(AudioControlTest, TheListenerFollowsALiveThingAndSitsAtItsHeight)
{
    Thing thing;
    MakeLive(thing, 5);
    thing.SetLocation(Vector2(30.0f, 40.0f));
    AudioManager::SetListener(&thing);
    EXPECT_TRUE(AudioManager::IsListener(&thing));
    const Vector position = ListenerPosition();
    // The 2D location (x, y) becomes (x, height, -y) in the engine, so (30, 40) arrives as (30, 0,
    // -40).
    EXPECT_EQ(position.x, 30.0f);
    EXPECT_EQ(position.y, 0.0f) << "the listener height of the settings";
    EXPECT_EQ(position.z, -40.0f);
    thing.SetLocation(Vector2(50.0f, 60.0f));
    // The location is read from the live thing on each query, so the move shows without another
    // SetListener or a step.
    EXPECT_EQ(AudioManager::GetListenerLocation(), Vector2(50.0f, 60.0f));
    const int32_t id = Cue("/SFX/Door/Open").PlayOnThing(&thing);
    EXPECT_FALSE(AudioManager::FindChannel(id)->mIs3D) << "sounds on the listener play in 2D";

    // A dead thing is not followed, but the listener still goes to it.
    Thing dead;
    dead.SetLocation(Vector2(70.0f, 80.0f));
    AudioManager::SetListener(&dead);
    EXPECT_FALSE(AudioManager::IsListener(&dead));
    EXPECT_EQ(ListenerPosition().x, 70.0f);
    EXPECT_EQ(AudioManager::GetListenerLocation(), Vector2(70.0f, 80.0f));

    LogCapture log;
    AudioManager::SetListener(nullptr);
    EXPECT_EQ(AudioManager::GetListenerLocation(), Vector2(70.0f, 80.0f));
    EXPECT_TRUE(log.Contains("SetListener without a thing"));
}

TEST_F(AudioControlTest, AmbienceDistancesAreCappedCachedAndCheckedForUse)
{
    EXPECT_EQ(AudioManager::GetAmbienceMaxDistance(Cue("/Ambience/Wind")), 1600.0f);
    // The 1600 is already stored for this cue, so a cap of 500 set afterwards no longer reaches
    // it.
    ConfigOptions::AmbienceDistanceMax = 500.0f;
    EXPECT_EQ(AudioManager::GetAmbienceMaxDistance(Cue("/Ambience/Wind")), 1600.0f) << "served from the cache";

    test::AssertRecorder asserts;
    EXPECT_EQ(AudioManager::GetAmbienceMaxDistance(Cue("/Ambience/Drip")), 50.0f);
    EXPECT_TRUE(asserts.Saw("Ambience /Ambience/Drip has a MaxDistance of 50.000000 which is too low"));
    // A missing event yields 0 and not an error code, so the assert is the only sign that the name
    // was wrong.
    EXPECT_EQ(AudioManager::GetAmbienceMaxDistance(Cue("/Ambience/Nowhere")), 0.0f);
    EXPECT_TRUE(asserts.Saw("Missing sound: /Ambience/Nowhere"));
    EXPECT_EQ(AudioManager::GetAmbienceMaxDistance(Cue("/Ambience/Drip")), 50.0f);
    EXPECT_EQ(asserts.Count(), 3u) << "a cached distance is not reported again";
}

TEST_F(AudioControlTest, FocusPausesTheGameSoundOnlyWhenAskedTo)
{
    ChannelGroup master;
    ASSERT_EQ(AudioManager::mFmodCoreSystemPtr.getMasterChannelGroup(&master), kOk);
    bool paused = false;
    ConfigOptions::RequireFocusToUpdate = false;
    AudioManager::OnFocusChanged(false);
    master.getPaused(&paused);
    EXPECT_FALSE(paused);
    ConfigOptions::RequireFocusToUpdate = true;
    // The option is consulted when the focus changes. The same call left the master group running
    // a moment ago, while the option was off.
    AudioManager::OnFocusChanged(false);
    master.getPaused(&paused);
    EXPECT_TRUE(paused);
    AudioManager::OnFocusChanged(true);
    master.getPaused(&paused);
    EXPECT_FALSE(paused);
}

TEST_F(AudioControlTest, VoiceLineNamesNeedAnActorAndALoadedBank)
{
    EXPECT_EQ(AudioManager::GetVoiceLineIndex(HashGuid::Intern("/VO/NoActorHere"), HashGuid()), -1);
    EXPECT_EQ(AudioManager::GetVoiceLineIndex(HashGuid::Intern("/SFX/Door/Open"), HashGuid()), -1);
    // The actor is the text between "/VO/" and the underscore. It must match as a whole, since
    // Tessaly is an actor as well and a prefix of this one.
    EXPECT_EQ(AudioManager::GetActorFromCue(HashGuid::Intern("/VO/TessalyField_0134")),
              HashGuid::Intern("TessalyField"));
    EXPECT_TRUE(Cue("/VO/Tessaly_0001").IsVoiceLine()) << "the start-up voice banks are loaded";
    EXPECT_FALSE(Cue("/VO/Tessaly_0999").IsVoiceLine()) << "not a line of the bank";
}

TEST_F(AudioControlTest, ChannelIdsWrapToOneAfterTheLargest)
{
    // The counter has to restart at 1: going past 2147483647 would overflow a signed integer, and
    // 0 means no channel.
    AudioManager::mNextChannelId = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(Cue("/SFX/Door/Open").Play(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Cue("/SFX/Door/Open").Play(), 1);
}

TEST_F(AudioControlTest, AnActorWithAnEventButNoBankIsReportedUnlessAudioIsOnDisplay)
{
    // Narrator is an actor of the settings whose bank is not loaded at start-up.
    ASSERT_EQ(AudioManager::mProgrammerVODescs.count(HashGuid::Intern("Narrator")), 1u);
    test::AssertRecorder asserts;
    EXPECT_EQ(AudioManager::GetVoiceLineIndex(HashGuid::Intern("/VO/Narrator_0001"), HashGuid()), -1);
    EXPECT_TRUE(asserts.Saw("Bank not loaded for character: /VO/Narrator_0001"));
    // The debug display is a set of categories; audio is 8.
    ConfigOptions::DebugDisplay = static_cast<DebugDisplayCategory>(8 | 2);
    // 8 | 2 is 10, so the audio category must be tested as a bit and not by equality. The result
    // is still -1; only the report is held back, and the count stays at 1.
    EXPECT_EQ(AudioManager::GetVoiceLineIndex(HashGuid::Intern("/VO/Narrator_0001"), HashGuid()), -1);
    EXPECT_EQ(asserts.Count(), 1u);
}

TEST_F(AudioControlTest, CleanUpForgetsWhatWasKeyedByTheOldIds)
{
    std::vector<int32_t> ran;
    const FinishedCallbackList callbacks = {[&ran](const SoundCue&) { ran.push_back(1); }};
    const int32_t first = Cue("/SFX/Engine/Loop").Play(&callbacks);
    AudioManager::FadeSound(first, 0.5f, 1.0f, false, false);
    AudioManager::SetSoundCueValue(first, "Any", 1.0f);
    // Releasing the channel does not run its callback but queues it for a later step, so the
    // clean-up below has one to discard.
    AudioManager::ReleaseChannel(AudioManager::FindChannel(first));
    ASSERT_EQ(AudioManager::mFinishedCallbacks.Size(), 1u);
    AudioManager::FadeSound(Cue("/SFX/Engine/Loop").Play(), 0.5f, 1.0f, false, false);

    // Ids start over with the next session. A fade or callback left under id 2 would act on an
    // unrelated new sound, so everything keyed by id has to go.
    AudioManager::CleanUp();
    EXPECT_TRUE(AudioManager::mFinishedCallbacks.IsEmpty()) << "no callback of this start reaches the next";
    EXPECT_TRUE(AudioManager::mVolumeTargets.empty());
    EXPECT_TRUE(AudioManager::mSetParameters.empty());
    mAudio.StartReady();
    // Id 1 is the mixing control again.
    EXPECT_EQ(Cue("/SFX/Engine/Loop").Play(), 2);
    EXPECT_EQ(Cue("/SFX/Engine/Loop").Play(), 3);
    // The step gives any leftover callback or fade its chance to act before the checks.
    mAudio.Step(0.1f);
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(AudioManager::mVolumeTargets.empty()) << "the new channel 2 inherits no fade";
}

}  // namespace
}  // namespace vel
