// Stand-ins of the developer commands until the debug tools are built: a command does nothing and
// is reported through DebugFunctions::sCallRecorder under its name. A call by name runs nothing, so
// it answers false and reports "CallByName <name>". The draw-sort debugger does not
// exist, so it is never open (asked every frame, so reported without a recorder).
#include "Code/Debug/DebugFunctions.h"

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

bool IsDrawSortingIssuesOpen()
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The debug tools", "IsDrawSortingIssuesOpen");
    return false;
}

bool CallByName(const char* name)
{
    ReportLeastFormCall(sCallRecorder, "The debug tools", std::string("CallByName ") + (name != nullptr ? name : ""));
    return false;
}

}  // namespace DebugFunctions
}  // namespace vel
