/*
 * Reads sound banks, voice banks and WAV files from a stream into plain bank structures, refusing
 * malformed input with a result code and a problem text. A sound bank is read in two steps: the
 * metadata first, which also yields a layout of where the sample bytes lie, then the sample data
 * through that layout. Voice banks and WAV files can be read whole, or as a layout that leaves the
 * audio in the file. Sizes and offsets are checked against the real file size before they are used
 * for reading or indexing. The public functions at the end turn a failed allocation into
 * kErrMemory.
 */
#include "Platform/AudioEngine/BankReader.h"

#include "Code/Helpers/AsciiCase.h"
#include "Platform/AudioEngine/BankBytes.h"
#include "Platform/AudioEngine/VorbisCodec.h"
#include "Platform/Os/Stream.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <xxhash.h>

namespace vel::AudioEngine
{
namespace
{
using namespace BankBytes;
namespace Format = BankFormat;

// Metadata sections are small; a larger one is malformed rather than a reason to allocate.
constexpr uint64_t kMaxMetadataBytes = 64ull << 20;
// Sample data and whole voice banks are held in memory.
constexpr uint64_t kMaxSampleBytes = 1ull << 30;
constexpr uint32_t kWavFormatPcm = 1;
// Samples are held as int16_t, so a WAV file of another width is refused rather than converted.
constexpr uint32_t kWavBitsPerSample = 16;

// A refusal: the result and a formatted problem text.
Result Refuse(std::string& problem, Result result, const char* format, ...) __attribute__((format(printf, 3, 4)));

Result Refuse(std::string& problem, Result result, const char* format, ...)
{
    // Texts longer than 255 characters are cut by vsnprintf, which matters because names from the
    // file go into the messages and may be up to 1023 bytes long.
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    problem = text;
    return result;
}

// A zero or negative size from the stream becomes 0, so callers treat a failed size query like an
// empty file and the later unsigned comparisons never see a negative number turned huge.
uint64_t StreamSize(IStream& stream)
{
    int64_t size = stream.GetSize();
    return size > 0 ? static_cast<uint64_t>(size) : 0;
}

// Replaces the contents of bytes with exactly size bytes from offset. A short read counts as
// failure, and the vector is resized even then, so its contents mean nothing after false. Callers
// bound size first, because the resize allocates before anything is read.
bool ReadAt(IStream& stream, uint64_t offset, uint64_t size, std::vector<uint8_t>& bytes)
{
    bytes.resize(size);
    return stream.Seek(static_cast<int64_t>(offset), SEEK_SET) &&
           (size == 0 || stream.Read(bytes.data(), size) == size);
}

// Both ends are included. The finite test comes on top of the comparisons so that an infinite
// value is refused even when high is INFINITY.
bool IsBetween(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

bool IsNonNegative(float value)
{
    return std::isfinite(value) && value >= 0.0f;
}

// The string pool, read as texts by offset.
class ReaderTextPool
{
public:
    // Keeps a reference, not a copy, so the byte vector must outlive the pool object and stay
    // unchanged while texts are read from it.
    explicit ReaderTextPool(const std::vector<uint8_t>& bytes) : mBytes(bytes) {}

    // An empty pool fails too, which is how a string section of zero bytes gets refused.
    bool IsWellFormed() const { return !mBytes.empty() && mBytes.back() == 0; }

    // Copies out the text that starts at offset. Any offset inside the pool is accepted, even one
    // in the middle of another text, so texts may share a tail: in a pool holding "abc" and its
    // zero byte, offset 1 yields "bc". False means the offset is past the pool or the text has no
    // end within the permitted length.
    bool Get(uint32_t offset, std::string& text) const
    {
        if (offset >= mBytes.size())
            return false;
        const uint8_t* start = mBytes.data() + offset;
        // The extra byte leaves room for the terminator: a text of 1023 bytes is found with its
        // zero at position 1023, while one of 1024 bytes is not. The search also stops at the
        // pool's end, so it stays in bounds even when the last byte is not zero.
        size_t span = std::min<size_t>(mBytes.size() - offset, Format::kMaxTextLength + 1);
        const void* end = memchr(start, 0, span);
        if (!end)
            return false;
        text.assign(reinterpret_cast<const char*>(start), static_cast<const uint8_t*>(end) - start);
        return true;
    }

private:
    const std::vector<uint8_t>& mBytes;
};

bool HasPrefix(const std::string& text, const char* prefix)
{
    return text.compare(0, strlen(prefix), prefix) == 0;
}

// One entry of the section table. Entries reach the list only after their bounds are checked, so
// mOffset + mSize is at most the file size and the sum cannot wrap.
struct ReaderSection
{
    uint32_t mKind = 0;
    uint64_t mOffset = 0;
    uint64_t mSize = 0;
    uint64_t mHash = 0;
};

// Tells the ways a header can fail apart by result code. An empty file gives kErrFileNotFound, a
// foreign magic or an unsupported version gives kErrFormat, and a file with the right magic that
// stops before its eighth byte gives kErrFileBad.
Result ReadMagicAndVersion(IStream& stream, const char (&magic)[4], uint64_t fileSize, std::string& problem)
{
    if (fileSize == 0)
        return Refuse(problem, kErrFileNotFound, "the file is empty");
    uint8_t head[8] = {};
    // Asks for no more than the file holds, so a file of five bytes can still have its magic
    // compared before it is refused as cut short.
    size_t got = stream.Seek(0, SEEK_SET) ? stream.Read(head, std::min<uint64_t>(fileSize, sizeof(head))) : 0;
    if (got < 4 || memcmp(head, magic, 4) != 0)
        return Refuse(problem, kErrFormat, "not a %.4s file", magic);
    if (got < 8)
        return Refuse(problem, kErrFileBad, "the file ends inside its header");
    if (GetU32(head + 4) != Format::kVersion)
        return Refuse(problem, kErrFormat, "version %u is not supported", GetU32(head + 4));
    return kOk;
}

// Reads the header and the table behind it, and adds a section to the list only once it has passed
// against the file and the sections before it. Callers can therefore use an entry's offset and
// size without testing them against the file size again.
Result ReadSectionTable(IStream& stream, uint64_t fileSize, uint32_t& flags, Guid& id,
                        std::vector<ReaderSection>& sections, std::string& problem)
{
    std::vector<uint8_t> header;
    if (fileSize < Format::kHeaderSize || !ReadAt(stream, 0, Format::kHeaderSize, header))
        return Refuse(problem, kErrFileBad, "the file ends inside its header");
    flags = GetU32(header.data() + 8);
    id = GetGuid(header.data() + 12);
    uint32_t count = GetU32(header.data() + 28);
    if ((flags & ~Format::kFlagStrings) != 0)
        return Refuse(problem, kErrFileBad, "unknown flags 0x%x", flags);
    if (count == 0 || count > Format::kMaxSections)
        return Refuse(problem, kErrFileBad, "%u sections", count);
    // With five sections the table ends at 32 + 5 * 32 = 192, and no section may start before
    // that.
    uint64_t tableEnd = Format::kHeaderSize + uint64_t(count) * Format::kSectionEntrySize;
    std::vector<uint8_t> table;
    if (tableEnd > fileSize || !ReadAt(stream, Format::kHeaderSize, tableEnd - Format::kHeaderSize, table))
        return Refuse(problem, kErrFileBad, "the section table passes the file's end");
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = table.data() + size_t(i) * Format::kSectionEntrySize;
        ReaderSection section{GetU32(entry), GetU64(entry + 8), GetU64(entry + 16), GetU64(entry + 24)};
        if (section.mKind < Format::kSectionStrings || section.mKind > Format::kSectionPaths || GetU32(entry + 4) != 0)
            return Refuse(problem, kErrFileBad, "section %u has kind %u", i, section.mKind);
        // The size is compared with what is left after the offset instead of adding the two, since
        // a sum of two 64-bit numbers from the file could wrap. In a file of 1000 bytes, offset
        // 900 with size 100 passes and size 101 does not.
        if (section.mOffset < tableEnd || section.mOffset > fileSize || section.mSize > fileSize - section.mOffset)
            return Refuse(problem, kErrFileBad, "section %u lies outside the file", section.mKind);
        for (const ReaderSection& other : sections)
        {
            if (other.mKind == section.mKind)
                return Refuse(problem, kErrFileBad, "section %u appears twice", section.mKind);
            // Ranges are half open, so a section may start at the very byte where another ends.
            bool apart =
                section.mOffset + section.mSize <= other.mOffset || other.mOffset + other.mSize <= section.mOffset;
            // A section without bytes cannot collide with anything, so it may have the same offset
            // as another or even lie inside one.
            if (!apart && section.mSize != 0 && other.mSize != 0)
                return Refuse(problem, kErrFileBad, "sections %u and %u overlap", other.mKind, section.mKind);
        }
        sections.push_back(section);
    }
    return kOk;
}

// Returns a pointer into the vector, valid only until the vector changes, or nullptr when the bank
// lacks that kind. The table reader refuses duplicates, so the first match is the only one.
const ReaderSection* FindSection(const std::vector<ReaderSection>& sections, uint32_t kind)
{
    for (const ReaderSection& section : sections)
    {
        if (section.mKind == kind)
            return &section;
    }
    return nullptr;
}

// A metadata section's bytes, checked against its checksum; empty when the bank lacks it.
Result ReadMetadataSection(IStream& stream, const std::vector<ReaderSection>& sections, uint32_t kind,
                           std::vector<uint8_t>& bytes, std::string& problem)
{
    // The caller uses one buffer for several sections, so it is emptied first; otherwise a missing
    // section would leave the previous section's bytes to be parsed as this one.
    bytes.clear();
    const ReaderSection* section = FindSection(sections, kind);
    if (!section)
        return kOk;
    // Tested before ReadAt, which allocates the whole size up front.
    if (section->mSize > kMaxMetadataBytes)
        return Refuse(problem, kErrFileBad, "section %u is %llu bytes", kind, (unsigned long long)section->mSize);
    if (!ReadAt(stream, section->mOffset, section->mSize, bytes))
        return Refuse(problem, kErrFileBad, "section %u cannot be read", kind);
    if (XXH64(bytes.data(), bytes.size(), 0) != section->mHash)
        return Refuse(problem, kErrFileBad, "section %u fails its checksum", kind);
    return kOk;
}

// An array section: a u32 count, then exactly `count` records of `recordSize` bytes.
bool ArrayCount(const std::vector<uint8_t>& bytes, uint32_t recordSize, uint32_t& count)
{
    count = 0;
    // A missing section arrives here as no bytes and counts as zero records. A section that is
    // present but shorter than its count field is malformed.
    if (bytes.empty())
        return true;
    if (bytes.size() < 4)
        return false;
    count = GetU32(bytes.data());
    // The product is taken in 64 bits so that a large count cannot wrap to a matching size. Three
    // buses need 4 + 3 * 40 = 124 bytes, and one byte more or less is refused.
    return bytes.size() - 4 == uint64_t(count) * recordSize;
}

Result ReadBuses(const std::vector<uint8_t>& bytes, const ReaderTextPool& texts, BankContent& content,
                 std::string& problem)
{
    uint32_t count;
    if (!ArrayCount(bytes, Format::kBusSize, count))
        return Refuse(problem, kErrFileBad, "the bus section's size does not match its count");
    // The count has just been matched to bytes that were really read, so a damaged count cannot
    // cause a huge allocation here. The same order, size check and then resize, holds for the
    // other tables.
    content.mBuses.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* record = bytes.data() + 4 + size_t(i) * Format::kBusSize;
        BankBus& bus = content.mBuses[i];
        bus.mId = GetGuid(record);
        bus.mParent = GetGuid(record + 20);
        bus.mVolume = GetF32(record + 36);
        // The path is tested after the GUIDs and the volume are stored, so a refused bus is left
        // partly filled; the caller must discard the content on failure.
        if (!texts.Get(GetU32(record + 16), bus.mPath) || !HasPrefix(bus.mPath, "bus:/"))
            return Refuse(problem, kErrFileBad, "bus %u has no bus path", i);
        if (!IsNonNegative(bus.mVolume) || bus.mParent == bus.mId)
            return Refuse(problem, kErrFileBad, "bus %u has volume %g or is its own parent", i, bus.mVolume);
    }
    return kOk;
}

// The counts and slices of the event section, checked against its size.
struct ReaderEventTables
{
    uint32_t mCounts[Format::kEventTableCounts] = {};
    size_t mOffsets[Format::kEventTableCounts] = {};
};

bool ReadEventTables(const std::vector<uint8_t>& bytes, ReaderEventTables& tables)
{
    // The order is that of the six counts at the section's start, and the same index runs through
    // mCounts and mOffsets: 0 events, 1 parameters, 2 instruments, 3 markers, 4 sustain points, 5
    // bus effects. The functions below use these indices as literals, so a change of order has to
    // reach them as well.
    static constexpr uint32_t kRecordSizes[Format::kEventTableCounts] = {
        Format::kEventSize,  Format::kParameterSize, Format::kInstrumentSize,
        Format::kMarkerSize, Format::kSustainSize,   Format::kBusEffectSize};
    // Without an event section the counts and offsets stay at zero, and the bank has no events.
    if (bytes.empty())
        return true;
    uint64_t offset = 4ull * Format::kEventTableCounts;
    if (bytes.size() < offset)
        return false;
    for (uint32_t i = 0; i < Format::kEventTableCounts; ++i)
    {
        tables.mCounts[i] = GetU32(bytes.data() + 4 * i);
        tables.mOffsets[i] = static_cast<size_t>(offset);
        // Each array starts where the one before ends. One event, two parameters and one
        // instrument put the parameters at 24 + 116 = 140, the instruments at 140 + 40 = 180, and
        // the end at 220, which must be the section's size. Six 32-bit counts times these record
        // sizes cannot overflow 64 bits.
        offset += uint64_t(tables.mCounts[i]) * kRecordSizes[i];
    }
    return offset == bytes.size();
}

// The first index and count of slice `table` of an event, checked against the table's count.
bool ReadSlice(const uint8_t* record, size_t at, uint32_t total, uint32_t& first, uint32_t& count)
{
    first = GetU32(record + at);
    count = GetU32(record + at + 4);
    // Subtracting after the first test avoids a wrapping first + count. With ten records, first 8
    // and count 2 pass, count 3 fails, and first 10 passes only with count 0.
    return first <= total && count <= total - first;
}

// The index counts within the event's own parameters, not within the bank's table, so mParameters
// must be filled before this is called. With optional, kNoIndex stands for no parameter at all.
bool IsParameterRef(uint32_t index, const BankEvent& event, bool optional)
{
    return (optional && index == Format::kNoIndex) || index < event.mParameters.size();
}

// Copies one event's slice of the shared parameter table. first and count must have passed
// ReadSlice, which keeps first + i inside the table and its bytes inside the section.
Result ReadEventParameters(const std::vector<uint8_t>& bytes, const ReaderEventTables& tables, uint32_t first,
                           uint32_t count, const ReaderTextPool& texts, BankEvent& event, std::string& problem)
{
    event.mParameters.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* record = bytes.data() + tables.mOffsets[1] + size_t(first + i) * Format::kParameterSize;
        BankParameter& parameter = event.mParameters[i];
        parameter.mMinimum = GetF32(record + 4);
        parameter.mMaximum = GetF32(record + 8);
        parameter.mDefault = GetF32(record + 12);
        parameter.mSeekSpeed = GetF32(record + 16);
        if (!texts.Get(GetU32(record), parameter.mName) || parameter.mName.empty())
            return Refuse(problem, kErrFileBad, "event %s: parameter %u has no name", event.mPath.c_str(), i);
        // Minimum and maximum may be equal, which pins the default to that one value. A NaN in
        // either is caught by the finite tests before the comparisons matter.
        bool rangeOk = std::isfinite(parameter.mMinimum) && std::isfinite(parameter.mMaximum) &&
                       parameter.mMinimum <= parameter.mMaximum &&
                       IsBetween(parameter.mDefault, parameter.mMinimum, parameter.mMaximum);
        if (!rangeOk || !IsNonNegative(parameter.mSeekSpeed))
            return Refuse(problem, kErrFileBad, "event %s: parameter %s has a bad range or seek speed",
                          event.mPath.c_str(), parameter.mName.c_str());
        // Names are compared without regard to ASCII case, so "Speed" and "speed" in one event
        // count as duplicates. Only the earlier entries are compared, as the later ones are not
        // read yet.
        for (uint32_t j = 0; j < i; ++j)
        {
            if (EqualsNoCaseAscii(event.mParameters[j].mName.c_str(), parameter.mName.c_str()))
                return Refuse(problem, kErrFileBad, "event %s: parameter %s appears twice", event.mPath.c_str(),
                              parameter.mName.c_str());
        }
    }
    return kOk;
}

