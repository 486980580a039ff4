/*
 * Guards the calls into GameAnalyticsService with two flags shared by the whole class, so callers
 * need not ask whether analytics is running. Initialize must come before StartSession, while
 * Update and EndSession quietly do nothing without it.
 */
#include "Code/Platform/PlatformAnalytics.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Players/ProgressManager.h"
#include "Linux/Code/GameAnalyticsService.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{
bool sInitialized = false;
bool sDisabled = false;
}  // namespace

LeastFormCallRecorder PlatformAnalytics::sCallRecorder;

void PlatformAnalytics::Initialize(LaunchPlatform launchPlatform, bool scriptsModified)
{
    // Disabling before this point means the service is never started, and Shutdown then has
    // nothing to stop.
    if (sDisabled)
        return;
    VEL_LOG(kLogInfo, "Initializing Analytics");
    if (sInitialized)
    {
        VEL_REPORT("!INITIALIZED", nullptr, "PlatformAnalytics service already initialized");
        return;
    }
    sInitialized = true;
    GameAnalyticsService::Initialize(launchPlatform, scriptsModified);
    VEL_LOG(kLogInfo, "Done initializing Analytics");
}

void PlatformAnalytics::StartSession()
{
    if (sCallRecorder)
        sCallRecorder("StartSession");
    if (sDisabled)
        return;
    if (!sInitialized)
    {
        VEL_REPORT("INITIALIZED", nullptr, "PlatformAnalytics is not initialized");
        return;
    }
    GameAnalyticsService::QueueStartSession();
}

void PlatformAnalytics::Update(float dt)
{
    if (!sDisabled && sInitialized)
        GameAnalyticsService::Update(dt);
}

void PlatformAnalytics::EndSession()
{
    if (sCallRecorder)
        sCallRecorder("EndSession");
    if (!sDisabled && sInitialized)
        GameAnalyticsService::QueueEndSession();
}

void PlatformAnalytics::Shutdown()
{
    // The disabled flag is not asked here: a facade silenced after Initialize still has a running
    // service to shut down.
    if (sInitialized)
        GameAnalyticsService::Shutdown();
    sInitialized = false;
    sDisabled = false;
}

void PlatformAnalytics::Disable()
{
    // The session has to end before the flag is set, because EndSession forwards nothing once it
    // is.
    EndSession();
    sDisabled = true;
}

void PlatformAnalytics::SendSaveFile(const std::string& saveName)
{
    if (ConfigOptions::UseAnalytics && ConfigOptions::SaveCollectionRate >= 1 && !ProgressManager::sDebugToolsUsed)
        GameAnalyticsService::QueueSaveUpload(saveName);
}

bool PlatformAnalytics::IsInitialized()
{
    return sInitialized;
}

bool PlatformAnalytics::IsDisabled()
{
    return sDisabled;
}

}  // namespace vel
