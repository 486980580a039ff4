/*
 * Moves one float channel from a start value to an end value. Start and Retarget set up a run,
 * Update turns the time left into a progress between 0 and 1, and GetValueAt maps a progress to a
 * value without changing any state. Start clears easing, smooth-step, ping-pong and callback, so a
 * caller has to set those after it.
 */
#include "Code/Things/Components/BodyTransition.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/Interpolation.h"
#include "Code/Helpers/MathHelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vel
{
namespace
{

constexpr float kFullCycleDegrees = 360.0f;
constexpr float kCyclePerDegree = 0.0027777778f;

}  // namespace

BodyTransition::BodyTransition(const BodyTransition& other)
{
    CopyRun(other);
}

BodyTransition& BodyTransition::operator=(const BodyTransition& other)
{
    if (this != &other)
    {
        // CopyRun leaves these fields alone, so they go back to their defaults here and assignment
        // ends in the same state as copy construction.
        mEaseIn = 0.0f;
        mEaseOut = 0.0f;
        mCallback.Clear();
        mPingPong = false;
        mShortestArc = false;
        mSmoothStep = false;
        mProgress = 0.0f;
        mSpeed = 1.0f;
        mPhase = 0.0f;
        CopyRun(other);
    }
    return *this;
}

void BodyTransition::CopyRun(const BodyTransition& other)
{
    mActive = other.mActive;
    mStartValue = other.mStartValue;
    mEndValue = other.mEndValue;
    mDuration = other.mDuration;
    mRemaining = other.mRemaining;
}

void BodyTransition::Start(float start, float end, float duration, float phaseDegrees)
{
    mStartValue = start;
    mEndValue = end;
    mDuration = duration;
    mRemaining = duration;
    mProgress = 0.0f;
    // 450 degrees wrap to 90 and are stored as 0.25 of a cycle.
    mPhase = WrapFloat(phaseDegrees, 0.0f, kFullCycleDegrees) * kCyclePerDegree;
    mPingPong = false;
    mSmoothStep = false;
    mEaseIn = 0.0f;
    mEaseOut = 0.0f;
    mCallback.Clear();
    mSpeed = 1.0f;
    mActive = true;
    VEL_CHECK(!std::isnan(mStartValue), "!isnan( mStartValue ) && \"StartValue is not a number\"", nullptr);
}

bool BodyTransition::Retarget(float end, float duration)
{
    if (end == mEndValue)
        return false;
    // Must come first: GetValueAt still needs the old end value, duration and progress.
    mStartValue = GetValueAt(mProgress);
    mEndValue = end;
    mDuration = duration;
    mRemaining = duration;
    mProgress = 0.0f;
    VEL_CHECK(!std::isnan(mStartValue), "!isnan( mStartValue )", nullptr);
    return true;
}

void BodyTransition::Update(float dt)
{
    // A higher speed value slows the run: at 2, a dt of 0.5 takes off only 0.25.
    mRemaining -= dt / mSpeed;
    // A run without duration is complete (the division would give no number).
    mProgress = mDuration != 0.0f ? std::clamp(1.0f - mRemaining / mDuration, 0.0f, 1.0f) : 1.0f;
    mCallback();
}

float BodyTransition::GetValueAt(float t) const
{
    if (mDuration == 0.0f)
        return mEndValue;
    float from = mStartValue;
    float to = mEndValue;
    if (mPingPong)
    {
        // The first half runs there, the second back: a shifted t of 0.75 is halfway from end to
        // start.
        t = WrapFloat(t + mPhase, 0.0f, 1.0f);
        if (t >= 0.5f)
        {
            t = (t - 0.5f) * 2.0f;
            std::swap(from, to);
        }
        else
        {
            t *= 2.0f;
        }
    }
    return Interpolate(from, to, t, mShortestArc, mSmoothStep, mEaseIn, mEaseOut);
}

}  // namespace vel
