#pragma once
// Reading the renderer's GPU textures back in tests, through a queue, command buffer and fence of
// the test's own on the renderer's device. The calling thread takes the render context for it, as
// the render thread does at frame begin.
#include "Code/Rendering/ForgeRenderer.h"
#include "Platform/Gpu/GpuTestWindow.h"

#include <cstdint>
#include <vector>

namespace vel::test
{

class RendererReadBack
{
public:
    RendererReadBack() : mDevice(ForgeRenderer::GetRenderer())
    {
        GpuQueueDesc queueDesc;
        addQueue(mDevice, &queueDesc, &mQueue);
        GpuCmdPoolDesc poolDesc;
        poolDesc.mQueue = mQueue;
        addCmdPool(mDevice, &poolDesc, &mPool);
        GpuCmdDesc cmdDesc;
        cmdDesc.mPool = mPool;
        addCmd(mDevice, &cmdDesc, &mCmd);
        addFence(mDevice, &mFence);
    }
    ~RendererReadBack()
    {
        removeFence(mDevice, mFence);
        removeCmdPool(mDevice, mPool);
        removeQueue(mDevice, mQueue);
    }
    RendererReadBack(const RendererReadBack&) = delete;
    RendererReadBack& operator=(const RendererReadBack&) = delete;

    // One mip level of a texture, rows (and slices) packed; empty without a texture.
    std::vector<uint8_t> Read(const ForgeTexture* texture, uint32_t mipLevel = 0)
    {
        if (!texture || !texture->pTexture || (!mDevice->IsRenderContextCurrent() && !mDevice->MakeCurrent()))
            return {};
        return ReadTextureLevel(mDevice, mQueue, mCmd, mFence, texture->pTexture, mipLevel);
    }

private:
    GpuDevice* mDevice;
    GpuQueue* mQueue = nullptr;
    GpuCmdPool* mPool = nullptr;
    GpuCmd* mCmd = nullptr;
    GpuFence* mFence = nullptr;
};

}  // namespace vel::test
