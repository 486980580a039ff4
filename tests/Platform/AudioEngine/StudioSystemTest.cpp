// The Studio system: bank loading and its results, sample data states, paths and identifiers,
// what unloading and releasing leave behind, the error and debug reports and the settings kept.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include "Platform/Os/LogCapture.h"
#include "Support/WaitFor.h"

#include <cstring>
#include <gtest/gtest.h>

namespace vel::test::audio
{
namespace
{
// Drives the Studio system through whole scenarios on banks built in memory, written to a
// temporary folder and loaded back from disk. Most scenarios start from the bank built here: one
// sample, a root bus with a Music bus at half volume below it, and one event that plays sample 0
// through that bus. Because its identifiers come out the same at each build, a test can look up an
// event of a loaded file through a freshly built copy. Callbacks write to file-wide lists and
// counters, which a test has to reset before it registers them. Without a strings bank, lookups go
// by identifier, often as text from IdText.
BankContent SongBank()
{
    BankContent bank = Bank("Songs");
    bank.mBuses = {Bus("bus:/", nullptr), Bus("bus:/Music", "bus:/", 0.5f)};
    bank.mSamples = {Tone("Beep", 1000, 50, 0.5)};
    BankEvent song = Event("event:/Music/Song", "bus:/Music");
    song.mInstruments = {SampleInstrument(0)};
    song.mMinDistance = 3.0f;
    song.mMaxDistance = 4000.0f;
    bank.mEvents = {song};
    return bank;
}

// Failing calls as the error callback reports them.
struct ReportedFailure
{
    int32_t mResult;
    InstanceType mType;
    // Held as std::string, so the text outlives the callback that delivered it.
    std::string mFunction;
    std::string mParameters;
};
std::vector<ReportedFailure> sReportedFailures;

// Copies one report into the list. The data pointer is read as ErrorCallbackInfo, which fits the
// error type alone, so the type is checked as well. The list has no lock: the test that registers
// this function makes its failing calls from a single thread.
Result RecordFailure(System, uint32_t type, void* data, void*)
{
    const auto* info = static_cast<const ErrorCallbackInfo*>(data);
    EXPECT_EQ(type, kSystemCallbackError);
    sReportedFailures.push_back({info->mResult, info->mInstanceType, info->mFunctionName, info->mFunctionParams});
    return kOk;
}

// Runs damaged, empty, missing, intact and duplicate files through one system and checks that a
// refused load leaves the handle invalid.
TEST(StudioSystem, LoadResultsFollowTheFile)
{
    ManualSystem system;
    const TempDir& folder = system.Folder();
    std::vector<uint8_t> good = WriteBankFile(SongBank());
    // A byte of the metadata: the string pool right after the section table.
    std::vector<uint8_t> flipped = good;
    // The offset skips the header, five section entries and three bytes of the pool. XOR with 0x10
    // turns a single bit, so size and magic stay right and the damage has to be found in the
    // content. A further section entry would move this byte out of the pool, so the 5 must follow
    // the format.
    flipped[BankFormat::kHeaderSize + 5 * BankFormat::kSectionEntrySize + 3] ^= 0x10;
    std::vector<uint8_t> otherMagic = good;
    // Changes the second byte of the magic, which is answered with kErrFormat, not with the
    // kErrFileBad of damaged content.
    otherMagic[1] = 'Z';
    WriteBytes(folder.File("Good.bank"), good);
    WriteBytes(folder.File("Copy.bank"), good);
    WriteBytes(folder.File("Flipped.bank"), flipped);
    WriteBytes(folder.File("Magic.bank"), otherMagic);
    WriteBytes(folder.File("Empty.bank"), {});

    struct LoadCase
    {
        const char* mFile;
        Result mExpected;
    };
    // The order counts: Copy.bank holds the same bytes as Good.bank and clashes only because
    // Good.bank is already loaded. The refused files come first, so Good.bank also proves that
    // they left nothing in its way. An empty file gives the same result as a missing one.
    const LoadCase cases[] = {
        {"Flipped.bank", kErrFileBad},      {"Magic.bank", kErrFormat}, {"Empty.bank", kErrFileNotFound},
        {"Missing.bank", kErrFileNotFound}, {"Good.bank", kOk},         {"Copy.bank", kErrEventAlreadyLoaded},
    };
    for (const LoadCase& load : cases)
    {
        // A new handle for each case, so validity from an earlier load cannot carry over. Losing
        // the handle does not unload the bank, or Copy.bank would load without a clash.
        Studio::Bank bank;
        EXPECT_EQ(system.mStudio.loadBankFile(folder.File(load.mFile).c_str(), 0, &bank), load.mExpected) << load.mFile;
        EXPECT_EQ(bank.isValid(), load.mExpected == kOk) << load.mFile;
    }
    Studio::EventDescription description;
    // Well-formed identifier text that matches no loaded event: the answer is "not found", not a
    // parameter error.
    EXPECT_EQ(system.mStudio.getEvent("{00000000-0000-0000-0000-000000000001}", &description), kErrEventNotFound);
    // The temporary bank lives until the end of the full expression, so the pointer into it is
    // good for the call.
    EXPECT_EQ(system.mStudio.getEventByID(&SongBank().mEvents[0].mId, &description), kOk);
}

TEST(StudioSystem, ARefusedBankLeavesNothingLoaded)
{
    ManualSystem system;
    BankContent broken = SongBank();
    // The bank has one sample, so 0 is the only valid index and 7 points past the table. The file
    // itself is written whole; the load has to check the reference to notice.
    broken.mEvents[0].mInstruments[0].mSample = 7;
    WriteBytes(system.Folder().File("Broken.bank"), WriteBankFile(broken));
    Studio::Bank bank;
    EXPECT_EQ(system.mStudio.loadBankFile(system.Folder().File("Broken.bank").c_str(), 0, &bank), kErrFileBad);

    Studio::EventDescription description;
    Studio::Bus bus;
    EXPECT_EQ(system.mStudio.getEventByID(&broken.mEvents[0].mId, &description), kErrEventNotFound);
    EXPECT_EQ(system.mStudio.getBus("{a531b196-bb6e-4cd0-b5b3-420e81b5af19}", &bus), kErrEventNotFound);
    // Loads the intact bank with the same identifiers. Had the refused one left its event
    // registered, this would clash as a duplicate, as Copy.bank does above.
    system.Load(SongBank(), "Songs.bank");
    EXPECT_EQ(system.mStudio.getEventByID(&broken.mEvents[0].mId, &description), kOk);
}

// Follows the sample data through their states: Unloaded after the load, still Unloaded after an
// update nobody asked for, Loading right after loadSampleData, Loaded after the next update. The
// bank's own state is Loaded from the start, as its metadata are read within loadBankFile.
TEST(StudioSystem, SampleDataLoadWhenAskedAndCheckAtTheNextUpdate)
{
    ManualSystem system;
    std::vector<uint8_t> bytes = WriteBankFile(SongBank());
    WriteBytes(system.Folder().File("Songs.bank"), bytes);
    Studio::Bank bank;
    ASSERT_EQ(system.mStudio.loadBankFile(system.Folder().File("Songs.bank").c_str(), 0, &bank), kOk);
    // Starts as a value no check here expects, so a query that leaves it untouched is noticed.
    LoadingState state = LoadingState::Error;
    EXPECT_EQ(bank.getLoadingState(&state), kOk);
    EXPECT_EQ(state, LoadingState::Loaded);
    EXPECT_EQ(bank.getSampleLoadingState(&state), kOk);
    EXPECT_EQ(state, LoadingState::Unloaded);
    system.Update();
    EXPECT_EQ(bank.getSampleLoadingState(&state), kOk);
    EXPECT_EQ(state, LoadingState::Unloaded);

    EXPECT_EQ(bank.loadSampleData(), kOk);
    EXPECT_EQ(bank.getSampleLoadingState(&state), kOk);
    EXPECT_EQ(state, LoadingState::Loading);
    system.Update();
    EXPECT_EQ(bank.getSampleLoadingState(&state), kOk);
    EXPECT_EQ(state, LoadingState::Loaded);
}

// No loadSampleData call appears here: starting the event is enough to move its bank's samples to
// Loading.
TEST(StudioSystem, CreatingAnInstanceAsksForTheSampleData)
{
    ManualSystem system;
    WriteBytes(system.Folder().File("Songs.bank"), WriteBankFile(SongBank()));
    Studio::Bank bank;
    ASSERT_EQ(system.mStudio.loadBankFile(system.Folder().File("Songs.bank").c_str(), 0, &bank), kOk);
    Studio::EventInstance instance = system.Start(IdText("event:/Music/Song").c_str());
    LoadingState state = LoadingState::Error;
    EXPECT_EQ(bank.getSampleLoadingState(&state), kOk);
    EXPECT_EQ(state, LoadingState::Loading);
    // One update both finishes the loading and brings the waiting instance to Playing.
    system.Update();
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
}

TEST(StudioSystem, SampleDataThatFailTheirChecksumStopEventsFromStarting)
{
    ManualSystem system;
    std::vector<uint8_t> bytes = WriteBankFile(SongBank());
    WriteBytes(system.Folder().File("Songs.bank"), bytes);
    Studio::Bank bank;
    ASSERT_EQ(system.mStudio.loadBankFile(system.Folder().File("Songs.bank").c_str(), 0, &bank), kOk);
    // The metadata checked out at load; the sample data change on disk before they are read.
    bytes[bytes.size() - 9] ^= 0x01;
    // Replaces the file under the loaded bank. The change can matter because the samples are read
    // from this path later, when they are first asked for.
    WriteBytes(system.Folder().File("Songs.bank"), bytes);
    // Starting goes through while the samples are still loading; the bad checksum comes to light
    // in the update that follows.
    Studio::EventInstance instance = system.Start(IdText("event:/Music/Song").c_str());
    system.Update();

    // Starts as Loaded, the opposite of what is expected, so the query has to write it.
    LoadingState state = LoadingState::Loaded;
    EXPECT_EQ(bank.getSampleLoadingState(&state), kOk);
    EXPECT_EQ(state, LoadingState::Error);
    EXPECT_EQ(StateOf(instance), PlaybackState::Stopped);
    // Once the bank is in the Error state, a new start is refused at once with the load's own
    // result instead of waiting for another update.
    EXPECT_EQ(instance.start(), kErrFileBad);
}

// Looks the same names up before, during and after the life of a strings bank. The bank with the
// event stays loaded throughout, so a path that fails to resolve means missing names, not a
// missing event.
TEST(StudioSystem, PathsResolveOnlyWhileAStringsBankIsLoaded)
{
    ManualSystem system;
    BankContent songs = SongBank();
    system.Load(songs, "Songs.bank");
    Studio::EventDescription description;
    Guid id;
    EXPECT_EQ(system.mStudio.getEvent("event:/Music/Song", &description), kErrEventNotFound);
    // The same event, named by its identifier as text, needs no strings bank.
    EXPECT_EQ(system.mStudio.getEvent(IdText("event:/Music/Song").c_str(), &description), kOk);
    EXPECT_EQ(system.mStudio.lookupID("event:/Music/Song", &id), kErrEventNotFound);

    Studio::Bank strings = system.Load(StringsBank({&songs}), "Songs.strings.bank");
    // The letters differ in case from the stored path, so lookups must ignore case.
    EXPECT_EQ(system.mStudio.getEvent("event:/MUSIC/song", &description), kOk);
    // The path is known but belongs to a bus. getEvent must check the kind of what it finds, and
    // getBus does the same for an event path below.
    EXPECT_EQ(system.mStudio.getEvent("bus:/Music", &description), kErrEventNotFound);
    // A doubled prefix is not stripped down to a path that exists.
    EXPECT_EQ(system.mStudio.getEvent("event:event:/Music/Song", &description), kErrEventNotFound);
    EXPECT_EQ(system.mStudio.lookupID("bus:/Music", &id), kOk);
    EXPECT_EQ(id, songs.mBuses[1].mId);
    Studio::Bus bus;
    EXPECT_EQ(system.mStudio.getBus("bus:/Music", &bus), kOk);
    EXPECT_EQ(system.mStudio.getBus("event:/Music/Song", &bus), kErrEventNotFound);

    int32_t retrieved = 0;
    // A null buffer of size 0 asks just for the length. The path has 17 characters and the count
    // includes the terminator, so 18 comes back with kOk instead of kErrTruncated.
    EXPECT_EQ(system.mStudio.lookupPath(&songs.mEvents[0].mId, nullptr, 0, &retrieved), kOk);
    EXPECT_EQ(retrieved, int32_t(strlen("event:/Music/Song") + 1));
    // Eight bytes hold seven characters and the terminator, which is exactly "event:/". A
    // truncated answer is still a terminated string, and the null length pointer is accepted.
    char path[8];
    EXPECT_EQ(system.mStudio.lookupPath(&songs.mEvents[0].mId, path, sizeof(path), nullptr), kErrTruncated);
    EXPECT_STREQ(path, "event:/");

    // Takes the names away again while the songs bank stays loaded.
    EXPECT_EQ(strings.unload(), kOk);
    EXPECT_EQ(system.mStudio.lookupID("bus:/Music", &id), kErrEventNotFound);
}

TEST(StudioSystem, AnEventDescriptionKnowsItsPathIdentifierAndDistances)
{
    ManualSystem system;
    BankContent songs = SongBank();
    system.Load(songs, "Songs.bank");
    Studio::EventDescription description;
    ASSERT_EQ(system.mStudio.getEventByID(&songs.mEvents[0].mId, &description), kOk);
    // No strings bank is loaded here, yet the full path comes back: a description knows its path
    // from its own bank, unlike lookups by path.
    char path[512];
    int32_t retrieved = 0;
    EXPECT_EQ(description.getPath(path, sizeof(path), &retrieved), kOk);
    EXPECT_STREQ(path, "event:/Music/Song");
    // 17 characters plus the terminator.
    EXPECT_EQ(retrieved, 18);
    Guid id;
    EXPECT_EQ(description.getID(&id), kOk);
    EXPECT_EQ(id, songs.mEvents[0].mId);
    float minimum = 0.0f;
    float maximum = 0.0f;
    EXPECT_EQ(description.getMinMaxDistance(&minimum, &maximum), kOk);
    // Exact comparison works because 3 and 4000 have exact float forms and are expected back
    // unchanged from the file.
    EXPECT_EQ(minimum, 3.0f);
    EXPECT_EQ(maximum, 4000.0f);
}

// Takes a handle of each kind from one bank, unloads it and checks that they all turn invalid and
// answer kErrInvalidHandle when used.
TEST(StudioSystem, UnloadingABankInvalidatesEverythingOfIt)
{
    ManualSystem system;
    BankContent songs = SongBank();
    Studio::Bank bank = system.Load(songs, "Songs.bank");
    Studio::EventDescription description;
    ASSERT_EQ(system.mStudio.getEventByID(&songs.mEvents[0].mId, &description), kOk);
    // One instance is started and the other is only created, so unloading meets both a playing and
    // an idle one.
    Studio::EventInstance playing;
    Studio::EventInstance waiting;
    ASSERT_EQ(description.createInstance(&playing), kOk);
    ASSERT_EQ(description.createInstance(&waiting), kOk);
    ASSERT_EQ(playing.start(), kOk);
    Studio::Bus bus;
    ASSERT_EQ(system.mStudio.getBus(IdText("bus:/Music").c_str(), &bus), kOk);
    system.Update();

    EXPECT_EQ(bank.unload(), kOk);
    EXPECT_FALSE(bank.isValid());
    EXPECT_FALSE(description.isValid());
    EXPECT_FALSE(playing.isValid());
    EXPECT_FALSE(waiting.isValid());
    EXPECT_FALSE(bus.isValid());
    // Left without a value, since the calls below must fail and just their results are checked.
    PlaybackState state;
    float volume;
    EXPECT_EQ(playing.getPlaybackState(&state), kErrInvalidHandle);
    EXPECT_EQ(description.createInstance(&waiting), kErrInvalidHandle);
    EXPECT_EQ(bus.setVolume(0.5f), kErrInvalidHandle);
    EXPECT_EQ(bus.getVolume(&volume, nullptr), kErrInvalidHandle);
    EXPECT_EQ(bank.unload(), kErrInvalidHandle);
    // Mixes and updates after the bank of a playing instance has gone, so a voice still reading
    // its samples would be used here.
    system.Mix(10);
    system.Update();
}

// Both banks define the root bus, so it has to outlive whichever bank goes first and vanish with
// the last.
TEST(StudioSystem, ABusDefinedByTwoBanksLivesUntilBothAreUnloaded)
{
    ManualSystem system;
    BankContent first = Bank("First");
    first.mBuses = {Bus("bus:/", nullptr)};
    BankContent second = Bank("Second");
    second.mBuses = {Bus("bus:/", nullptr, 0.25f)};
    Studio::Bank firstBank = system.Load(first, "First.bank");
    Studio::Bank secondBank = system.Load(second, "Second.bank");
    Studio::Bus bus;
    ASSERT_EQ(system.mStudio.getBus(IdText("bus:/").c_str(), &bus), kOk);
    float volume = 0.0f;
    float finalVolume = 0.0f;
    EXPECT_EQ(bus.getVolume(&volume, &finalVolume), kOk);
    // The second bank asks for 0.25, yet the final volume stays 1.0: a later definition of an
    // existing bus does not change it.
    EXPECT_EQ(finalVolume, 1.0f);

    EXPECT_EQ(firstBank.unload(), kOk);
    EXPECT_TRUE(bus.isValid());
    EXPECT_EQ(secondBank.unload(), kOk);
    EXPECT_FALSE(bus.isValid());
}

TEST(StudioSystem, ReleasingTheSystemInvalidatesEveryHandle)
{
    // The default output belongs to no system: it must be set before create and stays in force
    // until it is set again, which happens after the release below.
    SetDefaultOutput(Output::Manual);
    Studio::System studio;
    System core;
    ASSERT_EQ(Studio::System::create(&studio), kOk);
    ASSERT_EQ(studio.getCoreSystem(&core), kOk);
    ASSERT_EQ(studio.initialize(32, 0, 0), kOk);
    TempDir folder;
    WriteBytes(folder.File("Songs.bank"), WriteBankFile(SongBank()));
    Studio::Bank bank;
    ASSERT_EQ(studio.loadBankFile(folder.File("Songs.bank").c_str(), 0, &bank), kOk);
    ChannelGroup master;
    ASSERT_EQ(core.getMasterChannelGroup(&master), kOk);
    // The core system belongs to the Studio system and cannot be released on its own while that
    // one lives. After studio.release the same call answers kErrInvalidHandle instead, as the core
    // has gone with it.
    EXPECT_EQ(core.release(), kErrBadCommand);

    EXPECT_EQ(studio.release(), kOk);
    SetDefaultOutput(Output::Null);
    EXPECT_FALSE(studio.isValid());
    EXPECT_FALSE(core.isValid());
    EXPECT_FALSE(bank.isValid());
    EXPECT_FALSE(master.isValid());
    EXPECT_EQ(studio.update(), kErrInvalidHandle);
    EXPECT_EQ(core.release(), kErrInvalidHandle);
    EXPECT_EQ(studio.release(), kErrInvalidHandle);
}

// With the Null output nobody mixes, so playback moves on with real time, measured at each update.
TEST(StudioSystem, TheNullOutputKeepsTimeWithTheMonotonicClockAtEachUpdate)
{
    SetDefaultOutput(Output::Null);
    Studio::System studio;
    System core;
    ASSERT_EQ(Studio::System::create(&studio), kOk);
    ASSERT_EQ(studio.getCoreSystem(&core), kOk);
    ASSERT_EQ(studio.initialize(32, 0, 0), kOk);
    TempDir folder;
    BankContent bank = Bank("Clock");
    bank.mBuses = {Bus("bus:/", nullptr)};
    BankEvent event = Event("event:/Long");
    // A minute is far longer than the wait below, so the event cannot reach its end before its
    // position is checked.
    event.mLengthMs = 60000;
    bank.mEvents = {event};
    WriteBytes(folder.File("Clock.bank"), WriteBankFile(bank));
    Studio::Bank loaded;
    ASSERT_EQ(studio.loadBankFile(folder.File("Clock.bank").c_str(), 0, &loaded), kOk);
    Studio::EventDescription description;
    Studio::EventInstance instance;
    ASSERT_EQ(studio.getEvent(IdText("event:/Long").c_str(), &description), kOk);
    ASSERT_EQ(description.createInstance(&instance), kOk);
    ASSERT_EQ(instance.start(), kOk);
    EXPECT_EQ(studio.update(), kOk);
    EXPECT_EQ(StateOf(instance), PlaybackState::Playing);
    // The update has to be part of the condition: without it the position would stand still and
    // the wait would run out.
    EXPECT_TRUE(WaitFor([&] { return studio.update() == kOk && PositionOf(instance) >= 20; }));

    // Two floats for each of the 48 frames. The buffer is valid, so the refusal comes from the
    // output: mixing and moving the clock by hand are not allowed with Null.
    std::vector<float> out(96);
    EXPECT_EQ(core.mixOutput(out.data(), 48), kErrBadCommand);
    EXPECT_EQ(core.advanceClock(10), kErrBadCommand);
    EXPECT_EQ(studio.release(), kOk);
}

// Steps through the calls in order: everything fails until initialize succeeds, bad arguments are
// turned down, and a second initialize is refused.
TEST(StudioSystem, CallsBeforeInitializeAnswerUninitialised)
{
    Studio::System studio;
    ASSERT_EQ(Studio::System::create(&studio), kOk);
    Studio::Bank bank;
    Studio::EventDescription description;
    EXPECT_EQ(studio.update(), kErrUninitialized);
    EXPECT_EQ(studio.loadBankFile("Any.bank", 0, &bank), kErrUninitialized);
    EXPECT_EQ(studio.getEvent("event:/Any", &description), kErrUninitialized);
    // Neither rejected attempt uses up the system, as the third one succeeds. The first asks for
    // zero channels, the second passes a Studio flag that is not accepted.
    EXPECT_EQ(studio.initialize(0, 0, 0), kErrInvalidParam);
    EXPECT_EQ(studio.initialize(16, 0x1000, 0), kErrInvalidParam);
    EXPECT_EQ(studio.initialize(16, kStudioInitLiveUpdate | kStudioInitDeferredCallbacks, 0x20300 | kInitProfileEnable),
              kOk);
    EXPECT_EQ(studio.initialize(16, 0, 0), kErrBadCommand);
    EXPECT_EQ(studio.release(), kOk);
}

TEST(StudioSystem, CreateChecksTheCallersHeaderVersion)
{
    Studio::System studio;
    // Versions that differ from the expected one are refused, even when just one higher. These
    // calls and the null one create nothing, so the single release at the end is enough.
    EXPECT_EQ(Studio::System::create(&studio, 0x00010000), kErrHeaderMismatch);
    EXPECT_EQ(Studio::System::create(&studio, kVersion + 1), kErrHeaderMismatch);
    EXPECT_EQ(Studio::System::create(nullptr), kErrInvalidParam);
    EXPECT_EQ(Studio::System::create(&studio, kVersion), kOk);
    EXPECT_EQ(studio.release(), kOk);
}

TEST(StudioSystem, FailingCallsReachTheErrorCallbackOnTheirThread)
{
    ManualSystem system;
    sReportedFailures.clear();
    ASSERT_EQ(system.mCore.setCallback(RecordFailure, kSystemCallbackError), kOk);
    Studio::Bank bank;
    Studio::EventDescription description;
    EXPECT_EQ(system.mStudio.loadBankFile(system.Folder().File("Missing.bank").c_str(), 0, &bank), kErrFileNotFound);
    EXPECT_EQ(system.mStudio.getEvent("event:/Nowhere", &description), kErrEventNotFound);
    // A null result pointer counts as a failing call too and is reported like the others, which
    // makes three.
    EXPECT_EQ(system.mStudio.getEvent("event:/Found?", nullptr), kErrInvalidParam);
    ASSERT_EQ(sReportedFailures.size(), 3u);
    EXPECT_EQ(sReportedFailures[0].mResult, kErrFileNotFound);
    EXPECT_EQ(sReportedFailures[0].mType, InstanceType::StudioSystem);
    EXPECT_EQ(sReportedFailures[0].mFunction, "Studio::System::loadBankFile");
    // Searched for instead of compared, because the parameter text also contains the temporary
    // folder's path.
    EXPECT_NE(sReportedFailures[0].mParameters.find("Missing.bank"), std::string::npos);
    EXPECT_EQ(sReportedFailures[1].mFunction, "Studio::System::getEvent");
    EXPECT_EQ(sReportedFailures[1].mParameters, "event:/Nowhere");

    // A handle of nothing has no system to report to.
    EXPECT_EQ(Studio::EventInstance().start(), kErrInvalidHandle);
    EXPECT_EQ(sReportedFailures.size(), 3u);
    // Registers the same function for another kind of event. The next failure still returns its
    // result but is not delivered, so the count stays at 3.
    ASSERT_EQ(system.mCore.setCallback(RecordFailure, kSystemCallbackDeviceListChanged), kOk);
    EXPECT_EQ(system.mStudio.getEvent("event:/Nowhere", &description), kErrEventNotFound);
    EXPECT_EQ(sReportedFailures.size(), 3u);
}

std::vector<std::string> sDebugMessages;

// Puts the flags in front as a decimal number, so one search checks level and text together: a
// warning that starts with "Bank" is stored as "2 Bank...".
Result RecordDebugMessage(uint32_t flags, const char*, int32_t, const char*, const char* message)
{
    sDebugMessages.push_back(std::to_string(flags) + " " + message);
    return kOk;
}

// Repeats one failing load under changing debug settings. The load's result stays kErrFormat
// throughout; only the place where its warning ends up changes.
TEST(StudioSystem, TheLayersMessagesGoWhereDebugInitializeSays)
{
    ManualSystem system;
    WriteBytes(system.Folder().File("Magic.bank"), {'N', 'O', 'P', 'E', 1, 0, 0, 0});
    Studio::Bank bank;
    sDebugMessages.clear();
    ASSERT_EQ(Debug::Initialize(kDebugLevelWarning, DebugMode::Callback, RecordDebugMessage), kOk);
    EXPECT_EQ(system.mStudio.loadBankFile(system.Folder().File("Magic.bank").c_str(), 0, &bank), kErrFormat);
    ASSERT_EQ(sDebugMessages.size(), 1u);
    EXPECT_NE(sDebugMessages[0].find("2 Bank"), std::string::npos);
    EXPECT_NE(sDebugMessages[0].find("not a VSBK file"), std::string::npos);

    // The message is a warning, so at error level it is dropped and the list keeps its single
    // entry.
    ASSERT_EQ(Debug::Initialize(kDebugLevelError, DebugMode::Callback, RecordDebugMessage), kOk);
    EXPECT_EQ(system.mStudio.loadBankFile(system.Folder().File("Magic.bank").c_str(), 0, &bank), kErrFormat);
    EXPECT_EQ(sDebugMessages.size(), 1u);

    // Log mode needs no function, while callback mode without one is refused at the end of the
    // test.
    ASSERT_EQ(Debug::Initialize(kDebugLevelWarning, DebugMode::Log, nullptr), kOk);
    // Must exist before the load, since it can only find what is logged while it is listening.
    LogCapture log;
    EXPECT_EQ(system.mStudio.loadBankFile(system.Folder().File("Magic.bank").c_str(), 0, &bank), kErrFormat);
    EXPECT_TRUE(log.Contains("not a VSBK file"));
    EXPECT_EQ(Debug::Initialize(kDebugLevelLog, DebugMode::Callback, nullptr), kErrInvalidParam);
}

// Sets values before initialize, reads them back after it, and then checks that the fixed ones can
// no longer be changed. Variables for reading start with values other than those expected, so that
// a query which writes nothing shows up.
TEST(StudioSystem, SettingsAreKeptForTheirQueries)
{
    SetDefaultOutput(Output::Manual);
    Studio::System studio;
    System core;
    ASSERT_EQ(Studio::System::create(&studio), kOk);
    ASSERT_EQ(studio.getCoreSystem(&core), kOk);

    AdvancedSettings advanced;
    advanced.mVirtualVolume = 0.001f;
    EXPECT_EQ(core.setAdvancedSettings(&advanced), kOk);
    AdvancedSettings wrongSize;
    // The structure carries its own size, which has to match; a new AdvancedSettings already holds
    // the right one, as the call above shows.
    wrongSize.mSize = 100;
    EXPECT_EQ(core.setAdvancedSettings(&wrongSize), kErrInvalidParam);
    StudioAdvancedSettings studioAdvanced;
    studioAdvanced.mCommandQueueSize = 64 * 1024000;
    EXPECT_EQ(studio.setAdvancedSettings(&studioAdvanced), kOk);
    EXPECT_EQ(core.setStreamBufferSize(65536, kTimeUnitRawBytes), kOk);
    EXPECT_EQ(core.setStreamBufferSize(65536, 3), kErrInvalidParam);
    EXPECT_EQ(core.set3DSettings(0.0f, 1.0f, 1.0f), kOk);
    // 44100 is turned down, while kMixRate is accepted in the next call, even with a single
    // speaker.
    EXPECT_EQ(core.setSoftwareFormat(44100, SpeakerMode::Stereo, 0), kErrUnsupported);
    EXPECT_EQ(core.setSoftwareFormat(kMixRate, SpeakerMode::Mono, 0), kOk);
    EXPECT_EQ(core.setSoftwareChannels(56), kOk);
    EXPECT_EQ(core.setOutput(static_cast<Output>(9)), kErrUnsupported);
    // Replaces the Manual default this system was created under; the getOutput check below sees
    // Null.
    EXPECT_EQ(core.setOutput(Output::Null), kOk);
    ASSERT_EQ(studio.initialize(56, kStudioInitDeferredCallbacks, 0x20300), kOk);
    SetDefaultOutput(Output::Null);

    AdvancedSettings readAdvanced;
    EXPECT_EQ(core.getAdvancedSettings(&readAdvanced), kOk);
    EXPECT_EQ(readAdvanced.mVirtualVolume, 0.001f);
    StudioAdvancedSettings readStudio;
    EXPECT_EQ(studio.getAdvancedSettings(&readStudio), kOk);
    // 64 * 1024000 is 65536000, which still fits a signed 32-bit int where it is set.
    EXPECT_EQ(readStudio.mCommandQueueSize, 64u * 1024000u);
    uint32_t size = 0;
    uint32_t unit = 0;
    EXPECT_EQ(core.getStreamBufferSize(&size, &unit), kOk);
    EXPECT_EQ(size, 65536u);
    EXPECT_EQ(unit, kTimeUnitRawBytes);
    float doppler = 1.0f;
    float distance = 0.0f;
    float rollOff = 0.0f;
    EXPECT_EQ(core.get3DSettings(&doppler, &distance, &rollOff), kOk);
    EXPECT_EQ(doppler, 0.0f);
    int32_t rate = 0;
    SpeakerMode mode = SpeakerMode::Default;
    int32_t raw = 1;
    EXPECT_EQ(core.getSoftwareFormat(&rate, &mode, &raw), kOk);
    EXPECT_EQ(rate, kMixRate);
    EXPECT_EQ(mode, SpeakerMode::Mono);
    int32_t channels = 0;
    EXPECT_EQ(core.getSoftwareChannels(&channels), kOk);
    EXPECT_EQ(channels, 56);
    uint32_t version = 0;
    EXPECT_EQ(core.getVersion(&version), kOk);
    EXPECT_EQ(version, 0x20220u);
    Output output = Output::Auto;
    EXPECT_EQ(core.getOutput(&output), kOk);
    EXPECT_EQ(output, Output::Null);
    char name[64];
    int32_t driver = 0;
    int32_t drivers = -1;
    EXPECT_EQ(core.getDriver(&driver), kOk);
    // With the Null output the current driver is -1 and the number of drivers is 0, yet
    // information for -1 can be asked for and names it "No sound". Index 1 is out of range.
    EXPECT_EQ(driver, -1);
    EXPECT_EQ(core.getNumDrivers(&drivers), kOk);
    EXPECT_EQ(drivers, 0);
    EXPECT_EQ(core.getDriverInfo(driver, name, sizeof(name), nullptr, nullptr, nullptr, nullptr), kOk);
    EXPECT_STREQ(name, "No sound");
    EXPECT_EQ(core.getDriverInfo(1, name, sizeof(name), nullptr, nullptr, nullptr, nullptr), kErrInvalidParam);

    // After initialize the format, channels, output and settings are fixed.
    EXPECT_EQ(core.setSoftwareFormat(kMixRate, SpeakerMode::Stereo, 0), kErrBadCommand);
    EXPECT_EQ(core.setSoftwareChannels(8), kErrBadCommand);
    EXPECT_EQ(core.setOutput(Output::Manual), kErrBadCommand);
    EXPECT_EQ(core.setAdvancedSettings(&advanced), kErrBadCommand);
    EXPECT_EQ(core.mixOutput(nullptr, 0), kErrBadCommand);

    Attributes3D listener;
    listener.mPosition = Vector{10.0f, 5.0f, -3.0f};
    listener.mForward = Vector{0.0f, -1.0f, 0.0f};
    // There is one listener, so index 0 is the only one accepted.
    EXPECT_EQ(studio.setListenerAttributes(1, &listener, nullptr), kErrInvalidParam);
    EXPECT_EQ(studio.setListenerAttributes(0, &listener, nullptr), kOk);
    Attributes3D read;
    Vector attenuation;
    EXPECT_EQ(studio.getListenerAttributes(0, &read, &attenuation), kOk);
    EXPECT_EQ(read.mPosition.z, -3.0f);
    // The listener was set with a null attenuation position, so its own position is used and x
    // reads 10.
    EXPECT_EQ(attenuation.x, 10.0f);
    EXPECT_EQ(studio.release(), kOk);
}

// Shows that calls are counted in the command queue usage, that failing ones count as well, and
// that an update starts the count again.
TEST(StudioSystem, BufferUsageCountsTheCallsSinceTheLastUpdate)
{
    ManualSystem system;
    BufferUsage usage;
    ASSERT_EQ(system.mStudio.getBufferUsage(&usage), kOk);
    int32_t before = usage.mStudioCommandQueue.mCurrentUsage;
    Studio::EventDescription description;
    system.mStudio.getEvent("event:/A", &description);
    system.mStudio.getEvent("event:/B", &description);
    ASSERT_EQ(system.mStudio.getBufferUsage(&usage), kOk);
    // Two getEvent calls and this getBufferUsage call make three: the query counts itself before
    // it answers.
    EXPECT_EQ(usage.mStudioCommandQueue.mCurrentUsage, before + 3);
    EXPECT_GE(usage.mStudioCommandQueue.mPeakUsage, usage.mStudioCommandQueue.mCurrentUsage);
    // 32768 / 32 is 1024 entries, the capacity with no advanced settings given.
    EXPECT_EQ(usage.mStudioCommandQueue.mCapacity, 32768 / 32);
    EXPECT_GE(usage.mStudioHandle.mCurrentUsage, 3);
    EXPECT_GE(usage.mStudioHandle.mCapacity, usage.mStudioHandle.mCurrentUsage);
    system.Update();
    ASSERT_EQ(system.mStudio.getBufferUsage(&usage), kOk);
    // The update has emptied the count, so just this query remains.
    EXPECT_EQ(usage.mStudioCommandQueue.mCurrentUsage, 1);
}

int sPreUpdates = 0;
int sPostUpdates = 0;
std::vector<Studio::Bank> sUnloadedBanks;

// Counts updates and keeps a copy of the handle of an unloaded bank. The data pointer is read as a
// bank for the unload type alone, so a new type needs its own branch and its own cast.
Result RecordStudioCallback(Studio::System, uint32_t type, void* data)
{
    if (type == kStudioCallbackPreUpdate)
        ++sPreUpdates;
    else if (type == kStudioCallbackPostUpdate)
        ++sPostUpdates;
    else if (type == kStudioCallbackBankUnload)
        sUnloadedBanks.push_back(*static_cast<Studio::Bank*>(data));
    return kOk;
}

TEST(StudioSystem, StudioCallbacksFrameTheUpdateAndAnnounceUnloads)
{
    ManualSystem system;
    sPreUpdates = sPostUpdates = 0;
    sUnloadedBanks.clear();
    // Leaves out the post-update type on purpose of the mask: sPostUpdates must stay 0 although an
    // update runs.
    ASSERT_EQ(system.mStudio.setCallback(RecordStudioCallback, kStudioCallbackPreUpdate | kStudioCallbackBankUnload),
              kOk);
    Studio::Bank bank = system.Load(SongBank(), "Songs.bank");
    system.Update();
    EXPECT_EQ(bank.unload(), kOk);
    // Exactly one update ran, so neither loading nor unloading a bank triggers the pre-update
    // callback.
    EXPECT_EQ(sPreUpdates, 1);
    EXPECT_EQ(sPostUpdates, 0);
    ASSERT_EQ(sUnloadedBanks.size(), 1u);
    // The handle is invalid by now but still compares equal to the one the callback received.
    EXPECT_EQ(sUnloadedBanks[0], bank);
    // A null function with an empty mask ends the callbacks, so the next update leaves the count
    // at 1.
    ASSERT_EQ(system.mStudio.setCallback(nullptr, 0), kOk);
    system.Update();
    EXPECT_EQ(sPreUpdates, 1);
}

// Loads the fixture banks together in one system, so identifiers that clash between them would
// show as a failed load.
TEST(StudioSystem, TheFixtureBanksLoadAndResolveTheirPaths)
{
    ManualSystem system;
    // The strings bank is part of the list, which is what lets the lookups by path below succeed.
    for (const char* name : {"MasterBank.strings", "MasterBank", "Music", "Ambience", "Launch", "Dev", "GUI",
                             "GUI_Mouse", "Fx", "ScriptsBase", "_DEV"})
    {
        Studio::Bank bank;
        std::string path = FixtureBankDir();
        path.append("/").append(name).append(".bank");
        EXPECT_EQ(system.mStudio.loadBankFile(path.c_str(), 0, &bank), kOk) << name;
    }
    Studio::Bank test;
    std::string emptyTest = FixtureBankDir() + "/Test.bank";
    // kErrFileNotFound is the answer for an empty file as well as for a missing one.
    EXPECT_EQ(system.mStudio.loadBankFile(emptyTest.c_str(), 0, &test), kErrFileNotFound);

    Studio::EventDescription mixing;
    Guid id;
    ASSERT_EQ(Studio::ParseID("{8069e372-afe4-4d98-b4b8-2bd913804ec6}", &id), kOk);
    // The same event is looked up by identifier and then by path, so both the event and its name
    // must be in the fixtures.
    EXPECT_EQ(system.mStudio.getEventByID(&id, &mixing), kOk);
    EXPECT_EQ(system.mStudio.getEvent("event:/Control/MixingControl", &mixing), kOk);
    for (const char* bus : {"{a531b196-bb6e-4cd0-b5b3-420e81b5af19}", "{9b320436-fb96-4de1-8229-63da4b1d52af}",
                            "{764b5aef-b84a-486a-8484-b80b26a6cfb7}", "{30b6f7ba-1ed3-4994-9f31-fe8554991a2e}",
                            "{fd1875f0-5e9a-406d-baec-19baa7e19191}", "{7030c0dc-5dcc-4ad7-93a7-0bd20262ced4}",
                            "{029a988e-8e1c-4f5c-a239-30ad2201d324}", "{5fad7c0d-8ada-4d65-b7c6-649f1b143d81}",
                            "{67e93886-cbb6-47df-bffa-5702173430ed}", "{d4ff8f28-d952-4c1c-9dd7-48ef7a31d4cc}",
                            "{63919314-61d4-4ad2-9098-b00b6e19e008}", "{65ee33ee-ce7d-4e78-a8dd-5af11b8a3a66}"})
    {
        Studio::Bus found;
        EXPECT_EQ(system.mStudio.getBus(bus, &found), kOk) << bus;
        EXPECT_EQ(found.lockChannelGroup(), kOk);
    }
    float maximum = 0.0f;
    Studio::EventDescription wind;
    ASSERT_EQ(system.mStudio.getEvent("event:/Ambience/Wind", &wind), kOk);
    // The minimum is not wanted, and a null pointer for it is accepted.
    EXPECT_EQ(wind.getMinMaxDistance(nullptr, &maximum), kOk);
    EXPECT_EQ(maximum, 4000.0f);
    Studio::EventDescription unknown;
    EXPECT_EQ(system.mStudio.getEvent("event:/No/Such/Event", &unknown), kErrEventNotFound);
}

// Reads a text list with one identifier, one space and one path to a line. If the file cannot be
// opened the loop does not run, and the count of events below fails the test.
TEST(StudioSystem, TheFixtureGuidListNamesEveryPath)
{
    std::ifstream list(FixtureBankDir() + "/../GUIDs.txt");
    std::string line;
    int events = 0;
    bool mixingControl = false;
    while (std::getline(list, line))
    {
        // An ASSERT, because the code below reads the character after the identifier and compares
        // from the one after that; a shorter line would put those positions out of range. The
        // identifier takes 38 characters with its braces, so the space is at index 38 and the path
        // starts at 39.
        ASSERT_GT(line.size(), kGuidTextLength + 1) << line;
        Guid id;
        EXPECT_EQ(Studio::ParseID(line.substr(0, kGuidTextLength).c_str(), &id), kOk) << line;
        EXPECT_EQ(line[kGuidTextLength], ' ');
        // Compares the seven characters of "event:/" at the start of the path, so buses and other
        // kinds are checked for form but not counted.
        events += line.compare(kGuidTextLength + 1, 7, "event:/") == 0 ? 1 : 0;
        // Stays true once the line has been seen, wherever it stands in the list.
        mixingControl = mixingControl || line == "{8069e372-afe4-4d98-b4b8-2bd913804ec6} event:/Control/MixingControl";
    }
    EXPECT_GE(events, 15);
    EXPECT_TRUE(mixingControl);
}

}  // namespace
}  // namespace vel::test::audio
