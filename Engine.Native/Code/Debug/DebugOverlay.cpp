#include "Code/Debug/DebugOverlay.h"

#include "Code/Rendering/DrawManager.h"

namespace vel
{

Vector2 sDebugOverlayOrigin{8.0f, 8.0f};
LeastFormCallRecorder sDebugOverlayCallRecorder;

namespace
{
constexpr float kDebugOverlayLineHeight = 16.0f;
}  // namespace

float GetDebugOverlayLineHeight()
{
    return kDebugOverlayLineHeight;
}

void DebugOverlayText::WriteLine(const std::string& line)
{
    Vector2 size;
    DrawManager::DrawDebugString(size, line, mPosition, Color(0xFFFFFFFFu), 0);
    mPosition.y += GetDebugOverlayLineHeight();
}

bool DebugOverlayHandleInput(InputHandler&, float)
{
    return false;
}

void RegisterDebugOverlayKeys()
{
    ReportLeastFormCall(sDebugOverlayCallRecorder, "The debug overlay", "RegisterDebugOverlayKeys");
}

void ClearDebugOverlay()
{
    ReportLeastFormCall(sDebugOverlayCallRecorder, "The debug overlay", "ClearDebugOverlay");
}

void DrawDebugOverlay()
{
    ReportLeastFormCall(sDebugOverlayCallRecorder, "The debug overlay", "DrawDebugOverlay");
}

}  // namespace vel
