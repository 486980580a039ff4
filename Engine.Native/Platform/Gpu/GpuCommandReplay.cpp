// Runs recorded commands on the render context. A buffer starts from a clean state: nothing bound
// and no scissor test, and leaves its program, uniform buffers and textures unbound. Clears made
// by load actions and resolves change write masks and the scissor test, so the bound pipeline's
// state is applied again before the next draw.
#include "Platform/Gpu/GlFunctions.h"
#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuCommandList.h"
#include "Platform/Gpu/GpuDescriptorSet.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuFormatGl.h"
#include "Platform/Gpu/GpuPassTimer.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/GpuRenderContext.h"
#include "Platform/Gpu/GpuRootSignature.h"
#include "Platform/Gpu/GpuSampler.h"
#include "Platform/Gpu/GpuShader.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <type_traits>

namespace vel
{
namespace
{
// Runs the records of one command buffer and carries the state that later records depend on.
// Targets, programs, uniform buffers and textures are bound in OpenGL at once, while vertex and
// index buffers are only remembered until a draw needs them. A pipeline's fixed state is put off
// too: binding targets or a pipeline clears mPipelineStateApplied, and the next draw applies it.
// An object serves a single buffer, with Begin before the first Run and End after the last.
class Replay
{
public:
    explicit Replay(GpuDevice& device) : mContext(device.GetRenderContext()) {}

    // The scissor test is context state that outlives a command buffer, so one left on earlier
    // would cut off this buffer's work. mScissorTest must follow each lasting change of it.
    void Begin()
    {
        gl::Disable(GL_SCISSOR_TEST);
        mScissorTest = false;
    }

    // Unbinds what the commands bound for the shaders, so that nothing keeps objects alive that
    // other threads remove.
    void End();

    void Run(const GpuRecordedTargets& targets);
    void Run(const GpuRecordedViewport& viewport);
    void Run(const GpuRecordedScissor& scissor);
    void Run(const GpuRecordedPipeline& binding);
    void Run(const GpuRecordedDescriptorSet& binding);
    void Run(const GpuRecordedVertexBuffer& binding);
    void Run(const GpuRecordedIndexBuffer& binding);
    void Run(const GpuRecordedDraw& draw);
    void Run(const GpuRecordedResolve& resolve);
    void Run(const GpuRecordedCopy& copy);
    void Run(const GpuRecordedWriteImmediate& write);

private:
    // Why the bound pipeline cannot draw into the bound targets, or null when it can.
    const char* MismatchWithTargets() const;
    // Needs a bound pipeline; the draw calls it after its own checks.
    void ApplyPipelineState();

