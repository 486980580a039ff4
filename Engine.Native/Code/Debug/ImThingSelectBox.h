#pragma once
// The thing select box: the things under the cursor that a Ctrl+right click found, one button each,
// a click selecting that thing. Closing it empties its candidates. The framework never closes or
// reopens it. Its contents are a stand-in until the box is built (LiveEditorWindowsLeastForm.cpp).
// Main thread only.
#include "Code/Debug/LiveEditorWindow.h"

#include <string>
#include <vector>

namespace vel
{

class ImThingSelectBox : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "Select";

    void Close() override;
    int32_t BringToFront() override { return BringWindowToFront(kTitle); }
    void Draw();

    // The candidates' ids and the texts shown for them.
    std::vector<int32_t> mCandidates;
    std::vector<std::string> mLabels;
};

extern ImThingSelectBox sThingSelectBox;

}  // namespace vel
