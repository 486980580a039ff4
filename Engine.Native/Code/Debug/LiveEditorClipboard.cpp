// New things: the next free map-thing id, spawning at the cursor, and the editor's own clipboard
// (copy, cut and paste of map records, with the groups they need).
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/GameDataType.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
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

// Gives out new map-thing ids and creates things with them, as a single spawn at the cursor or a
// paste of copied records. Copy keeps the records, the map's name and the group list, and for a
// single record also sets what SpawnNewThing will create. Paste adds the groups the map lacks,
// gives each record a fresh id, rewires the attachment links and creates the things. An id is one
// above the highest found among the world's groups, the last one given, the editor's records, the
// clipboard and the pending list.
int32_t NextThingId(const std::vector<MapThing>& pending)
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    int32_t highest = std::max(groups != nullptr ? groups->GetMaxMapThingId() : 0, sLastAssignedId);
    // Deleted records keep their ids for their undo.
    highest = std::max(highest, GetHighestEditorRecordId());
    // Counting the clipboard keeps a pasted thing from getting the id of a copied one, even if
    // that came from another map. If the highest id here is 40 and nothing else exceeds it, the
    // next is 41.
    for (const MapThing& record : sClipboardThings)
        highest = std::max(highest, record.mDef.mId);
    for (const MapThing& record : pending)
        highest = std::max(highest, record.mDef.mId);
    // Remembered between calls, so ids keep rising even before the things that use them exist.
    sLastAssignedId = highest + 1;
    return sLastAssignedId;
}

// Type, name and group come from the swatch or from the last single-record Copy, as
// sSpawnFromSwatch says. The armed flag is cleared even when a default name or group, or a lacking
// world, ends the spawn early.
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
    // Created at the cursor first, because GetSelectionPoint needs a live thing, and corrected
    // afterwards. With the cursor at (100, 50) and the selection point at (100, 30), the record
    // moves by (0, 20).
    const std::vector<int32_t> ids = CreateEditorThings({MapThing(type, name, cursor, group, NextThingId({}))}, true);
    Thing* thing = ids.empty() ? nullptr : World::FindThing(ids.front());
    if (thing == nullptr || thing->GetMapThing() == nullptr)
        return;
    // The selection point, not the origin, lands on the cursor.
    thing->GetMapThing()->MoveBy(cursor - GetSelectionPoint(*thing));
    ApplyMapThing(*thing);
    // The old selection goes to the selection history, so that stepping back selects it again.
    ClearSelection(true);
    AddToSelection(thing);
    PushSpawnUnspawnRecord(ids);
    MarkUnsavedChanges();
}

