/*
 * Reads and writes a caller's fixed buffer through one shared position. Open first closes whatever
 * was open, so a refused Open leaves the stream closed, and Close drops the access flags, which
 * makes later reads and writes return 0. Throughout, the position stays between 0 and the size,
 * which the subtractions in Read and Write rely on.
 */
#include "Platform/Os/MemoryStream.h"

#include "Platform/Os/FileSystem.h"

#include <cstring>

namespace vel
{

bool MemoryStream::Open(const void* data, size_t size)
{
    // Reading never writes through the pointer.
    return Open(const_cast<void*>(data), size, kFileRead);
}

bool MemoryStream::Open(void* data, size_t size, uint32_t mode)
{
    Close();
    bool canRead = (mode & kFileRead) != 0;
    bool canWrite = (mode & (kFileWrite | kFileAppend)) != 0;
    if ((!canRead && !canWrite) || (data == nullptr && size != 0))
        return false;
    mData = static_cast<uint8_t*>(data);
    mSize = size;
    mPosition = (mode & kFileAppend) != 0 ? size : 0;
    mCanRead = canRead;
    mCanWrite = canWrite;
    mOpen = true;
    return true;
}

void MemoryStream::Close()
{
    mData = nullptr;
    mSize = 0;
    mPosition = 0;
    mOpen = false;
    mCanRead = false;
    mCanWrite = false;
    mOverflowed = false;
}

size_t MemoryStream::Read(void* buffer, size_t size)
{
    if (!mCanRead || buffer == nullptr)
        return 0;
    size_t count = size < mSize - mPosition ? size : mSize - mPosition;
    // An empty stream may have a null buffer, which memcpy must not be given even for zero bytes.
    if (count != 0)
        memcpy(buffer, mData + mPosition, count);
    mPosition += count;
    return count;
}

// With a size of 10 and the position at 8, writing 5 bytes stores 2, sets the overflow mark and
// leaves the position at 10.
size_t MemoryStream::Write(const void* buffer, size_t size)
{
    if (!mCanWrite || buffer == nullptr)
        return 0;
    size_t count = size < mSize - mPosition ? size : mSize - mPosition;
    if (count < size)
        mOverflowed = true;
    if (count != 0)
        memcpy(mData + mPosition, buffer, count);
    mPosition += count;
    return count;
}

// A refused seek leaves the position alone. With a size of 10 and the position at 8, SEEK_CUR
// accepts offsets from -8 to 2.
bool MemoryStream::Seek(int64_t offset, int origin)
{
    if (!mOpen)
        return false;
    int64_t base = 0;
    if (origin == SEEK_CUR)
        base = static_cast<int64_t>(mPosition);
    else if (origin == SEEK_END)
        base = static_cast<int64_t>(mSize);
    else if (origin != SEEK_SET)
        return false;
    // Both terms lie within the buffer's size or are a caller's offset; compare before adding so
    // that an extreme offset cannot overflow.
    if (offset < -base || offset > static_cast<int64_t>(mSize) - base)
        return false;
    mPosition = static_cast<size_t>(base + offset);
    return true;
}

}  // namespace vel
