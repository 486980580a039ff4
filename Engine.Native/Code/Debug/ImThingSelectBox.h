#pragma once
// The thing select box: the things under the cursor that a Ctrl+right click found, one row each
// ("%-8d %-32s %-10s": id, name, group). Hovering a row selects that thing without history; a click
// picks it and commits. Closing it empties its candidates; it closes itself while no map runs.
// Candidates are kept by id, so a thing removed meanwhile is skipped. Main thread only.
#include "Code/Debug/LiveEditorWindow.h"

#include <string>
#include <vector>

namespace vel
{

class Thing;

class ImThingSelectBox : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "Select";

    void Close() override;
    int32_t BringToFront() override { return BringWindowToFront(kTitle); }
    void Draw();
    void SetCandidates(const std::vector<Thing*>& things);
    // Selects the picked candidates (with history) and closes the box; nothing when none is picked.
    void Commit();
    static std::string FormatRow(const Thing& thing);

    std::vector<int32_t> mCandidates;
    std::vector<bool> mPicked;
};

extern ImThingSelectBox sThingSelectBox;

}  // namespace vel
