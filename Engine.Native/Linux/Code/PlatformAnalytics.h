#pragma once
// The analytics client. Present so far: its life and session entry points, which send nothing
// until the analytics transport exists; the application calls them in their places. Main thread.
#include "Linux/Code/LaunchPlatform.h"

namespace vel
{

class PlatformAnalytics
{
public:
    // `scriptsModified` marks the build as modified in every event.
    static void Initialize(LaunchPlatform launchPlatform, bool scriptsModified);
    static void StartSession();
    static void EndSession();
    static void Update(float dt);
    static void Shutdown();
    static bool IsSessionActive();
};

}  // namespace vel
