#pragma once
// DebugFunctions: the developer commands of the game. They come with the debug tools; until then
// they are stand-ins (DebugFunctionsLeastForm.cpp).
#include "Code/Debug/LeastForm.h"

namespace vel
{
namespace DebugFunctions
{
// Restarts the current map with wiped progress. When the script host cannot take it at once it
// sets Debug::sDeferredRestart to 1 and returns.
void WipeProgressAndRestartCurrentMap();
// Whether the draw-sort debugger is open (the command "ToogleDrawSortingIssues" flips it); the
// cursor stays visible while it is.
bool IsDrawSortingIssuesOpen();
// Runs the command of that exact name without any key or option gate; false when no command has
// the name.
bool CallByName(const char* name);

// Sees the calls of the stand-ins (see Debug/LeastForm.h).
extern LeastFormCallRecorder sCallRecorder;
}  // namespace DebugFunctions
}  // namespace vel
