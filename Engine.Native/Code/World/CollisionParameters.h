#pragma once
// The grid's collision queries: the shape tests (how a thing found by a query is tested against
// the query's shape; projectile data names them by text for its unit and obstacle hit tests) and
// the record of one query.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Things/Polygon.h"

#include <tsl/robin_set.h>

#include <cfloat>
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

class Thing;

// The filter and shape of one collision query of the grid manager: which kinds of things are
// looked at, which are skipped, the query shape and how each kind is tested against it. Plain data
// built on the stack of the code that runs the query; the query adds every thing it examines to
// the ignore sets, so a reused record is emptied and refilled first. A copy has its own polygon
// and sets. Pointers are borrowed: the source and the ignored things live in their managers for
// the duration of the query.
struct CollisionParameters
{
    // Adds the thing to the ignore set of its kind by its type mask: obstacles to mIgnoredObstacles,
    // anything else to mIgnoredUnits (a thing that is not a unit is reported first). Nothing for
    // null.
    void Ignore(Thing* thing);

    bool mCheckUnits = true;
    bool mCheckObstacles = true;
    bool mRequireCollidingUnits = false;
    bool mRequireCollidesWithUnits = false;
    bool mRequireStopsProjectiles = false;
    bool mRequireStopsUnits = false;
    bool mIgnoreDead = true;
    bool mIgnoreAllies = false;
    bool mIgnoreEnemies = false;
    bool mMovementQuery = false;
    bool mIgnoreOverlappedUnits = false;
    bool mIncludeWillIntersect = false;
    bool mFirstCollisionOnly = false;
    CollisionCheckType mObstacleCheck = CollisionCheckType::Bounding;
    CollisionCheckType mUnitCheck = CollisionCheckType::Bounding;
    float mMaximumZ = FLT_MAX;
    float mMinimumZ = 0.0f;
    HashGuid mIgnoreUnitsWithEffect;
    Thing* mSource = nullptr;
    Vector2 mPoint;
    Vector2 mMotion;
    Rectangle mBounds;
    Polygon mPolygon;
    tsl::robin_set<Thing*> mIgnoredUnits;
    tsl::robin_set<Thing*> mIgnoredObstacles;
};

}  // namespace vel
