#pragma once
// Debug text on top of the game, the palette the debug views colour their categories with, and
// the mapping of game screen positions into ImGui's. The text and the mapping come with the debug
// display; until then they are stand-ins (DebugTextLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Vector2.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vel
{

constexpr size_t kDebugPaletteSize = 6;

// Six opaque colours, in order red, green, blue, yellow, purple and orange; views pick them by a
// category number modulo their count.
inline constexpr std::array<Color, kDebugPaletteSize> DebugPalette{
    Color(0xFFFF0000u), Color(0xFF008000u), Color(0xFF0000FFu),
    Color(0xFFFFFF00u), Color(0xFF800080u), Color(0xFFFFA500u),
};

// Queues one line of debug text at a screen position, in the colour, at the scale.
void DrawDebugText(const std::string& text, Vector2 position, Color colour, float scale);
// One debug text line "<label>: <text>".
void DrawDebugLabel(const char* label, const std::string& text, Vector2 position, Color colour, float scale);
// As above, the value formatted with "%d".
void DrawDebugLabel(const char* label, int32_t value, Vector2 position, Color colour, float scale);
// As above, the value formatted with "%f".
void DrawDebugLabel(const char* label, float value, Vector2 position, Color colour, float scale);
// One debug text line "<label>: <value>", the value formatted with "%d" or "%llu".
void DrawDebugValue(const char* label, int32_t value, Vector2 position, Color colour, float scale);
void DrawDebugValue(const char* label, uint64_t value, Vector2 position, Color colour, float scale);
// A debug text line drawn in `highlight` while the mouse is over it; true when it was clicked.
bool DebugOverlayClickableText(const std::string& text, Vector2 position, Color highlight, float scale);
// A game screen position as an ImGui screen position.
Vector2 GameToImGuiScreenPos(Vector2 position);

// The overlay text cursor of a debug view drawn as overlay text: lines go down from the origin by
// the line height, indents step right by the indent width.
struct DebugOverlayCursor
{
    float mLineHeight = 0.0f;
    float mUnused = 0.0f;
    float mIndentWidth = 0.0f;
    float mScale = 1.0f;
    Vector2 mOrigin;
    Vector2 mPosition;

    void NewLine(int32_t lines = 1) { mPosition.y += mLineHeight * static_cast<float>(lines); }
    void Indent() { mPosition.x += mIndentWidth; }
    void Unindent() { mPosition.x -= mIndentWidth; }
    // The text as a clickable line at the cursor; the cursor moves down one line. True when clicked.
    bool Button(const std::string& text, Color highlight);
    // "[X] label" while the flag is set, "[ ] label" while not, as a button; a click inverts the flag.
    bool Checkbox(bool& flag, const char* label, Color highlight);
};

// Sees the calls of the stand-ins (see Debug/LeastForm.h).
extern LeastFormCallRecorder sDebugTextCallRecorder;

}  // namespace vel
