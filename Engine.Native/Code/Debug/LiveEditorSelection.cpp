// The selection, the attachment families it brings along, the selection commands and the selection
// history.
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ImGroupEditor.h"
#include "Code/Debug/ImPhysicalProperties.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace vel
{
namespace LiveEditor
{
namespace
{

// Visits the selected things in selection order and afterwards drops the ids whose thing no longer
// exists. Even a mere count or query can therefore shorten sSelectedIds.
void ForEachSelectedIn(const std::function<void(Thing&)>& visit, bool skipFrozen)
{
    std::vector<size_t> vanished;
    // A copy: the visitor may not change the selection, but a stale list must not crash it.
    const std::vector<int32_t> ids = sSelectedIds;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        Thing* thing = World::FindThing(ids[i]);
        if (thing == nullptr)
        {
            vanished.push_back(i);
            continue;
        }
        // A thing without a map record has no frozen flag and is visited in both modes.
        if (skipFrozen && thing->GetMapThing() != nullptr && thing->GetMapThing()->mDef.mFrozen)
            continue;
        visit(*thing);
    }
    // Back to front, so the moved-in last ids never land on an index still to be removed.
    for (size_t k = vanished.size(); k-- > 0;)
    {
        // The last id fills the gap: with 7, 8, 9, 10 and indices 1 and 3 vanished, index 3 goes
        // first and leaves 7, 8, 9, then 9 moves to index 1 and leaves 7, 9. The order of the
        // remaining ids can change this way.
        const size_t index = vanished[k];
        // The indices come from the copy, so they may lie past the end if the list became shorter
        // during the visits.
        if (index >= sSelectedIds.size())
            continue;
        sSelectedIds[index] = sSelectedIds.back();
        sSelectedIds.pop_back();
    }
}

// Used for the history records, so that they hold ids that still had a thing at that moment.
std::vector<int32_t> ExistingSelectedIds()
{
    std::vector<int32_t> ids;
    ForEachSelected([&ids](Thing& thing) { ids.push_back(thing.mId); });
    return ids;
}

bool WasObstacleVisited(const std::vector<Obstacle*>& visited, const Obstacle* obstacle)
{
    return std::find(visited.begin(), visited.end(), obstacle) != visited.end();
}

// The obstacles linked to `obstacle`: its attached children in order, then its parent.
std::vector<Obstacle*> FamilyLinks(Obstacle& obstacle)
{
    std::vector<Obstacle*> links;
    ObstacleManager* obstacles = ObstacleManager::Instance();
    if (obstacles == nullptr)
        return links;
    for (uint32_t child : obstacle.mChildren)
    {
        // A handle that no longer leads to an obstacle is left out, so the callers get no null
        // pointers.
        if (Obstacle* found = obstacles->GetObstacle(child))
            links.push_back(found);
    }
    if (obstacle.mParentHandle != Obstacle::kInvalidHandle)
    {
        if (Obstacle* parent = obstacles->GetObstacle(obstacle.mParentHandle))
            links.push_back(parent);
    }
    return links;
}

// Obstacles without a map record are never selected, so the walk remembers every obstacle it
// visited: links that cycle through such obstacles end.
void SelectFamily(Obstacle& obstacle, std::vector<Obstacle*>& visited)
{
    // Marked before its links are followed, so a child that links back to its parent does not
    // start the walk again.
    visited.push_back(&obstacle);
    for (Obstacle* member : FamilyLinks(obstacle))
    {
        // A member that is already selected is not walked through either, so the walk ends there.
        if (IsSelected(*member) || WasObstacleVisited(visited, member))
            continue;
        // A member without a record is not selected but still passed through: if A links to B,
        // which has no record, and B to C, then C is selected.
        if (member->GetMapThing() != nullptr)
            sSelectedIds.push_back(member->mId);
        SelectFamily(*member, visited);
    }
}

// The reverse of SelectFamily. It moves only through selected members, so an unselected one ends
// the walk, and selected things reachable only through it stay selected.
void DeselectFamily(Obstacle& obstacle, std::vector<Obstacle*>& visited)
{
    visited.push_back(&obstacle);
    for (Obstacle* member : FamilyLinks(obstacle))
    {
        if (!IsSelected(*member) || WasObstacleVisited(visited, member))
            continue;
        std::erase(sSelectedIds, member->mId);
        DeselectFamily(*member, visited);
    }
}

// Tests the thing itself and then its attachment family. The visited list is passed by value, so
// each branch has its own, while the obstacle list is shared by reference, so no obstacle has its
// links followed twice in one query.
bool IsOnCameraWalk(Thing& thing, std::vector<Thing*> visited, std::vector<Obstacle*>& seenObstacles)
{
    // Without an animation there is no outline, so the thing's own screen test decides and its
    // family is not asked.
    if (thing.mAnimation == nullptr)
        return thing.IsOnScreen();
    const Camera& camera = Camera::Instance();
    const float parallax = GetThingParallax(thing);
    const std::vector<Vector2> outline = GetSelectionOutline(*thing.mAnimation);
    Vector2 mean;
    auto onViewport = [&camera](Vector2 point) {
        const int32_t x = static_cast<int32_t>(point.x);
        const int32_t y = static_cast<int32_t>(point.y);
        return x >= 0 && x < camera.mViewportWidth && y >= 0 && y < camera.mViewportHeight;
    };
    for (Vector2 point : outline)
    {
        const Vector2 screen = camera.WorldToScreenParallax(point, parallax);
        if (onViewport(screen))
            return true;
        mean += screen;
    }
    // The mean catches an outline larger than the view. In a 1920 by 1080 viewport, corners at x
    // -100 and 2020 and y -100 and 1180 are all outside, but their mean (960, 540) is inside.
    if (!outline.empty() && onViewport(mean / static_cast<float>(outline.size())))
        return true;
    // In attachment mode things are handled singly, so a visible relative does not count.
    if (ConfigOptions::AttachmentMode || std::find(visited.begin(), visited.end(), &thing) != visited.end())
        return false;
    visited.push_back(&thing);
    Obstacle* obstacle = thing.cast<Obstacle>();
    if (obstacle == nullptr || WasObstacleVisited(seenObstacles, obstacle))
        return false;
    seenObstacles.push_back(obstacle);
    for (Obstacle* member : FamilyLinks(*obstacle))
    {
        if (IsOnCameraWalk(*member, visited, seenObstacles))
            return true;
    }
    return false;
}

// An invisible thing that carries a valid light is excepted, so SelectAll can still pick lights
// while extents are not drawn.
bool IsInvisibleNonLight(const Thing& thing)
{
    const ThingData* data = thing.GetData();
    return data != nullptr && data->mDef.mInvisible && !data->mDef.mLight.IsValid();
}

bool IsPickableRecord(const Thing& thing)
{
    const MapThing* record = thing.GetMapThing();
    return record != nullptr && record->mDef.mVisible && record->mDef.mSelectable &&
           IsDrawGroupVisible(thing.GetGroup());
}

}  // namespace

// Gives the zero vector when there is no first player input, which a caller cannot tell from a
// cursor at the origin.
Vector2 GetMouseWorldPosition()
{
    InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
    return input != nullptr ? input->GetCursorWorldPosition() : Vector2();
}

void ForEachSelected(const std::function<void(Thing&)>& visit)
{
    ForEachSelectedIn(visit, false);
}

void ForEachUnfrozenSelected(const std::function<void(Thing&)>& visit)
{
    ForEachSelectedIn(visit, true);
}

bool IsSelected(const Thing& thing)
{
    return std::find(sSelectedIds.begin(), sSelectedIds.end(), thing.mId) != sSelectedIds.end();
}

// Counts the things that still exist, which can be fewer than the ids in the list before the call.
int32_t GetSelectionCount()
{
    int32_t count = 0;
    ForEachSelected([&count](Thing&) { ++count; });
    return count;
}

Thing* GetFirstSelectedThing()
{
    Thing* first = nullptr;
    ForEachSelected([&first](Thing& thing) {
        if (first == nullptr)
            first = &thing;
    });
    return first;
}

// The mean of the locations, frozen things included. An empty selection gives the zero vector, so
// check the count first where that matters.
Vector2 GetSelectionCenter()
{
    Vector2 sum;
    int32_t count = 0;
    ForEachSelected([&](Thing& thing) {
        sum += thing.GetLocation();
        ++count;
    });
    return count > 0 ? sum / static_cast<float>(count) : Vector2();
}

void RecordSelectionChange()
{
    std::vector<Thing*> things;
    ForEachSelected([&things](Thing& thing) { things.push_back(&thing); });
    RecordMapThingChange(things);
}

void ClearSelection(bool recordHistory)
{
    // The record needs the ids, so it is pushed before the list is emptied. An empty selection
    // adds no step to the history, but the resets below still run.
    if (recordHistory && GetSelectionCount() > 0)
        PushClearSelectionRecord(ExistingSelectedIds());
    sSelectedIds.clear();
    ImPhysicalProperties::ResetRelativeValues();
    ImGroupEditor::ClearSelectionMarks();
    QueueSendSelectionData();
    sLastEditedProperties.clear();
}

// Things without a map record are refused, so code working on the selection can expect one. The
// thing's own id goes in before its family is walked, so a link back to it finds it already
// selected.
void AddToSelection(Thing* thing)
{
    if (thing == nullptr || thing->GetMapThing() == nullptr || IsSelected(*thing))
        return;
    sSelectedIds.push_back(thing->mId);
    if (!ConfigOptions::AttachmentMode)
    {
        if (Obstacle* obstacle = thing->cast<Obstacle>())
            SelectAttachmentFamily(*obstacle);
    }
}

// Selects the relatives but not the obstacle passed in; AddToSelection has already added that one.
void SelectAttachmentFamily(Obstacle& obstacle)
{
    std::vector<Obstacle*> visited;
    SelectFamily(obstacle, visited);
}

// The obstacle passed in is not removed here; the caller does that itself.
void DeselectAttachmentFamily(Obstacle& obstacle)
{
    std::vector<Obstacle*> visited;
    DeselectFamily(obstacle, visited);
}

// The ids must not be a view of sSelectedIds, since that list is emptied before they are read. Ids
// without a thing are skipped, and an empty list just clears the selection.
void SetSelection(std::span<const int32_t> ids)
{
    ClearSelection(true);
    for (int32_t id : ids)
    {
        if (Thing* thing = World::FindThing(id))
            AddToSelection(thing);
    }
}

void SelectThings(const std::vector<Thing*>& things)
{
    // Unlike SetSelection, an empty list leaves the selection as it is, so a search that finds
    // nothing does not lose it.
    if (things.empty())
        return;
    ClearSelection(true);
    for (Thing* thing : things)
        AddToSelection(thing);
}

// Follows the ids stored in the records, depth first. Anything already in the list is skipped,
// which also ends a cycle and lets several calls share one list without duplicates.
void CollectAttachedDescendants(const MapThing& record, std::vector<Thing*>& out)
{
    for (int32_t id : record.mDef.mAttachedIDs)
    {
        Thing* thing = World::FindThing(id);
        if (thing == nullptr || std::find(out.begin(), out.end(), thing) != out.end())
            continue;
        out.push_back(thing);
        if (const MapThing* child = thing->GetMapThing())
            CollectAttachedDescendants(*child, out);
    }
}

// Adds the nearest parent first and goes on upwards. A parent already in the list ends the climb,
// which prevents an endless loop.
void CollectAttachAncestors(const MapThing& record, std::vector<Thing*>& out)
{
    Thing* parent = record.mDef.mAttachToID != 0 ? World::FindThing(record.mDef.mAttachToID) : nullptr;
    if (parent == nullptr || std::find(out.begin(), out.end(), parent) != out.end())
        return;
    out.push_back(parent);
    if (const MapThing* parentRecord = parent->GetMapThing())
        CollectAttachAncestors(*parentRecord, out);
}

// Things passed as visited are still tested themselves, but their families are not.
bool IsOnCamera(Thing& thing, std::vector<Thing*> visited)
{
    std::vector<Obstacle*> seenObstacles;
    return IsOnCameraWalk(thing, std::move(visited), seenObstacles);
}

void SelectAll()
{
    ClearSelection(true);
    World* world = World::Instance();
    if (world == nullptr)
        return;
    for (const auto& [id, thing] : world->mThings)
    {
        // Things can be selected before their turn, as part of the family of an earlier one.
        if (thing == nullptr || thing->GetMapThing() == nullptr || IsSelected(*thing))
            continue;
        if (!ConfigOptions::DrawExtents && IsInvisibleNonLight(*thing))
            continue;
        if (!IsDrawGroupVisible(thing->GetGroup()) || !thing->GetMapThing()->mDef.mSelectable)
            continue;
        AddToSelection(thing);
    }
}

void SelectAllBySelectedType()
{
    // The names are gathered before anything is added, because the selection must not change
    // during ForEachSelected. The current selection is kept and extended, with no step added to
    // the history.
    std::set<std::string> names;
    ForEachSelected([&names](Thing& thing) { names.insert(thing.GetName().c_str()); });
    World* world = World::Instance();
    if (names.empty() || world == nullptr)
        return;
    for (const auto& [id, thing] : world->mThings)
    {
        if (thing == nullptr || !IsPickableRecord(*thing) || IsSelected(*thing))
            continue;
        if (names.count(thing->GetName().c_str()) != 0)
            AddToSelection(thing);
    }
    QueueSendSelectionData();
}

void DeselectOffCamera()
{
    if (sSelectedIds.empty())
        return;
    std::vector<Thing*> offCamera;
    // Collected first and removed later, again so that the selection does not change during the
    // visit.
    ForEachSelected([&offCamera](Thing& thing) {
        if (!IsOnCamera(thing, {}))
            offCamera.push_back(&thing);
    });
    if (offCamera.empty())
        return;
    // Holds the whole selection and not just the part being removed, and must therefore be pushed
    // before the first id is erased.
    PushDeselectOffCameraRecord(ExistingSelectedIds());
    for (Thing* thing : offCamera)
    {
        std::erase(sSelectedIds, thing->mId);
        if (!ConfigOptions::AttachmentMode)
        {
            if (Obstacle* obstacle = thing->cast<Obstacle>())
                DeselectAttachmentFamily(*obstacle);
        }
    }
    QueueSendSelectionData();
}

// The descendants replace the selection, so the starting things stay selected only if they are
// found as well or belong to the family of one found.
void SelectChildren()
{
    std::vector<Thing*> found;
    ForEachSelected([&found](Thing& thing) {
        if (const MapThing* record = thing.GetMapThing())
            CollectAttachedDescendants(*record, found);
    });
    SelectThings(found);
}

void SelectParents()
{
    std::vector<Thing*> found;
    ForEachSelected([&found](Thing& thing) {
        if (const MapThing* record = thing.GetMapThing())
            CollectAttachAncestors(*record, found);
    });
    SelectThings(found);
}

void SelectDirectParent()
{
    Thing* parent = nullptr;
    ForEachSelected([&parent](Thing& thing) {
        const MapThing* record = thing.GetMapThing();
        // The first selected thing whose parent can be found decides. If a parent id leads to
        // nothing, the next selected thing is tried.
        if (parent == nullptr && record != nullptr && record->mDef.mAttachToID != 0)
            parent = World::FindThing(record->mDef.mAttachToID);
    });
    if (parent == nullptr)
        return;
    ClearSelection(true);
    AddToSelection(parent);
}

void UndoSelectionHistory()
{
    if (!sSelectionHistory.GetUndoStack().empty())
        sSelectionHistory.Undo();
}

void RedoSelectionHistory()
{
    if (!sSelectionHistory.GetRedoStack().empty())
        sSelectionHistory.Redo();
}

void CenterCameraOnSelection()
{
    if (sSelectedIds.empty())
        return;
    Rectangle bounds;
    bool any = false;
    ForEachSelected([&](Thing& thing) {
        // A thing without a drawable has no rectangle to add.
        if (thing.mAnimation == nullptr)
            return;
        bounds = Rectangle::Union(bounds, thing.GetVisibleRect(false));
        // Tells "nothing drawable" apart from real bounds, so the camera stays put when no
        // selected thing has an animation.
        any = true;
    });
    if (any)
        Camera::Instance().SetLocation(bounds.GetCenter());
}

// Shifts the things by one common offset, which keeps their arrangement. With points (10, 10) and
// (30, 10) the mean is (20, 10); a cursor at (100, 50) gives the offset (80, 40). Frozen things
// count in the mean but are not moved.
void TeleportSelectionToCursor()
{
    const int32_t count = GetSelectionCount();
    if (count == 0)
        return;
    Vector2 sum;
    ForEachSelected([&sum](Thing& thing) { sum += GetSelectionPoint(thing); });
    const Vector2 offset = GetMouseWorldPosition() - sum / static_cast<float>(count);
    // Must come before the move, because the record keeps the states that undo puts back.
    RecordSelectionChange();
    ForEachUnfrozenSelected([offset](Thing& thing) {
        thing.GetMapThing()->MoveBy(offset);
        ApplyMapThing(thing);
    });
}

}  // namespace LiveEditor
}  // namespace vel
