/*
 * Counts mRemaining down in Update and turns it into mProgress, which GetValue maps to a value
 * without changing anything. Start sets up a run, while SetTarget restarts the countdown from the
 * value reached so far.
 */
#include "Code/Helpers/TransitionHelper.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/Interpolation.h"
#include "Code/Helpers/MathHelpers.h"

#include <cmath>

namespace vel
{
namespace
{

constexpr float kOneOverThreeSixty = 0.0027777778f;

}  // namespace

void TransitionHelper::Start(float startValue, float endValue, float duration, float phaseDegrees)
{
    mStartValue = startValue;
    mEndValue = endValue;
    mDuration = duration;
    mRemaining = duration;
    mProgress = 0.0f;
    mPhase = WrapFloat(phaseDegrees, 0.0f, 360.0f) * kOneOverThreeSixty;
    // Options set before Start are lost here, so the owner sets them afterwards.
    mPingPong = false;
    mOwnerFlag = false;
    mSmoothStep = false;
    mEaseIn = 0.0f;
    mEaseOut = 0.0f;
    mOnUpdate = nullptr;
    mDurationScale = 1.0f;
    mStarted = true;
    VEL_CHECK(!std::isnan(mStartValue), "!isnan( mStartValue ) && \"StartValue is not a number\"", nullptr);
}

float TransitionHelper::GetValue() const
{
    if (mDuration == 0.0f || std::isnan(mDuration))
        return mEndValue;
    if (mPingPong)
    {
        const float a = WrapFloat(mProgress + mPhase, 0.0f, 1.0f);
        // The second half swaps the ends, so each leg runs its own 0 to 1: 0.25 is halfway out,
        // 0.75 halfway back.
        if (a >= 0.5f)
            return Interpolate(mEndValue, mStartValue, (a - 0.5f) * 2.0f, false, mSmoothStep, mEaseIn, mEaseOut);
        return Interpolate(mStartValue, mEndValue, 2.0f * a, false, mSmoothStep, mEaseIn, mEaseOut);
    }
    return Interpolate(mStartValue, mEndValue, mProgress, false, mSmoothStep, mEaseIn, mEaseOut);
}

void TransitionHelper::Update(float dt)
{
    // A scale of 2 halves the speed: with duration 2, a dt of 1 leaves 1.5 and gives progress
    // 0.25.
    mRemaining -= dt / mDurationScale;
    // Without a duration the end has been reached; the ratio below would be 0 / 0.
    const float progress = mDuration == 0.0f ? 1.0f : 1.0f - mRemaining / mDuration;
    // Written as a negated test so that a NaN progress becomes 0.
    mProgress = !(progress > 0.0f) ? 0.0f : (progress < 1.0f ? progress : 1.0f);
    if (mOnUpdate)
        mOnUpdate();
}

void TransitionHelper::SetTarget(float endValue, float duration)
{
    if (endValue == mEndValue || std::isnan(endValue))
        return;
    // Must come before the assignments below, because GetValue reads the fields they overwrite.
    mStartValue = GetValue();
    mEndValue = endValue;
    mDuration = duration;
    mRemaining = duration;
    mProgress = 0.0f;
    VEL_CHECK(!std::isnan(mStartValue), "!isnan( mStartValue )", nullptr);
}

void TransitionHelper::AddToTarget(float delta, float duration)
{
    // The delta counts from the end value, not the current one, so repeated calls add up.
    if (delta != 0.0f)
        SetTarget(mEndValue + delta, duration);
}

}  // namespace vel
