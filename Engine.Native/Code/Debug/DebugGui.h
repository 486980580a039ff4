#pragma once
// The debug GUI: the Dear ImGui and ImPlot set-up of the debug tools, and the debug text buffer.
//
// Least form: the debug GUI is not built yet; the calls report through sDebugGuiCallRecorder
// (see Debug/LeastForm.h) under their own names.
#include "Debug/LeastForm.h"

namespace vel
{

// Releases the memory of the debug text buffer.
void ReleaseDebugTextBuffer();

namespace DebugGui2
{
// Shuts the window back end down and destroys the ImGui and ImPlot contexts.
void Shutdown();
}  // namespace DebugGui2

extern LeastFormCallRecorder sDebugGuiCallRecorder;

}  // namespace vel
