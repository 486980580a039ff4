// A thing's spatial queries beside Box2D's dynamic AABB tree over the grid benchmarks' obstacle
// field (bench/Support/ObstacleField.h, every obstacle stopping units and projectiles). The mover
// is a 32-pixel square obstacle that stops nothing. Each query walks a fixed seeded list:
// - Sweep: Thing::SweepTest against obstacles over 4096 segments of 100 to 600 pixels (the
//   lengths path probing asks for);
// - TreeSweep: b2DynamicTree::Query of the box the square sweeps, each proxy tested by
//   b2TestOverlap at the start (a shape cast does not report a start inside) and b2ShapeCast along
//   the segment, ending at the first hit;
// - LineOfSight: Thing::HasLineOfSight (thin, no stop-short) over 4096 segments of 200 to 2000
//   pixels;
// - TreeSight: the same query, each proxy tested by b2PolygonShape::TestPoint at the start and a
//   shape cast of a point along the segment;
// - FreePointAlong: Thing::FindFreePointAlong (8 steps, 30 degrees to the sides) from a random
//   origin toward a target 300 pixels away, started at the origin;
// - TreeFreePointAlong: the same candidates in the same order, each tested by a tree query of the
//   square's box at the candidate and b2TestOverlap.
// The "hits" counters show that both sides find the same queries blocked (the grid's collision
// test may also stop a sweep that passes close by a corner).
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/ThingSpatialBench
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Support/ObstacleField.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kSpatialQueries = 4096;
constexpr float kMoverHalfSide = 16.0f;
constexpr int32_t kFreePointSteps = 8;
constexpr float kFreePointSideAngle = 0.5235988f;
constexpr float kFreePointReach = 300.0f;

using Segment = std::pair<Vector2, Vector2>;

class SpatialField : public bench::ObstacleField
{
public:
    SpatialField() : ObstacleField(61, true)
    {
        ThingData::Def& thing = mMoverData.GetThingData()->mDef;
        thing.mGraphic = HashGuid();
        thing.mSize = Vector2(2.0f * kMoverHalfSide, 2.0f * kMoverHalfSide);
        uint32_t handle = 0;
        ObstacleManager::Instance()->CreateFromData(handle, &mMoverData, Vector2(100.0f, 100.0f), {}, HashGuid(), false);
        mMover = ObstacleManager::Instance()->GetObstacle(handle);
        GridManager::Update();
        mSweeps = Segments(100.0f, 600.0f);
        mSights = Segments(200.0f, 2000.0f);
        std::uniform_real_distribution<float> angle(0.0f, kTwoPi);
        for (int32_t i = 0; i < kSpatialQueries; ++i)
        {
            const Vector2 origin = RandomPlace();
            mFreePoints.emplace_back(origin, PointAtAngle(origin, angle(mRandom), kFreePointReach));
        }
    }

    std::vector<Segment> Segments(float shortest, float longest)
    {
        std::uniform_real_distribution<float> length(shortest, longest);
        std::uniform_real_distribution<float> angle(0.0f, kTwoPi);
        std::vector<Segment> segments;
        for (int32_t i = 0; i < kSpatialQueries; ++i)
        {
            const Vector2 start = RandomPlace();
            segments.emplace_back(start, PointAtAngle(start, angle(mRandom), length(mRandom)));
        }
        return segments;
    }

    ObstacleData mMoverData;
    Obstacle* mMover = nullptr;
    std::vector<Segment> mSweeps;
    std::vector<Segment> mSights;
    // Origin and target of each free-point search.
    std::vector<Segment> mFreePoints;
};

SpatialField& GetSpatialField()
{
    static SpatialField sSpatialField;
    return sSpatialField;
}

// --- Ours ---

