/*
 * Holds one optional shake state, which Start replaces whole and the other methods adjust or
 * query.
 */
#include "Code/Things/Components/ShakeComponent.h"

namespace vel
{

void ShakeComponent::Start(float speed, float amplitude, float duration, float axisAngle)
{
    ShakeState state;
    state.Start(amplitude, speed);
    // A negative angle means no fixed axis.
    if (axisAngle >= 0.0f)
    {
        state.mFixedAxis = true;
        state.mAngle = axisAngle;
    }
    state.mRemaining = duration;
    mState = state;
}

void ShakeComponent::SetRates(float speedRate, float amplitudeRate)
{
    // Needs only a state, even a finished one, whereas Retune needs a running shake.
    if (!mState)
        return;
    mState->mSpeedRate = speedRate;
    mState->mAmplitudeRate = amplitudeRate;
}

void ShakeComponent::Retune(float speed, float amplitude)
{
    if (!IsShaking())
        return;
    mState->mAmplitude = amplitude;
    // The stored square must change together with the amplitude.
    mState->mAmplitudeSquared = amplitude * amplitude;
    mState->mSpeed = speed;
}

bool ShakeComponent::IsShaking() const
{
    return mState && !mState->IsFinished();
}

}  // namespace vel
