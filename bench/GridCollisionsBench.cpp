// The grid's collision and point queries beside Box2D's dynamic AABB tree with its exact overlap
// test, over the grid benchmarks' obstacle field (bench/Support/ObstacleField.h, every obstacle
// stopping units). Queries use a unit-sized 32 x 32 square at 4096 fixed random places:
// - DetectGeneral: GridManager::DetectCollisions with the polygon test for obstacles (units off);
// - DetectMovement: the pathfinder's variant (stops-units obstacles, first hit only);
// - TreeOverlap: b2DynamicTree::Query of the square's box, each proxy reported tested with
//   b2TestOverlap of the two polygons, every overlap counted (the general variant's work);
// - LocationBlocked: GridManager::IsLocationBlocked of the square's centre against obstacles;
// - TreePoint: b2DynamicTree::Query of a point box, each proxy tested with b2PolygonShape::TestPoint.
// The "hits" counters show that both sides find the same things.
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/GridCollisionsBench
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"
#include "Support/ObstacleField.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kQueries = 4096;
constexpr float kQueryHalfSide = 16.0f;

class Field : public bench::ObstacleField
{
public:
    Field() : ObstacleField(7, false)
    {
        for (int32_t i = 0; i < kQueries; ++i)
            mQueries.push_back(RandomPlace());
    }

    CollisionParameters GeneralQuery(Vector2 centre) const
    {
        CollisionParameters parameters;
        parameters.mPolygon = Polygon::FromPoints(centre,
                                                  {{-kQueryHalfSide, -kQueryHalfSide},
                                                   {kQueryHalfSide, -kQueryHalfSide},
                                                   {kQueryHalfSide, kQueryHalfSide},
                                                   {-kQueryHalfSide, kQueryHalfSide}},
                                                  0.0f);
        parameters.mBounds = Polygon::CalcBounds(parameters.mPolygon.mPoints);
        parameters.mCheckUnits = false;
        parameters.mObstacleCheck = CollisionCheckType::Polygon;
        return parameters;
    }

    CollisionParameters MovementQuery(Vector2 centre) const
    {
        CollisionParameters parameters = GeneralQuery(centre);
        parameters.mMovementQuery = true;
        parameters.mRequireCollidesWithUnits = true;
        parameters.mRequireStopsUnits = true;
        parameters.mFirstCollisionOnly = true;
        return parameters;
    }

    std::vector<Vector2> mQueries;
};

Field& GetField()
{
    static Field sField;
    return sField;
}

void BM_DetectGeneral(benchmark::State& state)
{
    Field& field = GetField();
    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        CollisionParameters parameters = field.GeneralQuery(field.mQueries[next++ % field.mQueries.size()]);
        hits += static_cast<int64_t>(GridManager::DetectCollisions(parameters).mObstacles.size());
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

void BM_DetectMovement(benchmark::State& state)
{
    Field& field = GetField();
    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        CollisionParameters parameters = field.MovementQuery(field.mQueries[next++ % field.mQueries.size()]);
        hits += static_cast<int64_t>(GridManager::DetectCollisions(parameters).mObstacles.size());
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

struct OverlapQuery
{
    bool QueryCallback(int32 proxyId)
    {
        const auto* shape = static_cast<const b2PolygonShape*>(mTree->GetUserData(proxyId));
        if (b2TestOverlap(&mQuery, 0, shape, 0, mTransform, mTransform))
            ++mHits;
        return true;
    }

    const b2DynamicTree* mTree = nullptr;
    b2PolygonShape mQuery;
    b2Transform mTransform;
    int64_t mHits = 0;
};

void BM_TreeOverlap(benchmark::State& state)
{
    Field& field = GetField();
    size_t next = 0;
    OverlapQuery query;
    query.mTree = &field.mTree;
    query.mTransform.SetIdentity();
    for (auto _ : state)
    {
        const Vector2 centre = field.mQueries[next++ % field.mQueries.size()];
        query.mQuery = bench::FieldSquare(centre, kQueryHalfSide);
        field.mTree.Query(&query, bench::FieldBox(centre, kQueryHalfSide));
    }
    state.counters["hits"] = static_cast<double>(query.mHits) / static_cast<double>(state.iterations());
}

void BM_LocationBlocked(benchmark::State& state)
{
    Field& field = GetField();
    size_t next = 0;
    int64_t hits = 0;
    for (auto _ : state)
    {
        const Vector2 point = field.mQueries[next++ % field.mQueries.size()];
        hits += GridManager::IsLocationBlocked(point, false, true, true, false, false, false) ? 1 : 0;
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

struct PointQuery
{
    bool QueryCallback(int32 proxyId)
    {
        const auto* shape = static_cast<const b2PolygonShape*>(mTree->GetUserData(proxyId));
        if (shape->TestPoint(mTransform, mPoint))
        {
            mFound = true;
            return false;
        }
        return true;
    }

    const b2DynamicTree* mTree = nullptr;
    b2Transform mTransform;
    b2Vec2 mPoint;
    bool mFound = false;
};

void BM_TreePoint(benchmark::State& state)
{
    Field& field = GetField();
    size_t next = 0;
    int64_t hits = 0;
    PointQuery query;
    query.mTree = &field.mTree;
    query.mTransform.SetIdentity();
    for (auto _ : state)
    {
        const Vector2 point = field.mQueries[next++ % field.mQueries.size()];
        query.mPoint = bench::FieldMetres(point);
        query.mFound = false;
        field.mTree.Query(&query, bench::FieldBox(point, 0.0f));
        hits += query.mFound ? 1 : 0;
    }
    state.counters["hits"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

}  // namespace

BENCHMARK(BM_DetectGeneral);
BENCHMARK(BM_DetectMovement);
BENCHMARK(BM_TreeOverlap);
BENCHMARK(BM_LocationBlocked);
BENCHMARK(BM_TreePoint);
BENCHMARK_MAIN();
