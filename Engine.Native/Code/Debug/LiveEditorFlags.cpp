// The Visible, Selectable and Frozen flags of map records, for the selection, for whole groups
// and for the whole map, and the animation freeze of the selected things. None of these take an
// undo step; Visible is not saved with the map, so it never marks unsaved changes.
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>

namespace vel
{
namespace LiveEditor
{
namespace
{

enum class RecordFlag
{
    Visible,
    Selectable,
    Frozen,
};

const char* FlagName(RecordFlag flag)
{
    switch (flag)
    {
    case RecordFlag::Visible:
        return "Visible";
    case RecordFlag::Selectable:
        return "Selectable";
    case RecordFlag::Frozen:
        return "Frozen";
    }
    return "";
}

bool& FlagOf(MapThing& record, RecordFlag flag)
{
    switch (flag)
    {
    case RecordFlag::Visible:
        return record.mDef.mVisible;
    case RecordFlag::Selectable:
        return record.mDef.mSelectable;
    case RecordFlag::Frozen:
        break;
    }
    return record.mDef.mFrozen;
}

std::vector<MapThing*> AllRecords()
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    return groups != nullptr ? groups->GetAllMapThings() : std::vector<MapThing*>();
}

// Sets the flag; when the record's thing exists, applies a visibility change and notes the flag.
void SetRecordFlag(MapThing& record, RecordFlag flag, bool value)
{
    FlagOf(record, flag) = value;
    Thing* thing = World::FindThing(record.mDef.mId);
    if (thing == nullptr)
        return;
    if (flag == RecordFlag::Visible)
        ApplyMapThing(*thing);
    SetLastEditedProperty(*thing, FlagName(flag), Value(value));
}

void SetAllRecords(RecordFlag flag, bool value)
{
    for (MapThing* record : AllRecords())
        SetRecordFlag(*record, flag, value);
}

void ToggleSelected(RecordFlag flag)
{
    ForEachSelected([flag](Thing& thing) {
        if (MapThing* record = thing.GetMapThing())
            SetRecordFlag(*record, flag, !FlagOf(*record, flag));
    });
}

// The group and, through its child lists, every group below it; each group once, so a child list
// that leads back up ends the walk.
void SetGroupFlag(HashGuid group, RecordFlag flag, bool value, std::vector<HashGuid>& visited)
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    MapThingGroup* entry = groups != nullptr ? groups->GetGroup(group) : nullptr;
    if (entry == nullptr || std::find(visited.begin(), visited.end(), group) != visited.end())
        return;
    visited.push_back(group);
    for (MapThing* record : groups->GetAllMapThings())
    {
        if (record->IsInGroup(group))
            SetRecordFlag(*record, flag, value);
    }
    // A copy: the walk below may not change the list, but the group list's storage is not ours.
    const std::vector<HashGuid> children = entry->GetChildGroups();
    for (HashGuid child : children)
        SetGroupFlag(child, flag, value, visited);
    if (flag == RecordFlag::Frozen)
        MarkUnsavedChanges();
}

void SetGroupFlag(HashGuid group, RecordFlag flag, bool value)
{
    std::vector<HashGuid> visited;
    SetGroupFlag(group, flag, value, visited);
}

}  // namespace

void VisibleAll()
{
    SetAllRecords(RecordFlag::Visible, true);
}

void SelectableAll()
{
    SetAllRecords(RecordFlag::Selectable, true);
}

void SelectableNone()
{
    SetAllRecords(RecordFlag::Selectable, false);
}

void FocusSelectableCurrentGroups()
{
    std::vector<HashGuid> groups;
    ForEachSelected([&groups](Thing& thing) {
        if (const MapThing* record = thing.GetMapThing())
            groups.insert(groups.end(), record->mDef.mGroupNames.begin(), record->mDef.mGroupNames.end());
    });
    for (MapThing* record : AllRecords())
        SetRecordFlag(*record, RecordFlag::Selectable, record->IsInAnyGroup(groups));
}

void ToggleVisible()
{
    ToggleSelected(RecordFlag::Visible);
}

void ToggleSelectable()
{
    ToggleSelected(RecordFlag::Selectable);
}

void ToggleFrozen()
{
    ToggleSelected(RecordFlag::Frozen);
    MarkUnsavedChanges();
}

void ToggleAnimFreeze()
{
    ForEachSelected([](Thing& thing) {
        if (thing.mAnimation == nullptr)
            return;
        const bool freeze = !thing.mAnimFreeze;
        ReflectionHelper::SetPropertyByName(&thing, "AnimFreeze", Value(freeze), ValueChangeType::Absolute, true);
        if (freeze)
            thing.mAnimation->Freeze();
        else
            thing.mAnimation->Unfreeze();
    });
}

void HideAllButGroups(const std::vector<HashGuid>& groups)
{
    for (MapThing* record : AllRecords())
    {
        if (!groups.empty() && record->IsInAnyGroup(groups))
            continue;
        SetRecordFlag(*record, RecordFlag::Visible, false);
    }
}

void SetGroupVisible(HashGuid group, bool visible)
{
    SetGroupFlag(group, RecordFlag::Visible, visible);
}

void SetGroupSelectable(HashGuid group, bool selectable)
{
    SetGroupFlag(group, RecordFlag::Selectable, selectable);
}

void SetGroupFrozen(HashGuid group, bool frozen)
{
    SetGroupFlag(group, RecordFlag::Frozen, frozen);
}

}  // namespace LiveEditor
}  // namespace vel
