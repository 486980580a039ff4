#include "Code/Debug/DebugOverlay.h"

namespace vel
{

Vector2 sDebugOverlayOrigin{8.0f, 8.0f};
LeastFormCallRecorder sDebugOverlayCallRecorder;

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
