/*
 * Turns bank, voice bank and sample content in memory into file bytes, and renews the checksums of
 * a bank that is already bytes. A bank is built as separate section buffers that share one text
 * pool; a header and a section table with offsets, sizes and hashes then go in front of them.
 * Every section builder may add texts, so the pool is copied out after the last of them has run.
 * Voice banks use a simpler layout, with one table entry and one hash per line. Nothing here
 * checks the content or touches the disk.
 */
#include "Platform/AudioEngine/BankWriter.h"

#include "Platform/AudioEngine/BankBytes.h"

#include <algorithm>
#include <map>
#include <string>
#include <xxhash.h>

namespace vel::AudioEngine
{
namespace
{
using namespace BankBytes;
namespace Format = BankFormat;

// The string pool: each text once, the empty text at offset 0.
class WriterTextPool
{
public:
    // Takes one zero byte, so the first non-empty text gets offset 1 and offset 0 stays free to
    // mean the empty text.
    WriterTextPool() { Add(""); }

    // Returns the byte offset of the text in the pool, appending it with a closing zero when it is
    // new. After the constructor, adding "ab", "c" and "ab" again gives 1, 4 and 1. Offsets
    // already handed out stay valid because the pool only grows at its end.
    uint32_t Add(const std::string& text)
    {
        auto found = mOffsets.find(text);
        if (found != mOffsets.end())
            return found->second;
        uint32_t offset = static_cast<uint32_t>(mBytes.size());
        mBytes.insert(mBytes.end(), text.begin(), text.end());
        mBytes.push_back(0);
        mOffsets.emplace(text, offset);
        return offset;
    }

    const std::vector<uint8_t>& Bytes() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
    std::map<std::string, uint32_t> mOffsets;
};

// One section held apart from the file until every size is known, as the table in front needs them
// all.
struct WriterSection
{
    uint32_t mKind;
    std::vector<uint8_t> mBytes;
};

std::vector<uint8_t> BusSection(const BankContent& content, WriterTextPool& texts)
{
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(content.mBuses.size()));
    for (const BankBus& bus : content.mBuses)
    {
        PutGuid(out, bus.mId);
        PutU32(out, texts.Add(bus.mPath));
        PutGuid(out, bus.mParent);
        PutF32(out, bus.mVolume);
    }
    return out;
}

// Writes the fixed-size part of one event. Its variable lists live in arrays shared by all events,
// so the record holds just a first index and a count for each; `first` carries the running indices
// from one event to the next.
void PutEventRecord(std::vector<uint8_t>& out, const BankEvent& event, WriterTextPool& texts, uint32_t (&first)[5])
{
    PutGuid(out, event.mId);
    PutU32(out, texts.Add(event.mPath));
    PutGuid(out, event.mBus);
    PutU32(out, (event.mIs3D ? Format::kEventFlag3D : 0) | (event.mHasLoop ? Format::kEventFlagLoop : 0));
    PutF32(out, event.mMinDistance);
    PutF32(out, event.mMaxDistance);
    PutU32(out, static_cast<uint32_t>(event.mRollOff));
    PutU32(out, event.mLengthMs);
    PutU32(out, event.mLoopStartMs);
    PutU32(out, event.mLoopEndMs);
    PutU32(out, event.mFadeOutMs);
    PutF32(out, event.mVolume);
    PutF32(out, event.mPitch);
    // The order parameters, instruments, markers, sustain points, bus effects is shared by these
    // counts, the totals and the array passes in EventSection; change one and all must change.
    const size_t counts[5] = {event.mParameters.size(), event.mInstruments.size(), event.mMarkers.size(),
                              event.mSustainMs.size(), event.mBusEffects.size()};
    for (int i = 0; i < 5; ++i)
    {
        PutU32(out, first[i]);
        PutU32(out, static_cast<uint32_t>(counts[i]));
        // With two parameters in the first event and three in the second, the records hold (0, 2)
        // and (2, 3). An empty list still gets a first index, with count 0.
        first[i] += static_cast<uint32_t>(counts[i]);
    }
}

// Lays out the event count, the five array totals, all event records, then the five arrays one
// after another.
std::vector<uint8_t> EventSection(const BankContent& content, WriterTextPool& texts)
{
    uint32_t totals[5] = {};
    for (const BankEvent& event : content.mEvents)
    {
        totals[0] += static_cast<uint32_t>(event.mParameters.size());
        totals[1] += static_cast<uint32_t>(event.mInstruments.size());
        totals[2] += static_cast<uint32_t>(event.mMarkers.size());
        totals[3] += static_cast<uint32_t>(event.mSustainMs.size());
        totals[4] += static_cast<uint32_t>(event.mBusEffects.size());
    }
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(content.mEvents.size()));
    for (uint32_t total : totals)
        PutU32(out, total);