// Copies one event's slice of the instrument table. The event's parameters and the bank's sample
// count must be known by now, because an instrument refers to both by index.
Result ReadEventInstruments(const std::vector<uint8_t>& bytes, const ReaderEventTables& tables, uint32_t first,
                            uint32_t count, uint32_t sampleCount, BankEvent& event, std::string& problem)
{
    event.mInstruments.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* record = bytes.data() + tables.mOffsets[2] + size_t(first + i) * Format::kInstrumentSize;
        BankInstrument& instrument = event.mInstruments[i];
        uint32_t kind = GetU32(record);
        uint32_t flags = GetU32(record + 16);
        // The cast happens before the value is known to be a valid kind; kindOk below tests the
        // raw number and refuses the bank if it is not.
        instrument.mKind = static_cast<InstrumentKind>(kind);
        instrument.mSample = GetU32(record + 4);
        instrument.mStartMs = GetU32(record + 8);
        instrument.mLengthMs = GetU32(record + 12);
        instrument.mLoop = (flags & Format::kInstrumentFlagLoop) != 0;
        instrument.mVolume = GetF32(record + 20);
        instrument.mVolumeParameter = GetU32(record + 24);
        instrument.mConditionParameter = GetU32(record + 28);
        instrument.mConditionMinimum = GetF32(record + 32);
        instrument.mConditionMaximum = GetF32(record + 36);
        // Ties the sample index to the kind: a sample instrument must name an existing sample, and
        // a programmer instrument must carry kNoIndex. In a bank without samples only programmer
        // instruments can pass.
        bool kindOk = (kind == uint32_t(InstrumentKind::Sample) && instrument.mSample < sampleCount) ||
                      (kind == uint32_t(InstrumentKind::Programmer) && instrument.mSample == Format::kNoIndex);
        bool timesOk = instrument.mStartMs <= Format::kMaxTimeMs && instrument.mLengthMs <= Format::kMaxTimeMs;
        // The two limits must be finite even when no condition parameter is set, so a writer has
        // to store real numbers in unused fields too.
        bool conditionOk = IsParameterRef(instrument.mConditionParameter, event, true) &&
                           std::isfinite(instrument.mConditionMinimum) && std::isfinite(instrument.mConditionMaximum);
        if (!kindOk || !timesOk || (flags & ~Format::kInstrumentFlagLoop) != 0 || !IsNonNegative(instrument.mVolume) ||
            !IsParameterRef(instrument.mVolumeParameter, event, true) || !conditionOk)
            return Refuse(problem, kErrFileBad, "event %s: instrument %u is malformed", event.mPath.c_str(), i);
    }
    return kOk;
}

