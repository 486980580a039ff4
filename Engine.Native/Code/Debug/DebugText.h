#pragma once
// Debug text on top of the game in the debug font ("MonospaceTypewriterBold" at 14, loaded on
// first use), outlined in black; the palette the debug views colour their categories with.
// Texts are queued through the draw manager, which keeps at most its per-frame text budget, so
// they are drawn inside a batch of the frame being recorded. Main thread only.
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/LeastForm.h"
#include "Code/GUI/FontHandle.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Vector2.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace vel
{

class SpriteFont;

constexpr const char* kDebugTextFontName = "MonospaceTypewriterBold";
constexpr int32_t kDebugTextFontSize = 14;
constexpr float kDebugTextOutlineThickness = 2.0f;

// Scratch text of the helpers; callers may format into it and pass it to DrawDebugText.
extern std::string sDebugTextBuffer;
extern FontHandle sDebugFontHandle;
// Null until the first debug text loads the font (and while the font table lacks it).
extern SpriteFont* sDebugFont;
// One debug text line in pixels: the font's line spacing times 1.1, truncated.
extern int32_t sDebugLineHeight;

constexpr size_t kDebugPaletteSize = 6;

// Six opaque colours, in order red, green, blue, yellow, purple and orange; views pick them by a
// category number modulo their count.
inline constexpr std::array<Color, kDebugPaletteSize> DebugPalette{
    Color(0xFFFF0000u), Color(0xFF008000u), Color(0xFF0000FFu),
    Color(0xFFFFFF00u), Color(0xFF800080u), Color(0xFFFFA500u),
};

// Queues one line of debug text at a screen position, in the colour, at the scale (times the
// font handle's own). Nothing is drawn while the debug font is missing.
void DrawDebugText(const std::string& text, Vector2 position, Color colour, float scale);
// A debug text that behaves as a button: the text's rectangle is filled with `highlight` while
// the mouse cursor is over it, and it answers true in the frame in which the first player's Select
// went down over it. The first form draws white text.
bool DrawDebugButton(const std::string& text, Vector2 position, Color highlight, float scale);
bool DrawDebugButton(const std::string& text, Vector2 position, Color textColour, Color highlight, float scale);
// Fills sDebugFontHandle, sDebugFont and sDebugLineHeight from the font table.
void LoadDebugFont();
// Empties sDebugTextBuffer and frees its memory.
void ReleaseDebugTextBuffer();
// One debug text line "<label>: <text>".
void DrawDebugLabel(const char* label, const std::string& text, Vector2 position, Color colour, float scale);
// As above, the value formatted with "%d".
void DrawDebugLabel(const char* label, int32_t value, Vector2 position, Color colour, float scale);
// As above, the value formatted with "%f".
void DrawDebugLabel(const char* label, float value, Vector2 position, Color colour, float scale);
// One debug text line "<label>: <value>", the value formatted with "%d" or "%llu".
void DrawDebugValue(const char* label, int32_t value, Vector2 position, Color colour, float scale);
void DrawDebugValue(const char* label, uint64_t value, Vector2 position, Color colour, float scale);
// A clickable line of the debug overlay: the debug button in white text, its rectangle filled with
// `highlight` while the mouse is over it; true in the frame in which it was clicked.
bool DebugOverlayClickableText(const std::string& text, Vector2 position, Color highlight, float scale);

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

// A test seam: sees each debug text as "DrawDebugText <x> <y> <text>".
extern LeastFormCallRecorder sDebugTextRecorder;

}  // namespace vel
