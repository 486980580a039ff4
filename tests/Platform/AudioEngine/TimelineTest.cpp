// The timeline of event instances on the manual clock: states, markers at their own positions
// whatever the step, sustain points, loop regions, fade-outs, pauses, jumps, parameters, and the
// life of released instances.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vel::test::audio
{
namespace
{
// One event on the master bus, with the samples it plays.
BankContent OneEvent(const BankEvent& event, std::vector<BankSample> samples = {})
{
    // The event's instruments refer to samples by their index in mSamples, so the order of the
    // vector passed in is part of the event's definition.
    BankContent bank = Bank("Timeline");
    bank.mBuses = {Bus("bus:/", nullptr)};
    bank.mSamples = std::move(samples);
    bank.mEvents = {event};
    return bank;
}

// Drives one event on a system whose time moves only when a test asks. Advance and Mix run the
// audio and with it the play head; Update handles starts, immediate stops, callbacks and the
// removal of released instances. Many of the tests depend on which of the two calls causes a
// change, so the order of these calls matters.
class TimelineFixture : public testing::Test
{
protected:
    Studio::EventInstance Play(const BankEvent& event, std::vector<BankSample> samples = {})
    {
        // The load has to come first, since Start finds the event by its path in the loaded bank.
        // The callback is set after the start but still before the first update, so a test can
        // collect what that update and later ones deliver.
        mSystem.Load(OneEvent(event, std::move(samples)), "Timeline.bank");
        Studio::EventInstance instance = mSystem.Start(IdText(event.mPath.c_str()).c_str());
        EXPECT_EQ(instance.setCallback(EventRecorder::Callback, kEventCallbackAll), kOk);
        return instance;
    }

    // Steps of `step` ms: an update, then the mix; the markers each update delivered, with its time.
    std::vector<std::pair<int32_t, RecordedCallback>> RunMarkers(uint32_t totalMs, uint32_t step)
    {
        std::vector<std::pair<int32_t, RecordedCallback>> markers;
        // The update comes before the advance, so a marker recorded at `ms` was passed while the
        // play head covered the step ending at `ms`. The last advance has no update after it:
        // markers passed in that final step are not returned, though the position has moved on by
        // `step`.
        for (uint32_t ms = 0; ms <= totalMs; ms += step)
        {
            mSystem.Update();
            for (const RecordedCallback& record : mRecorder.Take())
            {
                if (record.mType == kEventCallbackTimelineMarker)
                    markers.emplace_back(int32_t(ms), record);
            }
            mSystem.Advance(step);
        }
        return markers;
    }

    // The clock and the loaded bank belong to this system; the recorder collects the callbacks
    // until Take empties it.
    ManualSystem mSystem;
    EventRecorder mRecorder;
};

BankEvent MarkedEvent()
{
    // The markers are listed out of order on purpose, and two share 1999 ms. Tests that use this
    // event expect them sorted by position, with equal positions kept in the order listed here:
    // Late, then AlsoLate. The length of 2100 ms leaves room for the last pair to be passed before
    // the event ends.
    BankEvent event = Event("event:/Marked");
    event.mLengthMs = 2100;
    event.mMarkers = {BankMarker{"Late", 1999}, BankMarker{"Start", 0}, BankMarker{"Verse", 333},
                      BankMarker{"Chorus", 1001}, BankMarker{"AlsoLate", 1999}};
    return event;
}

TEST_F(TimelineFixture, StartingBecomesPlayingAtTheNextUpdate)
{
    Studio::EventInstance instance = Play(MarkedEvent());
    EXPECT_EQ(StateOf(instance), PlaybackState::Starting);
    // Mixing 30 ms without an update must not move the play head: the start takes effect only in
    // Update, and the time that went by before it is not made up afterwards.
    mSystem.Advance(30);
    EXPECT_EQ(StateOf(instance), PlaybackState::Starting);
    EXPECT_EQ(PositionOf(instance), 0);
    mSystem.Update();
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
    EXPECT_EQ(PositionOf(instance), 0);
    mSystem.Advance(30);
    EXPECT_EQ(PositionOf(instance), 30);
}

TEST_F(TimelineFixture, MarkersArriveWithTheirOwnPositionsWhateverTheStep)
{
    for (uint32_t step : {1u, 7u, 50u})
    {
        // Each step size gets a system and recorder of its own, so no position or pending callback
        // carries over from the step before.
        ManualSystem system;
        EventRecorder recorder;
        system.Load(OneEvent(MarkedEvent()), "Timeline.bank");
        Studio::EventInstance instance = system.Start(IdText("event:/Marked").c_str());
        ASSERT_EQ(instance.setCallback(EventRecorder::Callback, kEventCallbackTimelineMarker), kOk);
        std::vector<std::pair<int32_t, RecordedCallback>> markers;
        // The run goes on to 2200 ms, past the event's 2100, so that even with steps of 50 ms an
        // update follows the passing of the markers at 1999.
        for (uint32_t ms = 0; ms <= 2200; ms += step)
        {
            system.Update();
            for (const RecordedCallback& record : recorder.Take())
                markers.emplace_back(int32_t(ms), record);
            system.Advance(step);
        }
        const std::pair<const char*, int32_t> expected[] = {
            {"Start", 0}, {"Verse", 333}, {"Chorus", 1001}, {"Late", 1999}, {"AlsoLate", 1999}};
        ASSERT_EQ(markers.size(), std::size(expected)) << "step " << step;
        for (size_t i = 0; i < markers.size(); ++i)
        {
            const auto& [deliveredAt, marker] = markers[i];
            EXPECT_EQ(marker.mName, expected[i].first) << "step " << step;
            EXPECT_EQ(marker.mPosition, expected[i].second) << "step " << step;
            // Delivered by the first update after the play head passed it.
            EXPECT_GT(deliveredAt, marker.mPosition) << marker.mName << ", step " << step;
            // Together with the check above this allows exactly one step of delay. With a step of
            // 7, Verse at 333 arrives with the update at 336; with a step of 50, Chorus at 1001
            // arrives at 1050. Start at 0 is not delivered by the update at 0, because the play
            // head has not yet moved beyond it.
            EXPECT_LE(deliveredAt, marker.mPosition + int32_t(step)) << marker.mName << ", step " << step;
            EXPECT_EQ(marker.mInstance, instance);
        }
    }
}

TEST_F(TimelineFixture, ASustainPointHoldsThePlayHeadUntilKeyOff)
{
    BankEvent event = MarkedEvent();
    event.mSustainMs = {400};
    Studio::EventInstance instance = Play(event);
    mSystem.Update();
    // Stopping one millisecond short shows that the state changes at 400 exactly. It changes
    // during the mix, without an update in between.
    mSystem.Advance(399);
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
    mSystem.Advance(1);
    EXPECT_EQ(StateOf(instance), PlaybackState::Sustaining);
    // Half a second of mixing leaves the play head at 400. That time is not saved up either: after
    // the key-off, 100 ms lead to 500 and not further.
    mSystem.Advance(500);
    mSystem.Update();
    EXPECT_EQ(StateOf(instance), PlaybackState::Sustaining);
    EXPECT_EQ(PositionOf(instance), 400);

    EXPECT_EQ(instance.keyOff(), kOk);
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
    mSystem.Advance(100);
    EXPECT_EQ(PositionOf(instance), 500);
    // No sustain point is left ahead at 500, so this second key-off succeeds and changes nothing.
    EXPECT_EQ(instance.keyOff(), kOk);
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
}

TEST_F(TimelineFixture, ALoopRegionRepeatsAndPassesItsMarkersEachTime)
{
    BankEvent event = Event("event:/Looped");
    event.mLengthMs = 1000;
    event.mHasLoop = true;
    event.mLoopStartMs = 200;
    event.mLoopEndMs = 500;
    event.mMarkers = {BankMarker{"InLoop", 300}, BankMarker{"AfterLoop", 700}};
    Studio::EventInstance instance = Play(event);
    // The event would end at 1000 ms without its loop; after more than 2000 ms it must still be
    // playing. AfterLoop at 700 lies behind the loop's end and so is not reached.
    std::vector<std::pair<int32_t, RecordedCallback>> markers = RunMarkers(2000, 10);
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
    // 0 to 500, then 200 to 500 again every 300 ms: the loop marker is passed at 300, 600, ..., 1800.
    ASSERT_EQ(markers.size(), 6u);
    for (const auto& marker : markers)
        EXPECT_EQ(marker.second.mName, "InLoop");
    // The second pass reaches the marker after 600 ms: 500 to the loop's end, then 100 from 200 to
    // 300. At the update of 600 the play head stands on the marker without having passed it, so
    // the update at 610 delivers it.
    EXPECT_EQ(markers[1].first, 610);
    int32_t position = PositionOf(instance);
    // The loop end is exclusive. The run lasts 2010 ms in all: 500 up to the first wrap, then five
    // whole loops of 300, then 10 more, which puts the play head at 210.
    EXPECT_GE(position, 200);
    EXPECT_LT(position, 500);
}

TEST_F(TimelineFixture, StopWithFadeOutStopsExactlyTheFadeOutLater)
{
    BankEvent event = Event("event:/Faded");
    event.mLengthMs = 5000;
    event.mFadeOutMs = 250;
    // The sample lasts only 100 ms, so it is looped to fill the instrument's 5000 ms. A constant
    // level makes the fade itself visible in the mix: 16384 of 32768 is 0.5.
    event.mInstruments = {SampleInstrument(0, 0, 5000, true)};
    Studio::EventInstance instance = Play(event, {Level("Level", 16384, 100)});
    mSystem.Update();
    mSystem.Advance(100);

    EXPECT_EQ(instance.stop(StopMode::AllowFadeOut), kOk);
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopping);
    // One millisecond less than the fade, so the instance can still be seen stopping. The gain
    // falls in a straight line: in the middle of this mix about 124.5 of 250 ms have passed, which
    // leaves about half of 0.5, or 0.25.
    std::vector<float> fade = LeftChannel(mSystem.Mix(249));
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopping);
    EXPECT_NEAR(fade.front(), 0.5f, 1e-3f);
    EXPECT_NEAR(fade[fade.size() / 2], 0.25f, 2e-3f);
    // Sorted when read backwards means that the level never rises from one frame to the next, so a
    // step back up anywhere in the fade would fail here.
    EXPECT_TRUE(std::is_sorted(fade.rbegin(), fade.rend()));
    // The 250th millisecond ends the instance within the mix; no update is needed to finish a
    // fade.
    mSystem.Mix(1);
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
    std::vector<float> after = LeftChannel(mSystem.Mix(10));
    EXPECT_EQ(Rms(after), 0.0);
}

