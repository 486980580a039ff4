#pragma once
// BinaryLoadData reads a whole binary container (BinaryContainer.h) into memory, recognises its
// header, checks its checksum when the file kind has one, and leaves mStream at the payload for
// the payload's own reader. Load once per object; mStream reads mData, so the object must outlive
// every read through it and cannot be copied. One thread at a time.
//
// A file that is shorter than its header, that the source delivers only in part, or whose checksum
// does not match is corrupt: Load logs why, sets mCorrupt and returns false, and the caller decides
// what a corrupt file means. A missing magic is not an error (the older layout).
#include "Platform/Os/MemoryStream.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace vel
{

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

    bool mCorrupt = false;
    bool mVerifyChecksum;
    bool mCppCompatVersion = false;  // the data starts with the magic
    // Filled by the payload's reader.
    int32_t mVersion = std::numeric_limits<int32_t>::min();
    int32_t mFlags = 0;
    uint32_t mChecksum = 0;
    MemoryStream mStream;
    std::vector<uint8_t> mData;

private:
    // Reads the magic at the stream's start; rewinds to 0 when it is not there.
    bool DetectMagic(MemoryStream& stream);
    bool MarkCorrupt();
};

}  // namespace vel
