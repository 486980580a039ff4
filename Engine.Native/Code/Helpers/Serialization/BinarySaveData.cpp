/*
 * Builds a save container in memory and sends it out in one piece. The stream's position ties the
 * steps together: the constructor parks it behind the header, the payload moves it on, Prepare
 * jumps back to fill the header in and then returns to the payload's end, and Write takes that
 * position as the byte count.
 */
#include "Code/Helpers/Serialization/BinarySaveData.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/Serialization/Adler32.h"
#include "Code/Helpers/Serialization/BinaryContainer.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

namespace vel
{

BinarySaveData::BinarySaveData(size_t capacity, bool useChecksum)
    : mHeaderSize(ContainerHeaderSize(true, useChecksum)),
      mUseChecksum(useChecksum),
      mData(capacity + mHeaderSize, 0)
{
    // The stream works directly on mData's storage, so it opens once the vector has its size;
    // resizing mData later would leave it on freed memory.
    mStream.Open(mData.data(), mData.size(), kFileWrite | kFileBinary);
    mStream.Seek(static_cast<int64_t>(mHeaderSize));
}

bool BinarySaveData::Prepare()
{
    if (mIsPrepared)
        return true;
    if (mStream.HasOverflowed())
    {
        VEL_LOG(kLogError, "Save data does not fit its %zu-byte buffer; the container is not sealed",
                mData.size() - mHeaderSize);
        return false;
    }
    // The position counts as the payload's end, so a writer that seeks back to patch a value must
    // return to the end first.
    size_t size = static_cast<size_t>(mStream.Tell());
    if (size < mHeaderSize)
    {
        VEL_LOG(kLogError, "Save data ends inside its %zu-byte header; the container is not sealed", mHeaderSize);
        return false;
    }
    mIsPrepared = true;
    mPreparedSize = size;

    mStream.Seek(0);
    mStream.Write(kContainerMagic, kContainerMagicSize);
    if (mUseChecksum)
    {
        uint32_t checksum = Adler32(kAdler32Initial, mData.data() + mHeaderSize, 0, size - mHeaderSize);
        // Least significant byte first: 0x11223344 is stored as 44 33 22 11.
        uint8_t bytes[kContainerChecksumSize] = {static_cast<uint8_t>(checksum), static_cast<uint8_t>(checksum >> 8),
                                                 static_cast<uint8_t>(checksum >> 16),
                                                 static_cast<uint8_t>(checksum >> 24)};
        mStream.Write(bytes, sizeof(bytes));
    }
    // Without this, Write would take the end of the header for the end of the container.
    mStream.Seek(static_cast<int64_t>(size));
    return true;
}

bool BinarySaveData::Write(IStream& target)
{
    if (mStream.HasOverflowed())
    {
        VEL_LOG(kLogError, "Save data overflowed its %zu-byte buffer; nothing is written", mData.size() - mHeaderSize);
        return false;
    }
    if (!mIsPrepared)
    {
        VEL_LOG(kLogError, "Save data not prepared for writing, it will corrupt the existing save");
        VEL_ASSERT_MSG(mIsPrepared, "Save data not prepared for writing, it will corrupt the existing save");
        return false;
    }
    size_t size = static_cast<size_t>(mStream.Tell());
    if (mUseChecksum && size != mPreparedSize)
    {
        VEL_LOG(kLogError, "Save data changed after its checksum was written; nothing is written");
        return false;
    }
    VEL_LOG(kLogInfo, "Writing %zu bytes", size);
    return target.Write(mData.data(), size) == size;
}

void BinaryWriteString(BinarySaveData& data, std::string_view text)
{
    const uint32_t length = static_cast<uint32_t>(text.size());
    const uint8_t bytes[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    // For "AB" the stream receives 02 00 00 00 41 42.
    data.mStream.Write(bytes, sizeof(bytes));
    data.mStream.Write(text.data(), text.size());
}

}  // namespace vel
