// Stand-in of the debug overlay's clickable text until the overlay is built: the line is drawn as
// plain debug text and reported through sDebugTextRecorder as "DebugOverlayClickableText <x> <y>
// <text>"; there is no mouse over the overlay yet, so it is never clicked.
#include "Code/Debug/DebugText.h"

#include "Code/Rendering/DrawManager.h"

#include <cstdio>

namespace vel
{

bool DebugOverlayClickableText(const std::string& text, Vector2 position, Color, float)
{
    char call[64];
    std::snprintf(call, sizeof(call), "DebugOverlayClickableText %g %g ", static_cast<double>(position.x),
                  static_cast<double>(position.y));
    ReportLeastFormCall(sDebugTextRecorder, "The debug display", call + text);
    Vector2 size;
    DrawManager::DrawDebugString(size, text, position, Color(0xFFFFFFFFu), 0);
    return false;
}

}  // namespace vel
