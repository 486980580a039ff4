#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/Assert.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/SystemInfo.h"

#include <atomic>

namespace vel
{
namespace
{
std::atomic<uint64_t> sTextureMemory{0};
GpuDevice* gRenderer = nullptr;

constexpr uint64_t kMiB = 1024 * 1024;

// The platform format of `format`; an unknown code is reported and gives a 0-byte block.
SurfaceFormatBlock MapFormat(SurfaceFormat format)
{
    SurfaceFormatBlock block;
    bool known = GetSurfaceFormatBlock(format, block);
    VEL_ASSERT(known);
    return block;
}

template <typename T>
T* MakeTexture(int32_t width, int32_t height, int32_t depth, uint32_t size, const char* name)
{
    T* texture = VEL_NEW(T);
    if (!texture)
        return nullptr;
    texture->mWidth = static_cast<uint32_t>(width);
    texture->mHeight = static_cast<uint32_t>(height);
    texture->mDepth = static_cast<uint32_t>(depth);
    texture->mSize = size;
    texture->mName = name ? name : "";
    texture->mPoolIndex = 0;
    sTextureMemory += size;
    return texture;
}
}  // namespace

Texture2D* ForgeRenderer::CreateTexture2D(int32_t width, int32_t height, SurfaceFormat format, uint8_t* data,
                                          uint32_t size, const char* name, uint64_t cpuBuffer, uint32_t mipLevels,
                                          bool immediate)
{
    VEL_ASSERT(width > 0);
    VEL_ASSERT(height > 0);
    SurfaceFormatBlock block = MapFormat(format);
    Texture2D* texture = nullptr;
    if (width > 0 && height > 0)
    {
        if (block.mSize > 1 && (width % block.mSize != 0 || height % block.mSize != 0))
            VEL_ASSERT_FAIL_MSG("Compressed textures must be a multiple of 4. %s w: %d h: %d", name ? name : "", width,
                                height);
        else
            texture = MakeTexture<Texture2D>(width, height, 1, size, name);
    }
    VEL_FREE(data);
    return texture;
}

Texture3D* ForgeRenderer::CreateTexture3D(int32_t width, int32_t height, int32_t depth, SurfaceFormat format,
                                          uint8_t* data, uint32_t size, const char* name)
{
    VEL_ASSERT(width > 0);
    VEL_ASSERT(height > 0);
    VEL_ASSERT(depth > 0);
    MapFormat(format);
    Texture3D* texture = nullptr;
    if (width > 0 && height > 0 && depth > 0)
        texture = MakeTexture<Texture3D>(width, height, depth, size, name);
    VEL_FREE(data);
    return texture;
}

void ForgeRenderer::RemoveTexture(ForgeTexture* texture, bool immediate)
{
    if (!texture || texture->mPoolIndex == -1)
        return;
    sTextureMemory -= texture->mSize;
    VEL_DELETE(texture);
}

uint64_t ForgeRenderer::GetTextureMemoryUsed()
{
    return sTextureMemory.load();
}

void ForgeRenderer::SetRenderer(GpuDevice* device)
{
    gRenderer = device;
}

GpuDevice* ForgeRenderer::GetRenderer()
{
    return gRenderer;
}

uint64_t ForgeRenderer::GetDedicatedVideoMemory()
{
    if (gRenderer != nullptr && gRenderer->IsInitialised())
        return gRenderer->GetAdapterInfo().mDedicatedVideoMemory;
    return SystemInfo::GetTotalPhysicalMemory();
}

uint64_t ForgeRenderer::GetSharedSystemMemory()
{
    const uint64_t shared = gRenderer != nullptr && gRenderer->IsInitialised()
                                ? gRenderer->GetAdapterInfo().mSharedSystemMemory
                                : SystemInfo::GetTotalPhysicalMemory();
    VEL_LOG(kLogInfo, "Shared system graphics memory %llu MB", static_cast<unsigned long long>(shared / kMiB));
    return shared;
}

const ForgeTexture* ForgeRenderer::GetBlitTarget()
{
    return nullptr;
}

}  // namespace vel
