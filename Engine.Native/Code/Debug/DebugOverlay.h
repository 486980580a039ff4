#pragma once
// The debug overlay: the current debug display category's recent lines or panel, drawn on top of
// the game every frame, as the ImGui window "DEBUG DISPLAY: <category> (<bit>/12)" while
// UseNewDebugDisplays is on, else as lines of the game's own text from sDebugOverlayOrigin. Its
// thirteen keys move its scale, columns and scroll and change the category. Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <string>

namespace vel
{

class Camera;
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
// The overlay text's scale (0.75 at start; its keys step it by kDebugOverlayScaleStep within
// [kMinDebugOverlayScale, kMaxDebugOverlayScale], so the line height never reaches 0) and the
// columns its keys step by 1.
constexpr float kDebugOverlayScaleStep = 0.15f;
constexpr float kMinDebugOverlayScale = 0.15f;
constexpr float kMaxDebugOverlayScale = 5.0f;
extern float sDebugOverlayScale;
extern int32_t sDebugOverlayColumns;
// The DEBUG DISPLAY window's "Auto-scroll" check box, and the line count it saw last frame.
extern bool sDebugLogAutoScroll;
extern int32_t sDebugLogLastCount;
// The lines the old overlay shows while the message timer shows the Default messages.
constexpr int32_t kDebugMessageLines = 10;

// The category the overlay shows: the current one, or Default while None is current and a recent
// message's timer runs (with DebugMessages on); None when nothing is shown.
uint32_t GetShownDebugDisplayCategory();
// "DEBUG DISPLAY: <name> (<bit number>/12)" of the current category.
std::string GetDebugDisplayTitle();
// The Things view's snapshot, taken while Alt is held: a copy of the camera (null before the view
// first runs), the cursor's screen position and the world point under it.
extern Camera* sThingsViewCamera;
extern Vector2 sThingsViewCursor;
extern Vector2 sThingsViewWorld;
// Scratch copy of the line the overlay is drawing.
extern std::string sDebugOverlayLine;

void DrawDebugOverlay();
// The ImGui presentation (inside the debug GUI's frame).
void DrawDebugDisplayWindow();
// The scroll keys; each does nothing while None is current and, but for ScrollDebugOverlayToEnd,
// ends with ClampDebugOverlayScroll (0 to the current ring's count minus the max lines).
void ScrollDebugOverlayUp();
void PageDebugOverlayUp();
void PageDebugOverlayDown();
void ScrollDebugOverlayToStart();
void ClampDebugOverlayScroll();
// Moves the overlay's list to its newest line, unless no category is shown.
void ScrollDebugOverlayToEnd();
// Files the overlay's key actions in the keyboard action table, once at start-up.
void RegisterDebugOverlayKeys();
// The overlay's own keys, once per frame while debug keys are enabled: the message timer runs
// down by the frame's seconds (Debug/DebugPrint.cpp). It never consumes the input, so this is
// always false.
bool DebugOverlayHandleInput(InputHandler& input, float frameSeconds);

// A test seam: while set, sees "DrawDebugOverlay" for every overlay frame.
extern LeastFormCallRecorder sDebugOverlayCallRecorder;

}  // namespace vel
