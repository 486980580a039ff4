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
