// Draws the game's fourteen cursors and writes them as ".cur" files into a folder:
//   CursorMaker OUTDIR
// Arrows in each kind's colour (the pressed forms darker), high-contrast forms in yellow with a
// heavy black border, a cross-hair for free aim and a fully transparent "InvisibleCursor". Every
// file holds a 32-bit DIB payload except the free-aim cursor's, which is a PNG, so both payloads
// of the cursor reader are in use. The build writes them beside the game program.
#include "Code/GUI/Input/CursorManager.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <stb/stb_image_write.h>
#include <string>
#include <vector>

namespace
{
using namespace vel;

// Width and height in pixels of each image. The directory entry stores each in a single byte, and
// the arrow, which reaches x = 14 and y = 22, has to fit.
constexpr int32_t kSide = 32;
// The kind constants index CursorManager::kCursorNames in main, so they have to follow that
// array's order.
constexpr uint32_t kFreeAimKind = 12;
constexpr uint32_t kInvisibleKind = 13;
constexpr uint32_t kFirstHighContrastKind = 6;

struct Colour
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

using Pixels = std::vector<uint8_t>;  // top-down RGBA

// Writes an opaque pixel. x and y must lie in 0 to kSide - 1; (3, 2) lands at byte (2 * 32 + 3) *
// 4 = 268.
void Put(Pixels& pixels, int32_t x, int32_t y, Colour colour)
{
    uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
    pixel[0] = colour.r;
    pixel[1] = colour.g;
    pixel[2] = colour.b;
    pixel[3] = 255;
}

// A triangle with corners (0, 0), (0, 22) and (14, 14): at x = y = 14 the last test is 196 <= 308
// - 112, just inside. Coordinates off the canvas are valid and count as outside, which
// OnArrowBorder relies on.
bool InArrow(int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x <= y && 14.0f * y <= 14.0f * 22.0f - 8.0f * x;
}

// Whether a point of the arrow lies within `width` pixels of its outside.
bool OnArrowBorder(int32_t x, int32_t y, int32_t width)
{
    // Tests the whole square around the point, so diagonal neighbours count too and the border
    // stays closed at the corners.
    for (int32_t dy = -width; dy <= width; ++dy)
        for (int32_t dx = -width; dx <= width; ++dx)
            if (!InArrow(x + dx, y + dy))
                return true;
    return false;
}

Pixels DrawArrow(Colour fill, int32_t borderWidth)
{
    Pixels pixels(kSide * kSide * 4, 0);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x)
            if (InArrow(x, y))
                Put(pixels, x, y, OnArrowBorder(x, y, borderWidth) ? Colour{0, 0, 0} : fill);
    return pixels;
}

Pixels DrawCrossHair()
{
    Pixels pixels(kSide * kSide * 4, 0);
    const float centre = kSide / 2.0f;
    for (int32_t y = 0; y < kSide; ++y)
    {
        for (int32_t x = 0; x < kSide; ++x)
        {
            // Measures from the pixel's middle. In row 16 the cross therefore covers x = 1 to 11
            // and 20 to 30, leaving a gap around the hot spot.
            const float distance = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            const bool ring = distance > 9.0f && distance < 11.5f;
            const bool cross = (x == kSide / 2 || y == kSide / 2) && distance > 4.0f && distance < 15.0f;
            if (ring || cross)
                Put(pixels, x, y, Colour{255, 255, 255});
        }
    }
    return pixels;
}

// Low byte first, as the cursor format requires; bits above the sixteenth are dropped.
void AppendU16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value)
{
    AppendU16(out, value & 0xFFFF);
    AppendU16(out, value >> 16);
}

