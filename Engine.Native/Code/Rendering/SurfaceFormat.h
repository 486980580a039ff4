#pragma once
// SurfaceFormat: the engine's pixel-format codes (0 Color to 32 UndefinedFormat) as content files
// and callers pass them, and the one table that maps each code to the GPU layer's format. Ten
// codes have a platform format; the others name formats nothing here draws with and map to
// GpuImageFormat::Undefined. A code's texel block is its platform format's: 1x1 for the
// uncompressed formats, 4x4 for the block-compressed ones.
#include <cstdint>

namespace vel
{

enum class GpuImageFormat : uint8_t;

enum class SurfaceFormat : int32_t
{
    Color = 0,  // 8-bit blue, green, red, alpha in memory order
    Unmapped1,
    Unmapped2,
    Unmapped3,
    Bc1,  // 4
    Bc2,  // 5
    Bc3,  // 6
    Unmapped7,
    Unmapped8,
    Unmapped9,
    Unmapped10,
    Unmapped11,
    R8,  // 12: one 8-bit channel
    Unmapped13,
    Rgba8,  // 14: 8-bit red, green, blue, alpha
    Unmapped15,
    Unmapped16,
    Unmapped17,
    Unmapped18,
    Unmapped19,
    Unmapped20,
    Unmapped21,
    Unmapped22,
    Unmapped23,
    Unmapped24,
    Unmapped25,
    R8Plane,  // 26: one 8-bit channel, the planes of movie frames
    Rg8,      // 27: 8-bit red and green
    Bc7,      // 28
    Unmapped29,
    Rg8Alternate,  // 30: 8-bit red and green
    Unmapped31,
    UndefinedFormat = 32,
};

// The platform format of a code; Undefined for a code without one and for a value outside 0 to 32.
GpuImageFormat GetSurfacePlatformFormat(SurfaceFormat format);

struct SurfaceFormatBlock
{
    uint32_t mSize = 1;   // block edge in texels
    uint32_t mBytes = 0;  // bytes per block
};

// False for a code the renderer has no platform format for.
bool GetSurfaceFormatBlock(SurfaceFormat format, SurfaceFormatBlock& block);

}  // namespace vel
