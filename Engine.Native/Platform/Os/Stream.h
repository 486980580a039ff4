#pragma once
// The byte-stream interface shared by file streams and memory streams, so that binary readers and
// writers (save containers, content records) work on either. A stream belongs to one thread at a
// time. Reads and writes move the position by the bytes they moved and report that count, which is
// shorter than asked at the end of the data; nothing here throws.
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace vel
{

class IStream
{
public:
    virtual ~IStream() = default;

    virtual size_t Read(void* buffer, size_t size) = 0;
    virtual size_t Write(const void* buffer, size_t size) = 0;
    // `origin` is SEEK_SET, SEEK_CUR or SEEK_END; false leaves the position where it was.
    virtual bool Seek(int64_t offset, int origin = SEEK_SET) = 0;
    // -1 when the stream is not open.
    virtual int64_t Tell() const = 0;
    virtual int64_t GetSize() const = 0;
};

// Bytes between the position and the end; 0 for a closed stream or a position past the end.
inline uint64_t GetRemainingBytes(const IStream& stream)
{
    int64_t size = stream.GetSize();
    int64_t position = stream.Tell();
    if (size < 0 || position < 0 || position >= size)
        return 0;
    return static_cast<uint64_t>(size - position);
}

}  // namespace vel
