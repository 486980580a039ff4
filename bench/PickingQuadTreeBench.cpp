// The live editor's picking quad tree beside a Boost.Geometry R-tree over the same boxes: 5000 map
// things of 16 to 400 pixels on a 16384-pixel map, every tenth with parallax 0.5.
// - Build: the tree built from the world's things (the editor rebuilds it lazily after a change);
// - Cursor: 10,000 cursor queries at a fixed walk of points (QueryCursor: the nodes under the
//   cursor plus the root's parallax list), beside rtree::query(intersects(point));
// - Lasso: 1,000 lasso queries with a 600 x 400 isometric parallelogram (QueryPolygon), beside
//   rtree::query(intersects(the polygon's bounding box)).
// The R-tree answers boxes only; the quad tree also runs each candidate's pick rules. Ratios of one
// run go in the closing notes. Run in a Release build, pinned:
//   taskset -c 0,1 build/release/bench/PickingQuadTreeBench
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/Debug/LiveEditorQuadTree.h"
#include "Code/ECS/EntityManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Things/Animations/ConstantAnimation.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/World/Camera.h"
#include "Code/World/World.h"

#include "Support/BoxTree.h"

#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <random>
#include <vector>

namespace
{
using namespace vel;

// Fills the world with random obstacles and puts the same rectangles into a Boost R-tree, then
// times queries against both. One PickingScene is built on first use and shared by all the
// benchmarks: it owns the things, their map records and animations, while the world and the trees
// refer to them by raw pointer. Cursor and lasso queries take their places from PointAt, so both
// trees answer the same sequence. One benchmark iteration is a whole batch of queries, and the
// "found" counter gives the hits of one batch.
constexpr int32_t kPickingThings = 5000;
constexpr int32_t kPickingMapSide = 16384;
constexpr int32_t kCursorQueries = 10000;
constexpr int32_t kLassoQueries = 1000;

namespace bg = vel::bench::bg;
using vel::bench::BoostBox;
using vel::bench::BoostPoint;
using vel::bench::ToBox;
using PickingValue = vel::bench::BoostValue<Thing>;
using PickingTree = vel::bench::BoostTree<Thing>;

class PickingScene
{
public:
    PickingScene() : mInput(0)
    {
        World::Init();
        World* world = World::Instance();
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        std::mt19937 random(23);
        // Leaves room for the largest size, so no rectangle passes the map's edge: 15984 + 400 =
        // 16384.
        std::uniform_int_distribution<int32_t> position(0, kPickingMapSide - 400);
        std::uniform_int_distribution<int32_t> size(16, 400);
        std::vector<PickingValue> values;
        for (int32_t i = 0; i < kPickingThings; ++i)
        {
            const int32_t id = i + 1;
            auto thing = std::make_unique<Obstacle>();
            auto animation = std::make_unique<ConstantAnimation>();
            // The thing keeps the address of this record. A deque does not move its elements when
            // it grows at the end; a vector would, leaving earlier things with dangling pointers.
            MapThing& record = mRecords.emplace_back();
            record.mDef.mId = id;
            const Rectangle rect(position(random), position(random), size(random), size(random));
            thing->mDisposed = false;
            thing->mId = id;
            thing->mEntity = entities.CreateEntity();
            thing->mDrawRect = rect;
            // The rectangle is set by hand, so its dirty flag is cleared to mark it as current.
            thing->mStateFlags &= ~Obstacle::kDrawRectDirty;
            thing->mMapThing = &record;
            if (i % 10 == 0)
                thing->mParallax = 0.5f;
            animation->mLocation = RectangleCenterF(rect);
            thing->mAnimation = animation.get();
            // The world gets a bare pointer; ownership moves to mThings below. Moving the
            // unique_ptr leaves the obstacle where it is, so this pointer and the one in the
            // R-tree's value stay good.
            world->mThings[id] = thing.get();
            values.emplace_back(ToBox(rect), thing.get());
            mThings.push_back(std::move(thing));
            mAnimations.push_back(std::move(animation));
        }
        // Built from the whole range at once, which lets Boost pack the tree instead of inserting
        // box by box.
        mTree = PickingTree(values.begin(), values.end());
        // Has to follow the loop, as the quad tree is made from the things registered in the
        // world.
        QuadTreeNode::Build();
    }

