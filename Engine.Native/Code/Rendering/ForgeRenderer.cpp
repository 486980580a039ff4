// The renderer's 2D and 3D textures: creating them (at once or at the next frame begin), filling
// their GPU textures and removing them.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/Profiler.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuFormat.h"
#include "Platform/Gpu/GpuQueue.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cstring>

namespace vel
{
namespace
{
// A null name becomes an empty string, because the result is assigned to a texture's mName and
// printed with %s, neither of which may be given null.
const char* NameOf(const char* name)
{
    return name ? name : "";
}

// Where an upload's completion token goes: the frame's slot when asked for, else slot 0. Nothing
// waits on these tokens; the uploads go out with the frame.
uint32_t TokenSlot(bool useFrameToken)
{
    return useFrameToken ? gUploadTokenSlot.load() : 0;
}

// Width and height are read from the texture, so the caller fills those in first; depth and mip
// count come as arguments. The record only points at the pixels, and whoever consumes or cancels
// it must free them.
DeferredResource MakeResource(ForgeTexture* texture, uint64_t cpuBuffer, uint32_t depth, uint32_t mipLevels,
                              GpuImageFormat format, uint8_t* data, uint32_t size)
{
    DeferredResource resource;
    resource.mCpuBuffer = cpuBuffer;
    resource.mTexture = texture;
    resource.mDesc.mFlags = 0;
    resource.mDesc.mWidth = texture->mWidth;
    resource.mDesc.mHeight = texture->mHeight;
    resource.mDesc.mDepth = depth;
    resource.mDesc.mArraySize = 1;
    resource.mDesc.mMipLevels = mipLevels;
    resource.mDesc.mSampleCount = 1;
    resource.mDesc.mSampleQuality = 0;
    resource.mDesc.mFormat = format;
    resource.mDesc.mStartState = GpuResourceState::Common;
    resource.mDesc.mDescriptors = kGpuDescriptorTexture;
    resource.mData = data;
    resource.mSize = size;
    return resource;
}

// The queue keeps a copy of the record, and with it the duty to free the pixels:
// AddDeferredResource does so after the upload, DetachGpuTexture when the creation is cancelled.
void QueueResource(const DeferredResource& resource)
{
    MutexLock lock(gPendingTextureLock);
    gPendingTextures.push_back(resource);
}

// Takes the texture's GPU texture away from it; a creation still pending is cancelled and its
// pixels freed. Under the pending-texture lock, which frame begin holds while it attaches GPU
// textures to pending ones.
GpuTexture* DetachGpuTexture(ForgeTexture* texture)
{
    MutexLock lock(gPendingTextureLock);
    // A texture is queued at most once, at its creation, so the first match is the only one.
    // Erasing it here matters because the object goes back to its pool: a record left behind would
    // later act on whichever texture reuses the object.
    auto pending = std::find_if(gPendingTextures.begin(), gPendingTextures.end(),
                                [texture](const DeferredResource& resource) { return resource.mTexture == texture; });
    if (pending != gPendingTextures.end())
    {
        VEL_FREE(pending->mData);
        gPendingTextures.erase(pending);
    }
    GpuTexture* gpuTexture = texture->pTexture;
    texture->pTexture = nullptr;
    return gpuTexture;
}

// Removing anything but a 2D or 3D texture here would release a GPU texture that a movie plane or
// a render target still owns.
bool IsRemovableKind(const ForgeTexture* texture)
{
    switch (texture->mTextureType)
    {
    case ForgeTextureType::TEXTURE_2D:
    case ForgeTextureType::TEXTURE_3D:
        return true;
    // The refusals come before RemoveTexture has changed anything, so a refused texture keeps its
    // GPU texture, its share of the memory count and its pool entry.
    case ForgeTextureType::MOVIE_TEXTURE:
        VEL_LOG(kLogError, "improper movie removal");
        VEL_REPORT("false", nullptr, "improper movie removal");
        return false;
    case ForgeTextureType::RENDER_TARGET_2D:
        VEL_LOG(kLogError, "improper render target removal");
        VEL_REPORT("false", nullptr, "improper render target removal");
        return false;
    default:
        VEL_LOG(kLogError, "unknown texture type removed");
        VEL_REPORT("false", nullptr, "unknown texture type removed");
        return false;
    }
}
}  // namespace

// UndefinedFormat lies inside the accepted range, so the first check catches only values outside
// the enumeration; a format without a platform counterpart is left to the second.
GpuImageFormat ForgeRenderer::SurfaceFormatToImageFormat(SurfaceFormat format)
{
    const auto value = static_cast<int32_t>(format);
    VEL_CHECK(value >= static_cast<int32_t>(SurfaceFormat::Color) &&
                  value <= static_cast<int32_t>(SurfaceFormat::UndefinedFormat),
              "surfaceFormat >= SurfaceFormat::Color && surfaceFormat <= SurfaceFormat::UndefinedFormat", nullptr);
    const GpuImageFormat platformFormat = GetSurfacePlatformFormat(format);
    VEL_CHECK(platformFormat != GpuImageFormat::Undefined, "0", nullptr);
    return platformFormat;
}

// Every path settles who owns data: it moves into the deferred record, or it is freed here before
// null is returned. Callers must not touch it after the call, whatever the result.
Texture2D* ForgeRenderer::CreateTexture2D(int32_t width, int32_t height, SurfaceFormat format, uint8_t* data,
                                          uint32_t size, const char* name, uint64_t cpuBuffer, uint32_t mipLevels,
                                          bool immediate)
{
    if (gUnloaded)
    {
        VEL_FREE(data);
        return nullptr;
    }
    VEL_ASSERT(width > 0);
    VEL_ASSERT(height > 0);
    const GpuImageFormat platformFormat = SurfaceFormatToImageFormat(format);
    const GpuFormatInfo* info = GetGpuFormatInfo(platformFormat);
    // Sizes are tested against the format's own block size: with 4 x 4 blocks a width of 10 leaves
    // 2 over and is refused, while 12 passes. A refused size takes no pool entry and falls through
    // to the free at the end, as does a width or height of zero or less.
    if (width > 0 && height > 0 && info && info->mCompressed &&
        (width % static_cast<int32_t>(info->mBlockWidth) != 0 || height % static_cast<int32_t>(info->mBlockHeight) != 0))
        VEL_ASSERT_FAIL_MSG("Compressed textures must be a multiple of 4. %s w: %d h: %d", NameOf(name), width, height);
    else if (width > 0 && height > 0)
    {
        Texture2D* texture = TextureHandleManager::AllocateTexture2D();
        if (texture)
        {
            texture->mName = NameOf(name);
            texture->mCpuBuffer = cpuBuffer;
            texture->mHasCpuBuffer = cpuBuffer != 0;
            // This must be the byte count of data: UpdateTextureResource checks the upload against
            // it, and RemoveTexture subtracts it from the memory total.
            texture->mSize = size;
            texture->mWidth = static_cast<uint32_t>(width);
            texture->mHeight = static_cast<uint32_t>(height);
            texture->mDepth = 1;
            gTextureMemory += size;
            DeferredResource resource = MakeResource(texture, cpuBuffer, 1, mipLevels, platformFormat, data, size);
            // A failed immediate creation still returns the texture object, only without a GPU
            // texture. Its pixels are already freed by then, and it must be removed like any
            // other.
            if (!immediate)
                QueueResource(resource);
            else if (!AddDeferredResource(&resource, false))
                VEL_LOG(kLogError, "Texture %s could not be created on the GPU; it stays without pixels",
                        texture->mName.c_str());
            return texture;
        }
    }
    // Reached by a bad size and by a pool that gave no texture.
    VEL_FREE(data);
    return nullptr;
}

// Unlike the 2D version it takes a single mip level, does no block-size test and keeps no CPU
// buffer address.
Texture3D* ForgeRenderer::CreateTexture3D(int32_t width, int32_t height, int32_t depth, SurfaceFormat format,
                                          uint8_t* data, uint32_t size, const char* name)
{
    if (gUnloaded)
    {
        VEL_FREE(data);
        return nullptr;
    }
    VEL_ASSERT(width > 0);
    VEL_ASSERT(height > 0);
    VEL_ASSERT(depth > 0);
    const GpuImageFormat platformFormat = SurfaceFormatToImageFormat(format);
    // The pool is asked only when all three sizes are positive, so one null test covers both a bad
    // size and a failed allocation.
    Texture3D* texture = width > 0 && height > 0 && depth > 0 ? TextureHandleManager::AllocateTexture3D() : nullptr;
    if (!texture)
    {
        VEL_FREE(data);
        return nullptr;
    }
    texture->mName = NameOf(name);
    texture->mSize = size;
    texture->mWidth = static_cast<uint32_t>(width);
    texture->mHeight = static_cast<uint32_t>(height);
    texture->mDepth = static_cast<uint32_t>(depth);
    gTextureMemory += size;
    QueueResource(MakeResource(texture, 0, static_cast<uint32_t>(depth), 1, platformFormat, data, size));
    return texture;
}

// The result says whether the GPU texture was made, not whether its pixels arrived: the upload can
// stop early without changing it.
bool ForgeRenderer::AddDeferredResource(DeferredResource* resource, bool useFrameToken)
{
    resource->mDesc.mStartState = GpuResourceState::Common;
    // The name is borrowed from the texture's string, so the texture must stay in use for the
    // whole call.
    resource->mDesc.mName = resource->mTexture->mName.c_str();
    GpuTexture* texture = nullptr;
    GpuTextureLoadDesc load;
    load.mDesc = &resource->mDesc;
    load.mTexture = &texture;
    GpuSyncToken token = 0;
    // Only a texture with a CPU buffer address skips the wait and just stores its token; the
    // others wait here until their creation has completed.
    if (resource->mCpuBuffer != 0)
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Adding Bink Texture", __FILE__, __LINE__);
        addResource(gRenderer, &load, &token);
        gAddTokens[TokenSlot(useFrameToken)] = token;
    }
    else
    {
        addResource(gRenderer, &load, &token);
        waitForToken(gRenderer, &token);
    }
    // addResource writes the new texture through load.mTexture, so null here means that creation
    // failed. It is attached before the upload, which does nothing for a texture without one.
    if (texture)
    {
        resource->mTexture->SetTextureResource(texture);
        UpdateTextureResource(resource->mTexture, resource->mDesc.mMipLevels, resource->mData, resource->mSize,
                              useFrameToken);
    }
    // Freed on failure too; clearing the pointer keeps the record from offering freed pixels
    // again.
    VEL_FREE(resource->mData);
    resource->mData = nullptr;
    return texture != nullptr;
}