TEST_F(TimelineFixture, StopImmediateStopsAtTheNextUpdate)
{
    BankEvent event = Event("event:/Held");
    event.mLengthMs = 5000;
    event.mFadeOutMs = 250;
    Studio::EventInstance instance = Play(event);
    mSystem.Update();
    EXPECT_EQ(instance.stop(StopMode::Immediate), kOk);
    // An immediate stop is only a request until the next update, unlike the fade-out, which shows
    // as Stopping at once. The event's fade of 250 ms is not used.
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
    mSystem.Update();
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
    // The mode is checked even though the instance has already stopped, so a value outside the
    // enumeration is an error and not a call without effect.
    EXPECT_EQ(instance.stop(static_cast<StopMode>(2)), kErrInvalidParam);
}

TEST_F(TimelineFixture, AReleasedInstanceIsDestroyedByTheUpdateThatFindsItStopped)
{
    BankEvent event = Event("event:/Short");
    event.mInstruments = {SampleInstrument(0)};
    Studio::EventInstance instance = Play(event, {Tone("Blip", 800, 50, 0.5)});
    // Released before its first update, the instance still plays to its end: release only allows
    // the removal once it has stopped.
    EXPECT_EQ(instance.release(), kOk);
    mSystem.Update();
    mSystem.Advance(49);
    mSystem.Update();
    EXPECT_TRUE(instance.isValid());
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
    // The sample ends at 50 ms and the mix sets the state to Stopped, but the handle stays valid
    // until an update removes the instance. After that update each call below must report the
    // invalid handle and not touch the old instance.
    mSystem.Advance(1);
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
    EXPECT_TRUE(instance.isValid());
    mSystem.Update();
    EXPECT_FALSE(instance.isValid());
    PlaybackState state;
    float volume;
    EXPECT_EQ(instance.getPlaybackState(&state), kErrInvalidHandle);
    EXPECT_EQ(instance.setVolume(0.5f), kErrInvalidHandle);
    EXPECT_EQ(instance.getVolume(&volume, nullptr), kErrInvalidHandle);
    EXPECT_EQ(instance.stop(StopMode::Immediate), kErrInvalidHandle);
    EXPECT_EQ(instance.release(), kErrInvalidHandle);
}

