#pragma once
// Draws Dear ImGui draw data into a render target through the GPU layer.
//
// What it makes (Init): the program of a vertex and fragment source pair (ImGui.vert and
// ImGui.frag beside the engine's effects), a pipeline for one colour format that blends by the
// source alpha with the scissor test on and no depth, a clamping linear sampler, and per frame slot
// one uniform buffer (the projection), one vertex and one index buffer, all mapped. The font
// texture is given separately (SetFontTexture) and may be replaced.
//
// Drawing (Render): vertices are ImDrawVert (position, UV, RGBA8 colour) and indices 16-bit, as
// Dear ImGui gives them. Every command is drawn from its own index offset with its vertex offset
// as the base vertex, so a list of any length keeps 16-bit indices (the context may set
// ImGuiBackendFlags_RendererHasVtxOffset). Its clip rectangle, less the display position, becomes
// the scissor rectangle, rows counted from the top; an empty one draws nothing. A command's
// TextureId is null for the font texture; any other id is handed to the texture resolver, which
// gives the texture to bind (null: the command is not drawn), or without one names a GpuTexture of
// the device. User callbacks are not run: they belong to the thread and context that recorded
// them. A frame slot's buffers grow when a frame's geometry outgrows them; the caller renders a
// slot once per frame, and only once the GPU is done with the slot's previous frame.
//
// One thread uses a renderer; it needs a context of the device (the render context).
#include "Platform/Gpu/GpuFormat.h"

#include <cstdint>
#include <vector>

struct ImDrawData;

namespace vel
{

class GpuDevice;
struct GpuBuffer;
struct GpuCmd;
struct GpuDescriptorSet;
struct GpuPipeline;
struct GpuRootSignature;
struct GpuSampler;
struct GpuShader;
struct GpuTexture;

class GpuImGuiRenderer
{
public:
    // Distinct textures one frame slot can bind; commands beyond them are not drawn.
    static constexpr uint32_t kTexturesPerFrame = 64;

    struct ShaderSources
    {
        const char* mVertex = nullptr;
        uint32_t mVertexSize = 0;
        const char* mFragment = nullptr;
        uint32_t mFragmentSize = 0;
    };

    GpuImGuiRenderer() = default;
    ~GpuImGuiRenderer() { Exit(); }
    GpuImGuiRenderer(const GpuImGuiRenderer&) = delete;
    GpuImGuiRenderer& operator=(const GpuImGuiRenderer&) = delete;

    // False after error lines naming what could not be made; nothing is left made then.
    bool Init(GpuDevice* device, const ShaderSources& shaders, GpuImageFormat colorFormat, uint32_t frameSlots);
    // Removes everything made, the font texture included.
    void Exit();
    bool IsInitialised() const { return mPipeline != nullptr; }

    // Rows of RGBA8 texels, top first; false after an error line (the texture before stays).
    bool SetFontTexture(const uint8_t* rgba, uint32_t width, uint32_t height);
    bool HasFontTexture() const { return mFontTexture != nullptr; }

    // The owner's texture ids: turns a command's non-null TextureId into the texture to bind, or
    // null to leave the command out. Called on the rendering thread while Render records.
    using TextureResolver = GpuTexture* (*)(void* textureId);
    void SetTextureResolver(TextureResolver resolver) { mResolver = resolver; }

    // Records the draws of `drawData` on `cmd` into the bound render target of `width` x `height`
    // pixels, with the buffers of `frameSlot`.
    void Render(GpuCmd* cmd, const ImDrawData& drawData, uint32_t width, uint32_t height, uint32_t frameSlot);

private:
    struct FrameBuffers
    {
        GpuBuffer* mProjection = nullptr;
        GpuBuffer* mVertices = nullptr;
        GpuBuffer* mIndices = nullptr;
        // The textures bound this frame, by their slot in the per-batch set.
        std::vector<const GpuTexture*> mBoundTextures;
    };

    // A mapped CPU-to-GPU buffer of `size` bytes, or null.
    GpuBuffer* AddMappedBuffer(uint64_t size, uint32_t descriptors, const char* name);
    // Ensures the slot's buffers hold `vertexCount` vertices and `indexCount` indices.
    bool ReserveGeometry(FrameBuffers& frame, uint64_t vertexCount, uint64_t indexCount);
    // The per-batch set slot that binds `texture` this frame, or -1 when they are all taken.
    int32_t BindTexture(FrameBuffers& frame, uint32_t frameSlot, GpuTexture* texture);

    GpuDevice* mDevice = nullptr;
    GpuShader* mShader = nullptr;
    GpuSampler* mSampler = nullptr;
    GpuRootSignature* mRootSignature = nullptr;
    GpuPipeline* mPipeline = nullptr;
    GpuDescriptorSet* mProjectionSet = nullptr;
    GpuDescriptorSet* mTextureSet = nullptr;
    uint32_t mProjectionIndex = 0;
    uint32_t mTextureIndex = 0;
    GpuTexture* mFontTexture = nullptr;
    TextureResolver mResolver = nullptr;
    std::vector<FrameBuffers> mFrames;
    bool mReportedTextureOverflow = false;
    bool mReportedMissingFont = false;
};

}  // namespace vel
