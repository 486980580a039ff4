/*
 * Answers what a format measures and how OpenGL stores it from one constant table, indexed by the
 * enumeration's value. The lookups go through FindEntry, which turns Undefined and out-of-range
 * values into null, and GetGpuMipLayout builds on the block sizes found that way to size an upload
 * or read-back.
 */
#include "Platform/Gpu/GpuFormat.h"

#include "Platform/Gpu/GpuFormatGl.h"

#include <algorithm>

namespace vel
{
namespace
{
struct FormatEntry
{
    GpuFormatInfo mInfo;
    GpuFormatGl mGl;
};

// Indexed by GpuImageFormat. B8G8R8A8 is stored as RGBA8 and moved as BGRA, so its bytes keep
// their order through an upload and a read-back.
constexpr FormatEntry kFormats[] = {
    {{"Undefined", 0, 0, 0, false, false}, {0, 0, 0}},
    {{"B8G8R8A8_UNORM", 1, 1, 4, false, false}, {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE}},
    {{"R8G8B8A8_UNORM", 1, 1, 4, false, false}, {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE}},
    {{"R8G8B8A8_SRGB", 1, 1, 4, false, false}, {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE}},
    {{"R8_UNORM", 1, 1, 1, false, false}, {GL_R8, GL_RED, GL_UNSIGNED_BYTE}},
    {{"R8G8_UNORM", 1, 1, 2, false, false}, {GL_RG8, GL_RG, GL_UNSIGNED_BYTE}},
    {{"BC1_RGBA_UNORM", 4, 4, 8, true, false}, {gl::kCompressedRgbaS3tcDxt1, 0, 0}},
    {{"BC2_UNORM", 4, 4, 16, true, false}, {gl::kCompressedRgbaS3tcDxt3, 0, 0}},
    {{"BC3_UNORM", 4, 4, 16, true, false}, {gl::kCompressedRgbaS3tcDxt5, 0, 0}},
    {{"BC7_UNORM", 4, 4, 16, true, false}, {GL_COMPRESSED_RGBA_BPTC_UNORM, 0, 0}},
    {{"R16_UNORM", 1, 1, 2, false, false}, {GL_R16, GL_RED, GL_UNSIGNED_SHORT}},
    {{"R16G16B16A16_UNORM", 1, 1, 8, false, false}, {GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT}},
    {{"R16G16B16A16_SFLOAT", 1, 1, 8, false, false}, {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT}},
    {{"R32_SFLOAT", 1, 1, 4, false, false}, {GL_R32F, GL_RED, GL_FLOAT}},
    {{"R32G32B32A32_SFLOAT", 1, 1, 16, false, false}, {GL_RGBA32F, GL_RGBA, GL_FLOAT}},
    {{"D32_SFLOAT", 1, 1, 4, false, true}, {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT}},
};
// Catches a format added to the enumeration without a row here, or the reverse. It compares counts
// alone, so the order of the rows must be kept by hand.
static_assert(sizeof(kFormats) / sizeof(kFormats[0]) == static_cast<size_t>(GpuImageFormat::Count));

const FormatEntry* FindEntry(GpuImageFormat format)
{
    size_t index = static_cast<size_t>(format);
    // Undefined has a row with zero block sizes; holding it back keeps GetGpuMipLayout from
    // dividing by zero.
    if (index == 0 || index >= static_cast<size_t>(GpuImageFormat::Count))
        return nullptr;
    return &kFormats[index];
}
}  // namespace

const GpuFormatInfo* GetGpuFormatInfo(GpuImageFormat format)
{
    const FormatEntry* entry = FindEntry(format);
    return entry ? &entry->mInfo : nullptr;
}

bool GetGpuFormatGl(GpuImageFormat format, GpuFormatGl& gl)
{
    const FormatEntry* entry = FindEntry(format);
    if (!entry)
        return false;
    gl = entry->mGl;
    return true;
}

bool GetGpuMipLayout(GpuImageFormat format, uint32_t width, uint32_t height, uint32_t depth, uint32_t mipLevel,
                     GpuMipLayout& layout)
{
    const GpuFormatInfo* info = GetGpuFormatInfo(format);
    // Shifting a 32-bit value by 32 or more is undefined, hence the level test first. The largest
    // side decides the last level: 16x4x1 has levels 0 to 4, since 16 >> 5 is 0.
    if (!info || mipLevel >= 32 || ((std::max({width, height, depth}) >> mipLevel) == 0))
        return false;
    layout.mWidth = std::max(1u, width >> mipLevel);
    layout.mHeight = std::max(1u, height >> mipLevel);
    layout.mSliceCount = std::max(1u, depth >> mipLevel);
    // Partial blocks count as whole ones: a 10x6 BC1 level is (10 + 3) / 4 = 3 blocks wide and 2
    // block rows high, so 24 bytes per row and 48 per slice.
    uint32_t blocksWide = (layout.mWidth + info->mBlockWidth - 1) / info->mBlockWidth;
    layout.mRowBytes = blocksWide * info->mBytesPerBlock;
    layout.mRowCount = (layout.mHeight + info->mBlockHeight - 1) / info->mBlockHeight;
    // Widened before multiplying: a 16384x16384 R32G32B32A32_SFLOAT slice is 2^32 bytes, which
    // would wrap to 0 in 32 bits.
    layout.mSliceBytes = static_cast<uint64_t>(layout.mRowBytes) * layout.mRowCount;
    return true;
}

}  // namespace vel
