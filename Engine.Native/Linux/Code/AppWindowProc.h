#pragma once
// The window procedure: every SDL event the application loop pumps passes through it first. So
// far it keeps the App's focus flag; keyboard and mouse input, resizing, dropped files and the
// kiosk mode's refusal to close come with the window procedure's other parts. Main thread only.
union SDL_Event;

namespace vel
{

void AppWindowProc(const SDL_Event& event);

}  // namespace vel
