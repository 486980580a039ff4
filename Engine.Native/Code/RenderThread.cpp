#include "Code/RenderThread.h"

#include "Code/App.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Linux/Code/MessageBox.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <exception>
#include <mutex>
#include <optional>
#include <string>

namespace vel
{
namespace
{
constexpr const char* kLostDeviceCaption = "Connection from your graphics device was lost!";
constexpr const char* kSupportFaqAddress = "https://support.orvane.example/faq";
constexpr size_t kMessageBytes = 1024;

// Waits in short slices until a frame is ready; false once the App stopped running.
bool WaitForFrame(App& app)
{
    while (app.IsRunning())
    {
        ProfileZone zone;
        ProfileZone::BeginStall(zone, "Wait for render commands", __FILE__, __LINE__);
        if (RenderCommands::WaitCanRead(kRenderWaitMs))
            return true;
    }
    return false;
}

std::atomic<FrameRenderer> sFrameRenderer{&DrawManager::Finish};
// The frames and their time: one lock word, so a reader never pairs one frame's count with
// another's time.
std::mutex sTotalsLock;
RenderThreadTotals sTotals;
std::atomic<bool> sRenderThreadRunning{false};

// What the render thread posts for the main thread: the lost device's message, until acted on.
std::mutex sPostLock;
std::optional<std::string> sLostDeviceMessage;

void PostLostDevice(const char* reason)
{
    char message[kMessageBytes];
    snprintf(message, sizeof(message),
             "Crash Details: %s\nIf the issue persists, please visit please see our Technical Support FAQ at: %s.",
             reason, kSupportFaqAddress);
    std::lock_guard<std::mutex> lock(sPostLock);
    sLostDeviceMessage = message;
}

std::optional<std::string> TakeLostDeviceMessage()
{
    std::lock_guard<std::mutex> lock(sPostLock);
    std::optional<std::string> message = std::move(sLostDeviceMessage);
    sLostDeviceMessage.reset();
    return message;
}

// What the renderer knows of the fault goes to the log before the main thread hears of it.
void OnLostDevice(const char* reason)
{
    ForgeRenderer::DumpValidationErrors();
    PostLostDevice(reason);
}

// One frame into the renderer; false after a lost device.
bool RenderFrame()
{
    try
    {
        sFrameRenderer.load()();
        return true;
    }
    catch (const char* text)
    {
        OnLostDevice(text);
    }
    catch (const std::exception& error)
    {
        OnLostDevice(error.what());
    }
    return false;
}
}  // namespace

void RenderThreadMain(App* app)
{
    sRenderThreadRunning.store(true);
    JobSystem::RegisterThread();
    Thread::SetCurrentThreadName("RenderThread");
    bool presented = false;
    for (;;)
    {
        ProfileZone zone;
        ProfileZone::BeginRender(zone, "Render", __FILE__, __LINE__);
        if (!WaitForFrame(*app))
            break;
        bool rendered = false;
        {
            PerfTimeScope timing(1, PerfTimeId::Rendering);
            const auto start = std::chrono::steady_clock::now();
            rendered = RenderFrame();
            const auto spent = std::chrono::steady_clock::now() - start;
            std::lock_guard<std::mutex> lock(sTotalsLock);
            sTotals.mFrames++;
            sTotals.mNanoseconds +=
                static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count());
        }
        if (!rendered)
        {
            app->Quit();
            break;
        }
        if (!presented && ForgeRenderer::GetPresentCount() > 0)
        {
            presented = true;
            VEL_LOG(kLogInfo, "Render thread presented its first frame");
        }
        // The frame just presented is the one a screenshot shows.
        if (app->IsScreenshotRequested())
            app->CaptureScreenshot();
        RenderCommands::FinishRead(false);
        Profiler::Tick();
        if (!app->IsRunning())
            break;
        RenderCommands::FinallyDisposeBinks();
        RenderCommands::DisposeTextures();
        PerfDash::EndFrame(1);
    }
    VEL_LOG(kLogInfo, "renderThread exit");
    VEL_LOG(kLogInfo, "Frames presented: %llu", static_cast<unsigned long long>(ForgeRenderer::GetPresentCount()));
    // The main thread unloads and releases the renderer once this thread is done.
    ForgeRenderer::ReleaseFrameContext();
    app->Quit();
    sRenderThreadRunning.store(false);
    RenderCommands::FinishRead(true);
}

bool IsRenderThreadRunning()
{
    return sRenderThreadRunning.load();
}

bool HandleRenderThreadEvents()
{
    const std::optional<std::string> message = TakeLostDeviceMessage();
    if (!message)
        return false;
    EndedRuns::KeepAfterCrash(ProfileManager::sCurrentProfileName);
    VEL_LOG(kLogError, "Connection from your graphics device was lost! %s", message->c_str());
    ShowMessageBox(message->c_str(), kLostDeviceCaption, MessageBoxKind::Error);
    return true;
}

RenderThreadTotals GetRenderThreadTotals()
{
    std::lock_guard<std::mutex> lock(sTotalsLock);
    return sTotals;
}

void SetFrameRenderer(FrameRenderer renderer)
{
    sFrameRenderer.store(renderer ? renderer : &DrawManager::Finish);
}

}  // namespace vel
