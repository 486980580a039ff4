/*
 * Runs the systems that link an animation's frame, its fraction and its playback speed, one step
 * at a time with chosen time steps. The tests build entities whose component sets decide which
 * system handles them, write the inputs, step the system and read AnimFraction or AnimFrame back.
 * One group derives the fraction from frames, slides or countdowns, another places the frame from
 * the fraction, and the rest move the frame by speed or by distance travelled. Much of the data
 * sits on edges: zero divisors, overshoot and first measurements.
 */
#include "Code/ECS/Systems/AnimationFrameSystems.h"

#include "Code/ECS/EntityTestSupport.h"
#include "Code/ECS/Systems/SystemHarness.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

// Members are destroyed in reverse order, so the manager destroys its entities while the job
// system still exists.
class AnimationFrameSystemsTest : public testing::Test
{
protected:
    test::ScopedJobSystem mJobs{0};
    test::TestEntityManager mManager;

    Entity Make(std::initializer_list<ComponentType> types) { return mManager.Create(types); }
    float Fraction(Entity e) { return test::ValueOf<AnimFraction>(*mManager, e); }
    float Frame(Entity e) { return test::ValueOf<AnimFrame>(*mManager, e).mCurrentFrame; }
};

TEST_F(AnimationFrameSystemsTest, FractionsFromFramesSlidesAndCountdownsAreClamped)
{
    struct FrameCase
    {
        int32_t mStart, mEnd;
        float mCurrent, mExpected;
    };
    // The expected values follow (current - start + 1) / (end - start + 1), clamped to 0..1. For
    // 0..9, frame 0 gives 1/10, frame 12 gives 1.3 and so 1, and frame -3 gives -0.2 and so 0.
    // With 5..4 the divisor is 0: frame 5 gives 1/0, clamped to 1, and frame 3 gives -1/0, clamped
    // to 0.
    const FrameCase frames[] = {{0, 9, 0.0f, 0.1f}, {0, 9, 9.0f, 1.0f}, {0, 9, 12.0f, 1.0f}, {0, 9, -3.0f, 0.0f},
                                // end = start - 1 divides by 0
                                {5, 4, 5.0f, 1.0f}, {5, 4, 3.0f, 0.0f}};
    std::vector<Entity> frameEntities;
    for (const FrameCase& c : frames)
    {
        frameEntities.push_back(Make({ComponentManager::AnimFraction, ComponentManager::AnimFrame}));
        test::SetValue<AnimFrame>(*mManager, frameEntities.back(), AnimFrame{c.mStart, c.mEnd, c.mCurrent});
    }
    const Entity slide = Make({ComponentManager::AnimFraction, ComponentManager::SlideFrame});
    test::SetValue<SlideFrame>(*mManager, slide, SlideFrame{3, 3, 3});
    struct DurationCase
    {
        float mRemaining, mDuration, mExpected;
    };
    // The fraction is the elapsed share, 1 - remaining / duration, clamped to 0..1: 0.25 of 1 left
    // gives 0.75, and 1.5 left gives -0.5 and so 0. With a zero duration, 0/0 is not a number and
    // must come out as 0, while a negative remainder must come out as 1.
    const DurationCase durations[] = {{0.25f, 1.0f, 0.75f}, {1.5f, 1.0f, 0.0f}, {-0.1f, 1.0f, 1.0f},
                                      {0.0f, 0.0f, 0.0f}, {-0.1f, 0.0f, 1.0f}};
    std::vector<Entity> durationEntities;
    for (const DurationCase& c : durations)
    {
        // The frame would give 1: the countdown alone sets the fraction.
        durationEntities.push_back(Make({ComponentManager::AnimFraction, ComponentManager::TimeRemaining,
                                         ComponentManager::Duration, ComponentManager::AnimFrame}));
        test::SetValue<TimeRemaining>(*mManager, durationEntities.back(), c.mRemaining);
        test::SetValue<Duration>(*mManager, durationEntities.back(), c.mDuration);
        test::SetValue<AnimFrame>(*mManager, durationEntities.back(), AnimFrame{0, 9, 9.0f});
    }

    AnimationFractionFromFrameSystem fromFrame(&*mManager);
    AnimationFractionFromSlideSystem fromSlide(&*mManager);
    AnimationFractionFromDurationSystem fromDuration(&*mManager);
    for (ISystem* system : std::initializer_list<ISystem*>{&fromFrame, &fromSlide, &fromDuration})
        test::RunSystemStep(*system, 1.0f / 60.0f);

    for (size_t i = 0; i < frameEntities.size(); ++i)
        EXPECT_EQ(Fraction(frameEntities[i]), frames[i].mExpected) << i;
    EXPECT_EQ(Fraction(slide), 1.0f);
    for (size_t i = 0; i < durationEntities.size(); ++i)
        EXPECT_EQ(Fraction(durationEntities[i]), durations[i].mExpected) << i;
}

