/*
 * Turns shader text and a few options into the objects a GPU test draws with. A test calls
 * AddGlslShader, passes the shader to AddRootSignature, fills a vertex layout with AddAttribute
 * and hands all three to AddPipeline. Each helper that creates an object starts from a null
 * pointer and returns what the add call left there, so the caller has to check for null. Nothing
 * here removes the objects; that is left to the caller.
 */
#pragma once
// Shaders, root signatures and pipelines of the GPU tests' own, from GLSL text in the test.
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/GpuRootSignature.h"
#include "Platform/Gpu/GpuShader.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace vel::test
{

// The byte-code fields carry the GLSL text itself, with its length in bytes. The description
// points into the caller's strings instead of copying them.
inline GpuShader* AddGlslShader(GpuDevice* device, const std::string& vertex, const std::string& fragment)
{
    GpuBinaryShaderDesc desc;
    desc.mStages = kGpuShaderStageVertex | kGpuShaderStageFragment;
    desc.mVert.mByteCode = vertex.data();
    desc.mVert.mByteCodeSize = static_cast<uint32_t>(vertex.size());
    desc.mVert.mEntryPoint = "main";
    desc.mFrag.mByteCode = fragment.data();
    desc.mFrag.mByteCodeSize = static_cast<uint32_t>(fragment.size());
    desc.mFrag.mEntryPoint = "main";
    GpuShader* shader = nullptr;
    addShaderBinary(device, &desc, &shader);
    return shader;
}

// The root signature of one shader, with `sampler` (when given) as its static sampler "Sampler".
inline GpuRootSignature* AddRootSignature(GpuDevice* device, GpuShader* shader, GpuSampler* sampler = nullptr)
{
    const char* samplerName = "Sampler";
    GpuRootSignatureDesc desc;
    desc.mShaders = &shader;
    desc.mShaderCount = 1;
    desc.mStaticSamplerNames = &samplerName;
    desc.mStaticSamplers = &sampler;
    // The two array pointers are set even without a sampler; the count of 0 is what says that
    // there is none.
    desc.mStaticSamplerCount = sampler ? 1 : 0;
    GpuRootSignature* rootSignature = nullptr;
    addRootSignature(device, &desc, &rootSignature);
    return rootSignature;
}

// Appends an attribute at the next location, right after the previous one in the vertex.
inline void AddAttribute(GpuVertexLayout& layout, const char* name, GpuVertexFormat format)
{
    GpuVertexAttrib& attrib = layout.mAttribs[layout.mAttribCount];
    attrib.mSemanticNameLength = static_cast<uint32_t>(strlen(name));
    // The name is copied without its terminating zero, so its end is known from
    // mSemanticNameLength.
    memcpy(attrib.mSemanticName, name, attrib.mSemanticNameLength);
    attrib.mFormat = format;
    attrib.mLocation = layout.mAttribCount;
    // Offset and size of the previous attribute add up to this one's offset: after attributes of
    // 12 and 8 bytes the third starts at 20.
    attrib.mOffset = layout.mAttribCount == 0 ? 0
                                              : layout.mAttribs[layout.mAttribCount - 1].mOffset +
                                                    GetGpuVertexFormatSize(layout.mAttribs[layout.mAttribCount - 1].mFormat);
    // Counted up last, because the slot, the location and the look back at the previous attribute
    // all use the old count.
    ++layout.mAttribCount;
}

// The defaults describe one single-sampled colour target without depth. State pointers left null
// are passed on as null.
struct PipelineOptions
{
    GpuImageFormat mColorFormat = GpuImageFormat::R8G8B8A8_UNORM;
    GpuImageFormat mDepthFormat = GpuImageFormat::Undefined;
    uint32_t mSampleCount = 1;
    const GpuBlendStateDesc* mBlendState = nullptr;
    const GpuDepthStateDesc* mDepthState = nullptr;
    const GpuRasterizerStateDesc* mRasterizerState = nullptr;
};

// The description points into `options`. A defaulted argument lives until the calling expression
// ends, so that pointer holds throughout addGraphicsPipeline.
inline GpuPipeline* AddPipeline(GpuDevice* device, GpuShader* shader, GpuRootSignature* rootSignature,
                                const GpuVertexLayout& layout, const PipelineOptions& options = {})
{
    GpuGraphicsPipelineDesc desc;
    desc.mShaderProgram = shader;
    desc.mRootSignature = rootSignature;
    desc.mVertexLayout = &layout;
    desc.mBlendState = options.mBlendState;
    desc.mDepthState = options.mDepthState;
    desc.mRasterizerState = options.mRasterizerState;
    desc.mColorFormats = &options.mColorFormat;
    desc.mRenderTargetCount = 1;
    desc.mSampleCount = options.mSampleCount;
    desc.mDepthStencilFormat = options.mDepthFormat;
    GpuPipeline* pipeline = nullptr;
    addGraphicsPipeline(device, &desc, &pipeline);
    return pipeline;
}

}  // namespace vel::test