    // Once the records are written, each entry here has grown to the matching value in `totals`.
    uint32_t first[5] = {};
    for (const BankEvent& event : content.mEvents)
        PutEventRecord(out, event, texts, first);
    // Each array gets its own pass over the events, in the same order as the records. That keeps
    // one event's items side by side and makes the first indices above point at them.
    for (const BankEvent& event : content.mEvents)
    {
        for (const BankParameter& parameter : event.mParameters)
        {
            PutU32(out, texts.Add(parameter.mName));
            PutF32(out, parameter.mMinimum);
            PutF32(out, parameter.mMaximum);
            PutF32(out, parameter.mDefault);
            PutF32(out, parameter.mSeekSpeed);
        }
    }
    for (const BankEvent& event : content.mEvents)
    {
        for (const BankInstrument& instrument : event.mInstruments)
        {
            PutU32(out, static_cast<uint32_t>(instrument.mKind));
            // The sample and parameter references are written as the numbers they hold, so
            // reordering samples or parameters changes what they point at.
            PutU32(out, instrument.mSample);
            PutU32(out, instrument.mStartMs);
            PutU32(out, instrument.mLengthMs);
            PutU32(out, instrument.mLoop ? Format::kInstrumentFlagLoop : 0);
            PutF32(out, instrument.mVolume);
            PutU32(out, instrument.mVolumeParameter);
            PutU32(out, instrument.mConditionParameter);
            PutF32(out, instrument.mConditionMinimum);
            PutF32(out, instrument.mConditionMaximum);
        }
    }
    for (const BankEvent& event : content.mEvents)
    {
        for (const BankMarker& marker : event.mMarkers)
        {
            PutU32(out, texts.Add(marker.mName));
            PutU32(out, marker.mPositionMs);
        }
    }
    for (const BankEvent& event : content.mEvents)
    {
        for (uint32_t position : event.mSustainMs)
            PutU32(out, position);
    }
    for (const BankEvent& event : content.mEvents)
    {
        for (const BankBusEffect& effect : event.mBusEffects)
        {
            PutU32(out, effect.mParameter);
            PutGuid(out, effect.mBus);
            PutU32(out, static_cast<uint32_t>(effect.mProperty));
            PutF32(out, effect.mFrom);
            PutF32(out, effect.mTo);
        }
    }
    return out;
}

void PutPcm(std::vector<uint8_t>& out, const std::vector<int16_t>& pcm)
{
    // The cast keeps the bit pattern: -2 is stored as 0xFFFE.
    for (int16_t value : pcm)
        PutU16(out, static_cast<uint16_t>(value));
}

// Any codec other than Vorbis is written from the PCM values, so the codec field decides which of
// the two buffers must be filled.
void PutSampleBytes(std::vector<uint8_t>& out, const BankSample& sample)
{
    if (sample.mCodec == BankFormat::kCodecVorbis)
        out.insert(out.end(), sample.mCoded.begin(), sample.mCoded.end());
    else
        PutPcm(out, sample.mPcm);
}

