// Attaching map things to each other and detaching them, each with its undo step, and the
// attachment commands of the editor (the tallness of attachment trees among them).
#include "Code/DataStructures/GameDataType.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ConfigOptionsCommandLine.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Thing.h"
#include "Code/ToolsUI/UndoRedoRecord.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>

namespace vel
{
namespace LiveEditor
{
namespace
{

// Links map things into attachment trees and unlinks them, keeping two forms of each link in step:
// parent and child ids in the map records, and the relation between the live obstacles.
// AttachMapThing makes the bare link and AttachWithUndo adds the undo record and the unsaved mark,
// while DetachMapThing does its own undo work. AttachToTarget is the guarded path: it refuses
// cycles and non-lights on lights, leaves the old parent, then attaches and regroups. The tallness
// commands look for tree roots, which are records with child ids and no parent id.
bool IsLight(const Thing& thing)
{
    const ThingData* data = thing.GetData();
    return data != nullptr && data->mDef.mLight.IsValid();
}

}  // namespace

// The index is the place among the parent's children; a negative one, or one at or past the end,
// appends. With children {5, 8}, index 1 gives {5, new, 8}, while 2 or -1 gives {5, 8, new}.
// Nothing here takes the thing out of an earlier parent's list, so a caller moving it must detach
// it first.
void AttachMapThing(Thing& thing, Thing& attachTo, int32_t index)
{
    MapThing* record = thing.GetMapThing();
    MapThing* parentRecord = attachTo.GetMapThing();
    if (record == nullptr || parentRecord == nullptr)
        return;
    // Tested before anything is written, so a refused pair keeps both records as they were.
    if (!(record->mDef.mDataType == GameDataType::Obstacle && parentRecord->mDef.mDataType == GameDataType::Obstacle))
    {
        VEL_ASSERT_FAIL_MSG("%s", "(mapThing->mDef.mDataType == GameDataType::Obstacle && "
                                  "attachToMapThing->mDef.mDataType == GameDataType::Obstacle) && \"Trying to attach "
                                  "to a non-obstacle.\"");
        return;
    }
    record->mDef.mAttachToID = parentRecord->mDef.mId;
    std::vector<int32_t>& siblings = parentRecord->mDef.mAttachedIDs;
    if (index >= 0 && index < static_cast<int32_t>(siblings.size()))
        siblings.insert(siblings.begin() + index, record->mDef.mId);
    else
        siblings.push_back(record->mDef.mId);
    Obstacle* child = thing.cast<Obstacle>();
    Obstacle* parent = attachTo.cast<Obstacle>();
    if (child == nullptr || parent == nullptr)
        return;
    parent->AddChild(child->mHandle, index);
    child->Refresh();
    AddAttachmentFamilyToDrawSystems(*parent);
}

void AttachWithUndo(Thing& thing, Thing& attachTo, int32_t index)
{
    AttachMapThing(thing, attachTo, index);
    PushAttachRecord(thing.mId);
    MarkUnsavedChanges();
}

// Unlike AttachMapThing, this pushes its own undo record and marks the map unsaved. A parent id
// below 1 counts as unattached and returns with nothing recorded.
void DetachMapThing(Thing& thing)
{
    MapThing* record = thing.GetMapThing();
    if (record == nullptr || record->mDef.mAttachToID < 1)
        return;
    const int32_t parentId = record->mDef.mAttachToID;
    Thing* parent = World::FindThing(parentId);
    // The slot the thing held goes into the undo record. It stays -1 when the parent's list has no
    // entry for it, the same value that AttachMapThing takes as "append".
    int32_t index = -1;
    if (parent != nullptr && parent->GetMapThing() != nullptr)
    {
        std::vector<int32_t>& siblings = parent->GetMapThing()->mDef.mAttachedIDs;
        const auto found = std::find(siblings.begin(), siblings.end(), record->mDef.mId);
        if (found != siblings.end())
        {
            index = static_cast<int32_t>(found - siblings.begin());
            siblings.erase(found);
        }
    }
    record->mDef.mAttachToID = 0;
    if (Obstacle* obstacle = thing.cast<Obstacle>())
        obstacle->DetachFromParent();
    if (parent == nullptr)
        return;
    PushDetachRecord(thing.mId, parentId, index);
    MarkUnsavedChanges();
}

void DetachChildren(Thing& thing)
{
    MapThing* record = thing.GetMapThing();
    if (record == nullptr)
        return;
    // Has to be a copy: DetachMapThing erases the child's id from this very list, which would
    // invalidate a loop over the original.
    const std::vector<int32_t> children = record->mDef.mAttachedIDs;
    for (int32_t id : children)
    {
        if (Thing* child = World::FindThing(id))
            DetachMapThing(*child);
    }
}

// Walks up from the target by parent ids. Attaching 3 to 9, where 9 hangs under 7 and 7 under 3,
// visits 9, 7 and 3 and answers true.
bool IsCircularAttachment(const Thing& thing, const Thing& attachTo)
{
    // The target or one of its ancestors is the thing itself.
    const Thing* walk = &attachTo;
    // The cap ends the walk even if existing parent ids form a loop that never meets the thing.
    for (size_t depth = 0; walk != nullptr && depth < 4096; ++depth)
    {
        if (walk == &thing)
        {
            VEL_ASSERT_FAIL_MSG("Circular attachment created.  Don't do that.");
            return true;
        }
        const MapThing* record = walk->GetMapThing();
        walk =
            record != nullptr && record->mDef.mAttachToID >= 1 ? World::FindThing(record->mDef.mAttachToID) : nullptr;
    }
    return false;
}

// Refuses a single pairing, a non-light under a light. A light may hang under a light or under
// anything else.
bool CanAttachLightCheck(const Thing& thing, const Thing& attachTo)
{
    if (IsLight(attachTo) && !IsLight(thing))
    {
        const MapThing* record = thing.GetMapThing();
        const MapThing* target = attachTo.GetMapThing();
        VEL_ASSERT_FAIL_MSG("Can't attach non-light objects to light objects: %s -> %s",
                            record != nullptr ? record->mDef.mName.c_str() : "",
                            target != nullptr ? target->mDef.mName.c_str() : "");
        return false;
    }
    return true;
}

// A thing given as its own target means "detach it".
void AttachToTarget(Thing& target, Thing& thing)
{
    if (&target == &thing)
    {
        DetachMapThing(thing);
        return;
    }
    if (thing.GetMapThing() == nullptr || target.GetMapThing() == nullptr || !thing.is<Obstacle>())
        return;
    if (IsCircularAttachment(thing, target) || !CanAttachLightCheck(thing, target))
        return;
    // Recorded ahead of the detach, attach and regroup, which all alter the record.
    RecordMapThingChange({&thing});
    DetachMapThing(thing);
    AttachWithUndo(thing, target, -1);
    SetThingGroup(thing, target.GetMapThing()->GetFirstGroup());
}

void DetachSelection()
{
    // Spans the whole loop, since DetachMapThing pushes a separate record for each thing.
    UndoTransaction transaction(&sUndoRedoManager, "UndoDetachSelection");
    ForEachSelected([](Thing& thing) { DetachMapThing(thing); });
}

void SetAttachmentTallness()
{
    if (GetSelectionCount() < 2)
        return;
    RecordSelectionChange();
    // 2 / sqrt(3), rounded as the map files have always been written with it.
    constexpr float kTallnessFactor = 1.154701f;
    ForEachUnfrozenSelected([](Thing& thing) {
        MapThing* record = thing.GetMapThing();
        // Leaves roots that have children and at least one point, which also keeps the average
        // below from dividing by zero.
        if (record == nullptr || record->mDef.mAttachToID != 0 || record->mDef.mAttachedIDs.empty() ||
            !thing.mGeometry.has_value() || thing.mGeometry->mPoints.empty())
            return;
        Vector2 centre;
        for (const Vector2& point : thing.mGeometry->mPoints)
            centre = centre + point;
        // The mean height of the points, less the extents' y, is scaled and rounded up. A mean of
        // 100 and an extents y of 40 give 60 * 1.154701 = 69.28, stored as 70.
        const float centreY = centre.y / static_cast<float>(thing.mGeometry->mPoints.size());
        const float top = static_cast<float>(thing.GetExtentsAtUnion(false).y);
        record->mDef.mTallness = std::ceil((centreY - top) * kTallnessFactor);
        ApplyMapThing(thing);
    });
}

// Borrows the selection to reach each root in the world, so whatever was selected before is
// dropped and the command ends with nothing selected.
void SetAllAttachmentTallness()
{
    ClearSelection(true);
    if (World* world = World::Instance())
    {
        for (const auto& [id, thing] : world->mThings)
        {
            const MapThing* record = thing != nullptr ? thing->GetMapThing() : nullptr;
            if (record != nullptr && record->mDef.mAttachToID == 0 && !record->mDef.mAttachedIDs.empty())
                AddToSelection(thing);
        }
    }
    SetAttachmentTallness();
    ClearSelection(true);
}

void ToggleAttachmentMode()
{
    // Flipped first, so that the printout shows the new state.
    ConfigOptions::AttachmentMode = !ConfigOptions::AttachmentMode;
    ConfigOptions::NotePlayerChoice("AttachmentMode");
    DebugPrintf(kDebugPrintCategoryDefault, "ConfigOptions.AttachmentMode = %s",
                ConfigOptions::AttachmentMode ? "true" : "false");
}

}  // namespace LiveEditor
}  // namespace vel
