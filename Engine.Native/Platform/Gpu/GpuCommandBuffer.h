#pragma once
// Command buffers: GPU work recorded on one thread and run, in the order recorded, on the render
// context when the queue submits the buffer (GpuQueue.h). Commands keep pointers to the objects
// they name, which must live until the submit.
//
// Recording: beginCmd empties a buffer and opens it, endCmd closes it; resetCmdPool empties every
// buffer of a pool. A command recorded outside begin and end, or with bad arguments, is dropped
// after an error line naming it; the rest of the buffer still runs.
//
// Render targets: up to kGpuMaxColorTargets colour targets and one depth target, all of one size
// and sample count, bound with load actions: Clear clears a target to the given value (the whole
// target, whatever the scissor), Load and DontCare keep its contents. Binding also sets the
// viewport and the scissor rectangle to the whole target. Viewports and scissor rectangles count
// pixels from the top-left corner; a viewport's depth range lies within 0 to 1.
//
// Barriers record the resources' new states at once (GpuTexture::mCurrentState and the like), so
// callers can check a state before recording a transition; OpenGL orders the work by itself.
//
// Draws take triangle lists from one vertex buffer (with its stride) and one index buffer through
// the bound pipeline (GpuPipeline.h), which must match the bound targets; a draw without a
// pipeline or targets, or with a pipeline that does not match them, is dropped with an error line
// when the queue runs it. Descriptor sets bind one slot of their table (GpuDescriptorSet.h); the
// queue binds the slot's entries as they are when it runs the command, and they stay bound until
// another set of the same update frequency is bound.
// Copies of textures into buffers follow getCopyableFootprint (GpuTexture.h): rows at a pitch that
// is a multiple of kGpuCopyRowPitchAlignment, channels in the format's own order.
// An immediate write puts one 32-bit value into a buffer when the queue reaches it, after the
// commands recorded before it; into a mapped read-back buffer it is what crash markers use, as the
// CPU can read the value at any time without waiting for the GPU.
#include "Platform/Gpu/GpuResourceTypes.h"

#include <cstdint>

