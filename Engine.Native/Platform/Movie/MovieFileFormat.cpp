/*
 * Reads a movie file's header and frame table from memory into a MovieFileInfo, refusing the file
 * at the first value that doesn't hold. ReadMovieFileInfo checks the header and the table's
 * bounds, then ReadFrameTable checks each entry's payload range. Later code can therefore use the
 * offsets without checking them against the file again. Payload contents are not looked at here.
 */
#include "Platform/Movie/MovieFileFormat.h"

#include <cstring>

namespace vel
{
namespace
{
// Little-endian whatever the machine, and without alignment needs: bytes 34 12 (hex) give 0x1234.
uint16_t ReadU16(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

// Each byte is widened to unsigned before the shift, so a top byte of 0x80 or more doesn't run
// into the sign bit of an int.
uint32_t ReadU32(const uint8_t* at)
{
    return static_cast<uint32_t>(at[0]) | (static_cast<uint32_t>(at[1]) << 8) | (static_cast<uint32_t>(at[2]) << 16) |
           (static_cast<uint32_t>(at[3]) << 24);
}

bool Fail(std::string& error, std::string text)
{
    error = std::move(text);
    return false;
}

// A payload of `size` bytes at `offset` lies after the header and within the file.
bool WithinFile(uint32_t offset, uint32_t size, uint64_t fileSize)
{
    // The sum is made in 64 bits: offset 0xFFFFFFF0 with size 0x20 would wrap to 0x10 in 32 bits
    // and seem to fit.
    return size > 0 && offset >= kMovieHeaderSize && uint64_t(offset) + size <= fileSize;
}

// Needs `count` above 0, the whole table inside the file, and info.mHasAlpha already set, because
// that flag decides which alpha values are valid.
bool ReadFrameTable(const uint8_t* table, uint32_t count, uint64_t fileSize, MovieFileInfo& info, std::string& error)
{
    info.mFrames.resize(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint8_t* at = table + size_t(i) * kMovieFrameEntrySize;
        MovieFrameEntry& entry = info.mFrames[i];
        entry.mOffset = ReadU32(at);
        entry.mSize = ReadU32(at + 4);
        entry.mAlphaOffset = ReadU32(at + 8);
        entry.mAlphaSize = ReadU32(at + 12);
        const uint8_t key = at[16];
        const uint8_t codec = at[17];
        const std::string frame = "frame " + std::to_string(i + 1);
        if (key > 1 || codec != kMovieCodecVp9 || ReadU16(at + 18) != 0)
            return Fail(error, frame + " has an unknown kind or codec");
        entry.mKey = key == 1;
        if (!WithinFile(entry.mOffset, entry.mSize, fileSize))
            return Fail(error, frame + " lies outside the file");
        // With alpha every frame needs a payload of its own; without it both fields must be 0.
        if (info.mHasAlpha ? !WithinFile(entry.mAlphaOffset, entry.mAlphaSize, fileSize)
                           : (entry.mAlphaOffset != 0 || entry.mAlphaSize != 0))
            return Fail(error, frame + " has a bad alpha payload");
    }
    // Decoding has to be able to start at frame 1, and the search for a key frame ends there.
    if (!info.mFrames[0].mKey)
        return Fail(error, "frame 1 is not a key frame");
    return true;
}
}  // namespace

// `info` is reset first, so nothing from an earlier read remains. After a failure it may hold some
// header values, but no frames.
bool ReadMovieFileInfo(const uint8_t* data, size_t size, MovieFileInfo& info, std::string& error)
{
    info = MovieFileInfo();
    if (data == nullptr || size < kMovieHeaderSize)
        return Fail(error, "the file is shorter than a movie header");
    if (memcmp(data, kMovieFileMagic, sizeof(kMovieFileMagic)) != 0)
        return Fail(error, "the file is not a movie file");
    if (ReadU16(data + 4) != kMovieFileVersion)
        return Fail(error, "unknown movie file version " + std::to_string(ReadU16(data + 4)));
    const uint16_t flags = ReadU16(data + 6);
    const uint32_t fileSize = ReadU32(data + 8);
    // An exact match refuses both cut-off files and files with extra bytes at the end.
    if (fileSize != size)
        return Fail(error, "the file holds " + std::to_string(size) + " bytes where its header says " +
                               std::to_string(fileSize));
    info.mHasAlpha = (flags & kMovieFlagAlpha) != 0;
    info.mWidth = ReadU32(data + 12);
    info.mHeight = ReadU32(data + 16);
    // Sides must be even because the chroma planes are half as wide and high. The area is computed
    // in 64 bits so that it can't wrap below the limit.
    if (info.mWidth < 2 || info.mHeight < 2 || info.mWidth % 2 != 0 || info.mHeight % 2 != 0 ||
        uint64_t(info.mWidth) * info.mHeight > kMovieMaxPlaneBytes)
        return Fail(error, "bad movie size " + std::to_string(info.mWidth) + "x" + std::to_string(info.mHeight));
    const uint32_t count = ReadU32(data + 20);
    info.mFpsNumerator = ReadU32(data + 24);
    info.mFpsDenominator = ReadU32(data + 28);
    const uint32_t tableOffset = ReadU32(data + 32);
    if (count == 0)
        return Fail(error, "the movie has no frames");
    if (info.mFpsNumerator == 0 || info.mFpsDenominator == 0)
        return Fail(error, "the movie has no frame rate");
    // Also bounds `count` by the file's real size before ReadFrameTable allocates that many
    // entries.
    if (tableOffset < kMovieHeaderSize || uint64_t(tableOffset) + uint64_t(count) * kMovieFrameEntrySize > size)
        return Fail(error, "the frame table lies outside the file");
    if (!ReadFrameTable(data + tableOffset, count, size, info, error))
    {
        info.mFrames.clear();
        return false;
    }
    return true;
}

}  // namespace vel
