// Stand-ins of the debug GUI's set-up and text buffer until the debug tools are built: there is no
// text buffer to release and no ImGui or ImPlot context to destroy, so both calls only report
// through sDebugGuiCallRecorder ("ReleaseDebugTextBuffer", "DebugGui2::Shutdown").
#include "Code/Debug/DebugGui.h"

namespace vel
{

LeastFormCallRecorder sDebugGuiCallRecorder;

void ReleaseDebugTextBuffer()
{
    ReportLeastFormCall(sDebugGuiCallRecorder, "The debug GUI", "ReleaseDebugTextBuffer");
}

namespace DebugGui2
{

void Shutdown()
{
    ReportLeastFormCall(sDebugGuiCallRecorder, "The debug GUI", "DebugGui2::Shutdown");
}

}  // namespace DebugGui2
}  // namespace vel
