#pragma once
// Reading a read-back picture (four bytes a pixel, rows top first) the way the drawing tools print
// it: "pixel <x> <y> = <r> <g> <b> <a>" per probe and "ink <x> <y> <w> <h>", the bounds of the
// pixels that differ from the clear colour ("ink none" for none). Header only: tools/Common holds
// no program of its own.
#include "Code/Helpers/Color.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vel
{

struct PictureProbe
{
    int32_t mX = 0;
    int32_t mY = 0;
};

// "X,Y" with 0 <= X < width and 0 <= Y < height.
inline bool ParsePictureProbe(const char* text, uint32_t width, uint32_t height, PictureProbe& probe)
{
    char* end = nullptr;
    const long x = std::strtol(text, &end, 10);
    if (end == text || *end != ',')
        return false;
    const char* second = end + 1;
    const long y = std::strtol(second, &end, 10);
    if (end == second || *end != '\0' || x < 0 || y < 0 || x >= static_cast<long>(width) ||
        y >= static_cast<long>(height))
        return false;
    probe.mX = static_cast<int32_t>(x);
    probe.mY = static_cast<int32_t>(y);
    return true;
}

inline void PrintPictureProbe(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height,
                              const PictureProbe& probe)
{
    if (probe.mX < 0 || probe.mY < 0 || static_cast<uint32_t>(probe.mX) >= width ||
        static_cast<uint32_t>(probe.mY) >= height)
        return;
    const uint8_t* pixel = &pixels[(static_cast<size_t>(probe.mY) * width + static_cast<size_t>(probe.mX)) * 4];
    std::printf("pixel %d %d = %u %u %u %u\n", probe.mX, probe.mY, pixel[0], pixel[1], pixel[2], pixel[3]);
}

// The ink from row inkTop down; without `alpha` a pixel of the clear colour's red, green and blue
// is clear whatever its alpha.
inline void PrintPictureInk(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height, uint32_t inkTop,
                            Color clear, bool alpha = true)
{
    uint32_t left = width;
    uint32_t top = height;
    uint32_t right = 0;
    uint32_t bottom = 0;
    for (uint32_t y = inkTop; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x)
        {
            const uint8_t* pixel = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            if (pixel[0] == clear.Red() && pixel[1] == clear.Green() && pixel[2] == clear.Blue() &&
                (!alpha || pixel[3] == clear.Alpha()))
                continue;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x + 1);
            bottom = std::max(bottom, y + 1);
        }
    if (right == 0)
        std::printf("ink none\n");
    else
        std::printf("ink %u %u %u %u\n", left, top, right - left, bottom - top);
}

}  // namespace vel
