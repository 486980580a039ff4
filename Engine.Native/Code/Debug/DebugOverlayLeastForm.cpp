// Stand-ins of the debug overlay until the debug tools are built. Its text drawable is the draw
// manager's debug string: a line is drawn in the debug font at the record's position, which then
// moves down one line height. Registering its keys and drawing report through
// sDebugOverlayCallRecorder: "RegisterDebugOverlayKeys", "DrawDebugOverlay".
#include "Code/Debug/DebugOverlay.h"

#include "Code/Rendering/DrawManager.h"

namespace vel
{

LeastFormCallRecorder sDebugOverlayCallRecorder;

void DebugOverlayText::WriteLine(const std::string& line)
{
    Vector2 size;
    DrawManager::DrawDebugString(size, line, mPosition, Color(0xFFFFFFFFu), 0);
    mPosition.y += GetDebugOverlayLineHeight();
}

void RegisterDebugOverlayKeys()
{
    ReportLeastFormCall(sDebugOverlayCallRecorder, "The debug overlay", "RegisterDebugOverlayKeys");
}

void DrawDebugOverlay()
{
    ReportLeastFormCall(sDebugOverlayCallRecorder, "The debug overlay", "DrawDebugOverlay");
}

}  // namespace vel
