// Event callbacks: queued by the timeline, delivered in order by Studio::System::update and only
// there, filtered by the instance's mask, free to call the layer; programmer sounds and their
// create and destroy callbacks.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include "Platform/Os/LogCapture.h"

#include <gtest/gtest.h>

namespace vel::test::audio
{
namespace
{
// Plays small events on a system moved by hand and compares the callbacks that come back. The
// fixture builds one bank for the tests; Create ties a callback and a mask to a new instance, Mix
// or Advance moves the timeline and queues callbacks, and Update delivers them to the recorder,
// whose Take returns the records and empties it. Callbacks are plain functions, so what they share
// with a test lies in static variables. This flag is true between the pre-update and post-update
// callbacks of the studio system.
bool sInsideUpdate = false;
// Counts event callbacks that came while the flag above was false; a test expects it to stay 0.
int sCallbacksOutsideUpdate = 0;

Result TrackUpdate(Studio::System, uint32_t type, void*)
{
    // The function is registered for the pre-update and post-update types, so a type other than
    // the first means that the update is over.
    sInsideUpdate = type == kStudioCallbackPreUpdate;
    return kOk;
}

class EventCallbackFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        BankContent bank = Bank("Callbacks");
        bank.mBuses = {Bus("bus:/", nullptr)};
        // Instruments name samples by their place in this list: 0 is Blip, 1 is Level.
        bank.mSamples = {Tone("Blip", 700, 40, 0.5), Level("Level", 8192, 100)};
        BankEvent marked = Event("event:/Marked");
        marked.mLengthMs = 1000;
        // Blip starts at 0 ms and Level at 25 ms, after the last marker, which fixes the order the
        // tests expect.
        marked.mInstruments = {SampleInstrument(0), SampleInstrument(1, 25)};
        // Listed out of order on purpose: they must arrive by position, not by their place in the
        // list.
        marked.mMarkers = {BankMarker{"Ten", 10}, BankMarker{"Zero", 0}, BankMarker{"Twenty", 20}};
        // The 0.25 is the starting value that StopReleaseAndRead expects; a float holds it
        // exactly, so a plain comparison will do.
        marked.mParameters = {BankParameter{"Mood", 0.0f, 1.0f, 0.25f, 0.0f}};
        BankEvent voice = Event("event:/Voice");
        voice.mInstruments = {ProgrammerInstrument()};
        BankEvent lateVoice = Event("event:/LateVoice");
        lateVoice.mInstruments = {ProgrammerInstrument(10)};
        BankEvent ticking = Event("event:/Ticking");
        ticking.mLengthMs = 10;
        ticking.mHasLoop = true;
        ticking.mLoopStartMs = 0;
        // The loop returns to 0 after each millisecond, so the marker at 0 fires once per
        // millisecond and the event never gets to its end at 10 ms.
        ticking.mLoopEndMs = 1;
        ticking.mMarkers = {BankMarker{"Tick", 0}};
        bank.mEvents = {marked, voice, lateVoice, ticking};
        mSystem.Load(bank, "Callbacks.bank");
        // Static values survive from one test to the next, so they are reset before the first
        // callback can come.
        sInsideUpdate = false;
        sCallbacksOutsideUpdate = 0;
        ASSERT_EQ(mSystem.mStudio.setCallback(TrackUpdate, kStudioCallbackPreUpdate | kStudioCallbackPostUpdate), kOk);
    }

    // Sets the callback before the caller starts the instance, so the callbacks of the first
    // update are not missed. The checks are EXPECT because ASSERT can't be used in a function that
    // returns a value.
    Studio::EventInstance Create(const char* path, Studio::EventCallback callback, uint32_t mask)
    {
        Studio::EventDescription description;
        Studio::EventInstance instance;
        EXPECT_EQ(mSystem.mStudio.getEvent(IdText(path).c_str(), &description), kOk);
        EXPECT_EQ(description.createInstance(&instance), kOk);
        EXPECT_EQ(instance.setCallback(callback, mask), kOk);
        return instance;
    }

