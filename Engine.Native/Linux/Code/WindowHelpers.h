#pragma once
// Small helpers around the game window that the shell, the App and the input system use: which
// monitor shows it, where it sits, resizing it, and the display size. They act on the platform
// application's window (sCalyxMainApp); without one they do nothing and the queries answer for
// monitor 0 at the origin. Positions are in SDL's desktop coordinates, which span every display.
// Main thread only.
#include <cstdint>

namespace vel
{

// The index of the monitor that holds the largest part of the window (the first monitor when none
// does), logged as "FindDisplayIndex returned: %d".
int32_t FindDisplayIndex();
// Records the window's client origin in RealWindowX/RealWindowY and, once the App is initialised,
// applies the cursor clip again.
void UpdateWindowPosition();
// Turns a point of the window's client area into coordinates relative to the monitor that holds
// it (the first monitor when none does).
void GetWindowPositionOnMonitor(int32_t& x, int32_t& y);
// Resizes the window (leaving and re-entering full screen around it) and its swap chain, and keeps
// its position on its monitor in WindowX/WindowY.
void SetWindowSize(uint32_t width, uint32_t height);
// The program carries no icon images, so the window keeps the desktop's default icon.
void SetWindowIcons();
// The DisplayIndex monitor's desktop size; the options X and Y when there is no such monitor.
int32_t GetDisplayWidth();
int32_t GetDisplayHeight();

}  // namespace vel
