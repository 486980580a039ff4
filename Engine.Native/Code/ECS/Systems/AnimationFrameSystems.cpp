/*
 * Turns countdowns, frames, slides, fractions, time and distance into an entity's playing
 * position, one source per system. The fraction systems and CustomUpdateSystem compute their
 * result afresh from the current values, while the play speed and distance systems mostly advance
 * the frame already stored. What must last between steps is kept in the components, such as the
 * elapsed ease time and the last measured location. The camera system instead reads two locations
 * held by the system itself, which have to be set before its updates run.
 */
#include "Code/ECS/Systems/AnimationFrameSystems.h"

#include "Code/Helpers/Interpolation.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"

#include <cmath>

namespace vel
{

namespace
{

// A distance per frame that is not above 0 would push the frame to infinity: no advance then.
void AdvanceByDistance(AnimFrame& frame, float distance, float distancePerFrame)
{
    // A NaN distance per frame fails this comparison too, so the frame stays put.
    if (distancePerFrame > 0.0f)
        frame.mCurrentFrame += distance / distancePerFrame;
}

}  // namespace

AnimationFractionFromDurationSystem::AnimationFractionFromDurationSystem(EntityManager* entityManager)
    : IndependentSystem3(entityManager, "AnimationFractionFromDurationSystem")
{
}

// With 2 left of a duration of 8 the fraction is 1 - 0.25 = 0.75. When both are 0 the division
// gives NaN, which the clamp turns into 0.
void AnimationFractionFromDurationSystem::Update(float* fraction, float* remaining, float* duration)
{
    *fraction = ClampToUnit(1.0f - *remaining / *duration);
}

AnimationFractionFromFrameSystem::AnimationFractionFromFrameSystem(EntityManager* entityManager)
    : IndependentSystem2(entityManager, "AnimationFractionFromFrameSystem", ExcludeComponent(ComponentManager::Duration))
{
}

void AnimationFractionFromFrameSystem::Update(float* fraction, AnimFrame* frame)
{
    // The current frame counts as done: in frames 10 to 19, frame 14 gives 5 / 10 = 0.5, and the
    // start frame gives 0.1 rather than 0.
    const float done = frame->mCurrentFrame - static_cast<float>(frame->mStartFrame) + 1.0f;
    const int32_t length = frame->mEndFrame - frame->mStartFrame + 1;
    *fraction = ClampToUnit(done / static_cast<float>(length));
}

AnimationFractionFromSlideSystem::AnimationFractionFromSlideSystem(EntityManager* entityManager)
    : IndependentSystem2(entityManager, "AnimationFractionFromSlideSystem", ExcludeComponent(ComponentManager::Duration))
{
}

void AnimationFractionFromSlideSystem::Update(float* fraction, SlideFrame* slide)
{
    // Both ends are inclusive, so a range of one slide gives 1 / 1 and is complete at once.
    const int32_t done = slide->mCurrentSlide - slide->mFirstSlide + 1;
    const int32_t length = slide->mLastSlide - slide->mFirstSlide + 1;
    *fraction = ClampToUnit(static_cast<float>(done) / static_cast<float>(length));
}

CustomUpdateSystem::CustomUpdateSystem(EntityManager* entityManager)
    : IndependentSystem3(entityManager, "CustomUpdateSystem",
                         {ExcludeComponent(ComponentManager::DataPlaySpeed),
                          ExcludeComponent(ComponentManager::DistancePerFrame),
                          ExcludeComponent(ComponentManager::CameraDistancePerFrame)})
{
}

void CustomUpdateSystem::Update(float* fraction, float* backwards, AnimFrame* frame)
{
    // A NaN PlayBackwards compares unequal to 0 but counts as forwards.
    const bool playBackwards = *backwards != 0.0f && !std::isnan(*backwards);
    // Backwards mirrors the fraction: for frames 10 to 20 at 0.25, x is 0.75 and the frame becomes
    // 17.5.
    const float x = playBackwards ? 1.0f - *fraction : *fraction;
    const float start = static_cast<float>(frame->mStartFrame);
    const float end = static_cast<float>(frame->mEndFrame);
    frame->mCurrentFrame = start + x * (end - start);
}

PlaySpeedUpdateSystem::PlaySpeedUpdateSystem(EntityManager* entityManager)
    : TimeDependentJobSystem(entityManager, "PlaySpeedUpdateSystem")
{
}

void PlaySpeedUpdateSystem::Update(DataPlaySpeed* speed, float* multiplier, float* backwards, AnimFrame* frame, float dt)
{
    // A start frame of -1 means no ease is set, even when a duration is.
    if (speed->mEaseDuration > 0.0f && speed->mEaseStartFrame != -1.0f)
    {
        // Evaluated before the elapsed time grows, so the first step shows the start.
        const float t = ClampToUnit(speed->mEaseElapsed / speed->mEaseDuration);
        frame->mCurrentFrame =
            Ease(speed->mEaseStartFrame, speed->mTargetFrame, speed->mEaseControl1, speed->mEaseControl2, t);
        speed->mEaseElapsed += dt;
        // An ease replaces normal play, so speed, multiplier and direction have no effect. Nothing
        // here ends it: once the elapsed time passes the duration, t stays at 1.
        return;
    }
    // Speed 30 with multiplier 0.5 and a dt of 0.1 gives a step of 1.5 frames. A target above 0
    // takes precedence over the direction flag.
    const float step = speed->mPlaySpeed * *multiplier * dt;
    if (speed->mTargetFrame > 0.0f)
        frame->mCurrentFrame = MoveTowards(frame->mCurrentFrame, speed->mTargetFrame, step);
    else if (*backwards != 0.0f)
        frame->mCurrentFrame -= step;
    else
        frame->mCurrentFrame += step;
}

DistanceUpdateSystem::DistanceUpdateSystem(EntityManager* entityManager)
    : IndependentSystem2(entityManager, "DistanceUpdateSystem")
{
}

void DistanceUpdateSystem::Update(DistancePerFrame* distance, AnimFrame* frame)
{
    const Vector2 location = distance->mAnimation->GetLocation();
    // A stored (0, 0) stands for no measurement yet.
    Vector2 last{distance->mLastX, distance->mLastY};
    // A first measurement moves nothing.
    if (last.x == 0.0f && last.y == 0.0f)
        last = location;
    // Moving from (1, 1) to (4, 5) covers 5 units, which at 2.5 per frame advances the frame by 2.
    AdvanceByDistance(*frame, std::sqrt(Vector2LengthSquared(location - last)), distance->mDistancePerFrame);
    // Stored even when the frame did not advance, so the next step measures only the movement
    // since this one.
    distance->mLastX = location.x;
    distance->mLastY = location.y;
}

CameraDistanceUpdateSystem::CameraDistanceUpdateSystem(EntityManager* entityManager)
    : IndependentSystem2(entityManager, "CameraDistanceUpdateSystem")
{
}

void CameraDistanceUpdateSystem::Update(float* distancePerFrame, AnimFrame* frame)
{
    // The length of the move is never negative, so camera travel in either direction plays the
    // animation forwards.
    const float moved = std::sqrt(Vector2LengthSquared(mCurrentCameraLocation - mPreviousCameraLocation));
    AdvanceByDistance(*frame, moved, *distancePerFrame);
}

}  // namespace vel
