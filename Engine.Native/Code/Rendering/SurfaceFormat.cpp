/*
 * Finds a code's GPU format by scanning a short table, and gets its block size by passing that
 * result on to the GPU layer's format information.
 */
#include "Code/Rendering/SurfaceFormat.h"

#include "Platform/Gpu/GpuFormat.h"

namespace vel
{
namespace
{
struct SurfaceFormatEntry
{
    SurfaceFormat mFormat;
    GpuImageFormat mPlatformFormat;
};

// R8 and R8Plane share a platform format, as do Rg8 and Rg8Alternate, so the mapping cannot be
// reversed.
constexpr SurfaceFormatEntry kMappedFormats[] = {
    {SurfaceFormat::Color, GpuImageFormat::B8G8R8A8_UNORM},
    {SurfaceFormat::Bc1, GpuImageFormat::BC1_RGBA_UNORM},
    {SurfaceFormat::Bc2, GpuImageFormat::BC2_UNORM},
    {SurfaceFormat::Bc3, GpuImageFormat::BC3_UNORM},
    {SurfaceFormat::R8, GpuImageFormat::R8_UNORM},
    {SurfaceFormat::Rgba8, GpuImageFormat::R8G8B8A8_UNORM},
    {SurfaceFormat::R8Plane, GpuImageFormat::R8_UNORM},
    {SurfaceFormat::Rg8, GpuImageFormat::R8G8_UNORM},
    {SurfaceFormat::Bc7, GpuImageFormat::BC7_UNORM},
    {SurfaceFormat::Rg8Alternate, GpuImageFormat::R8G8_UNORM},
};
}  // namespace

GpuImageFormat GetSurfacePlatformFormat(SurfaceFormat format)
{
    for (const SurfaceFormatEntry& entry : kMappedFormats)
    {
        if (entry.mFormat == format)
            return entry.mPlatformFormat;
    }
    return GpuImageFormat::Undefined;
}

bool GetSurfaceFormatBlock(SurfaceFormat format, SurfaceFormatBlock& block)
{
    const GpuFormatInfo* info = GetGpuFormatInfo(GetSurfacePlatformFormat(format));
    // A failed lookup leaves `block` as the caller passed it.
    if (!info)
        return false;
    // The width alone serves as the edge length, which relies on square blocks.
    block.mSize = info->mBlockWidth;
    block.mBytes = info->mBytesPerBlock;
    return true;
}

}  // namespace vel
