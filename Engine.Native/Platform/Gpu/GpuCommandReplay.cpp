// Runs recorded commands on the render context. A buffer starts from a clean state: nothing bound
// and no scissor test. Clears made by load actions set the colour and depth write masks, which a
// pipeline sets again when it is bound.
#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuCommandList.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuFormatGl.h"
#include "Platform/Gpu/GpuRenderContext.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Log.h"

#include <type_traits>

namespace vel
{
namespace
{
class Replay
{
public:
    explicit Replay(GpuDevice& device) : mContext(device.GetRenderContext()) {}

    void Begin()
    {
        gl::Disable(GL_SCISSOR_TEST);
        mScissorTest = false;
    }

    void Run(const GpuRecordedTargets& targets);
    void Run(const GpuRecordedViewport& viewport);
    void Run(const GpuRecordedScissor& scissor);
    void Run(const GpuRecordedVertexBuffer& binding);
    void Run(const GpuRecordedIndexBuffer& binding);
    void Run(const GpuRecordedDraw& draw);
    void Run(const GpuRecordedResolve& resolve);
    void Run(const GpuRecordedCopy& copy);

private:
    void SetScissorTest(bool enabled)
    {
        if (enabled)
            gl::Enable(GL_SCISSOR_TEST);
        else
            gl::Disable(GL_SCISSOR_TEST);
    }

    uint32_t BindVertexArray()
    {
        uint32_t vertexArray = mContext.GetVertexArray();
        gl::BindVertexArray(vertexArray);
        return vertexArray;
    }

    GpuRenderContext& mContext;
    bool mTargetsBound = false;
    bool mScissorTest = false;
    bool mIndexBound = false;
    GpuIndexType mIndexType = GpuIndexType::Uint16;
    uint64_t mIndexOffset = 0;
};

void Replay::Run(const GpuRecordedTargets& targets)
{
    mTargetsBound = false;
    if (targets.mColorCount == 0 && !targets.mDepth)
        return;
    GpuTexture* colors[kGpuMaxColorTargets] = {};
    for (uint32_t i = 0; i < targets.mColorCount; ++i)
    {
        colors[i] = targets.mColors[i]->mTexture;
        colors[i]->mFence.Await();
    }
    GpuTexture* depth = targets.mDepth ? targets.mDepth->mTexture : nullptr;
    if (depth)
        depth->mFence.Await();
    GLuint framebuffer = mContext.GetFramebuffer(colors, targets.mColorCount, depth);
    if (framebuffer == 0)
        return;
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    mTargetsBound = true;

    // Load actions clear whole targets, through every write mask.
    gl::Disable(GL_SCISSOR_TEST);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    const GpuLoadActionsDesc& actions = targets.mLoadActions;
    for (uint32_t i = 0; i < targets.mColorCount; ++i)
    {
        if (actions.mLoadActionsColor[i] == GpuLoadAction::Clear)
            gl::ClearNamedFramebufferfv(framebuffer, GL_COLOR, static_cast<GLint>(i),
                                        actions.mClearColorValues[i].mColor);
    }
    if (depth && actions.mLoadActionDepth == GpuLoadAction::Clear)
        gl::ClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &actions.mClearDepth.mDepth);