void BM_Sweep(benchmark::State& state)
{
    SpatialField& field = GetSpatialField();
    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        const auto& [from, to] = field.mSweeps[next++ % field.mSweeps.size()];
        hits += field.mMover->SweepTest(from, to, nullptr, false, true) ? 0 : 1;
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_LineOfSight(benchmark::State& state)
{
    SpatialField& field = GetSpatialField();
    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        const auto& [from, to] = field.mSights[next++ % field.mSights.size()];
        hits += Thing::HasLineOfSight(from, to, nullptr, false, 0.0f, 0.0f, 0.0f) ? 0 : 1;
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_FreePointAlong(benchmark::State& state)
{
    SpatialField& field = GetSpatialField();
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state)
    {
        const auto& [origin, target] = field.mFreePoints[next++ % field.mFreePoints.size()];
        const Vector2 point =
            field.mMover->FindFreePointAlong(origin, origin, target, kFreePointSteps, kFreePointSideAngle);
        found += point != Vector2() ? 1 : 0;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// --- Box2D ---

// Each proxy of the query box: an overlap at the start, else a cast along the translation; the
// query ends at the first hit.
struct TreeCast
{
    bool QueryCallback(int32 proxyId)
    {
        const auto* shape = static_cast<const b2PolygonShape*>(mTree->GetUserData(proxyId));
        const bool startsInside = mPoint ? shape->TestPoint(mIdentity, mStart.p)
                                         : b2TestOverlap(shape, 0, &mMover, 0, mIdentity, mStart);
        if (startsInside)
        {
            mHit = true;
            return false;
        }
        b2ShapeCastInput input;
        input.proxyA.Set(shape, 0);
        input.proxyB = mProxy;
        input.transformA = mIdentity;
        input.transformB = mStart;
        input.translationB = mTranslation;
        b2ShapeCastOutput output;
        mHit = b2ShapeCast(&output, &input);
        return !mHit;
    }

    const b2DynamicTree* mTree = nullptr;
    b2PolygonShape mMover;
    b2DistanceProxy mProxy;
    b2Transform mIdentity;
    b2Transform mStart;
    b2Vec2 mTranslation;
    bool mPoint = false;
    bool mHit = false;
};

b2AABB SweptBox(Vector2 from, Vector2 to, float halfSide)
{
    b2AABB box;
    box.lowerBound = bench::FieldMetres(Vector2(std::min(from.x, to.x) - halfSide, std::min(from.y, to.y) - halfSide));
    box.upperBound = bench::FieldMetres(Vector2(std::max(from.x, to.x) + halfSide, std::max(from.y, to.y) + halfSide));
    return box;
}

void RunTreeCast(benchmark::State& state, const std::vector<Segment>& segments, bool point)
{
    SpatialField& field = GetSpatialField();
    TreeCast cast;
    cast.mTree = &field.mTree;
    cast.mIdentity.SetIdentity();
    const float halfSide = point ? 0.0f : kMoverHalfSide;
    cast.mMover.SetAsBox(kMoverHalfSide / bench::kFieldPixelsPerMetre, kMoverHalfSide / bench::kFieldPixelsPerMetre);
    const b2Vec2 origin(0.0f, 0.0f);
    if (point)
        cast.mProxy.Set(&origin, 1, 0.0f);
    else
        cast.mProxy.Set(&cast.mMover, 0);
    cast.mPoint = point;
    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        const auto& [from, to] = segments[next++ % segments.size()];
        cast.mStart.Set(bench::FieldMetres(from), 0.0f);
        cast.mTranslation = bench::FieldMetres(to - from);
        cast.mHit = false;
        field.mTree.Query(&cast, SweptBox(from, to, halfSide));
        hits += cast.mHit ? 1 : 0;
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_TreeSweep(benchmark::State& state)
{
    RunTreeCast(state, GetSpatialField().mSweeps, false);
}

void BM_TreeSight(benchmark::State& state)
{
    RunTreeCast(state, GetSpatialField().mSights, true);
}

// Whether the mover's square placed at a point overlaps any obstacle.
struct TreePlacement
{
    bool QueryCallback(int32 proxyId)
    {
        const auto* shape = static_cast<const b2PolygonShape*>(mTree->GetUserData(proxyId));
        mBlocked = b2TestOverlap(shape, 0, &mMover, 0, mIdentity, mAt);
        return !mBlocked;
    }

    bool IsFree(Vector2 point)
    {
        mAt.Set(bench::FieldMetres(point), 0.0f);
        mBlocked = false;
        mTree->Query(this, bench::FieldBox(point, kMoverHalfSide));
        return !mBlocked;
    }

    const b2DynamicTree* mTree = nullptr;
    b2PolygonShape mMover;
    b2Transform mIdentity;
    b2Transform mAt;
    bool mBlocked = false;
};

// The free-point search's candidate order with the start at the origin; (0, 0) when none is free.
Vector2 TreeFreePointAlong(TreePlacement& placement, Vector2 origin, Vector2 target)
{
    const float steps = static_cast<float>(kFreePointSteps);
    for (int32_t i = 1; i <= kFreePointSteps; ++i)
    {
        const Vector2 point = Vector2Lerp(origin, target, static_cast<float>(i) / steps);
        if (placement.IsFree(point))
            return point;
    }
    for (int32_t j = 1; j < kFreePointSteps; ++j)
    {
        if (placement.IsFree(origin))
            return origin;
    }
    const float angle = AngleTo(origin, target);
    const Vector2 left = PointAtAngle(origin, angle + kFreePointSideAngle, kFreePointReach);
    const Vector2 right = PointAtAngle(origin, angle - kFreePointSideAngle, kFreePointReach);
    if (placement.IsFree(left))
        return left;
    if (placement.IsFree(right))
        return right;
    for (int32_t l = 1; l < kFreePointSteps; ++l)
    {
        const Vector2 fromLeft = Vector2Lerp(left, origin, static_cast<float>(l) / steps);
        if (placement.IsFree(fromLeft))
            return fromLeft;
        const Vector2 fromRight = Vector2Lerp(right, origin, static_cast<float>(l) / steps);
        if (placement.IsFree(fromRight))
            return fromRight;
    }
    return Vector2();
}

void BM_TreeFreePointAlong(benchmark::State& state)
{
    SpatialField& field = GetSpatialField();
    TreePlacement placement;
    placement.mTree = &field.mTree;
    placement.mIdentity.SetIdentity();
    placement.mMover.SetAsBox(kMoverHalfSide / bench::kFieldPixelsPerMetre,
                              kMoverHalfSide / bench::kFieldPixelsPerMetre);
    size_t next = 0;
    int64_t found = 0;
    for (auto _ : state)
    {
        const auto& [origin, target] = field.mFreePoints[next++ % field.mFreePoints.size()];
        found += TreeFreePointAlong(placement, origin, target) != Vector2() ? 1 : 0;
    }
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_Sweep);
BENCHMARK(BM_TreeSweep);
BENCHMARK(BM_LineOfSight);
BENCHMARK(BM_TreeSight);
BENCHMARK(BM_FreePointAlong);
BENCHMARK(BM_TreeFreePointAlong);
BENCHMARK_MAIN();