TEST_F(TimelineFixture, AnInstanceThatIsNotReleasedOutlivesItsEnd)
{
    BankEvent event = Event("event:/Short");
    event.mInstruments = {SampleInstrument(0)};
    mSystem.Load(OneEvent(event, {Tone("Blip", 800, 20, 0.5)}), "Timeline.bank");
    Studio::EventDescription description;
    ASSERT_EQ(mSystem.mStudio.getEvent(IdText("event:/Short").c_str(), &description), kOk);
    Studio::EventInstance prepared;
    Studio::EventInstance played;
    Studio::EventInstance releasedUnplayed;
    // Three lives side by side: `prepared` is neither started nor released, `played` runs to its
    // end without a release, and `releasedUnplayed` is released without having been started. Only
    // the last may disappear, since it is the only one both stopped and released.
    ASSERT_EQ(description.createInstance(&prepared), kOk);
    ASSERT_EQ(description.createInstance(&played), kOk);
    ASSERT_EQ(description.createInstance(&releasedUnplayed), kOk);
    ASSERT_EQ(played.start(), kOk);
    ASSERT_EQ(releasedUnplayed.release(), kOk);
    for (int i = 0; i < 5; ++i)
    {
        mSystem.Update();
        mSystem.Advance(20);
    }
    EXPECT_TRUE(prepared.isValid());
    EXPECT_EQ(StateOf(prepared), PlaybackState::Stopped);
    EXPECT_TRUE(played.isValid());
    EXPECT_EQ(StateOf(played), PlaybackState::Stopped);
    EXPECT_FALSE(releasedUnplayed.isValid());
    // An instance that sat unused through five updates can still be started.
    EXPECT_EQ(prepared.start(), kOk);
    mSystem.Update();
    EXPECT_EQ(StateOf(prepared), PlaybackState::Playing);
}

