#pragma once
// BinarySaveData builds a binary container (BinaryContainer.h) in a fixed buffer and writes it in
// one piece. The payload's writer writes through mStream, which starts right after the reserved
// header; Prepare then fills in the magic and, when asked for, the checksum of the payload; Write
// copies the header and payload to a target as often as needed. One thread at a time.
//
// The buffer holds `capacity` payload bytes and never grows. A payload that does not fit is cut
// at the end of the buffer; such a container is never sealed or written: Prepare and Write fail
// with a logged error, so a truncated payload can never pass for a valid file. With the checksum
// on, payload written after Prepare would not be covered by it, so Write refuses that too.
#include "Platform/Os/MemoryStream.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vel
{

class BinarySaveData
{
public:
    BinarySaveData(size_t capacity, bool useChecksum);
    BinarySaveData(const BinarySaveData&) = delete;
    BinarySaveData& operator=(const BinarySaveData&) = delete;

    // Writes the header once (later calls do nothing and repeat the first answer). False when the
    // payload overflowed the buffer or ends inside the header; the container is then not sealed.
    bool Prepare();
    // True when every byte of the prepared container reached `target`.
    bool Write(IStream& target);

    bool mIsPrepared = false;
    size_t mHeaderSize;
    bool mUseChecksum;
    MemoryStream mStream;
    std::vector<uint8_t> mData;

private:
    // The end of the payload when it was sealed.
    size_t mPreparedSize = 0;
};

// Appends the text's byte length as an unsigned 32-bit little-endian value, then its bytes without
// a terminator: the compatible string form that BinaryLoadData::ReadString reads back.
void BinaryWriteString(BinarySaveData& data, std::string_view text);

}  // namespace vel
