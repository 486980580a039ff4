#include "Code/RenderThread.h"

#include "Code/App.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderCommands.h"
#include "Linux/Code/MessageBox.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Thread.h"

#include <cstdio>
#include <exception>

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

void ReportLostDevice(const char* reason)
{
    ConfigOptions::ValidCheckpoint = true;
    ProgressManager::SaveValidCheckpoint(ProfileManager::sCurrentProfileName, true);
    char message[kMessageBytes];
    snprintf(message, sizeof(message),
             "Crash Details: %s\nIf the issue persists, please visit please see our Technical Support FAQ at: %s.",
             reason, kSupportFaqAddress);
    VEL_LOG(kLogError, "Connection from your graphics device was lost! %s", message);
    ShowMessageBox(message, kLostDeviceCaption, MessageBoxKind::Error);
}

// One frame into the renderer; false after a lost device.
bool RenderFrame()
{
    try
    {
        DrawManager::Finish();
        return true;
    }
    catch (const char* text)
    {
        ReportLostDevice(text);
    }
    catch (const std::exception& error)
    {
        ReportLostDevice(error.what());
    }
    return false;
}
}  // namespace

void RenderThreadMain(App* app)
{
    JobSystem::RegisterThread();
    Thread::SetCurrentThreadName("RenderThread");
    bool presented = false;
    for (;;)
    {
        ProfileZone zone;
        ProfileZone::Begin(zone, "Render", __FILE__, __LINE__);
        if (!WaitForFrame(*app))
            break;
        if (!RenderFrame())
        {
            app->Quit();
            break;
        }
        if (!presented && ForgeRenderer::GetPresentCount() > 0)
        {
            presented = true;
            VEL_LOG(kLogInfo, "Render thread presented its first frame");
        }
        RenderCommands::FinishRead(false);
        if (!app->IsRunning())
            break;
        RenderCommands::FinallyDisposeBinks();
        RenderCommands::DisposeTextures();
        PerfDash::EndFrame(1);
    }
    VEL_LOG(kLogInfo, "renderThread exit");
    VEL_LOG(kLogInfo, "Frames presented: %llu", static_cast<unsigned long long>(ForgeRenderer::GetPresentCount()));
    app->Quit();
    RenderCommands::FinishRead(true);
}

}  // namespace vel
