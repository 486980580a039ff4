/*
 * Creates textures and buffers and fills them through begin/end pairs that share one description.
 * The begin checks the range and puts writable memory in mMappedData; the end uploads it in the
 * calling thread's context, frees it and hands out a token. A null mMappedData is how a refused
 * begin tells its end to do nothing. Each GL upload sits between Await and Publish on the object's
 * fence, which keeps it in order with work from other contexts.
 */
#include "Platform/Gpu/GpuResourceLoader.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuFormatGl.h"
#include "Platform/Gpu/GpuSyncTokens.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <limits>

namespace vel
{
namespace
{
// Called after the upload's commands, so that the token stands behind them. Where an upload or
// creation does not happen, the caller's token keeps its old value.
void SetToken(GpuSyncToken* token, GpuDevice* device)
{
    if (token)
        *token = device->GetSyncTokens().Place();
}

// Needs a current context, storage already made, and a layout computed for this same level and
// format, since the sizes are taken from it unchecked.
void UploadLevel(const GpuTexture& texture, uint32_t mipLevel, const GpuMipLayout& layout, const void* data)
{
    GpuFormatGl format;
    GetGpuFormatGl(texture.mFormat, format);
    const GpuFormatInfo* info = GetGpuFormatInfo(texture.mFormat);
    const auto level = static_cast<GLint>(mipLevel);
    const auto width = static_cast<GLsizei>(layout.mWidth);
    const auto height = static_cast<GLsizei>(layout.mHeight);
    // The rows arrive packed.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Compressed levels go in as whole blocks, described by the internal format and a byte count
    // instead of a pixel format and type.
    if (info->mCompressed)
        gl::CompressedTextureSubImage2D(texture.mGlName, level, 0, 0, width, height, format.mInternalFormat,
                                        static_cast<GLsizei>(layout.mSliceBytes), data);
    else if (texture.mGlTarget == GL_TEXTURE_3D)
        gl::TextureSubImage3D(texture.mGlName, level, 0, 0, 0, width, height,
                              static_cast<GLsizei>(layout.mSliceCount), format.mPixelFormat, format.mPixelType, data);
    else
        gl::TextureSubImage2D(texture.mGlName, level, 0, 0, width, height, format.mPixelFormat, format.mPixelType,
                              data);
}
}  // namespace

void addResource(GpuDevice* renderer, GpuTextureLoadDesc* desc, GpuSyncToken* token)
{
    if (!desc || !desc->mDesc || !desc->mTexture)
    {
        VEL_LOG(kLogError, "addResource needs a texture description and a place for the texture");
        return;
    }
    *desc->mTexture = CreateGpuTexture(renderer, *desc->mDesc);
    // On failure the caller's pointer holds null and the token is not written.
    if (*desc->mTexture)
        SetToken(token, renderer);
}

void addResource(GpuDevice* renderer, GpuBufferLoadDesc* desc, GpuSyncToken* token)
{
    if (!desc || !desc->mDesc || !desc->mBuffer)
    {
        VEL_LOG(kLogError, "addResource needs a buffer description and a place for the buffer");
        return;
    }
    *desc->mBuffer = CreateGpuBuffer(renderer, *desc->mDesc, desc->mData);
    if (*desc->mBuffer)
        SetToken(token, renderer);
}

void removeResource(GpuTexture* texture)
{
    // The device comes from the texture itself, so the caller need not pass it.
    if (texture)
        removeTexture(texture->mDevice, texture);
}

void removeResource(GpuBuffer* buffer)
{
    if (buffer)
        removeBuffer(buffer->mDevice, buffer);
}

void beginUpdateResource(GpuTextureUpdateDesc* desc)
{
    if (!desc)
        return;
    // Cleared before any check, so that every early return leaves null for endUpdateResource, even
    // in a reused description.
    desc->mMappedData = nullptr;
    GpuTexture* texture = desc->mTexture;
    if (!texture)
    {
        VEL_LOG(kLogError, "A texture update needs a texture");
        return;
    }
    GpuMipLayout layout;
    // Only layer 0 of single-sampled textures can be filled. The layout call comes last and also
    // fills in the sizes used below.
    if (desc->mMipLevel >= texture->mMipLevels || desc->mArrayLayer != 0 || texture->mSampleCount != 1 ||
        !GetGpuMipLayout(texture->mFormat, texture->mWidth, texture->mHeight, texture->mDepth, desc->mMipLevel, layout))
    {
        VEL_LOG(kLogError, "Texture %s has no mip level %u of layer %u to fill", texture->mName.c_str(),
                desc->mMipLevel, desc->mArrayLayer);
        return;
    }
    // The strides handed out are 32 bits wide, and the whole level is held to the same limit. For
    // example, 4096 x 4096 texels of 4 bytes make 64 MiB a slice; 64 such slices come to
    // 4294967296 bytes, one over the limit, and are refused.
    if (layout.mSliceBytes > std::numeric_limits<uint32_t>::max() ||
        layout.mSliceBytes * layout.mSliceCount > std::numeric_limits<uint32_t>::max())
    {
        VEL_LOG(kLogError, "Mip level %u of texture %s is too large for one update", desc->mMipLevel,
                texture->mName.c_str());
        return;
    }
    desc->mRowCount = layout.mRowCount;
    desc->mSliceCount = layout.mSliceCount;
    // Source and destination strides are equal because the memory is packed without row padding,
    // which is what UploadLevel's unpack alignment of 1 expects.
    desc->mSrcRowStride = layout.mRowBytes;
    desc->mDstRowStride = layout.mRowBytes;
    desc->mSrcSliceStride = static_cast<uint32_t>(layout.mSliceBytes);
    desc->mDstSliceStride = static_cast<uint32_t>(layout.mSliceBytes);
    desc->mMappedData = static_cast<uint8_t*>(VEL_ALLOC(layout.mSliceBytes * layout.mSliceCount));
    if (!desc->mMappedData)
        VEL_LOG(kLogError, "No memory to fill mip level %u of texture %s", desc->mMipLevel, texture->mName.c_str());
}

void endUpdateResource(GpuTextureUpdateDesc* desc, GpuSyncToken* token)
{
    if (!desc || !desc->mMappedData || !desc->mTexture)
        return;
    GpuTexture* texture = desc->mTexture;
    GpuDevice* device = texture->mDevice;
    GpuMipLayout layout;
    // The layout is worked out again from the description, so the caller must leave mTexture and
    // mMipLevel as they were at the begin; another level would read the memory with the wrong
    // size.
    if (device->EnsureContext() &&
        GetGpuMipLayout(texture->mFormat, texture->mWidth, texture->mHeight, texture->mDepth, desc->mMipLevel, layout))
    {
        EnsureGpuTextureStorage(texture);
        // Awaited before the upload, so that an earlier fill from another context comes first.
        texture->mFence.Await();
        UploadLevel(*texture, desc->mMipLevel, layout, desc->mMappedData);
        if (!gl::CheckErrors("texture update"))
            VEL_LOG(kLogError, "Mip level %u of texture %s could not be filled", desc->mMipLevel,
                    texture->mName.c_str());
        // Published after the upload's commands, and told whether they ran on the render context,
        // since only uploads made elsewhere need a fence there.
        texture->mFence.Publish(device->IsRenderContextCurrent());
        SetToken(token, device);
    }
    // Reached without a context too: the memory is released although nothing was uploaded.
    VEL_FREE(desc->mMappedData);
    desc->mMappedData = nullptr;
}

void beginUpdateResource(GpuBufferUpdateDesc* desc)
{
    if (!desc)
        return;
    desc->mMappedData = nullptr;
    GpuBuffer* buffer = desc->mBuffer;
    if (!buffer)
    {
        VEL_LOG(kLogError, "A buffer update needs a buffer");
        return;
    }
    // Comparing with the space left avoids adding offset and size, which could wrap around in 64
    // bits. In a buffer of 256 bytes with offset 200, 56 bytes are left, so a size of 100 is
    // refused.
    if (desc->mSize == 0 || desc->mDstOffset > buffer->mSize || desc->mSize > buffer->mSize - desc->mDstOffset)
    {
        VEL_LOG(kLogError, "Buffer %s of %llu bytes has no range of %llu bytes at %llu to fill", buffer->mName.c_str(),
                static_cast<unsigned long long>(buffer->mSize), static_cast<unsigned long long>(desc->mSize),
                static_cast<unsigned long long>(desc->mDstOffset));
        return;
    }
    if (buffer->mMemoryUsage == GpuMemoryUsage::GpuToCpu)
    {
        VEL_LOG(kLogError, "Read-back buffer %s is written by the GPU only", buffer->mName.c_str());
        return;
    }
    // The caller writes straight into the buffer. Nothing here waits for the GPU, so keeping away
    // from bytes it may still be reading is up to the caller.
    if (buffer->mCpuMappedAddress)
    {
        desc->mMappedData = static_cast<uint8_t*>(buffer->mCpuMappedAddress) + desc->mDstOffset;
        return;
    }
    desc->mMappedData = VEL_ALLOC(desc->mSize);
    if (!desc->mMappedData)
        VEL_LOG(kLogError, "No memory to fill %llu bytes of buffer %s", static_cast<unsigned long long>(desc->mSize),
                buffer->mName.c_str());
}

void endUpdateResource(GpuBufferUpdateDesc* desc, GpuSyncToken* token)
{
    if (!desc || !desc->mMappedData || !desc->mBuffer)
        return;
    GpuBuffer* buffer = desc->mBuffer;
    // This pointer leads into the buffer and was not allocated by the begin, so it must not reach
    // VEL_FREE. Token 0 counts as complete at once.
    if (buffer->mCpuMappedAddress)
    {
        // The bytes are already in the buffer, where the GPU's later commands see them.
        if (token)
            *token = 0;
        desc->mMappedData = nullptr;
        return;
    }
    GpuDevice* device = buffer->mDevice;
    if (device->EnsureContext())
    {
        // Same order as for textures: wait for earlier work on the buffer, upload, then publish
        // the new fence and place the token.
        buffer->mFence.Await();
        gl::NamedBufferSubData(buffer->mGlName, static_cast<GLintptr>(desc->mDstOffset),
                               static_cast<GLsizeiptr>(desc->mSize), desc->mMappedData);
        if (!gl::CheckErrors("buffer update"))
            VEL_LOG(kLogError, "Buffer %s could not be filled", buffer->mName.c_str());
        buffer->mFence.Publish(device->IsRenderContextCurrent());
        SetToken(token, device);
    }
    VEL_FREE(desc->mMappedData);
    desc->mMappedData = nullptr;
}

void flushResourceUpdates(GpuDevice* renderer)
{
    if (renderer && renderer->EnsureContext())
        gl::Flush();
}

bool isTokenCompleted(GpuDevice* renderer, const GpuSyncToken* token)
{
    // Without a token, device or context the answer is true, so a loop that polls for completion
    // still ends.
    if (!token || *token == 0 || !renderer || !renderer->EnsureContext())
        return true;
    return renderer->GetSyncTokens().IsCompleted(*token);
}

void waitForToken(GpuDevice* renderer, const GpuSyncToken* token)
{
    // Under those same conditions this returns at once without waiting.
    if (token && *token != 0 && renderer && renderer->EnsureContext())
        renderer->GetSyncTokens().Wait(*token);
}

}  // namespace vel
