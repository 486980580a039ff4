// The draw-sort debugger on a frame ring without a renderer: the batch it opens, the sequence
// view's squares and arrows, the graph view's cycle defaults and edge colours, the per-element
// overlay (widened boxes, draw-area thickness, label scale and offsets) and its texts.
#include "Code/Debug/DebugSort.h"

#include "Code/Debug/DebugText.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/IsometricSceneGraph.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/Drawable.h"
#include "Code/Rendering/IRenderComponent.h"
#include "Code/Rendering/RenderCommandKind.h"
#include "Code/Rendering/RenderCommands.h"
#include "Code/World/Camera.h"
#include "Code/World/WorldDebug.h"
#include "Support/AssertRecorder.h"
#include "Support/SmallRenderRing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

using Node = IsometricSceneGraph::Node;

const Rectangle kMapBounds(0, 0, 1000, 1000);
// Each node from SortNode gets this same draw area, so the areas overlap and the nodes differ just
// by their boxes and effect flags.
const Rectangle kSharedArea(0, 0, 100, 100);

// A drawable of no kind the debugger knows: it is marked at (0, 0), named "" and has id -1.
class PlainComponent : public IRenderComponent
{
public:
    // Sets mEntity directly, since the debugger matches components to graph nodes by entity. The
    // overrides do nothing because these tests call the debug drawing functions themselves.
    explicit PlainComponent(Entity entity) : IRenderComponent(0x81) { mEntity = entity; }
    void UpdateSortKey() override {}
    void PrepareDraw() override {}
    void Draw(float) override {}
    HashGuid GetGroup() const override { return HashGuid(); }
};

// Builds an entity of generation 1. Its word has the index in the low bits, the generation from
// bit 22 and the manager from bit 30, so index 7 of manager 0 is 0x00400007, or 4194311, the
// number the labels print.
Entity SortEntity(uint32_t index, uint32_t manager = 0)
{
    Entity entity;
    entity.mIndex = index;
    entity.mGeneration = 1;
    entity.mManager = manager;
    return entity;
}

Node SortNode(Entity key, const IsoBox& box)
{
    Node node;
    node.Key = key;
    node.Box = box;
    // The footprint is derived from the box and has to match it, so a test that needs another box
    // should pass it in here instead of changing node.Box afterwards.
    node.Footprint = IsoBox::GetScreenExtent(box);
    node.DrawArea = kSharedArea;
    return node;
}

// Sets up a small command ring and two recorders: draw requests go to mRequests and text calls to
// mTexts. The tests then read what the debugger asked for, and no renderer is needed.
class DebugSortTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RenderCommandCapacities ring = test::SmallRingCapacities();
        // Raises the small ring's limits to leave room for the squares, arrows and polygons that a
        // test draws without a frame being consumed.
        ring.mDrawables = 256;
        ring.mDrawableExts = 64;
        ring.mCommands[static_cast<uint32_t>(RenderCommandKind::Draw)] = 256;
        ring.mOrder = 1024;
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(ring);
        DrawManager::EndFrameRecording();
        // Both recorders capture this fixture, so TearDown has to clear them before it is
        // destroyed.
        DrawManager::sRecorder = [this](const DrawRequest& request) { mRequests.push_back(request); };
        sDebugTextRecorder = [this](const std::string& call) { mTexts.push_back(call); };
        mSavedZoom = Camera::Instance().mZoom;
        // Zoom and resolution scale are pinned to 1 where they enter the expected positions; tests
        // that need another camera zoom set mZoom themselves.
        Camera::Instance().mDebugZoom = 1.0f;
        mSavedScale = Resolution::sScale;
        Resolution::sScale = Vector2(1.0f, 1.0f);
    }

    void TearDown() override
    {
        DrawManager::sRecorder = nullptr;
        sDebugTextRecorder = nullptr;
        // A test that stops halfway can leave a batch open. It is ended first, then the frame
        // recording, and the ring those two use goes last.
        if (DrawManager::IsInBegin())
            DrawManager::End();
        DrawManager::EndFrameRecording();
        RenderCommands::Exit();
        Camera::Instance().mZoom = mSavedZoom;
        Resolution::sScale = mSavedScale;
    }

    int32_t Count(DrawRequest::Kind kind) const
    {
        int32_t count = 0;
        for (const DrawRequest& request : mRequests)
            count += request.mKind == kind ? 1 : 0;
        return count;
    }

    // The recorded quads (drawables without a point list) and polygons.
    std::vector<const Drawable*> Drawables(bool polygons) const
    {
        // The pointers lead into the frame ring's storage, so they are good only until TearDown
        // releases it. A valid extension index marks a polygon, because the point list lives in
        // the extension; passing false picks the plain quads.
        std::vector<const Drawable*> found;
        for (const DrawRequest& request : mRequests)
        {
            if (request.mKind != DrawRequest::Kind::Drawable)
                continue;
            const Drawable* drawable = DrawManager::GetDrawable(request.mDrawableIndex);
            if (DrawManager::IsValidDrawableExtIndex(drawable->mDrawableExtIndex) == polygons)
                found.push_back(drawable);
        }
        return found;
    }

    std::vector<DrawRequest> mRequests;
    std::vector<std::string> mTexts;
    // Lets a test ask with Saw whether an assert with a given text was raised.
    test::AssertRecorder mAsserts;
    float mSavedZoom = 1.0f;
    Vector2 mSavedScale;
};

