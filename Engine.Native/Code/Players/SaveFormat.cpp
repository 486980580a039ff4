/*
 * Lays out the pieces of a save and of the checkpoint marker in a container, and reads them back
 * in the same order. Integer writes go through WriteLittleEndian and text through WriteString,
 * both of which clear mIsPrepared. A container used again goes through ResetContainer before its
 * next payload. WriteHeader and ReadHeader mirror each other field by field, so a change to one
 * needs the same change in the other.
 */
#include "Code/Players/SaveFormat.h"

#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/BinarySaveData.h"
#include "Platform/Os/MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace vel
{
namespace
{
constexpr size_t kStringLengthBytes = 4;

// Shifting out the lowest byte first gives the same bytes on any host: 65553 in 4 bytes becomes 11
// 00 01 00 in hex. The buffer holds 8 bytes, so `bytes` must not exceed 8.
void WriteLittleEndian(BinarySaveData& data, uint64_t value, size_t bytes)
{
    uint8_t buffer[8];
    for (size_t i = 0; i < bytes; ++i)
        buffer[i] = static_cast<uint8_t>(value >> (8 * i));
    data.mStream.Write(buffer, bytes);
    data.mIsPrepared = false;
}
}  // namespace

namespace SaveFormat
{

uint32_t MakeVersionWord(bool debugToolsUsed)
{
    return kSaveVersion | (debugToolsUsed ? kSaveDebugToolsUsedBit : 0u);
}

uint32_t VersionOf(uint32_t versionWord)
{
    return versionWord & kSaveVersionMask;
}

// For the word 65553 (0x10011) this gives 1, while VersionOf gives 17.
uint32_t FlagsOf(uint32_t versionWord)
{
    return versionWord >> 16;
}

void WriteString(BinarySaveData& data, std::string_view text)
{
    BinaryWriteString(data, text);
    data.mIsPrepared = false;
}

void WriteStringList(BinarySaveData& data, const std::vector<std::string>& texts)
{
    WriteU32(data, static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts)
        WriteString(data, text);
}

void WriteU32(BinarySaveData& data, uint32_t value)
{
    WriteLittleEndian(data, value, 4);
}

void WriteI32(BinarySaveData& data, int32_t value)
{
    // The cast keeps the bit pattern of a negative value, so -1 is written as FF FF FF FF.
    WriteLittleEndian(data, static_cast<uint32_t>(value), 4);
}

void WriteByte(BinarySaveData& data, uint8_t value)
{
    WriteLittleEndian(data, value, 1);
}

void WriteU64(BinarySaveData& data, uint64_t value)
{
    WriteLittleEndian(data, value, 8);
}

void ResetContainer(BinarySaveData& data)
{
    data.mIsPrepared = false;
    // Writes only move forward, so nothing past the write position was touched since the last
    // reset: zeroing up to it clears the whole buffer without sweeping megabytes never written.
    const int64_t position = data.mStream.Tell();
    // At least the reserved prefix and at most the whole buffer is cleared; with a prefix of 8,
    // position 100 clears 100 bytes and position 3 clears 8. A negative position tells nothing
    // about what was written, so everything is cleared.
    const size_t used = position < 0
                            ? data.mData.size()
                            : std::min(data.mData.size(), std::max(static_cast<size_t>(position), data.mHeaderSize));
    std::fill(data.mData.begin(), data.mData.begin() + static_cast<std::ptrdiff_t>(used), uint8_t{0});
    // Reopening clears an overflow left by an earlier payload that did not fit.
    data.mStream.Open(data.mData.data(), data.mData.size(), kFileWrite | kFileBinary);
    data.mStream.Seek(static_cast<int64_t>(data.mHeaderSize));
}

bool ReadString(BinaryLoadData& data, std::string& text)
{
    return data.ReadString(text);
}

// The count is multiplied in 64 bits so that a huge one cannot wrap: 0x40000000 times 4 would be 0
// in 32 bits. With 12 bytes left a count of 3 goes on to the reads and 4 is refused.
bool ReadStringList(BinaryLoadData& data, std::vector<std::string>& texts)
{
    uint32_t count = 0;
    if (!data.ReadUInt32(count))
        return false;
    // Every string takes at least its length field, so a count the bytes left cannot hold is
    // refused before the list is sized for it.
    if (static_cast<uint64_t>(count) * kStringLengthBytes > data.BytesLeft())
        return false;
    // Filled apart from `texts`, which is replaced only after the last string was read.
    std::vector<std::string> read(count);
    for (std::string& text : read)
    {
        if (!data.ReadString(text))
            return false;
    }
    texts = std::move(read);
    return true;
}

bool ReadU64(BinaryLoadData& data, uint64_t& value)
{
    uint32_t low = 0;
    uint32_t high = 0;
    if (!data.ReadUInt32(low) || !data.ReadUInt32(high))
        return false;
    // The low half comes first, as WriteU64 puts it; low 1 and high 2 give 0x200000001. The cast
    // must come before the shift, since shifting a 32-bit value by 32 is undefined.
    value = static_cast<uint64_t>(high) << 32 | low;
    return true;
}

void WriteHeader(BinarySaveData& data, const SaveHeader& header)
{
    WriteU32(data, header.mVersionWord);
    WriteU64(data, header.mSaveTime);
    WriteString(data, header.mLocation);
    WriteI32(data, header.mCompletedRuns);
    WriteI32(data, header.mReservedCounter);
    WriteI32(data, header.mSpentShrinePoints);
    WriteI32(data, header.mMaxMetaUpgradeCost);
    WriteByte(data, header.mEasyMode);
    WriteByte(data, header.mReservedFlag);
    WriteStringList(data, header.mTags);
    WriteString(data, header.mMapName);
    WriteString(data, header.mNextMapName);
}

bool ReadHeader(BinaryLoadData& data, SaveHeader& header)
{
    SaveHeader read;
    // The && chain reads in file order and stops at the first failure, leaving `header` unchanged.
    // The version is not judged here.
    const bool whole = data.ReadUInt32(read.mVersionWord) && ReadU64(data, read.mSaveTime) &&
                       data.ReadString(read.mLocation) && data.ReadInt32(read.mCompletedRuns) &&
                       data.ReadInt32(read.mReservedCounter) && data.ReadInt32(read.mSpentShrinePoints) &&
                       data.ReadInt32(read.mMaxMetaUpgradeCost) && data.ReadUInt8(read.mEasyMode) &&
                       data.ReadUInt8(read.mReservedFlag) && ReadStringList(data, read.mTags) &&
                       data.ReadString(read.mMapName) && data.ReadString(read.mNextMapName);
    if (whole)
        header = std::move(read);
    return whole;
}

bool ReadScriptState(BinaryLoadData& data, std::string& block)
{
    return data.ReadString(block);
}

// Only the version bits are compared, so a save marked for developer tools (65553) passes like a
// plain one (17). The header fields after the word are not parsed.
bool IsWholeSave(std::string_view bytes)
{
    MemoryStream stream;
    BinaryLoadData data(true);
    uint32_t word = 0;
    return stream.Open(bytes.data(), bytes.size()) && data.Load(stream) && data.mCppCompatVersion &&
           data.ReadUInt32(word) && VersionOf(word) == kSaveVersion;
}

// The size is compared first, so bytes of another length are never opened. The flag must be
// readable but its value does not matter: a marker with flag 0 is whole too.
bool IsWholeCheckpointMarker(std::string_view bytes)
{
    MemoryStream stream;
    BinaryLoadData data(false);
    uint32_t version = 0;
    uint8_t flag = 0;
    return bytes.size() == kCheckpointMarkerSize && stream.Open(bytes.data(), bytes.size()) && data.Load(stream) &&
           data.mCppCompatVersion && ReadCheckpointMarker(data, version, flag) && VersionOf(version) == kSaveVersion;
}

// Writes 5 payload bytes, which with the 4 of the magic make kCheckpointMarkerSize. The word never
// carries the developer-tools bit.
void WriteCheckpointMarker(BinarySaveData& data, uint8_t validFlag)
{
    WriteU32(data, kSaveVersion);
    WriteByte(data, validFlag);
}

bool ReadCheckpointMarker(BinaryLoadData& data, uint32_t& version, uint8_t& validFlag)
{
    // Read into locals so that a marker ending before its flag changes neither output.
    uint32_t word = 0;
    uint8_t flag = 0;
    if (!data.ReadUInt32(word) || !data.ReadUInt8(flag))
        return false;
    version = word;
    validFlag = flag;
    return true;
}

}  // namespace SaveFormat
}  // namespace vel
