#pragma once
// The map properties window: the running map's own settings (its name, camera, lighting and music) for editing. Its
// working state is file-level; the window carries nothing but its open flag. Its contents are a stand-in until the
// window is built (LiveEditorWindowsLeastForm.cpp). Main thread only.
#include "Code/Debug/LiveEditorWindow.h"

namespace vel
{

class ImMapProperties : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "Map Properties";

    int32_t BringToFront() override { return BringWindowToFront(kTitle); }
    void Draw();
};

extern ImMapProperties sMapProperties;

}  // namespace vel
