// The Dear ImGui pass: the debug interface drawn over the frame's swap-chain image at the end of
// the frame, from the draw data copied when the frame was recorded.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Rendering/ForgeRendererGlobals.h"
#include "Platform/Gpu/GpuCommandBuffer.h"
#include "Platform/Gpu/GpuImGuiRenderer.h"
#include "Platform/Gpu/GpuSwapChain.h"
#include "Platform/Os/Log.h"

#include <imgui.h>

#include <vector>

namespace vel
{
namespace
{
constexpr const char* kImGuiVertexShaderFile = "ImGui.vert";
constexpr const char* kImGuiFragmentShaderFile = "ImGui.frag";
constexpr const char* kImGuiBackendName = "vel_gpu_imgui";

GpuImGuiRenderer sImGuiPass;
// Making the pass failed since the last Load: it is not tried again until the next one.
bool sImGuiPassFailed = false;

// The font atlas the font texture was made from.
struct UploadedAtlas
{
    const ImFontAtlas* mAtlas = nullptr;
    const void* mPixels = nullptr;
    int mWidth = 0;
    int mHeight = 0;
};
UploadedAtlas sUploadedAtlas;

// The pass's texture ids are the engine's texture objects (ForgeRenderer::GetImGuiTextureId).
GpuTexture* ResolveImGuiTexture(void* textureId)
{
    const auto* texture = static_cast<const ForgeTexture*>(textureId);
    return texture->mPoolIndex != -1 ? texture->GetTextureResource() : nullptr;
}

// The render targets the frame's commands sample move to the shader-resource state before the
// pass binds its own target.
void PrepareImGuiTextures(GpuCmd* cmd, const ImDrawData& drawData)
{
    for (int i = 0; i < drawData.CmdListsCount; ++i)
        for (const ImDrawCmd& command : drawData.CmdLists[i]->CmdBuffer)
        {
            auto* texture = static_cast<ForgeTexture*>(command.TextureId);
            if (texture && texture->mPoolIndex != -1 && texture->GetTextureResource())
                ForgeRenderer::TransitionToShaderResource(cmd, texture);
        }
}

bool EnsureImGuiPass(GpuImageFormat colorFormat)
{
    if (sImGuiPass.IsInitialised())
        return true;
    if (sImGuiPassFailed)
        return false;
    std::vector<char> vertex;
    std::vector<char> fragment;
    GpuImGuiRenderer::ShaderSources sources;
    if (ReadShaderFile(kImGuiVertexShaderFile, vertex) && ReadShaderFile(kImGuiFragmentShaderFile, fragment))
    {
        sources.mVertex = vertex.data();
        sources.mVertexSize = static_cast<uint32_t>(vertex.size());
        sources.mFragment = fragment.data();
        sources.mFragmentSize = static_cast<uint32_t>(fragment.size());
    }
    else
    {
        VEL_LOG(kLogError, "The Dear ImGui pass has no shaders: %s and %s could not be read", kImGuiVertexShaderFile,
                kImGuiFragmentShaderFile);
    }
    sImGuiPassFailed = !sources.mVertex || !sImGuiPass.Init(gRenderer, sources, colorFormat, kFrameSlots);
    sImGuiPass.SetTextureResolver(ResolveImGuiTexture);
    return !sImGuiPassFailed;
}

// The current context's font atlas becomes the font texture when it is new or has changed. An
// atlas with only alpha texels is widened to white texels of that alpha.
void UpdateImGuiFontTexture()
{
    if (!ImGui::GetCurrentContext())
        return;
    const ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    const void* pixels = atlas ? (atlas->TexPixelsRGBA32 ? static_cast<const void*>(atlas->TexPixelsRGBA32)
                                                         : static_cast<const void*>(atlas->TexPixelsAlpha8))
                               : nullptr;
    if (!pixels || atlas->TexWidth <= 0 || atlas->TexHeight <= 0)
        return;
    const UploadedAtlas current{atlas, pixels, atlas->TexWidth, atlas->TexHeight};
    if (sImGuiPass.HasFontTexture() && current.mAtlas == sUploadedAtlas.mAtlas &&
        current.mPixels == sUploadedAtlas.mPixels && current.mWidth == sUploadedAtlas.mWidth &&
        current.mHeight == sUploadedAtlas.mHeight)
        return;
    const auto width = static_cast<uint32_t>(atlas->TexWidth);
    const auto height = static_cast<uint32_t>(atlas->TexHeight);
    bool uploaded = false;
    if (atlas->TexPixelsRGBA32)
    {
        uploaded = sImGuiPass.SetFontTexture(reinterpret_cast<const uint8_t*>(atlas->TexPixelsRGBA32), width, height);
    }
    else
    {
        std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 255);
        for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i)
            rgba[i * 4 + 3] = atlas->TexPixelsAlpha8[i];
        uploaded = sImGuiPass.SetFontTexture(rgba.data(), width, height);
    }
    sUploadedAtlas = uploaded ? current : UploadedAtlas();
}
}  // namespace

void ReleaseImGuiPass()
{
    sImGuiPass.Exit();
    sImGuiPassFailed = false;
    sUploadedAtlas = UploadedAtlas();
}

void ForgeRenderer::InitImGuiBackend()
{
    if (!ImGui::GetCurrentContext())
        return;
    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = kImGuiBackendName;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

void* ForgeRenderer::GetImGuiTextureId(ForgeTexture* texture)
{
    if (!texture || texture->mPoolIndex == -1 || texture->mTextureType == ForgeTextureType::TEXTURE_3D ||
        texture->mTextureType == ForgeTextureType::TEXTURE_MAX)
        return nullptr;
    return texture;
}

void ForgeRenderer::RenderImGui(ImDrawData* drawData, uint32_t viewportCount)
{
    if (viewportCount == 0 || !drawData || drawData->CmdListsCount == 0 || gExited)
        return;
    MutexLock lock(gRenderLock);
    if (!gFrameBegun || !pSwapChain)
        return;
    GpuRenderTarget* image = pSwapChain->GetRenderTarget(gFrameIndex);
    if (!image || !EnsureImGuiPass(image->mFormat))
        return;
    UpdateImGuiFontTexture();
    GpuCmd* cmd = GetFrameCmd();
    if (gBreadcrumbsEnabled)
        RecordBreadcrumb(cmd, kBreadcrumbImGuiBegin);
    PrepareImGuiTextures(cmd, *drawData);
    TransitionRenderTarget(cmd, image, GpuResourceState::RenderTarget);
    // The scene stays: the pass draws over what the frame left in the image.
    GpuLoadActionsDesc actions;
    actions.mLoadActionsColor[0] = GpuLoadAction::Load;
    cmdBindRenderTargets(cmd, 1, &image, nullptr, &actions);
    sImGuiPass.Render(cmd, *drawData, image->mWidth, image->mHeight, gFrameIndex);
    cmdBindRenderTargets(cmd, 0, nullptr, nullptr, nullptr);
    TransitionRenderTarget(cmd, image, GpuResourceState::Present);
    gPresentPending = true;
    if (gBreadcrumbsEnabled)
        RecordBreadcrumb(cmd, kBreadcrumbImGuiEnd);
}

}  // namespace vel
