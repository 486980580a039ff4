#pragma once
// What the tools that run the game with its debug GUI print of a frame: the top-level ImGui
// windows drawn (in submission order), the tabs of the frame's tab bars, and the widgets' texts as
// rows (ImGui 1.86 ends a clipboard log with the first top-level window, so the texts come from the
// engine's shown-text seam instead). Also the sample tools' "--option"s kept as command-line
// arguments, which every profile load (each reset's among them) applies again. Header only:
// tools/Common holds no program of its own.
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/ImGuiShownText.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vel
{

// The texts of a frame, one row per line of a window, the texts of a row joined by spaces.
inline std::vector<std::string> ShownTextRows(const std::vector<ImGuiShownText>& texts)
{
    std::vector<std::string> rows;
    const ImGuiShownText* previous = nullptr;
    for (const ImGuiShownText& text : texts)
    {
        const bool sameRow = previous != nullptr && previous->mWindow == text.mWindow &&
                             std::abs(previous->mY - text.mY) < 0.5f * std::max(previous->mHeight, 1.0f);
        if (sameRow)
            rows.back() += " " + text.mText;
        else
            rows.push_back(text.mText);
        previous = &text;
    }
    return rows;
}

// The top-level windows of the context's last frame (ImGui keeps them marked until the next one),
// in the order they were begun; ImGui's implicit window left out.
inline std::vector<std::string> DrawnTopWindows(const ImGuiContext& context)
{
    std::vector<const ImGuiWindow*> drawn;
    for (const ImGuiWindow* window : context.Windows)
    {
        if (window->Active && (window->Flags & ImGuiWindowFlags_ChildWindow) == 0 &&
            std::string_view(window->Name).rfind("Debug##", 0) != 0)
            drawn.push_back(window);
    }
    std::sort(drawn.begin(), drawn.end(), [](const ImGuiWindow* a, const ImGuiWindow* b) {
        return a->BeginOrderWithinContext < b->BeginOrderWithinContext;
    });
    std::vector<std::string> names;
    for (const ImGuiWindow* window : drawn)
        names.emplace_back(window->Name);
    return names;
}

// The labels of the tabs of every tab bar the context's last frame drew.
inline std::vector<std::string> DrawnTabs(ImGuiContext& context)
{
    std::vector<std::string> labels;
    for (int i = 0; i < context.TabBars.GetMapSize(); ++i)
    {
        const ImGuiTabBar* bar = context.TabBars.TryGetMapData(i);
        if (bar == nullptr || bar->CurrFrameVisible != context.FrameCount)
            continue;
        for (const ImGuiTabItem& tab : bar->Tabs)
            labels.emplace_back(bar->GetTabName(&tab));
    }
    return labels;
}

// Keeps the options as "-NAME=VALUE" arguments of the command line, in `storage`, which must live
// as long as the arguments are used.
inline void KeepSampleOptionsAsCommandLine(const std::vector<std::pair<std::string, std::string>>& options,
                                           std::vector<std::string>& storage)
{
    storage.clear();
    for (const auto& [name, value] : options)
        storage.push_back("-" + name + "=" + value);
    ConfigOptions::sCommandLineArguments.clear();
    for (const std::string& argument : storage)
        ConfigOptions::sCommandLineArguments.push_back(argument.c_str());
}

}  // namespace vel
