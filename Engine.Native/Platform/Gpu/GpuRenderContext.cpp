#include "Platform/Gpu/GpuRenderContext.h"

#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Log.h"

#include <algorithm>

namespace vel
{

uint32_t GpuRenderContext::GetFramebuffer(GpuTexture* const* colors, uint32_t colorCount, GpuTexture* depth)
{
    DeleteForgotten();
    Framebuffer key = {};
    for (uint32_t i = 0; i < colorCount && i < kMaxColorAttachments; ++i)
        key.mSerials[i] = colors[i] ? colors[i]->mSerial : 0;
    key.mSerials[kMaxColorAttachments] = depth ? depth->mSerial : 0;
    for (const Framebuffer& framebuffer : mFramebuffers)
    {
        if (std::equal(std::begin(key.mSerials), std::end(key.mSerials), std::begin(framebuffer.mSerials)))
            return framebuffer.mName;
    }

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
        gl::DeleteFramebuffers(1, &name);
        return 0;
    }
    for (uint32_t i = 0; i < colorCount && i < kMaxColorAttachments; ++i)
        colors[i]->mInFramebuffer.store(true, std::memory_order_release);
    if (depth)
        depth->mInFramebuffer.store(true, std::memory_order_release);
    key.mName = name;
    mFramebuffers.push_back(key);
    return name;
}

uint32_t GpuRenderContext::GetVertexArray()
{
    if (mVertexArray == 0)
        gl::CreateVertexArrays(1, &mVertexArray);
    return mVertexArray;
}

void GpuRenderContext::ForgetTexture(uint64_t serial)
{
    std::lock_guard<std::mutex> lock(mForgottenMutex);
    mForgotten.push_back(serial);
    mHasForgotten.store(true, std::memory_order_release);
}

void GpuRenderContext::Release(bool current)
{
    if (current)
    {
        for (const Framebuffer& framebuffer : mFramebuffers)
            gl::DeleteFramebuffers(1, &framebuffer.mName);
        if (mVertexArray != 0)
            gl::DeleteVertexArrays(1, &mVertexArray);
    }
    mFramebuffers.clear();
    mVertexArray = 0;
    std::lock_guard<std::mutex> lock(mForgottenMutex);
    mForgotten.clear();
    mHasForgotten.store(false, std::memory_order_release);
}

void GpuRenderContext::DeleteForgotten()
{
    if (!mHasForgotten.load(std::memory_order_acquire))
        return;
    std::vector<uint64_t> forgotten;
    {
        std::lock_guard<std::mutex> lock(mForgottenMutex);
        forgotten.swap(mForgotten);
        mHasForgotten.store(false, std::memory_order_release);
    }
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
}

}  // namespace vel
