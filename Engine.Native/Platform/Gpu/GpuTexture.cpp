/*
 * Checks texture descriptions, makes and destroys the GL objects behind them, and keeps the
 * device's memory count in step. Plain textures and render targets share CreateTexture, but a
 * plain texture gets its storage at once while a render target is only marked pending until
 * EnsureGpuTextureStorage is called on it. DestroyTexture undoes both kinds. Render targets own
 * their texture, so that texture is removed through the target and not by removeTexture.
 */
#include "Platform/Gpu/GpuTexture.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuFormatGl.h"
#include "Platform/Gpu/GpuRenderContext.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <bit>
#include <mutex>

namespace vel
{
namespace
{
// GL may give a deleted texture's name to a new one. Serials are not reused, so the render context
// can be told exactly which texture has gone.
std::atomic<uint64_t> sNextSerial{1};
// One lock for the pending storage of all textures; it is taken only while a texture is still
// marked pending.
std::mutex sStorageMutex;

const char* NameOf(const char* name)
{
    return name && name[0] != '\0' ? name : "(unnamed)";
}

// The length of a full chain down to 1x1x1: for 1920x1080 the largest side is 1920, whose bit
// width is 11, so levels 0 to 10.
uint32_t FullMipCount(uint32_t width, uint32_t height, uint32_t depth)
{
    return static_cast<uint32_t>(std::bit_width(std::max({width, height, depth})));
}

// The checks build on one another: the format must be known before its block size is read, and the
// measures must be non-zero before the mip count is judged. Each refusal logs its own reason.
bool IsValid(const GpuDevice& device, const GpuTextureDesc& desc, const char* name)
{
    const GpuFormatInfo* info = GetGpuFormatInfo(desc.mFormat);
    if (!info)
    {
        VEL_LOG(kLogError, "Texture %s has no known format (%u)", name, static_cast<unsigned>(desc.mFormat));
        return false;
    }
    if (desc.mWidth == 0 || desc.mHeight == 0 || desc.mDepth == 0)
    {
        VEL_LOG(kLogError, "Texture %s cannot measure %ux%ux%u", name, desc.mWidth, desc.mHeight, desc.mDepth);
        return false;
    }
    const bool volume = desc.mDepth > 1;
    const GpuDeviceLimits& limits = device.GetLimits();
    // Volumes and flat textures have separate device limits, and the one chosen here bounds every
    // side.
    const uint32_t largest = volume ? limits.mMax3DTextureSize : limits.mMaxTextureSize;
    if (desc.mWidth > largest || desc.mHeight > largest || desc.mDepth > largest)
    {
        VEL_LOG(kLogError, "Texture %s of %ux%ux%u is larger than the device allows (%u)", name, desc.mWidth,
                desc.mHeight, desc.mDepth, largest);
        return false;
    }
    if (desc.mArraySize != 1)
    {
        VEL_LOG(kLogError, "Texture %s cannot be an array of %u", name, desc.mArraySize);
        return false;
    }
    if (desc.mMipLevels == 0 || desc.mMipLevels > FullMipCount(desc.mWidth, desc.mHeight, desc.mDepth))
    {
        VEL_LOG(kLogError, "Texture %s of %ux%ux%u cannot have %u mip levels", name, desc.mWidth, desc.mHeight,
                desc.mDepth, desc.mMipLevels);
        return false;
    }
    // Only whole blocks are accepted at the top level: with 4x4 blocks a width of 128 passes and
    // 130 is refused.
    if (info->mCompressed &&
        (volume || desc.mWidth % info->mBlockWidth != 0 || desc.mHeight % info->mBlockHeight != 0))
    {
        VEL_LOG(kLogError, "Compressed texture %s of %ux%ux%u must be flat and measure a multiple of %u", name,
                desc.mWidth, desc.mHeight, desc.mDepth, info->mBlockWidth);
        return false;
    }
    // A count of 0 is refused too, since it has no single bit set; 3 fails for having two, while 4
    // passes if the device allows it.
    if (desc.mSampleCount != 1 &&
        (!std::has_single_bit(desc.mSampleCount) || desc.mSampleCount > limits.mMaxSamples || volume ||
         desc.mMipLevels != 1 || info->mCompressed))
    {
        VEL_LOG(kLogError, "Texture %s cannot have %u samples (at most %u, flat, one mip level, uncompressed)", name,
                desc.mSampleCount, limits.mMaxSamples);
        return false;
    }
    return true;
}

// Adds up the tightly packed levels: a 4x4 texture of 4-byte texels with three levels takes 64 +
// 16 + 4 = 84 bytes. This is the figure for the memory count, not what the driver really reserves.
uint64_t CountBytes(const GpuTextureDesc& desc)
{
    uint64_t bytes = 0;
    GpuMipLayout layout;
    for (uint32_t mip = 0; mip < desc.mMipLevels; ++mip)
    {
        if (GetGpuMipLayout(desc.mFormat, desc.mWidth, desc.mHeight, desc.mDepth, mip, layout))
            bytes += layout.mSliceBytes * layout.mSliceCount;
    }
    return bytes * desc.mSampleCount;
}

// Makes the texture's OpenGL storage; false (nothing left behind) when the driver refuses it.
bool MakeStorage(GpuTexture& texture)
{
    GpuFormatGl format;
    GetGpuFormatGl(texture.mFormat, format);
    GLuint glName = 0;
    gl::CreateTextures(texture.mGlTarget, 1, &glName);
    const auto width = static_cast<GLsizei>(texture.mWidth);
    const auto height = static_cast<GLsizei>(texture.mHeight);
    // The storage call must match the target picked in CreateTexture. Multisampled storage takes a
    // sample count where the others take a mip count, which is why IsValid allows it one level
    // only.
    if (texture.mGlTarget == GL_TEXTURE_2D_MULTISAMPLE)
        gl::TextureStorage2DMultisample(glName, static_cast<GLsizei>(texture.mSampleCount), format.mInternalFormat,
                                        width, height, GL_TRUE);
    else if (texture.mGlTarget == GL_TEXTURE_3D)
        gl::TextureStorage3D(glName, static_cast<GLsizei>(texture.mMipLevels), format.mInternalFormat, width, height,
                             static_cast<GLsizei>(texture.mDepth));
    else
        gl::TextureStorage2D(glName, static_cast<GLsizei>(texture.mMipLevels), format.mInternalFormat, width,
                             height);
    // The length of -1 tells GL that the label ends at its null character.
    gl::ObjectLabel(GL_TEXTURE, glName, -1, texture.mName.c_str());
    if (!gl::CheckErrors("texture creation"))
    {
        VEL_LOG(kLogError, "Texture %s of %ux%ux%u could not be made", texture.mName.c_str(), texture.mWidth,
                texture.mHeight, texture.mDepth);
        gl::DeleteTextures(1, &glName);
        return false;
    }
    // Set only after the error check, so a non-zero name means the storage exists;
    // EnsureGpuTextureStorage relies on this.
    texture.mGlName = glName;
    texture.mFence.Publish(texture.mDevice->IsRenderContextCurrent());
    return true;
}

GpuTexture* CreateTexture(GpuDevice* renderer, const GpuTextureDesc& desc, bool renderTarget)
{
    const char* name = NameOf(desc.mName);
    if (!renderer || !renderer->IsInitialised())
    {
        VEL_LOG(kLogError, "Texture %s needs an initialised GPU device", name);
        return nullptr;
    }
    // The description is checked first, so a bad one is reported without needing a context.
    if (!IsValid(*renderer, desc, name) || !renderer->EnsureContext())
        return nullptr;

    GpuTexture* texture = VEL_NEW(GpuTexture);
    if (!texture)
    {
        VEL_LOG(kLogError, "Texture %s of %ux%ux%u could not be made", name, desc.mWidth, desc.mHeight, desc.mDepth);
        return nullptr;
    }
    texture->mDevice = renderer;
    texture->mWidth = desc.mWidth;
    texture->mHeight = desc.mHeight;
    texture->mDepth = desc.mDepth;
    texture->mMipLevels = desc.mMipLevels;
    texture->mSampleCount = desc.mSampleCount;
    texture->mFormat = desc.mFormat;
    texture->mDescriptors = desc.mDescriptors;
    texture->mCurrentState = desc.mStartState;
    texture->mRenderTarget = renderTarget;
    // Worked out once and kept, so that removal takes off exactly what creation added.
    texture->mMemoryBytes = CountBytes(desc);
    texture->mName = name;
    texture->mGlTarget = desc.mSampleCount > 1 ? GL_TEXTURE_2D_MULTISAMPLE
                         : desc.mDepth > 1     ? GL_TEXTURE_3D
                                               : GL_TEXTURE_2D;
    texture->mSerial = sNextSerial.fetch_add(1);
    if (renderTarget)
    {
        // No GL object exists yet for a render target; the first EnsureGpuTextureStorage makes it,
        // and a driver's refusal shows up there and not here.
        texture->mStoragePending.store(true, std::memory_order_release);
    }
    else if (!MakeStorage(*texture))
    {
        VEL_DELETE(texture);
        return nullptr;
    }
    // Counted after the last step that can fail, so only textures that are handed out, and later
    // go through DestroyTexture, are in the total. A render target counts from here even while its
    // storage is pending.
    renderer->CountMemory(renderTarget ? GpuMemoryKind::RenderTarget : GpuMemoryKind::Texture, texture->mMemoryBytes,
                          true);
    return texture;
}

// Needs a non-null texture. The bookkeeping and the delete go ahead even without a context; only
// the GL object is then left behind.
void DestroyTexture(GpuTexture* texture)
{
    GpuDevice* device = texture->mDevice;
    if (device->EnsureContext())
    {
        texture->mFence.Drop();
        // GL ignores the name 0, so a target that never got storage needs no case of its own.
        gl::DeleteTextures(1, &texture->mGlName);
        gl::CheckErrors("texture removal");
    }
    else
    {
        VEL_LOG(kLogError, "Texture %s is left to the driver", texture->mName.c_str());
    }
    // Framebuffers that were built with this texture must not outlive it; the flag spares the
    // lookup for textures that were never attached to one.
    if (texture->mInFramebuffer.load(std::memory_order_acquire))
        device->GetRenderContext().ForgetTexture(texture->mSerial);
    device->CountMemory(texture->mRenderTarget ? GpuMemoryKind::RenderTarget : GpuMemoryKind::Texture,
                        texture->mMemoryBytes, false);
    VEL_DELETE(texture);
}
}  // namespace

GpuTexture* CreateGpuTexture(GpuDevice* renderer, const GpuTextureDesc& desc)
{
    return CreateTexture(renderer, desc, false);
}

// Makes pending storage on first use. Several threads may call it for one texture: the flag is
// read once without the lock to keep the usual path cheap, and again under it so that only one
// thread creates the object. A context must be current when the storage is still pending.
bool EnsureGpuTextureStorage(GpuTexture* texture)
{
    if (!texture)
        return false;
    // Pairs with the release store below: a thread that sees the flag cleared also sees the
    // mGlName written before it.
    if (texture->mStoragePending.load(std::memory_order_acquire))
    {
        std::lock_guard<std::mutex> lock(sStorageMutex);
        // Another thread may have made the storage while this one waited for the lock; the lock
        // already orders the memory, so a relaxed read is enough.
        if (texture->mStoragePending.load(std::memory_order_relaxed))
        {
            // Tried once: a target the driver refuses stays without storage rather than failing
            // again on every use.
            MakeStorage(*texture);
            texture->mStoragePending.store(false, std::memory_order_release);
        }
    }
    // Tells a refused target from a finished one, since both have the pending flag cleared.
    return texture->mGlName != 0;
}

void addRenderTarget(GpuDevice* renderer, const GpuRenderTargetDesc* desc, GpuRenderTarget** renderTarget)
{
    if (!renderTarget)
        return;
    *renderTarget = nullptr;
    if (!desc || !renderer)
    {
        VEL_LOG(kLogError, "addRenderTarget needs a device and a description");
        return;
    }
    const char* name = NameOf(desc->mName);
    const uint32_t capabilities = renderer->GetFormatCapabilities(desc->mFormat);
    // One sample needs only the render capability; more than one needs the multisample capability
    // as well.
    if ((capabilities & kGpuFormatCanRender) == 0 ||
        (desc->mSampleCount > 1 && (capabilities & kGpuFormatCanMultisample) == 0))
    {
        const GpuFormatInfo* info = GetGpuFormatInfo(desc->mFormat);
        VEL_LOG(kLogError, "Render target %s cannot be drawn into in format %s with %u samples", name,
                info ? info->mName : "(unknown)", desc->mSampleCount);
        return;
    }
    GpuTextureDesc textureDesc;
    textureDesc.mFlags = desc->mFlags;
    textureDesc.mWidth = desc->mWidth;
    textureDesc.mHeight = desc->mHeight;
    textureDesc.mDepth = desc->mDepth;
    textureDesc.mArraySize = desc->mArraySize;
    textureDesc.mSampleCount = desc->mSampleCount;
    textureDesc.mSampleQuality = desc->mSampleQuality;
    textureDesc.mFormat = desc->mFormat;
    textureDesc.mClearValue = desc->mClearValue;
    textureDesc.mStartState = desc->mStartState;
    textureDesc.mDescriptors = desc->mDescriptors;
    textureDesc.mName = desc->mName;
    // IsValid would accept a deeper texture as a volume, so flatness has to be enforced here.
    if (desc->mDepth != 1)
    {
        VEL_LOG(kLogError, "Render target %s must be flat, not %u deep", name, desc->mDepth);
        return;
    }
    GpuTexture* texture = CreateTexture(renderer, textureDesc, true);
    if (!texture)
        return;
    GpuRenderTarget* target = VEL_NEW(GpuRenderTarget);
    if (!target)
    {
        // The texture is already in the memory count; destroying it takes that back as well as
        // freeing it.
        DestroyTexture(texture);
        return;
    }
    target->mTexture = texture;
    target->mWidth = desc->mWidth;
    target->mHeight = desc->mHeight;
    target->mSampleCount = desc->mSampleCount;
    target->mFlags = desc->mFlags;
    target->mFormat = desc->mFormat;
    target->mClearValue = desc->mClearValue;
    *renderTarget = target;
}

void removeRenderTarget(GpuDevice*, GpuRenderTarget* renderTarget)
{
    // Null is allowed, and the swap chain depends on it when it clears a partly built set of
    // images.
    if (!renderTarget)
        return;
    if (renderTarget->mTexture)
        DestroyTexture(renderTarget->mTexture);
    VEL_DELETE(renderTarget);
}

void removeTexture(GpuDevice*, GpuTexture* texture)
{
    if (!texture)
        return;
    // Destroying it here would leave the render target pointing at freed memory.
    if (texture->mRenderTarget)
    {
        VEL_LOG(kLogError, "Texture %s belongs to a render target and goes with it", texture->mName.c_str());
        return;
    }
    DestroyTexture(texture);
}

// Lays one mip level out for a buffer copy, with each row padded to the copy alignment. False,
// with the footprint untouched, for null arguments or a level the texture does not have.
bool getCopyableFootprint(const GpuTexture* texture, uint32_t mipLevel, GpuCopyableFootprint* footprint)
{
    GpuMipLayout layout;
    if (!texture || !footprint || mipLevel >= texture->mMipLevels ||
        !GetGpuMipLayout(texture->mFormat, texture->mWidth, texture->mHeight, texture->mDepth, mipLevel, layout))
        return false;
    footprint->mWidth = layout.mWidth;
    footprint->mHeight = layout.mHeight;
    footprint->mSliceCount = layout.mSliceCount;
    footprint->mRowBytes = layout.mRowBytes;
    footprint->mRowCount = layout.mRowCount;
    // Rounds up to the next multiple: if the alignment were 256, a row of 300 bytes would get a
    // pitch of (300 + 255) / 256 * 256 = 512.
    footprint->mRowPitch =
        (layout.mRowBytes + kGpuCopyRowPitchAlignment - 1) / kGpuCopyRowPitchAlignment * kGpuCopyRowPitchAlignment;
    // Widened before multiplying, so a large level does not wrap at 32 bits. The last row is
    // padded like the others, so the total covers whole pitches.
    footprint->mSlicePitch = static_cast<uint64_t>(footprint->mRowPitch) * layout.mRowCount;
    footprint->mTotalBytes = footprint->mSlicePitch * layout.mSliceCount;
    return true;
}

}  // namespace vel