// The two views differ on an empty list: the sequence view returns before opening a batch, while
// the graph view still records a Begin and an End. The full graph is on, so the missing requests
// are due to the list and not to a filter.
TEST_F(DebugSortTest, AnEmptyListOpensNoBatchInTheSequenceViewAndOneEmptyBatchInTheGraphView)
{
    DebugSortSettings settings;
    settings.mFullGraph = true;
    DrawDebugSortSequence(3, {}, settings);
    EXPECT_TRUE(mRequests.empty());

    IsometricSceneGraph graph(kMapBounds);
    DrawDebugSortGraph(3, {}, graph, settings);
    ASSERT_EQ(mRequests.size(), 2u);
    EXPECT_EQ(mRequests[0].mKind, DrawRequest::Kind::Begin);
    EXPECT_EQ(mRequests[0].mEffect, 3u);
    EXPECT_EQ(mRequests[0].mBlendState, 1);
    EXPECT_EQ(mRequests[0].mDepthState, 0);
    EXPECT_EQ(mRequests[1].mKind, DrawRequest::Kind::End);
}

// An arrow is three lines and joins two neighbours, so three shown elements give two squares, 2 *
// 3 = 6 lines and three labels. A single element has no neighbour and gets its label alone. With
// nothing shown, a list that isn't empty still opens and closes one batch.
TEST_F(DebugSortTest, TheSequenceJoinsNeighboursWithASquareAndABlueArrowOnlyWhenTheLaterIsShown)
{
    PlainComponent a(SortEntity(1));
    PlainComponent b(SortEntity(2));
    PlainComponent c(SortEntity(3));
    struct Case
    {
        const char* mName;
        std::vector<IRenderComponent*> mList;
        bool mFull;
        int32_t mSquares;
        int32_t mArrowLines;
        int32_t mLabels;
    };
    const Case cases[] = {
        {"one element, not shown", {&a}, false, 0, 0, 0},
        {"one element, full graph: its overlay alone", {&a}, true, 0, 0, 1},
        {"three elements, not shown", {&a, &b, &c}, false, 0, 0, 0},
        {"three elements, full graph", {&a, &b, &c}, true, 2, 6, 3},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mName);
        mRequests.clear();
        mTexts.clear();
        DebugSortSettings settings;
        settings.mFullGraph = test.mFull;
        settings.mLabel = true;
        // The scratch memory is given back when the view ends.
        const uint64_t mark = ThreadBumpAllocator::Current().mOffset;
        DrawDebugSortSequence(0, test.mList, settings);
        EXPECT_EQ(ThreadBumpAllocator::Current().mOffset, mark);
        EXPECT_EQ(Count(DrawRequest::Kind::Begin), 1);
        EXPECT_EQ(Count(DrawRequest::Kind::End), 1);
        const std::vector<const Drawable*> squares = Drawables(false);
        EXPECT_EQ(static_cast<int32_t>(squares.size()), test.mSquares);
        for (const Drawable* square : squares)
        {
            // A plain component is marked at (0, 0), so a 10 by 10 square centred on it starts at
            // (-5, -5).
            EXPECT_EQ(square->mDestRect, RectangleF(-5.0f, -5.0f, 10.0f, 10.0f));
            EXPECT_EQ(square->mColor, Color(0xFF008000u));
        }
        EXPECT_EQ(Count(DrawRequest::Kind::Line), test.mArrowLines);
        for (const DrawRequest& request : mRequests)
        {
            if (request.mKind != DrawRequest::Kind::Line)
                continue;
            EXPECT_EQ(request.mThickness, 2.0f);
            EXPECT_EQ(request.mColor, Color(0xFF0000FFu));
        }
        EXPECT_EQ(static_cast<int32_t>(mTexts.size()), test.mLabels);
    }
}

