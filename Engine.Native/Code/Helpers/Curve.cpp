/*
 * Builds keyframe shapes and samples them. Evaluate turns world time into progress, EvaluateAt
 * finds the segment through the mSegment cursor, EvaluateSegment blends the keys around it, and
 * Evaluate maps the result onto the value range. The Make functions reset the cursor along with
 * the keys, since one left from older keys would start the search too late. They leave the timing
 * alone, so the curve becomes active only when its owner sets a positive mDuration.
 */
#include "Code/Helpers/Curve.h"

#include "Code/Helpers/Interpolation.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"

namespace vel
{
namespace
{

constexpr float kFlatHandleAngle = 90.0f;

CurveKey MakeBezierKey(float value, float time, float angleDegrees, float inLength, float outLength)
{
    CurveKey key;
    key.value = value;
    key.time = time;
    key.kind = CurveKeyKind::Bezier;
    key.SetHandles(angleDegrees, inLength, outLength);
    return key;
}

}  // namespace

void CurveKey::SetHandles(float angleDegrees, float inLength, float outLength)
{
    const float theta = (angleDegrees + 180.0f) * kPi / 180.0f;
    const Vector2 direction = DirectionFromAngle(theta);
    // Value is x and time is y, which is why EvaluateSegment reads only a handle's x.
    const Vector2 point{value, time};
    inHandle = point - direction * inLength;
    outHandle = point + direction * outLength;
}

// The other handle gets length 0 and so lies on the key itself; this suits first and last keys,
// which have a segment on one side only.
CurveKey MakeCurveKey(float value, float time, float angleDegrees, float length, bool lengthIsOut)
{
    return lengthIsOut ? MakeBezierKey(value, time, angleDegrees, 0.0f, length)
                       : MakeBezierKey(value, time, angleDegrees, length, 0.0f);
}

float Jitter(float centre, float spread)
{
    return RandomFloatRange(centre - spread, centre + spread);
}

float Curve::GetProgress(float time) const
{
    if (!(mDuration > 0.0f))
        return 1.0f;
    const float x = (time - mStartTime) / mDuration;
    if (!(x > 0.0f))
        return 0.0f;
    return x < 1.0f ? x : 1.0f;
}

float Curve::Evaluate(float time)
{
    const float x = GetProgress(time);
    float v;
    if (x >= 1.0f)
    {
        // Read before Clear empties the keys. Without keys the index wraps to the largest uint64_t
        // and GetKey answers its default, whose value 0 maps to mFromValue.
        v = GetKey(mKeys.size() - 1).value;
        Clear();
    }
    else
    {
        v = EvaluateAt(x);
    }
    return v * (mToValue - mFromValue) + mFromValue;
}

float Curve::EvaluateAt(float x)
{
    const uint64_t count = mKeys.size();
    if (count < 2)
        return count == 1 ? mKeys[0].value : 0.0f;

    uint64_t i = mSegment < count - 1 ? mSegment : count - 2;
    // Stops at the last segment. With key times 0, 0.65, 0.82 and 1, x = 0.7 moves from segment 0
    // to 1, where t is 0.05 / 0.17, about 0.29.
    while (i + 2 < count && x > mKeys[i + 1].time)
        ++i;
    mSegment = i;
    return EvaluateSegment(i, x);
}

float Curve::EvaluateSegment(uint64_t i, float x) const
{
    const uint64_t count = mKeys.size();
    const CurveKey& from = mKeys[i];
    const CurveKey& to = mKeys[i + 1];
    const float t = (x - from.time) / (to.time - from.time);
    switch (from.kind)
    {
    case CurveKeyKind::CatmullRom:
    {
        // At either end of the key list the segment's own end value stands in for the absent
        // neighbour.
        const float before = mKeys[i > 0 ? i - 1 : 0].value;
        const float after = i + 2 < count ? mKeys[i + 2].value : to.value;
        return CatmullRom(before, from.value, to.value, after, t);
    }
    case CurveKeyKind::Bezier:
    {
        const float p2 = to.kind == CurveKeyKind::Bezier ? to.inHandle.x : to.value;
        return Bezier1D(from.value, from.outHandle.x, p2, to.value, t);
    }
    default:
        return from.value + t * (to.value - from.value);
    }
}

CurveKey Curve::GetKey(uint64_t index) const
{
    if (index < mKeys.size())
        return mKeys[index];
    return CurveKey{};
}

void Curve::MakeEase(float easeIn, float easeOut)
{
    const float a = easeIn;
    const float b = easeOut;
    mKeys.clear();
    mSegment = 0;
    // Drawn in this order so that a seeded generator gives the same curve every run.
    const float valueA = Jitter(0.1f * a, 0.04f * a);
    const float timeA = Jitter(a, 0.06f * a);
    const float valueB = Jitter(1.0f - 0.25f * b, 0.04f * b);
    const float timeB = Jitter(1.0f - b, 0.06f * b);
    mKeys.push_back(MakeCurveKey(0.0f, 0.0f, kFlatHandleAngle, 0.3f, true));
    // All four draws are made even when a key is dropped. An ease of 0 would put its key on the
    // first or last one, leaving a zero-length segment to divide by.
    if (timeA > 0.0f)
        mKeys.push_back(MakeBezierKey(valueA, timeA, 95.0f + 50.0f * a, 0.6f * a, 0.2f));
    if (timeB < 1.0f)
        mKeys.push_back(MakeBezierKey(valueB, timeB, 95.0f + 50.0f * b, 0.2f, 0.5f * b));
    mKeys.push_back(MakeCurveKey(1.0f, 1.0f, kFlatHandleAngle, 0.1f, false));
}

void Curve::MakeUndershoot()
{
    mKeys.clear();
    mSegment = 0;
    mKeys.push_back(MakeCurveKey(0.0f, 0.0f, kFlatHandleAngle, 0.1f, true));
    mKeys.push_back(MakeBezierKey(0.95f, 0.65f, 100.0f, 0.3f, 0.03f));
    mKeys.push_back(MakeBezierKey(0.99f, 0.82f, 100.0f, 0.03f, 0.03f));
    mKeys.push_back(MakeCurveKey(1.0f, 1.0f, kFlatHandleAngle, 0.2f, false));
}

void Curve::MakeOvershoot(float duration)
{
    // A zero or negative duration takes the end of the clamp that 1 / duration would reach,
    // without dividing by zero.
    float k;
    if (duration > 0.0f)
    {
        // At 1 s or less k is 1 and the peak comes at 0.6 of the move; 2 s gives k = 0.5, a peak
        // at 0.8 and the return to 1 at 0.91.
        k = 1.0f / duration;
        k = k < 0.1f ? 0.1f : (k > 1.0f ? 1.0f : k);
    }
    else
    {
        k = duration == 0.0f ? 1.0f : 0.1f;
    }
    mKeys.clear();
    mSegment = 0;
    mKeys.push_back(MakeCurveKey(0.0f, 0.0f, kFlatHandleAngle, 0.1f, true));
    mKeys.push_back(MakeBezierKey(1.02f, 1.0f - 0.4f * k, 90.0f, 0.3f, 0.08f * k));
    mKeys.push_back(MakeBezierKey(1.0f, 1.0f - 0.18f * k, 85.0f, 0.08f * k, 0.16f * k));
    mKeys.push_back(MakeCurveKey(1.0f, 1.0f, kFlatHandleAngle, 0.05f, false));
}

void Curve::Clear()
{
    // The range and start time stay, so Evaluate can still map its last value after this call.
    mDuration = 0.0f;
    mKeys.clear();
    mSegment = 0;
}

}  // namespace vel
