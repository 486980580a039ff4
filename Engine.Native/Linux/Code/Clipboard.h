#pragma once
// Text on the system clipboard through SDL; needs SDL's video subsystem running. Main thread only,
// except the image copy, which only logs and may run on the render thread.
#include <cstdint>
#include <string>

namespace vel
{
constexpr int kClipboardAttempts = 3;  // 1 ms apart

// Places the text on the clipboard. When every attempt fails it logs the reason and
// "Could not open clipboard! Try Ctrl-C again.", reports that message as an assertion and
// returns false.
bool CopyTextToClipboard(const char* text);
// The clipboard's text; empty when it holds none or cannot be read.
std::string GetClipboardText();
// Images cannot be placed on the clipboard through SDL: the copy logs
// "Copy Image to Clipboard Failed." and returns false, so a report never counts on it.
bool Internal_CopyImageToClipboard(int32_t width, int32_t height, int32_t bytesPerPixel, const uint8_t* pixels);
}  // namespace vel