// Frozen things stay out of the record clipboard, yet the text made for several things lists the
// whole selection. Ids 3 and 7 give "{ 3, 7, }".
void Copy()
{
    sClipboardMapName = World::GetCurrentMapName();
    sClipboardThings.clear();
    ForEachUnfrozenSelected([](Thing& thing) {
        if (thing.GetMapThing() != nullptr)
            sClipboardThings.push_back(*thing.GetMapThing());
    });
    // The full list is kept, not just the groups in use, because Paste also needs ancestors and
    // the order of neighbours from it.
    sClipboardGroups = sThingGroups;
    if (sClipboardThings.size() == 1)
    {
        const MapThing& record = sClipboardThings.front();
        CopyTextToClipboard(std::to_string(record.mDef.mId).c_str());
        // From here on SpawnNewThing repeats this thing instead of the swatch's.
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
    // Must come before the deletion, since it reads the records of the selected things.
    Copy();
    DeleteSelection();
}

// The point of the copied set that will land on the cursor. On the map it was copied from, this is
// the selection point of the first copied thing that has no parent and can still be found.
// Otherwise it is the stored location of the first record, or a default vector for an empty
// clipboard.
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

namespace
{

int32_t FindClipboardGroup(HashGuid name)
{
    for (size_t i = 0; i < sClipboardGroups.size(); ++i)
    {
        if (sClipboardGroups[i].GetName() == name)
            return static_cast<int32_t>(i);
    }
    return -1;
}

// The groups the clipboard's things name that this map lacks, with the ancestors they need from the
// clipboard's list, in the order of their ids.
std::vector<HashGuid> ListMissingGroups(const GroupManager& groups)
{
    std::vector<HashGuid> missing;
    const auto listed = [&missing](HashGuid name) {
        return std::find(missing.begin(), missing.end(), name) != missing.end();
    };
    for (const MapThing& record : sClipboardThings)
    {
        for (HashGuid name : record.mDef.mGroupNames)
        {
            if (name == HashGuid() || groups.GetGroupIndex(name) >= 0 || listed(name))
                continue;
            // If a thing names group C, which sits under B, which sits under A, and the map holds
            // only A, then C and B are listed and the walk stops at A.
            missing.push_back(name);
            // A chain of parents that leads back to a listed name ends there.
            for (int32_t at = FindClipboardGroup(name); at >= 0;)
            {
                const HashGuid parent = sClipboardGroups[static_cast<size_t>(at)].GetParentGroup();
                if (parent == HashGuid() || groups.GetGroupIndex(parent) >= 0 || listed(parent))
                    break;
                at = FindClipboardGroup(parent);
                // A parent the clipboard's list does not hold is not added, as there is no source
                // to take its settings from.
                if (at < 0)
                    break;
                missing.push_back(parent);
            }
        }
    }
    // The order no longer depends on which thing was copied first. It does not follow the tree
    // either, so a child can come before its parent.
    std::sort(missing.begin(), missing.end(), [](HashGuid a, HashGuid b) { return a.GetId() < b.GetId(); });
    return missing;
}

// Compares the names pairwise and reports just the first duplicate, after logging both lists. The
// lists are left unchanged.
void ReportDuplicateGroups()
{
    for (size_t i = 0; i < sThingGroups.size(); ++i)
    {
        for (size_t j = i + 1; j < sThingGroups.size(); ++j)
        {
            if (sThingGroups[i].GetName() != sThingGroups[j].GetName())
                continue;
            for (const MapThingGroup& group : sClipboardGroups)
                EDITOR_LOGF(__FILE__, __LINE__, "Clipboard Group '%s'", group.GetName().c_str());
            for (const MapThingGroup& group : sThingGroups)
                EDITOR_LOGF(__FILE__, __LINE__, "Pristine Group '%s'", group.GetName().c_str());
            VEL_ASSERT_FAIL_MSG("pasted duplicate thing group named: '%s'", sThingGroups[i].GetName().c_str());
            return;
        }
    }
}

// Makes the groups the clipboard's things name that the map lacks, with their missing ancestors
// from the clipboard's list, each beside its nearest clipboard neighbour the map's list holds; the
// list then goes to the world.
void AddMissingGroups(GroupManager& groups)
{
    const std::vector<HashGuid> missing = ListMissingGroups(groups);
    for (HashGuid name : missing)
    {
        // Negative when a thing names a group that the clipboard's list lacks. Such a group gets
        // no blend mode or parent from a source, finds no neighbour, and ends up at the end of the
        // map's list.
        const int32_t at = FindClipboardGroup(name);
        MapThingGroup* created = groups.GetOrCreateGroup(name);
        if (created == nullptr)
            continue;
        if (at >= 0)
        {
            const MapThingGroup& source = sClipboardGroups[static_cast<size_t>(at)];
            created->mDef.mBlendMode = source.mDef.mBlendMode;
            // A group listed as its own parent is pasted without one.
            if (source.GetParentGroup() != HashGuid() && source.GetParentGroup() != name)
                created->SetParentGroup(source.GetParentGroup());
        }
        // The world's groups and the editor's list are separate; a name already in the editor's
        // list must not be inserted a second time.
        if (FindThingGroupIndex(name) >= 0)
            continue;
        // The nearest clipboard neighbour this map's list holds: the later one when strictly nearer.
        int32_t before = -1;
        int32_t after = -1;
        for (int32_t i = at - 1; at >= 0 && i >= 0 && before < 0; --i)
            if (FindThingGroupIndex(sClipboardGroups[static_cast<size_t>(i)].GetName()) >= 0)
                before = i;
        for (int32_t i = at + 1; at >= 0 && i < static_cast<int32_t>(sClipboardGroups.size()) && after < 0; ++i)
            if (FindThingGroupIndex(sClipboardGroups[static_cast<size_t>(i)].GetName()) >= 0)
                after = i;
        // With the group at 5 and neighbours at 3 and 6, the distances are 2 and 1, so it goes
        // before the one at 6. With neighbours at 3 and 7 the distances tie and it goes after the
        // one at 3.
        const bool insertBefore = after >= 0 && (before < 0 || after - at < at - before);
        const int32_t neighbourAt = insertBefore ? after : before;
        const MapThingGroup record = *created;
        if (neighbourAt < 0)
        {
            sThingGroups.push_back(record);
            continue;
        }
        const HashGuid neighbour = sClipboardGroups[static_cast<size_t>(neighbourAt)].GetName();
        // Positions in the clipboard's list mean nothing in the map's list, so the neighbour is
        // looked up again by name.
        const int32_t index = FindThingGroupIndex(neighbour);
        sThingGroups.insert(sThingGroups.begin() + index + (insertBefore ? 0 : 1), record);
        // Looked up after the insert, which may have shifted the parent by one.
        const int32_t parentIndex = FindThingGroupIndex(record.GetParentGroup());
        if (record.GetParentGroup() == HashGuid() || parentIndex < 0)
            continue;
        std::vector<HashGuid>& children = sThingGroups[static_cast<size_t>(parentIndex)].GetChildGroups();
        const auto found = std::find(children.begin(), children.end(), neighbour);
        if (found == children.end())
            children.push_back(name);
        else
            children.insert(found + (insertBefore ? 1 : 0), name);
    }
    // Every pasted group hangs under a parent that lists it, or stands at the top: the world draws
    // only the groups its tree reaches.
    for (HashGuid name : missing)
    {
        // A missing parent whose id sorts after its child's was not in the list when the child was
        // inserted, so the two can be linked only in this second pass.
        const int32_t index = FindThingGroupIndex(name);
        if (index < 0)
            continue;
        MapThingGroup& group = sThingGroups[static_cast<size_t>(index)];
        const int32_t parentIndex = FindThingGroupIndex(group.GetParentGroup());
        if (parentIndex < 0)
        {
            group.SetParentGroup(HashGuid());
            continue;
        }
        std::vector<HashGuid>& children = sThingGroups[static_cast<size_t>(parentIndex)].GetChildGroups();
        if (std::find(children.begin(), children.end(), name) == children.end())
            children.push_back(name);
    }
    ReportDuplicateGroups();
    if (!missing.empty())
        SyncWorldGroups(sThingGroups);
}

}  // namespace

void Paste()
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    if (groups == nullptr || sClipboardThings.empty())
        return;
    // One offset serves all records, which keeps their arrangement. An anchor at (10, 20) and a
    // cursor at (110, 70) move each of them by (100, 50).
    const Vector2 offset = GetMouseWorldPosition() - GetPasteAnchor();
    UndoTransaction transaction(&sUndoRedoManager, "UndoPaste");
    // Comes before AddMissingGroups alters the list, and inside the transaction that also takes
    // the paste record.
    RecordThingGroupsChange();
    AddMissingGroups(*groups);
    std::vector<MapThing> records;
    std::vector<std::pair<int32_t, int32_t>> renamed;
    for (const MapThing& source : sClipboardThings)
    {
        if (source.mDef.mDataType == GameDataType::Unit)
        {
            const UnitData* unit = GameDataManager::GetUnitData(source.mDef.mName);
            // Skips this record alone, not the paste. It gets no entry in the renamed pairs, so
            // links to it are treated like links to a thing that was not copied.
            if (unit != nullptr && unit->mDef.mPlayerControlled)
            {
                EDITOR_LOGF(__FILE__, __LINE__, "Ignoring Paste of PlayerUnit %s", source.mDef.mName.c_str());
                continue;
            }
        }
        // The records made so far are passed along because they are not in the world yet, and
        // their ids must count as taken.
        records.emplace_back(source, NextThingId(records));
        renamed.emplace_back(source.mDef.mId, records.back().mDef.mId);
        records.back().MoveBy(offset);
    }
    // Maps a copied id to its pasted one. The answer 0 means "not in the pasted set", which fits
    // the links, where a parent id below 1 means none.
    const auto newId = [&renamed](int32_t id) {
        for (const auto& [from, to] : renamed)
        {
            if (from == id)
                return to;
        }
        return 0;
    };
    // Needs a pass of its own: a record may link to one further down the list, whose new id is
    // known only once the first loop has ended.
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
        // Say 5 has children 6 and 9, and only 5 and 6 were copied, becoming 21 and 22. Then 21
        // lists {22}, and 22 names 21 as its parent.
        std::vector<int32_t> children;
        for (int32_t child : record.mDef.mAttachedIDs)
        {
            if (const int32_t id = newId(child); id != 0)
                children.push_back(id);
        }
        record.mDef.mAttachedIDs = children;
    }
    // Runs once the links are final, so the things are created from records that already carry the
    // new ids.
    const std::vector<int32_t> ids = CreateEditorThings(records, true);
    ClearSelection(true);
    for (int32_t id : ids)
        AddToSelection(World::FindThing(id));
    PushPasteDeleteRecord(ids);
    MarkUnsavedChanges();
}

}  // namespace LiveEditor
}  // namespace vel
