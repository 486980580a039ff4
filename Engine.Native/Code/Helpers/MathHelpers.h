#pragma once
// Stateless number and angle helpers: wrapping into ranges, stepping toward a target, angle
// arithmetic in the view's screen convention, and the isometric angle projection.
//
// Angles are radians in 32-bit floats; a wrapped angle lies in [0, 2pi). The view's y axis points
// down the screen, so the direction of angle a is (cos a, -sin a): 0 points right, pi/2 points up
// the screen. RotateVector is the exception and rotates with the plain mathematical formula.
// "Once" below means a value is moved by one range width at most; a value further out stays out.
#include "Code/Helpers/Vector2.h"
#include "Code/Helpers/Vector4.h"

#include <cstdint>

namespace vel
{

// The nearest single-precision values.
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kTwoOverSqrt5 = 0.8944272f;
constexpr float kOneOverSqrt5 = 0.4472136f;

constexpr int kIsoUnprojectAngleCount = 720;
// Entry i is the angle whose IsoProjectAngle is i half degrees, to seven significant digits.
extern const float kIsoUnprojectAngles[kIsoUnprojectAngleCount];

// min == max gives min; below min wraps to max - (min - value) + 1, above max to
// min + (value - max) - 1. Once.
int32_t WrapInt(int32_t value, int32_t min, int32_t max);
// WrapInt in unsigned arithmetic, for moving a cursor over the indices 0 to count - 1.
uint64_t WrapIndex(uint64_t value, uint64_t min, uint64_t max);
// min and max are the same point: below min gives max - (min - value), above max
// min + (value - max). Once.
float WrapFloat(float value, float min, float max);

// The value in [0, 1]: one not above 0 (NaN included) gives 0, then 1 or more gives 1.
float ClampToUnit(float value);

// Steps current toward target by step, never past it; a step that reaches (or a NaN difference)
// gives target exactly.
float MoveTowards(float current, float target, float step);
Vector4 MoveTowards(Vector4 current, Vector4 target, float step);
// Moves current toward target by distance along the straight line, never past it.
Vector2 MoveTowardsPoint(Vector2 current, Vector2 target, float distance);
// |b - a|^2 < distance^2 (strict); the squared distance is written when asked for.
bool IsWithinDistance(Vector2 a, Vector2 b, float distance, float* outDistanceSquared = nullptr);
// (x * |x|, y * |y|).
Vector2 SignedSquare(Vector2 v);

// |a - b| (taken in double, rounded to float) is at most the denormal of bit pattern 8, or at most
// max(|a|, |b|) * tolerance: relative to the larger magnitude, so against 0 only the floor holds.
bool ApproximatelyEqual(float a, float b, float tolerance);

// a - 2pi floor(a / 2pi) in float. A tiny negative angle rounds up to exactly 2pi.
float WrapAngle(float a);
float WrapDegrees(float degrees);
float WrappedAtan2(float y, float x);
// The screen angle from one point to another.
float AngleTo(Vector2 from, Vector2 to);
Vector2 DirectionFromAngle(float a);
Vector2 PointAtAngle(Vector2 origin, float a, float distance);
// (x cos a - y sin a, x sin a + y cos a).
Vector2 RotateVector(Vector2 v, float a);
Vector2 TransformPoint(Vector2 v, float a, float scale, Vector2 offset);
// (x, -y) up to rounding, built through the angle and length; (0, 0) stays (0, 0).
Vector2 FlipVectorY(Vector2 v);
// The unsigned difference of two angles, in [0, pi].
float AngleDifference(float a, float b);
// True when angle lies outside [start, end] (wrapped; the range may wrap through 0; both ends
// count as inside). The angle itself must already be wrapped.
bool IsAngleOutsideRange(float start, float end, float angle);
// Turns current toward target by at most maxStep the shorter way; the turned result is not
// wrapped, and a target within reach is returned unchanged.
float RotateTowards(float current, float target, float maxStep);

// The angle of direction a after the view's 2:1 vertical flattening.
float IsoProjectAngle(float a);
// The inverse of IsoProjectAngle to within half a degree, by table lookup.
float IsoUnprojectAngle(float a);
// Full length at 0 and pi, 0.65 of it straight up or down the screen.
float IsoScaleLength(float length, float a);

}  // namespace vel
