/*
 * Records GPU commands for a later run: a cmd call checks the buffer's state and its arguments,
 * then appends one typed record to the buffer's list. No OpenGL call is made here; ReplayCommands
 * works through the records later, in the same order. Barriers are the exception, as they change
 * the resources' states at once and leave no record. A pool owns its command buffers, and a buffer
 * takes commands only after beginCmd and before endCmd. No lock guards the lists, so a pool and
 * its buffers must not be used by two threads at once.
 */
#include "Platform/Gpu/GpuCommandBuffer.h"

#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuCommandList.h"
#include "Platform/Gpu/GpuDescriptorSet.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>

namespace vel
{
namespace
{
// True when `cmd` takes commands; otherwise says which command was dropped.
bool IsRecording(const GpuCmd* cmd, const char* command)
{
    // A null buffer counts as one that is not open, so callers may use cmd without a further test
    // once this returns true.
    if (cmd && cmd->mState == GpuCmd::State::Recording)
        return true;
    VEL_LOG(kLogError, "%s is dropped: its command buffer is not between beginCmd and endCmd", command);
    return false;
}

// Compares size and sample count but not format, because a depth target shares its shape with the
// colour targets and never its format.
bool SameShape(const GpuRenderTarget& a, const GpuRenderTarget& b)
{
    return a.mWidth == b.mWidth && a.mHeight == b.mHeight && a.mSampleCount == b.mSampleCount;
}

// Checks a target list before it is recorded, so that the replay can follow the colour pointers
// below the count without testing them. No colours and no depth passes, which is how a caller
// unbinds.
bool AreBoundTargetsValid(uint32_t colorCount, GpuRenderTarget* const* colors, GpuRenderTarget* depth)
{
    // The count is checked before the loop reads the array; it also bounds the fixed-size mColors
    // that cmdBindRenderTargets fills.
    if (colorCount > kGpuMaxColorTargets || (colorCount > 0 && !colors))
    {
        VEL_LOG(kLogError, "cmdBindRenderTargets takes at most %u colour targets, not %u", kGpuMaxColorTargets,
                colorCount);
        return false;
    }
    // The first target sets the shape for the others: colour target 0, or the depth target when
    // there are no colours, which then matches itself.
    const GpuRenderTarget* first = colorCount > 0 ? colors[0] : depth;
    for (uint32_t i = 0; i < colorCount; ++i)
    {
        const GpuFormatInfo* info = colors[i] ? GetGpuFormatInfo(colors[i]->mFormat) : nullptr;
        // The order of the tests matters: a null target leaves info null and ends the test, so
        // SameShape is reached only with two real targets.
        if (!info || info->mDepth || !first || !SameShape(*colors[i], *first))
        {
            VEL_LOG(kLogError, "cmdBindRenderTargets: colour target %u is missing, a depth format or of another "
                               "size or sample count",
                    i);
            return false;
        }
    }
    if (depth)
    {
        const GpuFormatInfo* info = GetGpuFormatInfo(depth->mFormat);
        // `first` cannot be null here: with colours the loop has proved colour target 0, and
        // without them it is the depth target itself.
        if (!info || !info->mDepth || !SameShape(*depth, *first))
        {
            VEL_LOG(kLogError, "cmdBindRenderTargets: the depth target %s is no depth format or of another size or "
                               "sample count",
                    depth->mTexture ? depth->mTexture->mName.c_str() : "");
            return false;
        }
    }
    return true;
}

// Works out which bytes of the buffer the copy would write and refuses a copy that does not fit.
// Layer 0 of a single-sampled texture is the only source accepted.
bool IsCopyValid(const GpuBuffer* destination, const GpuTexture* source, const GpuSubresourceDataDesc& desc)
{
    GpuCopyableFootprint footprint;
    // The footprint is asked for last, once the source is known not to be null; the checks below
    // rest on the values it fills in.
    if (!source || !destination || source->mSampleCount != 1 || desc.mArrayLayer != 0 ||
        !getCopyableFootprint(source, desc.mMipLevel, &footprint))
    {
        VEL_LOG(kLogError, "cmdCopySubresource needs a buffer and a single-sampled texture with mip level %u",
                desc.mMipLevel);
        return false;
    }
    const uint64_t slicePitch = desc.mSlicePitch != 0 ? desc.mSlicePitch
                                                      : static_cast<uint64_t>(desc.mRowPitch) * footprint.mRowCount;
    // A row pitch of 0 passes the alignment test but is smaller than any row with bytes in it, so
    // the test stops before the remainder by the row pitch would divide by zero.
    if (desc.mRowPitch % kGpuCopyRowPitchAlignment != 0 || desc.mRowPitch < footprint.mRowBytes ||
        slicePitch % desc.mRowPitch != 0 || slicePitch < static_cast<uint64_t>(desc.mRowPitch) * footprint.mRowCount)
    {
        VEL_LOG(kLogError, "cmdCopySubresource: texture %s needs a row pitch of at least %u bytes in steps of %u "
                           "and a slice pitch of whole rows, not %u and %llu",
                source->mName.c_str(), footprint.mRowBytes, kGpuCopyRowPitchAlignment, desc.mRowPitch,
                static_cast<unsigned long long>(slicePitch));
        return false;
    }
    // The last row of the last slice needs only its own bytes, not a full pitch. With offset 0,
    // one slice, 4 rows of 400 bytes and a row pitch of 512, the end is 512 * 3 + 400 = 1936, so a
    // buffer of 1936 bytes is enough although 4 * 512 is 2048.
    const uint64_t end = desc.mBufferOffset + slicePitch * (footprint.mSliceCount - 1) +
                         static_cast<uint64_t>(desc.mRowPitch) * (footprint.mRowCount - 1) + footprint.mRowBytes;
    if (desc.mBufferOffset > destination->mSize || end > destination->mSize)
    {
        VEL_LOG(kLogError, "cmdCopySubresource: buffer %s of %llu bytes cannot take %llu bytes at %llu",
                destination->mName.c_str(), static_cast<unsigned long long>(destination->mSize),
                static_cast<unsigned long long>(end - desc.mBufferOffset),
                static_cast<unsigned long long>(desc.mBufferOffset));
        return false;
    }
    return true;
}
}  // namespace

// The result is set to null before the arguments are checked and filled in only at the end, so a
// caller can tell failure by a null pool.
void addCmdPool(GpuDevice* renderer, const GpuCmdPoolDesc* desc, GpuCmdPool** pool)
{
    if (!pool)
        return;
    *pool = nullptr;
    if (!renderer || !desc || !desc->mQueue)
    {
        VEL_LOG(kLogError, "addCmdPool needs a device and a queue");
        return;
    }
    GpuCmdPool* made = VEL_NEW(GpuCmdPool);
    if (!made)
        return;
    made->mDevice = renderer;
    made->mQueue = desc->mQueue;
    made->mTransient = desc->mTransient;
    *pool = made;
}

void removeCmdPool(GpuDevice*, GpuCmdPool* pool)
{
    if (!pool)
        return;
    // The buffers are deleted directly, not through removeCmd, which would erase from the vector
    // this loop walks. Pointers to them that callers still hold are invalid afterwards.
    for (GpuCmd* cmd : pool->mCmds)
        VEL_DELETE(cmd);
    VEL_DELETE(pool);
}

void addCmd(GpuDevice* renderer, const GpuCmdDesc* desc, GpuCmd** cmd)
{
    if (!cmd)
        return;
    *cmd = nullptr;
    if (!renderer || !desc || !desc->mPool)
    {
        VEL_LOG(kLogError, "addCmd needs a device and a command pool");
        return;
    }
    GpuCmd* made = VEL_NEW(GpuCmd);
    if (!made)
        return;
    made->mDevice = renderer;
    made->mPool = desc->mPool;
    // The pool keeps the pointer so that it can reset and delete the buffer. The pool must outlive
    // the buffer's own removal, as removeCmd reaches the list through mPool.
    desc->mPool->mCmds.push_back(made);
    *cmd = made;
}

void removeCmd(GpuDevice*, GpuCmd* cmd)
{
    if (!cmd)
        return;
    std::vector<GpuCmd*>& cmds = cmd->mPool->mCmds;
    // The entry leaves the pool's list before the buffer is deleted; otherwise removeCmdPool would
    // delete it a second time.
    cmds.erase(std::remove(cmds.begin(), cmds.end(), cmd), cmds.end());
    VEL_DELETE(cmd);
}

void resetCmdPool(GpuDevice*, GpuCmdPool* pool)
{
    if (!pool)
        return;
    for (GpuCmd* cmd : pool->mCmds)
    {
        // The buffers stay allocated and in the pool. Each needs a new beginCmd before it takes
        // commands again.
        cmd->mCommands.clear();
        cmd->mState = GpuCmd::State::Initial;
    }
}

void beginCmd(GpuCmd* cmd)
{
    if (!cmd)
        return;
    // Works from any state: an ended buffer is reused, and a buffer still recording loses what it
    // held and starts again.
    cmd->mCommands.clear();
    cmd->mState = GpuCmd::State::Recording;
}

void endCmd(GpuCmd* cmd)
{
    // A second endCmd, or one without beginCmd, is logged and changes nothing.
    if (IsRecording(cmd, "endCmd"))
        cmd->mState = GpuCmd::State::Ended;
}

void cmdResourceBarrier(GpuCmd* cmd, uint32_t bufferBarrierCount, const GpuBufferBarrier* bufferBarriers,
                        uint32_t textureBarrierCount, const GpuTextureBarrier* textureBarriers,
                        uint32_t renderTargetBarrierCount, const GpuRenderTargetBarrier* renderTargetBarriers)
{
    if (!IsRecording(cmd, "cmdResourceBarrier"))
        return;
    // A null array is skipped whatever its count says, and so is an entry without a resource. The
    // new state is visible as soon as this returns, before the buffer has run.
    for (uint32_t i = 0; bufferBarriers && i < bufferBarrierCount; ++i)
    {
        if (bufferBarriers[i].mBuffer)
            bufferBarriers[i].mBuffer->mCurrentState = bufferBarriers[i].mNewState;
    }
    for (uint32_t i = 0; textureBarriers && i < textureBarrierCount; ++i)
    {
        if (textureBarriers[i].mTexture)
            textureBarriers[i].mTexture->mCurrentState = textureBarriers[i].mNewState;
    }
    for (uint32_t i = 0; renderTargetBarriers && i < renderTargetBarrierCount; ++i)
    {
        GpuRenderTarget* target = renderTargetBarriers[i].mRenderTarget;
        // A render target keeps no state of its own here; the state belongs to its texture, so a
        // texture barrier on the same texture changes the same field.
        if (target && target->mTexture)
            target->mTexture->mCurrentState = renderTargetBarriers[i].mNewState;
    }
}

void cmdBindRenderTargets(GpuCmd* cmd, uint32_t colorTargetCount, GpuRenderTarget* const* colorTargets,
                          GpuRenderTarget* depthTarget, const GpuLoadActionsDesc* loadActions)
{
    if (!IsRecording(cmd, "cmdBindRenderTargets") || !AreBoundTargetsValid(colorTargetCount, colorTargets, depthTarget))
        return;
    // The caller's pointer array and load actions are copied, so they need not outlive the call.
    // Without load actions the defaults apply, which clear nothing.
    GpuRecordedTargets targets;
    for (uint32_t i = 0; i < colorTargetCount; ++i)
        targets.mColors[i] = colorTargets[i];
    targets.mColorCount = colorTargetCount;
    targets.mDepth = depthTarget;
    if (loadActions)
        targets.mLoadActions = *loadActions;
    cmd->mCommands.emplace_back(targets);
}

void cmdSetViewport(GpuCmd* cmd, float x, float y, float width, float height, float minDepth, float maxDepth)
{
    if (!IsRecording(cmd, "cmdSetViewport"))
        return;
    // Written as a negated condition so that a NaN in the size or the depths fails a comparison
    // and the viewport is dropped.
    if (!(width > 0.0f && height > 0.0f && minDepth >= 0.0f && maxDepth <= 1.0f && minDepth <= maxDepth))
    {
        VEL_LOG(kLogError, "cmdSetViewport: %gx%g with depths %g to %g is no viewport", width, height, minDepth,
                maxDepth);
        return;
    }
    cmd->mCommands.emplace_back(GpuRecordedViewport{x, y, width, height, minDepth, maxDepth});
}

void cmdSetScissor(GpuCmd* cmd, uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    if (IsRecording(cmd, "cmdSetScissor"))
        cmd->mCommands.emplace_back(GpuRecordedScissor{x, y, width, height});
}

void cmdBindPipeline(GpuCmd* cmd, GpuPipeline* pipeline)
{
    if (!IsRecording(cmd, "cmdBindPipeline"))
        return;
    if (!pipeline)
    {
        VEL_LOG(kLogError, "cmdBindPipeline needs a pipeline");
        return;
    }
    cmd->mCommands.emplace_back(GpuRecordedPipeline{pipeline});
}

void cmdBindDescriptorSet(GpuCmd* cmd, uint32_t index, GpuDescriptorSet* descriptorSet)
{
    if (!IsRecording(cmd, "cmdBindDescriptorSet"))
        return;
    if (!descriptorSet || index >= descriptorSet->mMaxSets)
    {
        VEL_LOG(kLogError, "cmdBindDescriptorSet needs a set with a slot %u", index);
        return;
    }
    // Only the set and the slot number are recorded. A slot updated between this call and the
    // replay is therefore bound with its newer entries.
    cmd->mCommands.emplace_back(GpuRecordedDescriptorSet{descriptorSet, index});
}

void cmdBindVertexBuffer(GpuCmd* cmd, uint32_t count, GpuBuffer* const* buffers, const uint32_t* strides,
                         const uint64_t* offsets)
{
    if (!IsRecording(cmd, "cmdBindVertexBuffer"))
        return;
    // The stride is required, but a null `offsets` means the buffer is read from byte 0.
    if (count != 1 || !buffers || !buffers[0] || !strides)
    {
        VEL_LOG(kLogError, "cmdBindVertexBuffer takes one vertex buffer with its stride, not %u", count);
        return;
    }
    cmd->mCommands.emplace_back(GpuRecordedVertexBuffer{buffers[0], strides[0], offsets ? offsets[0] : 0});
}

void cmdBindIndexBuffer(GpuCmd* cmd, GpuBuffer* buffer, GpuIndexType indexType, uint64_t offset)
{
    if (!IsRecording(cmd, "cmdBindIndexBuffer"))
        return;
    // An offset equal to the size is refused as well, since no index could be read from there.
    if (!buffer || offset >= buffer->mSize)
    {
        VEL_LOG(kLogError, "cmdBindIndexBuffer needs a buffer holding the offset %llu",
                static_cast<unsigned long long>(offset));
        return;
    }
    cmd->mCommands.emplace_back(GpuRecordedIndexBuffer{buffer, indexType, offset});
}

void cmdDrawIndexed(GpuCmd* cmd, uint32_t indexCount, uint32_t firstIndex, uint32_t firstVertex)
{
    // A draw of no indices is dropped without an error line. Whether targets, pipeline and buffers
    // are in place is checked by the replay, which follows the bindings.
    if (IsRecording(cmd, "cmdDrawIndexed") && indexCount != 0)
        cmd->mCommands.emplace_back(GpuRecordedDraw{indexCount, firstIndex, firstVertex});
}

void cmdResolveRenderTarget(GpuCmd* cmd, GpuRenderTarget* destination, GpuRenderTarget* source)
{
    if (!IsRecording(cmd, "cmdResolveRenderTarget"))
        return;
    // The null tests come first, as the others read through both pointers. Blitting the whole
    // source relies on the equal sizes required here.
    if (!destination || !source || source->mSampleCount < 2 || destination->mSampleCount != 1 ||
        source->mWidth != destination->mWidth || source->mHeight != destination->mHeight ||
        source->mFormat != destination->mFormat)
    {
        VEL_LOG(kLogError, "cmdResolveRenderTarget needs a multisampled source and a single-sampled destination of "
                           "its size and format");
        return;
    }
    cmd->mCommands.emplace_back(GpuRecordedResolve{destination, source});
}

void cmdCopySubresource(GpuCmd* cmd, GpuBuffer* destination, GpuTexture* source, const GpuSubresourceDataDesc* desc)
{
    if (!IsRecording(cmd, "cmdCopySubresource"))
        return;
    if (!desc || !IsCopyValid(destination, source, *desc))
        return;
    GpuRecordedCopy copy{destination, source, *desc};
    // The default slice pitch is written into the record, because the replay divides it by the row
    // pitch to get the rows of a slice. A row pitch of 512 with 4 rows is stored as 2048.
    if (copy.mDesc.mSlicePitch == 0)
    {
        GpuCopyableFootprint footprint;
        getCopyableFootprint(source, desc->mMipLevel, &footprint);
        copy.mDesc.mSlicePitch = static_cast<uint64_t>(desc->mRowPitch) * footprint.mRowCount;
    }
    cmd->mCommands.emplace_back(copy);
}

void cmdWriteBufferImmediate(GpuCmd* cmd, GpuBuffer* buffer, uint64_t offset, uint32_t value,
                             GpuWriteImmediateMode mode)
{
    if (!IsRecording(cmd, "cmdWriteBufferImmediate"))
        return;
    constexpr uint64_t kValueBytes = 4;
    if (!buffer || offset % kValueBytes != 0 || offset + kValueBytes > buffer->mSize)
    {
        VEL_LOG(kLogError, "cmdWriteBufferImmediate needs a buffer holding four bytes at %llu",
                static_cast<unsigned long long>(offset));
        return;
    }
    // The value is copied into the record now, but the buffer's memory changes only when the
    // replay reaches this command.
    cmd->mCommands.emplace_back(GpuRecordedWriteImmediate{buffer, offset, value, mode});
}

}  // namespace vel
