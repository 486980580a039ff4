// The third start-up stage: the application loop around the platform application.
#include "Code/Platform/PlatformService.h"
#include "Linux/Code/ApplicationLoop.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/HandleAssert.h"
#include "Linux/Code/QuitSignals.h"
#include "Linux/Code/StartupExports.h"

namespace vel
{

int32_t AppMain(int32_t argc, const char* const* argv)
{
    int32_t result = RunApplicationLoop(sCalyxMainApp);
    // A start that failed before the App existed leaves the platform service to stop here. A start
    // that gave up because a quit signal asked it to is the end the user wanted: status 0.
    if (result != 0)
    {
        PlatformService::CleanUp();
        if (QuitSignals::IsQuitRequested())
            result = 0;
    }
    DestroyAssertLock();
    return result;
}

}  // namespace vel
