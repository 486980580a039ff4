#pragma once
// A headless Dear ImGui context for tests of debug windows: a 1920 x 1080 display with the font
// atlas built, and the text a frame shows captured through ImGui's clipboard log. Header only: the
// test programs that draw windows link ImGui through the engine library.
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

namespace vel::test
{

class ImGuiCapture
{
public:
    ImGuiCapture() : mContext(ImGui::CreateContext())
    {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1920.0f, 1080.0f);
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        io.ClipboardUserData = &mLogged;
        io.SetClipboardTextFn = [](void* logged, const char* text) { static_cast<std::string*>(logged)->assign(text); };
    }
    ~ImGuiCapture() { ImGui::DestroyContext(mContext); }
    ImGuiCapture(const ImGuiCapture&) = delete;
    ImGuiCapture& operator=(const ImGuiCapture&) = delete;

    // One frame running `draw`; the text it showed. ImGui ends a log with the window it was started
    // outside of, and a clipboard log hands its text over at that moment.
    template <typename Draw>
    std::string Frame(Draw&& draw)
    {
        mLogged.clear();
        ImGui::NewFrame();
        ImGui::LogToClipboard();
        draw();
        ImGui::LogFinish();
        ImGui::Render();
        return mLogged;
    }

    // The names of the windows the last frame drew, child windows left out, in submission order.
    static std::vector<std::string> DrawnWindows()
    {
        std::vector<std::string> names;
        for (const ImGuiWindow* window : GImGui->Windows)
        {
            if (window->Active && (window->Flags & ImGuiWindowFlags_ChildWindow) == 0)
                names.emplace_back(window->Name);
        }
        return names;
    }

    // The labels of the tabs of every tab bar the last frame drew.
    static std::vector<std::string> DrawnTabs()
    {
        std::vector<std::string> labels;
        ImGuiContext& g = *GImGui;
        for (int i = 0; i < g.TabBars.GetMapSize(); ++i)
        {
            const ImGuiTabBar* bar = g.TabBars.TryGetMapData(i);
            if (bar == nullptr || bar->CurrFrameVisible != g.FrameCount)
                continue;
            for (const ImGuiTabItem& tab : bar->Tabs)
                labels.emplace_back(bar->GetTabName(&tab));
        }
        return labels;
    }

private:
    ImGuiContext* mContext;
    std::string mLogged;
};

}  // namespace vel::test
