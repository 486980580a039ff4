/*
 * Turns one frame's time into a number of equal simulation steps plus a remainder, without keeping
 * state between calls.
 */
#include "Code/FixedStep.h"

namespace vel
{

FixedStepFrame AdvanceFixedStep(float accumulator, float dt, float step)
{
    FixedStepFrame frame;
    accumulator += dt;
    // Written so that a not-a-number accumulator fails the test and is clamped too.
    if (!(accumulator <= kMaxAccumulatedTime))
        accumulator = kMaxAccumulatedTime;

    if (step > accumulator)
    {
        if (kMinStepFraction * step > accumulator)
        {
            frame.mAccumulator = accumulator;
            return frame;
        }
        step = accumulator;
    }

    bool isLastStep = false;
    do
    {
        // Tested before the subtraction: 0.04 s at 1/60 leaves 0.0233, then 0.0067, so two steps
        // run and 0.0067 is carried over.
        isLastStep = accumulator - step < step;
        ++frame.mStepCount;
        accumulator -= step;
    } while (!isLastStep);

    frame.mStep = step;
    frame.mAccumulator = accumulator <= 0.0f ? 0.0f : accumulator;
    return frame;
}

}  // namespace vel