// Each mip level is mapped, filled row by row and submitted before the next one starts. The source
// holds the levels back to back, largest first.
void ForgeRenderer::UpdateTextureResource(ForgeTexture* texture, uint32_t mipLevels, const uint8_t* data,
                                          uint32_t size, bool useFrameToken)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::ForgeRenderer::UpdateTextureResource", __FILE__, __LINE__);
    // Null data is allowed and leaves the GPU texture's contents unwritten.
    if (!data || !texture || !texture->pTexture)
        return;
    VEL_CHECK(texture->mSize == size, "pForgeTexture->mSize == dataSize", nullptr);
    uint64_t sourceOffset = 0;
    for (uint32_t level = 0; level < mipLevels; ++level)
    {
        GpuTextureUpdateDesc update;
        update.mTexture = texture->pTexture;
        update.mMipLevel = level;
        {
            ProfileZone begin;
            ProfileZone::Begin(begin, "beginUpdateResource", __FILE__, __LINE__);
            beginUpdateResource(&update);
        }
        // A level that can't be mapped ends the whole upload; levels already submitted stay.
        if (!update.mMappedData)
            return;
        {
            ProfileZone copy;
            ProfileZone::Begin(copy, "UpdateResourceCopy", __FILE__, __LINE__);
            for (uint32_t slice = 0; slice < update.mSliceCount; ++slice)
            {
                for (uint32_t row = 0; row < update.mRowCount; ++row)
                {
                    // Rows are copied singly because the mapped memory may pad them: with a source
                    // stride of 40 and a destination stride of 256, row 3 is read at byte 120 and
                    // written at 768.
                    uint8_t* destination = update.mMappedData + static_cast<uint64_t>(row) * update.mDstRowStride +
                                           static_cast<uint64_t>(slice) * update.mDstSliceStride;
                    const uint64_t source = sourceOffset + static_cast<uint64_t>(slice) * update.mSrcSliceStride +
                                            static_cast<uint64_t>(row) * update.mSrcRowStride;
                    // Keeps the read inside data. With size 100 and a stride of 40, row 2 starts
                    // at 80 and would end at 120, so only its first 20 bytes are copied.
                    if (source + update.mSrcRowStride > size)
                    {
                        VEL_LOG(kLogError, "Source texture offset beyond passed data size: %s", texture->mName.c_str());
                        VEL_REPORT("false", nullptr, "Source texture offset beyond passed data size: %s",
                                   texture->mName.c_str());
                        if (source < size)
                            memcpy(destination, data + source, size - source);
                        // Leaves the row loop only; later slices and levels are still visited and
                        // tested the same way.
                        break;
                    }
                    memcpy(destination, data + source, update.mSrcRowStride);
                }
            }
        }
        // Moves to the next level by one slice's rows, 64 rows of 256 bytes giving 16384. Volume
        // textures created here have one level, so they never use the advanced offset.
        sourceOffset += static_cast<uint64_t>(update.mRowCount) * update.mSrcRowStride;
        ProfileZone end;
        ProfileZone::Begin(end, "endUpdateResource", __FILE__, __LINE__);
        // Work already submitted to the graphics queue finishes before this level's upload is
        // ended.
        waitQueueIdle(gGraphicsQueue);
        GpuSyncToken token = 0;
        endUpdateResource(&update, &token);
        // One slot serves all levels, so it ends up with the last level's token.
        gUpdateTokens[TokenSlot(useFrameToken)] = token;
    }
}

