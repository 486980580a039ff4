/*
 * Builds a hidden window, the renderer, the texture handle table and the draw manager, in that
 * order, after replacing the process-wide settings they depend on: three resource directories, two
 * environment variables and the effect buffer sizes. Flags record how far Start got, so Stop
 * serves both as normal shutdown and as the clean-up of a Start that failed half-way.
 * ClearSwapChain and RunFrame then work through the static ForgeRenderer interface and need a
 * successful Start before them.
 */
#include "Support/HeadlessRenderer.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Matrix4.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/ShaderEffect.h"
#include "Platform/Os/FileSystem.h"

#include <filesystem>
#include <system_error>

namespace vel::test
{

namespace
{
constexpr uint64_t kSmallVertexBytes = 64 * 1024;
constexpr uint64_t kSmallIndexBytes = 32 * 1024;

// Test programs live one folder below the build folder, which holds the link to the content.
std::string ContentFolder(const char* relative)
{
    // With the error code a failed read gives an empty path instead of an exception, and the
    // result is then relative to the working directory.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // A program at /b/tests/prog asking for "GR2" gets /b/Content/GR2.
    return (program.parent_path().parent_path() / "Content" / relative).string();
}
}  // namespace

bool HeadlessRenderer::Start(uint32_t width, uint32_t height, const char* videoDriver, bool fullSizeEffectBuffers)
{
    // Without this a second Start would save the test directories as the previous ones, and the
    // real ones would be lost.
    Stop();
    mPreviousShaderDirectory = FileSystem::GetResourceDirectory(kResourceShaderBinaries);
    mPreviousModelDirectories[0] = FileSystem::GetResourceDirectory(kResourceOptimisedModels);
    mPreviousModelDirectories[1] = FileSystem::GetResourceDirectory(kResourceModels);
    // Tells Stop that the saved paths are real; on an object never started they are empty strings
    // that must not be written back.
    mShaderDirectorySet = true;
    FileSystem::SetResourceDirectory(kResourceShaderBinaries, ContentFolder("Shaders/D3D12/bin/"));
    // The draw manager's start loads the fallback model from the demo content.
    FileSystem::SetResourceDirectory(kResourceOptimisedModels, ContentFolder("GR2/_Optimized"));
    FileSystem::SetResourceDirectory(kResourceModels, ContentFolder("GR2"));
    // Defaults first, so that sizes a test changed earlier do not carry over and the full-size
    // case needs no branch.
    gEffectBufferSizes = EffectBufferSizes();
    if (!fullSizeEffectBuffers)
    {
        for (uint64_t& size : gEffectBufferSizes.m2DVertexBytes)
            size = kSmallVertexBytes;
        gEffectBufferSizes.mModelVertexBytes = kSmallVertexBytes;
        gEffectBufferSizes.mIndexBytes = kSmallIndexBytes;
    }
    // SDL reads this when its video part starts, so it must be set before the window is made. A
    // null driver name removes the variable.
    mDriver.emplace("SDL_VIDEODRIVER", videoDriver);
    // Mesa's rasteriser threads can leave the process in a state that crashes LeakSanitizer's
    // exit scan; small frames rasterise as well on the drawing thread. Mesa reads the setting when
    // its driver loads.
    mRasteriserThreads.emplace("LP_NUM_THREADS", "0");
    WindowSettings settings;
    settings.mTitle = "Headless renderer";
    settings.mWidth = width;
    settings.mHeight = height;
    settings.mHidden = true;
    if (!mWindow.Create(settings) || !ForgeRenderer::InitForgeRenederer("Headless renderer", mWindow.GetSdlWindow()))
    {
        Stop();
        return false;
    }
    // Set before Load, so a Load that fails still goes through DrawManager::Exit in Stop.
    mStarted = true;
    if (!ForgeRenderer::Load(width, height, false, mWindow.GetSdlWindow(), 0, 0, false))
    {
        Stop();
        return false;
    }
    // Asked before Init: a table that already exists belongs to someone else, and Stop must leave
    // it running.
    mOwnsTextureHandles = !TextureHandleManager::IsInitialized();
    if (mOwnsTextureHandles)
        TextureHandleManager::Init();
    DrawManager::Load();
    return true;
}

void HeadlessRenderer::Stop()
{
    // Taken down in the reverse of Start's order: draw manager, handle table, window, then the
    // environment.
    if (mStarted)
        DrawManager::Exit();
    if (mOwnsTextureHandles)
        TextureHandleManager::Exit();
    mOwnsTextureHandles = false;
    mStarted = false;
    mWindow.Destroy();
    mRasteriserThreads.reset();
    mDriver.reset();
    // Back to the defaults, not to a saved copy: sizes set before Start are not kept.
    gEffectBufferSizes = EffectBufferSizes();
    if (mShaderDirectorySet)
    {
        FileSystem::SetResourceDirectory(kResourceShaderBinaries, mPreviousShaderDirectory);
        FileSystem::SetResourceDirectory(kResourceOptimisedModels, mPreviousModelDirectories[0]);
        FileSystem::SetResourceDirectory(kResourceModels, mPreviousModelDirectories[1]);
    }
    // Cleared so that another Stop does not overwrite directories set since.
    mShaderDirectorySet = false;
}

void HeadlessRenderer::ClearSwapChain(float red, float green, float blue, float alpha)
{
    // A quad of the blank texture, alpha-blended: it leaves the cleared pixels as they are.
    static RenderMeshVertex sVertices[4] = {};
    static const float kCorners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
    RenderTarget2D* target = ForgeRenderer::GetSwapChainTarget();
    if (!target)
        return;
    for (uint32_t i = 0; i < 4; ++i)
    {
        sVertices[i] = RenderMeshVertex{};
        // On a 64 x 48 target the corners become (0,0), (64,0), (64,48) and (0,48), covering the
        // whole viewport under the identity transform.
        sVertices[i].mPosition[0] = kCorners[i][0] * static_cast<float>(target->mWidth);
        sVertices[i].mPosition[1] = kCorners[i][1] * static_cast<float>(target->mHeight);
        sVertices[i].mPosition[3] = 1.0f;
        sVertices[i].mColor = 0xFFFFFFFFu;
    }
    // Static, like the vertices, so both outlive the call; the next call rewrites them.
    static RenderMesh sMesh;
    sMesh.mVertices = sVertices;
    sMesh.mVertexCount = 4;
    sMesh.mIndices = RenderMesh::sQuadIndices;
    sMesh.mIndexCount = 6;
    sMesh.mTexture = ForgeRenderer::BLANK_TEXTURE_PTR;

    // Switched off only while this batch is recorded. The early return above comes before the
    // change, so the flag is put back on each path.
    const bool blit = ConfigOptions::UseSwapchainBlit;
    ConfigOptions::UseSwapchainBlit = false;
    ForgeRenderer::SetRenderTargets(target, nullptr, nullptr);
    ForgeRenderer::SetViewport(0, 0, static_cast<int32_t>(target->mWidth), static_cast<int32_t>(target->mHeight));
    ForgeRenderer::SetClearActions(1, 0, false, red, green, blue, alpha, 1.0f, 0.0f);
    ForgeRenderer::SetShaderEffect(static_cast<uint8_t>(ShaderEffectType::Blit2D));
    ForgeRenderer::SetTransform(Matrix4::Identity());
    ForgeRenderer::SetBlendState(ForgeCommonBlendState::AlphaBlend);
    ForgeRenderer::SetDepthState(ForgeCommonDepthState::None);
    ForgeRenderer::SetScissorEnabled(0);
    ForgeRenderer::AddToBatch(&sMesh, false);
    ForgeRenderer::CmdRecord_End();
    ConfigOptions::UseSwapchainBlit = blit;
}

void HeadlessRenderer::RunFrame()
{
    // A frame that did not begin must not be ended; the call then does nothing more.
    if (ForgeRenderer::CmdRecord_BeginFrame())
        ForgeRenderer::CmdRecord_EndFrame();
}

}  // namespace vel::test
