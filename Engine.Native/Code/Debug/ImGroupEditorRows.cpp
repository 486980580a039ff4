// The group editor's layer rows: one row per group of the live editor's group list with its
// things' Frozen, Selectable and Visible summaries, the order numbers that decide how the groups
// are listed, the selected rows, the hierarchy edits of a drop and the hand-over of a changed list.
// A drop that would make a group its own ancestor is refused, and every group the numbering cannot
// reach becomes top-level, so the tree always ends.
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

namespace vel
{
namespace
{
// Holds the addresses of rows stored in Rows(), not names. A row therefore has to leave this set
// before it is erased from Rows(), or the set keeps a dangling pointer; PruneRows and ClearRows
// both work in that order.
std::unordered_set<GroupRow*> sSelectedRows;

// A linear search that returns the first entry of that name, or null. The pointer leads into the
// list's own storage, so it is good only until the list is sorted, grown or shortened.
MapThingGroup* FindGroupEntry(HashGuid name)
{
    for (MapThingGroup& group : LiveEditor::sThingGroups)
    {
        if (group.GetName() == name)
            return &group;
    }
    return nullptr;
}

// A group without a row gets -1, which the descending sort in ApplyChangedGroups puts behind the
// groups numbered from 0 up.
int32_t GroupOrderOf(HashGuid name)
{
    const GroupRow* row = ImGroupEditor::FindRow(name);
    return row != nullptr ? row->mOrder : -1;
}

// Whether `group` lies in the subtree of `ancestor` (following the parents upwards; a chain
// longer than the list is a cycle and ends the walk).
bool IsInGroupSubtree(HashGuid group, HashGuid ancestor)
{
    // With A > B > C and the question whether C lies under A, the walk visits C, B, A and returns
    // true. Three groups allow four steps, enough for any chain without a cycle. A group counts as
    // inside its own subtree, which is how a drop onto itself gets refused.
    size_t steps = LiveEditor::sThingGroups.size() + 1;
    for (HashGuid current = group; current != HashGuid() && steps-- > 0;)
    {
        if (current == ancestor)
            return true;
        const MapThingGroup* entry = FindGroupEntry(current);
        if (entry == nullptr)
            return false;
        current = entry->GetParentGroup();
    }
    return false;
}

// Takes the group out of its parent's child list (the first entry of its name).
void DetachFromParent(MapThingGroup& group)
{
    // Reads the parent from the group itself, so callers detach first and call SetParentGroup
    // afterwards. The group's own parent name is left as it was. Nothing happens for a top-level
    // group or a parent that has no row or list entry.
    const HashGuid parentName = group.GetParentGroup();
    if (parentName == HashGuid() || ImGroupEditor::FindRow(parentName) == nullptr)
        return;
    if (MapThingGroup* parent = FindGroupEntry(parentName))
    {
        std::vector<HashGuid>& children = parent->GetChildGroups();
        const auto found = std::find(children.begin(), children.end(), group.GetName());
        if (found != children.end())
            children.erase(found);
    }
}

// Numbers the groups reached from the top; returns the names reached.
std::unordered_set<HashGuid, HashGuidHash> NumberFromTop(int32_t& count)
{
    // The list is kept with the highest order first, so taking names from the back of this vector
    // gives number 0 to the last top-level entry in the list, which is the one drawn at the top of
    // the table.
    std::vector<HashGuid> topLevel;
    for (const MapThingGroup& group : LiveEditor::sThingGroups)
    {
        if (group.GetParentGroup() == HashGuid())
            topLevel.push_back(group.GetName());
    }
    std::unordered_set<HashGuid, HashGuidHash> reached;
    int32_t n = 0;
    while (!topLevel.empty())
    {
        // Each top-level group is finished before the next one starts. Within it the queue works
        // level by level: a group P with children Q and R, where Q has a child S, is numbered P 0,
        // Q 1, R 2, S 3.
        std::deque<HashGuid> queue = {topLevel.back()};
        topLevel.pop_back();
        while (!queue.empty())
        {
            const HashGuid name = queue.front();
            queue.pop_front();
            GroupRow* row = ImGroupEditor::FindRow(name);
            // A name met twice (a group listed by two parents) is numbered once.
            if (row == nullptr || !reached.insert(name).second)
                continue;
            row->mOrder = n++;
            // Children are queued by name without a check; a name that has no row is skipped when
            // its turn comes and uses up no number.
            if (const MapThingGroup* entry = FindGroupEntry(name))
                queue.insert(queue.end(), entry->mDef.mChildGroups.begin(), entry->mDef.mChildGroups.end());
        }
    }
    count = n;
    return reached;
}
}  // namespace

const std::unordered_set<GroupRow*>& ImGroupEditor::GetSelectedRows()
{
    return sSelectedRows;
}

void ImGroupEditor::ClearRows()
{
    sSelectedRows.clear();
    Rows().clear();
}

void ImGroupEditor::PruneRows()
{
    // Besides dropping rows whose group has left the list, this points each remaining row at its
    // entry again, because the entries may have moved since the last call.
    for (auto it = Rows().begin(); it != Rows().end();)
    {
        MapThingGroup* entry = FindGroupEntry(it->first);
        if (entry == nullptr)
        {
            sSelectedRows.erase(&it->second);
            it = Rows().erase(it);
            continue;
        }
        it->second.mGroup = entry;
        ++it;
    }
}

// Runs before the rows are drawn, so that each group has a row, a current entry pointer and a
// number. The order matters: stale rows go first, then rows are added and counted, and NumberRows
// comes last because it skips names without a row.
void ImGroupEditor::RefreshRows()
{
    PruneRows();
    World* world = World::Instance();
    GroupManager* manager = world != nullptr ? world->GetGroupManager() : nullptr;
    const std::vector<MapThing*> things = manager != nullptr ? manager->GetAllMapThings() : std::vector<MapThing*>();
    for (MapThingGroup& group : LiveEditor::sThingGroups)
    {
        GroupRow& row = Rows()[group.GetName()];
        row.mGroup = &group;
        // With no things to count, the row keeps the summaries it had before.
        if (things.empty())
            continue;
        int32_t m = 0;
        int32_t frozen = 0;
        int32_t selectable = 0;
        int32_t visible = 0;
        const auto count = [&](HashGuid name) {
            for (const MapThing* thing : things)
            {
                if (thing == nullptr || !thing->IsInGroup(name))
                    continue;
                ++m;
                frozen += thing->mDef.mFrozen ? 1 : 0;
                selectable += thing->mDef.mSelectable ? 1 : 0;
                visible += thing->mDef.mVisible ? 1 : 0;
            }
        };
        // Counts the group and its direct children, not deeper levels. A thing that is in both the
        // group and a child is counted once for each, in the total as well as in the flag counts,
        // so the comparison below still holds.
        count(group.GetName());
        for (HashGuid child : group.mDef.mChildGroups)
            count(child);
        // 0 means none, 1 some and 2 all. Of three things, 0 frozen gives 0, 2 frozen gives 1 and
        // 3 frozen gives 2. A group with no things gives 2, since 0 equals the total of 0.
        const auto state = [m](int32_t counted) { return counted == 0 && m > 0 ? 0 : counted == m ? 2 : 1; };
        row.mFrozenState = state(frozen);
        row.mSelectableState = state(selectable);
        row.mVisibleState = state(visible);
        row.mNumThings = m;
    }
    NumberRows();
}

void ImGroupEditor::NumberRows()
{
    int32_t n = 0;
    const std::unordered_set<HashGuid, HashGuidHash> reached = NumberFromTop(n);
    // Equal counts mean that every group was reached, so the tree is whole and nothing is recorded
    // or marked. This is the usual way out, as RefreshRows calls this on each live draw.
    if (n == static_cast<int32_t>(LiveEditor::sThingGroups.size()))
        return;
    LiveEditor::RecordThingGroupsChange();
    MarkGroupsChanged();
    // Every group not reached from the top becomes top-level, out of every child list, so that no
    // cycle or orphan is left behind.
    std::unordered_set<HashGuid, HashGuidHash> orphans;
    // Take A at the top and B and C as each other's parent: only A is reached, n is 1 of 3, and
    // both B and C become top-level. Groups nested below an unreached group are unreached too, so
    // they are flattened to the top as well.
    for (MapThingGroup& group : LiveEditor::sThingGroups)
    {
        if (reached.count(group.GetName()) == 0)
        {
            orphans.insert(group.GetName());
            group.SetParentGroup(HashGuid());
        }
    }
    for (MapThingGroup& group : LiveEditor::sThingGroups)
        std::erase_if(group.GetChildGroups(), [&orphans](HashGuid child) { return orphans.count(child) != 0; });
    // The numbers from the first pass leave out the orphans, so the whole tree is numbered again
    // now that they are top-level.
    NumberFromTop(n);
    LiveEditor::MarkUnsavedChanges();
}

void ImGroupEditor::ClickRow(GroupRow& row, bool ctrl, bool shift)
{
    // Ctrl is tested first and so wins over Shift. It toggles the one row: erase returns 0 when
    // the row was not selected, and then it is added.
    if (ctrl)
    {
        if (sSelectedRows.erase(&row) == 0)
            sSelectedRows.insert(&row);
        return;
    }
    if (shift)
    {
        sSelectedRows.insert(&row);
        // The range spans the clicked row and everything selected so far, not just the last click.
        // With rows 2 and 5 selected, a Shift click on 8 selects 2 to 8, going by mOrder whether
        // or not a row is currently unfolded.
        int32_t lo = row.mOrder;
        int32_t hi = row.mOrder;
        for (const GroupRow* selected : sSelectedRows)
        {
            lo = std::min(lo, selected->mOrder);
            hi = std::max(hi, selected->mOrder);
        }
        for (auto& [name, other] : Rows())
        {
            if (other.mOrder >= lo && other.mOrder <= hi)
                sSelectedRows.insert(&other);
        }
        return;
    }
    sSelectedRows = {&row};
}

void ImGroupEditor::RightReleaseRow(GroupRow& row)
{
    // A right click inside the selection keeps it, so the menu can act on several groups; outside
    // it, the clicked row becomes the whole selection.
    if (sSelectedRows.count(&row) == 0)
        sSelectedRows = {&row};
}

void ImGroupEditor::ClearSelectedRows()
{
    sSelectedRows.clear();
}

void ImGroupEditor::ApplyChangedGroups()
{
    if (!sGroupsChanged)
        return;
    std::vector<MapThingGroup>& groups = LiveEditor::sThingGroups;
    // Sorts descending, so the highest number ends up at the front. DrawLeftPane reads the list
    // backwards and NumberFromTop takes it from the back, and both rely on this direction.
    std::sort(groups.begin(), groups.end(), [](const MapThingGroup& a, const MapThingGroup& b) {
        return GroupOrderOf(a.GetName()) > GroupOrderOf(b.GetName());
    });
    // Sorting moves entries between slots, so a row's old pointer may now lead to another group.
    // The rows are matched up again by name before the list is handed on.
    for (MapThingGroup& group : groups)
    {
        if (GroupRow* row = FindRow(group.GetName()))
            row->mGroup = &group;
    }
    LiveEditor::SyncWorldGroups(groups);
    sGroupsChanged = false;
}

bool ImGroupEditor::DropOntoGroup(HashGuid dragged, HashGuid target)
{
    MapThingGroup* group = FindGroupEntry(dragged);
    MapThingGroup* onto = FindGroupEntry(target);
    // Onto itself or into its own subtree would make it its own ancestor.
    if (group == nullptr || onto == nullptr || IsInGroupSubtree(target, dragged))
        return false;
    LiveEditor::RecordThingGroupsChange();
    MarkGroupsChanged();
    DetachFromParent(*group);
    group->SetParentGroup(target);
    onto->AddChildGroup(dragged);
    // Numbering follows the child lists, so it has to wait until the group hangs under its new
    // parent.
    NumberRows();
    LiveEditor::MarkUnsavedChanges();
    return true;
}

bool ImGroupEditor::DropBeforeGroup(HashGuid dragged, HashGuid target)
{
    MapThingGroup* group = FindGroupEntry(dragged);
    const MapThingGroup* before = FindGroupEntry(target);
    if (group == nullptr || before == nullptr || IsInGroupSubtree(target, dragged))
        return false;
    LiveEditor::RecordThingGroupsChange();
    MarkGroupsChanged();
    DetachFromParent(*group);
    const HashGuid parentName = before->GetParentGroup();
    MapThingGroup* parent =
        parentName != HashGuid() && FindRow(parentName) != nullptr ? FindGroupEntry(parentName) : nullptr;
    if (parent != nullptr)
    {
        std::vector<HashGuid>& children = parent->GetChildGroups();
        // The search comes after the detach on purpose: when both groups share this parent, the
        // detach erases from the same vector and would have invalidated an iterator taken earlier.
        auto insertPos = std::find(children.begin(), children.end(), target);
        VEL_ASSERT_MSG(insertPos != children.end(), "Couldn't find MapThingId in child groups. How did this happen?");
        children.insert(insertPos, dragged);
        group->SetParentGroup(parentName);
    }
    else
        group->SetParentGroup(HashGuid());
    GroupRow* row = FindRow(dragged);
    const GroupRow* targetRow = FindRow(target);
    if (row != nullptr && targetRow != nullptr && row->mOrder != targetRow->mOrder)
    {
        // Opens a gap at the target's number. With orders 0 to 3, dragging 0 before 2 turns 1 into
        // 0, 2 into 3 and 3 into 4, and the dragged row takes 2. Gaps and negative numbers do no
        // harm, as only the relative order counts in the sort. NumberRows is not called here,
        // because it would number from the list, which has not been sorted yet.
        const int32_t d = targetRow->mOrder;
        for (auto& [name, other] : Rows())
        {
            if (&other != row)
                other.mOrder += other.mOrder < d ? -1 : 1;
        }
        row->mOrder = d;
    }
    LiveEditor::MarkUnsavedChanges();
    return true;
}

void ImGroupEditor::DropBelowLastRow(HashGuid dragged)
{
    MapThingGroup* group = FindGroupEntry(dragged);
    if (group == nullptr)
        return;
    MarkGroupsChanged();
    DetachFromParent(*group);
    group->SetParentGroup(HashGuid());
    GroupRow* row = FindRow(dragged);
    // The sort in ApplyChangedGroups leaves the highest number at the front, so one more than that
    // places the group last in the table. If the front entry has order 5, the dragged row gets 6.
    if (row != nullptr && !LiveEditor::sThingGroups.empty())
        row->mOrder = GroupOrderOf(LiveEditor::sThingGroups.front().GetName()) + 1;
}

}  // namespace vel
