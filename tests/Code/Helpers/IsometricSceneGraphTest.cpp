#include "Code/Helpers/IsometricSceneGraph.h"

#include "Code/Helpers/ScratchArray.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using Node = IsometricSceneGraph::Node;

// The ground origin of these bounds is about (-1118.03, 0) and the row shift 7.
const Rectangle kMapBounds(0, 0, 1000, 1000);
const Rectangle kSharedArea(0, 0, 100, 100);

Entity SceneEntity(uint32_t index, uint32_t manager = 0)
{
    Entity entity;
    entity.mIndex = index;
    entity.mGeneration = 1;
    entity.mManager = manager;
    return entity;
}

IsoBox GroundBox(float minX, float maxX, float minY, float maxY, float minZ = 0.0f, float maxZ = 0.0f)
{
    return IsoBox{minX, maxX, minY, maxY, minZ, maxZ};
}

Node SceneNode(Entity key, const IsoBox& box, const Rectangle& area = kSharedArea)
{
    Node node;
    node.Key = key;
    node.Box = box;
    node.Footprint = IsoBox::GetScreenExtent(box);
    node.DrawArea = area;
    return node;
}

bool Update(IsometricSceneGraph& graph, std::vector<Node> nodes)
{
    return graph.UpdateNodes(Span<const Node>(nodes.data(), nodes.size()));
}

int32_t OrderOf(const IsometricSceneGraph& graph, Entity entity)
{
    return graph.FindOrder(entity).value_or(-1);
}

bool HasEdge(const IsometricSceneGraph& graph, Entity front, Entity behind)
{
    const IsometricSceneGraph::EntitySet* set = graph.GetOutgoing(front);
    return set != nullptr && std::find(set->begin(), set->end(), behind) != set->end();
}

enum class Expect
{
    None,
    AToB,
    BToA,
};

struct PairCase
{
    const char* mName;
    IsoBox mA;
    IsoBox mB;
    float mTieA = 0.0f;
    float mTieB = 0.0f;
    bool mOverlayA = false;
    bool mFromParentA = false;
    bool mVfxOnTopA = false;
    bool mEmbedBehindA = false;
    bool mOverlayB = false;
    bool mFromParentB = false;
    bool mVfxOnTopB = false;
    bool mEmbedBehindB = false;
    Expect mEdge = Expect::None;
    SortOrder mOrder = SortOrder::DontMatter;
};

const IsoBox kUnit = GroundBox(0, 10, 0, 10, 0, 10);
const IsoBox kFurtherBackInX = GroundBox(20, 30, 0, 10, 0, 10);
const IsoBox kFurtherFrontInY = GroundBox(0, 10, 20, 30, 0, 10);
const IsoBox kFarAway = GroundBox(500, 510, 500, 510);
const IsoBox kInterpenetrating = GroundBox(5, 15, 5, 15, 0, 10);
const IsoBox kInside = GroundBox(2, 8, 2, 8, 2, 8);

