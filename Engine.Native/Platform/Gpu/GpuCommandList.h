/*
 * Defines a plain record for each kind of command, the variant that holds any of them, and the
 * pool and buffer that keep them. The cmd functions append records to GpuCmd::mCommands, and
 * ReplayCommands visits them in order, choosing the work by the record's type.
 */
#pragma once
// What a command buffer holds: the commands recorded into it, run by the queue on the render
// context. GPU layer sources only.
#include "Platform/Gpu/GpuCommandBuffer.h"

#include <variant>
#include <vector>

namespace vel
{

// Entries of mColors below mColorCount are not null, as cmdBindRenderTargets checks them; the rest
// stay null.
struct GpuRecordedTargets
{
    GpuRenderTarget* mColors[kGpuMaxColorTargets] = {};
    uint32_t mColorCount = 0;
    GpuRenderTarget* mDepth = nullptr;
    GpuLoadActionsDesc mLoadActions;
};

struct GpuRecordedViewport
{
    float mX;
    float mY;
    float mWidth;
    float mHeight;
    float mMinDepth;
    float mMaxDepth;
};

struct GpuRecordedScissor
{
    uint32_t mX;
    uint32_t mY;
    uint32_t mWidth;
    uint32_t mHeight;
};

struct GpuRecordedPipeline
{
    GpuPipeline* mPipeline;
};

struct GpuRecordedDescriptorSet
{
    GpuDescriptorSet* mSet;
    uint32_t mIndex;
};

struct GpuRecordedVertexBuffer
{
    GpuBuffer* mBuffer;
    uint32_t mStride;
    uint64_t mOffset;
};

struct GpuRecordedIndexBuffer
{
    GpuBuffer* mBuffer;
    GpuIndexType mType;
    uint64_t mOffset;
};

struct GpuRecordedDraw
{
    uint32_t mIndexCount;
    uint32_t mFirstIndex;
    uint32_t mFirstVertex;
};

struct GpuRecordedResolve
{
    GpuRenderTarget* mDestination;
    GpuRenderTarget* mSource;
};

// mDesc.mSlicePitch is already filled in when the caller left it at 0.
struct GpuRecordedCopy
{
    GpuBuffer* mDestination;
    GpuTexture* mSource;
    GpuSubresourceDataDesc mDesc;
};

struct GpuRecordedWriteImmediate
{
    GpuBuffer* mBuffer;
    uint64_t mOffset;
    uint32_t mValue;
    GpuWriteImmediateMode mMode;
};

using GpuRecordedCommand =
    std::variant<GpuRecordedTargets, GpuRecordedViewport, GpuRecordedScissor, GpuRecordedPipeline,
                 GpuRecordedDescriptorSet, GpuRecordedVertexBuffer, GpuRecordedIndexBuffer, GpuRecordedDraw,
                 GpuRecordedResolve, GpuRecordedCopy, GpuRecordedWriteImmediate>;

struct GpuCmdPool
{
    GpuDevice* mDevice = nullptr;
    GpuQueue* mQueue = nullptr;
    bool mTransient = false;
    // Owned by the pool: removeCmdPool deletes them, and removeCmd takes its buffer out first.
    std::vector<GpuCmd*> mCmds;
};

struct GpuCmd
{
    // beginCmd leads to Recording from any state, endCmd from Recording to Ended, and resetCmdPool
    // back to Initial.
    enum class State
    {
        Initial,
        Recording,
        Ended,
    };

    GpuDevice* mDevice = nullptr;
    GpuCmdPool* mPool = nullptr;
    State mState = State::Initial;
    std::vector<GpuRecordedCommand> mCommands;
};

// Runs the commands of an ended buffer on the render context, current on the calling thread.
void ReplayCommands(GpuDevice& device, const GpuCmd& cmd);

}  // namespace vel
