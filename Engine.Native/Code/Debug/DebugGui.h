#pragma once
// The debug GUI: the Dear ImGui set-up behind the developer windows (the performance dashboard,
// the live editor's tool windows, the inspectors, the sound browser and the subsystems' debug
// panels), the conversions of colours and positions those windows use, and whether the debug GUI
// owns the input this frame (debug keys and the live editor ask before they act on keys and mouse
// buttons; without an ImGui context it owns nothing).
//
// One ImGui frame is open between DebugGui2::BeginFrame (the start of each App::Update step) and
// DebugGui2::EndFrame (App::Draw), which hands the frame's draw data to the recorded frame; the
// renderer draws it over the game. Dear ImGui 1.86 has the main viewport only, so every window lies
// in the game window and the system DPI scale is 1. Main thread only.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>

struct ImVec4;
struct SDL_Window;
union SDL_Event;

namespace vel
{

// ImGui wants the mouse, and the mouse is over something that uses it: a widget that reads the
// wheel (this frame or the last), no window at all (the space between windows is ImGui's while it
// wants the mouse), or a window that takes mouse input and scrolls with the wheel.
bool DebugGuiWantsInput();
// ImGui wants text input, unless the option DebugOverlayFilterEdit is on.
bool DebugGuiWantsTextInput();
// DebugOverlayFilterEdit is on, or either of the two above.
bool DebugGuiCapturesInput();

namespace DebugGui2
{
// The system DPI scale the debug fonts are sized by.
constexpr float kDpiScale = 1.0f;
// The CJK glyph ranges merged into the debug font, ending with 0.
constexpr uint16_t kCjkRanges[] = {0x3000, 0x30FF, 0x31F0, 0x31FF, 0x4E00, 0x9FAF, 0};
constexpr const char* kFontFolder = "Fonts/ttf/";
constexpr const char* kCjkFontFile = "Fonts/ttf/NotoSansCJKjp-Medium.otf";

// Creates the ImGui context and the chart context, with ImGui's allocations tagged, the display
// size of the options X and Y, no layout file (nothing is written to the working folder), the font of
// the option DebugOverlayFont (ImGui's default font when it is empty or its file is missing), and
// the platform back end on `window`. Without a window (tools) no back end runs and every frame
// takes the display size from X and Y. True when the back end started (or none was asked for).
bool Init(SDL_Window* window);
// Opens a frame; nothing while one is open or without a context.
void BeginFrame();
// Ends and renders the open frame and hands its draw data to the recorded frame; a right click
// while a text field has the focus takes the focus away from every window.
void EndFrame();
// A frame is open (windows may be drawn now).
bool IsFrameOpen();
// Stops the back end and destroys the ImGui context, then the chart context.
void Shutdown();
// Hands a window event to the back end, when one runs.
void ProcessEvent(const SDL_Event& event);

// The pixel size of the debug font for the option's size at a DPI scale: floor(size x scale).
float GetFontPixelSize(float size, float dpiScale);
// The frame's font scale: the game's horizontal resolution scale over the DPI scale.
float GetFontGlobalScale(float resolutionScale, float dpiScale);
}  // namespace DebugGui2

// Keeps the current ImGui window's text readable on the monitor it lies on: a window in the main
// viewport (every window here) gets font scale 1.
void ScaleDebugWindowToMonitor();

// (R, G, B, A) / 255.
ImVec4 ColorToImVec4(Color colour);
// ImGui packs colours as the engine does: the same 32 bits.
uint32_t ColorToImU32(Color colour);
// The colour's R, G and B with `alpha` in place of its own.
uint32_t ColorToImU32WithAlpha(Color colour, uint8_t alpha);
// A point of the 1920 x 1080 design space in window pixels: times the resolution scale, plus the
// viewport offset, each rounded with halves away from zero.
Vector2 GameToScreenPos(Vector2 position);
// GameToScreenPos plus the position of ImGui's main viewport: where an ImGui window puts it.
Vector2 GameToImGuiScreenPos(Vector2 position);

}  // namespace vel
