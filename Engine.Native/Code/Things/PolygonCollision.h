#pragma once
// The collision tests of polygons: the separating-axis test of two convex outlines, extended by
// the motion of the first, and the circle and segment tests the grid's queries ask for. All of
// them answer with a PolygonCollisionResult; none keeps state but the separating-axis cache.
//
// The separating-axis test (PolygonCollision) tests only the edges that face the other polygon,
// never projects the polygon that owns the tested edge, and starts its walk at the edge that last
// separated a pair with the same key (sSeparatingAxisCache; the key is taken from both polygons'
// GetHash, so pairs may share an entry, which changes only where their walk starts). The first
// edge that separates both now and over the motion ends the walk and is remembered.
//
// Both polygons are expected convex and counter-clockwise on screen; other outlines are reported
// and tested anyway. A polygon without points is reported ("Collision request on null polygons")
// and overlaps nothing. Polygons whose centres coincide have no axis to test: they overlap and are
// pushed apart along the motion, or by a random vector from the calling thread's generator.
//
// Threads: the tests read only their arguments; the cache entries are relaxed atomics, so tests
// may run on several threads at once (a lost write only changes where a later walk starts).
#include "Code/Helpers/Vector2.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel
{

class Polygon;

struct PolygonCollisionResult
{
    // The polygons meet at some point of the motion.
    bool mWillIntersect = false;
    // The polygons overlap where they are now.
    bool mIntersect = false;
    // With mWillIntersect: the shortest push along one tested axis that separates the first polygon
    // from the second, pointing from the second toward the first; otherwise (0, 0).
    Vector2 mMinimumTranslationVector;
};

constexpr size_t kSeparatingAxisCacheSize = 1999;
// Per pair key, the index of the edge that last separated such a pair: the first polygon's edges
// count first, then the second's.
extern std::array<std::atomic<uint64_t>, kSeparatingAxisCacheSize> sSeparatingAxisCache;

// (a.GetHash() * 41 + b.GetHash()) modulo the cache size.
uint64_t SeparatingAxisPairKey(const Polygon& a, const Polygon& b);
// Every entry back to 0, as at start-up (for tests that read or depend on the walk order).
void ResetSeparatingAxisCache();

// The separating-axis test of a moving by velocity (relative to b), inside the profiler zone
// "PolygonCollision". `description` ends the reports of bad input (null reads as empty).
PolygonCollisionResult PolygonCollision(const Polygon& a, const Polygon& b, Vector2 velocity, const char* description);
// The test itself, without the input reports; a polygon without points overlaps nothing.
PolygonCollisionResult ComputePolygonCollision(const Polygon& a, const Polygon& b, Vector2 velocity);
// As ComputePolygonCollision, starting at edge 0 without the cache and without the rule for
// coincident centres; the tested edge's own extreme is its first point's projection.
PolygonCollisionResult ComputePolygonCollisionUncached(const Polygon& a, const Polygon& b, Vector2 velocity);
// The smallest and largest dot product of the points with the axis; +infinity and -infinity for
// no points, so an empty polygon lies beyond every other on every axis.
void ProjectPolygon(Vector2 axis, const Polygon& polygon, float& min, float& max);

// Both flags set when the circle comes within radius of an edge (touching counts) or its centre
// lies inside; the vector stays (0, 0).
PolygonCollisionResult CirclePolygonCollision(const Polygon& polygon, Vector2 centre, float radius);
// The circle moving by velocity: its centre inside, or its path within radius of an edge (by the
// nearest of the four endpoint-to-segment distances). A velocity of (0, 0) is the still test.
PolygonCollisionResult MovingCirclePolygonCollision(const Polygon& polygon, Vector2 centre, float radius,
                                                    Vector2 velocity);
// mIntersect when the segment crosses the outline; the vector is the first crossing from start,
// as an offset from end. mWillIntersect stays clear.
PolygonCollisionResult SegmentPolygonCollision(const std::vector<Vector2>& points, Vector2 start, Vector2 end);
// The mean of every crossing between the edges of moved (displaced by offset) and those of other:
// where two outlines touch. (0, 0) when they do not cross.
Vector2 GetAverageEdgeIntersection(const Polygon& moved, Vector2 offset, const Polygon& other);

// The 1 x 1 square at the point (coordinates truncated) tested against polygon.
PolygonCollisionResult PointPolygonCollision(Vector2 point, const Polygon& polygon, Vector2 velocity);
// Tests a against the outline of `outline` as walls rather than as an area: along each edge two
// quads, one on each side, as thick as the motion across the edge (at least 1) and run past the
// edge's ends where the outline turns, are appended to `out` and tested in turn against a copy of
// a that each contact pushes out by its vector. The result's flags start set and are cleared by
// the first quad that clears them; its vector is the sum of the pushes.
PolygonCollisionResult PolygonOutlineCollision(const Polygon& a, const Polygon& outline, Vector2 velocity,
                                               std::vector<Polygon>& out);
// PolygonOutlineCollision of the 1 x 1 square at the point (coordinates truncated).
PolygonCollisionResult PointOutlineCollision(Vector2 point, const Polygon& outline, Vector2 velocity,
                                             std::vector<Polygon>& out);
// Some point, taken as a vector from the origin, is parallel to direction (|cross| below 1e-4).
bool HasPointParallelTo(Vector2 direction, const std::vector<Vector2>& points);

}  // namespace vel
