/*
 * Keeps one process-wide flag for whether a session is open, set by StartSession and cleared by
 * EndSession or Shutdown, and reports those calls and Initialize through ReportLeastFormCall.
 */
#include "Linux/Code/PlatformAnalytics.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{
namespace
{
// A flag, not a count: after two StartSession calls, one EndSession already makes IsSessionActive
// false.
bool sSessionActive = false;
}  // namespace

void PlatformAnalytics::Initialize(LaunchPlatform launchPlatform, bool scriptsModified)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The analytics client", "Initialize");
}

void PlatformAnalytics::StartSession()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The analytics client", "StartSession");
    sSessionActive = true;
}

void PlatformAnalytics::EndSession()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The analytics client", "EndSession");
    sSessionActive = false;
}

void PlatformAnalytics::Update(float dt)
{
}

void PlatformAnalytics::Shutdown()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The analytics client", "Shutdown");
    // Covers a Shutdown without a preceding EndSession, which would otherwise leave the session
    // reading as active.
    sSessionActive = false;
}

bool PlatformAnalytics::IsSessionActive()
{
    return sSessionActive;
}

}  // namespace vel
