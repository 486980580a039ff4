#pragma once
// The categorised debug print through which subsystems report what they do, and the debug
// overlay's input hook. Present so far: a printed line goes to the log (a raw information line)
// unless its category is Network or Input, and Audio lines are dropped unless Audio is the
// category on display. The per-category line rings and the overlay come with the debug tools.
// Main thread only.
#include "Debug/DebugDisplayCategory.h"

namespace vel
{

class InputHandler;

// No length limit on the formatted line; the log keeps what fits its line buffer.
void DebugPrintf(DebugDisplayCategory category, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The overlay's own keys; it never consumes the input, so this is always false.
bool DebugOverlayHandleInput(InputHandler& input, float frameSeconds);

}  // namespace vel
