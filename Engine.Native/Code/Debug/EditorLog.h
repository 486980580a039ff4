#pragma once
// The live editor's own log of what the developer did ("StartLiveEditing", undo and redo of
// transactions, replacements), apart from the game's log: one printf-style line per call. The log
// file comes with the debug foundations; until then each line is only passed on (EditorLogLeastForm.cpp).
// Main thread only.
#include "Code/Debug/LeastForm.h"

#include <cstdint>

namespace vel
{

void EDITOR_LOGF(const char* file, int32_t line, const char* format, ...) __attribute__((format(printf, 3, 4)));

namespace LiveEditor
{
// Sees every line written, as the message text (see Debug/LeastForm.h).
extern LeastFormCallRecorder sLogRecorder;
}  // namespace LiveEditor

}  // namespace vel