TEST(IsometricSceneGraphTest, PairRulesDecideEdgeDirectionAndStoredOrder)
{
    const PairCase cases[] = {
        {.mName = "B further back in x", .mA = kUnit, .mB = kFurtherBackInX, .mEdge = Expect::AToB,
         .mOrder = SortOrder::AInFrontOfB},
        {.mName = "B further front in y", .mA = kUnit, .mB = kFurtherFrontInY, .mEdge = Expect::BToA,
         .mOrder = SortOrder::BInFrontOfA},
        {.mName = "boxes apart", .mA = kUnit, .mB = kFarAway},
        {.mName = "overlap, A ties higher", .mA = kUnit, .mB = kInterpenetrating, .mTieA = 2, .mTieB = 1,
         .mEdge = Expect::AToB, .mOrder = SortOrder::Overlap},
        {.mName = "overlap, B ties higher", .mA = kUnit, .mB = kInterpenetrating, .mTieA = 1, .mTieB = 2,
         .mEdge = Expect::BToA, .mOrder = SortOrder::Overlap},
        {.mName = "overlap, equal ties", .mA = kUnit, .mB = kInterpenetrating, .mTieA = 3, .mTieB = 3},
        {.mName = "A inside B", .mA = kInside, .mB = kUnit, .mEdge = Expect::AToB, .mOrder = SortOrder::AEmbeddedInB},
        {.mName = "A inside B, B draws embedded behind", .mA = kInside, .mB = kUnit, .mEmbedBehindB = true,
         .mEdge = Expect::BToA, .mOrder = SortOrder::AEmbeddedInB},
        {.mName = "B inside A", .mA = kUnit, .mB = kInside, .mEdge = Expect::BToA, .mOrder = SortOrder::BEmbeddedInA},
        {.mName = "B inside A, A draws embedded behind", .mA = kUnit, .mB = kInside, .mEmbedBehindA = true,
         .mEdge = Expect::AToB, .mOrder = SortOrder::BEmbeddedInA},
        // Overlay effects: their flags win over the boxes (B lies in front of A by the boxes).
        {.mName = "A overlay over B with vfx on top", .mA = kUnit, .mB = kFurtherFrontInY, .mOverlayA = true,
         .mVfxOnTopB = true, .mEdge = Expect::AToB, .mOrder = SortOrder::OverlayVfxDrawVfxOnTop},
        {.mName = "A overlay from parent, B plain", .mA = kUnit, .mB = kFurtherFrontInY, .mOverlayA = true,
         .mFromParentA = true},
        {.mName = "B overlay over A with vfx on top", .mA = kFurtherFrontInY, .mB = kUnit, .mVfxOnTopA = true,
         .mOverlayB = true, .mEdge = Expect::BToA, .mOrder = SortOrder::OverlayVfxDrawVfxOnTop},
        {.mName = "B overlay from parent, A plain", .mA = kUnit, .mB = kFurtherFrontInY, .mOverlayB = true,
         .mFromParentB = true},
        {.mName = "A overlay not from parent: boxes decide", .mA = kUnit, .mB = kFurtherFrontInY, .mOverlayA = true,
         .mEdge = Expect::BToA, .mOrder = SortOrder::BInFrontOfA},
    };
    for (const PairCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const Entity a = SceneEntity(1);
        const Entity b = SceneEntity(2);
        Node nodeA = SceneNode(a, c.mA);
        nodeA.TieValue = c.mTieA;
        nodeA.OverlayVfx = c.mOverlayA;
        nodeA.SortFromParent = c.mFromParentA;
        nodeA.DrawVfxOnTop = c.mVfxOnTopA;
        nodeA.DrawEmbeddedBehind = c.mEmbedBehindA;
        Node nodeB = SceneNode(b, c.mB);
        nodeB.TieValue = c.mTieB;
        nodeB.OverlayVfx = c.mOverlayB;
        nodeB.SortFromParent = c.mFromParentB;
        nodeB.DrawVfxOnTop = c.mVfxOnTopB;
        nodeB.DrawEmbeddedBehind = c.mEmbedBehindB;

        // B is stored first, so A is the updated node of the pair.
        IsometricSceneGraph graph(kMapBounds);
        Update(graph, {nodeB});
        Update(graph, {nodeA});
        EXPECT_EQ(HasEdge(graph, a, b), c.mEdge == Expect::AToB);
        EXPECT_EQ(HasEdge(graph, b, a), c.mEdge == Expect::BToA);
        if (c.mEdge == Expect::None)
        {
            EXPECT_FALSE(graph.GetEdgeOrder(a, b).has_value());
            continue;
        }
        EXPECT_EQ(graph.GetEdgeOrder(a, b), c.mOrder);
        EXPECT_EQ(graph.GetEdgeOrder(b, a), c.mOrder);

        graph.Sort();
        const Entity front = c.mEdge == Expect::AToB ? a : b;
        const Entity behind = c.mEdge == Expect::AToB ? b : a;
        EXPECT_EQ(OrderOf(graph, behind), 0);
        EXPECT_EQ(OrderOf(graph, front), 1);
    }
}