// Fills the markers, sustain points and bus effects. slices holds pairs of first index and count
// made by ReadEventRecord: 4 and 5 for markers, 6 and 7 for sustain points, 8 and 9 for bus
// effects. It must run after the parameters, which the bus effects refer to.
Result ReadEventTimeline(const std::vector<uint8_t>& bytes, const ReaderEventTables& tables, const uint32_t* slices,
                         const ReaderTextPool& texts, BankEvent& event, std::string& problem)
{
    event.mMarkers.resize(slices[5]);
    for (uint32_t i = 0; i < slices[5]; ++i)
    {
        const uint8_t* record = bytes.data() + tables.mOffsets[3] + size_t(slices[4] + i) * Format::kMarkerSize;
        BankMarker& marker = event.mMarkers[i];
        marker.mPositionMs = GetU32(record + 4);
        // An empty marker name is accepted, unlike an empty parameter name.
        if (!texts.Get(GetU32(record), marker.mName) || marker.mPositionMs > Format::kMaxTimeMs)
            return Refuse(problem, kErrFileBad, "event %s: marker %u is malformed", event.mPath.c_str(), i);
    }
    event.mSustainMs.resize(slices[7]);
    for (uint32_t i = 0; i < slices[7]; ++i)
    {
        event.mSustainMs[i] = GetU32(bytes.data() + tables.mOffsets[4] + size_t(slices[6] + i) * Format::kSustainSize);
        if (event.mSustainMs[i] > Format::kMaxTimeMs)
            return Refuse(problem, kErrFileBad, "event %s: sustain point %u is out of range", event.mPath.c_str(), i);
    }
    event.mBusEffects.resize(slices[9]);
    for (uint32_t i = 0; i < slices[9]; ++i)
    {
        const uint8_t* record = bytes.data() + tables.mOffsets[5] + size_t(slices[8] + i) * Format::kBusEffectSize;
        BankBusEffect& effect = event.mBusEffects[i];
        effect.mParameter = GetU32(record);
        effect.mBus = GetGuid(record + 4);
        uint32_t property = GetU32(record + 20);
        effect.mProperty = static_cast<BusProperty>(property);
        effect.mFrom = GetF32(record + 24);
        effect.mTo = GetF32(record + 28);
        // A bus effect must name a real parameter, so kNoIndex is refused here, because its value
        // is worked out from that parameter's range.
        if (!IsParameterRef(effect.mParameter, event, false) || property > uint32_t(BusProperty::LowPassCutoff) ||
            !IsNonNegative(effect.mFrom) || !IsNonNegative(effect.mTo))
            return Refuse(problem, kErrFileBad, "event %s: bus effect %u is malformed", event.mPath.c_str(), i);
    }
    return kOk;
}

