#pragma once
// Textures and render targets.
//
// A texture is 2D (depth 1), 3D (depth above 1; uncompressed formats only) or multisampled (a
// sample count above 1; 2D, one mip level). Its size is checked against the device's limits:
// width and height up to GpuDeviceLimits::mMaxTextureSize, a 3D texture's sides up to
// mMax3DTextureSize; a block-compressed texture measures a multiple of its block. A texture is
// made empty (through the resource loader's addResource, or as a render target) and filled
// through beginUpdateResource and endUpdateResource. Rows run top first.
//
// A render target is a texture that can be drawn into; it can be sampled and copied like any
// texture. Render targets are made and removed on the calling thread, in its own context.
//
// Every entry point checks its arguments; bad ones (an unknown format, a zero or oversized size, a
// mip count beyond the chain, an unsupported sample count) give null after an error line naming
// the object. Objects belong to the device that made them and go before it.
#include "Platform/Gpu/GpuFormat.h"
#include "Platform/Gpu/GpuObjectFence.h"
#include "Platform/Gpu/GpuResourceTypes.h"

#include <atomic>
#include <cstdint>
#include <string>

namespace vel
{

class GpuDevice;

// Row pitches of texture copies into buffers are multiples of this many bytes.
constexpr uint32_t kGpuCopyRowPitchAlignment = 256;

struct GpuTextureDesc
{
    uint32_t mFlags = 0;  // kept for the caller; OpenGL needs none
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mDepth = 1;
    uint32_t mArraySize = 1;  // 1: arrays are not made
    uint32_t mMipLevels = 1;
    uint32_t mSampleCount = 1;
    uint32_t mSampleQuality = 0;
    GpuImageFormat mFormat = GpuImageFormat::Undefined;
    GpuClearValue mClearValue;
    GpuResourceState mStartState = GpuResourceState::Common;
    uint32_t mDescriptors = kGpuDescriptorTexture;
    const char* mName = nullptr;
};

struct GpuTexture
{
    GpuDevice* mDevice = nullptr;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mDepth = 1;
    uint32_t mMipLevels = 1;
    uint32_t mSampleCount = 1;
    GpuImageFormat mFormat = GpuImageFormat::Undefined;
    uint32_t mDescriptors = 0;
    // The state the last barrier recorded for it (its start state before any).
    GpuResourceState mCurrentState = GpuResourceState::Undefined;
    bool mRenderTarget = false;
    uint64_t mMemoryBytes = 0;
    std::string mName;

    // OpenGL's side, for the layer.
    uint32_t mGlName = 0;
    uint32_t mGlTarget = 0;
    uint64_t mSerial = 0;  // unique for the life of the process
    std::atomic<bool> mInFramebuffer{false};
    // A render target's storage waits for its first use (EnsureGpuTextureStorage): the driver
    // clears every byte of a texture it makes, and some targets are never drawn into.
    std::atomic<bool> mStoragePending{false};
    GpuObjectFence mFence;
};

struct GpuRenderTargetDesc
{
    uint32_t mFlags = 0;  // kept for the caller; OpenGL needs none
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mDepth = 1;
    uint32_t mArraySize = 1;
    uint32_t mSampleCount = 1;
    uint32_t mSampleQuality = 0;
    GpuImageFormat mFormat = GpuImageFormat::Undefined;
    GpuClearValue mClearValue;
    GpuResourceState mStartState = GpuResourceState::RenderTarget;
    uint32_t mDescriptors = kGpuDescriptorTexture;
    const char* mName = nullptr;
};

struct GpuRenderTarget
{
    GpuTexture* mTexture = nullptr;
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mSampleCount = 1;
    uint32_t mFlags = 0;
    GpuImageFormat mFormat = GpuImageFormat::Undefined;
    GpuClearValue mClearValue;
};

// Where one mip level of a texture lands when copied into a buffer: rows (of blocks, for the
// compressed formats) `mRowPitch` bytes apart, of which the first `mRowBytes` hold data, and
// slices `mSlicePitch` apart.
struct GpuCopyableFootprint
{
    uint32_t mWidth = 0;
    uint32_t mHeight = 0;
    uint32_t mSliceCount = 0;
    uint32_t mRowBytes = 0;
    uint32_t mRowCount = 0;
    uint32_t mRowPitch = 0;
    uint64_t mSlicePitch = 0;
    uint64_t mTotalBytes = 0;
};

// The texture in the calling thread's context, or null after an error line. Callers make
// textures through addResource (GpuResourceLoader.h); render targets and swap chains through
// their own entry points.
GpuTexture* CreateGpuTexture(GpuDevice* renderer, const GpuTextureDesc& desc);
// Before OpenGL touches the texture (with a current context): makes a render target's storage on
// its first use, reading as zeros as storage made at creation would. False, after an error log,
// when it cannot be made; the texture then has no OpenGL name.
bool EnsureGpuTextureStorage(GpuTexture* texture);

void addRenderTarget(GpuDevice* renderer, const GpuRenderTargetDesc* desc, GpuRenderTarget** renderTarget);
void removeRenderTarget(GpuDevice* renderer, GpuRenderTarget* renderTarget);
// Null is ignored. A render target's texture goes with its render target.
void removeTexture(GpuDevice* renderer, GpuTexture* texture);

// The footprint of one mip level at the row pitch copies use (the row bytes rounded up to
// kGpuCopyRowPitchAlignment); false for a level the texture does not have.
bool getCopyableFootprint(const GpuTexture* texture, uint32_t mipLevel, GpuCopyableFootprint* footprint);

}  // namespace vel
