/*
 * Starts the pan and zoom curves and samples the pan against a moving target. A start clears the
 * curve, builds its keys and then writes range and timing; the positive duration is what makes it
 * active. Once a pan curve has run out, its coordinate comes straight from the target.
 */
#include "Code/Helpers/CameraTween.h"

#include <cstring>

namespace vel
{
namespace
{

constexpr float kDefaultPanEaseIn = 0.12f;
constexpr float kDefaultPanEaseOut = 0.5f;
constexpr float kZoomEaseIn = 0.12f;
constexpr float kZoomEaseOut = 0.4f;

void StartCurve(Curve& curve, float from, float to, float startTime, float duration)
{
    curve.mFromValue = from;
    curve.mToValue = to;
    curve.mStartTime = startTime;
    curve.mDuration = duration;
}

}  // namespace

void CameraTween::StartPan(Vector2 from, Vector2 to, float startTime, float duration, float easeInTime,
                           float easeOutTime)
{
    mPanX.Clear();
    mPanY.Clear();
    // Without a duration there is no move to shape, and the ease shares below would divide by zero.
    if (!(duration > 0.0f))
        return;
    const float easeIn = easeInTime >= 0.0f ? easeInTime / duration : kDefaultPanEaseIn;
    const float easeOut = easeOutTime >= 0.0f ? easeOutTime / duration : kDefaultPanEaseOut;
    mPanX.MakeEase(easeIn, easeOut);
    mPanY.MakeEase(easeIn, easeOut);
    StartCurve(mPanX, from.x, to.x, startTime, duration);
    // A 2 s pan starts its vertical part 0.1 s late and runs it for 1.6 s, ending at 1.7 s. The
    // ease shares apply to this shorter span.
    StartCurve(mPanY, from.y, to.y, startTime + duration / 20.0f, duration * 0.8f);
}

void CameraTween::StartZoom(float from, float to, float startTime, float duration, const char* easeName)
{
    mZoom.Clear();
    if (easeName != nullptr && std::strcmp(easeName, "Ease") == 0)
        mZoom.MakeEase(kZoomEaseIn, kZoomEaseOut);
    else if (easeName != nullptr && std::strcmp(easeName, "Undershoot") == 0)
        mZoom.MakeUndershoot();
    else
        mZoom.MakeOvershoot(duration);
    StartCurve(mZoom, from, to, startTime, duration);
}

Vector2 CameraTween::EvaluatePan(float time, Vector2 target)
{
    // Set before evaluating, because a curve's last evaluation maps its end value onto mToValue
    // and then goes idle.
    mPanX.mToValue = target.x;
    mPanY.mToValue = target.y;
    const float x = mPanX.IsActive() ? mPanX.Evaluate(time) : target.x;
    const float y = mPanY.IsActive() ? mPanY.Evaluate(time) : target.y;
    return {x, y};
}

}  // namespace vel
