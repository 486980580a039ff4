// The bank packer: a source becomes banks, a GUID list and voice banks with their headers, the same
// bytes on every run, and every problem of a source is reported with its file, line and key.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include "Platform/AudioEngine/BankReader.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/MemoryStream.h"

#include <gtest/gtest.h>

namespace vel::test::audio
{
namespace
{
// A source small enough to check by hand that still uses each kind of sample, a conditional
// instrument, a programmer instrument and a strings bank. Only the root bus gives its GUID, so the
// other ids must come from their paths. The tests below repeat its numbers and names, so change
// them together.
const char* const kSmallSource = R"(
Banks = [
    {
        Name = "Main"
        Buses = [ { Path = "bus:/" GUID = "{a531b196-bb6e-4cd0-b5b3-420e81b5af19}" }
                  { Path = "bus:/Music" Parent = "bus:/" Volume = 0.5 } ]
        Samples = [ { Name = "Beep" Channels = 2 Tone = { Frequency = 1000 Milliseconds = 10 Amplitude = 0.5 } }
                    { Name = "Hush" Silence = { Milliseconds = 5 } }
                    { Name = "File" Wav = "beep.wav" } ]
        Events = [
            { Path = "event:/Music/Song" Bus = "bus:/Music" Length = 100 Loop = [10 90] Sustain = [50]
              Parameters = [ { Name = "Section" Max = 2 SeekSpeed = 4 } ]
              Instruments = [ { Sample = "Beep" Loop = true Length = 100
                                Condition = { Parameter = "Section" Min = 1 Max = 2 } }
                              { Programmer = true Start = 20 } ]
              Markers = [ { Name = "Go" Position = 30 } ]
              BusEffects = [ { Parameter = "Section" Bus = "bus:/" Property = "LowPass" From = 20000 To = 300 } ] }
        ]
    }
    { Name = "Main.strings" Strings = true }
]
VoiceBanks = [ { Actor = "Hero" Lines = [ { Name = "HERO_0001" Tone = { Frequency = 200 Milliseconds = 20 Amplitude = 0.5 } }
                                          { Name = "HERO_0002" Silence = { Milliseconds = 10 } } ] } ]
)";

// Every test gets its own fixture object and so its own folder, which keeps the output of one test
// out of another.
class BankSourceFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // The source names this file without a folder, so it has to lie beside Source.sjson. It
        // must exist before any test packs kSmallSource.
        WriteBytes(mFolder.File("beep.wav"), WriteWavFile(Tone("", 600, 10, 0.5)));
        mFolder.Write("Source.sjson", kSmallSource);
    }

    // Replaces the source written by SetUp but keeps its file name, which is why the expected
    // reports can begin with Source.sjson. The outcome of the packer is passed on unchanged.
    bool Pack(const std::string& text, std::vector<std::string>& errors, const std::string& outDir)
    {
        mFolder.Write("Source.sjson", text);
        return PackAudioSource(mFolder.File("Source.sjson"), outDir, errors);
    }

    TempDir mFolder;
};

