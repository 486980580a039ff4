#pragma once
// The go-to box of the live editor: a small window that takes thing ids, group names or parts of
// thing names, selects every match and moves the camera onto the selection. Opening it empties its
// query; running the query, "Cancel" or the window's close button close it. Main thread only.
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
    // Selects (with history) what the query names: each token cut at blanks, commas and braces is a
    // thing id when it starts with a non-zero 32-bit number, else a group name or a part of thing
    // names; an empty query is one empty token. The camera then centres on the selection.
    void Go();

    static constexpr size_t kQueryBytes = 256;
    char mQuery[kQueryBytes] = {};
};

extern ImGoToBox sGoToBox;

}  // namespace vel