TEST_F(TimelineFixture, APausedInstanceHoldsItsPlayHeadAndIsSilent)
{
    BankEvent event = Event("event:/Paused");
    event.mLengthMs = 1000;
    event.mInstruments = {SampleInstrument(0, 0, 1000, true)};
    Studio::EventInstance instance = Play(event, {Level("Level", 8192, 50)});
    mSystem.Update();
    mSystem.Advance(100);
    EXPECT_EQ(instance.setPaused(true), kOk);
    bool paused = false;
    EXPECT_EQ(instance.getPaused(&paused), kOk);
    EXPECT_TRUE(paused);
    // Pausing takes effect without an update, and it is not a playback state: the instance goes on
    // reporting Playing. After the pause the play head goes on from 100, so 10 ms more give 110;
    // the level returns to 8192 of 32768, or 0.25.
    EXPECT_EQ(Rms(mSystem.Mix(200)), 0.0);
    EXPECT_EQ(PositionOf(instance), 100);
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
    EXPECT_EQ(instance.setPaused(false), kOk);
    EXPECT_NEAR(Rms(mSystem.Mix(10)), 0.25, 1e-4);
    EXPECT_EQ(PositionOf(instance), 110);
}

TEST_F(TimelineFixture, ThePausedMasterGroupFreezesEveryTimeline)
{
    BankEvent event = Event("event:/Paused");
    event.mLengthMs = 1000;
    event.mInstruments = {SampleInstrument(0, 0, 1000, true)};
    Studio::EventInstance instance = Play(event, {Level("Level", 8192, 50)});
    mSystem.Update();
    ChannelGroup master;
    ASSERT_EQ(mSystem.mCore.getMasterChannelGroup(&master), kOk);
    // The pause is set on the core system's master group and not on the instance, yet the event's
    // play head has to stop with it. Otherwise the timeline would run ahead of sounds that are not
    // being mixed.
    EXPECT_EQ(master.setPaused(true), kOk);
    EXPECT_EQ(Rms(mSystem.Mix(100)), 0.0);
    EXPECT_EQ(PositionOf(instance), 0);
    EXPECT_EQ(master.setPaused(false), kOk);
    mSystem.Advance(100);
    EXPECT_EQ(PositionOf(instance), 100);
    // Stopping the group ends the sounds below it, and the next update finds the event stopped
    // although its 5 second limit or its own end was not reached.
    EXPECT_EQ(master.stop(), kOk);
    mSystem.Update();
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
}

