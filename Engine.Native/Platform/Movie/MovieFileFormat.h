#pragma once
// The movie file (".bik", a mask movie "<name>_mask.bik"): a 44-byte little-endian header, a
// frame table of one 20-byte entry per frame and the VP9 packets the table points at. The layout
// is described in MovieFileFormat.md. ReadMovieFileInfo checks a whole file once: every offset and
// size lies within the file, the dimensions fit the plane-memory cache and frame 1 is a key frame,
// so a reader that went through it never reads outside the bytes it was given.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

constexpr char kMovieFileMagic[4] = {'V', 'M', 'O', 'V'};
constexpr uint16_t kMovieFileVersion = 1;
constexpr uint16_t kMovieFlagAlpha = 1;
constexpr uint32_t kMovieHeaderSize = 44;
constexpr uint32_t kMovieFrameEntrySize = 20;
constexpr uint8_t kMovieCodecVp9 = 1;
// A plane of W x H bytes must fit one buffer of the plane-memory cache (3 MiB).
constexpr uint64_t kMovieMaxPlaneBytes = 0x2FFFFF;

struct MovieFrameEntry
{
    uint32_t mOffset = 0;
    uint32_t mSize = 0;
    uint32_t mAlphaOffset = 0;
    uint32_t mAlphaSize = 0;
    bool mKey = false;
};

struct MovieFileInfo
{
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mFpsNumerator = 0;
    uint32_t mFpsDenominator = 0;
    bool mHasAlpha = false;
    std::vector<MovieFrameEntry> mFrames;  // frame n at index n - 1
};

// Fills `info` from the `size` bytes at `data`; false with the reason in `error` when the bytes
// are not a whole, consistent movie file.
bool ReadMovieFileInfo(const uint8_t* data, size_t size, MovieFileInfo& info, std::string& error);

}  // namespace vel
