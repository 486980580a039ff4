// The grid's collision and point queries beside Box2D's dynamic AABB tree with its exact overlap
// test, over one map-scale field: an 8192-pixel square map (512-pixel cells), 1500 obstacles of
// 32 to 160 pixels (squares, every one stopping units), made by the obstacle manager and filed in
// the grid. Queries use a unit-sized 32 x 32 square at 4096 fixed random places:
// - DetectGeneral: GridManager::DetectCollisions with the polygon test for obstacles (units off);
// - DetectMovement: the pathfinder's variant (stops-units obstacles, first hit only);
// - TreeOverlap: b2DynamicTree::Query of the square's box, each proxy reported tested with
//   b2TestOverlap of the two polygons, every overlap counted (the general variant's work);
// - LocationBlocked: GridManager::IsLocationBlocked of the square's centre against obstacles;
// - TreePoint: b2DynamicTree::Query of a point box, each proxy tested with b2PolygonShape::TestPoint.
// The "hits" counters show that both sides find the same things. Box2D is given metres of 32
// pixels, the scale its fattening margin (0.1) is made for.
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/GridCollisionsBench
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"

#include <benchmark/benchmark.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <memory>
#include <random>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kMapSide = 8192;
constexpr int32_t kObstacles = 1500;
constexpr int32_t kQueries = 4096;
constexpr float kQueryHalfSide = 16.0f;
constexpr float kPixelsPerMetre = 32.0f;

b2Vec2 ToMetres(Vector2 point)
{
    return b2Vec2(point.x / kPixelsPerMetre, point.y / kPixelsPerMetre);
}

b2PolygonShape SquareShape(Vector2 centre, float halfSide)
{
    b2PolygonShape shape;
    shape.SetAsBox(halfSide / kPixelsPerMetre, halfSide / kPixelsPerMetre, ToMetres(centre), 0.0f);
    return shape;
}

b2AABB BoxOf(Vector2 centre, float halfSide)
{
    b2AABB box;
    box.lowerBound = ToMetres(centre - Vector2(halfSide, halfSide));
    box.upperBound = ToMetres(centre + Vector2(halfSide, halfSide));
    return box;
}

class Field
{
public:
    Field()
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> position(200.0f, static_cast<float>(kMapSide - 200));
        std::uniform_int_distribution<int32_t> size(32, 160);
        GridManager::Init(Rectangle(0, 0, kMapSide, kMapSide));
        ObstacleManager* obstacles = ObstacleManager::Instance();
        obstacles->Init(EntityManager::GetManager(ManagerId::World));
        for (int32_t i = 0; i < kObstacles; ++i)
        {
            const float side = static_cast<float>(size(random));
            ObstacleData& data = *mData.emplace_back(std::make_unique<ObstacleData>());
            ThingData::Def& thing = data.GetThingData()->mDef;
            thing.mGraphic = HashGuid();
            thing.mSize = Vector2(side, side);
            thing.mStopsUnits = true;
            const Vector2 centre(position(random), position(random));
            uint32_t handle = 0;
            obstacles->CreateFromData(handle, &data, centre, {}, HashGuid(), false);
            mShapes.push_back(SquareShape(centre, side / 2.0f));
            mTree.CreateProxy(BoxOf(centre, side / 2.0f), &mShapes.back());
        }
        GridManager::Update();
        for (int32_t i = 0; i < kQueries; ++i)
            mQueries.emplace_back(position(random), position(random));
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

    std::vector<std::unique_ptr<ObstacleData>> mData;
    // Reserved: the tree's proxies point at their shapes.
    std::vector<b2PolygonShape> mShapes = Reserved(kObstacles);
    std::vector<Vector2> mQueries;
    b2DynamicTree mTree;

private:
    static std::vector<b2PolygonShape> Reserved(size_t count)
    {
        std::vector<b2PolygonShape> shapes;
        shapes.reserve(count);
        return shapes;
    }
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
        query.mQuery = SquareShape(centre, kQueryHalfSide);
        field.mTree.Query(&query, BoxOf(centre, kQueryHalfSide));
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
        query.mPoint = ToMetres(point);
        query.mFound = false;
        field.mTree.Query(&query, BoxOf(point, 0.0f));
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
