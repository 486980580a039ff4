// The map-record snapshots every edit takes, the editor's working list of the map's thing groups,
// and moving a thing between groups.
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <unordered_set>

namespace vel
{
namespace LiveEditor
{
namespace
{
// Groups deleted since the list was last handed to the world, which must not keep them.
std::unordered_set<HashGuid, HashGuidHash> sDeletedGroupNames;
}  // namespace

// Call this before the edit, since it stores the records as they are now. Null things and things
// without a map record are left out.
void RecordMapThingChange(const std::vector<Thing*>& things)
{
    std::vector<MapThingChange> changes;
    changes.reserve(things.size());
    for (const Thing* thing : things)
    {
        if (thing != nullptr && thing->GetMapThing() != nullptr)
            changes.push_back(MapThingChange{*thing->GetMapThing(), thing->mId});
    }
    PushMapThingChangedRecord(changes);
    MarkUnsavedChanges();
}

// Works as a swap: each stored record goes back into its thing, and the record it displaces is
// pushed in turn, so the step can be reversed again.
void ApplyMapThingChanges(const std::vector<MapThingChange>& changes)
{
    std::vector<MapThingChange> replaced;
    replaced.reserve(changes.size());
    for (const MapThingChange& change : changes)
    {
        Thing* thing = World::FindThing(change.mId);
        // A thing that no longer exists, or has no record, is passed over and is also missing from
        // the reverse step.
        if (thing == nullptr || thing->GetMapThing() == nullptr)
            continue;
        MapThing& record = *thing->GetMapThing();
        // The current record has to be stored before the next line overwrites it.
        replaced.push_back(MapThingChange{record, change.mId});
        record = change.mMapThing;
        ApplyMapThing(*thing);
    }
    PushMapThingsChangedRecord(replaced);
    MarkUnsavedChanges();
}

void RecordThingGroupsChange()
{
    PushRecordedGroupsRecord(sThingGroups);
    MarkUnsavedChanges();
}

void ApplyThingGroups(const std::vector<MapThingGroup>& groups)
{
    // A copy, taken first because SyncWorldGroups replaces sThingGroups with the incoming list.
    const std::vector<MapThingGroup> kept = sThingGroups;
    SyncWorldGroups(groups);
    PushAppliedGroupsRecord(kept);
    MarkUnsavedChanges();
}

void SyncWorldGroups(const std::vector<MapThingGroup>& groups)
{
    if (World* world = World::Instance(); world != nullptr && world->mMap.mData != nullptr)
        world->mMap.mData->mDef.mThingGroups = groups;
    // Callers may pass sThingGroups itself, which then needs no copying onto itself.
    if (&groups != &sThingGroups)
        SetThingGroups(groups);
    // Runs last because SetupMap reads the map's list that was assigned above.
    SetupMap();
}

void SetupMap()
{
    World* world = World::Instance();
    if (world == nullptr || world->mMap.mData == nullptr)
        return;
    std::vector<MapThingGroup>& mapGroups = world->mMap.mData->mDef.mThingGroups;
    if (GroupManager* manager = world->GetGroupManager())
    {
        for (MapThingGroup& group : mapGroups)
        {
            // Membership comes from the running manager, not from the incoming list. Applying an
            // older list therefore changes the hierarchy and settings of the groups but keeps the
            // things that are in them now.
            if (const MapThingGroup* live = manager->GetGroup(group.GetName()))
                group.mDef.mThings = live->mDef.mThings;
        }
        const auto listed = [&mapGroups](HashGuid name) {
            return std::any_of(mapGroups.begin(), mapGroups.end(),
                               [name](const MapThingGroup& group) { return group.GetName() == name; });
        };
        // A group a script blended joins the map's list. Any other group the running game made
        // for itself (projectiles', effects', spawned things') is not the map's but keeps being
        // drawn, at the front; only the groups the editor deleted go.
        std::vector<MapThingGroup> runtime;
        for (const MapThingGroup& live : manager->GetGroups())
        {
            if (listed(live.GetName()) || sDeletedGroupNames.count(live.GetName()) != 0)
                continue;
            if (live.mDef.mBlendSet)
                mapGroups.push_back(live);
            else
                runtime.push_back(live);
        }
        // This copy must be made before the editor's records are erased from mapGroups further
        // down: the manager gets tables that include them, the map's own tables do not.
        std::vector<MapThingGroup> drawn = mapGroups;
        drawn.insert(drawn.end(), runtime.begin(), runtime.end());
        manager->Load(drawn);
    }
    // The names matter for one handover. Kept longer, they would also suppress a group made later
    // under the same name.
    sDeletedGroupNames.clear();
    // The map frees the records its tables list: the editor's own records stay out of them, so
    // that a record is never freed twice when the map goes first.
    for (MapThingGroup& group : mapGroups)
        std::erase_if(group.mDef.mThings, [](const auto& entry) { return IsEditorRecord(entry.second); });
    // Called after the groups are loaded and the tables trimmed, so the script sees the finished
    // state.
    ScriptManager::CallFunction("SetupMap");
}

void SetThingGroups(const std::vector<MapThingGroup>& groups)
{
    sThingGroups = groups;
}

// Groups are matched by name; a group that is not in the working list is ignored, not added.
void UpdateThingGroup(const MapThingGroup& group)
{
    for (MapThingGroup& entry : sThingGroups)
    {
        if (entry.GetName() == group.GetName())
        {
            entry = group;
            return;
        }
    }
}

MapThingGroup* AddThingGroup(const char* name)
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups == nullptr || name == nullptr)
        return nullptr;
    MapThingGroup* group = groups->GetOrCreateGroup(std::string_view(name));
    if (group == nullptr)
        return nullptr;
    sThingGroups.push_back(*group);
    // The pointer leads into the vector's storage, so it is good only until the list next grows,
    // shrinks or is replaced.
    return &sThingGroups.back();
}

