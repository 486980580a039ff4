/*
 * Caches framebuffers by their attachments' serial numbers and vertex arrays by their pipeline's,
 * building each on its first lookup. Only the render context's thread touches the caches. Other
 * threads go through ForgetTexture and ForgetPipeline, which queue a serial under mForgottenMutex
 * and raise mHasForgotten; the next lookup of either kind drains both queues in DeleteForgotten
 * before it searches.
 */
#include "Platform/Gpu/GpuRenderContext.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Log.h"

#include <algorithm>

namespace vel
{

uint32_t GpuRenderContext::GetFramebuffer(GpuTexture* const* colors, uint32_t colorCount, GpuTexture* depth)
{
    DeleteForgotten();
    // The key has one slot per colour attachment and a last one for depth, with 0 for an empty
    // slot. One colour with serial 7 and depth with serial 9 give {7, 0, 9}; the same colour
    // without depth gives {7, 0, 0}, a different framebuffer.
    Framebuffer key = {};
    for (uint32_t i = 0; i < colorCount && i < kMaxColorAttachments; ++i)
        key.mSerials[i] = colors[i] ? colors[i]->mSerial : 0;
    key.mSerials[kMaxColorAttachments] = depth ? depth->mSerial : 0;
    for (const Framebuffer& framebuffer : mFramebuffers)
    {
        if (std::equal(std::begin(key.mSerials), std::end(key.mSerials), std::begin(framebuffer.mSerials)))
            return framebuffer.mName;
    }

    // Storage has to exist before a texture can be attached, so this comes ahead of the attachment
    // calls that read mGlName.
    for (uint32_t i = 0; i < colorCount && i < kMaxColorAttachments; ++i)
        EnsureGpuTextureStorage(colors[i]);
    if (depth)
        EnsureGpuTextureStorage(depth);
    GLuint name = 0;
    gl::CreateFramebuffers(1, &name);
    GLenum drawBuffers[kMaxColorAttachments] = {};
    for (uint32_t i = 0; i < colorCount && i < kMaxColorAttachments; ++i)
    {
        drawBuffers[i] = GL_COLOR_ATTACHMENT0 + i;
        gl::NamedFramebufferTexture(name, GL_COLOR_ATTACHMENT0 + i, colors[i]->mGlName, 0);
    }
    if (depth)
        gl::NamedFramebufferTexture(name, GL_DEPTH_ATTACHMENT, depth->mGlName, 0);
    const GLsizei bufferCount = static_cast<GLsizei>(std::min(colorCount, kMaxColorAttachments));
    // Depth only: with no colour attachment, drawing and reading of colour are both switched off.
    if (bufferCount == 0)
    {
        gl::NamedFramebufferDrawBuffers(name, 0, nullptr);
        gl::NamedFramebufferReadBuffer(name, GL_NONE);
    }
    else
    {
        gl::NamedFramebufferDrawBuffers(name, bufferCount, drawBuffers);
        gl::NamedFramebufferReadBuffer(name, GL_COLOR_ATTACHMENT0);
    }
    GLenum status = gl::CheckNamedFramebufferStatus(name, GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        GpuTexture* first = colorCount > 0 ? colors[0] : depth;
        VEL_LOG(kLogError, "Render targets from %s on do not make a complete framebuffer (status 0x%04x)",
                first ? first->mName.c_str() : "-", status);
        // A failed set is not cached, so binding it again tries again and logs again.
        gl::DeleteFramebuffers(1, &name);
        return 0;
    }
    // Set only once the framebuffer is known to be complete. The release store lets a thread that
    // loads the flag with acquire see the writes made before it.
    for (uint32_t i = 0; i < colorCount && i < kMaxColorAttachments; ++i)
        colors[i]->mInFramebuffer.store(true, std::memory_order_release);
    if (depth)
        depth->mInFramebuffer.store(true, std::memory_order_release);
    key.mName = name;
    mFramebuffers.push_back(key);
    return name;
}

// The array records only attribute formats and offsets, all tied to binding 0; no vertex buffer is
// attached here. It is never rebuilt for a serial, so a pipeline's layout must not change after
// its first draw.
uint32_t GpuRenderContext::GetVertexArray(const GpuPipeline& pipeline)
{
    DeleteForgotten();
    for (const VertexArray& vertexArray : mVertexArrays)
    {
        if (vertexArray.mPipelineSerial == pipeline.mSerial)
            return vertexArray.mName;
    }
    GLuint name = 0;
    gl::CreateVertexArrays(1, &name);
    const GpuVertexLayout& layout = pipeline.mVertexLayout;
    for (uint32_t i = 0; i < layout.mAttribCount; ++i)
    {
        const GpuVertexAttrib& attrib = layout.mAttribs[i];
        const GLuint location = attrib.mLocation;
        gl::EnableVertexArrayAttrib(name, location);
        switch (attrib.mFormat)
        {
        // Four normalized one-byte components: a byte of 255 reads as 1.0. The size divided by 4,
        // as used below, would count only one component.
        case GpuVertexFormat::R8G8B8A8_UNORM:
            gl::VertexArrayAttribFormat(name, location, 4, GL_UNSIGNED_BYTE, GL_TRUE, attrib.mOffset);
            break;
        case GpuVertexFormat::R32_UINT:
        case GpuVertexFormat::R32G32_UINT:
            gl::VertexArrayAttribIFormat(name, location, GetGpuVertexFormatSize(attrib.mFormat) / 4, GL_UNSIGNED_INT,
                                         attrib.mOffset);
            break;
        default:
            // The float formats count the same way: R32G32B32_SFLOAT gives 12 / 4 = 3 components.
            gl::VertexArrayAttribFormat(name, location, static_cast<GLint>(GetGpuVertexFormatSize(attrib.mFormat) / 4),
                                        GL_FLOAT, GL_FALSE, attrib.mOffset);
            break;
        }
        gl::VertexArrayAttribBinding(name, location, 0);
    }
    mVertexArrays.push_back({pipeline.mSerial, name});
    return name;
}

void GpuRenderContext::ForgetTexture(uint64_t serial)
{
    std::lock_guard<std::mutex> lock(mForgottenMutex);
    mForgotten.push_back(serial);
    // Raised under the lock, after the push: DeleteForgotten clears the flag under the same lock,
    // so it cannot wipe out the notice of a serial it has not taken.
    mHasForgotten.store(true, std::memory_order_release);
}

void GpuRenderContext::ForgetPipeline(uint64_t serial)
{
    std::lock_guard<std::mutex> lock(mForgottenMutex);
    mForgottenPipelines.push_back(serial);
    mHasForgotten.store(true, std::memory_order_release);
}

void GpuRenderContext::Release(bool current)
{
    // Framebuffer and vertex array names mean something only in their own context; deleting them
    // under another could hit unrelated objects. Without the render context they are only dropped
    // from the lists.
    if (current)
    {
        for (const Framebuffer& framebuffer : mFramebuffers)
            gl::DeleteFramebuffers(1, &framebuffer.mName);
        for (const VertexArray& vertexArray : mVertexArrays)
            gl::DeleteVertexArrays(1, &vertexArray.mName);
    }
    mFramebuffers.clear();
    mVertexArrays.clear();
    std::lock_guard<std::mutex> lock(mForgottenMutex);
    mForgotten.clear();
    mForgottenPipelines.clear();
    mHasForgotten.store(false, std::memory_order_release);
}

void GpuRenderContext::DeleteForgotten()
{
    // Keeps the usual lookup free of the lock. A serial queued just after this test is picked up
    // by a later lookup.
    if (!mHasForgotten.load(std::memory_order_acquire))
        return;
    std::vector<uint64_t> forgotten;
    std::vector<uint64_t> forgottenPipelines;
    {
        // The queues are swapped out under the lock and worked through after it, so threads that
        // forget objects do not wait for the GL deletions.
        std::lock_guard<std::mutex> lock(mForgottenMutex);
        forgotten.swap(mForgotten);
        forgottenPipelines.swap(mForgottenPipelines);
        mHasForgotten.store(false, std::memory_order_release);
    }
    // The predicate also deletes the GL object. That is sound because remove_if applies it exactly
    // once to each element. Slots holding 0 are empty and match nothing.
    auto uses = [&forgotten](const Framebuffer& framebuffer) {
        for (uint64_t serial : framebuffer.mSerials)
        {
            if (serial != 0 && std::find(forgotten.begin(), forgotten.end(), serial) != forgotten.end())
            {
                gl::DeleteFramebuffers(1, &framebuffer.mName);
                return true;
            }
        }
        return false;
    };
    mFramebuffers.erase(std::remove_if(mFramebuffers.begin(), mFramebuffers.end(), uses), mFramebuffers.end());
    auto forgottenArray = [&forgottenPipelines](const VertexArray& vertexArray) {
        if (std::find(forgottenPipelines.begin(), forgottenPipelines.end(), vertexArray.mPipelineSerial) ==
            forgottenPipelines.end())
            return false;
        gl::DeleteVertexArrays(1, &vertexArray.mName);
        return true;
    };
    mVertexArrays.erase(std::remove_if(mVertexArrays.begin(), mVertexArrays.end(), forgottenArray),
                        mVertexArrays.end());
}

}  // namespace vel
