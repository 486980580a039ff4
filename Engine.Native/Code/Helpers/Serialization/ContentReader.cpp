/*
 * Decodes the primitive values of content files from a stream and assembles them into strings,
 * counts, rectangles and vectors. The fixed-size readers fetch raw bytes through ReadBytes and
 * build the number with shifts, while strings and newer list counts start from Read7BitEncodedInt.
 * Each call moves the stream on, so values must be read in the order they were stored, and a
 * failed read does not rewind.
 */
#include "Code/Helpers/Serialization/ContentReader.h"

#include "Platform/Os/Log.h"

#include <cstring>
#include <limits>

namespace vel
{
namespace
{
constexpr uint8_t kMoreBytesBit = 0x80;
constexpr uint8_t kGroupMask = 0x7F;
// The fifth byte carries bits 28 to 31 only.
constexpr uint8_t kLastGroupMask = 0x0F;

// One read call must deliver the full size; a short read counts as failure. ReadStreamFully is the
// variant that keeps asking.
bool ReadBytes(IStream& stream, void* buffer, size_t size)
{
    return stream.Read(buffer, size) == size;
}

uint32_t FromLittleEndian(const uint8_t bytes[4])
{
    // Shifts give the same number on any host. Each byte is widened first, because a byte of 0x80
    // or more shifted by 24 would not fit a signed int.
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

// The byte count of a content string, checked against what the stream still holds.
bool ReadContentStringLength(IStream& stream, uint32_t& length)
{
    uint32_t count = 0;
    if (!Read7BitEncodedInt(stream, count))
    {
        VEL_LOG(kLogError, "Content string: the length is not a valid 7-bit integer");
        return false;
    }
    if (count > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()))
    {
        VEL_LOG(kLogError, "Content string: length %u is out of range", count);
        return false;
    }
    // Checked before the caller allocates, so a corrupt count of a billion in a file of 100 bytes
    // is refused without reserving memory.
    uint64_t remaining = GetRemainingBytes(stream);
    if (count > remaining)
    {
        VEL_LOG(kLogError, "Content string: length %u exceeds the %llu bytes left", count,
                static_cast<unsigned long long>(remaining));
        return false;
    }
    length = count;
    return true;
}
}  // namespace

bool Read7BitEncodedInt(IStream& stream, uint32_t& value)
{
    uint32_t result = 0;
    for (uint32_t i = 0; i < kMax7BitEncodedBytes; ++i)
    {
        uint8_t byte = 0;
        if (!ReadBytes(stream, &byte, 1))
            return false;
        bool last = i + 1 == kMax7BitEncodedBytes;
        // The mask is 0x70, the bits that would land above bit 31: a fifth byte of 0x0F passes and
        // 0x1F is refused. The continuation bit is not tested here; 0x8F passes this line and
        // fails when the loop runs out.
        if (last && (byte & kGroupMask & ~kLastGroupMask) != 0)
            return false;
        // For AC 02 the first pass adds 0x2C (44) and the second 2 << 7 (256), which makes 300.
        result |= uint32_t{static_cast<uint8_t>(byte & kGroupMask)} << (7 * i);
        if ((byte & kMoreBytesBit) == 0)
        {
            value = result;
            return true;
        }
    }
    return false;
}

bool Write7BitEncodedInt(IStream& stream, uint32_t value)
{
    uint8_t bytes[kMax7BitEncodedBytes];
    size_t count = 0;
    // The body runs before the test so that 0 still produces one byte.
    do
    {
        uint8_t group = static_cast<uint8_t>(value & kGroupMask);
        value >>= 7;
        // The value is already shifted here, so what is left of it tells whether another group
        // follows.
        bytes[count++] = value != 0 ? static_cast<uint8_t>(group | kMoreBytesBit) : group;
    } while (value != 0);
    return stream.Write(bytes, count) == count;
}

std::string ReadContentString(IStream& stream)
{
    uint32_t length = 0;
    if (!ReadContentStringLength(stream, length))
        return std::string();
    // A stored empty string and a refused one look alike to the caller; SkipContentString does
    // tell them apart.
    std::string text(length, '\0');
    if (!ReadBytes(stream, text.data(), length))
    {
        VEL_LOG(kLogError, "Content string: fewer than %u bytes could be read", length);
        return std::string();
    }
    return text;
}

bool SkipContentString(IStream& stream)
{
    uint32_t length = 0;
    // The length has been checked against the bytes left, so the seek cannot pass the end.
    return ReadContentStringLength(stream, length) && stream.Seek(length, SEEK_CUR);
}

bool IsLittleEndianHost()
{
    uint32_t one = 1;
    uint8_t first = 0;
    memcpy(&first, &one, 1);
    return first == 1;
}

uint32_t ReadUInt32BigEndian(IStream& stream)
{
    uint8_t bytes[4] = {};
    if (!ReadBytes(stream, bytes, sizeof(bytes)))
    {
        VEL_LOG(kLogError, "Content: the stream ends inside a big-endian value");
        return 0;
    }
    uint32_t value = 0;
    // Both branches yield the same number: 12 34 56 78 becomes 0x12345678. A big-endian host
    // already keeps its integers in the file's order and can copy them.
    if (IsLittleEndianHost())
        value = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
    else
        memcpy(&value, bytes, sizeof(value));
    return value;
}

float ReadFloatBigEndian(IStream& stream)
{
    // A short stream yields zero bits here, which is 0.0f.
    uint32_t bits = ReadUInt32BigEndian(stream);
    float value = 0.0f;
    memcpy(&value, &bits, sizeof(value));
    return value;
}

bool ReadContentInt32BigEndian(IStream& stream, int32_t& value)
{
    uint8_t bytes[4] = {};
    if (!ReadBytes(stream, bytes, sizeof(bytes)))
        return false;
    value = static_cast<int32_t>((uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
                                 bytes[3]);
    return true;
}

size_t ReadStreamFully(IStream& stream, uint8_t* buffer, size_t size)
{
    size_t done = 0;
    while (done < size)
    {
        const size_t got = stream.Read(buffer + done, size - done);
        // Zero bytes means that no more will come; without this exit the loop would never end on a
        // short stream.
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool ReadContentInt32(IStream& stream, int32_t& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(stream, bytes, sizeof(bytes)))
        return false;
    value = static_cast<int32_t>(FromLittleEndian(bytes));
    return true;
}

bool ReadContentFloat(IStream& stream, float& value)
{
    uint8_t bytes[4];
    if (!ReadBytes(stream, bytes, sizeof(bytes)))
        return false;
    uint32_t bits = FromLittleEndian(bytes);
    memcpy(&value, &bits, sizeof(value));
    return true;
}

bool ReadContentCount(IStream& stream, int32_t version, uint32_t& count)
{
    if (version >= kContentVersion7BitCounts)
        return Read7BitEncodedInt(stream, count);
    int32_t value = 0;
    // A negative count must stop here, because the cast below would turn -1 into 4294967295.
    if (!ReadContentInt32(stream, value) || value < 0)
        return false;
    count = static_cast<uint32_t>(value);
    return true;
}

bool ReadContentRectangle(IStream& stream, Rectangle& rectangle)
{
    // Filled aside and copied at the end, so a stream that stops after two values leaves the
    // caller's rectangle whole.
    Rectangle read;
    if (!ReadContentInt32(stream, read.x) || !ReadContentInt32(stream, read.y) ||
        !ReadContentInt32(stream, read.width) || !ReadContentInt32(stream, read.height))
        return false;
    rectangle = read;
    return true;
}

bool ReadContentVector3(IStream& stream, Vector3& vector)
{
    Vector3 read;
    if (!ReadContentFloat(stream, read.x) || !ReadContentFloat(stream, read.y) || !ReadContentFloat(stream, read.z))
        return false;
    vector = read;
    return true;
}

bool ReadContentChar(IStream& stream, uint32_t& character)
{
    uint8_t bytes[4] = {};
    if (!ReadBytes(stream, bytes, 1))
        return false;
    uint8_t lead = bytes[0];
    if ((lead & 0x80) == 0)
    {
        character = lead;
        return true;
    }
    if ((lead & 0xC0) == 0x80)
    {
        // A continuation byte where a sequence should start: it takes one byte along and stands
        // for itself.
        if (!ReadBytes(stream, bytes + 1, 1))
            return false;
        character = lead;
        return true;
    }
    size_t length = (lead & 0xE0) == 0xC0 ? 2 : ((lead & 0xF0) == 0xE0 ? 3 : 4);
    if (!ReadBytes(stream, bytes + 1, length - 1))
        return false;
    // The bytes are packed as stored, not decoded to a code point: E2 82 AC becomes 0x00E282AC,
    // not 0x20AC. Keys compared with the result must use the same packing.
    uint32_t packed = 0;
    for (size_t i = 0; i < length; ++i)
        packed = (packed << 8) | bytes[i];
    character = packed;
    return true;
}

}  // namespace vel