// Fills the index and the data together, because an entry's offset and size are known only from
// how far the data has grown.
void SampleSections(const BankContent& content, WriterTextPool& texts, std::vector<uint8_t>& index,
                    std::vector<uint8_t>& data)
{
    PutU32(index, static_cast<uint32_t>(content.mSamples.size()));
    for (const BankSample& sample : content.mSamples)
    {
        // Counted from the start of the data section, not of the file. Samples of 200 and 50 bytes
        // get offset 0 with size 200, then offset 200 with size 50.
        uint64_t offset = data.size();
        PutSampleBytes(data, sample);
        PutU32(index, texts.Add(sample.mName));
        PutU32(index, sample.mCodec);
        PutU32(index, sample.mRate);
        PutU32(index, sample.mChannels);
        PutU32(index, sample.mFrames);
        PutU32(index, 0);
        PutU64(index, offset);
        PutU64(index, data.size() - offset);
    }
}

std::vector<uint8_t> PathSection(const BankContent& content, WriterTextPool& texts)
{
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(content.mPaths.size()));
    for (const BankPath& path : content.mPaths)
    {
        PutGuid(out, path.mId);
        PutU32(out, texts.Add(path.mPath));
    }
    return out;
}

// Taking the array by reference keeps its length in the type, so sizeof gives 4; with a plain
// pointer it would give the pointer's size.
void PutMagic(std::vector<uint8_t>& out, const char (&magic)[4])
{
    PutBytes(out, magic, sizeof(magic));
}
}  // namespace

std::vector<uint8_t> WriteBankFile(const BankContent& content)
{
    // One pool serves all sections, so a text used by both a bus and the path table is stored
    // once.
    WriterTextPool texts;
    std::vector<WriterSection> sections;
    sections.push_back({Format::kSectionBuses, BusSection(content, texts)});
    sections.push_back({Format::kSectionEvents, EventSection(content, texts)});
    WriterSection index{Format::kSectionSampleIndex, {}};
    WriterSection data{Format::kSectionSampleData, {}};
    SampleSections(content, texts, index.mBytes, data.mBytes);
    sections.push_back(std::move(index));
    sections.push_back(std::move(data));
    if (content.mIsStrings)
        sections.push_back({Format::kSectionPaths, PathSection(content, texts)});
    // The pool goes first, though it is filled last.
    sections.insert(sections.begin(), WriterSection{Format::kSectionStrings, texts.Bytes()});

    std::vector<uint8_t> out;
    PutMagic(out, Format::kBankMagic);
    PutU32(out, Format::kVersion);
    PutU32(out, content.mIsStrings ? Format::kFlagStrings : 0);
    PutGuid(out, content.mId);
    PutU32(out, static_cast<uint32_t>(sections.size()));
    // Computed after the last section is in the list, since the table's own length depends on
    // their number. The two size constants must equal the bytes written for the header and for
    // each entry, or every offset is wrong.
    uint64_t offset = Format::kHeaderSize + Format::kSectionEntrySize * sections.size();
    for (const WriterSection& section : sections)
    {
        PutU32(out, section.mKind);
        PutU32(out, 0);
        PutU64(out, offset);
        PutU64(out, section.mBytes.size());
        // The hash covers the section's bytes alone, not the header or the table.
        // RechecksumBankFile must use the same seed, 0.
        PutU64(out, XXH64(section.mBytes.data(), section.mBytes.size(), 0));
        offset += section.mBytes.size();
    }
    for (const WriterSection& section : sections)
        out.insert(out.end(), section.mBytes.begin(), section.mBytes.end());
    return out;
}

// Recomputes the section hashes in place after the bytes of a bank were changed. Damaged input is
// tolerated: a buffer shorter than the header is left alone, and a section reaching past the end
// keeps its old hash.
void RechecksumBankFile(std::vector<uint8_t>& bytes)
{
    if (bytes.size() < Format::kHeaderSize)
        return;
    // The section count follows magic, version, flags and GUID: 4 + 4 + 4 + 16 = 28. The cap
    // bounds the loop when the stored count is damaged.
    uint32_t count = std::min(GetU32(bytes.data() + 28), Format::kMaxSections);
    for (uint32_t i = 0; i < count; ++i)
    {
        size_t entry = Format::kHeaderSize + size_t(i) * Format::kSectionEntrySize;
        // A table cut short ends the work here; entries before the cut have already been renewed.
        if (entry + Format::kSectionEntrySize > bytes.size())
            return;
        // Within an entry, kind and a zero word take 8 bytes, then come offset at 8, size at 16
        // and hash at 24, as WriteBankFile puts them.
        uint64_t offset = GetU64(bytes.data() + entry + 8);
        uint64_t size = GetU64(bytes.data() + entry + 16);
        // Subtracting avoids overflow: offset 16 with size 2^64 - 8 would add up to 8 and seem to
        // fit.
        if (offset <= bytes.size() && size <= bytes.size() - offset)
            SetU64(bytes, entry + 24, XXH64(bytes.data() + offset, size, 0));
    }
}