TEST_F(TimelineFixture, AJumpSkipsTheMarkersBetweenAndPlacesTheInstruments)
{
    BankEvent event = MarkedEvent();
    // The instrument covers 1500 to 1900 ms, so a jump to 1600 lands inside it and has to start
    // its sound, although the play head never crossed 1500.
    BankInstrument late = SampleInstrument(0, 1500, 400);
    event.mInstruments = {late};
    Studio::EventInstance instance = Play(event, {Tone("Ramp", 500, 400, 0.5)});
    mSystem.Update();
    // Drops what the first update delivered, so that the records read later come from the jump
    // alone.
    mRecorder.Take();
    EXPECT_EQ(instance.setTimelinePosition(1600), kOk);
    EXPECT_EQ(PositionOf(instance), 1600);
    EXPECT_GT(Rms(mSystem.Mix(20)), 0.1);
    mSystem.Update();
    std::vector<RecordedCallback> records = mRecorder.Take();
    // Only the sound that the jump started; no marker of 0 to 1600 was passed.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].mType, kEventCallbackSoundPlayed);
    EXPECT_EQ(instance.setTimelinePosition(-1), kErrInvalidParam);
    // A position equal to the length is accepted and ends the event at once, without an update; a
    // negative one is refused.
    EXPECT_EQ(instance.setTimelinePosition(2100), kOk);
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
}

TEST_F(TimelineFixture, ParametersReachTheirTargetsAtTheirSeekSpeed)
{
    BankEvent event = Event("event:/Seeking");
    event.mLengthMs = 5000;
    // The values are minimum, maximum, default and seek speed in units per second. Slow needs 0.75
    // s to get from 0 to 1.5; a speed of 0 means that Instant takes its new value at once.
    event.mParameters = {BankParameter{"Slow", 0.0f, 2.0f, 0.0f, 2.0f},
                         BankParameter{"Instant", 0.0f, 1.0f, 0.0f, 0.0f}};
    Studio::EventInstance instance = Play(event);
    mSystem.Update();
    // The name is found whatever its case: "slow" sets the parameter listed as "Slow".
    EXPECT_EQ(instance.setParameterByName("slow", 1.5f), kOk);
    EXPECT_EQ(instance.setParameterByName("Instant", 9.0f), kOk);
    float value = 0.0f;
    float final = 0.0f;
    // The first output is the value that was asked for, the second the one in effect. The target
    // of 1.5 is therefore visible at once while the effective value is still 0. For Instant the
    // effective value is 1.0, since 9.0 is clamped to its maximum.
    EXPECT_EQ(instance.getParameterByName("Slow", &value, &final), kOk);
    EXPECT_EQ(value, 1.5f);
    EXPECT_EQ(final, 0.0f);
    EXPECT_EQ(instance.getParameterByName("Instant", &value, &final), kOk);
    EXPECT_EQ(final, 1.0f);

    // A little longer than 256 frames of mixing, enough for the seek to have begun but far too
    // short for it to finish: at 2 units per second, 10 ms bring it to about 0.02.
    mSystem.Advance(256 * 1000 / kMixRate + 5);
    EXPECT_EQ(instance.getParameterByName("Slow", &value, &final), kOk);
    EXPECT_GT(final, 0.0f);
    EXPECT_LT(final, 1.5f);
    mSystem.Advance(1000);
    EXPECT_EQ(instance.getParameterByName("Slow", &value, &final), kOk);
    EXPECT_EQ(final, 1.5f);

    // The last argument skips the seek, so the effective value is 0 without any mixing.
    EXPECT_EQ(instance.setParameterByName("Slow", 0.0f, true), kOk);
    EXPECT_EQ(instance.getParameterByName("Slow", &value, &final), kOk);
    EXPECT_EQ(final, 0.0f);
    EXPECT_EQ(instance.setParameterByName("Missing", 1.0f), kErrEventNotFound);
    EXPECT_EQ(instance.getParameterByName("Missing", &value, nullptr), kErrEventNotFound);
    EXPECT_EQ(instance.setParameterByName("Slow", NAN), kErrInvalidParam);
}

