/*
 * Reports whether the flash still runs and can turn it into a constant tint of the steady colour.
 */
#include "Code/Things/Components/FlashComponent.h"

#include "Code/Helpers/MathHelpers.h"

namespace vel
{

void FlashComponent::Reset()
{
    mSteadyColor = Color(kNoSteadyColor);
    mFlash.mActive = false;
}

bool FlashComponent::IsFlashing()
{
    if (!mFlash.mActive)
        return false;
    if (mFlash.mRemaining < 0.0f)
    {
        ++mFlash.mExpiredCount;
        return false;
    }
    // A running flash clears the count, so it covers only expired calls since then.
    mFlash.mExpiredCount = 0;
    return true;
}

void FlashComponent::StartSteadyTint()
{
    mFlash.Init();
    mFlash.mColor = mSteadyColor;
    mFlash.mActive = true;
    mFlash.mSpeed = kPi;
    mFlash.mMinValue = 1.0f;
    mFlash.mMaxValue = 1.0f;
}

}  // namespace vel
