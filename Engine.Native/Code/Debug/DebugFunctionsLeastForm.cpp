// Stand-ins of the developer commands until the debug tools are built: a command does nothing and
// is reported through DebugFunctions::sCallRecorder under its name.
#include "Code/Debug/DebugFunctions.h"

namespace vel
{
namespace DebugFunctions
{

LeastFormCallRecorder sCallRecorder;

void WipeProgressAndRestartCurrentMap()
{
    ReportLeastFormCall(sCallRecorder, "The debug tools", "WipeProgressAndRestartCurrentMap");
}

}  // namespace DebugFunctions
}  // namespace vel
