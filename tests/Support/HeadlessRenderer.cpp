#include "Support/HeadlessRenderer.h"

#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"

namespace vel::test
{

bool HeadlessRenderer::Start(uint32_t width, uint32_t height, const char* videoDriver)
{
    Stop();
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
    DrawManager::Load();
    return true;
}

void HeadlessRenderer::Stop()
{
    if (mStarted)
        DrawManager::Exit();
    mStarted = false;
    mWindow.Destroy();
    mRasteriserThreads.reset();
    mDriver.reset();
}

void HeadlessRenderer::RunFrame()
{
    if (ForgeRenderer::CmdRecord_BeginFrame())
        ForgeRenderer::CmdRecord_EndFrame();
}

}  // namespace vel::test