TEST_F(DebugSortTest, TheGraphViewShowsCycleMembersByDefaultAndColoursEdgesByTheirRelation)
{
    // p in front of q, q in front of r by their boxes, and r an overlay effect over p: a cycle.
    // s stands apart, behind them all, and is joined to none.
    const Entity p = SortEntity(3);
    const Entity q = SortEntity(1);
    const Entity r = SortEntity(2);
    const Entity s = SortEntity(30);
    Node nodeP = SortNode(p, IsoBox{0, 10, 0, 10, 0, 0});
    // By the boxes alone p would also be in front of r, as the lower x range is in front here.
    // This flag on p together with OverlayVfx on r turns that one relation round and closes the
    // cycle p, q, r, p.
    nodeP.DrawVfxOnTop = true;
    Node nodeQ = SortNode(q, IsoBox{20, 30, 0, 10, 0, 0});
    Node nodeR = SortNode(r, IsoBox{40, 50, 0, 10, 0, 0});
    nodeR.OverlayVfx = true;
    const Node nodes[] = {nodeP, nodeQ, nodeR, SortNode(s, IsoBox{80, 90, 0, 10, 0, 0})};
    IsometricSceneGraph graph(kMapBounds);
    graph.UpdateNodes(Span<const Node>(nodes, 4));
    graph.Sort();
    // The rest of the test rests on these two facts, so it stops here if the graph does not find
    // the cycle.
    ASSERT_TRUE(graph.IsInCycle(p));
    ASSERT_FALSE(graph.IsInCycle(s));
    PlainComponent cp(p);
    PlainComponent cq(q);
    PlainComponent cr(r);
    PlainComponent cs(s);
    // Listed for drawing but never given to the graph, so the view has to pass over a component
    // that has no node.
    PlainComponent outside(SortEntity(40));
    const std::vector<IRenderComponent*> list = {&cp, &cq, &cr, &cs, &outside};

    DebugSortSettings settings;
    settings.mLabel = true;
    DrawDebugSortGraph(0, list, graph, settings);
    // Each member once as a node and once as the target of its cycle edge; s and the component
    // without a node never.
    EXPECT_EQ(mTexts.size(), 6u);
    for (const std::string& text : mTexts)
    {
        // The space after the number keeps one entity's word from matching the start of a longer
        // one.
        EXPECT_EQ(text.find("Entity " + std::to_string(s.ToWord()) + " "), std::string::npos) << text;
        EXPECT_EQ(text.find("Entity " + std::to_string(SortEntity(40).ToWord()) + " "), std::string::npos) << text;
    }
    int32_t arrows = 0;
    for (size_t i = 0; i < mRequests.size(); ++i)
    {
        if (mRequests[i].mKind != DrawRequest::Kind::Line)
            continue;
        // Checks the first line of an arrow, then skips its other two, so the counter counts
        // arrows and not lines. Three arrows are the three edges of the cycle.
        EXPECT_EQ(mRequests[i].mThickness, 6.0f);
        const Color colour = mRequests[i].mColor;
        // Three relations are allowed, since an edge takes its colour from the way the pair was
        // compared: either box order, or the overlay effect rule.
        EXPECT_TRUE(colour == sRelationColors[static_cast<size_t>(SortOrder::AInFrontOfB)] ||
                    colour == sRelationColors[static_cast<size_t>(SortOrder::BInFrontOfA)] ||
                    colour == sRelationColors[static_cast<size_t>(SortOrder::OverlayVfxDrawVfxOnTop)]);
        ++arrows;
        i += 2;
    }
    EXPECT_EQ(arrows, 3);
    EXPECT_EQ(Count(DrawRequest::Kind::Begin), 1);
    EXPECT_EQ(Count(DrawRequest::Kind::End), 1);

    // With the full graph every node is drawn, s among them, and again as the target of each edge.
    size_t edges = 0;
    // GetOutgoing gives null for an entity without outgoing edges, which counts as zero. The total
    // must exceed the cycle's three edges, so that the full graph has something the default view
    // left out.
    for (const Entity entity : {p, q, r, s})
        edges += graph.GetOutgoing(entity) != nullptr ? graph.GetOutgoing(entity)->size() : 0;
    EXPECT_GT(edges, 3u);
    mTexts.clear();
    settings.mFullGraph = true;
    DrawDebugSortGraph(0, list, graph, settings);
    // Four nodes plus one text for each edge's target. The component outside the graph adds
    // nothing even now.
    EXPECT_EQ(mTexts.size(), 4u + edges);
}

