#pragma once
// The shape tests of the grid's collision queries: how a thing found by a query is tested against
// the query's shape. Projectile data names them by text for its unit and obstacle hit tests.
#include <cstdint>

namespace vel
{

enum class CollisionCheckType : uint8_t
{
    Bounding = 0,              // the bounding rectangles overlap; no shape test
    Polygon = 1,               // the thing's polygon collides with the query's
    CirclePolygon = 2,         // the query's circle meets the thing's polygon
    PointInPolygon = 3,        // the thing's location lies in the query's polygon
    PolygonContainsPoint = 4,  // the thing's polygon holds the query's point
    CircleCircle = 5,          // a unit's circle meets the query's; obstacles as Bounding
};

}  // namespace vel
