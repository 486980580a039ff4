#pragma once
// The debug overlay: the current debug display category's recent lines or panel, drawn on top of
// the game every frame. It comes with the debug tools; until then its operations are stand-ins
// (DebugOverlayLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <string>

namespace vel
{

class InputHandler;

// Top-left corner of the overlay text in design pixels; the grid manager's debug view draws from
// it as well.
extern Vector2 sDebugOverlayOrigin;

// The overlay text record: the overlay's category panels write their lines through it, one under
// another from the overlay's origin.
class DebugOverlayText
{
public:
    void WriteLine(const std::string& line);

    Vector2 mPosition = sDebugOverlayOrigin;
};

// The ImGui window flags the debug windows share (no mouse-wheel scrolling, no bringing to front
// on focus); a debug window adds its own to them.
extern int32_t sDebugWindowFlags;

// The height of one overlay line in design pixels: the debug font's 14-pixel size with spacing.
float GetDebugOverlayLineHeight();
// One indent step of overlay text in design pixels.
float GetDebugOverlayIndentWidth();
// The lines the overlay shows before a view's list stops.
int32_t GetDebugOverlayMaxLines();

// How many lines the overlay's list is moved back from the newest line; 0 at start.
extern int32_t sDebugOverlayScroll;
// Scratch copy of the line the overlay is drawing.
extern std::string sDebugOverlayLine;

void DrawDebugOverlay();
// Moves the overlay's list to its newest line, unless no category is shown.
void ScrollDebugOverlayToEnd();
// Files the overlay's key actions in the keyboard action table, once at start-up.
void RegisterDebugOverlayKeys();
// The overlay's own keys, once per frame while debug keys are enabled: the message timer runs
// down by the frame's seconds (Debug/DebugPrint.cpp). It never consumes the input, so this is
// always false.
bool DebugOverlayHandleInput(InputHandler& input, float frameSeconds);

// Sees the calls of the stand-ins (see Debug/LeastForm.h).
extern LeastFormCallRecorder sDebugOverlayCallRecorder;

}  // namespace vel