// The box has no width in x (10 to 10), so 5 is added on each side in both ground axes: x becomes
// 5 to 15 and y becomes -5 to 25, while z stays 0 to 4. The expected thicknesses fit 2 / zoom held
// between 2 and 100: 200 is cut to 100, 4 stays, and 1 is raised to 2.
TEST_F(DebugSortTest, ADegenerateBoxIsWidenedAndTheDrawAreaLinesFollowTheZoom)
{
    PlainComponent component(SortEntity(5));
    Node node = SortNode(component.mEntity, IsoBox{10, 10, 0, 20, 0, 4});
    node.DrawArea = Rectangle(100, 200, 40, 60);
    DebugSortSettings settings;
    settings.mIsoBounds = true;
    settings.mDrawArea = true;
    struct Case
    {
        float mZoom;
        float mThickness;
    };
    for (const Case& c : {Case{0.01f, 100.0f}, Case{0.5f, 4.0f}, Case{2.0f, 2.0f}})
    {
        SCOPED_TRACE(c.mZoom);
        mRequests.clear();
        Camera::Instance().mZoom = c.mZoom;
        DrawDebugSortNode(node, component, settings, Vector2(), 2.0f, 0);
        const std::vector<const Drawable*> quads = Drawables(false);
        ASSERT_EQ(quads.size(), 4u);
        // Widths and heights shrink with the parallax; positions and thickness do not.
        EXPECT_EQ(quads[0]->mDestRect, RectangleF(100.0f, 200.0f, 20.0f, c.mThickness));
        EXPECT_EQ(quads[1]->mDestRect, RectangleF(100.0f, 200.0f, c.mThickness, 30.0f));
        EXPECT_EQ(quads[2]->mDestRect, RectangleF(140.0f, 200.0f, c.mThickness, 30.0f));
        EXPECT_EQ(quads[3]->mDestRect, RectangleF(100.0f, 260.0f, 20.0f, c.mThickness));
        for (const Drawable* quad : quads)
        {
            EXPECT_EQ(quad->mColor, Color(0xFF00FFFFu));
            EXPECT_EQ(quad->mParallax, 2.0f);
        }
        const std::vector<const Drawable*> polygons = Drawables(true);
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0]->mColor, Color::WithAlphaByte(Color(0xFFFFC0CBu), 100));
        const std::vector<Vector2>& points = DrawManager::GetDrawableExt(polygons[0]->mDrawableExtIndex)->mPoints;
        const IsoBox widened{5, 15, -5, 25, 0, 4};
        const auto corners = IsoBox::GetGroundCorners(widened);
        ASSERT_EQ(points.size(), corners.size());
        for (size_t i = 0; i < corners.size(); ++i)
        {
            // Worked out anew for each case, because the projection depends on the zoom set above.
            const Vector2 expected = Camera::Instance().WorldToScreenParallax(corners[i], 2.0f);
            EXPECT_FLOAT_EQ(points[i].x, expected.x);
            EXPECT_FLOAT_EQ(points[i].y, expected.y);
        }
    }
}

