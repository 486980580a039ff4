// Stand-in of the "Benchmarks" window until the debug tools are built: drawing it draws nothing
// and reports through sBenchmarksCallRecorder ("DrawBenchmarksWindow").
#include "Code/Debug/Benchmarks.h"

namespace vel
{

LeastFormCallRecorder sBenchmarksCallRecorder;

void DrawBenchmarksWindow()
{
    ReportLeastFormCall(sBenchmarksCallRecorder, "The benchmarks window", "DrawBenchmarksWindow");
}

}  // namespace vel
