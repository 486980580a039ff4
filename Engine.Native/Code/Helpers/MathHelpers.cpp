#include "Code/Helpers/MathHelpers.h"

#include "Code/Helpers/FloatToInt.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace vel
{

int32_t WrapInt(int32_t value, int32_t min, int32_t max)
{
    if (min == max)
        return min;
    // Computed wide so that extreme arguments cannot overflow; the result is taken modulo 2^32.
    const int64_t v = value;
    if (value < min)
        return static_cast<int32_t>(int64_t{max} - (int64_t{min} - v) + 1);
    if (value > max)
        return static_cast<int32_t>(int64_t{min} + (v - int64_t{max}) - 1);
    return value;
}

uint64_t WrapIndex(uint64_t value, uint64_t min, uint64_t max)
{
    if (min == max)
        return min;
    if (value < min)
        return max - (min - value) + 1;
    if (value > max)
        return min + (value - max) - 1;
    return value;
}

float WrapFloat(float value, float min, float max)
{
    if (value < min)
        return max - (min - value);
    if (value > max)
        return min + (value - max);
    return value;
}

float ClampToUnit(float value)
{
    if (!(value > 0.0f))
        return 0.0f;
    return value >= 1.0f ? 1.0f : value;
}

float MoveTowards(float current, float target, float step)
{
    if (!(step < std::fabs(target - current)))
        return target;
    return current < target ? current + step : current - step;
}

Vector4 MoveTowards(Vector4 current, Vector4 target, float step)
{
    return {MoveTowards(current.x, target.x, step), MoveTowards(current.y, target.y, step),
            MoveTowards(current.z, target.z, step), MoveTowards(current.w, target.w, step)};
}

Vector2 MoveTowardsPoint(Vector2 current, Vector2 target, float distance)
{
    const Vector2 delta = target - current;
    if (delta.x == 0.0f && delta.y == 0.0f)
        return target;
    const Vector2 step = delta * (1.0f / Vector2Length(delta)) * distance;
    if (Vector2LengthSquared(delta) >= Vector2LengthSquared(step))
        return current + step;
    return target;
}

bool IsWithinDistance(Vector2 a, Vector2 b, float distance, float* outDistanceSquared)
{
    const float squared = Vector2LengthSquared(b - a);
    if (outDistanceSquared)
        *outDistanceSquared = squared;
    return squared < distance * distance;
}

Vector2 SignedSquare(Vector2 v)
{
    return {v.x * std::fabs(v.x), v.y * std::fabs(v.y)};
}

bool ApproximatelyEqual(float a, float b, float tolerance)
{
    // The smallest positive denormals up to the one of bit pattern 8 count as equal to nothing.
    constexpr uint32_t kFloorBits = 8;
    const float floor = std::bit_cast<float>(kFloorBits);
    const float difference = static_cast<float>(std::fabs(static_cast<double>(a) - static_cast<double>(b)));
    if (difference <= floor)
        return true;
    return difference <= std::max(std::fabs(a), std::fabs(b)) * tolerance;
}

float WrapAngle(float a)
{
    return a - kTwoPi * std::floor(a / kTwoPi);
}

float WrapDegrees(float degrees)
{
    return degrees - 360.0f * std::floor(degrees / 360.0f);
}

float WrappedAtan2(float y, float x)
{
    return WrapAngle(std::atan2(y, x));
}

float AngleTo(Vector2 from, Vector2 to)
{
    return WrappedAtan2(-(to.y - from.y), to.x - from.x);
}

Vector2 DirectionFromAngle(float a)
{
    return {std::cos(a), -std::sin(a)};
}

Vector2 PointAtAngle(Vector2 origin, float a, float distance)
{
    return {origin.x + std::cos(a) * distance, origin.y + -std::sin(a) * distance};
}

Vector2 RotateVector(Vector2 v, float a)
{
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector2 TransformPoint(Vector2 v, float a, float scale, Vector2 offset)
{
    return RotateVector(v, a) * scale + offset;
}

Vector2 FlipVectorY(Vector2 v)
{
    if (v.x == 0.0f && v.y == 0.0f)
        return v;
    return PointAtAngle({0.0f, 0.0f}, AngleTo({0.0f, 0.0f}, {v.x, -v.y}), Vector2Length(v));
}

float AngleDifference(float a, float b)
{
    const float d = std::fabs(WrapAngle(a) - WrapAngle(b));
    const float other = kTwoPi - d;
    return other < d ? other : d;
}

bool IsAngleOutsideRange(float start, float end, float angle)
{
    const float s = WrapAngle(start);
    const float e = WrapAngle(end);
    bool inside;
    if (s <= e)
        inside = angle >= s && angle <= e;
    else
        inside = (angle >= s && angle < kTwoPi) || (angle >= 0.0f && angle <= e);
    return !inside;
}

float RotateTowards(float current, float target, float maxStep)
{
    const float w = WrapAngle(current);
    if (AngleDifference(w, target) <= maxStep)
        return target;
    const float diff = target - w;
    bool positive;
    if (std::fabs(diff) < kPi)
        positive = diff > 0.0f;
    else
        positive = diff < 0.0f;  // the shorter way runs through 0
    return positive ? w + maxStep : w - maxStep;
}

float IsoProjectAngle(float a)
{
    return WrappedAtan2(std::sin(a) * kOneOverSqrt5, std::cos(a) * kTwoOverSqrt5);
}

float IsoUnprojectAngle(float a)
{
    // Half-degree steps: 114.5916 = 2 * 180 / pi.
    int32_t index = TruncateToInt32(a * 114.5916f + 0.5f) % kIsoUnprojectAngleCount;
    if (index < 0)
        index += kIsoUnprojectAngleCount;
    return kIsoUnprojectAngles[index];
}

float IsoScaleLength(float length, float a)
{
    return length * (1.0f + std::fabs(std::sin(a)) * (0.65f - 1.0f));
}

}  // namespace vel
