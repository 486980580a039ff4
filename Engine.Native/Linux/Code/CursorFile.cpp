/*
 * Turns the bytes of a cursor file into top-down RGBA pixels and a hot spot. LoadCursorFile reads
 * the whole file into memory and passes it to ReadCursorFile, which checks the directory, takes
 * its first entry and picks the PNG or the DIB reader by the payload's leading bytes. Both readers
 * fill a local image that replaces the caller's only after the last check, so a failure at any
 * step leaves the caller's image as it was. Nothing is kept between calls.
 */
#include "Linux/Code/CursorFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stb/stb_image.h>
#include <zlib.h>

namespace vel
{

namespace
{
constexpr size_t kIconDirectorySize = 6;
constexpr size_t kIconEntrySize = 16;
constexpr uint16_t kCursorResourceType = 2;
constexpr uint32_t kDibHeaderSize = 40;
constexpr uint16_t kDibBitsPerPixel = 32;
constexpr uint32_t kDibUncompressed = 0;
// Far above the largest cursor (a 256 x 256 DIB with its mask), so a stray big file is not read.
constexpr std::streamoff kMaxCursorFileBytes = 1 << 20;
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint16_t ReadU16(const uint8_t* bytes)
{
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t ReadU32(const uint8_t* bytes)
{
    // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t{bytes[0]} | (uint32_t{bytes[1]} << 8) | (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 24);
}

bool IsSideInRange(int64_t side)
{
    return side >= 1 && side <= kMaxCursorSide;
}

uint32_t ReadU32BigEndian(const uint8_t* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// The PNG decoder sizes its buffers from the lengths the file states, so a small file could make
// it reserve gigabytes. Before it sees the bytes, every chunk must lie within them, and the image
// data must inflate to no more than the largest cursor image needs (256 rows of 256 pixels of 8
// bytes, each row with its filter byte, and the interlaced passes' extra filter bytes).
bool IsPngWithinItsBytes(const uint8_t* payload, size_t size)
{
    constexpr size_t kChunkFrame = 12;  // length, type and CRC
    constexpr size_t kMaxImageData = 256 * (1 + 256 * 8) + 7 * 256;
    std::vector<uint8_t> compressed;
    bool ended = false;
    for (size_t offset = sizeof(kPngSignature); !ended;)
    {
        // Needs a payload of at least the 8 signature bytes, which the caller has compared. The
        // length check below keeps `offset` at or under `size`, so this subtraction cannot wrap.
        if (size - offset < kChunkFrame)
            return false;
        const uint32_t length = ReadU32BigEndian(payload + offset);
        // Compared with what is left rather than added to `offset`, so a stated length near 4 GiB
        // cannot overflow the sum.
        if (length > size - offset - kChunkFrame)
            return false;
        const uint8_t* type = payload + offset + 4;
        // One zlib stream may be split over several IDAT chunks, so their data is joined before
        // inflating.
        if (std::memcmp(type, "IDAT", 4) == 0)
            compressed.insert(compressed.end(), type + 4, type + 4 + length);
        ended = std::memcmp(type, "IEND", 4) == 0;
        offset += kChunkFrame + length;
    }
    // One byte more than the limit, so that a stream of exactly kMaxImageData bytes passes while
    // one a byte longer can end and be told apart by total_out.
    std::vector<uint8_t> inflated(kMaxImageData + 1);
    z_stream stream = {};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = compressed.data();
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = inflated.data();
    stream.avail_out = static_cast<uInt>(inflated.size());
    // A single call with Z_FINISH gives Z_STREAM_END only when the whole stream was read and
    // fitted the buffer. Truncated, damaged, empty or oversized data gives another result and is
    // refused.
    const int result = inflate(&stream, Z_FINISH);
    const bool fits = result == Z_STREAM_END && stream.total_out <= kMaxImageData;
    inflateEnd(&stream);
    return fits;
}

bool ReadPngPayload(const uint8_t* payload, size_t size, CursorImage& image)
{
    if (!IsPngWithinItsBytes(payload, size))
        return false;
    if (size > static_cast<size_t>(INT32_MAX))
        return false;
    const int length = static_cast<int>(size);
    int width = 0;
    int height = 0;
    int channels = 0;
    // The header says the size before anything is decoded, so a huge image costs nothing.
    if (stbi_info_from_memory(payload, length, &width, &height, &channels) == 0 || !IsSideInRange(width) ||
        !IsSideInRange(height))
        return false;
    // Asking for 4 channels gives RGBA whatever the file holds; `channels` still reports the
    // file's own count.
    stbi_uc* pixels = stbi_load_from_memory(payload, length, &width, &height, &channels, 4);
    if (pixels == nullptr)
        return false;
    const bool fits = IsSideInRange(width) && IsSideInRange(height);
    if (fits)
    {
        image.mWidth = width;
        image.mHeight = height;
        image.mPixels.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    }
    stbi_image_free(pixels);
    return fits;
}

bool ReadDibPayload(const uint8_t* payload, size_t size, CursorImage& image)
{
    if (size < kDibHeaderSize || ReadU32(payload) != kDibHeaderSize)
        return false;
    // Read as signed, so a negative height, which marks a top-down DIB, fails the range check
    // instead of becoming a huge number of rows.
    const int64_t width = static_cast<int32_t>(ReadU32(payload + 4));
    const int64_t doubledHeight = static_cast<int32_t>(ReadU32(payload + 8));
    if (ReadU16(payload + 14) != kDibBitsPerPixel || ReadU32(payload + 16) != kDibUncompressed)
        return false;
    // The stored height counts the colour rows and the mask rows together.
    if (doubledHeight % 2 != 0 || !IsSideInRange(width) || !IsSideInRange(doubledHeight / 2))
        return false;
    const size_t columns = static_cast<size_t>(width);
    const size_t rows = static_cast<size_t>(doubledHeight / 2);
    const size_t colourBytes = columns * rows * 4;
    // Mask rows hold 1 bit per pixel and are padded to 4 bytes: 32 columns take 4 bytes, 33 take
    // 8.
    const size_t maskStride = ((columns + 31) / 32) * 4;
    if (size - kDibHeaderSize < colourBytes + maskStride * rows)
        return false;
    const uint8_t* colour = payload + kDibHeaderSize;
    const uint8_t* mask = colour + colourBytes;

    std::vector<uint8_t> pixels(colourBytes);
    bool anyAlpha = false;
    for (size_t row = 0; row < rows; ++row)
    {
        // The file stores the bottom row first: of 32 rows, target row 0 comes from source row 31.
        const uint8_t* source = colour + (rows - 1 - row) * columns * 4;
        uint8_t* target = pixels.data() + row * columns * 4;
        for (size_t column = 0; column < columns; ++column)
        {
            target[column * 4 + 0] = source[column * 4 + 2];
            target[column * 4 + 1] = source[column * 4 + 1];
            target[column * 4 + 2] = source[column * 4 + 0];
            target[column * 4 + 3] = source[column * 4 + 3];
            anyAlpha = anyAlpha || source[column * 4 + 3] != 0;
        }
    }
    // With alpha 0 throughout, the image would be invisible, so the mask decides. A single
    // non-zero alpha byte makes the mask count for nothing.
    if (!anyAlpha)
    {
        for (size_t row = 0; row < rows; ++row)
        {
            const uint8_t* maskRow = mask + (rows - 1 - row) * maskStride;
            for (size_t column = 0; column < columns; ++column)
            {
                // The leftmost pixel is the highest bit: column 10 is tested in byte 1 with 0x80
                // >> 2, which is 0x20.
                const bool transparent = (maskRow[column / 8] & (0x80 >> (column % 8))) != 0;
                pixels[(row * columns + column) * 4 + 3] = transparent ? 0 : 255;
            }
        }
    }
    image.mWidth = static_cast<int32_t>(columns);
    image.mHeight = static_cast<int32_t>(rows);
    image.mPixels = std::move(pixels);
    return true;
}
}  // namespace

bool ReadCursorFile(const uint8_t* data, size_t size, CursorImage& image)
{
    if (data == nullptr || size < kIconDirectorySize + kIconEntrySize)
        return false;
    if (ReadU16(data) != 0 || ReadU16(data + 2) != kCursorResourceType || ReadU16(data + 4) == 0)
        return false;
    const uint8_t* entry = data + kIconDirectorySize;
    const uint32_t payloadSize = ReadU32(entry + 8);
    const uint32_t payloadOffset = ReadU32(entry + 12);
    // The offset is tested first so that the subtraction cannot wrap. A 32-bit sum could:
    // 0xFFFFFFF0 + 0x20 gives 0x10 and would pass.
    if (payloadOffset > size || payloadSize > size - payloadOffset)
        return false;
    const uint8_t* payload = data + payloadOffset;

    CursorImage read;
    read.mHotX = ReadU16(entry + 4);
    read.mHotY = ReadU16(entry + 6);
    const bool isPng = payloadSize >= sizeof(kPngSignature) && std::memcmp(payload, kPngSignature, sizeof(kPngSignature)) == 0;
    if (!(isPng ? ReadPngPayload(payload, payloadSize, read) : ReadDibPayload(payload, payloadSize, read)))
        return false;
    // Only now is the decoded size known. A 32-pixel side allows hot spots 0 to 31.
    if (read.mHotX >= read.mWidth || read.mHotY >= read.mHeight)
        return false;
    image = std::move(read);
    return true;
}

bool LoadCursorFile(const std::string& path, CursorImage& image)
{
    // Opened at its end, so tellg gives the length; a failed tellg gives -1 and is refused with
    // the empty file.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        return false;
    const std::streamoff length = file.tellg();
    if (length <= 0 || length > kMaxCursorFileBytes)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), length))
        return false;
    return ReadCursorFile(bytes.data(), bytes.size(), image);
}

}  // namespace vel
