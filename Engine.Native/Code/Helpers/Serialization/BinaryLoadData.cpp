#include "Code/Helpers/Serialization/BinaryLoadData.h"

#include "Code/Helpers/Serialization/Adler32.h"
#include "Code/Helpers/Serialization/BinaryContainer.h"
#include "Platform/Os/Log.h"

#include <cstring>
#include <new>

namespace vel
{
namespace
{
// Enough for the longest header and one word after it.
constexpr size_t kChecksumProbeSize = 16;

uint32_t ReadLittleEndianU32(MemoryStream& stream)
{
    uint8_t bytes[4] = {};
    stream.Read(bytes, sizeof(bytes));
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}
}  // namespace

bool BinaryLoadData::MarkCorrupt()
{
    mCorrupt = true;
    return false;
}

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

    size_t headerSize = ContainerHeaderSize(mCppCompatVersion, true);
    if (byteCount < headerSize)
    {
        VEL_LOG(kLogError, "Binary data: %zu bytes are shorter than the %zu-byte header", byteCount, headerSize);
        return MarkCorrupt();
    }
    mChecksum = ReadLittleEndianU32(mStream);
    uint32_t computed = Adler32(kAdler32Initial, mData.data(), headerSize, byteCount - headerSize);
    if (computed != mChecksum)
    {
        VEL_LOG(kLogError, "Binary data: checksum 0x%08X does not match the stored 0x%08X", computed, mChecksum);
        return MarkCorrupt();
    }
    return true;
}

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

}  // namespace vel