TEST_F(AnimationFrameSystemsTest, TheFractionPlacesTheFrameUnlessAnotherDriverMovesIt)
{
    const Entity forwards = Make({ComponentManager::AnimFraction, ComponentManager::PlayBackwards, ComponentManager::AnimFrame});
    const Entity backwards = Make({ComponentManager::AnimFraction, ComponentManager::PlayBackwards, ComponentManager::AnimFrame});
    const Entity driven = Make({ComponentManager::AnimFraction, ComponentManager::PlayBackwards, ComponentManager::AnimFrame,
                                ComponentManager::CameraDistancePerFrame});
    for (Entity e : {forwards, backwards, driven})
    {
        // A quarter of the way through 10..20 is 10 + 2.5 = 12.5 forwards and 20 - 2.5 = 17.5
        // backwards. The driven entity has the same values, but its CameraDistancePerFrame keeps
        // this system off it, so its frame stays at 0.
        test::SetValue<AnimFraction>(*mManager, e, 0.25f);
        test::SetValue<AnimFrame>(*mManager, e, AnimFrame{10, 20, 0.0f});
    }
    test::SetValue<PlayBackwards>(*mManager, backwards, 1.0f);

    CustomUpdateSystem custom(&*mManager);
    test::RunSystemStep(custom, 0.0f);
    EXPECT_EQ(Frame(forwards), 12.5f);
    EXPECT_EQ(Frame(backwards), 17.5f);
    EXPECT_EQ(Frame(driven), 0.0f);
}