TEST(IsometricSceneGraphTest, SortNumbersARowBackToFrontAndAnEmptyGraphStaysEmpty)
{
    IsometricSceneGraph empty(kMapBounds);
    empty.Sort();
    EXPECT_TRUE(empty.GetComponents().empty());
    EXPECT_FALSE(empty.FindOrder(SceneEntity(1)).has_value());

    // Ground x grows to the back: c behind b behind a.
    const Entity a = SceneEntity(7);
    const Entity b = SceneEntity(3);
    const Entity c = SceneEntity(5);
    IsometricSceneGraph graph(kMapBounds);
    EXPECT_TRUE(Update(graph, {SceneNode(a, GroundBox(0, 10, 0, 10)), SceneNode(b, GroundBox(20, 30, 0, 10)),
                               SceneNode(c, GroundBox(40, 50, 0, 10))}));
    graph.Sort();
    EXPECT_EQ(OrderOf(graph, c), 0);
    EXPECT_EQ(OrderOf(graph, b), 1);
    EXPECT_EQ(OrderOf(graph, a), 2);
    EXPECT_EQ(graph.GetComponents().size(), 3u);
    EXPECT_FALSE(graph.IsInCycle(a));
    EXPECT_EQ(graph.GetSortCount(), 1u);
    EXPECT_EQ(graph.GetUpdateCount(), 1u);
}

TEST(IsometricSceneGraphTest, NewNodesAskForASortEvenWhenNothingTouches)
{
    IsometricSceneGraph graph(kMapBounds);
    EXPECT_TRUE(Update(graph, {SceneNode(SceneEntity(1), kUnit, Rectangle(0, 0, 10, 10)),
                               SceneNode(SceneEntity(2), kUnit, Rectangle(500, 500, 10, 10))}));
    EXPECT_TRUE(graph.IsUnconstrained(SceneEntity(1)));
    EXPECT_TRUE(graph.IsUnconstrained(SceneEntity(2)));
}

TEST(IsometricSceneGraphTest, OnlyContradictingEdgesAskForASort)
{
    const Entity front = SceneEntity(1);
    const Entity back = SceneEntity(2);
    IsometricSceneGraph graph(kMapBounds);
    Update(graph, {SceneNode(back, kFurtherBackInX), SceneNode(front, kUnit)});
    graph.Sort();
    ASSERT_EQ(OrderOf(graph, back), 0);
    ASSERT_EQ(OrderOf(graph, front), 1);

    // The same data again: every change is a Keep, nothing moves.
    EXPECT_FALSE(Update(graph, {SceneNode(front, kUnit)}));
    EXPECT_TRUE(HasEdge(graph, front, back));
    EXPECT_EQ(graph.GetEdgeOrder(front, back), SortOrder::AInFrontOfB);

    // Draw areas one unit apart are not compared, and the old edge goes; removal never asks.
    EXPECT_FALSE(Update(graph, {SceneNode(front, kUnit, Rectangle(101, 0, 10, 10))}));
    EXPECT_FALSE(HasEdge(graph, front, back));
    EXPECT_FALSE(graph.GetEdgeOrder(front, back).has_value());
    EXPECT_TRUE(graph.IsUnconstrained(front));

    // Areas that share only an edge are compared; the edge agrees with the numbers.
    EXPECT_FALSE(Update(graph, {SceneNode(front, kUnit, Rectangle(100, 0, 10, 10))}));
    EXPECT_TRUE(HasEdge(graph, front, back));

    // Moved behind the other: the reversed edge contradicts the numbers.
    EXPECT_TRUE(Update(graph, {SceneNode(front, GroundBox(60, 70, 0, 10, 0, 10))}));
    EXPECT_TRUE(HasEdge(graph, back, front));
    EXPECT_FALSE(HasEdge(graph, front, back));
    graph.Sort();
    EXPECT_EQ(OrderOf(graph, front), 0);
    EXPECT_EQ(OrderOf(graph, back), 1);
}

struct CycleCase
{
    const char* mName;
    Entity mP;
    Entity mQ;
    Entity mR;
    // Draw numbers of p, q and r.
    int32_t mOrders[3];
};

