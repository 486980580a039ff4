// Stand-ins of the debug display's text until it is built. A text line is drawn at once as the
// draw manager's debug string (no scale: the debug font has one size) and reported through
// sDebugTextCallRecorder: "DrawDebugText <x> <y> <text>". Game and ImGui screens are the same
// size until the display scales its overlay, so a position maps onto itself, unreported (the
// windows ask every frame). A clickable line is drawn as plain debug text and reported as
// "DebugOverlayClickableText <x> <y> <text>"; there is no mouse over the overlay yet, so it is never
// clicked.
#include "Code/Debug/DebugText.h"

#include "Code/Rendering/DrawManager.h"

#include <cstdio>

namespace vel
{

LeastFormCallRecorder sDebugTextCallRecorder;

void DrawDebugText(const std::string& text, Vector2 position, Color colour, float)
{
    char call[64];
    std::snprintf(call, sizeof(call), "DrawDebugText %g %g ", static_cast<double>(position.x),
                  static_cast<double>(position.y));
    ReportLeastFormCall(sDebugTextCallRecorder, "The debug display", call + text);
    Vector2 size;
    DrawManager::DrawDebugString(size, text, position, colour, 0);
}

bool DebugOverlayClickableText(const std::string& text, Vector2 position, Color, float)
{
    char call[64];
    std::snprintf(call, sizeof(call), "DebugOverlayClickableText %g %g ", static_cast<double>(position.x),
                  static_cast<double>(position.y));
    ReportLeastFormCall(sDebugTextCallRecorder, "The debug display", call + text);
    Vector2 size;
    DrawManager::DrawDebugString(size, text, position, Color(0xFFFFFFFFu), 0);
    return false;
}

Vector2 GameToImGuiScreenPos(Vector2 position)
{
    return position;
}

}  // namespace vel
