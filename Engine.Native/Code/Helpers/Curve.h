#pragma once
// Curve: a keyframe curve over normalised time 0 to 1, whose segments are linear, Catmull-Rom or
// Bezier, mapped onto a value range and a span of world time. The camera moves along such curves;
// three generators build ease, undershoot and overshoot shapes with small random variations drawn
// from the calling thread's generator, so that no two moves look the same.
//
// Lifecycle: a curve is idle while mDuration <= 0. Its owner builds the keys (a Make function),
// sets mFromValue, mToValue, mStartTime and a positive mDuration, and calls Evaluate with
// non-decreasing times: the segment cursor only moves forward. The first evaluation at or past the
// end returns the last key's value mapped onto the range and leaves the curve idle and empty.
//
// Handles are (value, time) pairs; only their value coordinate shapes the curve, the time
// coordinate places them in the debug graph.
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <vector>

namespace vel
{

enum class CurveKeyKind : uint8_t
{
    Linear = 0,
    CatmullRom = 1,
    Bezier = 2,
};

struct CurveKey
{
    float value = 0.0f;
    float time = 0.0f;
    CurveKeyKind kind = CurveKeyKind::CatmullRom;  // of the segment that starts here; unknown values are linear
    Vector2 inHandle;
    Vector2 outHandle;

    // Handles along the direction of angleDegrees + 180 (screen convention): 90 gives flat handles,
    // inLength before the key in time and outLength after it.
    void SetHandles(float angleDegrees, float inLength, float outLength);
};

// A Bezier key with only its out handle (lengthIsOut) or only its in handle.
CurveKey MakeCurveKey(float value, float time, float angleDegrees, float length, bool lengthIsOut);
// A uniform draw in [centre - spread, centre + spread] from the calling thread's generator.
float Jitter(float centre, float spread);

class Curve
{
public:
    // (time - mStartTime) / mDuration clamped to [0, 1]; 1 for an idle curve.
    float GetProgress(float time) const;
    // The curve's value at a world time, mapped onto [mFromValue, mToValue] (see the top).
    float Evaluate(float time);
    // The unmapped value at normalised time x. Moves the segment cursor forward; a curve with fewer
    // than two keys gives its one key's value, or 0 without keys.
    float EvaluateAt(float x);
    // A copy of the key, or the default key (0, 0, CatmullRom, zero handles) past the end.
    CurveKey GetKey(uint64_t index) const;
    uint64_t GetKeyCount() const { return mKeys.size(); }
    bool IsActive() const { return mDuration > 0.0f; }

    // Replace the keys and reset the cursor; the range and the timing stay with the owner.
    void MakeEase(float easeIn, float easeOut);
    void MakeUndershoot();
    // Shorter moves (duration in seconds) peak 2 % past the target earlier.
    void MakeOvershoot(float duration);
    // Empties the keys and makes the curve idle.
    void Clear();

    // Draws the curve as a graph in the top right corner of the design area through the draw
    // manager; nothing while the curve is idle. The label, when not empty, is drawn beside it.
    // Defined with the debug views (Debug/CurveDebugDraw.cpp).
    void DrawDebug(Color colour, const char* label) const;

    // The value of segment i (keys i and i + 1, both present) at normalised time x.
    float EvaluateSegment(uint64_t i, float x) const;

    std::vector<CurveKey> mKeys;
    uint64_t mSegment = 0;  // the segment used last: a forward-only search cursor
    float mFromValue = 0.0f;
    float mToValue = 0.0f;
    float mStartTime = 0.0f;
    float mDuration = 0.0f;  // seconds; 0 or less means idle
};

}  // namespace vel