TEST(IsometricSceneGraphTest, CyclesGetConsecutiveNumbersFromTheSmallestEntityIndex)
{
    // p in front of q and q in front of r by the boxes; r is an overlay effect over p, which
    // draws effects on top: r in front of p closes the cycle. Behind all of them sits s.
    const CycleCase cases[] = {
        // From q (index 1): q's front is p, p's front is r.
        {"q smallest", SceneEntity(3), SceneEntity(1), SceneEntity(2), {2, 1, 3}},
        {"r smallest", SceneEntity(9), SceneEntity(8), SceneEntity(4), {3, 2, 1}},
        // p and q share index 5; q's key (manager 1) is stored later, so the walk starts there.
        {"index shared across managers", SceneEntity(5), SceneEntity(5, 1), SceneEntity(6), {2, 1, 3}},
    };
    for (const CycleCase& c : cases)
    {
        SCOPED_TRACE(c.mName);
        const Entity s = SceneEntity(30);
        Node p = SceneNode(c.mP, GroundBox(0, 10, 0, 10));
        p.DrawVfxOnTop = true;
        Node q = SceneNode(c.mQ, GroundBox(20, 30, 0, 10));
        Node r = SceneNode(c.mR, GroundBox(40, 50, 0, 10));
        r.OverlayVfx = true;
        IsometricSceneGraph graph(kMapBounds);
        Update(graph, {p, q, r, SceneNode(s, GroundBox(80, 90, 0, 10))});
        ASSERT_TRUE(HasEdge(graph, c.mR, c.mP));
        graph.Sort();

        EXPECT_EQ(OrderOf(graph, s), 0);
        EXPECT_EQ(OrderOf(graph, c.mP), c.mOrders[0]);
        EXPECT_EQ(OrderOf(graph, c.mQ), c.mOrders[1]);
        EXPECT_EQ(OrderOf(graph, c.mR), c.mOrders[2]);
        for (Entity member : {c.mP, c.mQ, c.mR})
            EXPECT_TRUE(graph.IsInCycle(member));
        EXPECT_FALSE(graph.IsInCycle(s));
        EXPECT_EQ(graph.GetComponents().size(), 2u);
    }
}

TEST(IsometricSceneGraphTest, UnrelatedNodesAreNumberedInGridOrderWithNegativeIndicesLast)
{
    // Far back (x 100) and further forward (x 0) both have negative grid indices here; a box left
    // of the map's origin has a non-negative one and is walked first.
    const Entity back = SceneEntity(1);
    const Entity forward = SceneEntity(2);
    const Entity offMap = SceneEntity(3);
    IsometricSceneGraph graph(kMapBounds);
    const Node offMapNode = SceneNode(offMap, GroundBox(-2010, -2000, 100, 110), Rectangle(900, 900, 5, 5));
    // ((-1118.03 + 2000) >> 4) << 7, plus (100 >> 4).
    EXPECT_EQ(graph.GetGridIndex(offMapNode), 7046);
    Update(graph, {SceneNode(forward, GroundBox(0, 10, 0, 10), Rectangle(0, 0, 5, 5)),
                   SceneNode(back, GroundBox(100, 110, 0, 10), Rectangle(300, 300, 5, 5)), offMapNode});
    EXPECT_LT(graph.GetGridIndex(*graph.FindNode(back)), 0);
    graph.Sort();
    EXPECT_EQ(OrderOf(graph, offMap), 0);
    EXPECT_EQ(OrderOf(graph, back), 1);
    EXPECT_EQ(OrderOf(graph, forward), 2);
}

TEST(IsometricSceneGraphTest, RemovalKeepsOldNumbersUntilTheNextSort)
{
    const Entity front = SceneEntity(1);
    const Entity back = SceneEntity(2);
    IsometricSceneGraph graph(kMapBounds);
    Update(graph, {SceneNode(front, kUnit), SceneNode(back, kFurtherBackInX)});
    graph.Sort();

    EXPECT_FALSE(graph.RemoveNode(SceneEntity(99)));
    EXPECT_EQ(graph.GetNodes().size(), 2u);

    EXPECT_TRUE(graph.RemoveNode(front));
    EXPECT_EQ(graph.FindNode(front), nullptr);
    EXPECT_TRUE(graph.IsUnconstrained(front));
    EXPECT_FALSE(HasEdge(graph, front, back));
    EXPECT_FALSE(graph.GetEdgeOrder(back, front).has_value());
    EXPECT_EQ(OrderOf(graph, front), 1);
    EXPECT_FALSE(graph.RemoveNode(front));

    graph.Sort();
    EXPECT_FALSE(graph.FindOrder(front).has_value());
    EXPECT_EQ(OrderOf(graph, back), 0);
}

