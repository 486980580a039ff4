#include "Debug/DebugGui.h"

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
