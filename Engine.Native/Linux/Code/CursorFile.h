#pragma once
// Reads a ".cur" cursor file: an icon directory of type 2 whose first entry gives the hot spot
// and the payload, either a 32-bit bottom-up DIB (BGRA pixels followed by the 1-bit AND mask) or
// a PNG image. Images are 1 to 256 pixels on each side. Every offset and size is checked against
// the file's own bytes; anything else (another type, bit depth or compression, a payload past the
// end, a hot spot outside the image) gives no cursor, like a missing file. Any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

struct CursorImage
{
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mHotX = 0;
    int32_t mHotY = 0;
    // Top-down rows of RGBA bytes, mWidth * mHeight * 4 of them. A DIB whose alpha is 0 throughout
    // takes its transparency from the AND mask.
    std::vector<uint8_t> mPixels;
};

constexpr int32_t kMaxCursorSide = 256;

// False (and `image` unchanged) when the bytes are not a cursor this reader takes.
bool ReadCursorFile(const uint8_t* data, size_t size, CursorImage& image);
// The file at `path`; false when it is missing, unreadable or not a cursor.
bool LoadCursorFile(const std::string& path, CursorImage& image);

}  // namespace vel
