// The renderer's device and frames over the GPU layer (Platform/Gpu): one OpenGL context on the
// game window, handed between the main thread and the render thread under the render lock.
#include "Code/Rendering/ForgeRenderer.h"

#include "Code/Debug/ConfigOptions.h"
#include "Linux/Code/MessageBox.h"
#include "Platform/Gpu/GpuDevice.h"
#include "Platform/Gpu/GpuSwapChain.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Mutex.h"

#include <atomic>
#include <cstdio>

namespace vel
{
namespace
{
GpuDevice sDevice;
GpuSwapChain sSwapChain;
Mutex sRenderLock;
bool sExited = true;
uint32_t sBackBufferWidth = 0;
uint32_t sBackBufferHeight = 0;
std::atomic<uint32_t> sFrameIndex{0};

// The context on the calling thread for one main-thread operation, under the render lock.
class MainThreadContext
{
public:
    MainThreadContext() : mLock(sRenderLock) { mCurrent = sDevice.IsInitialised() && sDevice.MakeCurrent(); }
    ~MainThreadContext()
    {
        if (mCurrent)
            sDevice.ReleaseCurrent();
    }
    MainThreadContext(const MainThreadContext&) = delete;
    MainThreadContext& operator=(const MainThreadContext&) = delete;

    bool IsCurrent() const { return mCurrent; }

private:
    MutexLock mLock;
    bool mCurrent = false;
};

void OnRendererCreationFailed(bool rendererMissing)
{
    if (ConfigOptions::GraphicsAdapter != "AUTO")
    {
        VEL_LOG(kLogInfo, "Reverting GPU adapter to AUTO");
        ShowErrorMessageBox("Renderer creation failed with the selected GPU, reverting GPU selection back to AUTO. "
                            "Please restart the App.",
                            "GPU Selection Error");
        ConfigOptions::GraphicsAdapter = "AUTO";
    }
    else if (ConfigOptions::DebugApiValidation)
    {
        ShowErrorMessageBox("Renderer creation failed, /DebugApiValidation detected, please make sure Graphics "
                            "Diagnostic Tools are installed and minimum system requirements are met.",
                            "Renderer Creation Error");
    }
    else if (rendererMissing)
    {
        ShowErrorMessageBox("Failed to meet minimum system requirements. Cannot run the app.", "Fatal Error");
    }
    else
    {
        ShowErrorMessageBox("Renderer creation failed.", "Renderer Creation Error");
    }
}
}  // namespace

bool ForgeRenderer::InitForgeRenederer(const char* appName, SDL_Window* window)
{
    sRenderLock.Init(Mutex::kDefaultSpinCount, "gRenderLock");
    MutexLock lock(sRenderLock);
    if (!sDevice.Init(window))
    {
        OnRendererCreationFailed(true);
        return false;
    }
    VEL_LOG(kLogInfo, "Name of selected gpu: %s", sDevice.GetAdapterInfo().mName.c_str());
    sDevice.ReleaseCurrent();
    SetRenderer(&sDevice);
    sExited = false;
    return true;
}

bool ForgeRenderer::Load(uint32_t width, uint32_t height, bool vsync, SDL_Window* window, uint32_t swapWidth,
                         uint32_t swapHeight, bool keepSwapChain)
{
    VEL_LOG(kLogInfo, "Enter %s %s:%d", "vel::ForgeRenderer::Load", __FILE__, __LINE__);
    MainThreadContext context;
    bool loaded = false;
    if (!context.IsCurrent())
    {
        VEL_LOG(kLogError, "The renderer has no device to load");
    }
    else
    {
        uint32_t imageWidth = swapWidth != 0 ? swapWidth : width;
        uint32_t imageHeight = swapHeight != 0 ? swapHeight : height;
        if (keepSwapChain && sSwapChain.IsInitialised())
            loaded = sSwapChain.Resize(imageWidth, imageHeight);
        else
        {
            sSwapChain.Shutdown();
            loaded = sSwapChain.Init(sDevice, imageWidth, imageHeight, vsync);
        }
        if (loaded)
        {
            sBackBufferWidth = sSwapChain.GetWidth();
            sBackBufferHeight = sSwapChain.GetHeight();
        }
    }
    VEL_LOG(kLogInfo, "Exit %s", "vel::ForgeRenderer::Load");
    return loaded;
}

void ForgeRenderer::Resize(uint32_t width, uint32_t height, bool vsync, SDL_Window* window, uint32_t swapWidth,
                           uint32_t swapHeight)
{
    MainThreadContext context;
    if (!context.IsCurrent() || !sSwapChain.IsInitialised())
        return;
    sSwapChain.SetVSync(vsync);
    if (sSwapChain.Resize(swapWidth != 0 ? swapWidth : width, swapHeight != 0 ? swapHeight : height))
    {
        sBackBufferWidth = sSwapChain.GetWidth();
        sBackBufferHeight = sSwapChain.GetHeight();
    }
}

void ForgeRenderer::Unload(bool keepSwapChain)
{
    MainThreadContext context;
    if (context.IsCurrent() && !keepSwapChain)
        sSwapChain.Shutdown();
}

void ForgeRenderer::Exit()
{
    if (sExited || IsLoaded())
    {
        VEL_LOG(kLogError, "ForgeRenderer exit called twice.");
        return;
    }
    MutexLock lock(sRenderLock);
    SetRenderer(nullptr);
    // The device goes with its context current here, so its objects are released with it.
    sDevice.MakeCurrent();
    sDevice.Shutdown();
    sExited = true;
}

bool ForgeRenderer::IsLoaded()
{
    return sSwapChain.IsInitialised();
}

bool ForgeRenderer::CmdRecord_BeginFrame()
{
    sRenderLock.Acquire();
    if (!sDevice.IsInitialised() || !sSwapChain.IsInitialised() || !sDevice.MakeCurrent())
    {
        sRenderLock.Release();
        return false;
    }
    sSwapChain.BindImage(sSwapChain.AcquireNextImage());
    return true;
}

void ForgeRenderer::CmdRecord_Clear(float red, float green, float blue, float alpha, bool clearColor, bool clearDepth,
                                    bool clearSecond)
{
    if (clearColor)
        sSwapChain.Clear(red, green, blue, alpha);
}

void ForgeRenderer::CmdRecord_EndFrame()
{
    sSwapChain.Present(sSwapChain.GetImageIndex());
    sDevice.ReleaseCurrent();
    sRenderLock.Release();
}

uint64_t ForgeRenderer::GetPresentCount()
{
    return sSwapChain.GetPresentCount();
}

void ForgeRenderer::GetBackBufferSize(uint32_t& width, uint32_t& height)
{
    width = sBackBufferWidth;
    height = sBackBufferHeight;
}

void ForgeRenderer::GetGpuDescription(std::string& description)
{
    if (!sDevice.IsInitialised())
    {
        description = "uninitialized";
        return;
    }
    const GpuAdapterInfo& adapter = sDevice.GetAdapterInfo();
    char text[512];
    snprintf(text, sizeof(text), "%s (vendor id: 0x%04x   model id: 0x%04x   rev: %s)", adapter.mName.c_str(),
             adapter.mVendorId, adapter.mModelId, adapter.mVersion.c_str());
    description = text;
}

void ForgeRenderer::AdvanceFrameIndex()
{
    sFrameIndex.store((sFrameIndex.load() + 1) % 3);
}

uint32_t ForgeRenderer::GetFrameIndex()
{
    return sFrameIndex.load();
}

}  // namespace vel
