#pragma once
// BinaryLoadData reads a whole binary container (BinaryContainer.h) into memory, recognises its
// header, checks its checksum when the file kind has one, and leaves mStream at the payload for
// the payload's own reader. Load once per object; mStream reads mData, so the object must outlive
// every read through it and cannot be copied. One thread at a time.
//
// A file that is shorter than its header, that the source delivers only in part, or whose checksum
// does not match is corrupt: Load logs why, sets mCorrupt and returns false, and the caller decides
// what a corrupt file means. A missing magic is not an error (the older layout).
//
// The payload's readers below read little-endian values from mStream's position, and only what the
// bytes left hold: a value that runs past the end, a string length that exceeds the bytes left or
// is no valid 7-bit integer, and an id string of more than kMaxIdStringBytes bytes make a reader
// answer false, name the fault in mReadError and leave its destination as it was (the position is
// then wherever the failed read stopped). Strings are coded as a length, then that many bytes
// copied as they are: in the compatible form (mCppCompatVersion) the length is an unsigned 32-bit
// value, in the compact form a 7-bit integer (Serialization/ContentReader.h).
#include "Platform/Os/MemoryStream.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace vel
{

class HashGuid;
struct Vector2;
struct Vector3;

class BinaryLoadData
{
public:
    explicit BinaryLoadData(bool verifyChecksum) : mVerifyChecksum(verifyChecksum) {}
    BinaryLoadData(const BinaryLoadData&) = delete;
    BinaryLoadData& operator=(const BinaryLoadData&) = delete;

    // Reads `source` from its start to its end; true unless the data is corrupt.
    bool Load(IStream& source);
    // The checksum word of the header, from at most the first 16 bytes of `source`, unverified.
    // Missing bytes of a shorter source read as zero. Leaves mStream as it was.
    uint32_t ReadChecksum(IStream& source);

    static constexpr uint32_t kMaxIdStringBytes = 511;

    // Bytes between the position and the end of the data.
    uint64_t BytesLeft() const { return GetRemainingBytes(mStream); }
    // A byte stored as a flag: 0 false, any other value true.
    bool ReadBool(bool& value);
    bool ReadUInt8(uint8_t& value);
    bool ReadInt32(int32_t& value);
    bool ReadUInt32(uint32_t& value);
    bool ReadFloat(float& value);
    bool ReadString(std::string& text);
    // A presence byte, then a string when it is not 0; the empty string when it is 0.
    bool ReadOptionalString(std::string& text);
    // A string of at most kMaxIdStringBytes bytes, interned.
    bool ReadHashGuid(HashGuid& id);
    // Two or three floats, x first; a Vector3's fourth lane becomes 0.
    bool ReadVector2(Vector2& vector);
    bool ReadVector3(Vector3& vector);

    bool mCorrupt = false;
    bool mVerifyChecksum;
    bool mCppCompatVersion = false;  // the data starts with the magic
    // Filled by the payload's reader.
    int32_t mVersion = std::numeric_limits<int32_t>::min();
    int32_t mFlags = 0;
    uint32_t mChecksum = 0;
    MemoryStream mStream;
    std::vector<uint8_t> mData;
    // Why the last reader that answered false failed; null until one has.
    const char* mReadError = nullptr;

private:
    // Reads the magic at the stream's start; rewinds to 0 when it is not there.
    bool DetectMagic(MemoryStream& stream);
    bool MarkCorrupt();
    bool Fail(const char* error);
    // The length of a string in the data's form, checked against the bytes left.
    bool ReadStringLength(uint32_t& length);
};

}  // namespace vel
