// Deleting map things and bringing them back: the records a deletion takes out of the groups stay
// with the editor (the undo step holds copies; the taken records are freed when editing shuts down,
// once nothing live can point at them), and re-creating files fresh records under the old ids.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/DataStructures/MapData/MapData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/EditorLog.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/LiveEditorQuadTree.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/ToolsUI/UndoRedoRecord.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace vel
{
namespace LiveEditor
{
namespace
{

// Records taken out of the groups or made by the editor; a live thing may point at one until its
// removal is flushed.
std::vector<MapThing*> sEditorRecords;

void EraseFromTables(std::vector<MapThingGroup>& groups, MapThing* record)
{
    for (MapThingGroup& group : groups)
    {
        const auto found = group.mDef.mThings.find(record->mDef.mId);
        if (found != group.mDef.mThings.end() && found->second == record)
            group.mDef.mThings.erase(found);
    }
}

// Takes the record out of every table that lists it: the running groups, the map data's and the
// editor's working list.
void UnfileRecord(MapThing* record)
{
    World* world = World::Instance();
    if (world == nullptr)
        return;
    if (GroupManager* groups = world->GetGroupManager())
    {
        if (MapThingGroup* group = groups->GetGroup(record->GetFirstGroup()))
            group->RemoveThing(record);
    }
    if (world->mMap.mData != nullptr)
        EraseFromTables(world->mMap.mData->mDef.mThingGroups, record);
    EraseFromTables(sThingGroups, record);
}

Obstacle* FindObstacle(int32_t id)
{
    Thing* thing = World::FindThing(id);
    return thing != nullptr ? thing->cast<Obstacle>() : nullptr;
}

// The live thing of the id, when it is there and not about to go.
Thing* FindLiveThing(int32_t id, const char* expression)
{
    Thing* thing = World::FindThing(id);
    if (thing == nullptr)
        return nullptr;
    if (thing->mDead)
    {
        VEL_REPORT(expression, nullptr, "Object %d is scheduled for deletion", id);
        return nullptr;
    }
    return thing;
}

int32_t IndexIn(const std::vector<int32_t>& ids, int32_t id)
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    return found != ids.end() ? static_cast<int32_t>(found - ids.begin()) : -1;
}

}  // namespace

MapThing* AdoptEditorRecord(const MapThing& source)
{
    MapThing* record = NewMapThing(__FILE__, __LINE__, "vel::LiveEditor::AdoptEditorRecord");
    if (record == nullptr)
        return nullptr;
    *record = source;
    sEditorRecords.push_back(record);
    return record;
}

bool IsEditorRecord(const MapThing* record)
{
    return std::find(sEditorRecords.begin(), sEditorRecords.end(), record) != sEditorRecords.end();
}

void ReleaseEditorRecords()
{
    // A group list put back by an undo may have filed a record in the map data again: the map frees
    // those itself.
    std::unordered_set<const MapThing*> mapOwned;
    if (World* world = World::Instance(); world != nullptr && world->mMap.mData != nullptr)
    {
        for (const MapThingGroup& group : world->mMap.mData->mDef.mThingGroups)
        {
            for (const auto& entry : group.mDef.mThings)
                mapOwned.insert(entry.second);
        }
    }
    for (MapThing* record : sEditorRecords)
    {
        if (mapOwned.count(record) == 0)
            DeleteMapThing(record);
    }
    sEditorRecords.clear();
    sEditorRecords.shrink_to_fit();
}

int32_t GetHighestEditorRecordId()
{
    int32_t highest = 0;
    for (const MapThing* record : sEditorRecords)
        highest = std::max(highest, record->mDef.mId);
    return highest;
}

void FlushRemovals()
{
    if (ObstacleManager* obstacles = ObstacleManager::Instance())
        obstacles->FlushDestroys();
    UnitManager::RemovePendingUnits();
}

void DeleteMapThings(const std::vector<Thing*>& things)
{
    World* world = World::Instance();
    if (things.empty() || world == nullptr)
        return;
    // Only the things given go: their children stay on the map, let go of their parent.
    std::vector<Thing*> doomed;
    for (Thing* thing : things)
    {
        if (thing != nullptr && thing->GetMapThing() != nullptr &&
            std::find(doomed.begin(), doomed.end(), thing) == doomed.end())
            doomed.push_back(thing);
    }
    if (doomed.empty())
        return;
    UndoTransaction transaction(&sUndoRedoManager, "UndoDeleteThings");
    // Every link of a deleted thing is let go first, each with its "Detach" step: the live tree
    // would take attached children with their parent, and the records kept below stand alone.
    // Undone in reverse, the things come back first and then the steps put each link back at its
    // place in its parent's list.
    for (Thing* thing : doomed)
    {
        DetachMapThing(*thing);
        DetachChildren(*thing);
    }
    std::vector<MapThing> kept;
    kept.reserve(doomed.size());
    for (Thing* thing : doomed)
        kept.push_back(*thing->GetMapThing());
    for (Thing* thing : doomed)
    {
        MapThing* record = thing->GetMapThing();
        UnfileRecord(record);
        if (std::find(sEditorRecords.begin(), sEditorRecords.end(), record) == sEditorRecords.end())
            sEditorRecords.push_back(record);
        sSelectedIds.erase(std::remove(sSelectedIds.begin(), sSelectedIds.end(), thing->mId), sSelectedIds.end());
        thing->QueueRemoval();
    }
    PushUndoDeleteRecord(kept);
    sQuadTreeDirty = true;
    MarkUnsavedChanges();
}

std::vector<int32_t> CreateEditorThings(const std::vector<MapThing>& records, bool triggerOnSpawn)
{
    std::vector<int32_t> ids;
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups == nullptr)
        return ids;
    // The old things must be gone before their ids come back.
    FlushRemovals();
    std::vector<MapThing*> filed;
    for (const MapThing& source : records)
    {
        MapThing* record = AdoptEditorRecord(source);
        if (record == nullptr)
            continue;
        MapThingGroup* group = groups->GetOrCreateGroup(record->GetFirstGroup());
        if (group == nullptr || !group->AddThing(record))
            continue;
        filed.push_back(record);
        ids.push_back(record->mDef.mId);
    }
    const auto inBatch = [&filed](int32_t id) {
        return std::any_of(filed.begin(), filed.end(), [id](const MapThing* r) { return r->mDef.mId == id; });
    };
    for (MapThing* record : filed)
    {
        const int32_t parentId = record->mDef.mAttachToID;
        if (parentId < 1)
        {
            world->CreateMapThing(record, false, triggerOnSpawn);
            continue;
        }
        if (inBatch(parentId))
            continue;  // made with its parent's tree
        Obstacle* parent = FindObstacle(parentId);
        if (parent == nullptr || parent->GetMapThing() == nullptr)
        {
            // The parent is gone: the thing stands alone.
            record->mDef.mAttachToID = 0;
            world->CreateMapThing(record, false, triggerOnSpawn);
            continue;
        }
        std::vector<int32_t>& siblings = parent->GetMapThing()->mDef.mAttachedIDs;
        if (std::find(siblings.begin(), siblings.end(), record->mDef.mId) == siblings.end())
            siblings.push_back(record->mDef.mId);
        Thing* created = world->CreateMapThing(record, true, triggerOnSpawn);
        Obstacle* child = created != nullptr ? created->cast<Obstacle>() : nullptr;
        if (child == nullptr)
            continue;
        parent->AddChild(child->mHandle);
        child->Refresh();
        AddAttachmentFamilyToDrawSystems(*parent);
    }
    sQuadTreeDirty = true;
    return ids;
}