    Sound VoiceBankSound(const std::vector<BankSample>& lines)
    {
        VoiceBankContent bank;
        bank.mLines = lines;
        // The name is fixed, so a second call within one test would write over the first file.
        std::string path = mSystem.Folder().File("Lines.fsb");
        WriteBytes(path, WriteVoiceBankFile(bank));
        CreateSoundExInfo info;
        Sound sound;
        EXPECT_EQ(mSystem.mCore.createSound(path.c_str(), kMode2D | kModeCreateCompressedSample, &info, &sound), kOk);
        return sound;
    }

    ManualSystem mSystem;
    EventRecorder mRecorder;
};

Result RecordInsideUpdate(uint32_t type, Studio::EventInstance instance, void* parameters)
{
    // Counts before recording, so a callback at the wrong time is noticed even where its record
    // looks right.
    sCallbacksOutsideUpdate += sInsideUpdate ? 0 : 1;
    return EventRecorder::Callback(type, instance, parameters);
}

TEST_F(EventCallbackFixture, CallbacksArriveInOrderAndOnlyInsideUpdate)
{
    Studio::EventInstance instance = Create("event:/Marked", RecordInsideUpdate, kEventCallbackAll);
    ASSERT_EQ(instance.start(), kOk);
    // The instance has not passed an update yet, so these 50 ms neither move its timeline nor
    // queue anything.
    mSystem.Mix(50);
    EXPECT_TRUE(mRecorder.Take().empty());
    mSystem.Update();
    std::vector<RecordedCallback> records = mRecorder.Take();
    // This update starts the event and delivers Blip. The marker at 0 follows once the timeline
    // moves.
    EXPECT_EQ(records.size(), 1u);
    // 30 ms pass the markers at 0, 10 and 20 and the start of Level at 25, so four more callbacks
    // wait for the next update.
    mSystem.Mix(30);
    EXPECT_TRUE(mRecorder.Take().empty());
    mSystem.Update();
    // Both batches go into one list, so the order is checked across the two updates as well.
    for (const RecordedCallback& record : mRecorder.Take())
        records.push_back(record);
    EXPECT_EQ(sCallbacksOutsideUpdate, 0);

    std::vector<std::string> seen;
    for (const RecordedCallback& record : records)
    {
        EXPECT_EQ(record.mInstance, instance);
        seen.push_back(std::to_string(record.mType) + ":" + record.mName + ":" + std::to_string(record.mPosition));
    }
    // 8192 stands before sample names and 2048 before marker names. Level shows 0 although it
    // starts at 25 ms: the position has a meaning for markers alone.
    const std::vector<std::string> expected = {"8192:Blip:0", "2048:Zero:0", "2048:Ten:10", "2048:Twenty:20",
                                               "8192:Level:0"};
    EXPECT_EQ(seen, expected);
}

TEST_F(EventCallbackFixture, TheMaskFiltersAndSetCallbackReplaces)
{
    Studio::EventInstance instance = Create("event:/Marked", EventRecorder::Callback, kEventCallbackTimelineMarker);
    ASSERT_EQ(instance.start(), kOk);
    mSystem.Update();
    mSystem.Advance(15);
    mSystem.Update();
    std::vector<RecordedCallback> records = mRecorder.Take();
    // 15 ms pass the markers at 0 and 10; Blip also started but is kept out by the mask.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].mName, "Zero");

    // Queued under the old mask, delivered to what is set when the update runs.
    mSystem.Advance(15);
    ASSERT_EQ(instance.setCallback(EventRecorder::Callback, kEventCallbackSoundPlayed), kOk);
    mSystem.Update();
    // Neither comes through: the marker fails the new mask, and Level failed the old one when it
    // would have been queued. A callback has to pass both.
    EXPECT_TRUE(mRecorder.Take().empty());
    // A null callback is accepted whatever the mask says, and it switches delivery off.
    ASSERT_EQ(instance.setCallback(nullptr, kEventCallbackAll), kOk);
    mSystem.Advance(10);
    mSystem.Update();
    EXPECT_TRUE(mRecorder.Take().empty());
}

