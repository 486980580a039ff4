#pragma once
// The map-scale obstacle field of the grid benchmarks: an 8192-pixel square map (512-pixel cells)
// with 1500 square obstacles of 32 to 160 pixels at seeded random places, made by the obstacle
// manager and filed in the grid, and the same squares in a Box2D dynamic tree. Box2D is given
// metres of 32 pixels, the scale its fattening margin (0.1) is made for. The random source goes on
// past the obstacles, for the benchmark's own queries.
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/World/GridManager.h"

#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <memory>
#include <random>
#include <vector>

namespace vel::bench
{

constexpr int32_t kFieldMapSide = 8192;
constexpr int32_t kFieldObstacles = 1500;
constexpr float kFieldPixelsPerMetre = 32.0f;

inline b2Vec2 FieldMetres(Vector2 point)
{
    return b2Vec2(point.x / kFieldPixelsPerMetre, point.y / kFieldPixelsPerMetre);
}

inline b2PolygonShape FieldSquare(Vector2 centre, float halfSide)
{
    b2PolygonShape shape;
    shape.SetAsBox(halfSide / kFieldPixelsPerMetre, halfSide / kFieldPixelsPerMetre, FieldMetres(centre), 0.0f);
    return shape;
}

inline b2AABB FieldBox(Vector2 centre, float halfSide)
{
    b2AABB box;
    box.lowerBound = FieldMetres(centre - Vector2(halfSide, halfSide));
    box.upperBound = FieldMetres(centre + Vector2(halfSide, halfSide));
    return box;
}

class ObstacleField
{
public:
    // Every obstacle stops units; `stopsProjectiles` gives them that bit too.
    ObstacleField(uint32_t seed, bool stopsProjectiles) : mRandom(seed)
    {
        std::uniform_int_distribution<int32_t> size(32, 160);
        GridManager::Init(Rectangle(0, 0, kFieldMapSide, kFieldMapSide));
        ObstacleManager* obstacles = ObstacleManager::Instance();
        obstacles->Init(EntityManager::GetManager(ManagerId::World));
        mShapes.reserve(kFieldObstacles);
        for (int32_t i = 0; i < kFieldObstacles; ++i)
        {
            const float side = static_cast<float>(size(mRandom));
            ObstacleData& data = *mData.emplace_back(std::make_unique<ObstacleData>());
            ThingData::Def& thing = data.GetThingData()->mDef;
            thing.mGraphic = HashGuid();
            thing.mSize = Vector2(side, side);
            thing.mStopsUnits = true;
            thing.mStopsProjectiles = stopsProjectiles;
            const Vector2 centre(mPosition(mRandom), mPosition(mRandom));
            uint32_t handle = 0;
            obstacles->CreateFromData(handle, &data, centre, {}, HashGuid(), false);
            mShapes.push_back(FieldSquare(centre, side / 2.0f));
            mTree.CreateProxy(FieldBox(centre, side / 2.0f), &mShapes.back());
        }
        GridManager::Update();
    }

    // A place on the map away from its edges.
    Vector2 RandomPlace() { return Vector2(mPosition(mRandom), mPosition(mRandom)); }

    std::mt19937 mRandom;
    std::uniform_real_distribution<float> mPosition{200.0f, static_cast<float>(kFieldMapSide - 200)};
    std::vector<std::unique_ptr<ObstacleData>> mData;
    // Reserved: the tree's proxies point at their shapes.
    std::vector<b2PolygonShape> mShapes;
    b2DynamicTree mTree;
};

}  // namespace vel::bench