    GpuRenderContext& mContext;
    // The pass timer's sections follow the bound targets and the drawing shader, and each resolve
    // and copy is a section of the target it writes or reads.
    const bool mTimed = GpuPassTimer::IsEnabled();
    // Points into the name of a bound texture, so it is valid only while that texture lives. It is
    // set whenever mTargetsBound is true.
    const std::string* mTargetName = nullptr;
    // False until a framebuffer is bound, and again after an unbind or when no framebuffer could
    // be had; draws are dropped meanwhile.
    bool mTargetsBound = false;
    GpuImageFormat mTargetColorFormat = GpuImageFormat::Undefined;
    uint32_t mTargetSampleCount = 1;
    GpuImageFormat mTargetDepthFormat = GpuImageFormat::Undefined;
    // Mirrors OpenGL's scissor switch, so that a resolve can turn the test off and put it back
    // without asking the driver.
    bool mScissorTest = false;
    GpuPipeline* mPipeline = nullptr;
    bool mPipelineStateApplied = false;
    GpuBuffer* mVertexBuffer = nullptr;
    uint32_t mVertexStride = 0;
    uint64_t mVertexOffset = 0;
    GpuBuffer* mIndexBuffer = nullptr;
    GpuIndexType mIndexType = GpuIndexType::Uint16;
    uint64_t mIndexOffset = 0;
    // What the last draw left on its vertex array: a draw re-specifies only what changed, as the
    // driver re-validates a vertex array whose buffers are set again.
    GLuint mDrawnVertexArray = 0;
    // The value 0 means nothing is known to be set on the vertex array, which makes the next draw
    // set the buffer.
    GLuint mDrawnVertexBuffer = 0;
    uint64_t mDrawnVertexOffset = 0;
    uint32_t mDrawnVertexStride = 0;
    GLuint mDrawnIndexBuffer = 0;
    // Both masks only gain bits while the buffer runs, so End also finds bindings that an earlier
    // descriptor set made.
    uint32_t mUsedBlockBindings = 0;  // bit per binding point
    uint32_t mUsedTextureUnits = 0;   // bit per unit
};

GLenum BlendFactor(GpuBlendConstant factor)
{
    switch (factor)
    {
    case GpuBlendConstant::Zero:
        return GL_ZERO;
    case GpuBlendConstant::One:
        return GL_ONE;
    case GpuBlendConstant::SrcColor:
        return GL_SRC_COLOR;
    case GpuBlendConstant::OneMinusSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case GpuBlendConstant::DstColor:
        return GL_DST_COLOR;
    case GpuBlendConstant::OneMinusDstColor:
        return GL_ONE_MINUS_DST_COLOR;
    case GpuBlendConstant::SrcAlpha:
        return GL_SRC_ALPHA;
    case GpuBlendConstant::OneMinusSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case GpuBlendConstant::DstAlpha:
        return GL_DST_ALPHA;
    case GpuBlendConstant::OneMinusDstAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    }
    // A value that no case names falls back to a factor of one.
    return GL_ONE;
}

GLenum BlendEquation(GpuBlendMode mode)
{
    switch (mode)
    {
    case GpuBlendMode::Add:
        return GL_FUNC_ADD;
    case GpuBlendMode::Subtract:
        return GL_FUNC_SUBTRACT;
    case GpuBlendMode::ReverseSubtract:
        return GL_FUNC_REVERSE_SUBTRACT;
    case GpuBlendMode::Min:
        return GL_MIN;
    case GpuBlendMode::Max:
        return GL_MAX;
    }
    return GL_FUNC_ADD;
}

GLenum CompareFunction(GpuCompareMode mode)
{
    switch (mode)
    {
    case GpuCompareMode::Never:
        return GL_NEVER;
    case GpuCompareMode::Less:
        return GL_LESS;
    case GpuCompareMode::Equal:
        return GL_EQUAL;
    case GpuCompareMode::LessEqual:
        return GL_LEQUAL;
    case GpuCompareMode::Greater:
        return GL_GREATER;
    case GpuCompareMode::NotEqual:
        return GL_NOTEQUAL;
    case GpuCompareMode::GreaterEqual:
        return GL_GEQUAL;
    case GpuCompareMode::Always:
        return GL_ALWAYS;
    }
    // A value that no case names lets every fragment pass.
    return GL_ALWAYS;
}

void SetEnabled(GLenum capability, bool enabled)
{
    if (enabled)
        gl::Enable(capability);
    else
        gl::Disable(capability);
}

void Replay::End()
{
    // Only the binding points this buffer used are reset, which spares the driver a call for each
    // of the others.
    for (uint32_t binding = 0; binding < kGpuMaxUniformBlockBindings; ++binding)
    {
        if (mUsedBlockBindings & (1u << binding))
            gl::BindBufferRange(GL_UNIFORM_BUFFER, binding, 0, 0, 0);
    }
    for (uint32_t unit = 0; unit < kGpuMaxTextureUnits; ++unit)
    {
        if (mUsedTextureUnits & (1u << unit))
        {
            // The sampler is unbound along with the texture: a sampler object left on the unit
            // would override the parameters of whatever texture is bound there next.
            gl::BindTextureUnit(unit, 0);
            gl::BindSampler(unit, 0);
        }
    }
    if (mPipeline)
        gl::UseProgram(0);
    gl::BindVertexArray(0);
}

// Gives the first difference as a word for the draw's error line. Undefined stands for an absent
// target, so a pipeline with a depth format does not match targets bound without depth, nor the
// other way round.
const char* Replay::MismatchWithTargets() const
{
    if (mPipeline->mColorFormat != mTargetColorFormat)
        return "colour format";
    if (mPipeline->mSampleCount != mTargetSampleCount)
        return "sample count";
    if (mPipeline->mDepthStencilFormat != mTargetDepthFormat)
        return "depth format";
    return nullptr;
}

// Sets each piece of state whether it is wanted or not, because OpenGL keeps what the previous
// pipeline left. A new field in the pipeline's state needs its "off" case set here too.
void Replay::ApplyPipelineState()
{
    mPipelineStateApplied = true;
    const GpuBlendStateDesc& blend = mPipeline->mBlendState;
    for (uint32_t target = 0; target < kGpuMaxColorTargets; ++target)
    {
        // Without independent blending, entry 0 of the blend arrays serves all targets.
        const uint32_t i = blend.mIndependentBlend ? target : 0;
        // A mask of 0x1 gives target 0 the pipeline's blending and write mask, while target 1 gets
        // no blending and full writes.
        if (blend.mRenderTargetMask & (1u << target))
        {
            gl::Enablei(GL_BLEND, target);
            gl::BlendFuncSeparatei(target, BlendFactor(blend.mSrcFactors[i]), BlendFactor(blend.mDstFactors[i]),
                                   BlendFactor(blend.mSrcAlphaFactors[i]), BlendFactor(blend.mDstAlphaFactors[i]));
            gl::BlendEquationSeparatei(target, BlendEquation(blend.mBlendModes[i]),
                                       BlendEquation(blend.mBlendAlphaModes[i]));
            const uint8_t mask = blend.mMasks[i];
            gl::ColorMaski(target, (mask & kGpuColorMaskRed) != 0, (mask & kGpuColorMaskGreen) != 0,
                           (mask & kGpuColorMaskBlue) != 0, (mask & kGpuColorMaskAlpha) != 0);
        }
        else
        {
            gl::Disablei(GL_BLEND, target);
            gl::ColorMaski(target, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
    }
    SetEnabled(GL_SAMPLE_ALPHA_TO_COVERAGE, blend.mAlphaToCoverage);

    // OpenGL writes depth only while its test is on: a write without a test passes every fragment.
    const GpuDepthStateDesc& depth = mPipeline->mDepthState;
    SetEnabled(GL_DEPTH_TEST, depth.mDepthTest || depth.mDepthWrite);
    // With the test off and writes on, GL_ALWAYS lets every fragment store its depth. With both
    // off, the depth test is disabled and the depth buffer stays as it is.
    gl::DepthFunc(depth.mDepthTest ? CompareFunction(depth.mDepthFunc) : GL_ALWAYS);
    gl::DepthMask(depth.mDepthWrite ? GL_TRUE : GL_FALSE);

    const GpuRasterizerStateDesc& raster = mPipeline->mRasterizerState;
    SetEnabled(GL_CULL_FACE, raster.mCullMode != GpuCullMode::None);
    // The face chosen here has no effect while culling is disabled, so None may fall into the
    // GL_BACK case.
    gl::CullFace(raster.mCullMode == GpuCullMode::Front ? GL_FRONT : GL_BACK);
    gl::FrontFace(raster.mFrontFace == GpuFrontFace::CounterClockwise ? GL_CCW : GL_CW);
    gl::PolygonMode(GL_FRONT_AND_BACK, raster.mFillMode == GpuFillMode::Wireframe ? GL_LINE : GL_FILL);
    const bool bias = raster.mDepthBias != 0 || raster.mSlopeScaledDepthBias != 0.0f;
    SetEnabled(GL_POLYGON_OFFSET_FILL, bias);
    // OpenGL takes the slope factor first and the constant units second, the reverse of the order
    // in which the bias test above reads them.
    gl::PolygonOffset(raster.mSlopeScaledDepthBias, static_cast<float>(raster.mDepthBias));
    SetEnabled(GL_MULTISAMPLE, raster.mMultiSample);
    SetEnabled(GL_DEPTH_CLAMP, raster.mDepthClampEnable);
    SetEnabled(GL_SCISSOR_TEST, raster.mScissor);
    // Keeps the mirror in step with the switch just set; a later resolve restores the test from
    // it.
    mScissorTest = raster.mScissor;
}

void Replay::Run(const GpuRecordedTargets& targets)
{
    // Cleared before anything can return early, so an unbind or a failed framebuffer drops the
    // following draws instead of sending them to the previous targets.
    mTargetsBound = false;
    if (targets.mColorCount == 0 && !targets.mDepth)
        return;
    GpuTexture* colors[kGpuMaxColorTargets] = {};
    for (uint32_t i = 0; i < targets.mColorCount; ++i)
    {
        colors[i] = targets.mColors[i]->mTexture;
        // The fence is awaited before the framebuffer is fetched and drawn to, as the texture may
        // have been made in another context.
        colors[i]->mFence.Await();
    }
    GpuTexture* depth = targets.mDepth ? targets.mDepth->mTexture : nullptr;
    if (depth)
        depth->mFence.Await();
    GLuint framebuffer = mContext.GetFramebuffer(colors, targets.mColorCount, depth);
    if (framebuffer == 0)
        return;
    // One of the two exists, since the case with neither returned above. The first colour target
    // gives the name, and the depth target does so for a depth-only pass.
    mTargetName = colors[0] ? &colors[0]->mName : &depth->mName;
    if (mTimed)
        GpuPassTimer::Section(*mTargetName, std::string());
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    mTargetsBound = true;
    // The clears below open the write masks, and the scissor test is changed as well, so the
    // pipeline's own state has to be set again before it draws.
    mPipelineStateApplied = false;
    const GpuRenderTarget* firstColor = targets.mColorCount > 0 ? targets.mColors[0] : nullptr;
    mTargetColorFormat = firstColor ? firstColor->mFormat : GpuImageFormat::Undefined;
    // Recording made sure that all targets share one sample count, so the first of them speaks for
    // the rest.
    mTargetSampleCount = targets.mColorCount > 0 ? firstColor->mSampleCount : targets.mDepth->mSampleCount;
    mTargetDepthFormat = targets.mDepth ? targets.mDepth->mFormat : GpuImageFormat::Undefined;

    // Load actions clear whole targets, through every write mask.
    gl::Disable(GL_SCISSOR_TEST);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    const GpuLoadActionsDesc& actions = targets.mLoadActions;
    // Clears by framebuffer name still obey the write masks and the scissor test; without the
    // resets above, a mask left by the last pipeline would keep parts of the old contents. Load
    // and DontCare both issue no call.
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
    // Binding targets discards an earlier viewport and scissor rectangle, so a caller with its own
    // has to record them after cmdBindRenderTargets.
    gl::ViewportIndexedf(0, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
    gl::DepthRangeIndexed(0, 0.0, 1.0);
    gl::Scissor(0, 0, width, height);
    // With the rectangle covering the whole target the test cuts nothing off yet, but a
    // cmdSetScissor that follows takes effect at once.
    gl::Enable(GL_SCISSOR_TEST);
    mScissorTest = true;
}

void Replay::Run(const GpuRecordedViewport& viewport)
{
    // Set directly in OpenGL and not remembered here; it holds until the next viewport command or
    // the next binding of targets.
    gl::ViewportIndexedf(0, viewport.mX, viewport.mY, viewport.mWidth, viewport.mHeight);
    gl::DepthRangeIndexed(0, viewport.mMinDepth, viewport.mMaxDepth);
}

void Replay::Run(const GpuRecordedScissor& scissor)
{
    gl::Scissor(static_cast<GLint>(scissor.mX), static_cast<GLint>(scissor.mY), static_cast<GLsizei>(scissor.mWidth),
                static_cast<GLsizei>(scissor.mHeight));
    // The rectangle is always stored, but once a pipeline is bound, its mScissor decides whether
    // the test is on. Enabling the test here would override a pipeline without scissor whose state
    // is already applied and would not be set again.
    if (!mPipeline)
    {
        gl::Enable(GL_SCISSOR_TEST);
        mScissorTest = true;
    }
}

void Replay::Run(const GpuRecordedPipeline& binding)
{
    GpuPipeline* pipeline = binding.mPipeline;
    // The shader may have been built in another context, so its fence is awaited before the
    // program is used.
    pipeline->mShader->mFence.Await();
    gl::UseProgram(pipeline->mShader->mGlName);
    mPipeline = pipeline;
    // Only the program changes now. Blend, depth and raster state wait for the next draw, so a
    // pipeline replaced before any draw costs no state calls.
    mPipelineStateApplied = false;
}

// Binds the entries of one slot to the points their root signature names. Buffers go to uniform
// block bindings and textures to texture units, two separate number spaces, which is why each has
// its own mask.
void Replay::Run(const GpuRecordedDescriptorSet& binding)
{
    const GpuDescriptorSet& set = *binding.mSet;
    const GpuRootSignature& root = *set.mRootSignature;
    // The first static sampler serves all textures of the set. Without one, sampler 0 is bound and
    // the texture's own parameters apply.
    const GpuSampler* sampler = root.mStaticSamplers.empty() ? nullptr : root.mStaticSamplers.front();
    const GpuDescriptorEntry* slot = set.GetSlot(binding.mIndex);
    for (size_t i = 0; i < set.mDescriptorIndices.size(); ++i)
    {
        const GpuDescriptorEntry& entry = slot[i];
        // The entry's position in the slot is not its binding point; the root signature's
        // descriptor holds that number.
        const uint32_t point = root.mDescriptors[entry.mDescriptorIndex].mBinding;
        // An entry with neither a buffer nor a texture is passed over, and its point keeps what an
        // earlier set bound there.
        if (entry.mBuffer)
        {
            entry.mBuffer->mFence.Await();
            gl::BindBufferRange(GL_UNIFORM_BUFFER, point, entry.mBuffer->mGlName, 0,
                                static_cast<GLsizeiptr>(entry.mBuffer->mSize));
            // Tells End to unbind this point: point 3 sets bit 0x8.
            mUsedBlockBindings |= 1u << point;
        }
        else if (entry.mTexture)
        {
            EnsureGpuTextureStorage(entry.mTexture);
            entry.mTexture->mFence.Await();
            gl::BindTextureUnit(point, entry.mTexture->mGlName);
            gl::BindSampler(point, sampler ? sampler->mGlName : 0);
            mUsedTextureUnits |= 1u << point;
        }
    }
}

void Replay::Run(const GpuRecordedVertexBuffer& binding)
{
    binding.mBuffer->mFence.Await();
    // Nothing is attached yet, as the vertex array depends on the pipeline, which may still change
    // before the draw.
    mVertexBuffer = binding.mBuffer;
    mVertexStride = binding.mStride;
    mVertexOffset = binding.mOffset;
}

void Replay::Run(const GpuRecordedIndexBuffer& binding)
{
    binding.mBuffer->mFence.Await();
    // The type is kept with the offset because the draw needs the index size to turn a first index
    // into bytes.
    mIndexBuffer = binding.mBuffer;
    mIndexType = binding.mType;
    mIndexOffset = binding.mOffset;
}

// Checks that everything needed is bound, brings OpenGL up to date with what was only remembered,
// then draws. A dropped draw leaves the remembered bindings as they are, so later draws can still
// use them.
void Replay::Run(const GpuRecordedDraw& draw)
{
    // The order matters: the pipeline is tested before its vertex layout is read. A layout without
    // attributes needs no vertex buffer, as such a shader can work from the vertex number alone.
    const char* missing = !mTargetsBound ? "render targets"
                          : !mIndexBuffer ? "index buffer"
                          : !mPipeline    ? "pipeline"
                          : mPipeline->mVertexLayout.mAttribCount > 0 && !mVertexBuffer ? "vertex buffer"
                                                                                         : nullptr;
    if (missing)
    {
        VEL_LOG(kLogError, "A draw of %u indices is dropped: it has no %s", draw.mIndexCount, missing);
        return;
    }
    // Runs after the test for missing objects, since it reads through mPipeline.
    if (const char* mismatch = MismatchWithTargets())
    {
        VEL_LOG(kLogError, "A draw of %u indices is dropped: its pipeline's %s differs from the bound targets'",
                draw.mIndexCount, mismatch);
        return;
    }
    // Draws that follow each other with the same pipeline and targets skip this, so state changes
    // are paid for once.
    if (!mPipelineStateApplied)
        ApplyPipelineState();
    if (mTimed)
        GpuPassTimer::Section(*mTargetName, mPipeline->mShader->mName);
    const GLuint vertexArray = mContext.GetVertexArray(*mPipeline);
    // The buffers belong to the vertex array object, and this one may hold some from an earlier
    // use. Forgetting both names makes the code below set them again.
    if (vertexArray != mDrawnVertexArray)
    {
        gl::BindVertexArray(vertexArray);
        mDrawnVertexArray = vertexArray;
        mDrawnVertexBuffer = 0;
        mDrawnIndexBuffer = 0;
    }
    // The three values are set by one call, so a change in any of them repeats it. The same buffer
    // at a new offset, for instance, must be attached again.
    if (mVertexBuffer && (mVertexBuffer->mGlName != mDrawnVertexBuffer || mVertexOffset != mDrawnVertexOffset ||
                          mVertexStride != mDrawnVertexStride))
    {
        gl::VertexArrayVertexBuffer(vertexArray, 0, mVertexBuffer->mGlName, static_cast<GLintptr>(mVertexOffset),
                                    static_cast<GLsizei>(mVertexStride));
        mDrawnVertexBuffer = mVertexBuffer->mGlName;
        mDrawnVertexOffset = mVertexOffset;
        mDrawnVertexStride = mVertexStride;
    }
    // The index offset is not compared here: it is no part of the vertex array and goes into the
    // draw call below.
    if (mIndexBuffer->mGlName != mDrawnIndexBuffer)
    {
        gl::VertexArrayElementBuffer(vertexArray, mIndexBuffer->mGlName);
        mDrawnIndexBuffer = mIndexBuffer->mGlName;
    }
    // The first index counts indices, while OpenGL wants bytes: with 16-bit indices, an offset of
    // 64 and a first index of 6, reading starts at byte 64 + 2 * 6 = 76.
    const uint64_t indexSize = mIndexType == GpuIndexType::Uint16 ? 2 : 4;
    const uintptr_t offset = static_cast<uintptr_t>(mIndexOffset + indexSize * draw.mFirstIndex);
    // With an element buffer attached, OpenGL reads the pointer argument as a byte offset into
    // that buffer. The base vertex is added to each index after it is fetched.
    gl::DrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(draw.mIndexCount),
                               mIndexType == GpuIndexType::Uint16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                               reinterpret_cast<const void*>(offset), static_cast<GLint>(draw.mFirstVertex));
}

void Replay::Run(const GpuRecordedResolve& resolve)
{
    GpuTexture* source = resolve.mSource->mTexture;
    GpuTexture* destination = resolve.mDestination->mTexture;
    EnsureGpuTextureStorage(source);
    EnsureGpuTextureStorage(destination);
    source->mFence.Await();
    destination->mFence.Await();
    // Each texture is wrapped in a framebuffer as its only colour attachment, since a blit works
    // between framebuffers. The draw framebuffer bound for the pass stays bound.
    GLuint from = mContext.GetFramebuffer(&source, 1, nullptr);
    GLuint to = mContext.GetFramebuffer(&destination, 1, nullptr);
    if (from == 0 || to == 0)
        return;
    if (mTimed)
        GpuPassTimer::Section(destination->mName, std::string());
    // A blit honours the scissor rectangle; a resolve covers the whole target.
    gl::Disable(GL_SCISSOR_TEST);
    const auto width = static_cast<GLint>(resolve.mSource->mWidth);
    const auto height = static_cast<GLint>(resolve.mSource->mHeight);
    // Blitting from a multisampled to a single-sampled framebuffer is what combines the samples.
    // Both rectangles have the source's size, which the recording checked against the
    // destination's.
    gl::BlitNamedFramebuffer(from, to, 0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Puts the test back as the pass had it. mPipelineStateApplied is left alone, so without this
    // a following draw would run unclipped.
    SetEnabled(GL_SCISSOR_TEST, mScissorTest);
}

// Reads one mip level into the destination through the pixel-pack binding, so that the GPU writes
// the buffer in order with the other commands. The pitches were checked when the copy was
// recorded.
void Replay::Run(const GpuRecordedCopy& copy)
{
    GpuTexture* source = copy.mSource;
    EnsureGpuTextureStorage(source);
    source->mFence.Await();
    copy.mDestination->mFence.Await();
    if (mTimed)
        GpuPassTimer::Section(source->mName, std::string());
    GpuCopyableFootprint footprint;
    getCopyableFootprint(source, copy.mDesc.mMipLevel, &footprint);
    const GpuFormatInfo* info = GetGpuFormatInfo(source->mFormat);
    GpuFormatGl format;
    GetGpuFormatGl(source->mFormat, format);

    // OpenGL takes row lengths in texels, not bytes. A row pitch of 512 with 8-byte blocks gives
    // 64 blocks; if a block is 4 texels wide, the row length set below is 256.
    const uint32_t blocksPerRow = copy.mDesc.mRowPitch / info->mBytesPerBlock;
    // Divides evenly, as recording accepts only a slice pitch of whole rows. For compressed
    // formats these are rows of blocks.
    const auto rowsPerSlice = static_cast<GLint>(copy.mDesc.mSlicePitch / copy.mDesc.mRowPitch);
    // Tells OpenGL how many bytes it may write from the offset on. It fits a signed 32-bit value
    // because a buffer holds at most kGpuMaxBufferSize bytes, which is 2 to the power of 30.
    const auto available = static_cast<GLsizei>(copy.mDestination->mSize - copy.mDesc.mBufferOffset);
    // While a pack buffer is bound, OpenGL takes the destination pointer as an offset into that
    // buffer, not as an address.
    const auto offset = reinterpret_cast<void*>(static_cast<uintptr_t>(copy.mDesc.mBufferOffset));
    const auto level = static_cast<GLint>(copy.mDesc.mMipLevel);
    const auto width = static_cast<GLsizei>(footprint.mWidth);
    const auto height = static_cast<GLsizei>(footprint.mHeight);
    const auto depth = static_cast<GLsizei>(footprint.mSliceCount);
    gl::BindBuffer(GL_PIXEL_PACK_BUFFER, copy.mDestination->mGlName);
    // With an alignment of 1 OpenGL adds no padding of its own, so the distance between rows comes
    // from the row length alone.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    if (info->mCompressed)
    {
        // Lengths count texels: a row of blocks is one block high.
        gl::PixelStorei(GL_PACK_COMPRESSED_BLOCK_WIDTH, static_cast<GLint>(info->mBlockWidth));
        gl::PixelStorei(GL_PACK_COMPRESSED_BLOCK_HEIGHT, static_cast<GLint>(info->mBlockHeight));
        gl::PixelStorei(GL_PACK_COMPRESSED_BLOCK_SIZE, static_cast<GLint>(info->mBytesPerBlock));
        gl::PixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(blocksPerRow * info->mBlockWidth));
        // A slice pitch of 2048 with a row pitch of 512 is 4 rows of blocks, which makes 16 texel
        // rows for blocks 4 texels high.
        gl::PixelStorei(GL_PACK_IMAGE_HEIGHT, rowsPerSlice * static_cast<GLint>(info->mBlockHeight));
        gl::GetCompressedTextureSubImage(source->mGlName, level, 0, 0, 0, width, height, depth, available, offset);
    }
    else
    {
        // An uncompressed block is taken as one texel here, so the blocks in a row are already the
        // row length.
        gl::PixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(blocksPerRow));
        gl::PixelStorei(GL_PACK_IMAGE_HEIGHT, rowsPerSlice);
        gl::GetTextureSubImage(source->mGlName, level, 0, 0, 0, width, height, depth, format.mPixelFormat,
                               format.mPixelType, available, offset);
    }
    // Pack settings and the pack binding are context state: left in place, they would change the
    // layout of the next read-back, or turn its memory pointer into a buffer offset.
    gl::PixelStorei(GL_PACK_ROW_LENGTH, 0);
    gl::PixelStorei(GL_PACK_IMAGE_HEIGHT, 0);
    gl::BindBuffer(GL_PIXEL_PACK_BUFFER, 0);
}

void Replay::Run(const GpuRecordedWriteImmediate& write)
{
    write.mBuffer->mFence.Await();
    // The barrier has to come before the write, so that the marker follows the memory writes of
    // the commands ahead of it.
    if (write.mMode == GpuWriteImmediateMode::MarkerOut)
        gl::MemoryBarrier(GL_ALL_BARRIER_BITS);
    // The clear is a command in the GPU's own stream, so it takes its turn among the others, which
    // a write by the CPU would not. Its range is a single 32-bit texel, and this format requires
    // the offset to be a multiple of 4.
    gl::ClearNamedBufferSubData(write.mBuffer->mGlName, GL_R32UI, static_cast<GLintptr>(write.mOffset),
                                sizeof(write.mValue), GL_RED_INTEGER, GL_UNSIGNED_INT, &write.mValue);
}

const char* CommandName(const GpuRecordedCommand& command)
{
    static constexpr const char* kNames[] = {
        "cmdBindRenderTargets", "cmdSetViewport",      "cmdSetScissor",  "cmdBindPipeline",
        "cmdBindDescriptorSet", "cmdBindVertexBuffer", "cmdBindIndexBuffer", "cmdDrawIndexed",
        "cmdResolveRenderTarget", "cmdCopySubresource", "cmdWriteBufferImmediate"};
    // Proves only that the counts agree. The names must also stand in the order of the variant's
    // types, as index() picks the name; a type added in the middle needs its name in the same
    // place.
    static_assert(std::size(kNames) == std::variant_size_v<GpuRecordedCommand>);
    return kNames[command.index()];
}
}  // namespace

// The buffer's state is not looked at here, so the caller must pass one that has been ended. The
// records are only read, and they stay in the buffer until it is reset or begun again.
void ReplayCommands(GpuDevice& device, const GpuCmd& cmd)
{
    Replay replay(device);
    replay.Begin();
    const bool validating = device.IsValidating();
    for (const GpuRecordedCommand& command : cmd.mCommands)
    {
        // The record's type selects the Run overload at compile time, so a new record type without
        // its own Run does not build.
        std::visit([&replay](const auto& recorded) { replay.Run(recorded); }, command);
        // Checking after each command ties an OpenGL error to the command that caused it; at the
        // end of the buffer it could have come from any of them.
        if (validating)
            gl::CheckErrors(CommandName(command));
    }
    replay.End();
    // Closes the last timed section, which would otherwise run on past the end of this buffer.
    if (GpuPassTimer::IsEnabled())
        GpuPassTimer::EndSection();
}

}  // namespace vel
