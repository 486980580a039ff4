#pragma once
// The platform input system's life: its start on the game window (SDL's game controllers), its
// per-update roll of pending state into current state, and its shut-down. Keyboard and mouse
// state live in InputHelpers.h. Main thread only.
#include <cstdint>

struct SDL_Window;

namespace vel
{

// Starts the input system on `window`; false when SDL's game controllers cannot start.
bool initInputSystemSDL(SDL_Window* window);
void cleanExitInputSystem();

namespace InputSystem
{
// Pending keyboard, mouse and controller state becomes current; `width` x `height` is the window.
void UpdatePlatform(int32_t width, int32_t height);
}  // namespace InputSystem

}  // namespace vel
