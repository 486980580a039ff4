#pragma once
// The template editor: grabs the properties of a selected thing as a template and applies them to others. Its working
// state is file-level; the window carries nothing but its open flag. Its contents are a stand-in until the window is
// built (LiveEditorWindowsLeastForm.cpp). Main thread only.
#include "Code/Debug/LiveEditorWindow.h"

namespace vel
{

class ImTemplateEditor : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "Template Editor";

    int32_t BringToFront() override { return BringWindowToFront(kTitle); }
    void Draw();
};

extern ImTemplateEditor sTemplateEditor;

}  // namespace vel
