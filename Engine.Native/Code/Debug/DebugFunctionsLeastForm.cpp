// Stand-ins of the developer commands until the debug tools are built: a command does nothing and
// is reported through DebugFunctions::sCallRecorder under its name. A call by name runs nothing but
// "ToogleDrawSortingIssues" (the draw-sort panel's toggle), so it answers false and reports
// "CallByName <name>".
#include "Code/Debug/DebugFunctions.h"
#include "Code/World/WorldDebug.h"

#include <string>

namespace vel
{
namespace DebugFunctions
{

LeastFormCallRecorder sCallRecorder;

void WipeProgressAndRestartCurrentMap()
{
    ReportLeastFormCall(sCallRecorder, "The debug tools", "WipeProgressAndRestartCurrentMap");
}

bool CallByName(const char* name)
{
    // The draw-sort panel's toggle is the one command that exists already.
    if (name != nullptr && std::string(name) == "ToogleDrawSortingIssues")
    {
        sShowDebugSort = !sShowDebugSort;
        return true;
    }
    ReportLeastFormCall(sCallRecorder, "The debug tools", std::string("CallByName ") + (name != nullptr ? name : ""));
    return false;
}

}  // namespace DebugFunctions
}  // namespace vel
