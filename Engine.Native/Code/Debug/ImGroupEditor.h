#pragma once
// The group editor tool window: the map's thing groups as rows with their things' Frozen,
// Selectable and Visible summaries, and the selected things listed by data name. The live editor
// fills the selection tables and marks the rows of the groups that hold a selected thing. The
// rows are refreshed by the window's left pane; its contents are a stand-in (ImGroupEditorLeastForm.cpp) and rows exist
// only where a caller made them. Main thread only.
#include "Code/Debug/LeastForm.h"
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vel
{

class MapThingGroup;
class Thing;

// One row per group of the live editor's group list.
struct GroupRow
{
    MapThingGroup* mGroup = nullptr;
    int32_t mOrder = -1;
    // 0 none, 1 some, 2 all of the group's things.
    int32_t mFrozenState = 2;
    int32_t mSelectableState = 2;
    int32_t mVisibleState = 2;
    int32_t mNumThings = 0;
    bool mHoldsSelection = false;
};

class ImGroupEditor : public LiveEditorWindow
{
public:
    static constexpr const char* kTitle = "Group Editor";
    using IdsByName = std::unordered_map<HashGuid, std::vector<int32_t>, HashGuidHash>;
    static constexpr size_t kSelectionBuckets = 1024;

    ImGroupEditor();
    int32_t BringToFront() override { return BringWindowToFront(kTitle); }

    // The one group editor of the process.
    static ImGroupEditor& Get();

    // The row of a group, or null.
    static GroupRow* FindRow(HashGuid group);
    // A row for the group, made when it has none.
    static GroupRow& EnsureRow(HashGuid group, MapThingGroup* entry);
    static void ClearRows();
    static void ClearSelectionMarks();
    // Marks the row of every group named by the thing's map record.
    static void MarkGroupsOfThing(const Thing& thing);
    void Draw();
    // The group whose row the left pane scrolls into view next (the go-to box names it).
    static void SetScrollTarget(HashGuid group) { sScrollTarget = group; }
    static inline HashGuid sScrollTarget;

    // The selected things' ids by data name, all of them and those with a parallax of their own.
    IdsByName mIdsByName;
    IdsByName mParallaxIdsByName;

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

private:
    static std::unordered_map<HashGuid, GroupRow, HashGuidHash>& Rows();
};

extern ImGroupEditor sGroupEditor;

}  // namespace vel