TEST_F(TimelineFixture, AnEventOfLengthZeroEndsWithItsLastInstrument)
{
    BankEvent event = Event("event:/OneShot");
    // With no length set, the end comes from the instruments: the second starts at 30 ms and plays
    // the 120 ms sample, so the event ends at 150, not at 120.
    event.mInstruments = {SampleInstrument(0), SampleInstrument(0, 30)};
    Studio::EventInstance instance = Play(event, {Tone("Blip", 800, 120, 0.5)});
    mSystem.Update();
    mSystem.Advance(149);
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
    mSystem.Advance(1);
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
}

TEST_F(TimelineFixture, AConditionPlaysItsInstrumentOnlyWhileTheParameterIsInside)
{
    BankEvent event = Event("event:/Sections");
    event.mLengthMs = 5000;
    event.mParameters = {BankParameter{"Section", 0.0f, 2.0f, 0.0f, 0.0f}};
    BankInstrument gated = SampleInstrument(0, 0, 5000, true);
    // The condition names its parameter by index in mParameters. The range includes its bounds, as
    // 1.0 below is enough to open it.
    gated.mConditionParameter = 0;
    gated.mConditionMinimum = 1.0f;
    gated.mConditionMaximum = 2.0f;
    event.mInstruments = {gated};
    Studio::EventInstance instance = Play(event, {Level("Level", 8192, 100)});
    mSystem.Update();
    EXPECT_EQ(Rms(mSystem.Mix(20)), 0.0);
    EXPECT_EQ(instance.setParameterByName("Section", 1.0f), kOk);
    // These 10 ms are mixed and thrown away, so that the measurement that follows holds only the
    // settled level and not the change itself. The same is done after the condition closes.
    mSystem.Mix(10);
    EXPECT_NEAR(Rms(mSystem.Mix(20)), 0.25, 1e-4);
    EXPECT_EQ(instance.setParameterByName("Section", 0.5f), kOk);
    mSystem.Mix(10);
    EXPECT_EQ(Rms(mSystem.Mix(20)), 0.0);
}

TEST_F(TimelineFixture, StartingAgainRestartsFromTheBeginning)
{
    Studio::EventInstance instance = Play(MarkedEvent());
    mSystem.Update();
    mSystem.Advance(500);
    // Starting an instance that is playing moves it back to 0 at once, but like a first start it
    // waits in Starting for the next update.
    EXPECT_EQ(instance.start(), kOk);
    EXPECT_EQ(StateOf(instance), PlaybackState::Starting);
    EXPECT_EQ(PositionOf(instance), 0);
    mSystem.Update();
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
}

TEST_F(TimelineFixture, PitchSpeedsTheTimeline)
{
    BankEvent event = MarkedEvent();
    event.mPitch = 2.0f;
    Studio::EventInstance instance = Play(event);
    // The event's pitch and the instance's are multiplied: 2.0 times 0.5 runs the timeline at
    // normal speed, so 100 ms move it by 100. With 2.0 times 2.0 the next 100 ms move it by 400,
    // to 500.
    EXPECT_EQ(instance.setPitch(0.5f), kOk);
    mSystem.Update();
    mSystem.Advance(100);
    EXPECT_EQ(PositionOf(instance), 100);
    EXPECT_EQ(instance.setPitch(2.0f), kOk);
    mSystem.Advance(100);
    EXPECT_EQ(PositionOf(instance), 500);
    float pitch = 0.0f;
    float final = 0.0f;
    EXPECT_EQ(instance.getPitch(&pitch, &final), kOk);
    EXPECT_EQ(final, 4.0f);
    EXPECT_EQ(instance.setPitch(17.0f), kErrInvalidParam);
    EXPECT_EQ(instance.setPitch(-1.0f), kErrInvalidParam);
}

}  // namespace
}  // namespace vel::test::audio