// Reads one fixed-size event record, checks its own fields, and then follows its slices into the
// other five tables. On failure the event is left partly filled.
Result ReadEventRecord(const std::vector<uint8_t>& bytes, const ReaderEventTables& tables, uint32_t index,
                       const ReaderTextPool& texts, uint32_t sampleCount, BankEvent& event, std::string& problem)
{
    const uint8_t* record = bytes.data() + tables.mOffsets[0] + size_t(index) * Format::kEventSize;
    event.mId = GetGuid(record);
    // The path comes before the other checks because their messages name the event by it; until it
    // is known only the index can be reported.
    if (!texts.Get(GetU32(record + 16), event.mPath) || !HasPrefix(event.mPath, "event:/"))
        return Refuse(problem, kErrFileBad, "event %u has no event path", index);
    event.mBus = GetGuid(record + 20);
    uint32_t flags = GetU32(record + 36);
    event.mIs3D = (flags & Format::kEventFlag3D) != 0;
    event.mHasLoop = (flags & Format::kEventFlagLoop) != 0;
    event.mMinDistance = GetF32(record + 40);
    event.mMaxDistance = GetF32(record + 44);
    uint32_t rollOff = GetU32(record + 48);
    event.mRollOff = static_cast<RollOff>(rollOff);
    event.mLengthMs = GetU32(record + 52);
    event.mLoopStartMs = GetU32(record + 56);
    event.mLoopEndMs = GetU32(record + 60);
    event.mFadeOutMs = GetU32(record + 64);
    event.mVolume = GetF32(record + 68);
    event.mPitch = GetF32(record + 72);

    // The minimum is tested first, so it is a real number by the time it serves as a lower bound.
    // INFINITY leaves the maximum without an upper limit, yet an infinite maximum itself still
    // fails the finite test in IsBetween.
    bool distancesOk = IsNonNegative(event.mMinDistance) && IsBetween(event.mMaxDistance, event.mMinDistance, INFINITY);
    // The loop times count only when the loop flag is set. A loop from 1000 to 5000 is refused in
    // an event of 4000 ms, but accepted when the length is 0, as such an event has no fixed end to
    // compare with.
    bool loopOk = !event.mHasLoop || (event.mLoopStartMs < event.mLoopEndMs &&
                                      (event.mLengthMs == 0 || event.mLoopEndMs <= event.mLengthMs));
    bool timesOk = event.mLengthMs <= Format::kMaxTimeMs && event.mLoopEndMs <= Format::kMaxTimeMs &&
                   event.mFadeOutMs <= Format::kMaxTimeMs;
    // Zero is excluded, unlike for the volume.
    bool pitchOk = std::isfinite(event.mPitch) && event.mPitch > 0.0f && event.mPitch <= Format::kMaxPitch;
    if ((flags & ~(Format::kEventFlag3D | Format::kEventFlagLoop)) != 0 || !distancesOk ||
        rollOff > uint32_t(RollOff::Linear) || !loopOk || !timesOk || !IsNonNegative(event.mVolume) || !pitchOk)
        return Refuse(problem, kErrFileBad, "event %s has malformed fields", event.mPath.c_str());

    // first and count of parameters, instruments, markers, sustain points and bus effects
    uint32_t slices[10];
    // The pairs start at byte 76 of the record and take 8 bytes each, so i = 2, the markers, is
    // read at byte 92 and fills slices[4] and slices[5]. Table 0 holds the events themselves,
    // hence i + 1 for the total.
    for (uint32_t i = 0; i < 5; ++i)
    {
        if (!ReadSlice(record, 76 + 8 * i, tables.mCounts[i + 1], slices[2 * i], slices[2 * i + 1]))
            return Refuse(problem, kErrFileBad, "event %s names records past its tables", event.mPath.c_str());
    }
    // Parameters have to come first: the two later steps check their references against
    // event.mParameters, and with that still empty every reference but kNoIndex would be refused.
    Result result = ReadEventParameters(bytes, tables, slices[0], slices[1], texts, event, problem);
    if (result == kOk)
        result = ReadEventInstruments(bytes, tables, slices[2], slices[3], sampleCount, event, problem);
    if (result == kOk)
        result = ReadEventTimeline(bytes, tables, slices, texts, event, problem);
    return result;
}