Result StopReleaseAndRead(uint32_t type, Studio::EventInstance instance, void* parameters)
{
    float value = 0.0f;
    EXPECT_EQ(instance.getParameterByName("Mood", &value, nullptr), kOk);
    EXPECT_EQ(value, 0.25f);
    EXPECT_EQ(instance.stop(StopMode::Immediate), kOk);
    // The handle must outlive this call, since the recorder still receives the instance on the
    // next line.
    EXPECT_EQ(instance.release(), kOk);
    return EventRecorder::Callback(type, instance, parameters);
}

TEST_F(EventCallbackFixture, ACallbackMayStopAndReleaseItsOwnInstance)
{
    Studio::EventInstance instance = Create("event:/Marked", StopReleaseAndRead, kEventCallbackSoundPlayed);
    ASSERT_EQ(instance.start(), kOk);
    mSystem.Update();
    EXPECT_EQ(mRecorder.Take().size(), 1u);
    // A release from inside a callback waits: the instance lives through the running update and
    // goes away in the next one.
    EXPECT_TRUE(instance.isValid());
    mSystem.Update();
    EXPECT_FALSE(instance.isValid());
}

// A callback is given the instance but not the system, so the test leaves a handle here for it.
Studio::System sNestedSystem;
// Starts as kOk, so the refusal seen by the test must come from the nested call.
Result sNestedUpdate = kOk;

Result UpdateFromCallback(uint32_t type, Studio::EventInstance instance, void* parameters)
{
    sNestedUpdate = sNestedSystem.update();
    return EventRecorder::Callback(type, instance, parameters);
}

TEST_F(EventCallbackFixture, UpdateFromACallbackIsRefused)
{
    sNestedSystem = mSystem.mStudio;
    Studio::EventInstance instance = Create("event:/Marked", UpdateFromCallback, kEventCallbackSoundPlayed);
    ASSERT_EQ(instance.start(), kOk);
    mSystem.Update();
    EXPECT_EQ(sNestedUpdate, kErrBadCommand);
    mSystem.Update();
}

TEST_F(EventCallbackFixture, AProgrammerInstrumentPlaysTheSubSoundItIsGiven)
{
    mRecorder.mGiveSound = true;
    mRecorder.mSound = VoiceBankSound({Tone("LINE_0001", 300, 30, 0.5), Level("LINE_0002", 8192, 80)});
    // Index 1 is the constant line of 80 ms. If index 0 were played instead, the sound would end
    // after 30 ms and the level below would be wrong.
    mRecorder.mSubsoundIndex = 1;
    Studio::EventInstance instance = Create("event:/Voice", EventRecorder::Callback,
                                            kEventCallbackCreateProgrammerSound | kEventCallbackDestroyProgrammerSound);
    ASSERT_EQ(instance.start(), kOk);
    mSystem.Update();
    std::vector<RecordedCallback> created = mRecorder.Take();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].mType, kEventCallbackCreateProgrammerSound);
    // The line must sound from the first millisecond: one silent millisecond in 79 would give 0.25
    // * sqrt(78 / 79), about 0.2484, well outside the tolerance.
    EXPECT_NEAR(Rms(mSystem.Mix(79)), 0.25, 1e-4);
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
    mSystem.Mix(1);
    // The event of length 0 lasts as long as its line.
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
    // The line ended while mixing, but its destroy callback is held until this update.
    mSystem.Update();
    std::vector<RecordedCallback> destroyed = mRecorder.Take();
    ASSERT_EQ(destroyed.size(), 1u);
    EXPECT_EQ(destroyed[0].mType, kEventCallbackDestroyProgrammerSound);
}

TEST_F(EventCallbackFixture, AProgrammerInstrumentGivenNoSoundIsSilent)
{
    Studio::EventInstance instance = Create("event:/Voice", EventRecorder::Callback,
                                            kEventCallbackCreateProgrammerSound | kEventCallbackDestroyProgrammerSound);
    ASSERT_EQ(instance.start(), kOk);
    mSystem.Update();
    // With no sound and a length of 0 the event has nothing to wait for and ends in its first
    // update.
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
    EXPECT_EQ(Rms(mSystem.Mix(10)), 0.0);
    mSystem.Update();
    std::vector<RecordedCallback> records = mRecorder.Take();
    // The destroy callback comes even though no sound was given, so a handler has to cope with a
    // pair that has none.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].mType, kEventCallbackCreateProgrammerSound);
    EXPECT_EQ(records[1].mType, kEventCallbackDestroyProgrammerSound);
}

