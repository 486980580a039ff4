/*
 * Keeps the group rows in one process-wide table keyed by group name, through which selection
 * marks are cleared on all rows and set for the groups a thing's map record names.
 */
#include "Code/Debug/ImGroupEditor.h"

#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Things/Thing.h"

namespace vel
{

ImGroupEditor::ImGroupEditor() : mIdsByName(kSelectionBuckets), mParallaxIdsByName(kSelectionBuckets)
{
}

ImGroupEditor& ImGroupEditor::Get()
{
    return sGroupEditor;
}

std::unordered_map<HashGuid, GroupRow, HashGuidHash>& ImGroupEditor::Rows()
{
    static std::unordered_map<HashGuid, GroupRow, HashGuidHash> sRows;
    return sRows;
}

GroupRow* ImGroupEditor::FindRow(HashGuid group)
{
    auto found = Rows().find(group);
    return found == Rows().end() ? nullptr : &found->second;
}

GroupRow& ImGroupEditor::EnsureRow(HashGuid group, MapThingGroup* entry)
{
    // An existing row keeps its counts, states and mark; only its list entry is replaced.
    GroupRow& row = Rows()[group];
    row.mGroup = entry;
    return row;
}

void ImGroupEditor::ClearSelectionMarks()
{
    for (auto& [name, row] : Rows())
        row.mHoldsSelection = false;
}

void ImGroupEditor::MarkGroupsOfThing(const Thing& thing)
{
    const MapThing* record = thing.GetMapThing();
    if (record == nullptr)
        return;
    for (HashGuid group : record->mDef.mGroupNames)
    {
        // A group without a row is skipped; none is made here.
        if (GroupRow* row = FindRow(group))
            row->mHoldsSelection = true;
    }
}

}  // namespace vel
