#pragma once
// A small hidden window with a GPU device, swap chain, graphics queue and command buffer on it,
// for the GPU layer's tests. Under SDL's offscreen driver this is a real OpenGL context on Mesa's
// software rasteriser. The render context is current on the test's thread.
#include "Linux/Code/AppWindow.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuFence.h"
#include "Platform/Gpu/GpuQueue.h"
#include "Platform/Gpu/GpuResourceLoader.h"
#include "Platform/Gpu/GpuSwapChain.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Support/ScopedEnv.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace vel::test
{

using Pixel = std::array<uint8_t, 4>;

// Mesa's rasteriser threads can leave the process in a state that crashes LeakSanitizer's exit
// scan; these small frames rasterise as well on the drawing thread. Mesa reads the setting when
// its driver loads, so every GPU fixture sets it for its time.
constexpr const char* kRasteriserThreads = "LP_NUM_THREADS";

// A buffer named "Test buffer" with `data` (or nothing) as its first contents, or null.
inline GpuBuffer* AddBuffer(GpuDevice* device, uint64_t size, GpuMemoryUsage usage, uint32_t flags,
                            const void* data = nullptr, uint32_t descriptors = kGpuDescriptorNone)
{
    GpuBufferDesc desc;
    desc.mSize = size;
    desc.mMemoryUsage = usage;
    desc.mFlags = flags;
    desc.mDescriptors = descriptors;
    desc.mName = "Test buffer";
    GpuBuffer* buffer = nullptr;
    GpuBufferLoadDesc load;
    load.mDesc = &desc;
    load.mData = data;
    load.mBuffer = &buffer;
    addResource(device, &load, nullptr);
    return buffer;
}

inline GpuBuffer* AddReadBackBuffer(GpuDevice* device, uint64_t bytes)
{
    return AddBuffer(device, bytes, GpuMemoryUsage::GpuToCpu, kGpuBufferFlagPersistentMap);
}

// A 2D texture of one mip level filled with `texels` (rows packed), or null.
inline GpuTexture* AddFilledTexture(GpuDevice* device, GpuImageFormat format, uint32_t width, uint32_t height,
                                    const std::vector<uint8_t>& texels)
{
    GpuTextureDesc desc;
    desc.mFormat = format;
    desc.mWidth = width;
    desc.mHeight = height;
    desc.mName = "Test texture";
    GpuTexture* texture = nullptr;
    GpuTextureLoadDesc load;
    load.mDesc = &desc;
    load.mTexture = &texture;
    addResource(device, &load, nullptr);
    if (!texture)
        return nullptr;
    GpuTextureUpdateDesc update;
    update.mTexture = texture;
    beginUpdateResource(&update);
    if (update.mMappedData && texels.size() == static_cast<size_t>(update.mSrcSliceStride) * update.mSliceCount)
        memcpy(update.mMappedData, texels.data(), texels.size());
    endUpdateResource(&update, nullptr);
    return texture;
}

// Submits `cmd` (ended) on `queue` and waits until the GPU has run it. The render context must be
// current on the calling thread.
inline void SubmitAndWait(GpuDevice* device, GpuQueue* queue, GpuFence* fence, GpuCmd* cmd)
{
    GpuQueueSubmitDesc submit;
    submit.mCmdCount = 1;
    submit.mCmds = &cmd;
    submit.mSignalFence = fence;
    queueSubmit(queue, &submit);
    waitForFences(device, 1, &fence);
}

// One mip level of a texture as a copy into a read-back buffer delivers it: rows at the copy
// pitch, padding included. Recorded into `cmd` and run on `queue`.
inline std::vector<uint8_t> ReadPadded(GpuDevice* device, GpuQueue* queue, GpuCmd* cmd, GpuFence* fence,
                                       GpuTexture* texture, uint32_t mipLevel, GpuCopyableFootprint& footprint)
{
    std::vector<uint8_t> bytes;
    if (!getCopyableFootprint(texture, mipLevel, &footprint))
        return bytes;
    GpuBuffer* buffer = AddReadBackBuffer(device, footprint.mTotalBytes);
    if (!buffer)
        return bytes;
    beginCmd(cmd);
    GpuSubresourceDataDesc copy;
    copy.mMipLevel = mipLevel;
    copy.mRowPitch = footprint.mRowPitch;
    cmdCopySubresource(cmd, buffer, texture, &copy);
    endCmd(cmd);
    SubmitAndWait(device, queue, fence, cmd);
    const auto* mapped = static_cast<const uint8_t*>(buffer->mCpuMappedAddress);
    bytes.assign(mapped, mapped + footprint.mTotalBytes);
    removeBuffer(device, buffer);
    return bytes;
}

// One mip level of a texture, rows packed, channels in the format's own order.
inline std::vector<uint8_t> ReadTextureLevel(GpuDevice* device, GpuQueue* queue, GpuCmd* cmd, GpuFence* fence,
                                             GpuTexture* texture, uint32_t mipLevel)
{
    GpuCopyableFootprint footprint;
    std::vector<uint8_t> padded = ReadPadded(device, queue, cmd, fence, texture, mipLevel, footprint);
    std::vector<uint8_t> packed;
    for (uint32_t slice = 0; !padded.empty() && slice < footprint.mSliceCount; ++slice)
    {
        for (uint32_t row = 0; row < footprint.mRowCount; ++row)
        {
            const uint8_t* from = padded.data() + slice * footprint.mSlicePitch + row * footprint.mRowPitch;
            packed.insert(packed.end(), from, from + footprint.mRowBytes);
        }
    }
    return packed;
}

class GpuTestWindow : public testing::Test
{
protected:
    static constexpr uint32_t kWidth = 64;
    static constexpr uint32_t kHeight = 48;

    void SetUp() override
    {
        WindowSettings settings;
        settings.mTitle = "GPU test";
        settings.mWidth = kWidth;
        settings.mHeight = kHeight;
        settings.mHidden = mHidden;
        ASSERT_TRUE(mWindow.Create(settings));
        ASSERT_TRUE(mDevice.Init(mWindow.GetSdlWindow()));
        ASSERT_TRUE(mSwapChain.Init(mDevice, 0, 0, false));
        GpuQueueDesc queueDesc;
        addQueue(&mDevice, &queueDesc, &mQueue);
        ASSERT_NE(mQueue, nullptr);
        GpuCmdPoolDesc poolDesc;
        poolDesc.mQueue = mQueue;
        addCmdPool(&mDevice, &poolDesc, &mPool);
        ASSERT_NE(mPool, nullptr);
        GpuCmdDesc cmdDesc;
        cmdDesc.mPool = mPool;
        addCmd(&mDevice, &cmdDesc, &mCmd);
        ASSERT_NE(mCmd, nullptr);
        addFence(&mDevice, &mFence);
    }

    void TearDown() override
    {
        removeFence(&mDevice, mFence);
        removeCmdPool(&mDevice, mPool);
        removeQueue(&mDevice, mQueue);
        mSwapChain.Shutdown();
        mDevice.Shutdown();
        mWindow.Destroy();
    }

    // Submits `cmd` (ended) on the queue and waits until the GPU has run it.
    void SubmitAndWait(GpuCmd* cmd) { test::SubmitAndWait(&mDevice, mQueue, mFence, cmd); }

    // One mip level of a texture, rows packed, channels in the format's own order.
    std::vector<uint8_t> ReadTexture(GpuTexture* texture, uint32_t mipLevel = 0)
    {
        return ReadTextureLevel(&mDevice, mQueue, mCmd, mFence, texture, mipLevel);
    }

    // A pixel of a swap-chain image as red, green, blue, alpha.
    Pixel ReadPixel(uint32_t image, uint32_t x, uint32_t y)
    {
        GpuRenderTarget* target = mSwapChain.GetRenderTarget(image);
        EXPECT_NE(target, nullptr);
        if (!target || x >= target->mWidth || y >= target->mHeight)
            return Pixel{};
        std::vector<uint8_t> bgra = ReadTexture(target->mTexture);
        const uint8_t* at = bgra.data() + (static_cast<size_t>(y) * target->mWidth + x) * 4;
        return Pixel{at[2], at[1], at[0], at[3]};
    }

    ScopedEnv mRasteriserThreads{kRasteriserThreads, "0"};
    bool mHidden = true;  // a fixture that shows its window sets this before SetUp
    AppWindow mWindow;
    GpuDevice mDevice;
    GpuSwapChain mSwapChain;
    GpuQueue* mQueue = nullptr;
    GpuCmdPool* mPool = nullptr;
    GpuCmd* mCmd = nullptr;
    GpuFence* mFence = nullptr;
};

}  // namespace vel::test