    const GpuRenderTarget* first = targets.mColorCount > 0 ? targets.mColors[0] : targets.mDepth;
    const auto width = static_cast<GLsizei>(first->mWidth);
    const auto height = static_cast<GLsizei>(first->mHeight);
    gl::ViewportIndexedf(0, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    gl::DepthRangeIndexed(0, 0.0, 1.0);
    gl::Scissor(0, 0, width, height);
    gl::Enable(GL_SCISSOR_TEST);
    mScissorTest = true;
}

void Replay::Run(const GpuRecordedViewport& viewport)
{
    gl::ViewportIndexedf(0, viewport.mX, viewport.mY, viewport.mWidth, viewport.mHeight);
    gl::DepthRangeIndexed(0, viewport.mMinDepth, viewport.mMaxDepth);
}

void Replay::Run(const GpuRecordedScissor& scissor)
{
    gl::Scissor(static_cast<GLint>(scissor.mX), static_cast<GLint>(scissor.mY), static_cast<GLsizei>(scissor.mWidth),
                static_cast<GLsizei>(scissor.mHeight));
    gl::Enable(GL_SCISSOR_TEST);
    mScissorTest = true;
}

void Replay::Run(const GpuRecordedVertexBuffer& binding)
{
    binding.mBuffer->mFence.Await();
    gl::VertexArrayVertexBuffer(BindVertexArray(), 0, binding.mBuffer->mGlName,
                                static_cast<GLintptr>(binding.mOffset), static_cast<GLsizei>(binding.mStride));
}

void Replay::Run(const GpuRecordedIndexBuffer& binding)
{
    binding.mBuffer->mFence.Await();
    gl::VertexArrayElementBuffer(BindVertexArray(), binding.mBuffer->mGlName);
    mIndexBound = true;
    mIndexType = binding.mType;
    mIndexOffset = binding.mOffset;
}

void Replay::Run(const GpuRecordedDraw& draw)
{
    if (!mTargetsBound || !mIndexBound)
    {
        VEL_LOG(kLogError, "A draw of %u indices is dropped: it has no %s", draw.mIndexCount,
                mTargetsBound ? "index buffer" : "render targets");
        return;
    }
    BindVertexArray();
    const uint64_t indexSize = mIndexType == GpuIndexType::Uint16 ? 2 : 4;
    const uintptr_t offset = static_cast<uintptr_t>(mIndexOffset + indexSize * draw.mFirstIndex);
    gl::DrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(draw.mIndexCount),
                               mIndexType == GpuIndexType::Uint16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(offset), static_cast<GLint>(draw.mFirstVertex));
}

void Replay::Run(const GpuRecordedResolve& resolve)
{
    GpuTexture* source = resolve.mSource->mTexture;
    GpuTexture* destination = resolve.mDestination->mTexture;
    source->mFence.Await();
    destination->mFence.Await();
    GLuint from = mContext.GetFramebuffer(&source, 1, nullptr);
    GLuint to = mContext.GetFramebuffer(&destination, 1, nullptr);
    if (from == 0 || to == 0)
        return;
    // A blit honours the scissor rectangle; a resolve covers the whole target.
    gl::Disable(GL_SCISSOR_TEST);
    const auto width = static_cast<GLint>(resolve.mSource->mWidth);
    const auto height = static_cast<GLint>(resolve.mSource->mHeight);
    gl::BlitNamedFramebuffer(from, to, 0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SetScissorTest(mScissorTest);
}

void Replay::Run(const GpuRecordedCopy& copy)
{
    GpuTexture* source = copy.mSource;
    source->mFence.Await();
    copy.mDestination->mFence.Await();
    GpuCopyableFootprint footprint;
    getCopyableFootprint(source, copy.mDesc.mMipLevel, &footprint);
    const GpuFormatInfo* info = GetGpuFormatInfo(source->mFormat);
    GpuFormatGl format;
    GetGpuFormatGl(source->mFormat, format);

    const uint32_t blocksPerRow = copy.mDesc.mRowPitch / info->mBytesPerBlock;
    const auto rowsPerSlice = static_cast<GLint>(copy.mDesc.mSlicePitch / copy.mDesc.mRowPitch);
    const auto available = static_cast<GLsizei>(copy.mDestination->mSize - copy.mDesc.mBufferOffset);
    const auto offset = reinterpret_cast<void*>(static_cast<uintptr_t>(copy.mDesc.mBufferOffset));
    const auto level = static_cast<GLint>(copy.mDesc.mMipLevel);
    const auto width = static_cast<GLsizei>(footprint.mWidth);
    const auto height = static_cast<GLsizei>(footprint.mHeight);
    const auto depth = static_cast<GLsizei>(footprint.mSliceCount);
    gl::BindBuffer(GL_PIXEL_PACK_BUFFER, copy.mDestination->mGlName);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    if (info->mCompressed)
    {
        // Lengths count texels: a row of blocks is one block high.
        gl::PixelStorei(GL_PACK_COMPRESSED_BLOCK_WIDTH, static_cast<GLint>(info->mBlockWidth));
        gl::PixelStorei(GL_PACK_COMPRESSED_BLOCK_HEIGHT, static_cast<GLint>(info->mBlockHeight));
        gl::PixelStorei(GL_PACK_COMPRESSED_BLOCK_SIZE, static_cast<GLint>(info->mBytesPerBlock));
        gl::PixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(blocksPerRow * info->mBlockWidth));
        gl::PixelStorei(GL_PACK_IMAGE_HEIGHT, rowsPerSlice * static_cast<GLint>(info->mBlockHeight));
        gl::GetCompressedTextureSubImage(source->mGlName, level, 0, 0, 0, width, height, depth, available, offset);
    }
    else
    {
        gl::PixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(blocksPerRow));
        gl::PixelStorei(GL_PACK_IMAGE_HEIGHT, rowsPerSlice);
        gl::GetTextureSubImage(source->mGlName, level, 0, 0, 0, width, height, depth, format.mPixelFormat,
                               format.mPixelType, available, offset);
    }
    gl::PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl::PixelStorei(GL_PACK_IMAGE_HEIGHT, 0);
    gl::BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

const char* CommandName(const GpuRecordedCommand& command)
{
    static constexpr const char* kNames[] = {"cmdBindRenderTargets", "cmdSetViewport",  "cmdSetScissor",
                                             "cmdBindVertexBuffer",  "cmdBindIndexBuffer", "cmdDrawIndexed",
                                             "cmdResolveRenderTarget", "cmdCopySubresource"};
    static_assert(std::size(kNames) == std::variant_size_v<GpuRecordedCommand>);
    return kNames[command.index()];
}
}  // namespace

void ReplayCommands(GpuDevice& device, const GpuCmd& cmd)
{
    Replay replay(device);
    replay.Begin();
    const bool validating = device.IsValidating();
    for (const GpuRecordedCommand& command : cmd.mCommands)
    {
        std::visit([&replay](const auto& recorded) { replay.Run(recorded); }, command);
        if (validating)
            gl::CheckErrors(CommandName(command));
    }
    gl::BindVertexArray(0);
}

}  // namespace vel