// A name occurs in three places: the group's own id, the parent link of its children and the child
// list of its parent. All three change together, or the hierarchy would point at a group that no
// longer exists.
void ReplaceGroupName(std::vector<MapThingGroup>& groups, HashGuid oldName, HashGuid newName)
{
    for (MapThingGroup& group : groups)
    {
        if (group.mDef.mId == oldName)
            group.mDef.mId = newName;
        if (group.mDef.mParentGroup == oldName)
            group.mDef.mParentGroup = newName;
        std::replace(group.mDef.mChildGroups.begin(), group.mDef.mChildGroups.end(), oldName, newName);
    }
}

void RenameGroup(HashGuid oldName, HashGuid newName)
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups != nullptr)
    {
        ReplaceGroupName(groups->GetGroups(), oldName, newName);
        // The ids were changed in place, so the manager's lookup by name has to be rebuilt before
        // it is used again.
        groups->RebuildIndex();
    }
    ReplaceGroupName(sThingGroups, oldName, newName);
    if (groups != nullptr && oldName != newName)
    {
        // Records carry their own lists of group names, which the group tables above do not cover.
        for (MapThing* record : groups->GetAllMapThings())
        {
            std::vector<HashGuid>& names = record->mDef.mGroupNames;
            if (std::find(names.begin(), names.end(), oldName) == names.end())
                continue;
            std::replace(names.begin(), names.end(), oldName, newName);
            Thing* thing = World::FindThing(record->mDef.mId);
            // The record is applied only if the thing really uses this one; another record may
            // carry the same id.
            if (thing != nullptr && thing->GetMapThing() == record)
                ApplyMapThing(*thing);
        }
    }
    PushRenameGroupRecord(newName, oldName);
    QueueSendSelectionData();
    MarkUnsavedChanges();
}