TEST_F(AnimationFrameSystemsTest, PlaySpeedAdvancesStopsAtTheTargetOrEases)
{
    const ComponentType types[] = {ComponentManager::DataPlaySpeed, ComponentManager::PlaySpeedMultiplier,
                                   ComponentManager::PlayBackwards, ComponentManager::AnimFrame};
    auto make = [&](DataPlaySpeed speed, float current, float backwards) {
        const Entity e = mManager.Create();
        mManager->AddComponents(e, types, 4);
        test::SetValue<DataPlaySpeed>(*mManager, e, speed);
        // With a speed of 30, the multiplier of 2 and a step of 1/60 second, a plain entity moves
        // exactly one frame: 3 becomes 4 forwards or 2 backwards.
        test::SetValue<PlaySpeedMultiplier>(*mManager, e, 2.0f);
        test::SetValue<PlayBackwards>(*mManager, e, backwards);
        test::SetValue<AnimFrame>(*mManager, e, AnimFrame{0, 10, current});
        return e;
    };
    const DataPlaySpeed plain{30.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    const Entity forwards = make(plain, 3.0f, 0.0f);
    const Entity backwards = make(plain, 3.0f, 1.0f);
    DataPlaySpeed targeted = plain;
    targeted.mTargetFrame = 5.0f;
    // One frame from 4.5 would reach 5.5, past the target, so the frame must stop at 5 and stay
    // there in the next step.
    const Entity target = make(targeted, 4.5f, 0.0f);
    const DataPlaySpeed eased{30.0f, 10.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f};
    // An eased frame is computed from the elapsed ease time and not stepped from the current
    // frame, so the starting 7 leaves no trace in the result.
    const Entity easing = make(eased, 7.0f, 1.0f);

    PlaySpeedUpdateSystem system(&*mManager);
    test::RunSystemStep(system, 1.0f / 60.0f);
    EXPECT_EQ(Frame(forwards), 4.0f);
    EXPECT_EQ(Frame(backwards), 2.0f);
    EXPECT_EQ(Frame(target), 5.0f);
    EXPECT_EQ(Frame(easing), 0.0f) << "t = 0 at the first evaluation";
    test::RunSystemStep(system, 1.0f / 60.0f);
    EXPECT_EQ(Frame(target), 5.0f);

    DataPlaySpeed halfway = eased;
    // The frame is evaluated before the elapsed time advances: 0.5 gives the midpoint of 0..10,
    // and only then is 1/60 added for the next step.
    halfway.mEaseElapsed = 0.5f;
    test::SetValue<DataPlaySpeed>(*mManager, easing, halfway);
    test::RunSystemStep(system, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(Frame(easing), 5.0f);
    EXPECT_FLOAT_EQ(test::ValueOf<DataPlaySpeed>(*mManager, easing).mEaseElapsed, 0.5f + 1.0f / 60.0f);
}

TEST_F(AnimationFrameSystemsTest, DistancesAdvanceTheFrameFromTheSecondMeasurementAndNeverByAZeroDivisor)
{
    test::TestAnimation moved(HashGuid("Moved"), Vector2{10.0f, 10.0f});
    auto make = [&](float perFrame) {
        const Entity e = Make({ComponentManager::DistancePerFrame, ComponentManager::AnimFrame});
        // The three entities watch the same animation, so they see the same movement and differ
        // only in their divisor.
        test::SetValue<DistancePerFrame>(*mManager, e, DistancePerFrame{perFrame, 0.0f, 0.0f, &moved});
        return e;
    };
    const Entity distance = make(4.0f);
    const Entity zero = make(0.0f);
    const Entity negative = make(-1.0f);
    DistanceUpdateSystem system(&*mManager);
    // The first step only records the location. Measuring from the stored (0, 0) to (10, 10) would
    // otherwise move the frame by about 14.1 / 4.
    test::RunSystemStep(system, 0.0f);
    EXPECT_EQ(Frame(distance), 0.0f);
    // The animation moves 8 units along y, which at 4 units per frame is 2 frames.
    moved.mLocation = Vector2{10.0f, 18.0f};
    test::RunSystemStep(system, 0.0f);
    EXPECT_EQ(Frame(distance), 2.0f);
    EXPECT_EQ(Frame(zero), 0.0f);
    EXPECT_EQ(Frame(negative), 0.0f);
    // An entity that cannot advance still records the new location.
    EXPECT_EQ(test::ValueOf<DistancePerFrame>(*mManager, zero).mLastY, 18.0f);

    const Entity camera = Make({ComponentManager::CameraDistancePerFrame, ComponentManager::AnimFrame});
    test::SetValue<CameraDistancePerFrame>(*mManager, camera, 2.5f);
    const Entity cameraZero = Make({ComponentManager::CameraDistancePerFrame, ComponentManager::AnimFrame});
    CameraDistanceUpdateSystem cameraSystem(&*mManager);
    cameraSystem.mPreviousCameraLocation = Vector2{3.0f, 4.0f};
    cameraSystem.mCurrentCameraLocation = Vector2{3.0f, 4.0f};
    test::RunSystemStep(cameraSystem, 0.0f);
    EXPECT_EQ(Frame(camera), 0.0f);
    // The camera has now moved from (0, 0) to (3, 4), a distance of 5, and 5 / 2.5 gives 2 frames.
    cameraSystem.mPreviousCameraLocation = Vector2{};
    test::RunSystemStep(cameraSystem, 0.0f);
    EXPECT_EQ(Frame(camera), 2.0f);
    EXPECT_EQ(Frame(cameraZero), 0.0f);
}

}  // namespace
}  // namespace vel