// content.mSamples must already hold the sample index, since its length is the bound for the
// instruments' sample references. Stops at the first bad event.
Result ReadEvents(const std::vector<uint8_t>& bytes, const ReaderTextPool& texts, BankContent& content,
                  std::string& problem)
{
    ReaderEventTables tables;
    if (!ReadEventTables(bytes, tables))
        return Refuse(problem, kErrFileBad, "the event section's size does not match its counts");
    content.mEvents.resize(tables.mCounts[0]);
    for (uint32_t i = 0; i < tables.mCounts[0]; ++i)
    {
        Result result = ReadEventRecord(bytes, tables, i, texts, static_cast<uint32_t>(content.mSamples.size()),
                                        content.mEvents[i], problem);
        if (result != kOk)
            return result;
    }
    return kOk;
}

// The fields a sample index entry and a voice bank's table entry share.
Result CheckSampleShape(const BankSample& sample, uint64_t size, std::string& problem)
{
    // An unknown codec gives kErrFormat rather than kErrFileBad, so a caller can tell a kind of
    // data it cannot play from damaged data.
    if (sample.mCodec != Format::kCodecPcm16 && sample.mCodec != Format::kCodecVorbis)
        return Refuse(problem, kErrFormat, "sample %s has codec %u", sample.mName.c_str(), sample.mCodec);
    // Decoded frames are held to the bound of a whole file.
    uint64_t pcmBytes = uint64_t(sample.mFrames) * sample.mChannels * 2;
    // For PCM16 the stored size must match the frames exactly: 48000 stereo frames are 48000 * 2 *
    // 2 = 192000 bytes. ReadPcm relies on this, as it takes its length from the frame count alone.
    // A Vorbis size says nothing about the frames, so there the decoded size is bounded instead,
    // before memory is needed for it.
    bool sizeOk = sample.mCodec == Format::kCodecVorbis ? size != 0 && pcmBytes <= kMaxSampleBytes : size == pcmBytes;
    if (sample.mRate < Format::kMinRate || sample.mRate > Format::kMaxRate || sample.mChannels == 0 ||
        sample.mChannels > Format::kMaxChannels || !sizeOk)
        return Refuse(problem, kErrFileBad, "sample %s has a bad rate, channel count or size", sample.mName.c_str());
    return kOk;
}

// Fills the samples' descriptions and, index for index, the places of their bytes in the layout.
// No audio is read. dataSize is the size of the sample data section, or 0 without one, in which
// case only samples of zero bytes can pass.
Result ReadSampleIndex(const std::vector<uint8_t>& bytes, const ReaderTextPool& texts, uint64_t dataSize,
                       BankContent& content, BankSampleLayout& layout, std::string& problem)
{
    uint32_t count;
    if (!ArrayCount(bytes, Format::kSampleIndexSize, count))
        return Refuse(problem, kErrFileBad, "the sample index's size does not match its count");
    content.mSamples.resize(count);
    layout.mSampleOffsets.resize(count);
    layout.mSampleSizes.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* record = bytes.data() + 4 + size_t(i) * Format::kSampleIndexSize;
        BankSample& sample = content.mSamples[i];
        if (!texts.Get(GetU32(record), sample.mName))
            return Refuse(problem, kErrFileBad, "sample %u has no name", i);
        sample.mCodec = GetU32(record + 4);
        sample.mRate = GetU32(record + 8);
        sample.mChannels = GetU32(record + 12);
        sample.mFrames = GetU32(record + 16);
        // Counts from the start of the sample data section, not from the start of the file.
        uint64_t offset = GetU64(record + 24);
        uint64_t size = GetU64(record + 32);
        Result result = CheckSampleShape(sample, size, problem);
        if (result != kOk)
            return result;
        // Samples are checked against the section but not against each other, so two entries may
        // refer to the same bytes.
        if (GetU32(record + 20) != 0 || offset > dataSize || size > dataSize - offset)
            return Refuse(problem, kErrFileBad, "sample %s lies outside the sample data", sample.mName.c_str());
        layout.mSampleOffsets[i] = offset;
        layout.mSampleSizes[i] = size;
    }
    return kOk;
}

Result ReadPaths(const std::vector<uint8_t>& bytes, const ReaderTextPool& texts, BankContent& content,
                 std::string& problem)
{
    uint32_t count;
    if (!ArrayCount(bytes, Format::kPathSize, count))
        return Refuse(problem, kErrFileBad, "the path table's size does not match its count");
    // An empty path table is tolerated in an ordinary bank; only one with entries is refused.
    // content.mIsStrings must be set from the header flags before this runs.
    if (count != 0 && !content.mIsStrings)
        return Refuse(problem, kErrFileBad, "a path table in a bank that is not a strings bank");
    content.mPaths.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* record = bytes.data() + 4 + size_t(i) * Format::kPathSize;
        BankPath& path = content.mPaths[i];
        path.mId = GetGuid(record);
        bool known =
            texts.Get(GetU32(record + 16), path.mPath) &&
            (HasPrefix(path.mPath, "event:/") || HasPrefix(path.mPath, "bus:/") || HasPrefix(path.mPath, "bank:/"));
        if (!known)
            return Refuse(problem, kErrFileBad, "path %u is not an event, bus or bank path", i);
    }
    return kOk;
}

// Takes mFrames * mChannels values of two bytes each, and trusts the caller to have that many
// bytes at hand. Reading through GetU16 keeps it independent of the host's byte order and of the
// alignment of the data.
void ReadPcm(const uint8_t* bytes, BankSample& sample)
{
    size_t values = size_t(sample.mFrames) * sample.mChannels;
    sample.mPcm.resize(values);
    for (size_t i = 0; i < values; ++i)
        sample.mPcm[i] = static_cast<int16_t>(GetU16(bytes + 2 * i));
}

// The frames of a sample or line from its `size` stored bytes, PCM16 or Vorbis. With `keepCoded`, a
// Vorbis stream is checked to decode and kept as it is in mCoded instead.
Result ReadSampleBytes(const uint8_t* bytes, uint64_t size, BankSample& sample, bool keepCoded, std::string& problem)
{
    // size is not used for PCM16, because CheckSampleShape has already required it to equal what
    // the frame count needs. keepCoded makes no difference there either.
    if (sample.mCodec != Format::kCodecVorbis)
    {
        ReadPcm(bytes, sample);
        return kOk;
    }
    if (!keepCoded)
        return DecodeVorbis(bytes, static_cast<size_t>(size), sample, problem) ? kOk : kErrFileBad;
    // Checking now means a broken stream is refused while the bank loads, not later when the kept
    // bytes are decoded.
    if (!CheckVorbis(bytes, static_cast<size_t>(size), sample, problem))
        return kErrFileBad;
    sample.mCoded.assign(bytes, bytes + size);
    return kOk;
}

