#pragma once
// The undo records of the live editor, all made in one place (LiveEditorRecords.cpp): each pushing
// operation has its own function, which puts one record with its fixed description and the values
// it was given on the manager it belongs to. Running a record calls the operation that reverses the
// step, and that operation pushes the opposite record, so undo and redo alternate through the same
// code. Only "PrevSelection" goes to the selection history; every other record to the edit history.
//
// MapThingChange is the element of the map-thing records: a copy of one thing's map record and the
// thing's id, so the record can be put back on whatever thing has that id when the step runs.
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Helpers/HashGuid.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vel
{

class IUndoRedoRecord;

struct MapThingChange
{
    MapThing mMapThing;
    int32_t mId = 0;
};

namespace LiveEditor
{

// "Attach" (the attached thing's id): running it detaches the thing again.
void PushAttachRecord(int32_t thingId);
// "Detach" (child, parent, index): running it attaches the child at that index, appending at or past
// the end of the parent's list.
void PushDetachRecord(int32_t childId, int32_t parentId, int32_t index);
// "RenameGroup" (new name, old name): running it renames the group back.
void PushRenameGroupRecord(HashGuid newName, HashGuid oldName);
// "PrevSelection" on the selection history, of ClearSelection and DeselectOffCamera: running it
// selects those ids again.
void PushClearSelectionRecord(const std::vector<int32_t>& ids);
void PushDeselectOffCameraRecord(const std::vector<int32_t>& ids);
// "Unspawn" of a spawned thing: running it deletes the things.
void PushSpawnUnspawnRecord(const std::vector<int32_t>& ids);
// "Unspawn" of a replacement: running it deletes the things and flushes the obstacle and unit
// removal queues in the same call.
void PushReplaceUnspawnRecord(const std::vector<int32_t>& ids);
// "DeleteThings" of a paste and of re-created things: running it deletes them.
void PushPasteDeleteRecord(const std::vector<int32_t>& ids);
void PushRespawnDeleteRecord(const std::vector<int32_t>& ids);
// "UndoDeleteThings" (copies of the deleted records): running it re-creates them under their ids.
void PushUndoDeleteRecord(const std::vector<MapThing>& records);
// "MapThingChanged" (the states before an edit) and "MapThingsChanged" (the states an applied list
// replaced): running either applies the list.
void PushMapThingChangedRecord(const std::vector<MapThingChange>& changes);
void PushMapThingsChangedRecord(const std::vector<MapThingChange>& changes);
// "ThingGroupChanged" (a copy of the group list) of recording and of applying a list: running it
// applies the list.
void PushRecordedGroupsRecord(const std::vector<MapThingGroup>& groups);
void PushAppliedGroupsRecord(const std::vector<MapThingGroup>& groups);

// "<description> <values>" for an editor record ("thing 5", "detach 5 2 0", "ids 1,2", "things 1,2",
// "changes 1,2", "groups A,B", "names B A"; "-" for an empty list), a bare description for a record
// of another kind, and "<description>{<record>; <record>}" for a transaction, its records in order.
std::string DescribeRecord(const IUndoRedoRecord& record);

}  // namespace LiveEditor
}  // namespace vel
