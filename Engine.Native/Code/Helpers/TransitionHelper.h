#pragma once
// TransitionHelper: moves one float from a start value to an end value over a duration, linearly,
// smooth-stepped or eased, optionally there and back within one duration (ping-pong), and can be
// retargeted in flight. Its owner embeds it, calls Update once per step with the step's seconds
// and reads GetValue. Plain data apart from the update callback; one thread.
//
// Start once, then SetTarget: a retarget continues from the current value. Progress stays in
// [0, 1]; once the time has run out the value holds the end value (in ping-pong mode the value at
// progress 1, which is back at the start). A duration of 0 gives the end value at once.
#include <functional>

namespace vel
{

class TransitionHelper
{
public:
    // phaseDegrees offsets a ping-pong by that share of a cycle (wrapped into [0, 360]). Clears the
    // ease, the flags and the callback and sets the duration scale to 1. A NaN start value is
    // reported and kept.
    void Start(float startValue, float endValue, float duration, float phaseDegrees);
    float GetValue() const;
    // Advances by dt seconds (dt / mDurationScale of the transition's own time) and then calls
    // mOnUpdate when set.
    void Update(float dt);
    // Nothing when endValue is the current end value or NaN; otherwise starts over from the
    // current value, keeping the ease, flags, phase, callback and duration scale.
    void SetTarget(float endValue, float duration);
    // SetTarget (mEndValue + delta, duration) for a delta other than 0.
    void AddToTarget(float delta, float duration);
    void SetEndValue(float value) { mEndValue = value; }

    float mEaseIn = 0.0f;
    float mEaseOut = 0.0f;
    float mOwnerValue = 0.0f;  // the owner's own; the transition never reads or sets it
    std::function<void()> mOnUpdate;
    bool mStarted = false;
    bool mPingPong = false;
    bool mOwnerFlag = false;  // the owner's own; cleared by Start, never read here
    bool mSmoothStep = false;
    float mStartValue = 0.0f;
    float mEndValue = 0.0f;
    float mDuration = 0.0f;
    float mRemaining = 0.0f;
    float mProgress = 0.0f;
    float mDurationScale = 1.0f;
    float mPhase = 0.0f;  // ping-pong offset as a fraction of a cycle, [0, 1)
};

}  // namespace vel