// The x offset is the signed entity word % 97, times the spacing, % 256, minus 50; y is always
// -50. For entity 7 with spacing 10 that is 31 * 10 = 310, then 54, then 4. The label scale fits
// the zoom held between 0.3333 and 0.75, and it multiplies the offset but not the anchor.
TEST_F(DebugSortTest, TheLabelSitsAtItsScaledOffsetAndSaysWhatTheElementIs)
{
    const Camera& camera = Camera::Instance();
    struct Case
    {
        const char* mName;
        Entity mEntity;
        int32_t mSpacing;
        float mZoom;
        float mScale;
        float mDx;
    };
    // 0x80000064 as a signed number is -2147483548, whose remainder by 97 is -63; its unsigned
    // value 2147483748 would give +69.
    const Case cases[] = {
        {"no spacing", SortEntity(7), 0, 1.0f, 0.75f, -50.0f},
        {"small zoom raises the scale", SortEntity(7), 0, 0.1f, 0.3333f, -50.0f},
        {"zoom in between", SortEntity(7), 0, 0.5f, 0.5f, -50.0f},
        {"spacing", SortEntity(7), 10, 1.0f, 0.75f, static_cast<float>((0x00400007 % 97) * 10 % 256 - 50)},
        {"manager 2 is negative", Entity::FromWord(0x80000064u), 3, 1.0f, 0.75f,
         static_cast<float>((-2147483548 % 97) * 3 % 256 - 50)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        EXPECT_EQ(GetDebugSortLabelOffset(c.mEntity, c.mSpacing), Vector2(c.mDx, -50.0f));
        mTexts.clear();
        Camera::Instance().mZoom = c.mZoom;
        PlainComponent component(c.mEntity);
        DebugSortSettings settings;
        settings.mLabel = true;
        settings.mSpacing = c.mSpacing;
        DrawDebugSortNode(SortNode(c.mEntity, IsoBox{0, 10, 0, 10, 0, 0}), component, settings, Vector2(30, 40), 1.0f,
                          9);
        ASSERT_EQ(mTexts.size(), 1u);
        const Vector2 at = camera.WorldToScreenParallax(Vector2(30, 40), 1.0f);
        char prefix[64];
        // The anchor is projected first and the scaled offset added in screen space. The format
        // ends in a space so that y is compared as a whole number and not just by its first
        // digits; rfind from position 0 tests that the text starts with this.
        std::snprintf(prefix, sizeof(prefix), "DrawDebugText %g %g ", static_cast<double>(at.x + c.mDx * c.mScale),
                      static_cast<double>(at.y - 50.0f * c.mScale));
        EXPECT_EQ(mTexts[0].rfind(prefix, 0), 0u) << mTexts[0];
    }
    // Guards the signed reading: -63 * 3 - 50 is -239, while the unsigned word would give 69 * 3 -
    // 50 = 157.
    EXPECT_NE(GetDebugSortLabelOffset(Entity::FromWord(0x80000064u), 3).x,
              static_cast<float>((2147483748LL % 97) * 3 % 256 - 50));

    // The text: name, id, entity, sort key, sort mode and grid index.
    PlainComponent component(SortEntity(7));
    // The key packs 26 bits from bit 38, 26 bits from bit 12 and 12 low bits. They are printed as
    // top, low, middle, so 5, 6 and 7 come out as "5 7 6". With all bits set, the fields show
    // their limits: 2^26 - 1 = 67108863 and 2^12 - 1 = 4095.
    component.mSortKey = (uint64_t{5} << 38) | (uint64_t{6} << 12) | 7u;
    component.mSortMode = SortMode::FromParent;
    EXPECT_EQ(FormatSortKey(component.mSortKey), "5 7 6");
    // The label begins with a space because the component's name is empty.
    EXPECT_EQ(FormatDebugSortLabel(component, 12),
              " (-1) Entity 4194311 \n SortScore: 5 7 6 (FromParent) GridIndex: 12");
    // A mode without a name falls back to a fixed text, which has to be matched letter for letter.
    component.mSortMode = static_cast<SortMode>(9);
    EXPECT_NE(FormatDebugSortLabel(component, 0).find("(UnkownMode)"), std::string::npos);
    EXPECT_EQ(FormatSortKey(~uint64_t{0}), "67108863 4095 67108863");
}

// An unknown kind raises an assert but must still give usable results: the node keeps the
// component's entity and box, the draw area and tie value stay at their defaults, and the id is
// -1.
TEST_F(DebugSortTest, AnUnknownKindIsReportedAndGetsAnEmptyNode)
{
    PlainComponent component(SortEntity(4));
    component.mIsoBox = IsoBox{1, 2, 3, 4, 5, 6};
    const Node node = BuildDebugSortNode(component);
    EXPECT_TRUE(mAsserts.Saw("Unhandled IRenderComponent type"));
    EXPECT_EQ(node.Key, component.mEntity);
    EXPECT_EQ(node.Box, component.mIsoBox);
    EXPECT_EQ(node.DrawArea, Rectangle());
    EXPECT_EQ(node.TieValue, 0.0f);
    EXPECT_EQ(GetRenderComponentId(component), -1);
    EXPECT_TRUE(mAsserts.Saw("false && \"ArgumentOutOfRangeException\""));
    // Starts at a value that is not a default, so the check below can tell that the function left
    // the caller's parallax alone.
    float parallax = 3.0f;
    EXPECT_EQ(GetDebugSortLocation(component, parallax), Vector2());
    EXPECT_EQ(parallax, 3.0f);

    PlainComponent other(SortEntity(9));
    const std::vector<IRenderComponent*> list = {&component, &other};
    EXPECT_EQ(FindRenderComponentByEntity(SortEntity(9), list), &other);
    // An entity that is not in the list gives null, so callers have to check the result.
    EXPECT_EQ(FindRenderComponentByEntity(SortEntity(10), list), nullptr);
}

}  // namespace
}  // namespace vel