// A crowd around entity 1: each other member overlaps it and loses the tie, and none touches
// another's draw area. Updating entity 1 with the lowest tie reverses every edge, twice the
// records that the update planned room for.
std::vector<Node> Crowd(uint32_t count)
{
    std::vector<Node> nodes;
    nodes.push_back(SceneNode(SceneEntity(1), kUnit, Rectangle(0, 0, 100000, 10)));
    nodes.back().TieValue = static_cast<float>(count + 1);
    for (uint32_t i = 2; i <= count; ++i)
    {
        nodes.push_back(SceneNode(SceneEntity(i), kInterpenetrating, Rectangle(static_cast<int32_t>(i) * 20, 0, 10, 10)));
        nodes.back().TieValue = static_cast<float>(i);
    }
    return nodes;
}

TEST(IsometricSceneGraphTest, MoreEdgeChangesThanPlannedAreReportedAndNoneIsDropped)
{
    IsometricSceneGraph graph(kMapBounds);
    std::vector<Node> nodes = Crowd(300);
    Update(graph, nodes);
    ASSERT_EQ(graph.GetOutgoing(SceneEntity(1))->size(), 299u);

    Node reversed = nodes[0];
    reversed.TieValue = 0.0f;
    test::AssertRecorder recorder;
    EXPECT_TRUE(Update(graph, {reversed}));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "edgeCount >= 0 && edgeCount <= maxEdges");
    EXPECT_EQ(recorder.Records()[0].mMessage, "edgeCount out of bounds: 0 <= 598 <= 375 (node count 300)");
    EXPECT_EQ(graph.GetOutgoing(SceneEntity(1)), nullptr);
    for (uint32_t i = 2; i <= 300; ++i)
        ASSERT_TRUE(HasEdge(graph, SceneEntity(i), SceneEntity(1))) << i;
    graph.Sort();
    EXPECT_EQ(OrderOf(graph, SceneEntity(1)), 0);
}

TEST(IsometricSceneGraphTest, AnExhaustedScratchAllocatorFallsBackToTheHeap)
{
    // 1 in front of 6 by the tie, 6 in front of 10 (embedded, drawn behind), and 10 an overlay
    // effect on top of 1: the sort walks, numbers a cycle and the rest of the crowd.
    std::vector<Node> nodes = Crowd(40);
    nodes[0].DrawVfxOnTop = true;
    nodes[5].DrawEmbeddedBehind = true;
    nodes[9].OverlayVfx = true;
    nodes[9].DrawArea = nodes[5].DrawArea;

    IsometricSceneGraph expected(kMapBounds);
    Update(expected, nodes);
    expected.Sort();

    IsometricSceneGraph graph(kMapBounds);
    {
        ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
        ScratchScope scope(allocator);
        ASSERT_NE(allocator.Alloc(allocator.GetCapacity() - allocator.mOffset - 64, 4), nullptr);
        test::AssertRecorder recorder;
        Update(graph, nodes);
        graph.Sort();
        EXPECT_TRUE(recorder.Saw("out of memory")) << recorder.Count();
    }
    for (const Node& node : nodes)
    {
        EXPECT_EQ(graph.FindOrder(node.Key), expected.FindOrder(node.Key));
        const auto* edges = graph.GetOutgoing(node.Key);
        const auto* expectedEdges = expected.GetOutgoing(node.Key);
        ASSERT_EQ(edges != nullptr, expectedEdges != nullptr);
        if (edges != nullptr)
        {
            EXPECT_EQ(*edges, *expectedEdges);
        }
    }
    EXPECT_TRUE(graph.IsInCycle(SceneEntity(10)));
}

