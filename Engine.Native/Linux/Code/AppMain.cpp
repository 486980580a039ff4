// The third start-up stage: the application loop around the platform application.
#include "Code/Platform/PlatformService.h"
#include "Linux/Code/ApplicationLoop.h"
#include "Linux/Code/CalyxMainApp.h"
#include "Linux/Code/HandleAssert.h"
#include "Linux/Code/StartupExports.h"

namespace vel
{

int32_t AppMain(int32_t argc, const char* const* argv)
{
    int32_t result = RunApplicationLoop(sCalyxMainApp);
    // A start that failed before the App existed leaves the platform service to stop here. A start
    // that gave up with the quit request already made was ended by it and ends as the user asked,
    // with status 0; a window that failed, or a start that failed before any quit came, keeps its
    // failure.
    if (result != 0)
    {
        PlatformService::CleanUp();
        if (result == kStartEndedByQuit)
            result = 0;
    }
    DestroyAssertLock();
    return result;
}

}  // namespace vel
