#pragma once
// The group editor tool window: the map's thing groups as rows with their things' Frozen,
// Selectable and Visible summaries, and the selected things listed by data name. The live editor
// fills the selection tables and marks the rows of the groups that hold a selected thing. The
// rows are refreshed and the changed list handed on while the window is open
// (ImGroupEditorWindow.cpp draws it). Main thread only.
#include "Code/Debug/LiveEditorWindow.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vel
{

class MapThing;
class MapThingGroup;
class Thing;
struct PropertyInfo;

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
    // Empties the rows and the selected rows with them.
    static void ClearRows();
    // Drops the rows (and selected rows) of groups the list no longer has and points the others at
    // their list entries again.
    static void PruneRows();
    // The rows of the group list refreshed (things counted over each group and its direct
    // children), then numbered.
    static void RefreshRows();
    // The top-level groups from the last list entry to the first, each followed breadth-first by
    // its descendants; groups not reached become top-level (an undo step, unsaved changes).
    static void NumberRows();
    static void MarkGroupsChanged() { sGroupsChanged = true; }
    // A left click on a row: Ctrl toggles it, Shift adds every row numbered between the selected
    // ones and it, a plain click selects it alone.
    static void ClickRow(GroupRow& row, bool ctrl, bool shift);
    // A right release over a row not selected selects it alone.
    static void RightReleaseRow(GroupRow& row);
    static void ClearSelectedRows();
    static const std::unordered_set<GroupRow*>& GetSelectedRows();
    // With the list changed: sorted by decreasing order number and handed to the map and world.
    static void ApplyChangedGroups();
    // The dragged group becomes the target's last child; refused (false) onto itself or into its
    // own subtree.
    static bool DropOntoGroup(HashGuid dragged, HashGuid target);
    // The dragged group becomes the target's sibling just before it; refused the same way.
    static bool DropBeforeGroup(HashGuid dragged, HashGuid target);
    // The dragged group becomes top-level and last, without an undo step.
    static void DropBelowLastRow(HashGuid dragged);
    // The list changed and is handed on at the end of the next table pass.
    static inline bool sGroupsChanged = true;
    static void ClearSelectionMarks();
    // Marks the row of every group named by the thing's map record.
    static void MarkGroupsOfThing(const Thing& thing);
    void Draw();
    // The group whose row the left pane scrolls into view next (the go-to box names it).
    static void SetScrollTarget(HashGuid group) { sScrollTarget = group; }
    static inline HashGuid sScrollTarget;
    // Opens the "Rename Layer" popup on the group's name.
    static void OpenRenamePopup(HashGuid group);
    // Removes the first occurrence of each id from the selection; the summary is sent again.
    static void RemoveFromSelection(const std::vector<int32_t>& ids);
    // The value a float field's edit stores: a ParallaxAmount not above 0 becomes 1.
    static float FloatToStore(const char* name, float value);
    // The groups the context menu deletes once the layer table is drawn.
    static inline std::vector<HashGuid> sPendingDeletes;

    // The selected things' ids by data name, all of them and those with a parallax of their own.
    IdsByName mIdsByName;
    IdsByName mParallaxIdsByName;

private:
    static std::unordered_map<HashGuid, GroupRow, HashGuidHash>& Rows();
    void DrawLeftPane();
    void DrawRightPane();
    static void DrawRenamePopup();
    static void ApplyRename();
    static void DrawGroupRow(HashGuid name);
    static void DrawRowCells(GroupRow& row, bool unused);
    static void DrawRowContextMenu(GroupRow& row, uint32_t menuId);
    static void DrawSelectionRow(HashGuid name, const std::vector<int32_t>& ids, bool withIds);
    // The first selected thing's map record: one table per category, one editor per property.
    static void DrawPropertyArea(MapThing& record);
    // True when the editor changed the selection's property this frame.
    static bool DrawPropertyEditor(const char* name, const PropertyInfo& info);
    static void DrawGroupMembership(const MapThing& record);
};

extern ImGroupEditor sGroupEditor;

}  // namespace vel
