#pragma once
// A seam that sees every text a Dear ImGui widget shows: its window's title, the text (without any
// "##" part) and the rectangle of the widget that drew it, in ImGui's screen coordinates. The
// engine's link wraps ImGui's four text rendering calls of the widgets, which pass each text here
// on its way to ImGui; window titles are drawn by ImGui's own window code and are not seen. Tools
// and tests that drive the debug GUI find widgets by their texts through it. Main thread only.
#include <functional>
#include <string>

namespace vel
{

struct ImGuiShownText
{
    std::string mWindow;
    std::string mText;
    float mX = 0.0f;
    float mY = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
};

// Null for none (the wrapped calls then only pass on to ImGui).
extern std::function<void(const ImGuiShownText&)> sImGuiTextRecorder;

}  // namespace vel
