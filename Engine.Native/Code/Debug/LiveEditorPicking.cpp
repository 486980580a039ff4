// What the editor picks: the outline and selection point of a thing's drawables, and the candidate
// lists the quad tree answers.
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/LiveEditorQuadTree.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cfloat>

namespace vel
{
namespace LiveEditor
{
namespace
{

// Answers where a thing is drawn and which things a pick can hit. Outline, bounds and midpoint all
// come from the thing's animation chain, joined into one rectangle by GetSelectionOutline. The two
// candidate lists come from the shared sQuadTree, which is built here on demand: when there is
// none yet, or when sQuadTreeDirty says it is out of date. Both callers check for a tree again
// afterwards and return an empty list if there is still none.
void EnsurePickingQuadTree()
{
    if (!sQuadTree.has_value() || sQuadTreeDirty)
        QuadTreeNode::Build();
}

}  // namespace

float GetThingParallax(const Thing& thing)
{
    // Thing::GetScale is the thing's parallax times its map record's ParallaxAmount.
    return thing.GetScale();
}

bool IsDrawGroupVisible(HashGuid group)
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    const MapThingGroup* record = groups != nullptr ? groups->GetGroup(group) : nullptr;
    // A group without a record counts as visible, and so does every group while there is no world
    // or group manager.
    return record == nullptr || record->IsVisible();
}

std::vector<Vector2> GetSelectionOutline(const Animation& mainDrawable)
{
    // The drawables of the chain joined into one rectangle, each at its own location and height.
    Rectangle bounds;
    for (const Animation* link = &mainDrawable; link != nullptr; link = link->pChildAnimation)
        bounds = Rectangle::Union(bounds, link->GetBounds(link->GetParallax()));
    const float left = static_cast<float>(bounds.x);
    const float top = static_cast<float>(bounds.y);
    const float right = left + static_cast<float>(bounds.width);
    const float bottom = top + static_cast<float>(bounds.height);
    // The corners run round the edge, so neighbouring points form the sides.
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

RectangleF GetSelectionOutlineBounds(const Thing& thing)
{
    if (thing.mAnimation == nullptr)
        return RectangleF();
    // Start values beyond any real coordinate let the first corner replace all four.
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;
    for (Vector2 point : GetSelectionOutline(*thing.mAnimation))
    {
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
    }
    return RectangleF(minX, minY, maxX - minX, maxY - minY);
}

Vector2 GetSelectionPoint(const Thing& thing)
{
    // Without an animation the plain location stands in, while GetSelectionOutlineBounds gives an
    // empty rectangle.
    if (thing.mAnimation == nullptr)
        return thing.GetLocation();
    const std::vector<Vector2> outline = GetSelectionOutline(*thing.mAnimation);
    Vector2 sum;
    for (Vector2 point : outline)
        sum += point;
    // The outline has four corners, so the divisor is never zero. Corners at x 10, 40, 40, 10 and
    // y 20, 20, 60, 60 give (25, 40), the middle.
    return sum / static_cast<float>(outline.size());
}

std::vector<Thing*> GetSelectionCandidates(InputHandler* input)
{
    std::vector<Thing*> out;
    if (input == nullptr)
        return out;
    EnsurePickingQuadTree();
    if (sQuadTree.has_value())
        sQuadTree->QueryCursor(*input, out);
    return out;
}

std::vector<Thing*> GetPolygonCandidates(const std::vector<Vector2>& polygon)
{
    std::vector<Thing*> out;
    EnsurePickingQuadTree();
    if (sQuadTree.has_value())
        sQuadTree->QueryPolygon(polygon, out, true);
    return out;
}

}  // namespace LiveEditor
}  // namespace vel
