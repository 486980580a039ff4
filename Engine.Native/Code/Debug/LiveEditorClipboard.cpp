// New things: the next free map-thing id, spawning at the cursor, and the editor's own clipboard
// (copy, cut and paste of map records, with the groups they need).
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/EditorLog.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Linux/Code/Clipboard.h"

#include <algorithm>

namespace vel
{
namespace LiveEditor
{

int32_t NextThingId(const std::vector<MapThing>& pending)
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    int32_t highest = std::max(groups != nullptr ? groups->GetMaxMapThingId() : 0, sLastAssignedId);
    // Deleted records keep their ids for their undo.
    highest = std::max(highest, GetHighestEditorRecordId());
    for (const MapThing& record : sClipboardThings)
        highest = std::max(highest, record.mDef.mId);
    for (const MapThing& record : pending)
        highest = std::max(highest, record.mDef.mId);
    sLastAssignedId = highest + 1;
    return sLastAssignedId;
}

void SpawnNewThing()
{
    sSpawnArmed = false;
    const GameDataType type = static_cast<GameDataType>(sSpawnFromSwatch ? sSwatchSpawnType : sCopySpawnType);
    const HashGuid name = sSpawnFromSwatch ? HashGuid::Intern(sSwatchSpawnName.c_str()) : sCopySpawnName;
    const HashGuid group = sSpawnFromSwatch ? HashGuid::Intern(sSwatchSpawnGroup.c_str()) : sCopySpawnGroup;
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (name == HashGuid() || group == HashGuid() || groups == nullptr)
        return;
    if (groups->GetGroup(group) == nullptr)
        AddThingGroup(group.c_str());
    const Vector2 cursor = GetMouseWorldPosition();
    const std::vector<int32_t> ids = CreateEditorThings({MapThing(type, name, cursor, group, NextThingId({}))}, true);
    Thing* thing = ids.empty() ? nullptr : World::FindThing(ids.front());
    if (thing == nullptr || thing->GetMapThing() == nullptr)
        return;
    // The selection point, not the origin, lands on the cursor.
    thing->GetMapThing()->MoveBy(cursor - GetSelectionPoint(*thing));
    ApplyMapThing(*thing);
    ClearSelection(false);
    AddToSelection(thing);
    PushSpawnUnspawnRecord(ids);
    MarkUnsavedChanges();
}

void Copy()
{
    sClipboardMapName = World::GetCurrentMapName();
    sClipboardThings.clear();
    ForEachUnfrozenSelected([](Thing& thing) {
        if (thing.GetMapThing() != nullptr)
            sClipboardThings.push_back(*thing.GetMapThing());
    });
    sClipboardGroups = sThingGroups;
    if (sClipboardThings.size() == 1)
    {
        const MapThing& record = sClipboardThings.front();
        CopyTextToClipboard(std::to_string(record.mDef.mId).c_str());
        sSpawnFromSwatch = false;
        sCopySpawnType = static_cast<uint8_t>(record.mDef.mDataType);
        sCopySpawnName = record.mDef.mName;
        sCopySpawnGroup = record.GetFirstGroup();
        DebugPrintf(kDebugPrintCategoryDefault, "Next Spawn Name: %s", record.mDef.mName.c_str());
        return;
    }
    std::string text = "{ ";
    ForEachSelected([&text](Thing& thing) { text += std::to_string(thing.mId) + ", "; });
    text += "}";
    CopyTextToClipboard(text.c_str());
}

void Cut()
{
    Copy();
    DeleteSelection();
}

Vector2 GetPasteAnchor()
{
    if (sClipboardMapName == World::GetCurrentMapName())
    {
        for (const MapThing& record : sClipboardThings)
        {
            Thing* source = World::FindThing(record.mDef.mId);
            if (record.mDef.mAttachToID < 1 && source != nullptr)
                return GetSelectionPoint(*source);
        }
    }
    return sClipboardThings.empty() ? Vector2() : sClipboardThings.front().mDef.mLocation;
}

void Paste()
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups == nullptr || sClipboardThings.empty())
        return;
    const Vector2 offset = GetMouseWorldPosition() - GetPasteAnchor();
    UndoTransaction transaction(&sUndoRedoManager, "UndoPaste");
    RecordThingGroupsChange();
    // Groups this map lacks are made with the clipboard's settings.
    for (const MapThing& source : sClipboardThings)
    {
        const HashGuid group = source.GetFirstGroup();
        if (group != HashGuid() && groups->GetGroup(group) == nullptr)
            AddThingGroup(group.c_str());
    }
    std::vector<MapThing> records;
    std::vector<std::pair<int32_t, int32_t>> renamed;
    for (const MapThing& source : sClipboardThings)
    {
        if (source.mDef.mDataType == GameDataType::Unit)
        {
            const UnitData* unit = GameDataManager::GetUnitData(source.mDef.mName);
            if (unit != nullptr && unit->mDef.mPlayerControlled)
            {
                EDITOR_LOGF(__FILE__, __LINE__, "Ignoring Paste of PlayerUnit %s", source.mDef.mName.c_str());
                continue;
            }
        }
        records.emplace_back(source, NextThingId(records));
        renamed.emplace_back(source.mDef.mId, records.back().mDef.mId);
        records.back().MoveBy(offset);
    }
    const auto newId = [&renamed](int32_t id) {
        for (const auto& [from, to] : renamed)
        {
            if (from == id)
                return to;
        }
        return 0;
    };
    for (MapThing& record : records)
    {
        // Links inside the pasted set follow the new ids; a parent outside it keeps the link when it
        // is on this map, and children that were not copied are not carried over.
        if (record.mDef.mAttachToID >= 1)
        {
            const int32_t parent = newId(record.mDef.mAttachToID);
            if (parent != 0)
                record.mDef.mAttachToID = parent;
            else if (sClipboardMapName != World::GetCurrentMapName() ||
                     World::FindThing(record.mDef.mAttachToID) == nullptr)
                record.mDef.mAttachToID = 0;
        }
        std::vector<int32_t> children;
        for (int32_t child : record.mDef.mAttachedIDs)
        {
            if (const int32_t id = newId(child); id != 0)
                children.push_back(id);
        }
        record.mDef.mAttachedIDs = children;
    }
    const std::vector<int32_t> ids = CreateEditorThings(records, true);
    ClearSelection(true);
    for (int32_t id : ids)
        AddToSelection(World::FindThing(id));
    PushPasteDeleteRecord(ids);
    MarkUnsavedChanges();
}

}  // namespace LiveEditor
}  // namespace vel
