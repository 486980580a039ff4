#pragma once
// The value records of the components whose value has several fields. Each record's size is its
// registered TypeSize. Chunks pack values without alignment, so a record is read from and written
// to a chunk through LoadComponentValue and StoreComponentValue (ComponentValues.h), never by
// pointer. Pointers in a record do not own what they point to.
#include "Code/Helpers/FlashState.h"

#include <cstdint>

namespace vel
{

class Animation;

// Frame range and the fractional current frame of an animation.
struct AnimFrame
{
    int32_t mStartFrame = 0;
    int32_t mEndFrame = 0;
    float mCurrentFrame = 0.0f;
};

// Slide range and the current slide of a slide show.
struct SlideFrame
{
    int32_t mFirstSlide = 0;
    int32_t mLastSlide = 0;
    int32_t mCurrentSlide = 0;
};

// Play speed from the animation's data, and an optional eased move to a target frame.
struct DataPlaySpeed
{
    float mPlaySpeed = 0.0f;        // frames per second
    float mTargetFrame = 0.0f;      // 0 or less: none
    float mEaseStartFrame = 0.0f;   // -1: no easing
    float mEaseDuration = 0.0f;     // seconds; 0 or less: no easing
    float mEaseElapsed = 0.0f;      // seconds
    float mEaseControl1 = 0.0f;     // inner control values of the easing curve
    float mEaseControl2 = 0.0f;
};

// Advances the frame by the distance the measured animation moves.
struct DistancePerFrame
{
    float mDistancePerFrame = 0.0f;
    float mLastX = 0.0f;  // last measured location
    float mLastY = 0.0f;
    Animation* mAnimation = nullptr;
};

// Turning of the animation's body angle.
struct HeadingChange
{
    float mTurnRate = 0.0f;        // radians per second
    float mTurnRateChange = 0.0f;  // radians per second squared
};

// A bob between +Amplitude and -Amplitude; Offset is added to the animation's height.
struct WobbleOffsetZ
{
    float Offset = 0.0f;     // the current offset
    float Target = 0.0f;     // the offset now moved toward
    float mSpeed = 0.0f;     // offset units per second
    float Amplitude = 0.0f;  // signed: its sign flips each time the target is reached
};

// A pulsing flash of an animation.
struct FlasherComponent
{
    Animation* mAnimation = nullptr;
    FlashState mFlashState;
};

// Offset 0, the speed, Amplitude |distance| or -|distance| on a fair draw of the calling thread's
// generator, and Target = Amplitude.
void InitWobbleOffsetZ(WobbleOffsetZ& value, float distance, float speed);

}  // namespace vel
