// Every undo record the live editor pushes, with its description, its values and what running it
// calls (see LiveEditorRecords.h).
#include "Code/Debug/LiveEditorRecords.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Things/Thing.h"
#include "Code/ToolsUI/UndoRedoRecord.h"
#include "Code/World/World.h"

#include <span>

namespace vel
{
namespace LiveEditor
{
namespace
{

// Ids are looked up when the record runs, not when it is pushed. Without a world nothing happens.
void DeleteThingsById(const std::vector<int32_t>& ids)
{
    if (World* world = World::Instance())
        DeleteMapThings(world->GetThings(ids));
}

void PushDeleteRecord(const std::vector<int32_t>& ids, const char* description)
{
    sUndoRedoManager.Push([](std::vector<int32_t> list) { DeleteThingsById(list); }, ids, description);
}

// Goes to sSelectionHistory, not sUndoRedoManager, so selection steps and map edits are kept in
// separate histories. DescribeValues compares the description text, so both places must change
// together.
void PushPrevSelection(const std::vector<int32_t>& ids)
{
    sSelectionHistory.Push([](std::vector<int32_t> previous) { SetSelection(std::span<const int32_t>(previous)); }, ids,
                           "PrevSelection");
}

void PushChanges(const std::vector<MapThingChange>& changes, const char* description)
{
    sUndoRedoManager.Push([](std::vector<MapThingChange> list) { ApplyMapThingChanges(list); }, changes, description);
}

void PushGroups(const std::vector<MapThingGroup>& groups)
{
    sUndoRedoManager.Push([](std::vector<MapThingGroup> list) { ApplyThingGroups(list); }, groups, "ThingGroupChanged");
}

// An empty list gives "-", so the description still shows that the record holds a list. Values 3
// and 7 give "3,7".
template <typename T, typename Text>
std::string JoinValues(const std::vector<T>& values, Text text)
{
    if (values.empty())
        return "-";
    std::string joined;
    for (const T& value : values)
        joined += (joined.empty() ? "" : ",") + text(value);
    return joined;
}

std::string IdText(int32_t id)
{
    return std::to_string(id);
}

// Recognises a record by the exact types of its stored values, so a record with a new combination
// of types needs its own branch here. Otherwise the result is empty and DescribeRecord shows the
// description alone.
std::string DescribeValues(const IUndoRedoRecord& record)
{
    if (const auto* one = dynamic_cast<const UndoRedoRecord1<int32_t>*>(&record))
        return "thing " + IdText(std::get<0>(one->mValues));
    // Values come in the order PushDetachRecord stores them: child, parent, index. Child 5 taken
    // from parent 9 at index 0 reads "detach 5 9 0".
    if (const auto* three = dynamic_cast<const UndoRedoRecord3<int32_t, int32_t, int32_t>*>(&record))
        return "detach " + IdText(std::get<0>(three->mValues)) + " " + IdText(std::get<1>(three->mValues)) + " " +
               IdText(std::get<2>(three->mValues));
    // Selection and delete records both store a list of ids, so only the description tells them
    // apart.
    if (const auto* ids = dynamic_cast<const UndoRedoRecord1<std::vector<int32_t>>*>(&record))
        return std::string(record.mDescription == "PrevSelection" ? "ids " : "things ") +
               JoinValues(std::get<0>(ids->mValues), IdText);
    if (const auto* records = dynamic_cast<const UndoRedoRecord1<std::vector<MapThing>>*>(&record))
        return "things " +
               JoinValues(std::get<0>(records->mValues), [](const MapThing& thing) { return IdText(thing.mDef.mId); });
    if (const auto* changes = dynamic_cast<const UndoRedoRecord1<std::vector<MapThingChange>>*>(&record))
        return "changes " + JoinValues(std::get<0>(changes->mValues),
                                       [](const MapThingChange& change) { return IdText(change.mId); });
    if (const auto* groups = dynamic_cast<const UndoRedoRecord1<std::vector<MapThingGroup>>*>(&record))
        return "groups " + JoinValues(std::get<0>(groups->mValues),
                                      [](const MapThingGroup& group) { return std::string(group.GetName().c_str()); });
    if (const auto* names = dynamic_cast<const UndoRedoRecord2<HashGuid, HashGuid>*>(&record))
        return std::string("names ") + std::get<0>(names->mValues).c_str() + " " + std::get<1>(names->mValues).c_str();
    return std::string();
}

}  // namespace

// Stores the id, not the pointer, since the thing may be gone when the record runs; in that case
// nothing is detached.
void PushAttachRecord(int32_t thingId)
{
    sUndoRedoManager.Push(
        [](int32_t id) {
            if (Thing* child = World::FindThing(id))
                DetachMapThing(*child);
        },
        thingId, "Attach");
}

// Running it attaches the child to its former parent at the stored index. Both must still exist,
// or nothing happens.
void PushDetachRecord(int32_t childId, int32_t parentId, int32_t index)
{
    sUndoRedoManager.Push(
        [](int32_t child, int32_t parent, int32_t at) {
            Thing* thing = World::FindThing(child);
            Thing* attachTo = World::FindThing(parent);
            if (thing != nullptr && attachTo != nullptr)
                AttachWithUndo(*thing, *attachTo, at);
        },
        childId, parentId, index, "Detach");
}

// The new name comes first because running the record renames back: after a change from A to B, it
// stores B, A and calls RenameGroup(B, A).
void PushRenameGroupRecord(HashGuid newName, HashGuid oldName)
{
    sUndoRedoManager.Push([](HashGuid from, HashGuid to) { RenameGroup(from, to); }, newName, oldName, "RenameGroup");
}

void PushClearSelectionRecord(const std::vector<int32_t>& ids)
{
    PushPrevSelection(ids);
}

void PushDeselectOffCameraRecord(const std::vector<int32_t>& ids)
{
    PushPrevSelection(ids);
}

// Undoing a spawn means deleting what was spawned, so this shares the delete record and differs
// only in its description.
void PushSpawnUnspawnRecord(const std::vector<int32_t>& ids)
{
    PushDeleteRecord(ids, "Unspawn");
}

// Differs from PushSpawnUnspawnRecord in flushing the removals right after the delete. The flush
// must stay second, as it acts on what the delete has queued.
void PushReplaceUnspawnRecord(const std::vector<int32_t>& ids)
{
    sUndoRedoManager.Push(
        [](std::vector<int32_t> list) {
            DeleteThingsById(list);
            FlushRemovals();
        },
        ids, "Unspawn");
}

void PushPasteDeleteRecord(const std::vector<int32_t>& ids)
{
    PushDeleteRecord(ids, "DeleteThings");
}

void PushRespawnDeleteRecord(const std::vector<int32_t>& ids)
{
    PushDeleteRecord(ids, "DeleteThings");
}

// Stores whole map records where the delete records store ids, because RespawnMapThings works from
// the records themselves.
void PushUndoDeleteRecord(const std::vector<MapThing>& records)
{
    sUndoRedoManager.Push([](std::vector<MapThing> list) { RespawnMapThings(list); }, records, "UndoDeleteThings");
}

// Same action as PushMapThingsChangedRecord; only the description shows which of the two was
// pushed.
void PushMapThingChangedRecord(const std::vector<MapThingChange>& changes)
{
    PushChanges(changes, "MapThingChanged");
}

void PushMapThingsChangedRecord(const std::vector<MapThingChange>& changes)
{
    PushChanges(changes, "MapThingsChanged");
}

// Pushes the same record as PushAppliedGroupsRecord, description included, so the two cannot be
// told apart in the history.
void PushRecordedGroupsRecord(const std::vector<MapThingGroup>& groups)
{
    PushGroups(groups);
}

void PushAppliedGroupsRecord(const std::vector<MapThingGroup>& groups)
{
    PushGroups(groups);
}

// Calls itself for the members of a transaction, so nested ones are written out in full. A
// transaction "Move" holding an attach of thing 4 and a spawn of 5 and 6 reads "Move{Attach thing
// 4; Unspawn things 5,6}"; an empty one reads "Move{}".
std::string DescribeRecord(const IUndoRedoRecord& record)
{
    std::string text = record.GetDescription();
    if (const auto* transaction = dynamic_cast<const UndoTransaction*>(&record))
    {
        text += "{";
        for (size_t i = 0; i < transaction->mRecords.size(); ++i)
            text += (i == 0 ? "" : "; ") + DescribeRecord(*transaction->mRecords[i]);
        return text + "}";
    }
    const std::string values = DescribeValues(record);
    // Leaves out the separating space when there are no values to show.
    return values.empty() ? text : text + " " + values;
}

}  // namespace LiveEditor
}  // namespace vel
