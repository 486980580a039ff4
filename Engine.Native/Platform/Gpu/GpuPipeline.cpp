/*
 * Checks a pipeline description against the device's abilities and the shader's reflected inputs,
 * then stores it as a GpuPipeline with its own copies of the layout and states. A description that
 * fails a check is logged and leaves the caller's pointer null. Each pipeline made takes a new
 * serial, and removePipeline hands that serial to the render context before freeing the memory.
 */
#include "Platform/Gpu/GpuPipeline.h"

#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuRenderContext.h"
#include "Platform/Gpu/GpuShader.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"

#include <algorithm>

namespace vel
{
namespace
{
// A serial is not handed out again when a pipeline goes, whereas the allocator may reuse its
// address. Counting starts at 1, so the first pipelines do not carry 0, and the atomic keeps
// serials distinct across threads.
std::atomic<uint64_t> sNextPipelineSerial{1};

// R8G8B8A8_UNORM does not count as integer: normalised bytes reach the shader as floats from 0 to
// 1.
bool IsIntegerFormat(GpuVertexFormat format)
{
    return format == GpuVertexFormat::R32_UINT || format == GpuVertexFormat::R32G32_UINT;
}

// Works in both directions: each attribute must be well formed, and each reflected shader input
// must find an attribute at its location. An attribute that no input reads is accepted.
bool IsLayoutValid(const GpuVertexLayout& layout, const GpuShader& shader)
{
    if (layout.mAttribCount > kGpuMaxVertexAttributes)
    {
        VEL_LOG(kLogError, "addGraphicsPipeline: %u vertex attributes, at most %u", layout.mAttribCount,
                kGpuMaxVertexAttributes);
        return false;
    }
    for (uint32_t i = 0; i < layout.mAttribCount; ++i)
    {
        const GpuVertexAttrib& attrib = layout.mAttribs[i];
        if (GetGpuVertexFormatSize(attrib.mFormat) == 0 || attrib.mBinding != 0 ||
            attrib.mRate != GpuVertexAttribRate::Vertex || attrib.mLocation >= kGpuMaxVertexAttributes)
        {
            // The name is printed by length, so it needs no terminating null, and the length is
            // capped at the array's limit.
            VEL_LOG(kLogError, "addGraphicsPipeline: vertex attribute %u (%.*s) needs a format, binding 0, a location "
                               "below %u and a per-vertex rate",
                    i, static_cast<int>(std::min(attrib.mSemanticNameLength, kGpuMaxSemanticNameLength)),
                    attrib.mSemanticName, kGpuMaxVertexAttributes);
            return false;
        }
    }
    for (const GpuVertexInput& input : shader.mReflection.mVertexInputs)
    {
        const GpuVertexAttrib* end = layout.mAttribs + std::min(layout.mAttribCount, kGpuMaxVertexAttributes);
        const GpuVertexAttrib* attrib = std::find_if(layout.mAttribs, end, [&input](const GpuVertexAttrib& a) {
            return a.mLocation == input.mLocation;
        });
        // The end test comes first because a failed search gives nothing to dereference. Only the
        // kind, integer or float, has to match; component counts are not compared.
        if (attrib == end || IsIntegerFormat(attrib->mFormat) != input.mInteger)
        {
            VEL_LOG(kLogError, "addGraphicsPipeline: shader input %s at location %u has no vertex attribute of its "
                               "kind",
                    input.mName.c_str(), input.mLocation);
            return false;
        }
    }
    return true;
}

// The blend used when a description brings none. The destination factors keep their
// GpuBlendStateDesc defaults.
GpuBlendStateDesc OpaqueBlend()
{
    GpuBlendStateDesc blend;
    std::fill(std::begin(blend.mSrcFactors), std::end(blend.mSrcFactors), GpuBlendConstant::One);
    std::fill(std::begin(blend.mSrcAlphaFactors), std::end(blend.mSrcAlphaFactors), GpuBlendConstant::One);
    std::fill(std::begin(blend.mMasks), std::end(blend.mMasks), kGpuColorMaskAll);
    return blend;
}

bool AreDescTargetsValid(GpuDevice& device, const GpuGraphicsPipelineDesc& desc)
{
    if (desc.mRenderTargetCount != 1 || !desc.mColorFormats)
    {
        VEL_LOG(kLogError, "addGraphicsPipeline: a pipeline draws into one colour target, not %u",
                desc.mRenderTargetCount);
        return false;
    }
    const GpuImageFormat color = desc.mColorFormats[0];
    // The capability test runs first, so the format's info is read only for a format the device
    // can render to. Depth formats are turned away here, as they cannot serve as a colour target.
    if (!(device.GetFormatCapabilities(color) & kGpuFormatCanRender) || GetGpuFormatInfo(color)->mDepth)
    {
        VEL_LOG(kLogError, "addGraphicsPipeline: colour format %u cannot be drawn into", static_cast<unsigned>(color));
        return false;
    }
    const GpuFormatInfo* depth = GetGpuFormatInfo(desc.mDepthStencilFormat);
    // Undefined stands for no depth target and passes; any other format must be known and marked
    // as depth.
    if (desc.mDepthStencilFormat != GpuImageFormat::Undefined && (!depth || !depth->mDepth))
    {
        VEL_LOG(kLogError, "addGraphicsPipeline: format %u is no depth format",
                static_cast<unsigned>(desc.mDepthStencilFormat));
        return false;
    }
    // With a device limit of 4, for example, counts of 0 and 8 are refused while 1 and 4 pass.
    if (desc.mSampleCount == 0 || desc.mSampleCount > device.GetLimits().mMaxSamples)
    {
        VEL_LOG(kLogError, "addGraphicsPipeline: %u samples; the device offers 1 to %u", desc.mSampleCount,
                device.GetLimits().mMaxSamples);
        return false;
    }
    return true;
}
}  // namespace

// Bytes one attribute takes, such as 3 x 4 = 12 for R32G32B32_SFLOAT. The 0 for anything unlisted
// is what IsLayoutValid takes as a missing format.
uint32_t GetGpuVertexFormatSize(GpuVertexFormat format)
{
    switch (format)
    {
    case GpuVertexFormat::R32_SFLOAT:
    case GpuVertexFormat::R8G8B8A8_UNORM:
    case GpuVertexFormat::R32_UINT:
        return 4;
    case GpuVertexFormat::R32G32_SFLOAT:
    case GpuVertexFormat::R32G32_UINT:
        return 8;
    case GpuVertexFormat::R32G32B32_SFLOAT:
        return 12;
    case GpuVertexFormat::R32G32B32A32_SFLOAT:
        return 16;
    default:
        return 0;
    }
}

void addGraphicsPipeline(GpuDevice* renderer, const GpuGraphicsPipelineDesc* desc, GpuPipeline** pipeline)
{
    if (!pipeline)
        return;
    *pipeline = nullptr;
    // The caller's pointer is already null here, so each early return below reports failure
    // without further work.
    if (!renderer || !desc || !desc->mShaderProgram || !desc->mRootSignature)
    {
        VEL_LOG(kLogError, "addGraphicsPipeline needs a device, a shader and a root signature");
        return;
    }
    // Absent states are replaced by defaults before the checks, so the values checked are the same
    // ones stored in the pipeline.
    const GpuVertexLayout layout = desc->mVertexLayout ? *desc->mVertexLayout : GpuVertexLayout();
    const GpuDepthStateDesc depth = desc->mDepthState ? *desc->mDepthState : GpuDepthStateDesc();
    if (!AreDescTargetsValid(*renderer, *desc) || !IsLayoutValid(layout, *desc->mShaderProgram))
        return;
    if (depth.mStencilTest)
    {
        VEL_LOG(kLogError, "addGraphicsPipeline: no format has a stencil to test");
        return;
    }
    // Allocated only once every check has passed, so no failure path has anything to free.
    GpuPipeline* made = VEL_NEW(GpuPipeline);
    if (!made)
        return;
    made->mDevice = renderer;
    made->mShader = desc->mShaderProgram;
    made->mRootSignature = desc->mRootSignature;
    made->mVertexLayout = layout;
    made->mBlendState = desc->mBlendState ? *desc->mBlendState : OpaqueBlend();
    made->mDepthState = depth;
    // Without a rasterizer state the pipeline keeps the one it was constructed with.
    if (desc->mRasterizerState)
        made->mRasterizerState = *desc->mRasterizerState;
    made->mColorFormat = desc->mColorFormats[0];
    made->mSampleCount = desc->mSampleCount;
    made->mDepthStencilFormat = desc->mDepthStencilFormat;
    made->mSerial = sNextPipelineSerial.fetch_add(1);
    *pipeline = made;
}

// The device argument is ignored in favour of the one stored at creation, so that device must
// still exist. The context forgets the serial while the pipeline is still readable, and a null
// pipeline is a no-op.
void removePipeline(GpuDevice*, GpuPipeline* pipeline)
{
    if (!pipeline)
        return;
    pipeline->mDevice->GetRenderContext().ForgetPipeline(pipeline->mSerial);
    VEL_DELETE(pipeline);
}

}  // namespace vel
