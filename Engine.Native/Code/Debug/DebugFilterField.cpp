/*
 * Draws a filter text field bound to a string and lets F6 move the keyboard focus into or out of
 * its window. Both functions share the option DebugOverlayFilterEdit, which colours the label and
 * keeps the focus request alive from frame to frame. The focus request applies to the next widget,
 * so call order inside the window matters.
 */
#include "Code/Debug/DebugFilterField.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugGui.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Players/ProfileManager.h"

#include <imgui.h>

#include <cstdio>

namespace vel
{
namespace
{
// F6 in the platform's key indices, as the debug GUI feeds them to ImGui.
constexpr int kFilterFocusKey = 0x75;
constexpr Color kEditingColour(0xFF00FF00u);
constexpr Color kLabelColour(0xFFFFFFFFu);
}  // namespace

void DrawDebugFilterField(const char* fieldId, char* buffer, size_t capacity, std::string& filter)
{
    ImGui::PushStyleColor(ImGuiCol_Text,
                          ColorToImVec4(ConfigOptions::DebugOverlayFilterEdit ? kEditingColour : kLabelColour));
    ImGui::TextUnformatted("Filter: ");
    ImGui::PopStyleColor();
    ImGui::SameLine();
    // The "%s" format copies percent signs in the filter unchanged. The capacity must be at least
    // 1, or no terminator is written.
    std::snprintf(buffer, capacity, "%s", filter.c_str());
    ImGui::InputText(fieldId, buffer, capacity);
    // This runs on each draw, even without typing, so a long filter is shortened for good: with a
    // capacity of 8, "player_unit" becomes "player_".
    filter = buffer;
}

void HandleDebugFilterFocusKey()
{
    if (ImGui::IsKeyPressed(kFilterFocusKey, true))
    {
        // The window's real focus decides, not the option, so F6 also releases a window that was
        // focused by a click.
        if (ImGui::IsWindowFocused())
        {
            ImGui::SetWindowFocus(nullptr);
            ConfigOptions::DebugOverlayFilterEdit = false;
        }
        else
        {
            ImGui::SetKeyboardFocusHere();
            ConfigOptions::DebugOverlayFilterEdit = true;
        }
        DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions::DebugOverlayFilterEdit = %s",
                    ConfigOptions::DebugOverlayFilterEdit ? "true" : "false");
        ProfileManager::SaveProfileLocal(ProfileManager::sCurrentProfileName, false, true);
    }
    else if (!ImGui::IsWindowFocused() && ConfigOptions::DebugOverlayFilterEdit)
    {
        // Repeated on each call until the window has the focus.
        ImGui::SetKeyboardFocusHere();
    }
}

}  // namespace vel
