/*
 * Advances a pulsing or fixed value by time steps and decides when it expires. Update moves the
 * phase and the fixed value first, then compares GetValue with the previous step's value to detect
 * a finished cycle.
 */
#include "Code/Helpers/FlashState.h"

#include "Code/Helpers/MathHelpers.h"

#include <cmath>

namespace vel
{
namespace
{

constexpr float kExpired = -1.0f;

}  // namespace

void FlashState::Init()
{
    *this = FlashState{};
    mInitFlag = true;
}

void FlashState::Update(float dt)
{
    mRemaining -= dt;
    mPhase += dt * mSpeed;

    // A fixed value expires on the update after it reaches its target, and only in one-cycle mode.
    if (mFixedValue != mFixedTarget)
        mFixedValue = MoveTowards(mFixedValue, mFixedTarget, dt * mSpeed);
    else if (mFixedValue > 0.0f && mExpireAfterCycle)
        mRemaining = kExpired;

    const float v = GetValue();
    mRising = v > mLastValue;
    // Turning upward again after the way down: one whole cycle (minimum, maximum, minimum) is over.
    if (mExpireAfterCycle && !mWasRising && mRising)
        mRemaining = kExpired;
    mLastValue = v;
    mWasRising = mRising;
}

float FlashState::GetValue() const
{
    if (mFixedValue >= 0.0f)
        return mFixedValue;
    // The sine is mapped from [-1, 1] to [0, 1]; phase -pi/4 gives -1 and so mMinValue.
    return mMinValue + (0.5f * std::sin(2.0f * mPhase) + 0.5f) * (mMaxValue - mMinValue);
}

FlashState& CopyFlashState(FlashState& destination, const FlashState& source)
{
    // The run's fields take their start values.
    const FlashState start;
    destination = source;
    destination.mExpireAfterCycle = start.mExpireAfterCycle;
    destination.mFixedValue = start.mFixedValue;
    destination.mFixedTarget = start.mFixedTarget;
    destination.mPhase = start.mPhase;
    return destination;
}

}  // namespace vel
