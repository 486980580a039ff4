#include "Code/Rendering/SurfaceFormat.h"

namespace vel
{

bool GetSurfaceFormatBlock(SurfaceFormat format, SurfaceFormatBlock& block)
{
    switch (static_cast<int32_t>(format))
    {
    case 0:   // 8-bit BGRA
    case 14:  // 8-bit RGBA
        block = {1, 4};
        return true;
    case 4:  // BC1
        block = {4, 8};
        return true;
    case 5:   // BC2
    case 6:   // BC3
    case 28:  // BC7
        block = {4, 16};
        return true;
    case 12:  // 8-bit single channel
    case 26:
        block = {1, 1};
        return true;
    case 27:  // 8-bit red and green
    case 30:
        block = {1, 2};
        return true;
    default:
        return false;
    }
}

}  // namespace vel
