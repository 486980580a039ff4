#pragma once
// The seven systems that keep an animation entity's playing position consistent each step, each
// driving it from one source: the countdown (AnimationFractionFromDurationSystem), the frame or
// slide (AnimationFractionFromFrameSystem, AnimationFractionFromSlideSystem), the fraction
// (CustomUpdateSystem), time (PlaySpeedUpdateSystem), the distance an animation travelled
// (DistanceUpdateSystem) or the distance the camera travelled (CameraDistanceUpdateSystem).
//
// Fractions are clamped to 0..1 (NaN and values not above 0 give 0). The frame drivers do not
// wrap or clamp the current frame. A distance per frame that is not above 0 advances no frame.
// The filters make the drivers exclusive: an entity with Duration takes its fraction from the
// countdown only, and one whose frame follows play speed or a distance is not placed by its
// fraction. Each Update touches only its own entity's values, except that DistanceUpdateSystem
// reads the measured animation's location and CameraDistanceUpdateSystem the two camera locations,
// which the systems manager sets on the main thread before the step's jobs exist.
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Systems/IndependentSystem.h"
#include "Code/ECS/Systems/TimeDependentSystem.h"
#include "Code/Helpers/Vector2.h"

namespace vel
{

class AnimationFractionFromDurationSystem : public IndependentSystem3<AnimFraction, TimeRemaining, Duration>
{
public:
    explicit AnimationFractionFromDurationSystem(EntityManager* entityManager);
    void Update(float* fraction, float* remaining, float* duration) override;
};

class AnimationFractionFromFrameSystem : public IndependentSystem2<AnimFraction, AnimFrame>
{
public:
    explicit AnimationFractionFromFrameSystem(EntityManager* entityManager);
    void Update(float* fraction, AnimFrame* frame) override;
};

class AnimationFractionFromSlideSystem : public IndependentSystem2<AnimFraction, SlideFrame>
{
public:
    explicit AnimationFractionFromSlideSystem(EntityManager* entityManager);
    void Update(float* fraction, SlideFrame* slide) override;
};

class CustomUpdateSystem : public IndependentSystem3<AnimFraction, PlayBackwards, AnimFrame>
{
public:
    explicit CustomUpdateSystem(EntityManager* entityManager);
    void Update(float* fraction, float* backwards, AnimFrame* frame) override;
};

class PlaySpeedUpdateSystem
    : public TimeDependentSystem4<DataPlaySpeed, PlaySpeedMultiplier, PlayBackwards, AnimFrame>
{
public:
    explicit PlaySpeedUpdateSystem(EntityManager* entityManager);
    void Update(DataPlaySpeed* speed, float* multiplier, float* backwards, AnimFrame* frame, float dt) override;
};

class DistanceUpdateSystem : public IndependentSystem2<DistancePerFrame, AnimFrame>
{
public:
    explicit DistanceUpdateSystem(EntityManager* entityManager);
    void Update(DistancePerFrame* distance, AnimFrame* frame) override;
};

class CameraDistanceUpdateSystem : public IndependentSystem2<CameraDistancePerFrame, AnimFrame>
{
public:
    explicit CameraDistanceUpdateSystem(EntityManager* entityManager);
    void Update(float* distancePerFrame, AnimFrame* frame) override;

    // Both start at (0, 0); the systems manager moves the current one into the previous one and
    // sets the camera's location before each step's jobs.
    Vector2 mPreviousCameraLocation;
    Vector2 mCurrentCameraLocation;
};

}  // namespace vel
