#pragma once
// DrawManager: the engine's drawing interface, a static class used on the main thread. It records
// what it is given into the frame being recorded; the render thread draws it later.
//
// Least form: the renderer is not built yet. Every request is handed to sRecorder as a
// DrawRequest, which is all that happens to it; nothing is drawn.
#include "Helpers/Color.h"
#include "Helpers/Rectangle.h"
#include "Helpers/Vector2.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vel
{

struct DrawRequest
{
    enum class Kind : uint8_t
    {
        Line,
        Rectangle,
        DebugString,
    };

    Kind mKind = Kind::Line;
    Vector2 mStart;  // line start; text position
    Vector2 mEnd;    // line end
    RectangleF mRectangle;
    float mThickness = 0.0f;
    Color mColor;
    bool mNoParallax = false;
    float mParallax = 1.0f;
    float mVerticalOffset = 0.0f;
    std::string mText;
    uint8_t mAlignment = 0;
};

class DrawManager
{
public:
    // A line as a quad of the white texture, `thickness` wide.
    static void DrawLine(Vector2 start, Vector2 end, float thickness, Color colour, bool noParallax, float parallax,
                         float verticalOffset);
    // A filled rectangle of the white texture, without parallax.
    static void DrawRectangle(const RectangleF& rect, Color colour);
    // Text in the debug font; alignment 1 right, 2 centred, otherwise left. `outSize` receives the
    // text's measured size ((0, 0) while no font is loaded).
    static void DrawDebugString(Vector2& outSize, std::string text, Vector2 position, Color colour,
                                uint8_t alignment);

    // Asks for the shader effects to be loaded again, which the draw manager does at its next frame.
    static void RequestEffectReload() { sEffectReloadRequested = true; }

    static std::function<void(const DrawRequest&)> sRecorder;
    // Set by RequestEffectReload; cleared once the effects have been loaded again.
    static bool sEffectReloadRequested;
};

}  // namespace vel