void DeleteThingGroup(HashGuid name)
{
    World* world = World::Instance();
    GroupManager* manager = world != nullptr ? world->GetGroupManager() : nullptr;
    const MapThingGroup* live = manager != nullptr ? manager->GetGroup(name) : nullptr;
    // Only a group that the world knows and that holds no things can be deleted; otherwise nothing
    // changes.
    if (live == nullptr || !live->mDef.mThings.empty())
        return;
    // The hierarchy the editor shows is its working list's; the world's copy follows it when the
    // list is next applied.
    const int32_t index = FindThingGroupIndex(name);
    const MapThingGroup& source = index >= 0 ? sThingGroups[static_cast<size_t>(index)] : *live;
    const HashGuid parent = source.GetParentGroup();
    // Parent and children are copied because source may refer to an entry of sThingGroups, whose
    // lists are edited and which is itself erased below.
    const std::vector<HashGuid> children = source.mDef.mChildGroups;
    for (HashGuid child : children)
    {
        const int32_t childIndex = FindThingGroupIndex(child);
        if (childIndex >= 0)
            sThingGroups[static_cast<size_t>(childIndex)].SetParentGroup(parent);
    }
    for (MapThingGroup& group : sThingGroups)
    {
        std::vector<HashGuid>& list = group.GetChildGroups();
        const auto found = std::find(list.begin(), list.end(), name);
        if (found == list.end())
            continue;
        // The parent takes the children in the deleted group's place, so they stay in the tree.
        const auto at = list.erase(found);
        // With children A, X, B in the parent and C, D in the deleted X, the parent ends up with
        // A, C, D, B. A group without a parent has no list to hand its children to; they become
        // top-level through SetParentGroup above.
        if (group.GetName() == parent && parent != HashGuid())
            list.insert(at, children.begin(), children.end());
        // Removes further mentions of the name, since the find above took out just the first.
        std::erase(list, name);
    }
    for (size_t i = sThingGroups.size(); i-- > 0;)
    {
        if (sThingGroups[i].GetName() == name)
        {
            sThingGroups.erase(sThingGroups.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    // The running manager still holds the group. Without this note the next SetupMap would take it
    // for one the game made and keep it, or even add it back to the map's list.
    sDeletedGroupNames.insert(name);
    QueueSendSelectionData();
    MarkUnsavedChanges();
}

int32_t FindThingGroupIndex(HashGuid name)
{
    for (size_t i = 0; i < sThingGroups.size(); ++i)
    {
        if (sThingGroups[i].GetName() == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void SetThingGroup(Thing& thing, HashGuid group)
{
    MapThing* record = thing.GetMapThing();
    if (record == nullptr)
        return;
    // Only the thing's current group is removed; other groups named in the record stay. The record
    // is changed first and then applied, so GetGroup below should be read after both.
    record->RemoveGroup(thing.GetGroup());
    record->AddGroup(group, true);
    ApplyMapThing(thing);
    SetLastEditedProperty(thing, "Group", Value(thing.GetGroup()));
}

void AddAttachmentFamilyToDrawSystems(Obstacle& obstacle)
{
    World* world = World::Instance();
    ObstacleManager* obstacles = ObstacleManager::Instance();
    if (world == nullptr || obstacles == nullptr)
        return;
    // The whole tree, from its root: every member once.
    Obstacle* root = &obstacle;
    // Climbs the parent handles to the root. The depth limit ends the climb if the handles form a
    // loop, and where a parent cannot be found the last obstacle reached serves as the root.
    for (size_t depth = 0; root->mParentHandle != Obstacle::kInvalidHandle && depth < Obstacle::kMaxChildren * 64;
         ++depth)
    {
        Obstacle* parent = obstacles->GetObstacle(root->mParentHandle);
        if (parent == nullptr)
            break;
        root = parent;
    }
    root->ForEachInTree([world](Obstacle& member) { world->AddToSortScoreSystem(&member); });
}

}  // namespace LiveEditor
}  // namespace vel
