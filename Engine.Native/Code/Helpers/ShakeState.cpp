/*
 * Update moves mOffset toward mTargetOffset and picks the next target on arrival; the first step
 * after Start only picks, since both begin at the centre. The speed and amplitude rates are
 * applied last, so they take effect from the following step. IsFinished reads what Update left in
 * the timer, the ending flag and the two points.
 */
#include "Code/Helpers/ShakeState.h"

#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"

namespace vel
{
namespace
{

constexpr float kEndingSpeed = 10.0f;
constexpr float kTargetDeviation = 0.7853982f;  // pi / 4

}  // namespace

void ShakeState::Reset()
{
    *this = ShakeState{};
    mResetFlag = true;
}

void ShakeState::Start(float amplitude, float speed)
{
    Reset();
    mAmplitude = amplitude;
    mAmplitudeSquared = amplitude * amplitude;
    mSpeed = speed;
    mAngle = RandomFloat(kTwoPi);
    mStarted = true;
}

void ShakeState::Update(float dt)
{
    mRemaining -= dt;
    if (mRemaining <= 0.0f && mEndRate > 0.0f)
        mEnding = true;

    if (mEnding)
    {
        mSpeed = MoveTowards(mSpeed, kEndingSpeed, mEndRate * dt);
        if (mSpeed == kEndingSpeed)
        {
            // With no amplitude the next target picked below is the centre too, so the offset
            // comes to rest where IsFinished expects it.
            mAmplitude = 0.0f;
            mTargetOffset = {0.0f, 0.0f};
        }
    }

    mOffset = MoveTowardsPoint(mOffset, mTargetOffset, mSpeed * dt);

    if (mOffset.x == mTargetOffset.x && mOffset.y == mTargetOffset.y)
    {
        // From angle 0 the next target lies between 135 and 225 degrees, or at exactly 180 with
        // mFixedAxis.
        float angle = mAngle + kPi;
        if (!mFixedAxis)
            angle += RandomFloatRange(-kTargetDeviation, kTargetDeviation);
        mAngle = WrapAngle(angle);
        mTargetOffset = PointAtAngle({0.0f, 0.0f}, mAngle, mAmplitude);
    }

    if (mSpeedRate != 0.0f)
        mSpeed += mSpeedRate * dt;
    if (mAmplitudeRate != 0.0f)
    {
        mAmplitude += mAmplitudeRate * dt;
        mAmplitudeSquared = mAmplitude * mAmplitude;
    }
}

bool ShakeState::IsFinished() const
{
    if (mEnding)
        return mTargetOffset.x == 0.0f && mTargetOffset.y == 0.0f && mOffset.x == 0.0f && mOffset.y == 0.0f;
    return mRemaining <= 0.0f;
}

}  // namespace vel