void RespawnMapThings(const std::vector<MapThing>& records)
{
    const std::vector<int32_t> ids = CreateEditorThings(records, false);
    PushRespawnDeleteRecord(ids);
    MarkUnsavedChanges();
}

void ReplaceSelection()
{
    // The copied name names the swatch's choice instead when a selected thing already has it.
    bool copiedNameSelected = false;
    ForEachSelected([&copiedNameSelected](Thing& thing) {
        if (thing.GetMapThing() != nullptr && thing.GetMapThing()->mDef.mName == sCopySpawnName)
            copiedNameSelected = true;
    });
    const bool fromSwatch = sSpawnFromSwatch || copiedNameSelected;
    const GameDataType type = static_cast<GameDataType>(fromSwatch ? sSwatchSpawnType : sCopySpawnType);
    const HashGuid name = fromSwatch ? HashGuid::Intern(sSwatchSpawnName.c_str()) : sCopySpawnName;
    if (name == HashGuid())
        return;
    if (!(type == GameDataType::Obstacle && GameDataManager::GetObstacleData(name) != nullptr) &&
        !(type == GameDataType::Unit && GameDataManager::GetUnitData(name) != nullptr))
        return;

    std::vector<Thing*> things;
    std::unordered_map<int32_t, int32_t> parents;
    std::unordered_map<int32_t, std::vector<int32_t>> children;
    ForEachSelected([&](Thing& thing) {
        const MapThing* record = thing.GetMapThing();
        if (record == nullptr || record->mDef.mFrozen || record->mDef.mName == name)
            return;
        things.push_back(&thing);
        parents[thing.mId] = record->mDef.mAttachToID;
        children[thing.mId] = record->mDef.mAttachedIDs;
        if (record->mDef.mAttachToID >= 1)
        {
            const Thing* parent = World::FindThing(record->mDef.mAttachToID);
            if (parent != nullptr && parent->GetMapThing() != nullptr)
                children[parent->mId] = parent->GetMapThing()->mDef.mAttachedIDs;
        }
    });
    if (things.empty())
        return;
    VEL_EDITOR_LOG("ReplaceSelection with %s", name.c_str());
    UndoTransaction transaction(&sUndoRedoManager, "UndoReplaceSelection");
    // A live attachment tree goes as a whole: the children are let go first so that they outlive
    // the thing replaced, and are attached to its replacement again below.
    for (Thing* thing : things)
        DetachChildren(*thing);
    std::vector<MapThing> replacements;
    replacements.reserve(things.size());
    for (const Thing* thing : things)
    {
        MapThing record = *thing->GetMapThing();
        record.mDef.mDataType = type;
        record.mDef.mName = name;
        record.mDef.mAttachToID = 0;
        record.mDef.mAttachedIDs.clear();
        replacements.push_back(record);
    }
    DeleteMapThings(things);
    things.clear();
    ClearSelection(true);
    // Creating flushes the removal queues, so the old ids are free again.
    const std::vector<int32_t> ids = CreateEditorThings(replacements, true);
    for (int32_t id : ids)
    {
        Thing* thing = World::FindThing(id);
        if (thing == nullptr || thing->GetMapThing() == nullptr)
            continue;
        AddToSelection(thing);
        ApplyMapThing(*thing);
        SetLastEditedProperty(*thing, "Name", Value(thing->GetMapThing()->mDef.mName));
    }
    // The "Unspawn" step goes below the re-attachments: undone in reverse, the links are undone
    // first, so that deleting the replacements leaves the children as the replacing found them.
    PushReplaceUnspawnRecord(ids);
    for (int32_t id : ids)
    {
        Thing* thing = World::FindThing(id);
        if (thing == nullptr)
            continue;
        const std::vector<int32_t>& list = children[id];
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (Thing* child = FindLiveThing(list[i], "childThing->IsAlive()"))
                AttachWithUndo(*child, *thing, static_cast<int32_t>(i));
        }
    }
    for (int32_t id : ids)
    {
        Thing* thing = World::FindThing(id);
        if (thing == nullptr || thing->GetMapThing() == nullptr || thing->GetMapThing()->mDef.mAttachToID >= 1)
            continue;
        const int32_t parentId = parents[id];
        if (parentId < 1 || World::FindThing(parentId) == nullptr)
            continue;
        if (Thing* parent = FindLiveThing(parentId, "parentThing->IsAlive()"))
            AttachWithUndo(*thing, *parent, IndexIn(children[parentId], id));
    }
    MarkUnsavedChanges();
}

void DeleteSelection()
{
    std::vector<Thing*> things;
    ForEachUnfrozenSelected([&things](Thing& thing) { things.push_back(&thing); });
    ClearSelection(false);
    DeleteMapThings(things);
}

}  // namespace LiveEditor
}  // namespace vel