// A bottom-up BGRA image with its AND mask (set where the pixel is transparent).
std::vector<uint8_t> DibPayload(const Pixels& pixels)
{
    // Mask rows are padded to whole 32-bit words: 32 pixels take 4 bytes, 33 would take 8.
    const uint32_t maskStride = ((kSide + 31) / 32) * 4;
    std::vector<uint8_t> out;
    AppendU32(out, 40);
    AppendU32(out, kSide);
    // The header's height counts the colour rows and the mask rows together, hence twice the
    // image's height.
    AppendU32(out, kSide * 2);
    AppendU16(out, 1);
    AppendU16(out, 32);
    AppendU32(out, 0);
    // 4096 bytes of colour plus 128 of mask, 4224 in all, without the 40-byte header.
    AppendU32(out, kSide * kSide * 4 + maskStride * kSide);
    for (int i = 0; i < 4; ++i)
        AppendU32(out, 0);
    for (int32_t y = kSide - 1; y >= 0; --y)
    {
        for (int32_t x = 0; x < kSide; ++x)
        {
            const uint8_t* pixel = &pixels[(static_cast<size_t>(y) * kSide + x) * 4];
            out.insert(out.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
        }
    }
    for (int32_t y = kSide - 1; y >= 0; --y)
    {
        std::vector<uint8_t> row(maskStride, 0);
        for (int32_t x = 0; x < kSide; ++x)
            if (pixels[(static_cast<size_t>(y) * kSide + x) * 4 + 3] == 0)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// The stb write callback; context is the vector that PngPayload passes in.
void AppendBytes(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

std::vector<uint8_t> PngPayload(const Pixels& pixels)
{
    std::vector<uint8_t> out;
    stbi_write_png_to_func(AppendBytes, &out, kSide, kSide, 4, pixels.data(), kSide * 4);
    return out;
}

std::vector<uint8_t> CursorFileBytes(const std::vector<uint8_t>& payload, uint32_t hotX, uint32_t hotY)
{
    // The payload follows the 6-byte file header and its one 16-byte directory entry.
    constexpr uint32_t kPayloadOffset = 6 + 16;
    std::vector<uint8_t> out;
    AppendU16(out, 0);
    // Type 2 marks a cursor; in an icon, type 1, the two hot spot fields below would mean planes
    // and bit depth.
    AppendU16(out, 2);
    AppendU16(out, 1);
    out.insert(out.end(), {static_cast<uint8_t>(kSide), static_cast<uint8_t>(kSide), 0, 0});
    AppendU16(out, hotX);
    AppendU16(out, hotY);
    AppendU32(out, static_cast<uint32_t>(payload.size()));
    AppendU32(out, kPayloadOffset);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Kinds 0 to 5 form pairs: kind 3 takes the second base colour, (220, 50, 40), at seven tenths,
// giving (154, 35, 28).
Colour KindColour(uint32_t kind)
{
    // Default, attack and interact; the pressed form of each follows it.
    static constexpr std::array<Colour, 3> kBase = {Colour{240, 240, 240}, Colour{220, 50, 40}, Colour{240, 190, 40}};
    const Colour base = kBase[(kind / 2) % 3];
    if (kind % 2 == 0)
        return base;
    return Colour{static_cast<uint8_t>(base.r * 7 / 10), static_cast<uint8_t>(base.g * 7 / 10),
                  static_cast<uint8_t>(base.b * 7 / 10)};
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: CursorMaker OUTDIR\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (uint32_t kind = 0; kind < CursorManager::kCursorCount; ++kind)
    {
        std::vector<uint8_t> payload;
        // The arrow's tip is pixel (0, 0), so only the cross-hair needs another hot spot.
        uint32_t hot = 0;
        // Kinds 12 and 13 also pass the high-contrast test, so they must be picked out before it.
        if (kind == kFreeAimKind)
        {
            payload = PngPayload(DrawCrossHair());
            hot = kSide / 2;
        }
        else if (kind == kInvisibleKind)
        {
            // Zero alpha everywhere also makes DibPayload set every mask bit.
            payload = DibPayload(Pixels(kSide * kSide * 4, 0));
        }
        else if (kind >= kFirstHighContrastKind)
        {
            payload = DibPayload(DrawArrow(kind % 2 == 0 ? Colour{255, 230, 0} : Colour{255, 140, 0}, 2));
        }
        else
        {
            payload = DibPayload(DrawArrow(KindColour(kind), 1));
        }
        const std::string path = folder + "/" + CursorManager::kCursorNames[kind] + ".cur";
        const std::vector<uint8_t> bytes = CursorFileBytes(payload, hot, hot);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        if (!file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        {
            std::fprintf(stderr, "CursorMaker: cannot write %s\n", path.c_str());
            // Stops at the first failure; cursors written before it stay in the folder.
            return 1;
        }
    }
    return 0;
}
