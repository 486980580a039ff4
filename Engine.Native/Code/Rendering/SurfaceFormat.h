#pragma once
// SurfaceFormat: the engine's pixel-format codes (0 Color to 32 UndefinedFormat) as content files
// and callers pass them, and the texel block of each code that the renderer maps to a platform
// format. Uncompressed formats have 1x1 blocks; the block-compressed ones 4x4.
#include <cstdint>

namespace vel
{

enum class SurfaceFormat : int32_t
{
    Color = 0,  // 8-bit blue, green, red, alpha
    UndefinedFormat = 32,
};

struct SurfaceFormatBlock
{
    uint32_t mSize = 1;   // block edge in texels
    uint32_t mBytes = 0;  // bytes per block
};

// False for a code the renderer has no platform format for.
bool GetSurfaceFormatBlock(SurfaceFormat format, SurfaceFormatBlock& block);

}  // namespace vel
