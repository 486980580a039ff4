#pragma once
// The analytics facade the engine calls: session start, heartbeat and end, the save upload, and a
// one-way switch that silences it. It forwards to the platform's analytics client
// (Linux/Code/GameAnalyticsService.h), which does its network and file work on the loading
// scheduler. Main thread only.
//
// Two flags: initialised (Initialize, once per run) and disabled (Disable, for the rest of the
// run). While disabled every call does nothing except Shutdown and SendSaveFile. Shutdown returns
// the facade to its start: both flags clear.
#include "Code/Debug/LeastForm.h"
#include "Linux/Code/LaunchPlatform.h"

#include <string>

namespace vel
{

class PlatformAnalytics
{
public:
    // `scriptsModified` marks the build as modified in every event. A second call before
    // Shutdown is reported and ignored.
    static void Initialize(LaunchPlatform launchPlatform, bool scriptsModified);
    // Reported and ignored before Initialize.
    static void StartSession();
    static void Update(float dt);
    static void EndSession();
    // After the loading scheduler has stopped: no session job may run any more.
    static void Shutdown();
    // Ends the session and silences the facade for the rest of the run.
    static void Disable();
    // Uploads the save `saveName` (relative to the save folder) for a sampled share of players,
    // when UseAnalytics is on, SaveCollectionRate is at least 1 and no debug tool touched the run.
    static void SendSaveFile(const std::string& saveName);

    static bool IsInitialized();
    static bool IsDisabled();

    // Sees "StartSession" and "EndSession" for every call, before the flags are looked at: the
    // seam through which the screens that start and end sessions are observed.
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
