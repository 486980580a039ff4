#pragma once
// The debug GUI: the Dear ImGui and ImPlot set-up of the debug tools, the debug text buffer, and
// whether the debug GUI owns the input this frame (debug keys and the live editor ask before they
// act on keys and mouse buttons; without an ImGui context it owns nothing). The set-up and the
// text buffer come with the debug tools; until then their calls are stand-ins
// (DebugGuiLeastForm.cpp).
#include "Code/Debug/LeastForm.h"

namespace vel
{

// Releases the memory of the debug text buffer.
void ReleaseDebugTextBuffer();

// ImGui wants the mouse, and the mouse is over something that uses it: a widget that reads the
// wheel (this frame or the last), no window at all (the space between windows is ImGui's while it
// wants the mouse), or a window that takes mouse input and scrolls with the wheel.
bool DebugGuiWantsInput();
// ImGui wants text input, unless the option DebugOverlayFilterEdit is on.
bool DebugGuiWantsTextInput();
// DebugOverlayFilterEdit is on, or either of the two above.
bool DebugGuiCapturesInput();

namespace DebugGui2
{
// Shuts the window back end down and destroys the ImGui and ImPlot contexts.
void Shutdown();
}  // namespace DebugGui2

// Sees the calls of the stand-ins (see Debug/LeastForm.h).
extern LeastFormCallRecorder sDebugGuiCallRecorder;

}  // namespace vel
