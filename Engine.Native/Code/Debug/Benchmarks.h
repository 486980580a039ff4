#pragma once
// The "Benchmarks" window: container measurements run inside the game. The window comes with the
// debug tools; until then drawing it is a stand-in (BenchmarksLeastForm.cpp).
#include "Code/Debug/LeastForm.h"

namespace vel
{

void DrawBenchmarksWindow();

// Sees the calls of the stand-in (see Debug/LeastForm.h).
extern LeastFormCallRecorder sBenchmarksCallRecorder;

}  // namespace vel
