#pragma once
// The layout of a game save and of the checkpoint-validity marker, and the helpers that write and
// read their pieces. A game save is a checksummed container ("VKB1", the Adler-32 of the payload)
// whose payload is, from offset 8 of the file: the version word, the u64 save time, the location,
// four i32 counters (completed runs, a reserved 0, spent shrine points, the maximum meta-upgrade
// cost), the easy-mode byte and a reserved 0 byte, the tag list, the map name, the next map name
// (together the header, which ends at MAX_SAVE_HEADER_SIZE from the file's first byte at the
// latest), then the script state as one u32-length string: an LZ4 block of the luabins bytes.
// The marker is 9 bytes: "VKB1", u32 kSaveVersion and the valid flag, with no checksum.
//
// Integers are little-endian; a string is a u32 byte count and the bytes (zero bytes survive), a
// string list a u32 count and the strings. Every write clears the container's sealed mark, so it
// must be sealed again before a device writes it. The readers take only what the bytes left hold:
// a length or count larger than what is left fails before anything of that size is allocated.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vel
{

class BinaryLoadData;
class BinarySaveData;

constexpr uint32_t kSaveVersion = 17;
constexpr uint32_t kSaveVersionMask = 0xFFFF;
constexpr uint32_t kSaveDebugToolsUsedBit = 0x10000;  // of the version word: 17 or 65553
constexpr size_t MAX_SAVE_HEADER_SIZE = 0x4000;       // counted from the file's first byte
constexpr size_t kSaveDataCapacity = 0x500000;        // payload bytes of the save container
constexpr size_t kMaxUncompressedScriptState = 0xEF3FFF;
constexpr size_t kScriptStateBufferSize = 0xEF4000;
constexpr size_t kMaxCompressedScriptState = 0x4FC000;  // kSaveDataCapacity - MAX_SAVE_HEADER_SIZE
constexpr size_t kCheckpointMarkerSize = 9;
constexpr size_t kCheckpointDataCapacity = 8;

inline constexpr const char* sSaveExtension = ".sav";
inline constexpr const char* sSaveFilePattern = "*.sav";
inline constexpr const char* sCheckpointExtension = ".v.sav";

// The header fields of a game save, in file order.
struct SaveHeader
{
    uint32_t mVersionWord = kSaveVersion;
    uint64_t mSaveTime = 0;  // seconds since 1970, low 32 bits of the clock when written
    std::string mLocation;
    int32_t mCompletedRuns = 0;
    int32_t mReservedCounter = 0;
    int32_t mSpentShrinePoints = 0;
    int32_t mMaxMetaUpgradeCost = 0;
    uint8_t mEasyMode = 0;
    uint8_t mReservedFlag = 0;
    std::vector<std::string> mTags;
    std::string mMapName;
    std::string mNextMapName;  // "" begins the map above
};

namespace SaveFormat
{
// kSaveVersion, with kSaveDebugToolsUsedBit when developer tools were used.
uint32_t MakeVersionWord(bool debugToolsUsed);
// The low 16 bits, and the bits above them shifted down (bit 0: developer tools used).
uint32_t VersionOf(uint32_t versionWord);
uint32_t FlagsOf(uint32_t versionWord);

void WriteString(BinarySaveData& data, std::string_view text);
void WriteStringList(BinarySaveData& data, const std::vector<std::string>& texts);
void WriteU32(BinarySaveData& data, uint32_t value);
void WriteI32(BinarySaveData& data, int32_t value);
void WriteByte(BinarySaveData& data, uint8_t value);
void WriteU64(BinarySaveData& data, uint64_t value);
// Unseals the container, puts the write position right after its reserved prefix (8 bytes with
// the checksum, 4 without) and zeroes the whole buffer (every byte written since the last reset).
void ResetContainer(BinarySaveData& data);

bool ReadString(BinaryLoadData& data, std::string& text);
// A new list in file order; false (the list untouched) when the count or a string runs past the end.
bool ReadStringList(BinaryLoadData& data, std::vector<std::string>& texts);
bool ReadU64(BinaryLoadData& data, uint64_t& value);

// The header in file order, from the container's payload start.
void WriteHeader(BinarySaveData& data, const SaveHeader& header);
// Reads a header from the load data's position; false when the bytes end inside it.
bool ReadHeader(BinaryLoadData& data, SaveHeader& header);
// The script-state block (its u32 length and bytes) as one string; false when the length exceeds
// the bytes left or the block is missing.
bool ReadScriptState(BinaryLoadData& data, std::string& block);

// Whether `bytes` are a whole save of this version: the magic, a checksum that holds and a
// version word of kSaveVersion.
bool IsWholeSave(std::string_view bytes);
// Whether `bytes` are a whole checkpoint marker of this version: kCheckpointMarkerSize bytes, the
// magic and kSaveVersion.
bool IsWholeCheckpointMarker(std::string_view bytes);

// u32 kSaveVersion and the flag byte into a marker container (no checksum).
void WriteCheckpointMarker(BinarySaveData& data, uint8_t validFlag);
// The word and the flag after the magic of an unverified marker; false when the bytes end first.
bool ReadCheckpointMarker(BinaryLoadData& data, uint32_t& version, uint8_t& validFlag);
}  // namespace SaveFormat

}  // namespace vel
