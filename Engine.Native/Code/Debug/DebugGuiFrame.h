#pragma once
// The debug GUI's frame: its start on the game window, a new frame per update and the render of
// its draw data into the recorded frame. The debug windows and their ImGui contexts come with the
// debug tools; until then the frame's steps are stand-ins (DebugGuiFrameLeastForm.cpp). Main
// thread only.
struct SDL_Window;

namespace vel
{
namespace DebugGui
{
void Start(SDL_Window* window);
void NewFrame(float dt);
void Render();
}  // namespace DebugGui
}  // namespace vel
