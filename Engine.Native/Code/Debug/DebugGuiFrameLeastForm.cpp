// Stand-ins of the debug GUI's frame until the debug tools are built: with no debug window and no
// ImGui context there is nothing to start or draw. The start is reported ("Start"); the new frame
// and the render, which run every update, stay silent.
#include "Code/Debug/DebugGuiFrame.h"

#include "Code/Debug/LeastForm.h"

namespace vel
{

void DebugGui::Start(SDL_Window* window)
{
    ReportLeastFormCall(LeastFormCallRecorder(), "The debug GUI", "Start");
}

void DebugGui::NewFrame(float dt)
{
}

void DebugGui::Render()
{
}

}  // namespace vel
