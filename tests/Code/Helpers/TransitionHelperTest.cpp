/*
 * Runs a transition from a start to an end value and checks its progress, value and fields after
 * each kind of call. Start sets up a run and clears the options, so the tests set easing,
 * ping-pong, duration scale and the callback after it. Update then moves the progress, and
 * GetValue turns that progress into a value. SetTarget and AddToTarget begin a new run from the
 * current value but keep the options. NaN input is followed through an AssertRecorder, which
 * collects the reports.
 */
#include "Code/Helpers/TransitionHelper.h"

#include "Support/AssertRecorder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace vel
{
namespace
{

TEST(TransitionHelperTest, UpdateAdvancesByTheScaledStep)
{
    struct Case
    {
        const char* name;
        float durationScale;
        float dt;
        int updates;
        float progress;
        float value;
    };
    // The duration is 2, so one update adds dt / (2 * scale): 0.5 / 2 = 0.25, or 0.5 / 4 = 0.125
    // at scale 2. Nine steps of 0.25 would reach 2.25 and are held at 1; negative steps are held
    // at 0.
    const Case cases[] = {
        {"a quarter", 1.0f, 0.5f, 1, 0.25f, 2.5f},
        {"a slower transition", 2.0f, 0.5f, 1, 0.125f, 1.25f},
        {"exactly at the end", 1.0f, 0.5f, 4, 1.0f, 10.0f},
        {"never past the end", 1.0f, 0.5f, 9, 1.0f, 10.0f},
        {"never below the start", 1.0f, -0.5f, 3, 0.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TransitionHelper transition;
        transition.Start(0.0f, 10.0f, 2.0f, 0.0f);
        // Set after Start, which puts the scale back to 1.
        transition.mDurationScale = c.durationScale;
        for (int i = 0; i < c.updates; ++i)
            transition.Update(c.dt);
        EXPECT_FLOAT_EQ(transition.mProgress, c.progress);
        EXPECT_FLOAT_EQ(transition.GetValue(), c.value);
    }
}

TEST(TransitionHelperTest, StartResetsWhatAnEarlierRunLeft)
{
    TransitionHelper transition;
    int calls = 0;
    transition.mEaseIn = 0.2f;
    transition.mEaseOut = 0.8f;
    transition.mPingPong = true;
    transition.mSmoothStep = true;
    transition.mOwnerFlag = true;
    transition.mOwnerValue = 7.0f;
    transition.mDurationScale = 3.0f;
    transition.mOnUpdate = [&calls] { ++calls; };
    transition.Start(1.0f, 2.0f, 4.0f, 450.0f);
    EXPECT_TRUE(transition.mStarted);
    EXPECT_FALSE(transition.mPingPong || transition.mSmoothStep || transition.mOwnerFlag);
    EXPECT_EQ(transition.mEaseIn, 0.0f);
    EXPECT_EQ(transition.mEaseOut, 0.0f);
    EXPECT_EQ(transition.mDurationScale, 1.0f);
    // mOwnerValue is the one field set above that Start leaves alone; mOwnerFlag beside it is
    // cleared.
    EXPECT_EQ(transition.mOwnerValue, 7.0f);
    // The phase is stored as a fraction of a turn: 90 / 360 = 0.25.
    EXPECT_FLOAT_EQ(transition.mPhase, 0.25f);  // 450 degrees wraps to 90
    // Start also dropped the callback, so this update must not raise the counter. A caller has to
    // set mOnUpdate again after each Start.
    transition.Update(1.0f);
    EXPECT_EQ(calls, 0);

    transition.mOnUpdate = [&calls] { ++calls; };
    transition.Update(1.0f);
    transition.Update(1.0f);
    EXPECT_EQ(calls, 2);
}

TEST(TransitionHelperTest, PingPongRunsThereAndBackWithinOneDuration)
{
    struct Case
    {
        float phaseDegrees;
        float elapsed;
        float value;
    };
    // The position is elapsed / 4 + phase / 360; the value climbs to 10 at position 0.5 and is
    // back at 0 at position 1. With phase 90 and one second, 0.25 + 0.25 = 0.5 gives 10; with
    // phase 270 and one second, 0.75 + 0.25 = 1 gives 0.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f},  {0.0f, 1.0f, 5.0f},  {0.0f, 2.0f, 10.0f}, {0.0f, 3.0f, 5.0f},
        {0.0f, 4.0f, 0.0f},  {90.0f, 0.0f, 5.0f}, {90.0f, 1.0f, 10.0f}, {90.0f, 2.0f, 5.0f},
        {270.0f, 0.0f, 5.0f}, {270.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "phase " << c.phaseDegrees << " after " << c.elapsed);
        TransitionHelper transition;
        transition.Start(0.0f, 10.0f, 4.0f, c.phaseDegrees);
        transition.mPingPong = true;
        // The rows with no elapsed time read the value straight after Start, which shows that the
        // phase counts before any update.
        if (c.elapsed > 0.0f)
            transition.Update(c.elapsed);
        EXPECT_NEAR(transition.GetValue(), c.value, 1e-5f);
    }
}

TEST(TransitionHelperTest, SetTargetContinuesFromTheCurrentValue)
{
    TransitionHelper transition;
    transition.Start(0.0f, 10.0f, 2.0f, 0.0f);
    transition.mEaseIn = 0.3f;
    transition.mDurationScale = 2.0f;
    transition.Update(2.0f);  // half way at the doubled scale
    // Easing shapes this value, so the later checks compare with what was read here and not with a
    // fixed number.
    const float current = transition.GetValue();

    transition.SetTarget(10.0f, 9.0f);  // the same end: nothing changes, not even the duration
    EXPECT_EQ(transition.mDuration, 2.0f);
    EXPECT_EQ(transition.GetValue(), current);
    // A NaN target is ignored and the old end stays.
    transition.SetTarget(NAN, 9.0f);
    EXPECT_EQ(transition.mEndValue, 10.0f);

    // A new end restarts the run: the current value becomes the start, so nothing jumps, and
    // progress returns to 0. mRemaining is the plain duration 3, without the scale of 2. Unlike
    // Start, this keeps easing and scale.
    transition.SetTarget(-6.0f, 3.0f);
    EXPECT_EQ(transition.mStartValue, current);
    EXPECT_EQ(transition.mEndValue, -6.0f);
    EXPECT_EQ(transition.mDuration, 3.0f);
    EXPECT_EQ(transition.mRemaining, 3.0f);
    EXPECT_EQ(transition.mProgress, 0.0f);
    EXPECT_EQ(transition.mEaseIn, 0.3f);
    EXPECT_EQ(transition.mDurationScale, 2.0f);

    // Adding 0 gives the same end, so the new duration 8 is ignored too. Adding 1 moves the end
    // from -6 to -5 and takes the 8.
    transition.AddToTarget(0.0f, 8.0f);
    EXPECT_EQ(transition.mDuration, 3.0f);
    transition.AddToTarget(1.0f, 8.0f);
    EXPECT_EQ(transition.mEndValue, -5.0f);
    EXPECT_EQ(transition.mDuration, 8.0f);

    // Changes only where the run ends; the duration stays.
    transition.SetEndValue(42.0f);
    EXPECT_EQ(transition.mEndValue, 42.0f);
    EXPECT_EQ(transition.mDuration, 8.0f);
}

TEST(TransitionHelperTest, ZeroDurationGivesTheEndValueWithoutDividing)
{
    TransitionHelper transition;
    transition.Start(3.0f, 8.0f, 0.0f, 0.0f);
    EXPECT_EQ(transition.GetValue(), 8.0f);
    // Dividing here would be 0 / 0 and leave NaN in the progress. Progress goes straight to 1
    // instead, even for a step of 0.
    transition.Update(0.0f);
    EXPECT_EQ(transition.mProgress, 1.0f);
    transition.Update(0.25f);
    EXPECT_EQ(transition.mProgress, 1.0f);
    EXPECT_EQ(transition.GetValue(), 8.0f);
}

TEST(TransitionHelperTest, NotANumberStartIsReportedAndKept)
{
    test::AssertRecorder recorder;
    TransitionHelper transition;
    transition.Start(NAN, 1.0f, 1.0f, 0.0f);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "!isnan( mStartValue ) && \"StartValue is not a number\"");
    EXPECT_TRUE(std::isnan(transition.mStartValue));
    EXPECT_TRUE(transition.mStarted);

    // Update and SetTarget together add one report. The current value is NaN as well, so SetTarget
    // makes it the new start and trips a check with a different expression from the one in Start.
    transition.Update(0.5f);
    transition.SetTarget(2.0f, 1.0f);  // continues from the NaN value
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Records()[1].mExpression, "!isnan( mStartValue )");
}

}  // namespace
}  // namespace vel
