#pragma once
// Graphics pipelines: a shader with its root signature, the vertex layout that feeds it, the blend,
// depth and rasterizer states, and the formats of the targets it draws into. A command buffer
// binds a pipeline (cmdBindPipeline) before its draws; a draw runs only when the bound targets
// match the pipeline: the first colour target's format and sample count, and the depth target's
// format (none without a depth target).
//
// Vertex layouts: up to kGpuMaxVertexAttributes attributes read from binding 0 at a byte offset
// in each vertex, per vertex. Every input the shader declares needs an attribute at its location
// whose format has its kind of components (float or integer); integer attributes reach the shader
// as integers. Blending: the description of render target 0 applies to every target unless
// blending is independent; a target outside mRenderTargetMask is written without blending.
// Rasterizer: culling and the front face see triangles as they appear in the image (rows top
// first); without mScissor the scissor rectangle is ignored.
//
// addGraphicsPipeline makes no GL object: the pipeline's vertex array is made on the render
// context the first time a draw uses it, and goes when the pipeline does. Any thread may add and
// remove pipelines.
#include "Platform/Gpu/GpuFormat.h"

#include <atomic>
#include <cstdint>

namespace vel
{

class GpuDevice;
struct GpuRootSignature;
struct GpuShader;

constexpr uint32_t kGpuMaxVertexAttributes = 15;
constexpr uint32_t kGpuMaxSemanticNameLength = 128;
constexpr uint32_t kGpuMaxBlendTargets = 8;

enum class GpuVertexFormat : uint8_t
{
    Undefined = 0,
    R32_SFLOAT,
    R32G32_SFLOAT,
    R32G32B32_SFLOAT,
    R32G32B32A32_SFLOAT,
    R8G8B8A8_UNORM,  // four bytes read as floats 0 to 1
    R32_UINT,
    R32G32_UINT,
};

// Bytes of one attribute of `format`; 0 for Undefined and values outside the enumeration.
uint32_t GetGpuVertexFormatSize(GpuVertexFormat format);

enum class GpuVertexAttribRate : uint8_t
{
    Vertex,
    Instance,  // not taken: a pipeline with it is refused
};

struct GpuVertexAttrib
{
    uint32_t mSemantic = 0;  // the caller's code for the attribute's meaning
    uint32_t mSemanticNameLength = 0;
    char mSemanticName[kGpuMaxSemanticNameLength] = {};
    GpuVertexFormat mFormat = GpuVertexFormat::Undefined;
    uint32_t mBinding = 0;
    uint32_t mLocation = 0;
    uint32_t mOffset = 0;
    GpuVertexAttribRate mRate = GpuVertexAttribRate::Vertex;
};

struct GpuVertexLayout
{
    uint32_t mAttribCount = 0;
    GpuVertexAttrib mAttribs[kGpuMaxVertexAttributes];
};

enum class GpuBlendConstant : uint8_t
{
    Zero,
    One,
    SrcColor,
    OneMinusSrcColor,
    DstColor,
    OneMinusDstColor,
    SrcAlpha,
    OneMinusSrcAlpha,
    DstAlpha,
    OneMinusDstAlpha,
};

enum class GpuBlendMode : uint8_t
{
    Add,
    Subtract,         // source minus destination
    ReverseSubtract,  // destination minus source
    Min,
    Max,
};

enum GpuColorMask : uint8_t
{
    kGpuColorMaskNone = 0,
    kGpuColorMaskRed = 0x1,
    kGpuColorMaskGreen = 0x2,
    kGpuColorMaskBlue = 0x4,
    kGpuColorMaskAlpha = 0x8,
    kGpuColorMaskAll = 0xF,
};

constexpr uint32_t kGpuBlendAllTargets = 0xFF;

struct GpuBlendStateDesc
{
    GpuBlendConstant mSrcFactors[kGpuMaxBlendTargets] = {};
    GpuBlendConstant mDstFactors[kGpuMaxBlendTargets] = {};
    GpuBlendConstant mSrcAlphaFactors[kGpuMaxBlendTargets] = {};
    GpuBlendConstant mDstAlphaFactors[kGpuMaxBlendTargets] = {};
    GpuBlendMode mBlendModes[kGpuMaxBlendTargets] = {};
    GpuBlendMode mBlendAlphaModes[kGpuMaxBlendTargets] = {};
    uint8_t mMasks[kGpuMaxBlendTargets] = {};
    uint32_t mRenderTargetMask = kGpuBlendAllTargets;  // bit i: target i blends
    bool mAlphaToCoverage = false;
    bool mIndependentBlend = false;
};

enum class GpuCompareMode : uint8_t
{
    Never,
    Less,
    Equal,
    LessEqual,
    Greater,
    NotEqual,
    GreaterEqual,
    Always,
};

// No format has a stencil: a state that tests it is refused.
struct GpuDepthStateDesc
{
    bool mDepthTest = false;
    bool mDepthWrite = false;
    GpuCompareMode mDepthFunc = GpuCompareMode::LessEqual;
    bool mStencilTest = false;
};

enum class GpuCullMode : uint8_t
{
    None,
    Back,
    Front,
};

enum class GpuFillMode : uint8_t
{
    Solid,
    Wireframe,
};

enum class GpuFrontFace : uint8_t
{
    CounterClockwise,
    Clockwise,
};

struct GpuRasterizerStateDesc
{
    GpuCullMode mCullMode = GpuCullMode::None;
    int32_t mDepthBias = 0;
    float mSlopeScaledDepthBias = 0.0f;
    GpuFillMode mFillMode = GpuFillMode::Solid;
    GpuFrontFace mFrontFace = GpuFrontFace::CounterClockwise;
    bool mMultiSample = false;
    bool mScissor = false;
    bool mDepthClampEnable = false;
};

enum class GpuPrimitiveTopology : uint8_t
{
    TriangleList,
};

// One colour target (mRenderTargetCount 1). The vertex layout, blend, depth and rasterizer
// descriptions are copied; null takes the defaults above (no vertex input, no blending, no depth).
struct GpuGraphicsPipelineDesc
{
    GpuShader* mShaderProgram = nullptr;
    GpuRootSignature* mRootSignature = nullptr;
    const GpuVertexLayout* mVertexLayout = nullptr;
    const GpuBlendStateDesc* mBlendState = nullptr;
    const GpuDepthStateDesc* mDepthState = nullptr;
    const GpuRasterizerStateDesc* mRasterizerState = nullptr;
    const GpuImageFormat* mColorFormats = nullptr;
    uint32_t mRenderTargetCount = 0;
    uint32_t mSampleCount = 1;
    uint32_t mSampleQuality = 0;
    GpuImageFormat mDepthStencilFormat = GpuImageFormat::Undefined;
    GpuPrimitiveTopology mPrimitiveTopo = GpuPrimitiveTopology::TriangleList;
};

struct GpuPipeline
{
    GpuDevice* mDevice = nullptr;
    GpuShader* mShader = nullptr;
    GpuRootSignature* mRootSignature = nullptr;
    GpuVertexLayout mVertexLayout;
    GpuBlendStateDesc mBlendState;
    GpuDepthStateDesc mDepthState;
    GpuRasterizerStateDesc mRasterizerState;
    GpuImageFormat mColorFormat = GpuImageFormat::Undefined;
    uint32_t mSampleCount = 1;
    GpuImageFormat mDepthStencilFormat = GpuImageFormat::Undefined;

    // Names the pipeline's vertex array on the render context; unique for the life of the process.
    uint64_t mSerial = 0;
};

// The pipeline, or null after an error line naming what does not fit: no shader or root
// signature, not one colour target, a colour format that cannot be drawn into, a depth format that
// is not a depth format, a sample count the device does not offer, a layout beyond its limits or
// missing a shader input, a stencil test.
void addGraphicsPipeline(GpuDevice* renderer, const GpuGraphicsPipelineDesc* desc, GpuPipeline** pipeline);
// Null is ignored.
void removePipeline(GpuDevice* renderer, GpuPipeline* pipeline);

}  // namespace vel
