/*
 * Reports the debug GUI's start through ReportLeastFormCall; NewFrame and Render have empty
 * bodies.
 */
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