TEST_F(BankSourceFixture, PacksBanksTheGuidListAndVoiceBanks)
{
    std::vector<std::string> errors;
    // The output folder is one level down because the GUID list is written to its parent: the
    // banks land in Out/Desktop and GUIDs.txt in Out. The message guards against an empty error
    // list before taking the first entry.
    ASSERT_TRUE(PackAudioSource(mFolder.File("Source.sjson"), mFolder.File("Out/Desktop"), errors))
        << (errors.empty() ? "" : errors[0]);

    std::vector<uint8_t> mainBytes = ReadBytes(mFolder.File("Out/Desktop/Main.bank"));
    MemoryStream stream;
    stream.Open(mainBytes.data(), mainBytes.size());
    BankContent main;
    BankSampleLayout layout;
    std::string problem;
    ASSERT_EQ(ReadBankMetadata(stream, main, layout, problem), kOk) << problem;
    // Depends on the layout filled by the metadata call above, so the two calls cannot be swapped.
    ASSERT_EQ(ReadBankSampleData(stream, layout, main, problem), kOk) << problem;
    EXPECT_EQ(main.mId, DeriveGuid("bank:/Main"));
    ASSERT_EQ(main.mBuses.size(), 2u);
    EXPECT_EQ(main.mBuses[1].mParent, main.mBuses[0].mId);
    // The source gives no GUID for this bus, so the packer derives one from the path.
    EXPECT_EQ(main.mBuses[1].mId, DeriveGuid("bus:/Music"));
    ASSERT_EQ(main.mSamples.size(), 3u);
    EXPECT_EQ(main.mSamples[0].mChannels, 2u);
    EXPECT_EQ(main.mSamples[0].mFrames, 480u);
    // Stereo samples are interleaved, so indices 2 and 3 are the two channels of frame 1. Frame 0
    // would prove little, because a sine starts at zero.
    EXPECT_EQ(main.mSamples[0].mPcm[2], main.mSamples[0].mPcm[3]);
    // Index 24 is the first channel of frame 12. At 1000 Hz and 48000 frames a second that is a
    // quarter of a period, where the sine is 1, so the value is 0.5 x 32767 = 16383.5, rounded to
    // 16384.
    EXPECT_EQ(main.mSamples[0].mPcm[24], std::lround(0.5 * 32767 * std::sin(6.283185307179586 * 1000 * 12 / 48000)));
    // Five milliseconds at 48000 Hz are 240 frames, and mono silence holds one zero for each.
    EXPECT_EQ(main.mSamples[1].mPcm, std::vector<int16_t>(240, 0));
    EXPECT_EQ(main.mSamples[2].mPcm, Tone("", 600, 10, 0.5).mPcm);
    ASSERT_EQ(main.mEvents.size(), 1u);
    const BankEvent& song = main.mEvents[0];
    EXPECT_EQ(song.mBus, DeriveGuid("bus:/Music"));
    EXPECT_EQ(song.mLoopStartMs, 10u);
    // The source names the parameter Section, and the packer turns that name into its index within
    // the event.
    EXPECT_EQ(song.mInstruments[0].mConditionParameter, 0u);
    EXPECT_EQ(song.mInstruments[1].mKind, InstrumentKind::Programmer);
    EXPECT_EQ(song.mBusEffects[0].mProperty, BusProperty::LowPassCutoff);

    std::string guids = mFolder.Read("Out/GUIDs.txt");
    // One character more than the text, for the terminating zero.
    char songId[kGuidTextLength + 1];
    FormatGuid(DeriveGuid("event:/Music/Song"), songId);
    EXPECT_NE(guids.find(std::string(songId) + " event:/Music/Song\n"), std::string::npos);
    // The line break belongs to the searched text: without it, a line for a longer path such as
    // bus:/Music under the same GUID would match as well.
    EXPECT_NE(guids.find("{a531b196-bb6e-4cd0-b5b3-420e81b5af19} bus:/\n"), std::string::npos);
    EXPECT_NE(guids.find(" bank:/Main.strings\n"), std::string::npos);

    // Each line of the actor gets its position in the voice bank as its number, in source order,
    // so reordering lines in a source changes these constants.
    EXPECT_EQ(mFolder.Read("Out/Desktop/VO/Hero.txt"),
              "#ifndef VO_HERO_TXT\n#define VO_HERO_TXT\n#define HERO_0001 0\n#define HERO_0002 1\n#endif\n");
    EXPECT_TRUE(FileSystem::Exists(mFolder.File("Out/Desktop/VO/Hero.fsb")));
    // No temporary file may be left in the output folder once packing has succeeded.
    for (const std::string& name : mFolder.Names("Out/Desktop"))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// Checks the packed files through the studio system instead of the reader: paths given as text
// must lead to the event and to the bank's id.
TEST_F(BankSourceFixture, TheStringsBankListsEveryPathOfTheSource)
{
    ManualSystem system;
    std::vector<std::string> errors;
    ASSERT_TRUE(PackAudioSource(mFolder.File("Source.sjson"), mFolder.File("Out"), errors));
    Studio::Bank bank;
    ASSERT_EQ(system.mStudio.loadBankFile(mFolder.File("Out/Main.strings.bank").c_str(), 0, &bank), kOk);
    // The handle from the first load is overwritten, which does no harm here because the lookups
    // go through the system.
    ASSERT_EQ(system.mStudio.loadBankFile(mFolder.File("Out/Main.bank").c_str(), 0, &bank), kOk);
    Studio::EventDescription song;
    EXPECT_EQ(system.mStudio.getEvent("event:/Music/Song", &song), kOk);
    Guid id;
    EXPECT_EQ(system.mStudio.lookupID("bank:/Main", &id), kOk);
    EXPECT_EQ(id, DeriveGuid("bank:/Main"));
}

TEST_F(BankSourceFixture, TwoRunsWriteTheSameBytes)
{
    std::vector<std::string> errors;
    // Each run gets a folder of its own, so the second cannot overwrite what the first is compared
    // with.
    ASSERT_TRUE(PackAudioSource(mFolder.File("Source.sjson"), mFolder.File("First/Desktop"), errors));
    ASSERT_TRUE(PackAudioSource(mFolder.File("Source.sjson"), mFolder.File("Second/Desktop"), errors));
    for (const char* file :
         {"Desktop/Main.bank", "Desktop/Main.strings.bank", "GUIDs.txt", "Desktop/VO/Hero.fsb", "Desktop/VO/Hero.txt"})
    {
        std::vector<uint8_t> first = ReadBytes(mFolder.File(std::string("First/") + file));
        // Two empty results would compare equal, so the first must be shown to hold something
        // before the comparison means anything.
        EXPECT_FALSE(first.empty()) << file;
        EXPECT_EQ(first, ReadBytes(mFolder.File(std::string("Second/") + file))) << file;
    }
}

// Each source holds a fault, and its report needs to appear as part of some error, not as the
// whole text or the first one. The first row pins the full form of file, line and key; most others
// check just the key or the message.
TEST_F(BankSourceFixture, EveryProblemIsReportedWithFileLineAndKey)
{
    struct SourceCase
    {
        const char* mSource;
        const char* mReport;
    };
    // The frequency limit of 24000 is half of 48000 Hz, the highest tone that rate can represent.
    // The last row breaks off in the middle of a bank, so it expects no more than the file name
    // and the colon before the line.
    const SourceCase cases[] = {
        {"Banks = [ { Name = \"A\" Colour = 3 } ]", "Source.sjson:1: Banks[0].Colour: unknown key"},
        {"Banks = [ { Strings = true } ]", "Banks[0].Name: missing"},
        {"Banks = [ { Name = \"A\" } { Name = \"A\" } ]", "bank A appears twice"},
        {"Banks = [ { Name = \"A\" Buses = [ { Path = \"bus:/\" GUID = \"{nope}\" } ] } ]",
         "Banks[0].Buses[0].GUID: not a GUID in braces"},
        {"Banks = [ { Name = \"A\" Buses = [ { Path = \"/x\" } ] } ]", "/x is not a new bus:/ path"},
        {"Banks = [ { Name = \"A\" Buses = [ { Path = \"bus:/\" Parent = \"bus:/Gone\" } ] } ]",
         "Banks[0].Buses[0].Parent: no bus bus:/Gone in the source"},
        {"Banks = [ { Name = \"A\" Samples = [ { Name = \"S\" } ] } ]", "give one of Tone, Silence or Wav"},
        {"Banks = [ { Name = \"A\" Samples = [ { Name = \"S\" Tone = { Frequency = 30000 Milliseconds = 1 "
         "Amplitude = 1 } } ] } ]",
         "Banks[0].Samples[0].Tone.Frequency: 30000 is outside 1 to 24000"},
        {"Banks = [ { Name = \"A\" Samples = [ { Name = \"S\" Wav = \"none.wav\" } ] } ]", "none.wav"},
        {"Banks = [ { Name = \"A\" Buses = [ { Path = \"bus:/\" } ] Events = [ { Path = \"event:/E\" Loop = [5 2] } ] "
         "} ]",
         "Banks[0].Events[0].Loop: expected [start end]"},
        {"Banks = [ { Name = \"A\" Buses = [ { Path = \"bus:/\" } ] Events = [ { Path = \"event:/E\" "
         "Instruments = [ { Sample = \"Nope\" } ] } ] } ]",
         "the bank has no sample Nope"},
        {"Banks = [ { Name = \"A\" Buses = [ { Path = \"bus:/\" } ] Events = [ { Path = \"event:/E\" "
         "Instruments = [ { Programmer = true VolumeParameter = \"Gone\" } ] } ] } ]",
         "the event has no parameter Gone"},
        {"Banks = [ { Name = \"A\" Buses = [ { Path = \"bus:/\" } ] Events = [ { Path = \"event:/E\" "
         "BusEffects = [ { Parameter = \"P\" Bus = \"bus:/\" Property = \"Colour\" From = 1 To = 1 } ] "
         "Parameters = [ { Name = \"P\" } ] } ] } ]",
         "expected Volume, Pitch or LowPass"},
        {"Banks = [ { Name = \"A\" Events = [ { Path = \"event:/E\" } ] } ]", "no bus bus:/ in the source"},
        {"Banks = [ { Name = \"A\" Buses = [ { Path = \"bus:/\" } ] Events = [ { Path = \"E\" } ] } ]",
         "expected an event:/ path"},
        {"VoiceBanks = [ { Actor = \"Hero\" Lines = [ { Name = \"HERO 1\" Silence = { Milliseconds = 1 } } ] } ]",
         "a line name holds no white space"},
        {"Banks = [ { Name = \"A\"", "Source.sjson:"},
    };
    for (const SourceCase& source : cases)
    {
        // A fresh list for each case, so a report from an earlier source cannot satisfy a later
        // one.
        std::vector<std::string> errors;
        EXPECT_FALSE(Pack(source.mSource, errors, mFolder.File("Out"))) << source.mSource;
        bool found = false;
        for (const std::string& error : errors)
            found = found || error.find(source.mReport) != std::string::npos;
        // Shows the first error actually given, or says that there was none, since the list may be
        // empty.
        EXPECT_TRUE(found) << source.mSource << " gave " << (errors.empty() ? "nothing" : errors[0]);
    }
    // Checked once after all cases, which share one output folder: not one of the refused sources
    // may have left a bank A behind.
    EXPECT_FALSE(FileSystem::Exists(mFolder.File("Out/A.bank")));
}

TEST(BankSource, DerivedGuidsDependOnlyOnThePath)
{
    EXPECT_EQ(DeriveGuid("event:/A"), DeriveGuid("event:/A"));
    EXPECT_NE(DeriveGuid("event:/A"), DeriveGuid("event:/B"));
    char text[kGuidTextLength + 1];
    // The derived id is also sent through its text form and back, so that an id copied from the
    // GUID list names the same object.
    FormatGuid(DeriveGuid("event:/A"), text);
    Guid parsed;
    ASSERT_EQ(Studio::ParseID(text, &parsed), kOk);
    EXPECT_EQ(parsed, DeriveGuid("event:/A"));
}

TEST(BankSource, GuidTextsParseInEitherCaseAndNothingElse)
{
    Guid id;
    ASSERT_EQ(Studio::ParseID("{8069E372-afe4-4D98-b4b8-2bd913804ec6}", &id), kOk);
    // The first three groups are read as numbers, with the leading digits highest, not as bytes in
    // memory order.
    EXPECT_EQ(id.mData1, 0x8069e372u);
    EXPECT_EQ(id.mData2, 0xafe4u);
    EXPECT_EQ(id.mData3, 0x4d98u);
    // The last two groups fill the eight bytes from left to right: b4 is the first byte of the
    // fourth group and c6 the last byte of the fifth.
    EXPECT_EQ(id.mData4[0], 0xb4u);
    EXPECT_EQ(id.mData4[7], 0xc6u);
    char text[kGuidTextLength + 1];
    FormatGuid(id, text);
    // The text mixed upper and lower case, but formatting gives lower case throughout, so each id
    // has one written form.
    EXPECT_STREQ(text, "{8069e372-afe4-4d98-b4b8-2bd913804ec6}");
    // In order: nothing at all, no braces, one digit short, a plus for a hyphen, a letter that is
    // no hex digit, and an extra character after the closing brace.
    for (const char* bad : {"", "8069e372-afe4-4d98-b4b8-2bd913804ec6", "{8069e372-afe4-4d98-b4b8-2bd913804ec}",
                            "{8069e372+afe4-4d98-b4b8-2bd913804ec6}", "{8069e372-afe4-4d98-b4b8-2bd913804ecg}",
                            "{8069e372-afe4-4d98-b4b8-2bd913804ec6}x"})
        EXPECT_EQ(Studio::ParseID(bad, &id), kErrInvalidParam) << bad;
    EXPECT_EQ(Studio::ParseID(nullptr, &id), kErrInvalidParam);
}

}  // namespace
}  // namespace vel::test::audio