// Nodes found through the neighbour grid: after moves across squares, areas given with negative
// sizes, areas too wide to list by square and removals, every pair whose areas touch has the edge
// its two nodes decide.
TEST(IsometricSceneGraphTest, IncrementalUpdatesFindEveryPairWhoseAreasTouch)
{
    std::mt19937 random(5);
    std::uniform_real_distribution<float> ground(0.0f, 100.0f);
    std::uniform_int_distribution<int32_t> corner(-500, 500);
    std::uniform_int_distribution<int32_t> extent(-600, 600);
    const auto randomNode = [&](uint32_t index) {
        const float x = ground(random);
        const float y = ground(random);
        Rectangle area(corner(random), corner(random), extent(random), extent(random));
        if (random() % 10 == 0)
            area = Rectangle(-5000, corner(random), 10000, 40);
        Node node = SceneNode(SceneEntity(index), GroundBox(x, x + 40.0f, y, y + 40.0f, 0.0f, 20.0f), area);
        node.TieValue = static_cast<float>(random() % 4);
        return node;
    };

    IsometricSceneGraph graph(kMapBounds);
    std::map<uint32_t, Node> live;
    // Batches in no order of keys: nodes stored before others move them, and every batch is
    // large enough beside the stored ones to be compared through the stored places.
    std::vector<uint32_t> indices(60);
    std::iota(indices.begin(), indices.end(), 1u);
    std::shuffle(indices.begin(), indices.end(), random);
    for (size_t first = 0; first < indices.size(); first += 6)
    {
        std::vector<Node> batch;
        for (size_t i = first; i < first + 6; ++i)
            batch.push_back(randomNode(indices[i]));
        Update(graph, batch);
        for (const Node& node : batch)
            live[node.Key.mIndex] = node;
    }
    for (int32_t step = 0; step < 400; ++step)
    {
        const uint32_t index = 1 + static_cast<uint32_t>(random() % 60);
        if (step % 9 == 0 && live.count(index) != 0)
        {
            graph.RemoveNode(SceneEntity(index));
            live.erase(index);
            continue;
        }
        const Node node = randomNode(index);
        Update(graph, {node});
        live[index] = node;
    }

    // The expected edges come pair by pair from two-node graphs whose areas are one wide
    // rectangle, so that no square decides which pairs are compared.
    const Rectangle everywhere(-100000, -100000, 200000, 200000);
    uint64_t edges = 0;
    for (const auto& [index, node] : live)
    {
        std::vector<uint32_t> expected;
        for (const auto& [otherIndex, other] : live)
        {
            if (otherIndex == index || !Rectangle::Intersects(node.DrawArea, other.DrawArea))
                continue;
            IsometricSceneGraph pair(kMapBounds);
            Node a = node;
            Node b = other;
            a.DrawArea = everywhere;
            b.DrawArea = everywhere;
            Update(pair, {a, b});
            if (HasEdge(pair, node.Key, other.Key))
                expected.push_back(otherIndex);
        }
        std::vector<uint32_t> found;
        if (const IsometricSceneGraph::EntitySet* behind = graph.GetOutgoing(node.Key))
        {
            for (Entity entity : *behind)
                found.push_back(entity.mIndex);
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << index;
        edges += expected.size();
    }
    EXPECT_GT(edges, 20u);
}

TEST(IsometricSceneGraphTest, DensityIsTheEdgesOverTheNodePairsAndZeroWithoutAPair)
{
    IsometricSceneGraph graph(kMapBounds);
    EXPECT_EQ(graph.GetDensity(), 0.0f);
    const Entity a = SceneEntity(1);
    Update(graph, {SceneNode(a, GroundBox(0, 10, 0, 10))});
    // One node has no pair: 0, not 0 / 0.
    EXPECT_EQ(graph.GetDensity(), 0.0f);

    const Entity b = SceneEntity(2);
    const Entity c = SceneEntity(3);
    Update(graph, {SceneNode(b, GroundBox(20, 30, 0, 10)), SceneNode(c, GroundBox(40, 50, 0, 10))});
    size_t edges = 0;
    for (const Entity entity : {a, b, c})
    {
        if (const IsometricSceneGraph::EntitySet* outgoing = graph.GetOutgoing(entity))
            edges += outgoing->size();
    }
    ASSERT_GT(edges, 0u);
    EXPECT_FLOAT_EQ(graph.GetDensity(), static_cast<float>(edges) / 3.0f);
}

}  // namespace
}  // namespace vel