// Reads everything but the audio, in an order set by what refers to what: the string pool before
// all tables that hold text offsets, and the samples before the events whose instruments index
// them. The first failure ends the work and its problem text is kept.
Result ReadBankMetadataChecked(IStream& stream, BankContent& content, BankSampleLayout& layout, std::string& problem)
{
    uint64_t fileSize = StreamSize(stream);
    Result result = ReadMagicAndVersion(stream, Format::kBankMagic, fileSize, problem);
    if (result != kOk)
        return result;
    uint32_t flags = 0;
    std::vector<ReaderSection> sections;
    result = ReadSectionTable(stream, fileSize, flags, content.mId, sections, problem);
    if (result != kOk)
        return result;
    content.mIsStrings = (flags & Format::kFlagStrings) != 0;
    if (!FindSection(sections, Format::kSectionStrings))
        return Refuse(problem, kErrFileBad, "the bank has no string pool");
    // The sample data section is only located here. Its offset, size and checksum go into the
    // layout, and the checksum is tested when ReadBankSampleData reads the bytes.
    const ReaderSection* data = FindSection(sections, Format::kSectionSampleData);
    // Clears what an earlier bank may have left, so a bank without sample data ends up with a size
    // of 0 and not with the old one.
    layout = BankSampleLayout{};
    if (data)
    {
        if (data->mSize > kMaxSampleBytes)
            return Refuse(problem, kErrFileBad, "the sample data are %llu bytes", (unsigned long long)data->mSize);
        layout.mOffset = data->mOffset;
        layout.mSize = data->mSize;
        layout.mHash = data->mHash;
    }

    // The pool has its own vector and stays alive to the end of the function, because the text
    // pool object only refers to it while the shared buffer below is overwritten section by
    // section.
    std::vector<uint8_t> pool;
    result = ReadMetadataSection(stream, sections, Format::kSectionStrings, pool, problem);
    if (result != kOk)
        return result;
    ReaderTextPool texts(pool);
    if (!texts.IsWellFormed())
        return Refuse(problem, kErrFileBad, "the string pool does not end with a zero byte");

    std::vector<uint8_t> bytes;
    result = ReadMetadataSection(stream, sections, Format::kSectionSampleIndex, bytes, problem);
    if (result == kOk)
        result = ReadSampleIndex(bytes, texts, layout.mSize, content, layout, problem);
    if (result == kOk)
        result = ReadMetadataSection(stream, sections, Format::kSectionBuses, bytes, problem);
    if (result == kOk)
        result = ReadBuses(bytes, texts, content, problem);
    if (result == kOk)
        result = ReadMetadataSection(stream, sections, Format::kSectionEvents, bytes, problem);
    if (result == kOk)
        result = ReadEvents(bytes, texts, content, problem);
    if (result == kOk)
        result = ReadMetadataSection(stream, sections, Format::kSectionPaths, bytes, problem);
    if (result == kOk)
        result = ReadPaths(bytes, texts, content, problem);
    return result;
}

// The sub-sound table of a voice bank whose first `file.size()` bytes (at least up to its data) are
// in `file`, of `fileSize` bytes in all. With `layout` the lines' data stay in the file and their
// places go there; otherwise every line is checked against its checksum and read.
Result ReadVoiceTable(const std::vector<uint8_t>& file, uint64_t fileSize, VoiceBankContent& content,
                      VoiceBankLayout* layout, bool keepCoded, std::string& problem)
{
    // The caller must have made sure that the 16 header bytes are present.
    uint32_t count = GetU32(file.data() + 8);
    uint32_t namesSize = GetU32(file.data() + 12);
    if (count > Format::kMaxSubSounds)
        return Refuse(problem, kErrFileBad, "%u sub-sounds", count);
    uint64_t namesStart = Format::kVoiceHeaderSize + uint64_t(count) * Format::kSubSoundEntrySize;
    // Computed in 64 bits: a full 32-bit name size added to the largest table would wrap in 32.
    uint64_t dataStart = namesStart + namesSize;
    // The first test guards the second, which looks at the last name byte. A bank without lines
    // may have no name block, but as soon as there is one line there must be names.
    if (dataStart > file.size() || (namesSize != 0 && file[size_t(dataStart) - 1] != 0) ||
        (count != 0 && namesSize == 0))
        return Refuse(problem, kErrFileBad, "the sub-sound table or its names pass the file's end");
    std::vector<uint8_t> names(file.begin() + static_cast<ptrdiff_t>(namesStart),
                               file.begin() + static_cast<ptrdiff_t>(dataStart));
    ReaderTextPool texts(names);
    content.mLines.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* entry = file.data() + Format::kVoiceHeaderSize + size_t(i) * Format::kSubSoundEntrySize;
        BankSample& line = content.mLines[i];
        if (!texts.Get(GetU32(entry), line.mName))
            return Refuse(problem, kErrFileBad, "sub-sound %u has no name", i);
        line.mCodec = GetU32(entry + 4);
        line.mRate = GetU32(entry + 8);
        line.mChannels = GetU32(entry + 12);
        line.mFrames = GetU32(entry + 16);
        uint64_t offset = GetU64(entry + 24);
        uint64_t size = GetU64(entry + 32);
        Result result = CheckSampleShape(line, size, problem);
        if (result != kOk)
            return result;
        // The offset counts from the file's start, unlike in a sound bank, and must lie behind the
        // names. The bound is fileSize and not file.size(), because with a layout the buffer ends
        // where the data begin.
        if (GetU32(entry + 20) != 0 || offset < dataStart || offset > fileSize || size > fileSize - offset)
            return Refuse(problem, kErrFileBad, "sub-sound %s lies outside the data", line.mName.c_str());
        if (layout)
        {
            // Appended in line order, so entry i belongs to line i as long as the layout came in
            // empty. The checksum is not tested on this path, since the bytes are not in memory.
            layout->mOffsets.push_back(offset);
            layout->mSizes.push_back(size);
            continue;
        }
        // This path indexes the buffer with file offsets, so it needs the whole file in memory,
        // with fileSize equal to file.size().
        if (XXH64(file.data() + offset, size, 0) != GetU64(entry + 40))
            return Refuse(problem, kErrFileBad, "sub-sound %s fails its checksum", line.mName.c_str());
        result = ReadSampleBytes(file.data() + offset, size, line, keepCoded, problem);
        if (result != kOk)
            return result;
    }
    return kOk;
}

