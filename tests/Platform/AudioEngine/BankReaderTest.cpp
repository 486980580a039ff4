// The bank and voice-bank readers: a written file reads back as it was written, and every kind of
// malformation is refused with its result before anything past a section's end is read.
#include "Platform/AudioEngine/AudioTestSupport.h"

#include "Platform/AudioEngine/BankReader.h"
#include "Platform/Os/MemoryStream.h"

#include <functional>
#include <gtest/gtest.h>
#include <xxhash.h>

namespace vel::test::audio
{
namespace
{
// A bank with a bit of everything the format holds.
BankContent FullBank()
{
    // BankCases edits this content by index, so the order of buses, samples, parameters and
    // instruments is part of the test. Adding, removing or reordering an entry here can turn a
    // refused case into a valid bank, or aim an edit at the wrong record.
    BankContent bank = Bank("Full");
    bank.mBuses = {Bus("bus:/", nullptr), Bus("bus:/Music", "bus:/", 0.5f)};
    bank.mSamples = {Tone("Beep", 1000, 20, 0.5), Tone("Wide", 440, 10, 0.25, 2, 22050)};
    BankEvent event = Event("event:/Music/Song", "bus:/Music");
    event.mIs3D = true;
    event.mMinDistance = 2.0f;
    event.mMaxDistance = 50.0f;
    event.mRollOff = RollOff::Linear;
    // The loop end of 800 lies inside this length, and the case that moves it to 901 is the
    // smallest step past it.
    event.mLengthMs = 900;
    event.mHasLoop = true;
    event.mLoopStartMs = 100;
    event.mLoopEndMs = 800;
    event.mSustainMs = {50, 400};
    event.mFadeOutMs = 120;
    event.mVolume = 0.8f;
    event.mPitch = 1.5f;
    // Instruments and bus effects refer to these by position: 0 is Vocals and 1 is Section. With
    // two entries, index 2 is the first one out of range, which is the value the volume and bus
    // effect cases use.
    event.mParameters = {BankParameter{"Vocals", 0.0f, 1.0f, 1.0f, 2.0f},
                         BankParameter{"Section", 0.0f, 3.0f, 1.0f, 0.0f}};
    BankInstrument stem = SampleInstrument(1, 10, 500, true);
    stem.mVolume = 0.5f;
    stem.mVolumeParameter = 0;
    stem.mConditionParameter = 1;
    // The condition range 1 to 2 sits inside the range 0 to 3 of Section, the parameter at index
    // 1.
    stem.mConditionMinimum = 1.0f;
    stem.mConditionMaximum = 2.0f;
    // The three instruments play separate roles in the cases: 0 is pointed at a missing sample, 1
    // carries the volume and condition parameters, and 2 is the programmer instrument that must
    // hold no sample.
    event.mInstruments = {SampleInstrument(0), stem, ProgrammerInstrument(200, 0)};
    event.mMarkers = {BankMarker{"Verse", 123}, BankMarker{"Chorus", 456}};
    // The leading 0 is the index of Vocals in mParameters, and the bus is named by the GUID
    // derived from its path rather than by a position.
    event.mBusEffects = {BankBusEffect{0, DeriveGuid("bus:/Music"), BusProperty::LowPassCutoff, 20000.0f, 500.0f}};
    bank.mEvents = {event, Event("event:/Empty")};
    return bank;
}

// Reads in two steps as the reader demands: the metadata fills both the content and the layout,
// and the sample data are then found through that layout. The first failing step decides the
// result. Passing false for withSamples stops after the metadata, and the problem text is dropped
// because the tests compare results alone.
Result ReadBank(const std::vector<uint8_t>& bytes, BankContent& content, bool withSamples = true)
{
    MemoryStream stream;
    stream.Open(bytes.data(), bytes.size());
    BankSampleLayout layout;
    std::string problem;
    Result result = ReadBankMetadata(stream, content, layout, problem);
    if (result == kOk && withSamples)
        result = ReadBankSampleData(stream, layout, content, problem);
    return result;
}

// The short form for the malformation cases also reads the sample data, so damage that shows up in
// the second step is caught too.
Result ReadBank(const std::vector<uint8_t>& bytes)
{
    BankContent content;
    return ReadBank(bytes, content);
}

// Byte offset of a section's table entry field, and of the section itself.
size_t SectionEntry(const std::vector<uint8_t>& bytes, uint32_t kind)
{
    // The low byte of the count at offset 28 is enough for the few sections the writer produces.
    // Call this before an edit that changes the count, since the loop trusts it.
    uint32_t count = bytes[28];
    for (uint32_t i = 0; i < count; ++i)
    {
        // Entries stand one after another behind the header. Within an entry the kind is at 0, the
        // section's start at 8 and its size at 16, the last two as 64-bit values.
        size_t entry = BankFormat::kHeaderSize + size_t(i) * BankFormat::kSectionEntrySize;
        if (bytes[entry] == kind)
            return entry;
    }
    // No entry can start at 0, where the header is, so this value means the kind was not found.
    // Callers here ask for kinds that FullBank produces and add to the result without checking it.
    return 0;
}

// Needs eight bytes from the given offset, as no bound is checked.
uint64_t GetLe64(const std::vector<uint8_t>& bytes, size_t at)
{
    uint64_t value = 0;
    // Starts at the highest byte, so each shift makes room for the next lower one: the bytes 04 01
    // followed by six zeros give 0x0104, which is 260.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[at + size_t(i)];
    return value;
}

// Overwrites four bytes in place, lowest first, so 0x7FFFFFFF is stored as FF FF FF 7F. The vector
// is not grown, so the field must already exist.
void PutLe32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The 64-bit counterpart, used for section starts and sizes and for data offsets. A size_t such as
// b.size() widens without loss.
void PutLe64(std::vector<uint8_t>& bytes, size_t at, uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        bytes[at + size_t(i)] = static_cast<uint8_t>(value >> (8 * i));
}

size_t SectionStart(const std::vector<uint8_t>& bytes, uint32_t kind)
{
    // Reads the start from the table on every call, so after an edit to that entry it returns the
    // edited value.
    return static_cast<size_t>(GetLe64(bytes, SectionEntry(bytes, kind) + 8));
}

// One malformation, made in up to two places: in the content before it is written, or in the
// finished bytes. A content edit yields a consistently written file with a wrong value in it,
// while a byte edit can produce layouts the writer would not.
struct BankCase
{
    const char* mName;
    std::function<void(BankContent&)> mEditContent;
    std::function<void(std::vector<uint8_t>&)> mEditBytes;
    Result mExpected;
};

// Fills the unused half of a row. The loop calls both edits unconditionally, and calling an empty
// std::function would throw.
void NoContentEdit(BankContent&)
{
}

void NoByteEdit(std::vector<uint8_t>&)
{
}

const std::vector<BankCase>& BankCases()
{
    using Bytes = std::vector<uint8_t>;
    // The table is built once, on the first call. Unless a row says otherwise, numbers are chosen
    // against FullBank: sample index 2 is missing because it has two samples, and VOCALS clashes
    // with Vocals because parameter names are compared without regard to case. A byte edit inside
    // a section that aims at a check other than the checksum has to end with RechecksumBankFile,
    // or the checksum would explain the refusal.
    static const std::vector<BankCase> kCases = {
        {"empty file", NoContentEdit, [](Bytes& b) { b.clear(); }, kErrFileNotFound},
        {"two bytes", NoContentEdit, [](Bytes& b) { b.resize(2); }, kErrFormat},
        {"wrong magic", NoContentEdit, [](Bytes& b) { b[0] = 'X'; }, kErrFormat},
        {"version 2", NoContentEdit, [](Bytes& b) { b[4] = 2; }, kErrFormat},
        {"ends inside the header", NoContentEdit, [](Bytes& b) { b.resize(20); }, kErrFileBad},
        {"unknown flag", NoContentEdit, [](Bytes& b) { b[8] = 0x4; }, kErrFileBad},
        {"no sections", NoContentEdit, [](Bytes& b) { PutLe32(b, 28, 0); }, kErrFileBad},
        {"seventeen sections", NoContentEdit, [](Bytes& b) { PutLe32(b, 28, 17); }, kErrFileBad},
        {"table past the end", NoContentEdit, [](Bytes& b) { b.resize(100); }, kErrFileBad},
        {"unknown section kind", NoContentEdit, [](Bytes& b) { b[SectionEntry(b, 2)] = 9; }, kErrFileBad},
        {"section kind twice", NoContentEdit, [](Bytes& b) { b[SectionEntry(b, 3)] = 2; }, kErrFileBad},
        {"section past the end", NoContentEdit, [](Bytes& b) { PutLe64(b, SectionEntry(b, 3) + 16, b.size()); },
         kErrFileBad},
        {"section inside the table", NoContentEdit, [](Bytes& b) { PutLe64(b, SectionEntry(b, 2) + 8, 40); },
         kErrFileBad},
        {"sections overlap", NoContentEdit,
         [](Bytes& b) { PutLe64(b, SectionEntry(b, 3) + 8, SectionStart(b, 2) + 4); }, kErrFileBad},
        {"no string pool", NoContentEdit, [](Bytes& b) { b[SectionEntry(b, 1)] = 6; }, kErrFileBad},
        {"flipped byte in the events", NoContentEdit, [](Bytes& b) { b[SectionStart(b, 3) + 30] ^= 1; }, kErrFileBad},
        {"flipped byte in the sample data", NoContentEdit, [](Bytes& b) { b[SectionStart(b, 5) + 7] ^= 1; },
         kErrFileBad},
        {"pool without its last zero", NoContentEdit,
         [](Bytes& b) {
             // Section 2 is taken to follow the pool directly, so the byte before its start is the
             // pool's last one, the zero that ends its final text.
             b[SectionStart(b, 2) - 1] = 'x';
             RechecksumBankFile(b);
         },
         kErrFileBad},
        {"text reference past the pool", NoContentEdit,
         [](Bytes& b) {
             // The first event record starts 24 bytes into section 3 and holds this text reference
             // 16 bytes further on. The value is larger than the whole file, so it cannot fall
             // inside the pool.
             PutLe32(b, SectionStart(b, 3) + 24 + 16, 0x7FFFFFFF);
             RechecksumBankFile(b);
         },
         kErrFileBad},
        {"bus count too high", NoContentEdit,
         [](Bytes& b) {
             // The section opens with its count. FullBank has two buses, so a count of 3 promises
             // one record more than the section holds.
             PutLe32(b, SectionStart(b, 2), 3);
             RechecksumBankFile(b);
         },
         kErrFileBad},
        {"sample past the sample data", NoContentEdit,
         [](Bytes& b) {
             // Skips the 4-byte count, then goes to the 64-bit data offset 24 bytes into the first
             // sample record. One mebibyte is far beyond the few kilobytes of PCM in this bank.
             PutLe64(b, SectionStart(b, 4) + 4 + 24, 1u << 20);
             RechecksumBankFile(b);
         },
         kErrFileBad},
        {"event slice past the parameters", NoContentEdit,
         [](Bytes& b) {
             // The field lies 80 bytes into the first event record. The bank holds two parameters
             // in all, so 9 reaches past them.
             PutLe32(b, SectionStart(b, 3) + 24 + 80, 9);
             RechecksumBankFile(b);
         },
         kErrFileBad},
        {"unknown codec", [](BankContent& c) { c.mSamples[0].mCodec = 2; }, NoByteEdit, kErrFormat},
        {"Vorbis sample without its stream", [](BankContent& c) { c.mSamples[0].mCodec = BankFormat::kCodecVorbis; },
         NoByteEdit, kErrFileBad},
        {"three channels", [](BankContent& c) { c.mSamples[0].mChannels = 3; }, NoByteEdit, kErrFileBad},
        {"rate of 4000 Hz", [](BankContent& c) { c.mSamples[0].mRate = 4000; }, NoByteEdit, kErrFileBad},
        {"frames the data lack", [](BankContent& c) { c.mSamples[0].mFrames += 1; }, NoByteEdit, kErrFileBad},
        {"instrument of a missing sample", [](BankContent& c) { c.mEvents[0].mInstruments[0].mSample = 2; }, NoByteEdit,
         kErrFileBad},
        {"programmer instrument with a sample", [](BankContent& c) { c.mEvents[0].mInstruments[2].mSample = 0; },
         NoByteEdit, kErrFileBad},
        {"volume parameter out of the event", [](BankContent& c) { c.mEvents[0].mInstruments[1].mVolumeParameter = 2; },
         NoByteEdit, kErrFileBad},
        {"condition parameter out of the event",
         [](BankContent& c) { c.mEvents[0].mInstruments[1].mConditionParameter = 5; }, NoByteEdit, kErrFileBad},
        {"bus effect of a missing parameter", [](BankContent& c) { c.mEvents[0].mBusEffects[0].mParameter = 2; },
         NoByteEdit, kErrFileBad},
        {"parameter minimum above maximum", [](BankContent& c) { c.mEvents[0].mParameters[0].mMinimum = 2.0f; },
         NoByteEdit, kErrFileBad},
        {"parameter default outside", [](BankContent& c) { c.mEvents[0].mParameters[1].mDefault = 4.0f; }, NoByteEdit,
         kErrFileBad},
        {"parameter named twice", [](BankContent& c) { c.mEvents[0].mParameters[1].mName = "VOCALS"; }, NoByteEdit,
         kErrFileBad},
        {"not-a-number volume", [](BankContent& c) { c.mEvents[0].mVolume = NAN; }, NoByteEdit, kErrFileBad},
        {"negative bus volume", [](BankContent& c) { c.mBuses[1].mVolume = -1.0f; }, NoByteEdit, kErrFileBad},
        {"bus that is its own parent", [](BankContent& c) { c.mBuses[1].mParent = c.mBuses[1].mId; }, NoByteEdit,
         kErrFileBad},
        {"pitch of zero", [](BankContent& c) { c.mEvents[0].mPitch = 0.0f; }, NoByteEdit, kErrFileBad},
        {"loop past the length", [](BankContent& c) { c.mEvents[0].mLoopEndMs = 901; }, NoByteEdit, kErrFileBad},
        {"empty loop", [](BankContent& c) { c.mEvents[0].mLoopStartMs = c.mEvents[0].mLoopEndMs; }, NoByteEdit,
         kErrFileBad},
        {"maximum distance below minimum", [](BankContent& c) { c.mEvents[0].mMaxDistance = 1.0f; }, NoByteEdit,
         kErrFileBad},
        {"unknown bus property",
         [](BankContent& c) { c.mEvents[0].mBusEffects[0].mProperty = static_cast<BusProperty>(3); }, NoByteEdit,
         kErrFileBad},
        {"time beyond a day", [](BankContent& c) { c.mEvents[0].mMarkers[0].mPositionMs = BankFormat::kMaxTimeMs + 1; },
         NoByteEdit, kErrFileBad},
        {"event path without event:/", [](BankContent& c) { c.mEvents[1].mPath = "/Empty"; }, NoByteEdit, kErrFileBad},
        {"path table in a plain bank",
         [](BankContent& c) {
             // This row needs both edits: the content is written as a strings bank so that the
             // file holds a path table, and then the flag byte at offset 8 is cleared so that the
             // header calls it a plain bank.
             c.mIsStrings = true;
             c.mPaths = {BankPath{Guid{}, "event:/X"}};
         },
         [](Bytes& b) { b[8] = 0; }, kErrFileBad},
        {"the same bank twice over", NoContentEdit, [](Bytes& b) { b.insert(b.end(), b.begin(), b.end()); }, kOk},
    };
    return kCases;
}

TEST(BankReader, ReadsBackWhatWasWritten)
{
    BankContent written = FullBank();
    // FullBank is a plain bank, so it is turned into a strings bank here to take the path table
    // through the round trip as well.
    written.mIsStrings = true;
    written.mPaths = {BankPath{DeriveGuid("event:/Music/Song"), "event:/Music/Song"},
                      BankPath{DeriveGuid("bus:/Music"), "bus:/Music"}};
    BankContent read;
    ASSERT_EQ(ReadBank(WriteBankFile(written), read), kOk);

    EXPECT_EQ(read.mId, written.mId);
    EXPECT_TRUE(read.mIsStrings);
    // Sizes are checked with ASSERT because the lines after them index into the vectors. A wrong
    // size ends the test instead of reading past the end.
    ASSERT_EQ(read.mBuses.size(), 2u);
    EXPECT_EQ(read.mBuses[1].mPath, "bus:/Music");
    EXPECT_EQ(read.mBuses[1].mParent, written.mBuses[0].mId);
    // Floats are compared exactly on purpose: a value should come back with the bits it was
    // written with, not merely close to it.
    EXPECT_EQ(read.mBuses[1].mVolume, 0.5f);
    ASSERT_EQ(read.mSamples.size(), 2u);
    EXPECT_EQ(read.mSamples[1].mRate, 22050u);
    EXPECT_EQ(read.mSamples[1].mPcm, written.mSamples[1].mPcm);
    ASSERT_EQ(read.mEvents.size(), 2u);
    const BankEvent& event = read.mEvents[0];
    const BankEvent& source = written.mEvents[0];
    EXPECT_EQ(event.mPath, source.mPath);
    EXPECT_EQ(event.mBus, source.mBus);
    EXPECT_TRUE(event.mIs3D && event.mHasLoop);
    EXPECT_EQ(event.mRollOff, RollOff::Linear);
    EXPECT_EQ(event.mLoopEndMs, 800u);
    EXPECT_EQ(event.mSustainMs, source.mSustainMs);
    EXPECT_EQ(event.mPitch, 1.5f);
    ASSERT_EQ(event.mParameters.size(), 2u);
    EXPECT_EQ(event.mParameters[0].mSeekSpeed, 2.0f);
    ASSERT_EQ(event.mInstruments.size(), 3u);
    EXPECT_EQ(event.mInstruments[1].mConditionParameter, 1u);
    EXPECT_EQ(event.mInstruments[1].mConditionMaximum, 2.0f);
    EXPECT_EQ(event.mInstruments[2].mKind, InstrumentKind::Programmer);
    ASSERT_EQ(event.mMarkers.size(), 2u);
    EXPECT_EQ(event.mMarkers[1].mName, "Chorus");
    ASSERT_EQ(event.mBusEffects.size(), 1u);
    EXPECT_EQ(event.mBusEffects[0].mProperty, BusProperty::LowPassCutoff);
    EXPECT_EQ(event.mBusEffects[0].mTo, 500.0f);
    ASSERT_EQ(read.mPaths.size(), 2u);
    EXPECT_EQ(read.mPaths[1].mPath, "bus:/Music");
}

TEST(BankReader, MetadataWithoutTheSamplesLeavesThemUnread)
{
    BankContent read;
    ASSERT_EQ(ReadBank(WriteBankFile(FullBank()), read, false), kOk);
    // The frame count comes from the sample's record: 20 ms at 48000 Hz gives 48 x 20 = 960
    // frames. It is known although no PCM has been loaded.
    EXPECT_EQ(read.mSamples[0].mFrames, 960u);
    EXPECT_TRUE(read.mSamples[0].mPcm.empty());
}

TEST(BankReader, RefusesEveryMalformation)
{
    for (const BankCase& malformation : BankCases())
    {
        // Each case starts from a new bank, so edits do not pile up. The order matters: the
        // content edit must come before writing and the byte edit after it.
        BankContent content = FullBank();
        malformation.mEditContent(content);
        std::vector<uint8_t> bytes = WriteBankFile(content);
        malformation.mEditBytes(bytes);
        EXPECT_EQ(ReadBank(bytes), malformation.mExpected) << malformation.mName;
    }
}

// The first line is mono and the second stereo, so the second is found correctly only if the size
// of the first was worked out from its own channel count.
VoiceBankContent TwoLines()
{
    VoiceBankContent bank;
    bank.mLines = {Tone("LINE_0001", 300, 30, 0.5), Tone("LINE_0002", 600, 20, 0.5, 2)};
    return bank;
}

Result ReadVoice(const std::vector<uint8_t>& bytes, VoiceBankContent& content)
{
    MemoryStream stream;
    stream.Open(bytes.data(), bytes.size());
    std::string problem;
    // With false as the third argument the PCM is loaded too, which VoiceBanksReadBack relies on
    // when it compares the samples.
    return ReadVoiceBankFile(stream, content, false, problem);
}

TEST(BankReader, VoiceBanksReadBack)
{
    VoiceBankContent read;
    ASSERT_EQ(ReadVoice(WriteVoiceBankFile(TwoLines()), read), kOk);
    ASSERT_EQ(read.mLines.size(), 2u);
    EXPECT_EQ(read.mLines[1].mName, "LINE_0002");
    EXPECT_EQ(read.mLines[1].mChannels, 2u);
    // TwoLines builds the same tones on every call, so a second copy serves as the expected value.
    EXPECT_EQ(read.mLines[1].mPcm, TwoLines().mLines[1].mPcm);
}

TEST(BankReader, RefusesEveryVoiceBankMalformation)
{
    using Bytes = std::vector<uint8_t>;
    // The table of sub-sounds starts right after the header. As the edits below use it, an entry
    // has its name offset at 0, codec at 4, data size at 16 and a 64-bit data offset at 24. In the
    // header, the count is at 8 and the size of the name block at 12.
    constexpr size_t kFirstEntry = BankFormat::kVoiceHeaderSize;
    struct VoiceCase
    {
        const char* mName;
        std::function<void(Bytes&)> mEdit;
        Result mExpected;
    };
    // The numbers are chosen against TwoLines. Its PCM takes 1440 x 2 + 960 x 4 = 6720 bytes,
    // while a table of 1000 entries of at least 32 bytes needs 32000, so it runs past the end. A
    // data size of 5 cannot match the 2880 bytes of the first line.
    const VoiceCase cases[] = {
        {"empty file", [](Bytes& b) { b.clear(); }, kErrFileNotFound},
        {"wrong magic", [](Bytes& b) { b[3] = 'X'; }, kErrFormat},
        {"version 7", [](Bytes& b) { b[4] = 7; }, kErrFormat},
        {"ends inside the header", [](Bytes& b) { b.resize(10); }, kErrFileBad},
        {"too many sub-sounds", [](Bytes& b) { PutLe32(b, 8, 70000); }, kErrFileBad},
        {"table past the end", [](Bytes& b) { PutLe32(b, 8, 1000); }, kErrFileBad},
        {"name block past the end", [](Bytes& b) { PutLe32(b, 12, 1u << 30); }, kErrFileBad},
        {"name outside the block", [](Bytes& b) { PutLe32(b, kFirstEntry, 500); }, kErrFileBad},
        {"codec 2", [](Bytes& b) { PutLe32(b, kFirstEntry + 4, 2); }, kErrFormat},
        {"PCM read as Vorbis", [](Bytes& b) { PutLe32(b, kFirstEntry + 4, 1); }, kErrFileBad},
        {"size unlike the frames", [](Bytes& b) { PutLe32(b, kFirstEntry + 16, 5); }, kErrFileBad},
        {"data before the names", [](Bytes& b) { PutLe64(b, kFirstEntry + 24, 4); }, kErrFileBad},
        {"data past the end", [](Bytes& b) { PutLe64(b, kFirstEntry + 24, b.size()); }, kErrFileBad},
        {"flipped data byte", [](Bytes& b) { b[b.size() - 3] ^= 1; }, kErrFileBad},
        {"cut short", [](Bytes& b) { b.resize(b.size() - 1); }, kErrFileBad},
    };
    for (const VoiceCase& malformation : cases)
    {
        // Written anew for each case, since several edits shorten or empty the vector.
        Bytes bytes = WriteVoiceBankFile(TwoLines());
        malformation.mEdit(bytes);
        VoiceBankContent read;
        EXPECT_EQ(ReadVoice(bytes, read), malformation.mExpected) << malformation.mName;
    }
}

Result ReadWav(const std::vector<uint8_t>& bytes, BankSample& sample)
{
    MemoryStream stream;
    stream.Open(bytes.data(), bytes.size());
    std::string problem;
    return ReadWavFile(stream, sample, problem);
}

TEST(BankReader, WavFilesOfMonoAndStereoPcmRead)
{
    for (uint32_t channels : {1u, 2u})
    {
        // The rate differs from the 48000 Hz used elsewhere, so a reader that assumed that rate
        // would fail. Ten milliseconds at 44100 Hz make 441 frames. A WAV file carries no sample
        // name here, so it stays empty.
        BankSample written = Tone("", 500, 10, 0.5, channels, 44100);
        BankSample read;
        ASSERT_EQ(ReadWav(WriteWavFile(written), read), kOk) << channels;
        EXPECT_EQ(read.mChannels, channels);
        EXPECT_EQ(read.mRate, 44100u);
        EXPECT_EQ(read.mFrames, written.mFrames);
        EXPECT_EQ(read.mPcm, written.mPcm);
    }
}

TEST(BankReader, RefusesEveryWavMalformation)
{
    using Bytes = std::vector<uint8_t>;
    struct WavCase
    {
        const char* mName;
        std::function<void(Bytes&)> mEdit;
        Result mExpected;
    };
    // Offsets follow the plain 44-byte WAV header: the format chunk's name at 12 and its size at
    // 16, the format tag at 20, channels at 22, bits per sample at 34, the data chunk's name at 36
    // and its size at 40. Changing a letter of a chunk name makes it an unknown chunk, so the
    // reader finds the file without its data, or meets the data with no format before them.
    const WavCase cases[] = {
        {"not RIFF", [](Bytes& b) { b[0] = 'X'; }, kErrFormat},
        {"not WAVE", [](Bytes& b) { b[8] = 'X'; }, kErrFormat},
        {"8-bit samples", [](Bytes& b) { b[34] = 8; }, kErrFormat},
        {"a float format", [](Bytes& b) { b[20] = 3; }, kErrFormat},
        {"three channels", [](Bytes& b) { b[22] = 3; }, kErrFileBad},
        {"format chunk past the end", [](Bytes& b) { PutLe32(b, 16, 1000000); }, kErrFileBad},
        {"no data chunk", [](Bytes& b) { b[36] = 'x'; }, kErrFileBad},
        {"data before the format", [](Bytes& b) { b[12] = 'x'; }, kErrFileBad},
        {"data splitting a frame",
         [](Bytes& b) {
             // A stereo frame of 16-bit samples takes 4 bytes, so 3 bytes of data end inside the
             // first frame. The file is cut to 44 + 3 = 47 bytes so that the chunk itself still
             // fits exactly.
             PutLe32(b, 40, 3);
             b.resize(47);
         },
         kErrFileBad},
    };
    for (const WavCase& malformation : cases)
    {
        // The tone must be stereo for the split-frame case: with one channel a frame would be 2
        // bytes long.
        Bytes bytes = WriteWavFile(Tone("", 500, 10, 0.5, 2));
        malformation.mEdit(bytes);
        BankSample read;
        EXPECT_EQ(ReadWav(bytes, read), malformation.mExpected) << malformation.mName;
    }
}

}  // namespace
}  // namespace vel::test::audio