void ForgeRenderer::RemoveTexture(ForgeTexture* texture, bool immediate)
{
    // A pool index of -1 marks an object not in use, so removing a texture again after it went
    // back to the pool does nothing.
    if (gExited || !texture || texture->mPoolIndex == -1 || !IsRemovableKind(texture))
        return;
    GpuTexture* gpuTexture = DetachGpuTexture(texture);
    if (immediate)
    {
        removeTexture(gRenderer, gpuTexture);
    }
    else if (gpuTexture)
    {
        // Frames already submitted may still sample the texture, so its release waits in the
        // current frame slot's list.
        MutexLock lock(gTextureReleaseLock);
        gTextureReleases[gFrameIndex.load()].push_back(gpuTexture);
    }
    // The size is read before the object returns to its pool, where it may be taken again at once.
    // It is the amount added at creation, so the total balances even if GPU creation failed.
    gTextureMemory -= texture->mSize;
    if (texture->mTextureType == ForgeTextureType::TEXTURE_2D)
        TextureHandleManager::FreeTexture2D(static_cast<Texture2D*>(texture));
    else
        TextureHandleManager::FreeTexture3D(static_cast<Texture3D*>(texture));
}

// Sums the byte sizes passed at creation, not what the GPU allocated, and counts textures whose
// creation is still pending.
uint64_t ForgeRenderer::GetTextureMemoryUsed()
{
    return gTextureMemory.load();
}

}  // namespace vel