// The "fmt " and "data" chunks of a RIFF WAVE file, walked within the file's bounds.
Result ReadWavChunks(const std::vector<uint8_t>& file, BankSample& sample, std::string& problem)
{
    bool haveFormat = false;
    uint32_t blockAlign = 0;
    // Skips the 12 bytes of RIFF, size and WAVE, which the caller has checked. The size stored
    // there is not used; the buffer's real length bounds the walk.
    size_t at = 12;
    while (at + 8 <= file.size())
    {
        const uint8_t* chunk = file.data() + at;
        uint32_t size = GetU32(chunk + 4);
        // The loop condition guarantees eight bytes at this position, so the subtraction cannot go
        // below zero.
        if (size > file.size() - at - 8)
            return Refuse(problem, kErrFileBad, "chunk %.4s passes the file's end",
                          reinterpret_cast<const char*>(chunk));
        if (memcmp(chunk, "fmt ", 4) == 0)
        {
            // The fields read below end 16 bytes into the chunk's body. A longer format chunk is
            // accepted and the rest of it ignored.
            if (size < 16)
                return Refuse(problem, kErrFileBad, "the format chunk is %u bytes", size);
            uint32_t format = GetU16(chunk + 8);
            sample.mChannels = GetU16(chunk + 10);
            sample.mRate = GetU32(chunk + 12);
            blockAlign = GetU16(chunk + 20);
            uint32_t bits = GetU16(chunk + 22);
            if (format != kWavFormatPcm || bits != kWavBitsPerSample)
                return Refuse(problem, kErrFormat, "format %u with %u bits is not 16-bit PCM", format, bits);
            // The block size must be exactly two bytes per channel, so 2 for mono and 4 for
            // stereo. This also makes it nonzero, which the division in the data branch needs.
            if (sample.mChannels == 0 || sample.mChannels > Format::kMaxChannels || sample.mRate < Format::kMinRate ||
                sample.mRate > Format::kMaxRate || blockAlign != sample.mChannels * 2)
                return Refuse(problem, kErrFileBad, "%u channels at %u Hz are not supported", sample.mChannels,
                              sample.mRate);
            haveFormat = true;
        }
        else if (memcmp(chunk, "data", 4) == 0)
        {
            // haveFormat is tested first because blockAlign is still 0 without a format chunk, and
            // the remainder would divide by zero.
            if (!haveFormat || size % blockAlign != 0)
                return Refuse(problem, kErrFileBad, "the data chunk comes before the format or splits a frame");
            // A stereo file with 400 data bytes has 400 / 4 = 100 frames. The walk ends at the
            // first data chunk, and what follows it is not looked at.
            sample.mFrames = size / blockAlign;
            ReadPcm(chunk + 8, sample);
            return kOk;
        }
        // RIFF chunks are padded to an even length and the padding is not part of the stored size:
        // a chunk of 5 bytes moves the walk on by 8 + 5 + 1 = 14. Without the last term everything
        // after an odd chunk would be misread.
        at += 8 + size + (size & 1);
    }
    return Refuse(problem, kErrFileBad, "the file has no data chunk");
}

// Loads the stream into memory after bounding its size, so the allocation is at most 1 GiB. An
// empty file gives kErrFileNotFound, as in ReadMagicAndVersion.
Result ReadWholeFile(IStream& stream, std::vector<uint8_t>& file, std::string& problem)
{
    uint64_t size = StreamSize(stream);
    if (size == 0)
        return Refuse(problem, kErrFileNotFound, "the file is empty");
    if (size > kMaxSampleBytes)
        return Refuse(problem, kErrFileBad, "the file is %llu bytes", (unsigned long long)size);
    if (!ReadAt(stream, 0, size, file))
        return Refuse(problem, kErrFileBad, "the file cannot be read");
    return kOk;
}
}  // namespace

// Call this before ReadBankSampleData, which needs both the content and the layout from here. When
// it fails, content and samples may be partly filled and should not be used.
Result ReadBankMetadata(IStream& stream, BankContent& content, BankSampleLayout& samples, std::string& problem)
{
    try
    {
        return ReadBankMetadataChecked(stream, content, samples, problem);
    }
    catch (const std::bad_alloc&)
    {
        return Refuse(problem, kErrMemory, "out of memory");
    }
}

// Second step of loading a sound bank: reads the whole sample data section, checks it, and gives
// each sample its PCM frames or its checked Vorbis stream. The section stays in memory next to the
// samples until the function returns, so PCM banks need about twice their size for that time.
Result ReadBankSampleData(IStream& stream, const BankSampleLayout& samples, BankContent& content, std::string& problem)
{
    try
    {
        std::vector<uint8_t> data;
        uint64_t fileSize = StreamSize(stream);
        // The layout may come from an earlier opening of the file, so its place is compared again
        // with the size the stream has now.
        if (samples.mOffset > fileSize || samples.mSize > fileSize - samples.mOffset ||
            !ReadAt(stream, samples.mOffset, samples.mSize, data))
            return Refuse(problem, kErrFileBad, "the sample data cannot be read");
        // A bank without a sample data section has no stored checksum to compare with, so an empty
        // range is let through.
        if (samples.mSize != 0 && XXH64(data.data(), data.size(), 0) != samples.mHash)
            return Refuse(problem, kErrFileBad, "the sample data fail their checksum");
        // Guards the indexing below, which uses one index for three vectors. The offsets
        // themselves were checked against the section's size when the index was read, so content
        // and layout must be the pair one ReadBankMetadata call produced.
        if (samples.mSampleOffsets.size() != content.mSamples.size() ||
            samples.mSampleSizes.size() != content.mSamples.size())
            return Refuse(problem, kErrFileBad, "the sample index changed");
        for (size_t i = 0; i < content.mSamples.size(); ++i)
        {
            // Passing true keeps Vorbis samples coded in mCoded, so only PCM16 samples get their
            // frames here.
            Result result = ReadSampleBytes(data.data() + samples.mSampleOffsets[i], samples.mSampleSizes[i],
                                            content.mSamples[i], true, problem);
            if (result != kOk)
                return result;
        }
        return kOk;
    }
    catch (const std::bad_alloc&)
    {
        return Refuse(problem, kErrMemory, "out of memory");
    }
}

