/*
 * Evaluates the easing curves as plain polynomials and powers of t, with no state kept between
 * calls. Interpolate picks one curve from its flags. SmoothStep runs through Hermite, while Ease
 * and EaseAngle first turn t into a share with Bezier1D and then apply it to the values or to an
 * angle. PowerEaseVector does the same for two components with PowerEase.
 */
#include "Code/Helpers/Interpolation.h"

#include "Code/Helpers/MathHelpers.h"

#include <cmath>

namespace vel
{
namespace
{

constexpr double kPowerEaseOuter = 5.2;
constexpr double kPowerEaseInner = 2.57;

// NaN counts as the lower end.
float ClampUnit(float t)
{
    // Negated so that NaN, which fails the comparison, ends here; a test for t <= 0 would let it
    // through to the next line, which would answer 1.
    if (!(t > 0.0f))
        return 0.0f;
    return t < 1.0f ? t : 1.0f;
}

}  // namespace

float Interpolate(float a, float b, float t, bool isAngle, bool smoothStep, float easeIn, float easeOut)
{
    if (easeIn > 0.0f || easeOut > 0.0f)
        return isAngle ? EaseAngle(a, b, easeIn, easeOut, t) : Ease(a, b, easeIn, easeOut, t);
    if (smoothStep)
        return SmoothStep(a, b, t);
    return a + t * (b - a);
}

float SmoothStep(float a, float b, float t)
{
    return Hermite(a, 0.0f, b, 0.0f, ClampUnit(t));
}

float Hermite(float p0, float m0, float p1, float m1, float t)
{
    if (t == 0.0f)
        return p0;
    if (t == 1.0f)
        return p1;
    const double t1 = t;
    const double t2 = t1 * t1;
    const double t3 = t2 * t1;
    const double a = p0, b = p1, ma = m0, mb = m1;
    // With a = 0, b = 1, flat tangents and t = 0.25 this is -2 * 0.015625 + 3 * 0.0625 = 0.15625.
    return static_cast<float>(t3 * (2.0 * a - 2.0 * b + mb + ma) + t2 * (3.0 * b - 3.0 * a - 2.0 * ma - mb) +
                              ma * t1 + a);
}

float Bezier1D(float p0, float p1, float p2, float p3, float t)
{
    const float u = 1.0f - t;
    const float term0 = p0 * u * u * u;
    const float term1 = 3.0f * p1 * t * u * u;
    const float term2 = 3.0f * p2 * t * t * u;
    const float term3 = p3 * t * t * t;
    return static_cast<float>(static_cast<double>(term0) + term1 + term2 + term3);
}

float Ease(float a, float b, float easeIn, float easeOut, float t)
{
    const float s = Bezier1D(0.0f, easeIn, easeOut, 1.0f, t);
    return a + s * (b - a);
}

float EaseAngle(float a, float b, float easeIn, float easeOut, float t)
{
    const float s = Bezier1D(0.0f, easeIn, easeOut, 1.0f, t);
    return RotateTowards(a, b, AngleDifference(a, b) * s);
}

float CatmullRom(float p0, float p1, float p2, float p3, float t)
{
    const double t1 = t;
    const double t2 = t1 * t1;
    const double t3 = t2 * t1;
    const double a = p0, b = p1, c = p2, d = p3;
    return static_cast<float>(0.5 * (2.0 * b + (c - a) * t1 + (2.0 * a - 5.0 * b + 4.0 * c - d) * t2 +
                                     (3.0 * b - a - 3.0 * c + d) * t3));
}

float PowerEase(float p0, float p1, float p2, float p3, float t)
{
    const float u = 1.0f - t;
    const double uOuter = std::pow(static_cast<double>(u), kPowerEaseOuter);
    const double uInner = std::pow(static_cast<double>(u), kPowerEaseInner);
    const double tInner = std::pow(static_cast<double>(t), kPowerEaseInner);
    // At t = 0 only the p3 term is left and at t = 1 only p0, so with p3 = 1 and p0 = 0 the sum
    // falls from 1 to 0 and the subtraction below makes it rise.
    const double sum = p0 * (1.0 - uOuter) + kPowerEaseOuter * p1 * u * tInner + kPowerEaseOuter * p2 * uInner * t +
                       p3 * uOuter;
    return static_cast<float>(1.0 - sum);
}

Vector2 PowerEaseVector(Vector2 from, Vector2 to, float shape1, float shape2, float t)
{
    // Without the clamp t or 1 - t could be negative, and pow of a negative base with a fractional
    // exponent is NaN.
    const float s = PowerEase(0.0f, shape1, shape2, 1.0f, ClampUnit(t));
    return {from.x + (to.x - from.x) * s, from.y + (to.y - from.y) * s};
}

}  // namespace vel
