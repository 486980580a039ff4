#pragma once
// Text on the system clipboard through SDL; needs SDL's video subsystem running. Main thread only.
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
}  // namespace vel
