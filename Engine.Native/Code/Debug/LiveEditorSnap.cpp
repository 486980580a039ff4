// Vertex snapping while dragging: the move that puts a corner of the dragged thing's collision
// polygon onto the nearest corner of a neighbouring thing of the selection's groups.
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Helpers/Geometry.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <cfloat>
#include <vector>

namespace vel
{
namespace LiveEditor
{
namespace
{

// Null means the thing has no geometry. The pointer leads into the thing itself, so it must not be
// kept once the geometry may change.
const std::vector<Vector2>* PolygonPointsOf(const Thing& thing)
{
    return thing.mGeometry.has_value() ? &thing.mGeometry->mPoints : nullptr;
}

bool InViewRect(Vector2 point)
{
    const Rectangle& view = Camera::Instance().GetViewRect();
    const int64_t x = static_cast<int64_t>(point.x);
    const int64_t y = static_cast<int64_t>(point.y);
    // The left and top edges are inside, the right and bottom ones outside: a view at x 100 with
    // width 50 takes 100 to 149. The sums use 64 bits so that they cannot overflow.
    return view.x <= x && x < int64_t{view.x} + view.width && view.y <= y && y < int64_t{view.y} + view.height;
}

// Unattached, live, unselected things with more than one polygon point in one of the groups.
std::vector<Thing*> SnapCandidates(const std::vector<HashGuid>& groups)
{
    std::vector<Thing*> candidates;
    World* world = World::Instance();
    GroupManager* manager = world != nullptr ? world->GetGroupManager() : nullptr;
    if (manager == nullptr)
        return candidates;
    for (const MapThing* record : manager->GetAllMapThings())
    {
        if (record->mDef.mAttachToID > 0)
            continue;
        Thing* thing = World::FindThing(record->mDef.mId);
        // A selected thing moves with the drag, so it cannot serve as a target.
        if (thing == nullptr || IsSelected(*thing))
            continue;
        const std::vector<Vector2>* points = PolygonPointsOf(*thing);
        if (points == nullptr || points->size() <= 1 || !thing->IsInAnyGroup(groups))
            continue;
        candidates.push_back(thing);
    }
    return candidates;
}

}  // namespace

// Measures to the edges, not the area, so a point deep inside a polygon is still some way off.
// Without points the result is FLT_MAX, which can never win the search below.
float DistanceToPolygon(Vector2 point, const Thing& thing)
{
    const std::vector<Vector2>* points = PolygonPointsOf(thing);
    if (points == nullptr || points->empty())
        return FLT_MAX;
    float best = FLT_MAX;
    for (size_t i = 0; i < points->size(); ++i)
    {
        const Vector2 a = (*points)[i];
        // Wraps round so that the edge from the last point to the first is measured too.
        const Vector2 b = (*points)[(i + 1) % points->size()];
        best = std::min(best, DistanceToSegment(point, a, b));
    }
    return best;
}

// Works in three steps: the thing whose edge is nearest the cursor, that thing's corner nearest
// the cursor, then the anchor's own corner that fits it best. Returns the move to apply, or a
// default Vector2 when there is nothing to snap to.
Vector2 GetVertexSnapOffset(Vector2 cursor, const Thing& anchor)
{
    std::vector<HashGuid> groups;
    ForEachSelected([&groups](Thing& thing) {
        if (const MapThing* record = thing.GetMapThing())
            groups.insert(groups.end(), record->mDef.mGroupNames.begin(), record->mDef.mGroupNames.end());
    });
    const std::vector<Thing*> candidates = SnapCandidates(groups);
    const Thing* nearest = nullptr;
    float nearestDistance = FLT_MAX;
    for (const Thing* candidate : candidates)
    {
        if (!InViewRect(candidate->GetLocation()))
            continue;
        const float distance = DistanceToPolygon(cursor, *candidate);
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = candidate;
        }
    }
    const std::vector<Vector2>* own = PolygonPointsOf(anchor);
    if (nearest == nullptr || own == nullptr)
        return Vector2();
    // Cannot be null: SnapCandidates takes only things with at least two points.
    const std::vector<Vector2>& target = *PolygonPointsOf(*nearest);
    Vector2 corner;
    float cornerDistance = FLT_MAX;
    for (Vector2 point : target)
    {
        const float distance = Vector2LengthSquared(point - cursor);
        if (distance < cornerDistance)
        {
            cornerDistance = distance;
            corner = point;
        }
    }
    const Vector2 ownLocation = anchor.mGeometry->mCenter;
    bool accepted = false;
    Vector2 best;
    float bestDistance = FLT_MAX;
    for (Vector2 point : *own)
    {
        const Vector2 offset = point - ownLocation;
        // Compares corners as if the polygon's centre were at the cursor. With cursor (100, 50),
        // offset (10, 0) and target corner (112, 50), the corner would lie at (110, 50), a squared
        // distance of 4.
        const float distance = Vector2LengthSquared(cursor + offset - corner);
        // The corner must not put the dragged polygon's location inside the target.
        if (distance < bestDistance && !Polygon::ContainsPoint(target, corner - offset))
        {
            bestDistance = distance;
            best = point;
            accepted = true;
        }
    }
    // The move runs from the corner's present place: if it is at (90, 50) and the target at (112,
    // 50), the result is (22, 0).
    return accepted ? corner - best : Vector2();
}

}  // namespace LiveEditor
}  // namespace vel
