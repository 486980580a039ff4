#pragma once
// BodyTransition: one eased float channel of a body (angle, scale, a colour channel, ...): from a
// start value to an end value over a duration, linear, smooth-stepped or eased along a cubic
// Bezier, optionally there and back within the duration (ping-pong, offset by a phase), optionally
// the short way round for angles. A transition is finished when its duration is 0 or its time has
// run out; its active flag stays set after it finished (only the body's Reset clears it), so it
// keeps reporting its end value. Unlike TransitionHelper it retargets only to a new end value, and
// its copy keeps only the run (start, end, duration, time left), never the easing or callback.
#include "Code/Things/ThingCallback.h"

namespace vel
{

// What a caller passes to start a transition.
struct BodyTransitionParams
{
    float mTarget = 0.0f;
    float mStart = 0.0f;
    float mDuration = 0.0f;
    bool mSmoothStep = false;
    float mEaseIn = 0.0f;
    float mEaseOut = 0.0f;
    bool mPingPong = false;
    float mPhaseDegrees = 0.0f;
};

class BodyTransition
{
public:
    BodyTransition() = default;
    BodyTransition(const BodyTransition& other);
    BodyTransition& operator=(const BodyTransition& other);

    // A new run: the easing, flags (but shortest-arc) and callback are cleared, the speed is 1 and
    // the phase the wrapped degrees as a fraction of a cycle. A NaN start is reported and kept.
    void Start(float start, float end, float duration, float phaseDegrees);
    // Runs on from the current value to a new end value; false, changing nothing, when `end` is
    // the current end value.
    bool Retarget(float end, float duration);
    // Advances the time by dt / speed and the progress with it, then calls the step callback.
    void Update(float dt);
    float GetValueAt(float t) const;
    float GetValue() const { return GetValueAt(mProgress); }
    bool IsFinished() const { return mDuration == 0.0f || mRemaining < 0.0f; }

    float mEaseIn = 0.0f;
    float mEaseOut = 0.0f;
    ThingCallback mCallback;
    bool mActive = false;
    bool mPingPong = false;
    bool mShortestArc = false;
    bool mSmoothStep = false;
    float mStartValue = 0.0f;
    float mEndValue = 0.0f;
    float mDuration = 0.0f;
    float mRemaining = 0.0f;
    float mProgress = 0.0f;
    float mSpeed = 1.0f;
    float mPhase = 0.0f;

private:
    void CopyRun(const BodyTransition& other);
};

}  // namespace vel
