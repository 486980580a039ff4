#pragma once
// Whether the debug GUI (Dear ImGui) owns the input this frame. Debug keys and the live editor ask
// before they act on keys and mouse buttons. Without an ImGui context the debug GUI owns nothing.
// Main thread only.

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

}  // namespace vel
