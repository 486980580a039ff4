#pragma once
// DebugFunctions: the developer commands of the game.
//
// Least form: the debug tools are not built yet; the commands do nothing and are reported through
// sCallRecorder (see Debug/LeastForm.h).
#include "Code/Debug/LeastForm.h"

namespace vel
{
namespace DebugFunctions
{
// Restarts the current map with wiped progress. When the script host cannot take it at once it
// sets Debug::sDeferredRestart to 1 and returns.
void WipeProgressAndRestartCurrentMap();

extern LeastFormCallRecorder sCallRecorder;
}  // namespace DebugFunctions
}  // namespace vel
