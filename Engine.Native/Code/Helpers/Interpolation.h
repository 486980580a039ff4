#pragma once
// Scalar easing between two values over a parameter t, which is 0 at the start and 1 at the end.
// Stateless and thread-safe. Unless a function says it clamps, t outside [0, 1] extrapolates.
//
// The ease values of Ease and EaseAngle are the two inner control values of a cubic Bezier from 0
// to 1: (1/3, 2/3) is linear, small first values start slowly, large second values end slowly.
// Where a function names a wider precision, its sums are taken in double and rounded to float
// once at the end, so that results stay stable across compilers.
#include "Code/Helpers/Vector2.h"

namespace vel
{

// With easeIn > 0 or easeOut > 0: EaseAngle (isAngle) or Ease, and smoothStep is ignored.
// Otherwise SmoothStep when smoothStep is set, else a + t (b - a) without clamping.
float Interpolate(float a, float b, float t, bool isAngle, bool smoothStep, float easeIn, float easeOut);
// Hermite (a, 0, b, 0, t) with t clamped to [0, 1] (NaN counts as 0).
float SmoothStep(float a, float b, float t);
// The cubic Hermite spline through p0 and p1 with tangents m0 and m1, in double. t = 0 and t = 1
// return p0 and p1 exactly.
float Hermite(float p0, float m0, float p1, float m1, float t);
// The cubic Bezier with control values p0 to p3: each term in float, their sum in double.
float Bezier1D(float p0, float p1, float p2, float p3, float t);
// a + Bezier1D (0, easeIn, easeOut, 1, t) (b - a).
float Ease(float a, float b, float easeIn, float easeOut, float t);
// Turns from angle a toward angle b the shorter way by the eased share of their difference. The
// turned angle is not wrapped; at the end it is b as given.
float EaseAngle(float a, float b, float easeIn, float easeOut, float t);
// The Catmull-Rom spline between p1 and p2, in double.
float CatmullRom(float p0, float p1, float p2, float p3, float t);
// A power-law ease: with p0 = 0 and p3 = 1 it runs from 0 at t = 0 to 1 at t = 1 whatever the
// shape values p1 and p2.
float PowerEase(float p0, float p1, float p2, float p3, float t);
// from + (to - from) PowerEase (0, shape1, shape2, 1, t) per component, t clamped to [0, 1].
Vector2 PowerEaseVector(Vector2 from, Vector2 to, float shape1, float shape2, float t);

}  // namespace vel
