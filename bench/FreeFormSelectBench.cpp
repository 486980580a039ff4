// Free-form selection's probe walk beside a Boost.Geometry R-tree answering the same probe circles:
// 2000 selectable things scattered over the 1920 x 1080 screen, a walk in each of eight directions
// from a few starts.
// - Select: InputHandler::SelectInDirection, which tests every candidate at every probe step;
// - RTree: the same probe steps and growing radii, each asking rtree::query(intersects(circle's
//   bounding box)) and keeping the nearest point within the radius (quadratic<16>, bulk-loaded).
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/FreeFormSelectBench
#include "Code/DataStructures/InteractData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include "Support/BoxTree.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <unordered_set>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kSelectables = 2000;
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
// TreeWalk needs the same steps and radii as SelectInDirection; the check in Select reports an
// error if the two land on different places. The radius grows before a probe is tested, so probe n
// lies 16n from the start with a radius of 8 + 8n: 16 with radius 16, then 32 with radius 24.
constexpr float kProbeStep = 16.0f;
constexpr float kRadiusStep = 8.0f;
constexpr float kFirstRadius = 8.0f;

namespace bg = vel::bench::bg;
using vel::bench::BoostBox;
using vel::bench::BoostPoint;
using BoostValue = vel::bench::BoostValue<Thing>;
using BoostTree = vel::bench::BoostTree<Thing>;

// The diagonals are not of unit length. TreeWalk uses only the angle, so its stride is 16 pixels
// long in all eight directions.
const Vector2 kDirections[] = {{1.0f, 0.0f},  {1.0f, 1.0f},   {0.0f, 1.0f},  {-1.0f, 1.0f},
                               {-1.0f, 0.0f}, {-1.0f, -1.0f}, {0.0f, -1.0f}, {1.0f, -1.0f}};
const Vector2 kStarts[] = {{960.0f, 540.0f}, {200.0f, 150.0f}, {1700.0f, 900.0f}};

// Holds one set of things in two forms: the candidate set for SelectInDirection and the tree for
// TreeWalk. Both keep raw pointers to things that mThings owns, so a thing must not be removed
// from mThings alone.
class Screen
{
public:
    Screen()
    {
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        // The fixed seed gives the same layout on each run of the same build.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(0.0f, kScreenWidth);
        std::uniform_real_distribution<float> y(0.0f, kScreenHeight);
        std::vector<BoostValue> values;
        for (int32_t i = 0; i < kSelectables; ++i)
        {
            auto thing = std::make_unique<Thing>();
            thing->mDisposed = false;
            thing->mId = i + 1;
            thing->mEntity = entities.CreateEntity();
            // Rounding to whole pixels makes the later conversion to the tree's integer points
            // exact, so both walks see the same positions.
            thing->mLocation = Vector2(std::round(x(random)), std::round(y(random)));
            thing->mUseScreenLocation = true;
            thing->mInteract = VEL_NEW(Interact, thing.get(), nullptr);
            const BoostPoint point(static_cast<int32_t>(thing->mLocation.x), static_cast<int32_t>(thing->mLocation.y));
            // A box with two equal corners stands for a single point. The pointers are taken
            // before the unique_ptr is moved, which leaves it null; the thing itself stays at the
            // same address.
            values.emplace_back(BoostBox(point, point), thing.get());
            mCandidates.insert(thing.get());
            mThings.push_back(std::move(thing));
        }
        mTree = BoostTree(values.begin(), values.end());
    }

