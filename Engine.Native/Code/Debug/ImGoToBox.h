#pragma once
// The go-to box of the live editor: a small window that takes a thing id or name and moves the
// camera there. Opening it empties its query. The framework never closes or reopens it. Its
// contents are a stand-in until the box is built (LiveEditorWindowsLeastForm.cpp). Main thread
// only.
#include "Code/Debug/LiveEditorWindow.h"

#include <string>

namespace vel
{

class ImGoToBox : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "Go To";

    void Open() override;
    int32_t BringToFront() override { return BringWindowToFront(kTitle); }
    void Draw();

    std::string mQuery;
};

extern ImGoToBox sGoToBox;

}  // namespace vel