// Reads a voice bank with all its lines into memory and checks each line's checksum. keepCoded
// chooses whether Vorbis lines stay coded or are decoded at once.
Result ReadVoiceBankFile(IStream& stream, VoiceBankContent& content, bool keepCoded, std::string& problem)
{
    try
    {
        Result result = ReadMagicAndVersion(stream, Format::kVoiceBankMagic, StreamSize(stream), problem);
        std::vector<uint8_t> file;
        if (result == kOk)
            result = ReadWholeFile(stream, file, problem);
        if (result != kOk)
            return result;
        // The magic check covers only the first eight bytes, while the table reader looks at the
        // count and name size up to byte 16.
        if (file.size() < Format::kVoiceHeaderSize)
            return Refuse(problem, kErrFileBad, "the file ends inside its header");
        return ReadVoiceTable(file, file.size(), content, nullptr, keepCoded, problem);
    }
    catch (const std::bad_alloc&)
    {
        return Refuse(problem, kErrMemory, "out of memory");
    }
}

// Reads only the header, the sub-sound table and the names, and returns where each line's bytes
// lie, so that a large voice bank need not be held in memory. The lines' checksums are therefore
// not tested. Pass an empty layout, as entries are appended to it.
Result ReadVoiceBankLayout(IStream& stream, VoiceBankContent& content, VoiceBankLayout& layout, std::string& problem)
{
    try
    {
        uint64_t fileSize = StreamSize(stream);
        Result result = ReadMagicAndVersion(stream, Format::kVoiceBankMagic, fileSize, problem);
        std::vector<uint8_t> head;
        if (result != kOk)
            return result;
        if (fileSize < Format::kVoiceHeaderSize || !ReadAt(stream, 0, Format::kVoiceHeaderSize, head))
            return Refuse(problem, kErrFileBad, "the file ends inside its header");
        uint32_t count = GetU32(head.data() + 8);
        // Tested here as well as in ReadVoiceTable, because the count decides how much the second
        // read allocates.
        if (count > Format::kMaxSubSounds)
            return Refuse(problem, kErrFileBad, "%u sub-sounds", count);
        // Ten lines with 200 bytes of names give 16 + 10 * 48 + 200 = 696 bytes to read.
        uint64_t dataStart =
            Format::kVoiceHeaderSize + uint64_t(count) * Format::kSubSoundEntrySize + GetU32(head.data() + 12);
        // Starts again from offset 0, so that the buffer holds header, table and names together at
        // the positions ReadVoiceTable expects.
        if (dataStart > fileSize || !ReadAt(stream, 0, dataStart, head))
            return Refuse(problem, kErrFileBad, "the sub-sound table or its names pass the file's end");
        return ReadVoiceTable(head, fileSize, content, &layout, true, problem);
    }
    catch (const std::bad_alloc&)
    {
        return Refuse(problem, kErrMemory, "out of memory");
    }
}

// Finds the format, the frame count and the position of the frames without reading them;
// sample.mPcm ends up empty. It walks the chunks in the stream, copies those before the data into
// a small file image, and lets ReadWavChunks judge that image, so both ways of reading a WAV file
// apply the same format rules.
Result ReadWavLayout(IStream& stream, BankSample& sample, uint64_t& dataOffset, std::string& problem)
{
    try
    {
        uint64_t fileSize = StreamSize(stream);
        std::vector<uint8_t> head;
        if (fileSize == 0)
            return Refuse(problem, kErrFileNotFound, "the file is empty");
        if (fileSize < 12 || !ReadAt(stream, 0, 12, head) || memcmp(head.data(), "RIFF", 4) != 0 ||
            memcmp(head.data() + 8, "WAVE", 4) != 0)
            return Refuse(problem, kErrFormat, "not a RIFF WAVE file");
        sample.mCodec = Format::kCodecPcm16;
        // The chunks before the data are read with an empty data chunk in their place, so that the
        // frames themselves stay in the file.
        std::vector<uint8_t> chunks(head);
        uint64_t at = 12;
        while (at + 8 <= fileSize)
        {
            std::vector<uint8_t> chunk;
            if (!ReadAt(stream, at, 8, chunk))
                return Refuse(problem, kErrFileBad, "the file cannot be read");
            uint32_t size = GetU32(chunk.data() + 4);
            if (size > fileSize - at - 8)
                return Refuse(problem, kErrFileBad, "chunk %.4s passes the file's end",
                              reinterpret_cast<const char*>(chunk.data()));
            if (memcmp(chunk.data(), "data", 4) == 0)
            {
                // A data chunk of length 0 still makes ReadWavChunks insist on a format chunk
                // before it, and sets the frame count to 0 until the real one is worked out below.
                chunks.insert(chunks.end(), {'d', 'a', 't', 'a', 0, 0, 0, 0});
                Result result = ReadWavChunks(chunks, sample, problem);
                if (result != kOk)
                    return result;
                // The channel count is 1 or 2 once ReadWavChunks has succeeded, so the divisor is
                // 2 or 4 and never zero.
                if (size % (sample.mChannels * 2) != 0)
                    return Refuse(problem, kErrFileBad, "the data chunk splits a frame");
                sample.mFrames = size / (sample.mChannels * 2);
                // Points past the chunk's eight header bytes. With a 16-byte format chunk directly
                // before the data, the data chunk starts at 12 + 8 + 16 = 36 and the frames at 44.
                dataOffset = at + 8;
                return kOk;
            }
            if (size > kMaxSampleBytes || !ReadAt(stream, at, 8 + uint64_t(size), chunk))
                return Refuse(problem, kErrFileBad, "chunk %.4s cannot be read", reinterpret_cast<const char*>(chunk.data()));
            chunks.insert(chunks.end(), chunk.begin(), chunk.end());
            // The padding byte is not read from the file, but the image needs one in its place,
            // because ReadWavChunks steps over it after an odd chunk.
            if (size & 1)
                chunks.push_back(0);
            at += 8 + uint64_t(size) + (size & 1);
        }
        return Refuse(problem, kErrFileBad, "the file has no data chunk");
    }
    catch (const std::bad_alloc&)
    {
        return Refuse(problem, kErrMemory, "out of memory");
    }
}

// Reads a WAV file whole and leaves its frames in sample.mPcm. sample.mName is not touched, since
// no name is taken from the file.
Result ReadWavFile(IStream& stream, BankSample& sample, std::string& problem)
{
    try
    {
        std::vector<uint8_t> file;
        Result result = ReadWholeFile(stream, file, problem);
        if (result != kOk)
            return result;
        if (file.size() < 12 || memcmp(file.data(), "RIFF", 4) != 0 || memcmp(file.data() + 8, "WAVE", 4) != 0)
            return Refuse(problem, kErrFormat, "not a RIFF WAVE file");
        sample.mCodec = Format::kCodecPcm16;
        return ReadWavChunks(file, sample, problem);
    }
    catch (const std::bad_alloc&)
    {
        return Refuse(problem, kErrMemory, "out of memory");
    }
}

}  // namespace vel::AudioEngine
