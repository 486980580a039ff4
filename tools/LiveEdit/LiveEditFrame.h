#pragma once
// What LiveEdit sees of a drawn frame: the debug GUI's widget texts with their rectangles and its
// top-level windows, the draw manager's recorded requests and text runs and the editor's highlights, and the
// mouse, buttons and typed text it hands to ImGui before each frame. Included by LiveEdit.cpp only.
#include "Code/Debug/ImGuiShownText.h"
#include "Code/Debug/LiveEditorDisplay.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Thing.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace vel
{

struct FrameWindow
{
    std::string mTitle;
    float mX = 0.0f;
    float mY = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
};

class FrameCapture
{
public:
    // Starts seeing a frame: the last frame's records are dropped.
    void Begin()
    {
        mTexts.clear();
        mDraws.clear();
        mGameTexts.clear();
        sImGuiTextRecorder = [this](const ImGuiShownText& text) { mTexts.push_back(text); };
        DrawManager::sRecorder = [this](const DrawRequest& request) {
            if (request.mKind == DrawRequest::Kind::Text)
                mGameTexts.push_back(request.mText);
            if (std::string line = DescribeDraw(request); !line.empty())
                mDraws.push_back(line);
        };
        LiveEditor::sHighlightRecorder = [this](const Thing& thing, Color colour, LiveEditor::HighlightKind kind) {
            static const char* const kKinds[] = {"outline", "tint", "glow"};
            char line[96];
            std::snprintf(line, sizeof(line), "draw highlight %d 0x%08X %s", thing.mId, colour.ToArgb(),
                          kKinds[static_cast<int>(kind)]);
            mDraws.push_back(line);
        };
    }

    // Stops seeing and takes the frame's top-level windows in ImGui's display order.
    void End()
    {
        sImGuiTextRecorder = nullptr;
        DrawManager::sRecorder = nullptr;
        LiveEditor::sHighlightRecorder = nullptr;
        mWindows.clear();
        const ImGuiContext* context = ImGui::GetCurrentContext();
        if (context == nullptr)
            return;
        for (const ImGuiWindow* window : context->Windows)
        {
            if (!window->Active || window->Hidden || (window->Flags & ImGuiWindowFlags_ChildWindow) != 0 ||
                std::string(window->Name) == "Debug##Default")
                continue;
            std::string title = window->Name;
            const size_t hashes = title.find("##");
            if (hashes != std::string::npos)
                title.resize(hashes);
            mWindows.push_back({title, window->Pos.x, window->Pos.y, window->Size.x, window->Size.y});
        }
    }

    // The n-th (from 1) widget of the window whose shown text is `text`, or null; the window "*"
    // stands for any window, popups included.
    const ImGuiShownText* FindItem(const std::string& window, const std::string& text, int32_t n) const
    {
        int32_t seen = 0;
        for (const ImGuiShownText& shown : mTexts)
        {
            if ((window == "*" || shown.mWindow == window) && shown.mText == text && ++seen == n)
                return &shown;
        }
        return nullptr;
    }

    // The frame's texts as lines: the texts of one window on one row joined by a space.
    std::vector<std::string> TextLines() const
    {
        std::vector<std::string> lines;
        const ImGuiShownText* previous = nullptr;
        for (const ImGuiShownText& shown : mTexts)
        {
            if (previous != nullptr && previous->mWindow == shown.mWindow &&
                std::fabs(previous->mY - shown.mY) < 1.0f && !lines.empty())
                lines.back() += " " + shown.mText;
            else
                lines.push_back(shown.mText);
            previous = &shown;
        }
        return lines;
    }

    std::vector<ImGuiShownText> mTexts;
    std::vector<FrameWindow> mWindows;
    std::vector<std::string> mDraws;
    // The text runs the game drew (the screens' text boxes, the world's texts), in drawing order.
    std::vector<std::string> mGameTexts;

private:
    static std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.3f", static_cast<double>(value));
        return text;
    }

    static std::string Hex(Color colour)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "0x%08X", colour.ToArgb());
        return text;
    }

    static std::string DescribeDraw(const DrawRequest& r)
    {
        switch (r.mKind)
        {
        case DrawRequest::Kind::Line:
            return "draw line " + Number(r.mStart.x) + " " + Number(r.mStart.y) + " " + Number(r.mEnd.x) + " " +
                   Number(r.mEnd.y) + " " + Number(r.mThickness) + " " + Hex(r.mColor) + " screen " +
                   (r.mNoParallax ? "1" : "0");
        case DrawRequest::Kind::Rectangle:
            return "draw rect " + Number(r.mRectangle.x) + " " + Number(r.mRectangle.y) + " " +
                   Number(r.mRectangle.width) + " " + Number(r.mRectangle.height) + " " + Hex(r.mColor);
        case DrawRequest::Kind::DebugString:
        case DrawRequest::Kind::Text:
            return "draw string " + Number(r.mStart.x) + " " + Number(r.mStart.y) + " " + Hex(r.mColor) + " " + r.mText;
        case DrawRequest::Kind::Begin:
            return "draw begin " + std::to_string(r.mEffect);
        case DrawRequest::Kind::End:
            return "draw end";
        default:
            return std::string();
        }
    }
};

}  // namespace vel
