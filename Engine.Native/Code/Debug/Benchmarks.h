#pragma once
// The "Benchmarks" window: container measurements run inside the game.
//
// Least form: the debug tools are not built yet; drawing reports through
// sBenchmarksCallRecorder (see Debug/LeastForm.h): "DrawBenchmarksWindow".
#include "Code/Debug/LeastForm.h"

namespace vel
{

void DrawBenchmarksWindow();

extern LeastFormCallRecorder sBenchmarksCallRecorder;

}  // namespace vel
