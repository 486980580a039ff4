/*
 * Answers the live editor's cursor and polygon picks from a quad tree of thing ids, and refiles
 * things that have moved. Build collects the ids from the world, fits the root and then splits it;
 * Insert files single things afterwards, starting at the root. Queries turn ids back into things
 * at each visit, so an id whose thing is gone is skipped. LiveEditor::sQuadTree and sQuadTreeDirty
 * are the shared state: a thing that does not fit the root sets the flag, and Insert files nothing
 * more until Build has run again.
 */
#include "Code/Debug/LiveEditorQuadTree.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Polygon.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace vel
{
namespace
{

const AnimationData* MainAnimationDataOf(const Thing& thing)
{
    return thing.mAnimation != nullptr ? thing.mAnimation->Data() : nullptr;
}

bool MainAnimationHasVisualFx(const Thing& thing)
{
    const AnimationData* data = MainAnimationDataOf(thing);
    return data != nullptr && data->mDef.mVisualFx.IsValid();
}

}  // namespace

// Two rule sets, chosen by DrawExtents. Off: a thing is refused only if it is invisible and has
// neither a light nor a main animation with a visual effect. On: lights are refused, and a visible
// thing must be interactive, a unit or a blocking obstacle. A thing without data counts as visible
// and unlit.
bool LiveEditor::PassesPickRule(const Thing& thing)
{
    const ThingData* data = thing.GetData();
    const bool invisible = data != nullptr && data->mDef.mInvisible;
    const bool light = data != nullptr && data->mDef.mLight.IsValid();
    if (!ConfigOptions::DrawExtents)
        return !invisible || light || MainAnimationHasVisualFx(thing);
    // Must precede the invisible test, which would otherwise accept an invisible light without a
    // visual effect.
    if (light)
        return false;
    if (invisible)
        return !MainAnimationHasVisualFx(thing);
    if (thing.mInteract != nullptr || thing.is<Unit>())
        return true;
    const Obstacle* obstacle = thing.cast<Obstacle>();
    return obstacle != nullptr && (obstacle->StopsUnits() || obstacle->StopsProjectiles());
}

namespace
{

// Exists, is live, has a map record and a main drawable.
Thing* FindPickableThing(int32_t id)
{
    Thing* thing = World::FindThing(id);
    // The query lambdas dereference GetMapThing() without a check of their own and rely on this
    // one.
    if (thing == nullptr || thing->mDisposed || thing->GetMapThing() == nullptr || thing->mAnimation == nullptr)
        return nullptr;
    return thing;
}

// Fitting, subdividing and inserting must all measure a thing with this same rectangle, or their
// containment tests would disagree about its node.
Rectangle QuadTreeThingRect(const Thing& thing)
{
    return thing.GetVisibleRect(false);
}

// The rectangle the cursor is tested against. It can differ from the one used for filing when the
// thing's data asks for its outline bounds.
RectangleF QuadTreePickRect(const Thing& thing)
{
    const ThingData* data = thing.GetData();
    if (data != nullptr && data->mDef.mEditorOutlineDrawBounds)
        return LiveEditor::GetSelectionOutlineBounds(thing);
    return ToRectangleF(QuadTreeThingRect(thing));
}

// Edges are inclusive: an outer 0..10 holds an inner 5..10. The outer edges are summed as floats,
// so a large x plus width cannot overflow int32_t.
bool QuadTreeContainsRect(const Rectangle& outer, const RectangleF& inner)
{
    return static_cast<float>(outer.x) <= inner.x && static_cast<float>(outer.y) <= inner.y &&
           inner.x + inner.width <= static_cast<float>(outer.x) + static_cast<float>(outer.width) &&
           inner.y + inner.height <= static_cast<float>(outer.y) + static_cast<float>(outer.height);
}

}  // namespace

void QuadTreeNode::Build()
{
    World* world = World::Instance();
    // Replaces the former tree, so node pointers into it are dead from here on. The 10 by 10
    // bounds are a placeholder that FitRootBounds overwrites.
    LiveEditor::sQuadTree.emplace(Rectangle(0, 0, 10, 10));
    if (world != nullptr)
    {
        for (const auto& [id, thing] : world->mThings)
        {
            if (thing != nullptr && thing->GetMapThing() != nullptr)
                LiveEditor::sQuadTree->mIds.insert(id);
        }
    }
    // Fitting comes first because splitting halves the fitted bounds, and because it takes the
    // parallax things out of mIds before they could be handed to children.
    LiveEditor::sQuadTree->FitRootBounds();
    LiveEditor::sQuadTree->SubdivideAll();
    LiveEditor::sQuadTreeDirty = false;
}

void QuadTreeNode::FitRootBounds()
{
    // Starting from the opposite extremes lets the first rectangle replace all four values. The
    // 64-bit type keeps x plus width from overflowing.
    int64_t minX = INT32_MAX;
    int64_t minY = INT32_MAX;
    int64_t maxX = INT32_MIN;
    int64_t maxY = INT32_MIN;
    bool any = false;
    std::vector<int32_t> parallaxIds;
    for (int32_t id : mIds)
    {
        Thing* thing = World::FindThing(id);
        if (thing == nullptr)
            continue;
        if (thing->mAnimation != nullptr)
        {
            const Rectangle rect = QuadTreeThingRect(*thing);
            minX = std::min<int64_t>(minX, rect.x);
            minY = std::min<int64_t>(minY, rect.y);
            maxX = std::max<int64_t>(maxX, int64_t{rect.x} + rect.width);
            maxY = std::max<int64_t>(maxY, int64_t{rect.y} + rect.height);
            any = true;
        }
        // Checked after the rectangle was counted, so parallax things widen the root too.
        if (LiveEditor::GetThingParallax(*thing) != 1.0f)
            parallaxIds.push_back(id);
    }
    // A separate pass, since erasing from a robin_set while iterating over it invalidates the
    // iterators.
    for (int32_t id : parallaxIds)
    {
        mIds.erase(id);
        mParallaxIds.insert(id);
    }
    if (!any)
    {
        // Nothing to fit: an empty root makes the first insert of a drawable thing ask for a rebuild.
        mNodeBounds = Rectangle();
        return;
    }
    // For things spanning x 200 to 700, the root starts at -800 and is 500 + 2000 = 2500 wide,
    // ending at 1700.
    mNodeBounds = Rectangle(static_cast<int32_t>(minX - kRootMargin), static_cast<int32_t>(minY - kRootMargin),
                            static_cast<int32_t>(maxX - minX + 2 * kRootMargin),
                            static_cast<int32_t>(maxY - minY + 2 * kRootMargin));
    const int64_t right = int64_t{mNodeBounds.x} + mNodeBounds.width;
    const int64_t bottom = int64_t{mNodeBounds.y} + mNodeBounds.height;
    if (!(mNodeBounds.x < minX))
        VEL_REPORT("mNodeBounds.x < xmin && \"QuadTree min x coordinate error\"", nullptr);
    if (!(mNodeBounds.y < minY))
        VEL_REPORT("mNodeBounds.y < ymin && \"QuadTree min y coordinate error\"", nullptr);
    if (!(right > maxX))
        VEL_REPORT("mNodeBounds.Right() > xmax&& \"QuadTree max x coordinate error\"", nullptr);
    if (!(bottom > maxY))
        VEL_REPORT("mNodeBounds.Bottom() > ymax && \"QuadTree max y coordinate error\"", nullptr);
}

// Returns null on a leaf, so callers check HasChildren first. They pass 0 to 3; 3 lands in the
// default case.
QuadTreeNode* QuadTreeNode::Child(int32_t index) const
{
    switch (index)
    {
    case 0:
        return mTopLeft.get();
    case 1:
        return mBottomLeft.get();
    case 2:
        return mBottomRight.get();
    default:
        return mTopRight.get();
    }
}

// Left and top edges are inside, right and bottom edges are not, so a point on the line between
// two siblings belongs to one of them. With x 0 and width 10, 9.7 is inside and 10 is outside.
bool QuadTreeNode::ContainsPoint(Vector2 point) const
{
    // The point's whole part, kept in floating point: a non-finite point (a cursor off every
    // surface) is in no node, and a far one is compared without an out-of-range conversion.
    const double px = std::trunc(static_cast<double>(point.x));
    const double py = std::trunc(static_cast<double>(point.y));
    return mNodeBounds.x <= px && px < static_cast<double>(mNodeBounds.x) + mNodeBounds.width && mNodeBounds.y <= py &&
           py < static_cast<double>(mNodeBounds.y) + mNodeBounds.height;
}

// Splits this node by one level and hands down each id whose rectangle exactly one child contains.
void QuadTreeNode::Subdivide()
{
    // 15 ids stay in a leaf, 16 split it. The HasChildren test keeps existing children, and the
    // ids in them, from being replaced.
    if (mNodeBounds.width < kMinSize || mNodeBounds.height < kMinSize ||
        static_cast<int32_t>(mIds.size()) <= kMaxThings || HasChildren())
        return;
    // Integer halves: a width of 25 gives two children of 12, and the last column belongs to no
    // child. Things reaching into it stay in this node.
    const int32_t halfWidth = mNodeBounds.width / 2;
    const int32_t halfHeight = mNodeBounds.height / 2;
    const int32_t x = mNodeBounds.x;
    const int32_t y = mNodeBounds.y;
    mTopLeft = std::make_unique<QuadTreeNode>(Rectangle(x, y, halfWidth, halfHeight));
    mTopRight = std::make_unique<QuadTreeNode>(Rectangle(x + halfWidth, y, halfWidth, halfHeight));
    mBottomLeft = std::make_unique<QuadTreeNode>(Rectangle(x, y + halfHeight, halfWidth, halfHeight));
    mBottomRight = std::make_unique<QuadTreeNode>(Rectangle(x + halfWidth, y + halfHeight, halfWidth, halfHeight));
    // Ids to erase are collected first because the loop is iterating over mIds.
    std::vector<int32_t> dropped;
    for (int32_t id : mIds)
    {
        Thing* thing = World::FindThing(id);
        if (thing == nullptr || thing->GetMapThing() == nullptr)
        {
            dropped.push_back(id);
            continue;
        }
        // Without an animation there is nothing to place it by, so the id stays here.
        if (thing->mAnimation == nullptr)
            continue;
        const Rectangle rect = QuadTreeThingRect(*thing);
        if (!Rectangle::Contains(mNodeBounds, rect))
            VEL_REPORT("mNodeBounds.Contains(aabb) && \"Thing was added to QuadTree that does not fit within this "
                       "node's bounds!\"",
                       nullptr);
        QuadTreeNode* home = nullptr;
        int32_t holders = 0;
        for (int32_t i = 0; i < 4; ++i)
        {
            if (Rectangle::Contains(Child(i)->mNodeBounds, rect))
            {
                home = Child(i);
                ++holders;
            }
        }
        // In a node 100 wide, a rectangle from x 40 to 60 crosses the split at 50, so no child
        // contains it and the id stays here.
        if (holders == 1)
        {
            home->mIds.insert(id);
            dropped.push_back(id);
        }
    }
    for (int32_t id : dropped)
        mIds.erase(id);
}

// Recursion ends even if many things share one spot, because the size halves each time: 2500,
// 1250, 625 and so on down to 19, then 9, which is below kMinSize.
void QuadTreeNode::SubdivideAll()
{
    Subdivide();
    if (!HasChildren())
        return;
    for (int32_t i = 0; i < 4; ++i)
        Child(i)->SubdivideAll();
}

void QuadTreeNode::Insert(int32_t id)
{
    // The coming rebuild collects ids from the world itself, so filing now would be wasted.
    if (LiveEditor::sQuadTreeDirty)
        return;
    Thing* thing = World::FindThing(id);
    if (thing == nullptr)
        return;
    if (LiveEditor::GetThingParallax(*thing) != 1.0f)
    {
        mParallaxIds.insert(id);
        return;
    }
    if (thing->mAnimation == nullptr)
        return;
    const Rectangle rect = QuadTreeThingRect(*thing);
    // The root cannot grow in place. The id is left unfiled and the flag asks for a rebuild with
    // new bounds.
    if (mNodeBounds.IsEmpty() || !Rectangle::Contains(mNodeBounds, rect))
    {
        LiveEditor::sQuadTreeDirty = true;
        return;
    }
    bool found = false;
    QuadTreeNode* node = this;
    while (node != nullptr)
    {
        QuadTreeNode* home = nullptr;
        int32_t holders = 0;
        for (int32_t i = 0; node->HasChildren() && i < 4; ++i)
        {
            if (Rectangle::Contains(node->Child(i)->mNodeBounds, rect))
            {
                home = node->Child(i);
                ++holders;
            }
        }
        // On a leaf the loop above does not run, so holders is 0 and the id is stored there.
        if (holders != 1)
        {
            node->mIds.insert(id);
            return;
        }
        // Once a child takes the thing, the root must give up its id, or queries would test it in
        // two nodes.
        if (!found)
            found = mIds.erase(id) > 0;
        node = home;
    }
}

// Both spaces are needed: the world point selects the nodes, the screen point is tested against
// each thing's projected rectangle.
void QuadTreeNode::QueryCursor(InputHandler& input, std::vector<Thing*>& out)
{
    const Vector2 screen = input.GetCursorScreenPosition();
    QueryCursorAt(input, screen, Camera::Instance().ScreenToWorld(screen), out);
}

void QuadTreeNode::QueryCursorAt(InputHandler& input, Vector2 screenPoint, Vector2 worldPoint, std::vector<Thing*>& out)
{
    const Camera& camera = Camera::Instance();
    auto test = [&](int32_t id, bool* moved) {
        Thing* thing = FindPickableThing(id);
        if (thing == nullptr || !LiveEditor::PassesPickRule(*thing))
            return;
        const MapThingDef& def = thing->GetMapThing()->mDef;
        // Holding Alt lets unselectable things be picked, but not ones whose map record is hidden.
        if (!def.mVisible || !(def.mSelectable || input.IsAltDown()))
            return;
        if (!LiveEditor::IsDrawGroupVisible(thing->GetGroup()))
            return;
        const RectangleF pick = QuadTreePickRect(*thing);
        const float parallax = LiveEditor::GetThingParallax(*thing);
        const RectangleF onScreen = camera.WorldToScreenRectF(camera.ApplyParallaxRect(pick, parallax));
        if (onScreen.Contains(screenPoint))
            out.push_back(thing);
        // Reported whether or not the cursor hit the thing. The parallax list passes null, as its
        // things are not filed by position.
        if (moved != nullptr && parallax == 1.0f && !LiveEditor::sQuadTreeDirty)
            *moved = !QuadTreeContainsRect(mNodeBounds, pick);
    };
    // Runs before the bounds test, because a parallax thing may be drawn under the cursor while
    // its rectangle lies elsewhere.
    for (int32_t id : std::vector<int32_t>(mParallaxIds.begin(), mParallaxIds.end()))
        test(id, nullptr);
    if (!ContainsPoint(worldPoint))
        return;
    std::vector<int32_t> movedIds;
    for (int32_t id : std::vector<int32_t>(mIds.begin(), mIds.end()))
    {
        bool moved = false;
        test(id, &moved);
        if (moved)
            movedIds.push_back(id);
    }
    // Refiled only after the loop, starting from the root, as the new place may be in another
    // branch. If a thing has left the root as well, Insert sets the dirty flag and the id waits
    // for the rebuild.
    for (int32_t id : movedIds)
    {
        mIds.erase(id);
        if (LiveEditor::sQuadTree.has_value())
            LiveEditor::sQuadTree->Insert(id);
    }
    for (int32_t i = 0; HasChildren() && i < 4; ++i)
        Child(i)->QueryCursorAt(input, screenPoint, worldPoint, out);
}

// Unlike the cursor query, this skips things already selected, ignores Alt and refiles nothing.
// Callers pass isRoot as true on the root; the recursion passes false.
void QuadTreeNode::QueryPolygon(const std::vector<Vector2>& points, std::vector<Thing*>& out, bool isRoot)
{
    auto test = [&](int32_t id) {
        Thing* thing = FindPickableThing(id);
        if (thing == nullptr || !LiveEditor::PassesPickRule(*thing))
            return;
        const MapThingDef& def = thing->GetMapThing()->mDef;
        if (!def.mVisible || LiveEditor::IsSelected(*thing) || !def.mSelectable)
            return;
        // A single point decides, so a thing may stick out of the polygon and still be taken.
        if (Polygon::ContainsPoint(points, LiveEditor::GetSelectionPoint(*thing)))
            out.push_back(thing);
    };
    if (isRoot)
    {
        for (int32_t id : mParallaxIds)
            test(id);
    }
    else if (HasChildren())
    {
        for (QuadTreeNode* child : {mTopLeft.get(), mBottomLeft.get(), mTopRight.get(), mBottomRight.get()})
        {
            for (int32_t id : child->mParallaxIds)
                test(id);
        }
    }
    bool holdsPoint = false;
    for (Vector2 point : points)
        holdsPoint = holdsPoint || ContainsPoint(point);
    if (!holdsPoint)
        return;
    for (int32_t id : mIds)
        test(id);
    for (int32_t i = 0; HasChildren() && i < 4; ++i)
        Child(i)->QueryPolygon(points, out, false);
}

void QuadTreeNode::DebugDraw() const
{
    for (int32_t i = 0; HasChildren() && i < 4; ++i)
        Child(i)->DebugDraw();
    const Camera& camera = Camera::Instance();
    const Rectangle screen = camera.WorldToScreenRect(mNodeBounds);
    const float left = static_cast<float>(screen.x);
    const float top = static_cast<float>(screen.y);
    const float right = left + static_cast<float>(screen.width);
    const float bottom = top + static_cast<float>(screen.height);
    InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
    // Siblings do not overlap, so the highlighted nodes form one chain from the root down. Without
    // a first player input, all are drawn purple.
    const bool underCursor = input != nullptr && ContainsPoint(input->GetCursorWorldPosition());
    // Opaque purple, or opaque yellow and thick for the nodes under the cursor.
    const Color colour = underCursor ? Color(255, 255, 0, 255) : Color(128, 0, 128, 255);
    const float thickness = underCursor ? 10.0f : 3.0f;
    DrawManager::DrawLine({left, top}, {right, top}, thickness, colour, true, 1.0f, 0.0f);
    DrawManager::DrawLine({left, bottom}, {right, bottom}, thickness, colour, true, 1.0f, 0.0f);
    DrawManager::DrawLine({left, top}, {left, bottom}, thickness, colour, true, 1.0f, 0.0f);
    DrawManager::DrawLine({right, top}, {right, bottom}, thickness, colour, true, 1.0f, 0.0f);
}

}  // namespace vel
