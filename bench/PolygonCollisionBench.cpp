// The separating-axis test of two polygons beside Box2D's on the same pairs: 256 pairs of convex
// outlines of 4 to 8 points (radius 20 to 40, turned at random), in three arrangements (Arg):
//   0 apart     centres 1.5 times the sum of the radii apart, no motion
//   1 touching  centres 0.85 times the sum apart, overlapping near their rims
//   2 moving    apart as 0, the first moving by the sum of the radii toward the second
// - PolygonCollision: the engine's test as its callers make it (input checks, pair key, axis
//   cache, profiler zone), motion included;
// - ComputePolygonCollision: the walk alone;
// - Box2dTestOverlap: b2TestOverlap (GJK distance) of the shapes where they stand;
// - Box2dCollidePolygons: b2CollidePolygons (separating axes and a contact manifold) likewise.
// Box2D has no motion in either call, so for arrangement 2 it answers "apart" where the engine
// also sweeps.
// And what building a query's polygon costs, beside storage kept inline:
// - PointListReserved: a point list as a polygon keeps it (room for 16 reserved), four corners;
// - PointListInline: boost::container::small_vector<Vector2, 16>, the same four corners.
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/PolygonCollisionBench
#include "Code/Things/Polygon.h"
#include "Code/Things/PolygonCollision.h"

#include <benchmark/benchmark.h>
#include <boost/container/small_vector.hpp>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
using namespace vel;

constexpr int kPairs = 256;

struct Pair
{
    Polygon mA;
    Polygon mB;
    Vector2 mVelocity;
    b2PolygonShape mShapeA;
    b2PolygonShape mShapeB;
    b2Transform mTransformA;
    b2Transform mTransformB;
};

// A convex outline of `count` points around the origin: a regular polygon stretched along x,
// counter-clockwise on screen.
std::vector<Vector2> MakeOutline(int count, float radius, float stretch, float turn)
{
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i)
    {
        const float angle = turn + 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        points.emplace_back(std::cos(angle) * radius * stretch, -std::sin(angle) * radius);
    }
    return points;
}

void SetShape(b2PolygonShape& shape, b2Transform& transform, const std::vector<Vector2>& outline, Vector2 centre)
{
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (size_t i = 0; i < outline.size(); ++i)
        vertices[i].Set(outline[i].x, outline[i].y);
    shape.Set(vertices, static_cast<int32>(outline.size()));
    transform.Set(b2Vec2(centre.x, centre.y), 0.0f);
}

std::vector<Pair> MakePairs(int arrangement)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<int> points(4, 8);
    std::uniform_real_distribution<float> radius(20.0f, 40.0f);
    std::uniform_real_distribution<float> stretch(0.7f, 1.3f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
    std::uniform_real_distribution<float> place(500.0f, 3500.0f);
    std::vector<Pair> pairs(kPairs);
    for (Pair& pair : pairs)
    {
        const float radiusA = radius(random);
        const float radiusB = radius(random);
        const std::vector<Vector2> outlineA = MakeOutline(points(random), radiusA, stretch(random), angle(random));
        const std::vector<Vector2> outlineB = MakeOutline(points(random), radiusB, stretch(random), angle(random));
        const float direction = angle(random);
        const Vector2 towards(std::cos(direction), -std::sin(direction));
        const float gap = (radiusA + radiusB) * (arrangement == 1 ? 0.85f : 1.5f);
        const Vector2 centreA(place(random), place(random));
        const Vector2 centreB = centreA + towards * gap;
        pair.mA = Polygon::FromPoints(centreA, outlineA, 0.0f);
        pair.mB = Polygon::FromPoints(centreB, outlineB, 0.0f);
        pair.mVelocity = arrangement == 2 ? towards * (radiusA + radiusB) : Vector2();
        SetShape(pair.mShapeA, pair.mTransformA, outlineA, centreA);
        SetShape(pair.mShapeB, pair.mTransformB, outlineB, centreB);
    }
    return pairs;
}

const std::vector<Pair>& PairsFor(int64_t arrangement)
{
    static const std::vector<Pair> sPairs[] = {MakePairs(0), MakePairs(1), MakePairs(2)};
    return sPairs[arrangement];
}

void BM_PolygonCollision(benchmark::State& state)
{
    const std::vector<Pair>& pairs = PairsFor(state.range(0));
    ResetSeparatingAxisCache();
    size_t i = 0;
    int64_t meetings = 0;
    for (auto _ : state)
    {
        const Pair& pair = pairs[i++ % pairs.size()];
        const PolygonCollisionResult result = PolygonCollision(pair.mA, pair.mB, pair.mVelocity, "");
        meetings += result.mWillIntersect;
        benchmark::DoNotOptimize(result);
    }
    state.counters["meet"] = static_cast<double>(meetings) / static_cast<double>(state.iterations());
}

void BM_ComputePolygonCollision(benchmark::State& state)
{
    const std::vector<Pair>& pairs = PairsFor(state.range(0));
    ResetSeparatingAxisCache();
    size_t i = 0;
    for (auto _ : state)
    {
        const Pair& pair = pairs[i++ % pairs.size()];
        benchmark::DoNotOptimize(ComputePolygonCollision(pair.mA, pair.mB, pair.mVelocity));
    }
}

void BM_Box2dTestOverlap(benchmark::State& state)
{
    const std::vector<Pair>& pairs = PairsFor(state.range(0));
    size_t i = 0;
    int64_t meetings = 0;
    for (auto _ : state)
    {
        const Pair& pair = pairs[i++ % pairs.size()];
        const bool overlap = b2TestOverlap(&pair.mShapeA, 0, &pair.mShapeB, 0, pair.mTransformA, pair.mTransformB);
        meetings += overlap;
        benchmark::DoNotOptimize(overlap);
    }
    state.counters["meet"] = static_cast<double>(meetings) / static_cast<double>(state.iterations());
}

void BM_Box2dCollidePolygons(benchmark::State& state)
{
    const std::vector<Pair>& pairs = PairsFor(state.range(0));
    size_t i = 0;
    for (auto _ : state)
    {
        const Pair& pair = pairs[i++ % pairs.size()];
        b2Manifold manifold;
        b2CollidePolygons(&manifold, &pair.mShapeA, pair.mTransformA, &pair.mShapeB, pair.mTransformB);
        benchmark::DoNotOptimize(manifold);
    }
}

constexpr Vector2 kCorners[] = {{0, 10}, {10, 10}, {10, 0}, {0, 0}};

void BM_PointListReserved(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<Vector2> points;
        points.reserve(Polygon::kReservedPoints);
        points.insert(points.end(), std::begin(kCorners), std::end(kCorners));
        benchmark::DoNotOptimize(points.data());
    }
}

void BM_PointListInline(benchmark::State& state)
{
    for (auto _ : state)
    {
        boost::container::small_vector<Vector2, Polygon::kReservedPoints> points;
        points.insert(points.end(), std::begin(kCorners), std::end(kCorners));
        benchmark::DoNotOptimize(points.data());
    }
}

BENCHMARK(BM_PolygonCollision)->DenseRange(0, 2);
BENCHMARK(BM_ComputePolygonCollision)->DenseRange(0, 2);
BENCHMARK(BM_Box2dTestOverlap)->DenseRange(0, 2);
BENCHMARK(BM_Box2dCollidePolygons)->DenseRange(0, 2);
BENCHMARK(BM_PointListReserved);
BENCHMARK(BM_PointListInline);

}  // namespace
