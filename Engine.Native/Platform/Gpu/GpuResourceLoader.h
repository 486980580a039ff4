#pragma once
// Making textures and buffers and filling them (the resource loader).
//
// Every upload is done in the context of the thread that asks for it (see GpuDevice.h): when its
// update ends, the data is on its way to the GPU, and an object filled outside the render context
// carries a fence the render context waits on before it next uses the object. A completion token
// stands for the GPU having taken the upload; 0 is always complete.
//
// Texture updates fill one mip level: beginUpdateResource hands out memory to write the level's
// rows into (rows of blocks for the compressed formats) with their strides; endUpdateResource
// uploads it and frees it. Buffer updates hand out the mapped memory of a mapped buffer, or
// memory that endUpdateResource uploads. A begin that cannot serve its update (no object, a level
// or range outside it, a read-back buffer) reports it in an error line and hands out null; the
// matching end then does nothing.
#include <cstdint>

namespace vel
{

class GpuDevice;
struct GpuBuffer;
struct GpuBufferDesc;
struct GpuTexture;
struct GpuTextureDesc;

using GpuSyncToken = uint64_t;

struct GpuTextureLoadDesc
{
    const GpuTextureDesc* mDesc = nullptr;
    GpuTexture** mTexture = nullptr;  // receives the texture, or null
};

struct GpuBufferLoadDesc
{
    const GpuBufferDesc* mDesc = nullptr;
    const void* mData = nullptr;  // mDesc->mSize bytes of first contents, or null
    GpuBuffer** mBuffer = nullptr;  // receives the buffer, or null
};

struct GpuTextureUpdateDesc
{
    GpuTexture* mTexture = nullptr;
    uint32_t mMipLevel = 0;
    uint32_t mArrayLayer = 0;
    // Filled by beginUpdateResource: where slice z, row r goes is
    // mMappedData + z * mDstSliceStride + r * mDstRowStride; each row holds mSrcRowStride bytes of
    // the caller's data, which keeps its rows mSrcRowStride and its slices mSrcSliceStride apart.
    uint8_t* mMappedData = nullptr;
    uint32_t mRowCount = 0;
    uint32_t mSliceCount = 0;
    uint32_t mSrcRowStride = 0;
    uint32_t mDstRowStride = 0;
    uint32_t mSrcSliceStride = 0;
    uint32_t mDstSliceStride = 0;
};

struct GpuBufferUpdateDesc
{
    GpuBuffer* mBuffer = nullptr;
    uint64_t mDstOffset = 0;
    uint64_t mSize = 0;
    // Filled by beginUpdateResource: mSize bytes to write, or null.
    void* mMappedData = nullptr;
};

// The token (when `token` is not null) completes once the object is made.
void addResource(GpuDevice* renderer, GpuTextureLoadDesc* desc, GpuSyncToken* token);
void addResource(GpuDevice* renderer, GpuBufferLoadDesc* desc, GpuSyncToken* token);
// Null is ignored.
void removeResource(GpuTexture* texture);
void removeResource(GpuBuffer* buffer);

void beginUpdateResource(GpuTextureUpdateDesc* desc);
void endUpdateResource(GpuTextureUpdateDesc* desc, GpuSyncToken* token);
void beginUpdateResource(GpuBufferUpdateDesc* desc);
void endUpdateResource(GpuBufferUpdateDesc* desc, GpuSyncToken* token);

// Sends the calling thread's uploads to the GPU now rather than with its next batch of work.
void flushResourceUpdates(GpuDevice* renderer);
bool isTokenCompleted(GpuDevice* renderer, const GpuSyncToken* token);
void waitForToken(GpuDevice* renderer, const GpuSyncToken* token);

}  // namespace vel