// Lays out header, line table, names, then sample data. Table entries keep the order of `mLines`,
// so a line's index is its position there.
std::vector<uint8_t> WriteVoiceBankFile(const VoiceBankContent& content)
{
    std::vector<uint8_t> names;
    std::vector<uint32_t> nameOffsets;
    for (const BankSample& line : content.mLines)
    {
        // Counted from the start of the name block. Names "a" and "bc" get 0 and 2 and make the
        // block 5 bytes long; repeated names are stored again.
        nameOffsets.push_back(static_cast<uint32_t>(names.size()));
        names.insert(names.end(), line.mName.begin(), line.mName.end());
        names.push_back(0);
    }
    std::vector<uint8_t> out;
    PutMagic(out, Format::kVoiceBankMagic);
    PutU32(out, Format::kVersion);
    PutU32(out, static_cast<uint32_t>(content.mLines.size()));
    PutU32(out, static_cast<uint32_t>(names.size()));
    // The file position of the first sample byte, past header, table and names.
    uint64_t offset = Format::kVoiceHeaderSize + Format::kSubSoundEntrySize * content.mLines.size() + names.size();
    std::vector<uint8_t> data;
    for (size_t i = 0; i < content.mLines.size(); ++i)
    {
        const BankSample& line = content.mLines[i];
        size_t start = data.size();
        PutSampleBytes(data, line);
        PutU32(out, nameOffsets[i]);
        PutU32(out, line.mCodec);
        PutU32(out, line.mRate);
        PutU32(out, line.mChannels);
        PutU32(out, line.mFrames);
        PutU32(out, 0);
        // Counted from the start of the file, unlike the offsets in a bank's sample index.
        PutU64(out, offset + start);
        PutU64(out, data.size() - start);
        PutU64(out, XXH64(data.data() + start, data.size() - start, 0));
    }
    out.insert(out.end(), names.begin(), names.end());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// Builds a 16-bit PCM WAV from `mPcm` whatever the codec field says; a sample with only coded
// bytes gives an empty data chunk.
std::vector<uint8_t> WriteWavFile(const BankSample& sample)
{
    constexpr uint32_t kFormatChunkSize = 16;
    constexpr uint16_t kPcmFormat = 1;
    constexpr uint16_t kBitsPerSample = 16;
    uint32_t dataBytes = static_cast<uint32_t>(sample.mPcm.size() * sizeof(int16_t));
    // Bytes per frame over all channels: 4 for stereo, which at 48000 Hz makes a byte rate of
    // 192000.
    uint16_t blockAlign = static_cast<uint16_t>(sample.mChannels * sizeof(int16_t));
    std::vector<uint8_t> out;
    PutBytes(out, "RIFF", 4);
    // The RIFF size leaves out its own 8-byte chunk header. For 100 mono frames the data is 200
    // bytes, this field is 236 and the file is 244 bytes long.
    PutU32(out, 4 + 8 + kFormatChunkSize + 8 + dataBytes);
    PutBytes(out, "WAVEfmt ", 8);
    PutU32(out, kFormatChunkSize);
    PutU16(out, kPcmFormat);
    PutU16(out, static_cast<uint16_t>(sample.mChannels));
    PutU32(out, sample.mRate);
    PutU32(out, sample.mRate * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, kBitsPerSample);
    PutBytes(out, "data", 4);
    PutU32(out, dataBytes);
    PutPcm(out, sample.mPcm);
    return out;
}

}  // namespace vel::AudioEngine
