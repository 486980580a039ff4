#pragma once
// The filter row the debug displays' lists share: the label "Filter: " (green while
// DebugOverlayFilterEdit holds the keyboard) and a text field kept in a string option, and F6,
// which gives the field the keyboard or takes it back. Main thread only, inside an ImGui window.
#include <cstddef>
#include <string>

namespace vel
{

// Draws the row: the buffer is loaded from `filter` (cut to capacity - 1 characters) before the
// field `fieldId` and written back to it after.
void DrawDebugFilterField(const char* fieldId, char* buffer, size_t capacity, std::string& filter);

// F6 (with key repeat): outside the window, the next item takes the keyboard and
// DebugOverlayFilterEdit is set; inside it, the window lets the focus go and the option is
// cleared. Each change is printed ("ConfigOptions::DebugOverlayFilterEdit = true|false") and the
// profile saved locally. Without F6 the focus is asked for again while the option is set and the
// window is not focused.
void HandleDebugFilterFocusKey();

}  // namespace vel