    // The fixed walk of query points over the map.
    static Vector2 PointAt(int64_t index)
    {
        // Index 0 gives (500, 300), index 1 (8419, 6571) and index 3 wraps round to (7873, 2729).
        // Both strides are odd and the side is a power of two, so a coordinate repeats only after
        // 16384 steps, more than the 10,000 queries of a batch.
        return Vector2(static_cast<float>((500 + index * 7919) % kPickingMapSide),
                       static_cast<float>((300 + index * 6271) % kPickingMapSide));
    }

    static std::vector<Vector2> LassoAt(int64_t index)
    {
        const Vector2 corner = PointAt(index);
        // The order of the corners matters to BM_RTreeLasso: left, largest y, right, smallest y.
        return {corner, corner + Vector2(300, 150), corner + Vector2(600, 0), corner + Vector2(300, -150)};
    }

    std::deque<MapThing> mRecords;
    std::vector<std::unique_ptr<Obstacle>> mThings;
    std::vector<std::unique_ptr<ConstantAnimation>> mAnimations;
    PickingTree mTree;
    InputHandler mInput;
};

PickingScene& GetPickingScene()
{
    static PickingScene sScene;
    return sScene;
}

void BM_QuadTreeBuild(benchmark::State& state)
{
    // Called for its effect only: the scene must exist before the loop, or its construction would
    // be timed with the first build.
    GetPickingScene();
    for (auto _ : state)
        QuadTreeNode::Build();
}

void BM_QuadTreeCursor(benchmark::State& state)
{
    PickingScene& scene = GetPickingScene();
    const Camera& camera = Camera::Instance();
    std::vector<Thing*> found;
    uint64_t total = 0;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < kCursorQueries; ++i)
        {
            found.clear();
            // The quad tree reads the cursor from the input handler in screen space, so the world
            // point is converted first. That conversion is inside the timed part, whereas the
            // R-tree takes the world point directly.
            scene.mInput.mCursor.mPosition = camera.WorldToScreen(PickingScene::PointAt(i));
            LiveEditor::sQuadTree->QueryCursor(scene.mInput, found);
            total += found.size();
        }
    }
    // Divides by batches, not by single queries. Each batch repeats the same points, so the figure
    // does not depend on how many iterations ran.
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

void BM_RTreeCursor(benchmark::State& state)
{
    PickingScene& scene = GetPickingScene();
    std::vector<PickingValue> found;
    uint64_t total = 0;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < kCursorQueries; ++i)
        {
            found.clear();
            const Vector2 point = PickingScene::PointAt(i);
            // The casts lose nothing, since PointAt yields whole numbers below 16384.
            scene.mTree.query(
                bg::index::intersects(BoostPoint(static_cast<int32_t>(point.x), static_cast<int32_t>(point.y))),
                std::back_inserter(found));
            total += found.size();
        }
    }
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

void BM_QuadTreeLasso(benchmark::State& state)
{
    GetPickingScene();
    std::vector<Thing*> found;
    uint64_t total = 0;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < kLassoQueries; ++i)
        {
            found.clear();
            LiveEditor::sQuadTree->QueryPolygon(PickingScene::LassoAt(i), found, true);
            total += found.size();
        }
    }
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

void BM_RTreeLasso(benchmark::State& state)
{
    PickingScene& scene = GetPickingScene();
    std::vector<PickingValue> found;
    uint64_t total = 0;
    for (auto _ : state)
    {
        for (int64_t i = 0; i < kLassoQueries; ++i)
        {
            found.clear();
            const std::vector<Vector2> lasso = PickingScene::LassoAt(i);
            // Takes each side from the corner that reaches furthest. For index 0 the corners (500,
            // 300), (800, 450), (1100, 300) and (800, 150) give the box from (500, 150) to (1100,
            // 450). It covers twice the parallelogram's area, so the R-tree can also report boxes
            // that lie only in its corners.
            const BoostBox box(BoostPoint(static_cast<int32_t>(lasso[0].x), static_cast<int32_t>(lasso[3].y)),
                               BoostPoint(static_cast<int32_t>(lasso[2].x), static_cast<int32_t>(lasso[1].y)));
            scene.mTree.query(bg::index::intersects(box), std::back_inserter(found));
            total += found.size();
        }
    }
    state.counters["found"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}

BENCHMARK(BM_QuadTreeBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadTreeCursor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RTreeCursor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadTreeLasso)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RTreeLasso)->Unit(benchmark::kMillisecond);

}  // namespace
