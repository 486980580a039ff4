/*
 * Draws Dear ImGui's draw data through the GPU layer. Init builds the shader, root signature,
 * descriptor sets, per-slot buffers and pipeline; SetFontTexture then supplies the atlas, and
 * Render copies a frame's geometry into mapped buffers and records its draws. Buffers and
 * descriptor sets are divided by frame slot and rewritten in place, so a slot may be rendered
 * again only after the GPU has finished with its previous use. Exit undoes everything and also
 * serves as the clean-up of a failed Init.
 */
#include "Platform/Gpu/GpuImGuiRenderer.h"

#include "Platform/Gpu/GpuBuffer.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuDescriptorSet.h"
#include "Platform/Gpu/GpuPipeline.h"
#include "Platform/Gpu/GpuResourceLoader.h"
#include "Platform/Gpu/GpuRootSignature.h"
#include "Platform/Gpu/GpuSampler.h"
#include "Platform/Gpu/GpuShader.h"
#include "Platform/Gpu/GpuTexture.h"
#include "Platform/Os/Log.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>

namespace vel
{
namespace
{
// The names by which Init looks up the descriptors in the root signature. They have to match the
// names in the shaders, or the lookup gives kGpuNoDescriptorIndex and Init fails.
constexpr const char* kProjectionBlockName = "ImGuiProjection";
constexpr const char* kTextureName = "Texture";
constexpr uint64_t kProjectionBytes = 16 * sizeof(float);
// Starting sizes per frame slot, counted in vertices and indices rather than bytes;
// ReserveGeometry enlarges the buffers when a frame needs more.
constexpr uint64_t kFirstVertexCapacity = 8192;
constexpr uint64_t kFirstIndexCapacity = 16384;
constexpr uint32_t kImGuiVertexStride = sizeof(ImDrawVert);
constexpr uint32_t kRgbaBytes = 4;

void SetImGuiAttribute(GpuVertexAttrib& attrib, const char* name, GpuVertexFormat format, uint32_t location,
                       uint32_t offset)
{
    // The name is stored by length and copied without its terminator, so it has to fit in
    // mSemanticName.
    attrib.mSemanticNameLength = static_cast<uint32_t>(strlen(name));
    memcpy(attrib.mSemanticName, name, attrib.mSemanticNameLength);
    attrib.mFormat = format;
    attrib.mLocation = location;
    attrib.mOffset = offset;
}

GpuVertexLayout ImGuiVertexLayout()
{
    GpuVertexLayout layout;
    layout.mAttribCount = 3;
    // Offsets are taken from ImDrawVert itself, so a changed member order still works. The colour
    // is four packed bytes that the UNORM format hands to the shader as values from 0 to 1.
    SetImGuiAttribute(layout.mAttribs[0], "Position", GpuVertexFormat::R32G32_SFLOAT, 0, IM_OFFSETOF(ImDrawVert, pos));
    SetImGuiAttribute(layout.mAttribs[1], "UV", GpuVertexFormat::R32G32_SFLOAT, 1, IM_OFFSETOF(ImDrawVert, uv));
    SetImGuiAttribute(layout.mAttribs[2], "Color", GpuVertexFormat::R8G8B8A8_UNORM, 2, IM_OFFSETOF(ImDrawVert, col));
    return layout;
}

// Straight (not premultiplied) alpha, the colour Dear ImGui's vertices carry.
GpuBlendStateDesc ImGuiBlend()
{
    GpuBlendStateDesc blend;
    blend.mSrcFactors[0] = GpuBlendConstant::SrcAlpha;
    blend.mDstFactors[0] = GpuBlendConstant::OneMinusSrcAlpha;
    // Alpha uses One as its source factor so that the target collects coverage: drawing alpha 0.5
    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where SrcAlpha would give 0.5.
    blend.mSrcAlphaFactors[0] = GpuBlendConstant::One;
    blend.mDstAlphaFactors[0] = GpuBlendConstant::OneMinusSrcAlpha;
    blend.mMasks[0] = kGpuColorMaskAll;
    blend.mRenderTargetMask = 1;
    return blend;
}

// Column-major orthographic projection of the display rectangle onto clip space, its top at +1.
void DisplayProjection(const ImDrawData& drawData, float out[16])
{
    const float left = drawData.DisplayPos.x;
    const float right = left + drawData.DisplaySize.x;
    const float top = drawData.DisplayPos.y;
    const float bottom = top + drawData.DisplaySize.y;
    // For a 1280x720 display at (0, 0) the scales are 2/1280 and -2/720 and the offsets -1 and +1,
    // so (0, 0) lands on (-1, 1) and (1280, 720) on (1, -1). Depth 0 becomes 0.5, the middle of
    // the 0 to 1 range. The display size must not be zero, which Render checks beforehand.
    const float projection[16] = {2.0f / (right - left),
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  2.0f / (top - bottom),
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.0f,
                                  0.5f,
                                  0.0f,
                                  (right + left) / (left - right),
                                  (top + bottom) / (bottom - top),
                                  0.5f,
                                  1.0f};
    memcpy(out, projection, sizeof(projection));
}
}  // namespace

bool GpuImGuiRenderer::Init(GpuDevice* device, const ShaderSources& shaders, GpuImageFormat colorFormat,
                            uint32_t frameSlots)
{
    // Lets Init be called again on a live renderer: what the earlier call made is released through
    // the old device before mDevice changes.
    Exit();
    mDevice = device;
    GpuBinaryShaderDesc shaderDesc;
    shaderDesc.mStages = kGpuShaderStageVertex | kGpuShaderStageFragment;
    shaderDesc.mVert = {shaders.mVertex, shaders.mVertexSize, "main"};
    shaderDesc.mFrag = {shaders.mFragment, shaders.mFragmentSize, "main"};
    addShaderBinary(device, &shaderDesc, &mShader);

    GpuSamplerDesc samplerDesc;
    samplerDesc.mMipMapMode = GpuMipMapMode::Nearest;
    samplerDesc.mAddressU = GpuAddressMode::ClampToEdge;
    samplerDesc.mAddressV = GpuAddressMode::ClampToEdge;
    samplerDesc.mAddressW = GpuAddressMode::ClampToEdge;
    addSampler(device, &samplerDesc, &mSampler);
    // From here each stage runs only if the one it depends on succeeded. Failures are not reported
    // one by one; they leave a null member that ends in a null pipeline, which is handled once at
    // the end.
    if (mShader && mSampler)
    {
        const char* samplerName = "Sampler";
        GpuRootSignatureDesc rootDesc;
        rootDesc.mShaders = &mShader;
        rootDesc.mShaderCount = 1;
        // The sampler is fixed in the root signature, so the descriptor sets below carry just the
        // projection buffer and the texture.
        rootDesc.mStaticSamplerNames = &samplerName;
        rootDesc.mStaticSamplers = &mSampler;
        rootDesc.mStaticSamplerCount = 1;
        addRootSignature(device, &rootDesc, &mRootSignature);
    }
    if (mRootSignature)
    {
        mProjectionIndex = mRootSignature->FindDescriptor(kProjectionBlockName);
        mTextureIndex = mRootSignature->FindDescriptor(kTextureName);
        GpuDescriptorSetDesc setDesc;
        setDesc.mRootSignature = mRootSignature;
        // Two sets because they change at different rates: the projection is bound once per
        // Render, with one set per slot, while the texture may change between draws and needs
        // kTexturesPerFrame sets per slot.
        setDesc.mUpdateFrequency = kGpuUpdateFrequencyPerEffect;
        setDesc.mMaxSets = frameSlots;
        addDescriptorSet(device, &setDesc, &mProjectionSet);
        setDesc.mUpdateFrequency = kGpuUpdateFrequencyPerBatch;
        setDesc.mMaxSets = frameSlots * kTexturesPerFrame;
        addDescriptorSet(device, &setDesc, &mTextureSet);
    }
    mFrames.resize(frameSlots);
    bool buffersMade = true;
    for (uint32_t slot = 0; slot < frameSlots && mProjectionSet; ++slot)
    {
        FrameBuffers& frame = mFrames[slot];
        frame.mProjection = AddMappedBuffer(kProjectionBytes, kGpuDescriptorUniformBuffer, "ImGui projection");
        buffersMade =
            buffersMade && frame.mProjection && ReserveGeometry(frame, kFirstVertexCapacity, kFirstIndexCapacity);
        if (frame.mProjection)
        {
            GpuDescriptorData data;
            data.mIndex = mProjectionIndex;
            data.ppBuffers = &frame.mProjection;
            // Written once for the renderer's lifetime. The projection buffer is never replaced
            // after this, so Render changes its contents through the mapping and leaves the
            // descriptor alone.
            updateDescriptorSet(device, slot, mProjectionSet, 1, &data);
        }
    }
    GpuPipeline* pipeline = nullptr;
    if (mProjectionSet && mTextureSet && mProjectionIndex != kGpuNoDescriptorIndex &&
        mTextureIndex != kGpuNoDescriptorIndex && buffersMade)
    {
        const GpuVertexLayout layout = ImGuiVertexLayout();
        const GpuBlendStateDesc blend = ImGuiBlend();
        GpuRasterizerStateDesc rasterizer;
        // Render sets a scissor rectangle for each draw, and Dear ImGui's clipping depends on it
        // taking effect.
        rasterizer.mScissor = true;
        GpuGraphicsPipelineDesc pipelineDesc;
        pipelineDesc.mShaderProgram = mShader;
        pipelineDesc.mRootSignature = mRootSignature;
        pipelineDesc.mVertexLayout = &layout;
        pipelineDesc.mBlendState = &blend;
        pipelineDesc.mRasterizerState = &rasterizer;
        pipelineDesc.mColorFormats = &colorFormat;
        pipelineDesc.mRenderTargetCount = 1;
        addGraphicsPipeline(device, &pipelineDesc, &pipeline);
    }
    if (!pipeline)
    {
        VEL_LOG(kLogError, "The Dear ImGui renderer could not be made: its shaders, sets, buffers or pipeline failed");
        Exit();
        return false;
    }
    mPipeline = pipeline;
    return true;
}

void GpuImGuiRenderer::Exit()
{
    // Without a device there is nothing to release, which makes a second Exit, or one before the
    // first Init, do nothing.
    if (!mDevice)
        return;
    // Objects go in the reverse order of their dependence: the pipeline before the sets and root
    // signature it was made with, and those before the sampler and shader.
    removePipeline(mDevice, mPipeline);
    mPipeline = nullptr;
    for (FrameBuffers& frame : mFrames)
    {
        removeBuffer(mDevice, frame.mProjection);
        removeBuffer(mDevice, frame.mVertices);
        removeBuffer(mDevice, frame.mIndices);
    }
    mFrames.clear();
    removeDescriptorSet(mDevice, mProjectionSet);
    removeDescriptorSet(mDevice, mTextureSet);
    mProjectionSet = nullptr;
    mTextureSet = nullptr;
    removeRootSignature(mDevice, mRootSignature);
    mRootSignature = nullptr;
    removeSampler(mDevice, mSampler);
    mSampler = nullptr;
    removeShader(mDevice, mShader);
    mShader = nullptr;
    removeTexture(mDevice, mFontTexture);
    mFontTexture = nullptr;
    // Each of these errors is logged once per Init, so a renderer made anew may report them again.
    mReportedTextureOverflow = false;
    mReportedMissingFont = false;
    mDevice = nullptr;
}

GpuBuffer* GpuImGuiRenderer::AddMappedBuffer(uint64_t size, uint32_t descriptors, const char* name)
{
    GpuBufferDesc desc;
    desc.mSize = size;
    desc.mMemoryUsage = GpuMemoryUsage::CpuToGpu;
    desc.mFlags = kGpuBufferFlagPersistentMap;
    desc.mDescriptors = descriptors;
    desc.mName = name;
    GpuBuffer* buffer = nullptr;
    GpuBufferLoadDesc load;
    load.mDesc = &desc;
    load.mBuffer = &buffer;
    addResource(mDevice, &load, nullptr);
    // Callers write through the mapped address without testing it, so a buffer that came without
    // one counts as a failure.
    if (buffer && !buffer->mCpuMappedAddress)
    {
        removeBuffer(mDevice, buffer);
        buffer = nullptr;
    }
    return buffer;
}

bool GpuImGuiRenderer::ReserveGeometry(FrameBuffers& frame, uint64_t vertexCount, uint64_t indexCount)
{
    const uint64_t vertexBytes = std::max<uint64_t>(vertexCount, 1) * kImGuiVertexStride;
    const uint64_t indexBytes = std::max<uint64_t>(indexCount, 1) * sizeof(ImDrawIdx);
    if (!frame.mVertices || frame.mVertices->mSize < vertexBytes)
    {
        // Grows to at least double, so a slowly growing interface does not reallocate each frame.
        // With 20-byte vertices, the first 8192 take 163840 bytes; a frame of 9000 needs 180000
        // and gets 327680. The old contents are not carried over, since Render refills the buffer
        // from the start.
        const uint64_t size = std::max(vertexBytes, frame.mVertices ? frame.mVertices->mSize * 2 : 0);
        removeBuffer(mDevice, frame.mVertices);
        frame.mVertices = AddMappedBuffer(size, kGpuDescriptorVertexBuffer, "ImGui vertices");
    }
    if (!frame.mIndices || frame.mIndices->mSize < indexBytes)
    {
        const uint64_t size = std::max(indexBytes, frame.mIndices ? frame.mIndices->mSize * 2 : 0);
        removeBuffer(mDevice, frame.mIndices);
        frame.mIndices = AddMappedBuffer(size, kGpuDescriptorIndexBuffer, "ImGui indices");
    }
    // After a failed allocation the member stays null, so the next call tries again with the size
    // that frame needs.
    if (frame.mVertices && frame.mIndices)
        return true;
    VEL_LOG(kLogError, "The Dear ImGui renderer has no buffers for %llu vertices and %llu indices",
            static_cast<unsigned long long>(vertexCount), static_cast<unsigned long long>(indexCount));
    return false;
}

bool GpuImGuiRenderer::SetFontTexture(const uint8_t* rgba, uint32_t width, uint32_t height)
{
    if (!mDevice || !rgba || width == 0 || height == 0)
    {
        VEL_LOG(kLogError, "The Dear ImGui font texture needs a renderer and %ux%u texels of data", width, height);
        return false;
    }
    GpuTextureDesc desc;
    desc.mWidth = width;
    desc.mHeight = height;
    desc.mFormat = GpuImageFormat::R8G8B8A8_UNORM;
    desc.mStartState = GpuResourceState::ShaderResource;
    desc.mName = "ImGui font atlas";
    GpuTexture* texture = nullptr;
    GpuTextureLoadDesc load;
    load.mDesc = &desc;
    load.mTexture = &texture;
    addResource(mDevice, &load, nullptr);
    // The new atlas replaces mFontTexture only after its upload, so a failure on the way leaves
    // the previous font in use.
    if (!texture)
        return false;
    GpuTextureUpdateDesc update;
    update.mTexture = texture;
    beginUpdateResource(&update);
    if (!update.mMappedData)
    {
        removeTexture(mDevice, texture);
        return false;
    }
    const uint32_t rowBytes = width * kRgbaBytes;
    // Copied row by row because the mapped destination may pad its rows, while the source rows are
    // tightly packed.
    for (uint32_t row = 0; row < update.mRowCount; ++row)
        memcpy(update.mMappedData + static_cast<size_t>(row) * update.mDstRowStride,
               rgba + static_cast<size_t>(row) * rowBytes, std::min(rowBytes, update.mSrcRowStride));
    endUpdateResource(&update, nullptr);
    removeTexture(mDevice, mFontTexture);
    mFontTexture = texture;
    return true;
}

int32_t GpuImGuiRenderer::BindTexture(FrameBuffers& frame, uint32_t frameSlot, GpuTexture* texture)
{
    // Returns the index in mTextureSet of a set holding this texture, writing one on first use in
    // the frame. The third distinct texture of slot 2 gets 2 * kTexturesPerFrame + 2, and later
    // draws with it find the same set. Going past the slot's share would overwrite sets of the
    // next slot, so that case returns -1.
    const auto bound = std::find(frame.mBoundTextures.begin(), frame.mBoundTextures.end(), texture);
    if (bound != frame.mBoundTextures.end())
        return static_cast<int32_t>(frameSlot * kTexturesPerFrame + (bound - frame.mBoundTextures.begin()));
    if (frame.mBoundTextures.size() >= kTexturesPerFrame)
    {
        if (!mReportedTextureOverflow)
            VEL_LOG(kLogError,
                    "A Dear ImGui frame uses more than %u textures; the commands of the others are not drawn",
                    kTexturesPerFrame);
        mReportedTextureOverflow = true;
        return -1;
    }
    const uint32_t index = frameSlot * kTexturesPerFrame + static_cast<uint32_t>(frame.mBoundTextures.size());
    frame.mBoundTextures.push_back(texture);
    GpuDescriptorData data;
    data.mIndex = mTextureIndex;
    data.ppTextures = &texture;
    updateDescriptorSet(mDevice, index, mTextureSet, 1, &data);
    return static_cast<int32_t>(index);
}

void GpuImGuiRenderer::Render(GpuCmd* cmd, const ImDrawData& drawData, uint32_t width, uint32_t height,
                              uint32_t frameSlot)
{
    // A display of zero size, as with a minimised window, would make the projection divide by
    // zero.
    if (!IsInitialised() || frameSlot >= mFrames.size() || drawData.CmdListsCount <= 0 ||
        drawData.DisplaySize.x <= 0.0f || drawData.DisplaySize.y <= 0.0f)
        return;
    FrameBuffers& frame = mFrames[frameSlot];
    // Starts the slot's texture sets over, so a second Render with the same slot overwrites the
    // sets and geometry of the first.
    frame.mBoundTextures.clear();
    uint64_t vertexCount = 0;
    uint64_t indexCount = 0;
    for (int i = 0; i < drawData.CmdListsCount; ++i)
    {
        vertexCount += static_cast<uint64_t>(drawData.CmdLists[i]->VtxBuffer.Size);
        indexCount += static_cast<uint64_t>(drawData.CmdLists[i]->IdxBuffer.Size);
    }
    // Space for all lists is reserved before the mapped pointers are taken, because growing a
    // buffer replaces it and its address.
    if (vertexCount == 0 || indexCount == 0 || !ReserveGeometry(frame, vertexCount, indexCount))
        return;
    auto* vertices = static_cast<uint8_t*>(frame.mVertices->mCpuMappedAddress);
    auto* indices = static_cast<uint8_t*>(frame.mIndices->mCpuMappedAddress);
    DisplayProjection(drawData, static_cast<float*>(frame.mProjection->mCpuMappedAddress));

    cmdSetViewport(cmd, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 0.0f, 1.0f);
    cmdBindPipeline(cmd, mPipeline);
    cmdBindDescriptorSet(cmd, frameSlot, mProjectionSet);
    const uint64_t noOffset = 0;
    cmdBindVertexBuffer(cmd, 1, &frame.mVertices, &kImGuiVertexStride, &noOffset);
    // The index type is fixed at 16 bits, so ImDrawIdx has to keep its default 16-bit size.
    cmdBindIndexBuffer(cmd, frame.mIndices, GpuIndexType::Uint16, 0);

    const ImVec2 origin = drawData.DisplayPos;
    // Clip rectangles come in display units and the scissor in pixels. A scale that was never
    // filled in counts as 1.
    const ImVec2 scale = drawData.FramebufferScale.x > 0.0f ? drawData.FramebufferScale : ImVec2(1.0f, 1.0f);
    uint32_t listVertex = 0;
    uint32_t listIndex = 0;
    int32_t boundSet = -1;
    for (int i = 0; i < drawData.CmdListsCount; ++i)
    {
        const ImDrawList& list = *drawData.CmdLists[i];
        memcpy(vertices + static_cast<size_t>(listVertex) * kImGuiVertexStride, list.VtxBuffer.Data,
               static_cast<size_t>(list.VtxBuffer.Size) * kImGuiVertexStride);
        memcpy(indices + static_cast<size_t>(listIndex) * sizeof(ImDrawIdx), list.IdxBuffer.Data,
               static_cast<size_t>(list.IdxBuffer.Size) * sizeof(ImDrawIdx));
        for (const ImDrawCmd& command : list.CmdBuffer)
        {
            if (command.UserCallback || command.ElemCount == 0)
                continue;
            // With the display at x = 100 and a scale of 2, a clip edge at 110 becomes pixel 20.
            // Clamping to the target also keeps negative values out of the unsigned casts below,
            // and what ends up empty is skipped.
            const float left = std::max((command.ClipRect.x - origin.x) * scale.x, 0.0f);
            const float top = std::max((command.ClipRect.y - origin.y) * scale.y, 0.0f);
            const float right = std::min((command.ClipRect.z - origin.x) * scale.x, static_cast<float>(width));
            const float bottom = std::min((command.ClipRect.w - origin.y) * scale.y, static_cast<float>(height));
            if (right <= left || bottom <= top)
                continue;
            GpuTexture* texture = mFontTexture;
            if (command.TextureId)
            {
                // Without a resolver the TextureId must itself be a GpuTexture pointer. With one,
                // a null answer skips the command instead of falling back to the font.
                texture = mResolver ? mResolver(command.TextureId) : static_cast<GpuTexture*>(command.TextureId);
                if (!texture)
                    continue;
            }
            if (!texture)
            {
                if (!mReportedMissingFont)
                    VEL_LOG(kLogError, "Dear ImGui draws with its font texture, which the renderer was not given");
                mReportedMissingFont = true;
                continue;
            }
            const int32_t set = BindTexture(frame, frameSlot, texture);
            if (set < 0)
                continue;
            // boundSet starts at -1, which no valid set equals, so the first draw binds its
            // texture and later ones bind again on a change.
            if (set != boundSet)
            {
                cmdBindDescriptorSet(cmd, static_cast<uint32_t>(set), mTextureSet);
                boundSet = set;
            }
            cmdSetScissor(cmd, static_cast<uint32_t>(left), static_cast<uint32_t>(top),
                          static_cast<uint32_t>(right - left), static_cast<uint32_t>(bottom - top));
            // Indices count from the start of their own list, so the list's position is added
            // here. If the first list has 400 vertices and 600 indices, a command of the second
            // with IdxOffset 30 and VtxOffset 0 starts at index 630 with base vertex 400.
            cmdDrawIndexed(cmd, command.ElemCount, listIndex + command.IdxOffset, listVertex + command.VtxOffset);
        }
        // Advances by the whole list even when some commands were skipped, since its geometry was
        // copied in full.
        listVertex += static_cast<uint32_t>(list.VtxBuffer.Size);
        listIndex += static_cast<uint32_t>(list.IdxBuffer.Size);
    }
}

}  // namespace vel
