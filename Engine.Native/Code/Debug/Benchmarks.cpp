#include "Code/Debug/Benchmarks.h"

namespace vel
{

LeastFormCallRecorder sBenchmarksCallRecorder;

void DrawBenchmarksWindow()
{
    ReportLeastFormCall(sBenchmarksCallRecorder, "The benchmarks window", "DrawBenchmarksWindow");
}

}  // namespace vel