namespace vel
{

class GpuDevice;
class GpuQueue;
struct GpuBuffer;
struct GpuCmd;
struct GpuCmdPool;
struct GpuDescriptorSet;
struct GpuPipeline;
struct GpuRenderTarget;
struct GpuTexture;

constexpr uint32_t kGpuMaxColorTargets = 2;

enum class GpuLoadAction : uint8_t
{
    DontCare = 0,
    Load = 1,
    Clear = 2,
};

// No format here has a stencil: the stencil's load action is accepted and has nothing to clear.
struct GpuLoadActionsDesc
{
    GpuClearValue mClearColorValues[kGpuMaxColorTargets];
    GpuLoadAction mLoadActionsColor[kGpuMaxColorTargets] = {GpuLoadAction::DontCare, GpuLoadAction::DontCare};
    GpuClearValue mClearDepth;
    GpuLoadAction mLoadActionDepth = GpuLoadAction::DontCare;
    GpuLoadAction mLoadActionStencil = GpuLoadAction::DontCare;
};

// When an immediate write happens: in order with the other commands (Default), once the commands
// before it have started (MarkerIn) or once they have completed (MarkerOut). OpenGL runs a
// buffer's commands in order; MarkerOut also waits for their memory writes.
enum class GpuWriteImmediateMode : uint32_t
{
    Default = 0,
    MarkerIn = 1,
    MarkerOut = 2,
};

enum class GpuIndexType : uint8_t
{
    Uint16,
    Uint32,
};

struct GpuBufferBarrier
{
    GpuBuffer* mBuffer = nullptr;
    GpuResourceState mNewState = GpuResourceState::Common;
};

struct GpuTextureBarrier
{
    GpuTexture* mTexture = nullptr;
    GpuResourceState mNewState = GpuResourceState::Common;
};

struct GpuRenderTargetBarrier
{
    GpuRenderTarget* mRenderTarget = nullptr;
    GpuResourceState mNewState = GpuResourceState::Common;
};

// One mip level of a texture copied into a buffer from byte mBufferOffset on. A slice pitch of 0
// takes the row pitch times the level's rows.
struct GpuSubresourceDataDesc
{
    uint64_t mBufferOffset = 0;
    uint32_t mMipLevel = 0;
    uint32_t mArrayLayer = 0;
    uint32_t mRowPitch = 0;
    uint64_t mSlicePitch = 0;
};

// A pool belongs to its queue; mTransient is accepted for the caller's sake.
struct GpuCmdPoolDesc
{
    GpuQueue* mQueue = nullptr;
    bool mTransient = false;
};

struct GpuCmdDesc
{
    GpuCmdPool* mPool = nullptr;
};

void addCmdPool(GpuDevice* renderer, const GpuCmdPoolDesc* desc, GpuCmdPool** pool);
// Removes the pool's command buffers with it.
void removeCmdPool(GpuDevice* renderer, GpuCmdPool* pool);
void addCmd(GpuDevice* renderer, const GpuCmdDesc* desc, GpuCmd** cmd);
void removeCmd(GpuDevice* renderer, GpuCmd* cmd);
void resetCmdPool(GpuDevice* renderer, GpuCmdPool* pool);

void beginCmd(GpuCmd* cmd);
void endCmd(GpuCmd* cmd);

void cmdResourceBarrier(GpuCmd* cmd, uint32_t bufferBarrierCount, const GpuBufferBarrier* bufferBarriers,
                        uint32_t textureBarrierCount, const GpuTextureBarrier* textureBarriers,
                        uint32_t renderTargetBarrierCount, const GpuRenderTargetBarrier* renderTargetBarriers);
// No colour target and no depth target unbinds; draws then have nowhere to go and are dropped.
void cmdBindRenderTargets(GpuCmd* cmd, uint32_t colorTargetCount, GpuRenderTarget* const* colorTargets,
                          GpuRenderTarget* depthTarget, const GpuLoadActionsDesc* loadActions);
void cmdSetViewport(GpuCmd* cmd, float x, float y, float width, float height, float minDepth, float maxDepth);
void cmdSetScissor(GpuCmd* cmd, uint32_t x, uint32_t y, uint32_t width, uint32_t height);
void cmdBindPipeline(GpuCmd* cmd, GpuPipeline* pipeline);
// Slot `index` of the set.
void cmdBindDescriptorSet(GpuCmd* cmd, uint32_t index, GpuDescriptorSet* descriptorSet);
// One vertex buffer: `count` is 1.
void cmdBindVertexBuffer(GpuCmd* cmd, uint32_t count, GpuBuffer* const* buffers, const uint32_t* strides,
                         const uint64_t* offsets);
void cmdBindIndexBuffer(GpuCmd* cmd, GpuBuffer* buffer, GpuIndexType indexType, uint64_t offset);
// Indices firstIndex to firstIndex + indexCount - 1, each added to firstVertex (the base vertex).
void cmdDrawIndexed(GpuCmd* cmd, uint32_t indexCount, uint32_t firstIndex, uint32_t firstVertex);
// Resolves a multisampled render target into a single-sampled one of its size and format.
void cmdResolveRenderTarget(GpuCmd* cmd, GpuRenderTarget* destination, GpuRenderTarget* source);
void cmdCopySubresource(GpuCmd* cmd, GpuBuffer* destination, GpuTexture* source, const GpuSubresourceDataDesc* desc);
// `value` into the four bytes at `offset`, a multiple of 4 inside the buffer.
void cmdWriteBufferImmediate(GpuCmd* cmd, GpuBuffer* buffer, uint64_t offset, uint32_t value,
                             GpuWriteImmediateMode mode);

}  // namespace vel
