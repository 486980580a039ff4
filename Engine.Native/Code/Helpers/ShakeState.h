#pragma once
// ShakeState: a 2D offset that swings back and forth between points on a circle of radius
// mAmplitude around the centre, moving at mSpeed units per second. Each new target lies opposite
// the last one, turned by up to a quarter of pi either way unless mFixedAxis is set. Its owner
// embeds it, calls Update once per step with the step's seconds and applies mOffset.
//
// Lifecycle: Start, then the owner sets what it needs (mFixedAxis with mAngle, mRemaining,
// mEndRate, the rates). When mRemaining runs out a shake without an end rate is finished at once;
// one with an end rate first eases its speed to 10 and drifts back to the centre. The owner then
// calls Reset. Random angles come from the calling thread's generator.
#include "Code/Helpers/Vector2.h"

#include <cfloat>

namespace vel
{

class ShakeState
{
public:
    // Every field to zero, mRemaining to FLT_MAX (endless) and mResetFlag to true.
    void Reset();
    // Reset, then the amplitude, the speed and a random start angle in [0, 2 pi).
    void Start(float amplitude, float speed);
    void Update(float dt);
    bool IsFinished() const;

    bool mFixedAxis = false;
    bool mStarted = false;
    bool mEnding = false;
    bool mResetFlag = false;  // the owner's own; set by Reset, never read here
    float mAmplitudeSquared = 0.0f;
    float mRemaining = FLT_MAX;  // seconds
    float mAmplitude = 0.0f;
    float mSpeed = 0.0f;      // units per second
    float mSpeedRate = 0.0f;  // added to mSpeed per second
    float mAmplitudeRate = 0.0f;
    float mAngle = 0.0f;    // radians: the direction of the current target
    float mEndRate = 0.0f;  // above 0: the speed eases toward 10 at this rate once the time is over
    float mOwnerValueA = 0.0f;  // the owner's own; cleared by Reset, never read here
    float mOwnerValueB = 0.0f;  // the owner's own; cleared by Reset, never read here
    Vector2 mTargetOffset;
    Vector2 mOffset;
};

}  // namespace vel
