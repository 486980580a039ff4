#pragma once
// A stream over a caller's byte buffer of fixed size, in place of opening a file stream from
// memory. The caller keeps the buffer alive and in place while the stream is open; the stream never
// allocates, grows or frees it. The size is the buffer's size whatever has been written, so the
// position is the only mark of how far a writer got.
//
// A write that reaches the end of the buffer stores only the bytes that fit and returns that
// shorter count; HasOverflowed then stays true until the stream is opened again, so a writer of
// many small pieces can check once at the end that nothing was lost.
#include "Platform/Os/Stream.h"

#include <cstddef>
#include <cstdint>

namespace vel
{

class MemoryStream final : public IStream
{
public:
    MemoryStream() = default;
    ~MemoryStream() override = default;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    // Reading only.
    bool Open(const void* data, size_t size);
    // `mode` takes kFileRead and/or kFileWrite (FileSystem.h); false without either. A null buffer
    // opens an empty stream only when `size` is 0.
    bool Open(void* data, size_t size, uint32_t mode);
    void Close();
    bool IsOpen() const { return mOpen; }

    size_t Read(void* buffer, size_t size) override;
    size_t Write(const void* buffer, size_t size) override;
    // Positions from 0 to the size (the end) are allowed.
    bool Seek(int64_t offset, int origin = SEEK_SET) override;
    int64_t Tell() const override { return mOpen ? static_cast<int64_t>(mPosition) : -1; }
    int64_t GetSize() const override { return mOpen ? static_cast<int64_t>(mSize) : -1; }

    bool HasOverflowed() const { return mOverflowed; }

private:
    uint8_t* mData = nullptr;
    size_t mSize = 0;
    size_t mPosition = 0;
    bool mOpen = false;
    bool mCanRead = false;
    bool mCanWrite = false;
    bool mOverflowed = false;
};

}  // namespace vel
