#include "Code/Debug/DebugGui.h"

#include "Code/Debug/ConfigOptions.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace vel
{

bool DebugGuiWantsInput()
{
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || !context->IO.WantCaptureMouse)
        return false;
    if (context->HoveredIdUsingMouseWheel || context->HoveredIdPreviousFrameUsingMouseWheel)
        return true;
    const ImGuiWindow* hovered = context->HoveredWindow;
    if (hovered == nullptr)
        return true;
    return (hovered->Flags & (ImGuiWindowFlags_NoMouseInputs | ImGuiWindowFlags_NoScrollWithMouse)) == 0;
}

bool DebugGuiWantsTextInput()
{
    if (ConfigOptions::DebugOverlayFilterEdit)
        return false;
    const ImGuiContext* context = ImGui::GetCurrentContext();
    return context != nullptr && context->IO.WantTextInput;
}

bool DebugGuiCapturesInput()
{
    return ConfigOptions::DebugOverlayFilterEdit || DebugGuiWantsTextInput() || DebugGuiWantsInput();
}

}  // namespace vel
