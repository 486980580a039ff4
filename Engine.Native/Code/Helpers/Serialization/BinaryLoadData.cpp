/*
 * Copies a whole source stream into memory, recognises its header, optionally verifies the
 * checksum, and then hands out typed values in stream order. Load comes first: it leaves mStream
 * at the payload and sets mCppCompatVersion, which decides how string lengths are decoded. Load
 * failures set mCorrupt, while failed value reads record a reason in mReadError. A failed read
 * leaves the caller's variable unchanged, but may already have consumed bytes.
 */
#include "Code/Helpers/Serialization/BinaryLoadData.h"

#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Serialization/Adler32.h"
#include "Code/Helpers/Serialization/BinaryContainer.h"
#include "Code/Helpers/Serialization/ContentReader.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector3.h"
#include "Platform/Os/Log.h"

#include <cstring>
#include <new>

namespace vel
{
namespace
{
// Enough for the longest header and one word after it.
constexpr size_t kChecksumProbeSize = 16;

constexpr const char* kPastTheEnd = "the value runs past the end of the data";

// Assembles the value byte by byte, independent of the host's byte order: 01 02 00 00 gives 513.
// Bytes the stream cannot supply count as 0, so a caller that cares checks the size first.
uint32_t ReadLittleEndianU32(MemoryStream& stream)
{
    uint8_t bytes[4] = {};
    stream.Read(bytes, sizeof(bytes));
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}
}  // namespace

// Returns false so that Load can flag the data and leave in one statement.
bool BinaryLoadData::MarkCorrupt()
{
    mCorrupt = true;
    return false;
}

// On a match the stream stays just after the magic. Otherwise it goes back to 0, because in the
// older layout those bytes are already checksum or payload.
bool BinaryLoadData::DetectMagic(MemoryStream& stream)
{
    uint8_t magic[kContainerMagicSize] = {};
    size_t count = stream.Read(magic, sizeof(magic));
    if (count == sizeof(magic) && memcmp(magic, kContainerMagic, sizeof(magic)) == 0)
        return true;
    VEL_LOG(kLogInfo, "Didn't find cppCompatVersion magic number");
    stream.Seek(0);
    return false;
}

bool BinaryLoadData::Load(IStream& source)
{
    int64_t size = source.GetSize();
    if (size < 0)
    {
        VEL_LOG(kLogError, "Binary data: the source stream has no size");
        return MarkCorrupt();
    }
    size_t byteCount = static_cast<size_t>(size);
    try
    {
        mData.resize(byteCount);
    }
    catch (const std::bad_alloc&)
    {
        VEL_LOG(kLogError, "Binary data: no memory for %zu bytes", byteCount);
        mData.clear();
        return MarkCorrupt();
    }
    VEL_LOG(kLogInfo, "Reading %d bytes", static_cast<int>(size));

    // A failed seek counts as zero bytes read and is caught by the comparison below. An empty
    // source passes that comparison; it then loads when no checksum is wanted and fails the header
    // check otherwise.
    size_t readCount = source.Seek(0) ? source.Read(mData.data(), byteCount) : 0;
    mStream.Open(mData.data(), mData.size());
    if (readCount != byteCount)
    {
        // A partial read would hand zeros to the payload reader as if they were data.
        VEL_LOG(kLogError, "Binary data: read %zu of %zu bytes", readCount, byteCount);
        return MarkCorrupt();
    }

    mCppCompatVersion = DetectMagic(mStream);
    if (!mVerifyChecksum)
        return true;

    // 8 bytes with the magic, 4 without. The size check must precede the checksum, since byteCount
    // - headerSize would wrap for shorter data.
    size_t headerSize = ContainerHeaderSize(mCppCompatVersion, true);
    if (byteCount < headerSize)
    {
        VEL_LOG(kLogError, "Binary data: %zu bytes are shorter than the %zu-byte header", byteCount, headerSize);
        return MarkCorrupt();
    }
    mChecksum = ReadLittleEndianU32(mStream);
    // Covers only what follows the header: for a 100-byte file with the magic, the 92 bytes from
    // offset 8.
    uint32_t computed = Adler32(kAdler32Initial, mData.data(), headerSize, byteCount - headerSize);
    if (computed != mChecksum)
    {
        VEL_LOG(kLogError, "Binary data: checksum 0x%08X does not match the stored 0x%08X", computed, mChecksum);
        return MarkCorrupt();
    }
    return true;
}

// Peeks at the stored checksum without loading or verifying the payload. The probe starts zeroed,
// so an empty source yields 0. The source is not rewound afterwards.
uint32_t BinaryLoadData::ReadChecksum(IStream& source)
{
    VEL_LOG(kLogInfo, "Reading checksum from stream");
    uint8_t probe[kChecksumProbeSize] = {};
    int64_t size = source.GetSize();
    size_t count = size <= 0 ? 0 : (static_cast<uint64_t>(size) < kChecksumProbeSize ? static_cast<size_t>(size) : kChecksumProbeSize);
    if (count != 0 && source.Seek(0))
        source.Read(probe, count);

    MemoryStream stream;
    stream.Open(probe, sizeof(probe));
    DetectMagic(stream);
    mChecksum = ReadLittleEndianU32(stream);
    return mChecksum;
}

// Returns false so that a reader can chain it after a failed read; mCorrupt is left alone.
bool BinaryLoadData::Fail(const char* error)
{
    mReadError = error;
    return false;
}

bool BinaryLoadData::ReadUInt8(uint8_t& value)
{
    uint8_t byte = 0;
    if (mStream.Read(&byte, 1) != 1)
        return Fail(kPastTheEnd);
    value = byte;
    return true;
}

bool BinaryLoadData::ReadBool(bool& value)
{
    uint8_t byte = 0;
    if (!ReadUInt8(byte))
        return false;
    value = byte != 0;
    return true;
}

bool BinaryLoadData::ReadInt32(int32_t& value)
{
    return ReadContentInt32(mStream, value) || Fail(kPastTheEnd);
}

bool BinaryLoadData::ReadUInt32(uint32_t& value)
{
    // Reuses the signed reader and keeps the bit pattern: four FF bytes read as -1 and become
    // 4294967295.
    int32_t bits = 0;
    if (!ReadInt32(bits))
        return false;
    value = static_cast<uint32_t>(bits);
    return true;
}

bool BinaryLoadData::ReadFloat(float& value)
{
    return ReadContentFloat(mStream, value) || Fail(kPastTheEnd);
}

// Data with the magic stores the length in four bytes, older data as a 7-bit encoded integer,
// where 300 takes the two bytes AC 02.
bool BinaryLoadData::ReadStringLength(uint32_t& length)
{
    uint32_t value = 0;
    if (mCppCompatVersion)
    {
        if (!ReadUInt32(value))
            return false;
    }
    else if (!Read7BitEncodedInt(mStream, value))
    {
        return Fail("the string length is not a valid 7-bit integer");
    }
    // Checked here, before ReadString allocates, so that a damaged length cannot request a huge
    // buffer.
    if (value > BytesLeft())
        return Fail("the string length exceeds the bytes left");
    length = value;
    return true;
}

bool BinaryLoadData::ReadString(std::string& text)
{
    uint32_t length = 0;
    if (!ReadStringLength(length))
        return false;
    std::string read(length, '\0');
    if (mStream.Read(read.data(), length) != length)
        return Fail(kPastTheEnd);
    text = std::move(read);
    return true;
}

// A presence byte comes first. When it is 0, nothing else is consumed and the text is cleared, so
// absent and empty strings look the same to the caller.
bool BinaryLoadData::ReadOptionalString(std::string& text)
{
    bool present = false;
    if (!ReadBool(present))
        return false;
    if (!present)
    {
        text.clear();
        return true;
    }
    return ReadString(text);
}

bool BinaryLoadData::ReadHashGuid(HashGuid& id)
{
    uint32_t length = 0;
    if (!ReadStringLength(length))
        return false;
    // Longer ids never occur in valid data; reading a prefix would leave the rest in the stream.
    if (length > kMaxIdStringBytes)
        return Fail("the id string is 512 bytes or longer");
    // The buffer gets no terminator, so the length travels with the view.
    char text[kMaxIdStringBytes];
    if (mStream.Read(text, length) != length)
        return Fail(kPastTheEnd);
    id = HashGuid::InternString(std::string_view(text, length));
    return true;
}

bool BinaryLoadData::ReadVector2(Vector2& vector)
{
    // Read into a local so that a failure on y does not leave the caller with a new x and an old
    // y.
    Vector2 read;
    if (!ReadFloat(read.x) || !ReadFloat(read.y))
        return false;
    vector = read;
    return true;
}

bool BinaryLoadData::ReadVector3(Vector3& vector)
{
    Vector3 read;
    // Bypasses ReadFloat, so the error has to be recorded here.
    if (!ReadContentVector3(mStream, read))
        return Fail(kPastTheEnd);
    vector = read;
    return true;
}

}  // namespace vel