TEST_F(EventCallbackFixture, AProgrammerInstrumentThatCannotAskIsSilent)
{
    // The mask leaves out the create type, so nobody can be asked for a sound; no destroy callback
    // is owed either.
    Studio::EventInstance instance = Create("event:/Voice", EventRecorder::Callback, kEventCallbackSoundPlayed);
    ASSERT_EQ(instance.start(), kOk);
    mSystem.Update();
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
    EXPECT_TRUE(mRecorder.Take().empty());
}

TEST_F(EventCallbackFixture, AnInstrumentThatEndsBeforeItsSoundArrivesOwesTheDestroyCallback)
{
    mRecorder.mGiveSound = true;
    mRecorder.mSound = VoiceBankSound({Tone("LINE_0001", 300, 30, 0.5)});
    mRecorder.mSubsoundIndex = 0;
    Studio::EventInstance instance = Create("event:/LateVoice", EventRecorder::Callback,
                                            kEventCallbackCreateProgrammerSound | kEventCallbackDestroyProgrammerSound);
    ASSERT_EQ(instance.start(), kOk);
    mSystem.Update();
    // The instrument starts at 10 ms and asks for its sound; the instance stops before the update
    // that delivers the question.
    mSystem.Advance(20);
    ASSERT_EQ(instance.stop(StopMode::Immediate), kOk);
    mSystem.Update();
    std::vector<RecordedCallback> first = mRecorder.Take();
    // The question is still put after the stop, and the sound given in answer is handed back one
    // update later, not in the same one.
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].mType, kEventCallbackCreateProgrammerSound);
    mSystem.Update();
    std::vector<RecordedCallback> second = mRecorder.Take();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].mType, kEventCallbackDestroyProgrammerSound);
}

Sound sPlayedSound;

Result CapturePlayedSound(uint32_t type, Studio::EventInstance, void* parameters)
{
    // The type decides what the parameters point to, so it is tested before the cast. The handle
    // is copied out, because the test reads it after the update.
    if (type == kEventCallbackSoundPlayed)
        sPlayedSound = *static_cast<Sound*>(parameters);
    return kOk;
}

TEST_F(EventCallbackFixture, TheSoundOfASoundPlayedCallbackNamesTheSampleAndBelongsToTheBank)
{
    Studio::EventInstance instance = Create("event:/Marked", CapturePlayedSound, kEventCallbackSoundPlayed);
    ASSERT_EQ(instance.start(), kOk);
    mSystem.Update();
    char name[16];
    EXPECT_EQ(sPlayedSound.getName(name, sizeof(name)), kOk);
    EXPECT_STREQ(name, "Blip");
    // The sample is part of the loaded bank, so whoever gets the handle may read from it but not
    // release it.
    EXPECT_EQ(sPlayedSound.release(), kErrBadCommand);
    // Room for two characters and the closing zero: Blip is cut to Bl and still ends properly,
    // along with the error.
    char shortName[3];
    EXPECT_EQ(sPlayedSound.getName(shortName, sizeof(shortName)), kErrTruncated);
    EXPECT_STREQ(shortName, "Bl");
}

TEST_F(EventCallbackFixture, CallbacksBeyondTheQueuesCapacityAreDroppedWithAWarning)
{
    Studio::EventInstance instance = Create("event:/Ticking", EventRecorder::Callback, kEventCallbackTimelineMarker);
    ASSERT_EQ(instance.start(), kOk);
    mSystem.Update();
    // One marker per millisecond queues 100 more than the queue can hold, with no update in
    // between to empty it.
    mSystem.Advance(kMaxPendingCallbacks + 100);
    // Created after the queue has overflowed and still sees the warning, so the warning is written
    // by the update and not at the moment of the loss.
    LogCapture log;
    mSystem.Update();
    EXPECT_EQ(mRecorder.Take().size(), size_t(kMaxPendingCallbacks));
    EXPECT_TRUE(log.Contains("event callbacks were dropped"));
}

}  // namespace
}  // namespace vel::test::audio
