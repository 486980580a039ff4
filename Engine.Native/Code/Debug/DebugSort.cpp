/*
 * Draws two debug views of how render components are ordered for drawing: the list as a chain of
 * arrows in sequence, and the sort graph as coloured edges between components. The sequence view
 * builds a node for each component itself, while the graph view looks its nodes up in the graph it
 * is given; both then use the same location, shape and label helpers. Each view opens one batch,
 * and the helpers draw into it without opening their own, so they must run between Begin and End.
 * Settings decide which shapes appear, and unless the full graph is asked for, hovering or
 * membership of a cycle decides which components do.
 */
#include "Code/Debug/DebugSort.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugText.h"
#include "Code/Debug/ThingDebugInfo.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Rendering/RenderMeshType.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Light.h"
#include "Code/Things/Systems/SortScoreSystem.h"
#include "Code/Things/Thing.h"
#include "Code/World/Camera.h"
#include "Code/World/WorldDebug.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace vel
{

namespace
{

constexpr uint8_t kBatchBlendState = 1;
// Packed colours hold alpha in the top byte, then red, green and blue.
constexpr Color kGreen(0xFF008000u);
constexpr Color kBlue(0xFF0000FFu);
constexpr Color kPink(0xFFFFC0CBu);
constexpr Color kCyan(0xFF00FFFFu);
constexpr Color kWhite(0xFFFFFFFFu);
constexpr uint8_t kShapeAlpha = 100;
constexpr float kCos30 = 0.8660254f;
// World units added on each side of a box that has no extent along X or Y, which would otherwise
// give a polygon without area.
constexpr float kDegenerateWidening = 5.0f;
constexpr float kSequenceSquareSize = 10.0f;
constexpr float kSequenceArrowThickness = 2.0f;
constexpr float kEdgeThickness = 2.0f;
constexpr float kCycleEdgeThickness = 6.0f;
constexpr float kMinLabelScale = 0.3333f;
constexpr float kMaxLabelScale = 0.75f;
constexpr float kMaxAreaThickness = 100.0f;

void BeginBatch(uint8_t effect)
{
    DrawManager::Begin(effect, kBatchBlendState, 0, 0);
}

// With mMouseOver off nothing counts as hovered, and the cursors are not queried.
bool IsHovered(const DebugSortSettings& settings, const Rectangle& drawArea)
{
    return settings.mMouseOver && CursorManager::IsAnyCursorOverWorldRect(drawArea);
}

void FillWhite(const RectangleF& rect, Color colour, float parallax)
{
    DrawManager::DrawTexturedQuad(DrawManager::GetWhiteTextureHandle(), rect, colour, 0.0f, parallax, Vector2(), 0,
                                  static_cast<uint8_t>(RenderMeshType::Flat), 1.0f);
}

// Projects the points to the screen here, with the component's parallax, whereas FillWhite hands
// world coordinates and the parallax to the draw manager. The colour's own alpha is replaced by
// kShapeAlpha, so what lies underneath stays visible.
template <size_t N>
void FillScreenPolygon(const std::array<Vector2, N>& worldPoints, float parallax, Color colour)
{
    const Camera& camera = Camera::Instance();
    std::vector<Vector2> points;
    points.reserve(N);
    for (const Vector2& point : worldPoints)
        points.push_back(camera.WorldToScreenParallax(point, parallax));
    DrawManager::DrawPolygon(DrawManager::GetWhiteTextureHandle(), points, Color::WithAlphaByte(colour, kShapeAlpha),
                             0.0f, 1.0f, true);
}

// The sequence view's nodes: from the thread's scratch memory, or the heap when it has no room.
class SequenceNodes
{
public:
    // The mark is taken before anything is allocated, so the destructor can return the scratch
    // memory to where it stood. Scratch memory taken by others during this object's life must not
    // be used after it.
    explicit SequenceNodes(size_t count) : mScratch(App::GetThreadBumpAllocator()), mMark(mScratch.mOffset)
    {
        using Node = IsometricSceneGraph::Node;
        const uint64_t bytes = count * sizeof(Node);
        // Aligning the block can cost up to alignof(Node) - 1 extra bytes, so the room test
        // includes that margin.
        if (mScratch.GetCapacity() - mScratch.mOffset >= bytes + alignof(Node))
            mNodes = static_cast<Node*>(mScratch.Alloc(bytes, alignof(Node)));
        if (mNodes == nullptr)
        {
            // Resizing the vector constructs its nodes; the scratch block is raw memory, so the
            // other branch constructs each node in place.
            mHeap.resize(count);
            mNodes = mHeap.data();
        }
        else
        {
            for (size_t i = 0; i < count; ++i)
                new (&mNodes[i]) Node();
        }
    }
    // Only the offset moves back: no destructor is called for nodes built in scratch memory, so
    // Node must not come to depend on one. After a heap fallback the mark equals the offset the
    // constructor found.
    ~SequenceNodes() { mScratch.Rewind(mMark); }
    // A copy would point at the same nodes and rewind the allocator a second time.
    SequenceNodes(const SequenceNodes&) = delete;
    SequenceNodes& operator=(const SequenceNodes&) = delete;

    IsometricSceneGraph::Node& operator[](size_t i) { return mNodes[i]; }

private:
    // Must stay declared before mMark: members are initialised in declaration order, and mMark's
    // initialiser reads the allocator through this reference.
    ThreadBumpAllocator& mScratch;
    uint64_t mMark;
    IsometricSceneGraph::Node* mNodes = nullptr;
    std::vector<IsometricSceneGraph::Node> mHeap;
};

}  // namespace

float GetDebugSortZoom()
{
    return Camera::Instance().GetZoom() * Resolution::sScale.x;
}

// Sets the fields common to all kinds first, then lets the sort score system fill those that
// depend on the kind. An unhandled kind is reported, but its node is still returned with the
// common fields set.
IsometricSceneGraph::Node BuildDebugSortNode(const IRenderComponent& component)
{
    IsometricSceneGraph::Node node;
    node.Key = component.mEntity;
    node.Box = component.GetIsoBox();
    node.Footprint = IsoBox::GetScreenExtent(node.Box);
    node.SortFromParent = component.mSortMode == SortMode::FromParent;
    if (!SortScoreSystem::FillKindFields(component, node))
    {
        VEL_REPORT("false", nullptr, "Unhandled IRenderComponent type");
    }
    else if (const Light* light = component.cast<Light>())
    {
        // The view outlines what the light's owner covers, not the light's own bounds.
        node.DrawArea = Rectangle();
        // An owning Thing takes precedence over an owning animation; a light with neither keeps
        // the default rectangle.
        if (const Thing* owner = light->GetOwnerThing())
            node.DrawArea = owner->GetSortDrawArea();
        else if (light->mOwnerAnimation != nullptr)
            node.DrawArea = light->mOwnerAnimation->GetSortArea();
    }
    return node;
}

// Leaves `parallax` untouched for a component that is none of the three kinds, so callers set it
// to 1 beforehand. For a Thing, its scale serves as the parallax.
Vector2 GetDebugSortLocation(const IRenderComponent& component, float& parallax)
{
    Vector2 point;
    float height = 0.0f;
    if (const Animation* animation = component.cast<Animation>())
    {
        parallax = animation->GetParallax();
        point = animation->GetLocation();
        height = animation->GetZLocation();
    }
    else if (const Light* light = component.cast<Light>())
    {
        parallax = light->GetParallax();
        point = light->GetLocation();
        height = light->GetZLocation();
    }
    else if (const Thing* thing = component.cast<Thing>())
    {
        parallax = thing->GetScale();
        point = const_cast<Thing*>(thing)->GetOffsetLocation(thing->GetLocation(), parallax);
        height = thing->GetZLocation();
    }
    // Height moves the point up the screen, where y grows downwards, foreshortened by cos 30
    // degrees: a height of 100 lowers y by about 86.6.
    point.y -= height * kCos30;
    return point;
}

// Only Things carry an id. Animations and lights give -1 as a normal result; any other kind also
// gives -1, but is reported.
int32_t GetRenderComponentId(const IRenderComponent& component)
{
    if (const Thing* thing = component.cast<Thing>())
        return thing->mId;
    if (component.cast<Animation>() != nullptr || component.cast<Light>() != nullptr)
        return -1;
    VEL_REPORT("false && \"ArgumentOutOfRangeException\"", nullptr);
    return -1;
}

// A linear search that skips null entries and returns null when nothing matches. The graph view
// runs it once per outgoing edge, so its cost grows with edges times components.
IRenderComponent* FindRenderComponentByEntity(Entity entity, const std::vector<IRenderComponent*>& components)
{
    for (IRenderComponent* component : components)
    {
        if (component != nullptr && component->mEntity == entity)
            return component;
    }
    return nullptr;
}

std::string FormatSortKey(uint64_t key)
{
    char text[64];
    // The key packs 26 bits from bit 38 up, 26 bits from bit 12 and 12 bits at the bottom. They
    // are printed top, bottom, middle: (5 << 38) | (7 << 12) | 3 gives "5 3 7".
    std::snprintf(text, sizeof(text), "%d %d %d", static_cast<int32_t>(key >> 38), static_cast<int32_t>(key & 0xFFFu),
                  static_cast<int32_t>((key >> 12) & 0x3FFFFFFu));
    return text;
}

std::string FormatDebugSortLabel(const IRenderComponent& component, int32_t gridIndex)
{
    const std::string key = FormatSortKey(component.mSortKey);
    char text[512];
    std::snprintf(text, sizeof(text), "%s (%d) Entity %d \n SortScore: %s (%s) GridIndex: %d",
                  GetRenderComponentName(&component), GetRenderComponentId(component),
                  static_cast<int32_t>(component.mEntity.ToWord()), key.c_str(), GetSortModeName(component.mSortMode),
                  gridIndex);
    return text;
}

// Spreads the labels of components that lie close together, and gives an entity the same place
// every frame as long as the spacing is unchanged.
Vector2 GetDebugSortLabelOffset(Entity entity, int32_t spacing)
{
    const int64_t e = static_cast<int32_t>(entity.ToWord());
    // Entity word 100 with spacing 20 gives 3 * 20 = 60, then 60 - 50 = 10. The remainder keeps
    // the sign of the product, so dx ranges from -305 to 205; 64-bit arithmetic keeps the product
    // from overflowing.
    const int64_t dx = ((e % 97) * spacing) % 256 - 50;
    return Vector2(static_cast<float>(dx), -50.0f);
}

void DrawDebugSortNode(const IsometricSceneGraph::Node& node, const IRenderComponent& component,
                       const DebugSortSettings& settings, Vector2 point, float parallax, int32_t gridIndex)
{
    // Widened as a copy, so the node keeps its real box. A box flat along one axis grows along
    // both: minX = maxX = 20 becomes 15 to 25.
    IsoBox box = node.Box;
    if (box.minX == box.maxX || box.minY == box.maxY)
    {
        box.minX -= kDegenerateWidening;
        box.maxX += kDegenerateWidening;
        box.minY -= kDegenerateWidening;
        box.maxY += kDegenerateWidening;
    }
    if (settings.mIsoBounds)
        FillScreenPolygon(IsoBox::GetGroundCorners(box), parallax,
                          component.cast<Animation>() != nullptr ? kGreen : kPink);
    // Picking by entity index keeps a component's colour steady between frames; the table needs at
    // least 8 entries.
    if (settings.mBounds3D)
        FillScreenPolygon(IsoBox::GetOutline(box), parallax, sBoundsColors[component.mEntity.mIndex % 8]);
    const float zoom = GetDebugSortZoom();
    if (settings.mDrawArea)
    {
        const Rectangle& r = node.DrawArea;
        // Thickens the lines as the view zooms out so they stay visible: zoom 0.5 gives 4, zoom 2
        // stays at the minimum of 2, and zoom 0.01 would give 200 but is capped at 100.
        const float t = std::min(std::max(2.0f / zoom, 2.0f), kMaxAreaThickness);
        const float x = static_cast<float>(r.x);
        const float y = static_cast<float>(r.y);
        const float w = static_cast<float>(r.width) / parallax;
        const float h = static_cast<float>(r.height) / parallax;
        FillWhite(RectangleF(x, y, w, t), kCyan, parallax);
        FillWhite(RectangleF(x, y, t, h), kCyan, parallax);
        FillWhite(RectangleF(x + static_cast<float>(r.width), y, t, h), kCyan, parallax);
        FillWhite(RectangleF(x, y + static_cast<float>(r.height), w, t), kCyan, parallax);
    }
    if (settings.mLabel)
    {
        // Text follows the zoom only between the two limits: 0.5 stays 0.5, while 2 becomes 0.75.
        // The offset below is multiplied by the same scale, so label spacing shrinks with the
        // text.
        const float scale = std::max(std::min(zoom, kMaxLabelScale), kMinLabelScale);
        const Vector2 offset = GetDebugSortLabelOffset(component.mEntity, settings.mSpacing);
        const Vector2 at = Camera::Instance().WorldToScreenParallax(point, parallax);
        DrawDebugText(FormatDebugSortLabel(component, gridIndex),
                      Vector2(at.x + offset.x * scale, at.y + offset.y * scale), kWhite, scale);
    }
}

// Draws nothing for a component the graph has no node for.
void DrawDebugSortGraphNode(const IsometricSceneGraph& graph, const IRenderComponent& component,
                            const DebugSortSettings& settings, Vector2 point, float parallax)
{
    const IsometricSceneGraph::Node* node = graph.FindNode(component.mEntity);
    if (node == nullptr)
        return;
    DrawDebugSortNode(*node, component, settings, point, parallax, graph.GetGridIndex(*node));
}

// Every entry of `components` must be non-null, unlike in the graph view. The empty list returns
// before the batch opens, which keeps Begin and End paired.
void DrawDebugSortSequence(uint8_t effect, const std::vector<IRenderComponent*>& components,
                           const DebugSortSettings& settings)
{
    if (components.empty())
        return;
    const size_t count = components.size();
    SequenceNodes nodes(count);
    BeginBatch(effect);
    nodes[0] = BuildDebugSortNode(*components[0]);
    float parallax = 1.0f;
    Vector2 previous = GetDebugSortLocation(*components[0], parallax);
    for (size_t i = 1; i < count; ++i)
    {
        nodes[i] = BuildDebugSortNode(*components[i]);
        const bool hovered = IsHovered(settings, nodes[i].DrawArea);
        const Vector2 current = GetDebugSortLocation(*components[i], parallax);
        // An arrow belongs to the component it leads to, so hovering one shows the step from its
        // predecessor. The first component has no arrow, only its shapes in the second pass.
        if (hovered || settings.mFullGraph)
        {
            const float half = kSequenceSquareSize / 2.0f;
            FillWhite(RectangleF(previous.x - half, previous.y - half, kSequenceSquareSize, kSequenceSquareSize),
                      kGreen, 1.0f);
            DrawManager::DrawArrow(previous, current, kSequenceArrowThickness, kBlue, false);
        }
        // Advances even when no arrow was drawn, so the next arrow still starts at the direct
        // predecessor.
        previous = current;
    }
    // A second pass, so that shapes and labels are submitted after all the arrows; it reuses the
    // nodes built above. Without a graph there is no grid index, and the labels show 0.
    for (size_t j = 0; j < count; ++j)
    {
        if (!IsHovered(settings, nodes[j].DrawArea) && !settings.mFullGraph)
            continue;
        float nodeParallax = 1.0f;
        const Vector2 point = GetDebugSortLocation(*components[j], nodeParallax);
        DrawDebugSortNode(nodes[j], *components[j], settings, point, nodeParallax, 0);
    }
    DrawManager::End();
}

void DrawDebugSortGraph(uint8_t effect, const std::vector<IRenderComponent*>& components,
                        const IsometricSceneGraph& graph, const DebugSortSettings& settings)
{
    BeginBatch(effect);
    for (IRenderComponent* n : components)
    {
        const IsometricSceneGraph::Node* nodeN = n != nullptr ? graph.FindNode(n->mEntity) : nullptr;
        if (nodeN == nullptr)
            continue;
        const bool hovered = IsHovered(settings, nodeN->DrawArea);
        float parallaxN = 1.0f;
        const Vector2 pN = GetDebugSortLocation(*n, parallaxN);
        const bool inCycle = graph.IsInCycle(n->mEntity);
        // Components in a cycle are drawn without hovering or the full graph.
        if (inCycle || hovered || settings.mFullGraph)
            DrawDebugSortGraphNode(graph, *n, settings, pN, parallaxN);
        const IsometricSceneGraph::EntitySet* edges = graph.GetOutgoing(n->mEntity);
        if (edges == nullptr)
            continue;
        for (const Entity target : *edges)
        {
            IRenderComponent* t = FindRenderComponentByEntity(target, components);
            const IsometricSceneGraph::Node* nodeT = t != nullptr ? graph.FindNode(t->mEntity) : nullptr;
            if (nodeT == nullptr)
                continue;
            const bool hoveredT = IsHovered(settings, nodeT->DrawArea);
            float parallaxT = 1.0f;
            const Vector2 pT = GetDebugSortLocation(*t, parallaxT);
            const bool bothInCycle = inCycle && graph.IsInCycle(t->mEntity);
            // Hovering reveals the edges that lead to the hovered component; its own outgoing
            // edges need one of the other conditions.
            if (!bothInCycle && !hoveredT && !settings.mFullGraph)
                continue;
            // An edge without a recorded order counts as DontMatter, and an order beyond the
            // colour table uses the table's first colour.
            const SortOrder relation = graph.GetEdgeOrder(nodeN->Key, nodeT->Key).value_or(SortOrder::DontMatter);
            const size_t index = static_cast<size_t>(relation);
            const Color colour = index < sRelationColors.size() ? sRelationColors[index] : sRelationColors[0];
            // The arrow is given the target first, the reverse of the direction in which the graph
            // stores the edge.
            DrawManager::DrawArrow(pT, pN, bothInCycle ? kCycleEdgeThickness : kEdgeThickness, colour, false);
            // Draws the target along with its edge, so a component can be drawn several times in
            // one frame.
            DrawDebugSortGraphNode(graph, *t, settings, pT, parallaxT);
        }
    }
    DrawManager::End();
}

}  // namespace vel
