#pragma once
// The pixel formats of the GPU layer's textures, render targets and swap chains, and what each
// one's texel blocks measure. Uncompressed formats have 1x1 blocks; the block-compressed ones
// (BC1, BC2, BC3, BC7) 4x4. Data moves in the channel order the name gives: B8G8R8A8 pixels are
// four bytes blue, green, red, alpha in memory, in uploads and read-backs alike.
#include <cstdint>

namespace vel
{

enum class GpuImageFormat : uint8_t
{
    Undefined = 0,
    B8G8R8A8_UNORM,
    R8G8B8A8_UNORM,
    R8G8B8A8_SRGB,
    R8_UNORM,
    R8G8_UNORM,
    BC1_RGBA_UNORM,
    BC2_UNORM,
    BC3_UNORM,
    BC7_UNORM,
    R16_UNORM,
    R16G16B16A16_UNORM,
    R16G16B16A16_SFLOAT,
    R32_SFLOAT,
    R32G32B32A32_SFLOAT,
    D32_SFLOAT,
    Count,
};

struct GpuFormatInfo
{
    const char* mName;
    uint32_t mBlockWidth;
    uint32_t mBlockHeight;
    uint32_t mBytesPerBlock;
    bool mCompressed;
    bool mDepth;
};

// Null for Undefined and for values outside the enumeration.
const GpuFormatInfo* GetGpuFormatInfo(GpuImageFormat format);

// The layout of one mip level's data, rows packed: `mRowBytes` per row of blocks, `mRowCount`
// rows of blocks per slice (block rows for the compressed formats), `mSliceCount` slices.
struct GpuMipLayout
{
    uint32_t mWidth = 0;   // texels
    uint32_t mHeight = 0;  // texels
    uint32_t mSliceCount = 0;
    uint32_t mRowBytes = 0;
    uint32_t mRowCount = 0;
    uint64_t mSliceBytes = 0;
};

// False for a format without blocks (Undefined) or a level beyond the texture's smallest.
bool GetGpuMipLayout(GpuImageFormat format, uint32_t width, uint32_t height, uint32_t depth, uint32_t mipLevel,
                     GpuMipLayout& layout);

}  // namespace vel