    // The walk SelectInDirection makes, asking the tree at each step; the found thing or null.
    const Thing* TreeWalk(Vector2 direction, Vector2 start) const
    {
        const float angle = AngleTo(Vector2(), direction);
        const Vector2 stride(std::cos(angle) * kProbeStep, -std::sin(angle) * kProbeStep);
        Vector2 probe = start;
        float radius = kFirstRadius;
        std::vector<BoostValue> hits;
        // The probe is checked before it moves, so the last one tested may lie just off the
        // screen. Going right from x = 960 without a find, probe 60 is at 1920, still inside, and
        // probe 61 is tested at 1936.
        while (probe.x >= 0.0f && probe.x <= kScreenWidth && probe.y >= 0.0f && probe.y <= kScreenHeight)
        {
            probe += stride;
            radius += kRadiusStep;
            // Dropping the fraction of the probe loses no thing, because the points are whole
            // pixels. With probe x at 100.7 and radius 24 the box spans 76 to 124; the circle
            // reaches 124.7, but the last whole pixel in it is 124.
            const auto r = static_cast<int32_t>(std::ceil(radius));
            const BoostBox box(BoostPoint(static_cast<int32_t>(probe.x) - r, static_cast<int32_t>(probe.y) - r),
                               BoostPoint(static_cast<int32_t>(probe.x) + r, static_cast<int32_t>(probe.y) + r));
            // The query appends, so hits of the previous step must go first; the vector keeps its
            // memory for the next step.
            hits.clear();
            mTree.query(bg::index::intersects(box), std::back_inserter(hits));
            const Thing* found = nullptr;
            float best = std::numeric_limits<float>::max();
            for (const BoostValue& hit : hits)
            {
                const Vector2 offset = hit.second->mLocation - probe;
                const float distance = offset.x * offset.x + offset.y * offset.y;
                // The box's corners lie outside the circle, so the distance is tested again,
                // squared to avoid a root. Things exactly at the start are passed over, since the
                // first circle, 16 away with radius 16, can reach back to them. Of two equally
                // near things the first reported stays.
                if (hit.second->mLocation == start || distance > radius * radius || distance >= best)
                    continue;
                best = distance;
                found = hit.second;
            }
            // The walk ends at the first probe that finds something, so the result is the thing
            // nearest to that probe, not necessarily the one nearest to the start.
            if (found != nullptr)
                return found;
        }
        return nullptr;
    }

    // Declared first, so the world exists before the constructor's body creates entities and is
    // destroyed after the members below.
    World mWorld;
    std::vector<std::unique_ptr<Thing>> mThings;
    std::unordered_set<Thing*> mCandidates;
    BoostTree mTree;
};

Screen& SharedScreen()
{
    static Screen sScreen;
    return sScreen;
}

void Select(benchmark::State& state)
{
    Screen& screen = SharedScreen();
    InputHandler input(0);
    // Both walks must land on the same things, or the comparison means nothing.
    for (const Vector2 start : kStarts)
    {
        for (const Vector2 direction : kDirections)
        {
            // The cursor is put back at the start because a walk that finds nothing is expected to
            // leave it there. TreeWalk never returns a thing at the start, so the two outcomes
            // cannot be confused.
            input.mCursor.SetPosition(start);
            input.SelectInDirection(direction, start, screen.mCandidates, nullptr);
            const Thing* found = screen.TreeWalk(direction, start);
            const Vector2 expected = found != nullptr ? found->mLocation : start;
            if (!(input.mCursor.mPosition == expected))
            {
                state.SkipWithError("the R-tree walk found another thing");
                return;
            }
        }
    }
    // One iteration is 24 walks, three starts times eight directions, as in RTree, so the times
    // per iteration compare directly.
    for (auto _ : state)
    {
        for (const Vector2 start : kStarts)
        {
            for (const Vector2 direction : kDirections)
            {
                input.SelectInDirection(direction, start, screen.mCandidates, nullptr);
                benchmark::DoNotOptimize(input.mCursor.mPosition);
            }
        }
    }
}
BENCHMARK(Select);

void RTree(benchmark::State& state)
{
    const Screen& screen = SharedScreen();
    for (auto _ : state)
    {
        for (const Vector2 start : kStarts)
        {
            // Each walk fills a hit vector of its own, so its allocations are part of the measured
            // time.
            for (const Vector2 direction : kDirections)
                benchmark::DoNotOptimize(screen.TreeWalk(direction, start));
        }
    }
}
BENCHMARK(RTree);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be in the global one.
BENCHMARK_MAIN();
