#include "Support/HeadlessRenderer.h"

#include "Code/Rendering/DrawManager.h"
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
std::string ShaderFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return (program.parent_path().parent_path() / "Content/Shaders/D3D12/bin/").string();
}
}  // namespace

bool HeadlessRenderer::Start(uint32_t width, uint32_t height, const char* videoDriver, bool fullSizeEffectBuffers)
{
    Stop();
    mPreviousShaderDirectory = FileSystem::GetResourceDirectory(kResourceShaderBinaries);
    mShaderDirectorySet = true;
    FileSystem::SetResourceDirectory(kResourceShaderBinaries, ShaderFolder());
    gEffectBufferSizes = EffectBufferSizes();
    if (!fullSizeEffectBuffers)
    {
        for (uint64_t& size : gEffectBufferSizes.m2DVertexBytes)
            size = kSmallVertexBytes;
        gEffectBufferSizes.mModelVertexBytes = kSmallVertexBytes;
        gEffectBufferSizes.mIndexBytes = kSmallIndexBytes;
    }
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
    mStarted = true;
    if (!ForgeRenderer::Load(width, height, false, mWindow.GetSdlWindow(), 0, 0, false))
    {
        Stop();
        return false;
    }
    mOwnsTextureHandles = !TextureHandleManager::IsInitialized();
    if (mOwnsTextureHandles)
        TextureHandleManager::Init();
    DrawManager::Load();
    return true;
}

void HeadlessRenderer::Stop()
{
    if (mStarted)
        DrawManager::Exit();
    if (mOwnsTextureHandles)
        TextureHandleManager::Exit();
    mOwnsTextureHandles = false;
    mStarted = false;
    mWindow.Destroy();
    mRasteriserThreads.reset();
    mDriver.reset();
    gEffectBufferSizes = EffectBufferSizes();
    if (mShaderDirectorySet)
        FileSystem::SetResourceDirectory(kResourceShaderBinaries, mPreviousShaderDirectory);
    mShaderDirectorySet = false;
}

void HeadlessRenderer::RunFrame()
{
    if (ForgeRenderer::CmdRecord_BeginFrame())
        ForgeRenderer::CmdRecord_EndFrame();
}

}  // namespace vel::test
