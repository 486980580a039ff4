// The core side: sounds from voice banks and WAV files, channel groups and their panner, memory
// statistics and the result texts.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace vel::test::audio
{
namespace
{
// Drives the core system by hand: the tests write small bank and WAV files into a temporary
// folder, open them through mCore and compare handles, counts and result codes. A compressed
// sample is ready when the call returns, while streams and event starts need the next Update, so
// where an Update stands among the checks is part of what is tested. Events are built in memory,
// loaded through the studio side and examined through their channel group. Memory settings outlive
// a single system, so the statistics test puts them back before it ends.
TEST(CoreSystem, VoiceBanksOpenInBothModesWithTheirLinesAsSubSounds)
{
    ManualSystem system;
    VoiceBankContent bank;
    bank.mLines = {Tone("LINE_0001", 300, 30, 0.5), Tone("LINE_0002", 400, 40, 0.5), Tone("LINE_0003", 500, 20, 0.5)};
    std::string path = system.Folder().File("Actor.fsb");
    WriteBytes(path, WriteVoiceBankFile(bank));
    CreateSoundExInfo info;
    for (uint32_t mode : {kMode2D | kModeCreateCompressedSample, kMode2D | kModeCreateStream})
    {
        Sound sound;
        ASSERT_EQ(system.mCore.createSound(path.c_str(), mode, &info, &sound), kOk) << mode;
        OpenState state = OpenState::Error;
        int32_t count = -1;
        // A stream opens at the next update.
        if ((mode & kModeCreateStream) != 0)
        {
            EXPECT_EQ(sound.getOpenState(&state, nullptr, nullptr, nullptr), kOk);
            EXPECT_EQ(state, OpenState::Loading);
            // While the stream is loading the count reads 0 with kOk, not an error, so a caller
            // has to look at the open state before it trusts the count.
            EXPECT_EQ(sound.getNumSubSounds(&count), kOk);
            EXPECT_EQ(count, 0);
            system.Update();
        }
        EXPECT_EQ(sound.getNumSubSounds(&count), kOk);
        EXPECT_EQ(count, 3);
        char name[64];
        // The name is the file name alone; the folder part of the path is dropped.
        EXPECT_EQ(sound.getName(name, sizeof(name)), kOk);
        EXPECT_STREQ(name, "Actor.fsb");
        EXPECT_EQ(sound.getOpenState(&state, nullptr, nullptr, nullptr), kOk);
        EXPECT_EQ(state, OpenState::Ready);
        int marker = 0;
        EXPECT_EQ(sound.setUserData(&marker), kOk);
        void* userData = nullptr;
        // What comes back is the pointer itself, so marker has to live as long as the sound may be
        // asked for it.
        EXPECT_EQ(sound.getUserData(&userData), kOk);
        EXPECT_EQ(userData, &marker);
        EXPECT_EQ(sound.release(), kOk);
        EXPECT_FALSE(sound.isValid());
        // The first release ends the handle, so a second one is answered with an error and does no
        // harm.
        EXPECT_EQ(sound.release(), kErrInvalidHandle);
    }
}

TEST(CoreSystem, CreateSoundAnswersForEachKindOfFile)
{
    ManualSystem system;
    const TempDir& folder = system.Folder();
    WriteBytes(folder.File("Loose.wav"), WriteWavFile(Tone("", 500, 10, 0.5, 2)));
    // A file that exists but holds no bytes gets the same answer as a missing one.
    WriteBytes(folder.File("Empty.fsb"), {});
    WriteBytes(folder.File("Text.fsb"), {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!', '!', '!', '!', '!'});
    std::vector<uint8_t> flipped = WriteVoiceBankFile(VoiceBankContent{{Tone("LINE", 300, 30, 0.5)}});
    // One flipped bit in the last byte leaves the start of the file recognisable, so the answer is
    // kErrFileBad and not the kErrFormat that plain text gets.
    flipped.back() ^= 0x40;
    WriteBytes(folder.File("Flipped.fsb"), flipped);

    struct SoundCase
    {
        const char* mFile;
        uint32_t mMode;
        Result mExpected;
    };
    // The first and last rows open the same file and differ in the mode, so the refusal in the
    // last row can come from nothing else.
    const SoundCase cases[] = {
        {"Loose.wav", kMode2D | kModeCreateStream, kOk},
        {"Missing.fsb", kMode2D | kModeCreateCompressedSample, kErrFileNotFound},
        {"Empty.fsb", kMode2D | kModeCreateCompressedSample, kErrFileNotFound},
        {"Text.fsb", kMode2D | kModeCreateCompressedSample, kErrFormat},
        {"Flipped.fsb", kMode2D | kModeCreateCompressedSample, kErrFileBad},
        {"Loose.wav", 0x40000, kErrInvalidParam},
    };
    for (const SoundCase& open : cases)
    {
        Sound sound;
        EXPECT_EQ(system.mCore.createSound(folder.File(open.mFile).c_str(), open.mMode, nullptr, &sound),
                  open.mExpected)
            << open.mFile;
        // The handle is new in each round, so a valid one after a failed call would have been set
        // by that call.
        EXPECT_EQ(sound.isValid(), open.mExpected == kOk);
    }
    CreateSoundExInfo wrongSize;
    // File and mode are good here, and the create call further down shows it by succeeding without
    // the info; the size alone causes the refusal.
    wrongSize.mSize = 100;
    Sound sound;
    EXPECT_EQ(system.mCore.createSound(folder.File("Loose.wav").c_str(), kMode2D, &wrongSize, &sound),
              kErrInvalidParam);
    int32_t count = -1;
    ASSERT_EQ(system.mCore.createSound(folder.File("Loose.wav").c_str(), kMode2D, nullptr, &sound), kOk);
    EXPECT_EQ(sound.getNumSubSounds(&count), kOk);
    // A WAV file is a sound by itself, so it has no sub-sounds; the -1 above shows that the 0 was
    // really written.
    EXPECT_EQ(count, 0);
}

TEST(CoreSystem, TheFixtureVoiceBanksHoldTheirLines)
{
    ManualSystem system;
    // The counts mirror the fixture files, so a line added to or taken from one of those banks
    // needs a new number here.
    struct VoiceCase
    {
        const char* mActor;
        int32_t mLines;
    };
    for (const VoiceCase& voice : {VoiceCase{"Default", 2}, VoiceCase{"Tessaly", 5}, VoiceCase{"Storyteller", 2}})
    {
        Sound sound;
        std::string path = FixtureBankDir() + "/VO/" + voice.mActor + ".fsb";
        ASSERT_EQ(system.mCore.createSound(path.c_str(), kMode2D | kModeCreateCompressedSample, nullptr, &sound), kOk)
            << path;
        int32_t count = 0;
        EXPECT_EQ(sound.getNumSubSounds(&count), kOk);
        EXPECT_EQ(count, voice.mLines) << voice.mActor;
    }
    // A missing header gives an empty text and so fails the search below. Text mode turns the line
    // ends of Windows into the plain newline that the search expects.
    std::ifstream header(FixtureBankDir() + "/VO/Tessaly.txt");
    std::string text((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
    // Searched as one string, so the three lines must follow each other in this order. The space
    // and number after each name matter, because the first name is also the beginning of the other
    // two.
    EXPECT_NE(text.find("#define TESSALYFIELD_0134 1\n#define TESSALYFIELD_01341 2\n#define TESSALYFIELD_01342 3\n"),
              std::string::npos);
}

TEST(CoreSystem, ALineKeepsPlayingAfterItsSoundIsReleased)
{
    ManualSystem system;
    BankContent bank = Bank("Voices");
    bank.mBuses = {Bus("bus:/", nullptr)};
    BankEvent voice = Event("event:/Voice");
    voice.mInstruments = {ProgrammerInstrument()};
    bank.mEvents = {voice};
    system.Load(bank, "Voices.bank");
    std::string path = system.Folder().File("Lines.fsb");
    WriteBytes(path, WriteVoiceBankFile(VoiceBankContent{{Level("LINE_0001", 8192, 100)}}));
    EventRecorder recorder;
    recorder.mGiveSound = true;
    recorder.mSubsoundIndex = 0;
    ASSERT_EQ(system.mCore.createSound(path.c_str(), kMode2D | kModeCreateCompressedSample, nullptr, &recorder.mSound),
              kOk);
    Studio::EventInstance instance = system.Start(IdText("event:/Voice").c_str());
    ASSERT_EQ(instance.setCallback(EventRecorder::Callback, kEventCallbackAll), kOk);
    // The recorder hands over its sound during this update. Released any earlier, the handle would
    // already be dead when the instrument asks for it.
    system.Update();
    EXPECT_EQ(recorder.mSound.release(), kOk);
    // The line is a constant 8192, and 8192 / 32768 = 0.25, which is also its RMS. The 50 ms mixed
    // here lie wholly within its 100 ms, so a line cut off by the release would lower the value.
    EXPECT_NEAR(Rms(system.Mix(50)), 0.25, 1e-4);
}

TEST(CoreSystem, AnEventsChannelGroupExistsWhileItPlaysAndHoldsOnePanner)
{
    ManualSystem system;
    BankContent bank = Bank("Groups");
    bank.mBuses = {Bus("bus:/", nullptr)};
    BankEvent event = Event("event:/Held");
    // The event has no instruments, so its length is what keeps it playing through the checks.
    event.mLengthMs = 1000;
    bank.mEvents = {event};
    system.Load(bank, "Groups.bank");
    Studio::EventInstance instance = system.Start(IdText("event:/Held").c_str());
    ChannelGroup group;
    // start() alone makes no channel group; the update that follows creates it.
    EXPECT_EQ(instance.getChannelGroup(&group), kErrUninitialized);
    system.Update();
    ASSERT_EQ(instance.getChannelGroup(&group), kOk);
    int32_t count = 0;
    EXPECT_EQ(group.getNumDSPs(&count), kOk);
    ASSERT_EQ(count, 1);
    DSP pan;
    ASSERT_EQ(group.getDSP(0, &pan), kOk);
    // The checks below go on using pan, so this failed call must leave the handle as it was.
    EXPECT_EQ(group.getDSP(1, &pan), kErrInvalidParam);
    DspType type = DspType::Unknown;
    EXPECT_EQ(pan.getType(&type), kOk);
    EXPECT_EQ(type, DspType::Pan);
    EXPECT_EQ(pan.setParameterFloat(kPanDsp3DPanBlend, 0.0f), kOk);
    // Starts away from the expected 0, so a getter that writes nothing is noticed.
    float blend = 1.0f;
    EXPECT_EQ(pan.getParameterFloat(kPanDsp3DPanBlend, &blend), kOk);
    EXPECT_EQ(blend, 0.0f);
    EXPECT_EQ(pan.setParameterFloat(kPanDsp3DPanBlend, 2.0f), kErrInvalidParam);
    // The count is one past the last parameter index, the nearest index that must be refused.
    EXPECT_EQ(pan.setParameterFloat(kPanDspParameterCount, 0.0f), kErrInvalidParam);
    bool isVirtual = true;
    EXPECT_EQ(instance.isVirtual(&isVirtual), kOk);
    EXPECT_FALSE(isVirtual);

    EXPECT_EQ(group.setPaused(true), kOk);
    bool paused = false;
    // The pause was set on the group and is read from the instance, so both must share one state.
    EXPECT_EQ(instance.getPaused(&paused), kOk);
    EXPECT_TRUE(paused);
    EXPECT_EQ(group.stop(), kOk);
    EXPECT_EQ(instance.release(), kOk);
    // Stop and release take the group away at this update; the group and its panner then lose
    // their handles together.
    system.Update();
    EXPECT_FALSE(group.isValid());
    EXPECT_FALSE(pan.isValid());
    EXPECT_EQ(pan.setParameterFloat(kPanDsp3DPanBlend, 0.0f), kErrInvalidHandle);
    ChannelGroup master;
    ASSERT_EQ(system.mCore.getMasterChannelGroup(&master), kOk);
    EXPECT_EQ(master.getNumDSPs(&count), kOk);
    // count still holds the 1 from the event's group, so the 0 must come from the master group.
    EXPECT_EQ(count, 0);
}

TEST(CoreSystem, MemoryStatisticsFollowTheSampleData)
{
    // Taken before a system exists, so the last comparison also covers what the system itself
    // holds.
    int32_t before = 0;
    ASSERT_EQ(Memory::GetStats(&before, nullptr, true), kOk);
    {
        ManualSystem system;
        BankContent bank = Bank("Memory");
        bank.mBuses = {Bus("bus:/", nullptr)};
        // 1000 ms are kMixRate frames of two bytes each, which gives the kMixRate * 2 in the
        // bounds below.
        bank.mSamples = {Level("Big", 1, 1000)};
        system.Load(bank, "Memory.bank");
        system.Update();
        int32_t during = 0;
        int32_t peak = 0;
        ASSERT_EQ(Memory::GetStats(&during, &peak, false), kOk);
        // The second of frames and the bank's few hundred bytes of metadata.
        EXPECT_GT(during - before, kMixRate * 2);
        EXPECT_LT(during - before, kMixRate * 2 + 1024);
        EXPECT_GE(peak, during);
        // Memory can't be set up anew while a system exists, even with arguments that are accepted
        // once it is gone.
        EXPECT_EQ(Memory::Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0xFFFFFFFF), kErrBadCommand);
    }
    int32_t after = -1;
    ASSERT_EQ(Memory::GetStats(&after, nullptr, true), kOk);
    EXPECT_EQ(after, before);
    // Static, because the layer keeps the pool's address after the call returns. The same block is
    // refused with 1000 bytes and accepted with 1024.
    alignas(16) static char pool[1024];
    EXPECT_EQ(Memory::Initialize(pool, 1000, nullptr, nullptr, nullptr, 0xFFFFFFFF), kErrInvalidParam);
    EXPECT_EQ(Memory::Initialize(pool, 1024, nullptr, nullptr, nullptr, 0xFFFFFFFF), kOk);
    // Takes the pool away again, otherwise the tests that run later in this process would be
    // limited to 1024 bytes.
    EXPECT_EQ(Memory::Initialize(nullptr, 0, nullptr, nullptr, nullptr, 0xFFFFFFFF), kOk);
}

TEST(CoreSystem, EveryResultHasAText)
{
    // The list is kept by hand: a new result is checked once it is added here.
    const Result results[] = {kOk,
                              kErrBadCommand,
                              kErrChannelAlloc,
                              kErrChannelStolen,
                              kErrDma,
                              kErrDspConnection,
                              kErrFileBad,
                              kErrFileCouldNotSeek,
                              kErrFileDiskEjected,
                              kErrFileEof,
                              kErrFileEndOfData,
                              kErrFileNotFound,
                              kErrFormat,
                              kErrHeaderMismatch,
                              kErrInternal,
                              kErrInvalidHandle,
                              kErrInvalidParam,
                              kErrMemory,
                              kErrMemoryCantPoint,
                              kErrTooManyChannels,
                              kErrTruncated,
                              kErrUnimplemented,
                              kErrUninitialized,
                              kErrUnsupported,
                              kErrVersion,
                              kErrEventAlreadyLoaded,
                              kErrEventNotFound};
    std::vector<std::string> texts;
    for (Result result : results)
    {
        // The copy into a std::string makes the comparisons below look at the characters and not
        // at the addresses.
        std::string text = ErrorString(result);
        EXPECT_NE(text, "Unknown result") << result;
        // Counted before the text is added, so it meets the earlier texts but not itself.
        EXPECT_EQ(std::count(texts.begin(), texts.end(), text), 0) << text;
        texts.push_back(text);
    }
    // Numbers that name no result, whether small, negative or large, still give a readable text
    // and not a null pointer.
    EXPECT_STREQ(ErrorString(6), "Unknown result");
    EXPECT_STREQ(ErrorString(-1), "Unknown result");
    EXPECT_STREQ(ErrorString(10000), "Unknown result");
}

}  // namespace
}  // namespace vel::test::audio
