/*
 * Catches the texts ImGui's widgets draw and hands them to a recorder callback. The linker sends
 * each wrapped rendering call to its __wrap_ function, which first reports the text through
 * RecordShownText and then calls the __real_ function with the same arguments, so drawing doesn't
 * depend on the recorder. The window and the rectangle aren't passed in but read from ImGui's
 * current context, so a report is right only while the widget is being drawn. The recorder runs in
 * the middle of that widget's code.
 */
#include "Code/Debug/ImGuiShownText.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>

namespace vel
{

std::function<void(const ImGuiShownText&)> sImGuiTextRecorder;

namespace
{

// The shown part of a label: up to its "##".
const char* ShownEnd(const char* text, const char* end)
{
    // A null end means a zero-terminated text, as in ImGui's own calls.
    if (end == nullptr)
        end = text + std::strlen(text);
    // Reading stops one character early because each step looks at two. "Save##menu" gives "Save",
    // "##menu" gives an empty range, and a single '#' stays in the text.
    for (const char* c = text; c + 1 < end; ++c)
    {
        if (c[0] == '#' && c[1] == '#')
            return c;
    }
    return end;
}

void RecordShownText(const char* text, const char* end)
{
    // Calling an empty std::function would throw, so this test also covers the state with no
    // recorder set.
    if (!sImGuiTextRecorder || text == nullptr)
        return;
    const ImGuiContext* context = ImGui::GetCurrentContext();
    if (context == nullptr || context->CurrentWindow == nullptr)
        return;
    const char* shownEnd = ShownEnd(text, end);
    // A label such as "##palette" is only an ID and shows nothing, so it isn't reported.
    if (shownEnd == text)
        return;
    // A widget inside a child pane is reported under the window that holds the pane, not under the
    // pane's generated name.
    const ImGuiWindow* window = context->CurrentWindow->RootWindow;
    // ImGui's own fallback window shows nothing of the game's.
    if (std::strcmp(window->Name, "Debug##Default") == 0)
        return;
    ImGuiShownText shown;
    // The cast gives both arguments the same pointer type, which the range form of assign needs.
    shown.mWindow.assign(static_cast<const char*>(window->Name), ShownEnd(window->Name, nullptr));
    shown.mText.assign(text, shownEnd);
    // This is the rectangle of the last item submitted to ImGui, so it belongs to the text when
    // the widget registers its item before rendering its label.
    const ImRect& rect = context->LastItemData.Rect;
    shown.mX = rect.Min.x;
    shown.mY = rect.Min.y;
    shown.mWidth = rect.GetWidth();
    shown.mHeight = rect.GetHeight();
    sImGuiTextRecorder(shown);
}

}  // namespace

}  // namespace vel

// The link wraps these calls of ImGui's widgets (see Engine.Native/CMakeLists.txt): each text is
// seen, then drawn by ImGui's own function.
extern "C"
{
    // These mangled names encode the parameter types. A change in one of ImGui's signatures
    // changes the symbol, and then the declaration, the wrapper and the link option must change
    // together.
    void __real__ZN5ImGui10RenderTextE6ImVec2PKcS2_b(ImVec2 pos, const char* text, const char* end, bool hide);
    void __real__ZN5ImGui17RenderTextWrappedE6ImVec2PKcS2_f(ImVec2 pos, const char* text, const char* end, float wrap);
    void __real__ZN5ImGui17RenderTextClippedERK6ImVec2S2_PKcS4_PS1_S2_PK6ImRect(const ImVec2& min, const ImVec2& max,
                                                                                const char* text, const char* end,
                                                                                const ImVec2* size, const ImVec2& align,
                                                                                const ImRect* clip);
    void __real__ZN5ImGui18RenderTextEllipsisEP10ImDrawListRK6ImVec2S4_ffPKcS6_PS3_(ImDrawList* list, const ImVec2& min,
                                                                                    const ImVec2& max, float clipMaxX,
                                                                                    float ellipsisMaxX,
                                                                                    const char* text, const char* end,
                                                                                    const ImVec2* size);

    void __wrap__ZN5ImGui10RenderTextE6ImVec2PKcS2_b(ImVec2 pos, const char* text, const char* end, bool hide)
    {
        vel::RecordShownText(text, end);
        __real__ZN5ImGui10RenderTextE6ImVec2PKcS2_b(pos, text, end, hide);
    }

    void __wrap__ZN5ImGui17RenderTextWrappedE6ImVec2PKcS2_f(ImVec2 pos, const char* text, const char* end, float wrap)
    {
        vel::RecordShownText(text, end);
        __real__ZN5ImGui17RenderTextWrappedE6ImVec2PKcS2_f(pos, text, end, wrap);
    }

    // The report carries the whole text and the item's rectangle; min, max and clip only reach
    // ImGui, so a partly clipped text is still reported in full.
    void __wrap__ZN5ImGui17RenderTextClippedERK6ImVec2S2_PKcS4_PS1_S2_PK6ImRect(const ImVec2& min, const ImVec2& max,
                                                                                const char* text, const char* end,
                                                                                const ImVec2* size, const ImVec2& align,
                                                                                const ImRect* clip)
    {
        vel::RecordShownText(text, end);
        __real__ZN5ImGui17RenderTextClippedERK6ImVec2S2_PKcS4_PS1_S2_PK6ImRect(min, max, text, end, size, align, clip);
    }

    // The text is reported before ImGui shortens it, so the recorder sees the full wording and not
    // the ellipsis.
    void __wrap__ZN5ImGui18RenderTextEllipsisEP10ImDrawListRK6ImVec2S4_ffPKcS6_PS3_(ImDrawList* list, const ImVec2& min,
                                                                                    const ImVec2& max, float clipMaxX,
                                                                                    float ellipsisMaxX,
                                                                                    const char* text, const char* end,
                                                                                    const ImVec2* size)
    {
        vel::RecordShownText(text, end);
        __real__ZN5ImGui18RenderTextEllipsisEP10ImDrawListRK6ImVec2S4_ffPKcS6_PS3_(list, min, max, clipMaxX,
                                                                                   ellipsisMaxX, text, end, size);
    }
}
