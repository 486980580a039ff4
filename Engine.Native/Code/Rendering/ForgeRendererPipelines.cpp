// The renderer's fixed blend, depth and rasterizer states and the per-effect pipeline caches,
// filled one entry at a time the first time a batch needs it (render thread).
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/Assert.h"
#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Gpu/GpuSwapChain.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Log.h"

#include <chrono>

namespace vel
{

// Builds the renderer's fixed state tables and turns them into GPU pipelines on demand.
// initCommonStates and initRasterizerStates have to run before a pipeline is built, since
// createPipelinesForState reads its blend and depth descriptions straight out of the tables.
// GetBatchPipeline is the way in for a batch: it settles on a depth state that suits the bound
// target, looks in the effect's cache and, on a miss, has createPipelinesForState fill the entry
// through buildPipeline. Cache entries are indexed by blend state first and depth state second.
GpuBlendStateDesc gAllBlendStates[BS_Max];
GpuDepthStateDesc gAllDepthStates[DS_MAX];
GpuRasterizerStateDesc gDefaultRasterizerState;
GpuRasterizerStateDesc gModelRasterizerState;

namespace
{

constexpr uint32_t kMsaaSampleCount = 4;
constexpr GpuImageFormat kSwapChainColorFormat = GpuImageFormat::B8G8R8A8_UNORM;

// Fills slot 0 only. With mIndependentBlend off, that slot governs the blending of every target; a
// state that treats a second target differently has to switch the flag on and fill slot 1 itself,
// as AlphaBlend does.
GpuBlendStateDesc MakeBlend(GpuBlendConstant src, GpuBlendConstant dst, GpuBlendConstant srcAlpha,
                            GpuBlendConstant dstAlpha, GpuBlendMode mode)
{
    GpuBlendStateDesc desc;
    desc.mSrcFactors[0] = src;
    desc.mDstFactors[0] = dst;
    desc.mSrcAlphaFactors[0] = srcAlpha;
    desc.mDstAlphaFactors[0] = dstAlpha;
    desc.mBlendModes[0] = mode;
    desc.mBlendAlphaModes[0] = mode;
    desc.mMasks[0] = kGpuColorMaskAll;
    desc.mRenderTargetMask = kGpuBlendAllTargets;
    desc.mIndependentBlend = false;
    return desc;
}

GpuDepthStateDesc MakeDepth(bool test, bool write, GpuCompareMode compare)
{
    GpuDepthStateDesc desc;
    desc.mDepthTest = test;
    desc.mDepthWrite = write;
    desc.mDepthFunc = compare;
    desc.mStencilTest = false;
    return desc;
}

// Returns the format of swap chain image 0 and passes its sample count out through the parameter.
// Without a swap chain or an image it falls back to kSwapChainColorFormat with one sample, so a
// pipeline can still be described.
GpuImageFormat SwapChainColorFormat(uint32_t& sampleCount)
{
    sampleCount = 1;
    GpuRenderTarget* image = pSwapChain ? pSwapChain->GetRenderTarget(0) : nullptr;
    if (!image)
        return kSwapChainColorFormat;
    sampleCount = image->mSampleCount;
    return image->mFormat;
}

void buildPipeline(GpuPipeline** pipeline, const GpuDepthStateDesc& depth, const GpuBlendStateDesc& blend,
                   const ShaderEffect& effect, bool multisampled)
{
    uint32_t swapChainSamples = 1;
    GpuImageFormat colorFormat = SwapChainColorFormat(swapChainSamples);
    // The shadow effect draws into its own target, so its color format comes from there; a
    // pipeline's color format has to match the target it renders to.
    if (effect.mEffectType == ShaderEffectType::Shadow3D)
        colorFormat = ForgeRenderer::GetRenderTargetFormat(RenderTargetType::SHADOW_3D);
    GpuGraphicsPipelineDesc desc;
    desc.mShaderProgram = effect.mShader;
    desc.mRootSignature = gRootSignatures[effect.mRootSignatureIndex];
    desc.mVertexLayout = &effect.mVertexLayout;
    desc.mBlendState = &blend;
    desc.mDepthState = &depth;
    desc.mRasterizerState = &effect.mRasterizerState;
    // The description holds pointers to the local colorFormat and to the caller's states, so it
    // must not be kept beyond this function.
    desc.mColorFormats = &colorFormat;
    desc.mRenderTargetCount = 1;
    // The multisampled variant has a fixed sample count of 4; the plain one follows the swap
    // chain, which is normally 1.
    desc.mSampleCount = multisampled ? kMsaaSampleCount : swapChainSamples;
    desc.mSampleQuality = 0;
    desc.mDepthStencilFormat = depthStencilFormatFor(depth);
    desc.mPrimitiveTopo = GpuPrimitiveTopology::TriangleList;
    addGraphicsPipeline(gRenderer, &desc, pipeline);
}

}  // namespace

void initCommonStates()
{
    using C = GpuBlendConstant;
    using M = GpuBlendMode;
    gAllBlendStates[ForgeCommonBlendState::Additive] = MakeBlend(C::One, C::One, C::One, C::One, M::Add);
    // Expects color already multiplied by alpha: a source of 0.25 with alpha 0.25 over 0.8 gives
    // 0.25 + 0.8 * 0.75 = 0.85. NonPremultiplied below does that multiplication in the blend
    // instead.
    GpuBlendStateDesc alphaBlend =
        MakeBlend(C::One, C::OneMinusSrcAlpha, C::One, C::OneMinusSrcAlpha, M::Add);
    // The second target of an alpha-blended batch is written as it comes.
    alphaBlend.mIndependentBlend = true;
    alphaBlend.mSrcFactors[1] = C::One;
    alphaBlend.mDstFactors[1] = C::Zero;
    alphaBlend.mSrcAlphaFactors[1] = C::One;
    alphaBlend.mDstAlphaFactors[1] = C::Zero;
    alphaBlend.mBlendModes[1] = M::Add;
    alphaBlend.mBlendAlphaModes[1] = M::Add;
    alphaBlend.mMasks[1] = kGpuColorMaskAll;
    gAllBlendStates[ForgeCommonBlendState::AlphaBlend] = alphaBlend;
    // Both products are source times destination, so their sum is twice that: 0.5 over 0.5 stays
    // 0.5, brighter sources lighten and darker ones darken.
    gAllBlendStates[ForgeCommonBlendState::Modulate2x] = MakeBlend(C::DstColor, C::SrcColor, C::DstAlpha, C::SrcAlpha, M::Add);
    // Reverse subtraction takes the source term from the destination: source 0.5 over 0.8 gives
    // 0.8 - 0.5 * 0.2 = 0.7.
    gAllBlendStates[ForgeCommonBlendState::ReverseSubtract] =
        MakeBlend(C::OneMinusDstColor, C::One, C::OneMinusDstAlpha, C::One, M::ReverseSubtract);
    gAllBlendStates[ForgeCommonBlendState::NonPremultiplied] =
        MakeBlend(C::SrcAlpha, C::OneMinusSrcAlpha, C::SrcAlpha, C::OneMinusSrcAlpha, M::Add);
    gAllBlendStates[ForgeCommonBlendState::Opaque] = MakeBlend(C::One, C::Zero, C::One, C::Zero, M::Add);
    gAllBlendStates[ForgeCommonBlendState::Multiplicative] = MakeBlend(C::DstColor, C::Zero, C::DstAlpha, C::Zero, M::Add);
    gAllBlendStates[ForgeCommonBlendState::Multiplicative2x] =
        MakeBlend(C::DstColor, C::SrcColor, C::DstAlpha, C::SrcAlpha, M::Add);
    // Source plus destination times one minus source: 0.5 over 0.5 gives 0.75, and the result does
    // not pass 1 for inputs between 0 and 1.
    gAllBlendStates[ForgeCommonBlendState::Screen] = MakeBlend(C::One, C::OneMinusSrcColor, C::One, C::OneMinusSrcAlpha, M::Add);

    gAllDepthStates[ForgeCommonDepthState::DepthRead] = MakeDepth(true, false, GpuCompareMode::LessEqual);
    gAllDepthStates[ForgeCommonDepthState::None] = MakeDepth(false, false, GpuCompareMode::Always);
    gAllDepthStates[ForgeCommonDepthState::DepthReadWrite] = MakeDepth(true, true, GpuCompareMode::LessEqual);
    gAllDepthStates[ForgeCommonDepthState::ZPassState] = MakeDepth(true, true, GpuCompareMode::LessEqual);
    static_assert(std::size(gAllBlendStates) * std::size(gAllDepthStates) <= DS_MAX * BS_Max,
                  "gAllBlendStates.size() * gAllDepthStates.size() <= (ForgeCommonDepthState::DS_MAX * "
                  "ForgeCommonBlendState::BS_Max)");
}

void initRasterizerStates()
{
    gDefaultRasterizerState = GpuRasterizerStateDesc();
    gDefaultRasterizerState.mCullMode = GpuCullMode::None;
    gDefaultRasterizerState.mFillMode = GpuFillMode::Solid;
    gDefaultRasterizerState.mMultiSample = false;
    gDefaultRasterizerState.mScissor = true;
    gDefaultRasterizerState.mFrontFace = GpuFrontFace::CounterClockwise;
    gDefaultRasterizerState.mDepthClampEnable = false;
    // The model state starts as a copy, so the default state has to be complete by this point; a
    // later change to the default does not reach it.
    gModelRasterizerState = gDefaultRasterizerState;
    gModelRasterizerState.mCullMode = GpuCullMode::Back;
    gModelRasterizerState.mMultiSample = true;
}

// A state that neither tests nor writes depth yields Undefined, which makes a pipeline for passes
// without a depth target. GetBatchPipeline picks its depth index around this rule.
GpuImageFormat depthStencilFormatFor(const GpuDepthStateDesc& depth)
{
    return depth.mDepthTest || depth.mDepthWrite ? GpuImageFormat::D32_SFLOAT : GpuImageFormat::Undefined;
}

void createPipelinesForState(ShaderEffect& effect, uint8_t blendState, uint8_t depthState)
{
    // The values index fixed-size tables below, so out-of-range states are turned away here, as is
    // an effect without a shader.
    if (!effect.mShader || blendState >= BS_Max || depthState >= DS_MAX)
        return;
    const auto start = std::chrono::steady_clock::now();
    const GpuDepthStateDesc& depth = gAllDepthStates[depthState];
    const GpuBlendStateDesc& blend = gAllBlendStates[blendState];
    PipelineCacheEntry& entry = effect.mPipelines[blendState][depthState];
    buildPipeline(&entry.mPipeline, depth, blend, effect, false);
    entry.mBlendState = blendState;
    entry.mDepthState = depthState;
    // These effect types get a second, multisampled pipeline in the same call. The condition must
    // stay in step with the one in GetBatchPipeline; a type listed only there would be sent to an
    // entry that is not filled here.
    if (effect.mEffectType == ShaderEffectType::Granny3D || effect.mEffectType == ShaderEffectType::Shadow3D)
    {
        PipelineCacheEntry& msaa = effect.mMsaaPipelines[blendState][depthState];
        buildPipeline(&msaa.mPipeline, depth, blend, effect, true);
        msaa.mBlendState = blendState;
        msaa.mDepthState = depthState;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    VEL_LOG(kLogInfo, "Pipeline created for effect %s in %d micro seconds",
            ForgeRenderer::GetShaderEffectName(static_cast<uint8_t>(effect.mEffectType)),
            static_cast<int>(elapsed.count()));
}

GpuPipeline* ForgeRenderer::GetBatchPipeline(uint8_t effectValue, uint8_t blendState, uint8_t depthState,
                                             bool depthTargetBound, bool multisampledTarget)
{
    if (effectValue >= kShaderEffectCount || blendState >= BS_Max || depthState >= DS_MAX)
        return nullptr;
    ShaderEffect& effect = gShaderEffects[effectValue];
    if (!effect.mShader)
        return nullptr;
    // The pipeline's depth format must agree with the pass. Without a depth target the state is
    // forced to None; with one, a request for None becomes DepthRead, because None would build a
    // pipeline with no depth format. Such a batch is then tested with LessEqual but writes no
    // depth.
    uint8_t depthIndex = depthState;
    if (!depthTargetBound)
        depthIndex = ForgeCommonDepthState::None;
    else if (depthState == ForgeCommonDepthState::None)
        depthIndex = ForgeCommonDepthState::DepthRead;
    const bool msaa = multisampledTarget && (effect.mEffectType == ShaderEffectType::Granny3D ||
                                             effect.mEffectType == ShaderEffectType::Shadow3D);
    // Taken by reference, so the pipeline stored by createPipelinesForState is visible here after
    // a miss without a second lookup.
    PipelineCacheEntry& entry = msaa ? effect.mMsaaPipelines[blendState][depthIndex] : effect.mPipelines[blendState][depthIndex];
    if (!entry.mPipeline)
    {
        VEL_LOG(kLogInfo, "Creating pipeline for effect: %s blend state %d depthState %d",
                GetShaderEffectName(effectValue), blendState, depthIndex);
        createPipelinesForState(effect, blendState, depthIndex);
    }
    VEL_CHECK(entry.mPipeline != nullptr, "pipeline != 0", nullptr);
    return entry.mPipeline;
}

}  // namespace vel
