/*
 * Steps a camera headless and checks the location, zoom, tether, clamp, shake and fade it leaves.
 * The fixture gives every test a new camera in a running world, and the tests then write the
 * camera's fields directly. Things take part through their ids: a test adds a thing, then names
 * its id in the follow, clamp or zoom list. Step moves the world clock on before it calls Update;
 * the timed pan reads that clock, so its test sets the clock by hand. Tables that reuse one camera
 * call Reset between rows and must then fill the lists again.
 */
#include "Code/World/Camera.h"

#include "Code/GUI/Input/InputFrames.h"
#include "Code/World/CameraTestSupport.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

using CameraUpdateTest = test::CameraFixture;
using test::kStep;

// Puts the state out of its defaults first, so that each value checked after Reset shows a real
// change back and not a field that was never touched.
TEST_F(CameraUpdateTest, ConstructionAndResetGiveAFreshMapsView)
{
    Camera& camera = *mCamera;
    EXPECT_EQ(camera.mViewportWidth, 1920);
    EXPECT_EQ(camera.mViewportHeight, 1080);
    // The location is the centre of the view, so at the origin the rectangle starts half a
    // viewport up and left: -1920 / 2 and -1080 / 2.
    EXPECT_EQ(camera.mViewRect, Rectangle(-960, -540, 1920, 1080));
    EXPECT_EQ(camera.mTopLeft, Vector2(-960.0f, -540.0f));

    AddThing(1, {10.0f, 10.0f});
    camera.mFollowIds = {1};
    camera.mWallIds = {7};
    camera.mZoomWeights[1] = 2.0f;
    camera.SetZoom(2.0f);
    camera.SetZoomMultiplier(3.0f);
    camera.FadeOut(0.0f, Color(0xFF000000u));
    camera.mIsShaking = true;
    camera.SetLocation({500.0f, 500.0f});
    // Scale and resolution change after construction, so a Reset that kept the constructor's
    // viewport would fail. The new size is the option divided by the scale: 1000 / 2 = 500 wide.
    Resolution::sScale = {2.0f, 2.0f};
    ConfigOptions::X = 1000;
    ConfigOptions::Y = 501;

    camera.Reset();
    EXPECT_EQ(camera.mLocation, Vector2());
    EXPECT_TRUE(camera.mFollowIds.empty());
    EXPECT_TRUE(camera.mWallIds.empty());
    EXPECT_TRUE(camera.mZoomWeights.empty());
    EXPECT_FALSE(camera.mIsShaking);
    EXPECT_EQ(camera.GetZoom(), 1.0f);
    EXPECT_EQ(camera.mBaseZoom, 1.0f);
    EXPECT_EQ(camera.mFadeColor.w, 0.0f);
    EXPECT_EQ(camera.mViewportWidth, 500);
    EXPECT_EQ(camera.mViewportHeight, 250);  // 250.5 truncated
    EXPECT_EQ(camera.GetBaseViewport()[0], 500);
    // The rectangles describe the view at the zoom Reset leaves.
    EXPECT_EQ(camera.mViewRect, Rectangle(-250, -125, 500, 250));
}

TEST_F(CameraUpdateTest, WithoutATargetTheViewStaysAndDoesNotCountAsUpdated)
{
    // With no follow ids and no default target there is nothing to move toward, and mHasUpdated
    // must stay false even though Update ran three times.
    mCamera->SetLocation({10.0f, 20.0f});
    Step(3);
    EXPECT_EQ(mCamera->mLocation, Vector2(10.0f, 20.0f));
    EXPECT_FALSE(mCamera->mHasUpdated);
}

TEST_F(CameraUpdateTest, FollowsTheWeightedMeanOfItsThingsPlusTheOffset)
{
    AddThing(1, {0.0f, 0.0f});
    AddThing(2, {100.0f, 0.0f});
    mCamera->mFollowIds = {1, 2, 99};  // 99 has no thing: skipped
    // (0 + 100) / 2 = 50. Had the missing id 99 counted in the divisor, the result would be 33.3.
    EXPECT_EQ(mCamera->GetFollowTarget(), Vector2(50.0f, 0.0f));
    Step();
    EXPECT_EQ(mCamera->mLocation, Vector2(50.0f, 0.0f));
    EXPECT_TRUE(mCamera->mHasUpdated);

    // Id 1 has no entry and weighs 1, so x is (0 * 1 + 100 * 3) / 4 = 75. The offset is added
    // after the mean and is not divided by the weights.
    mCamera->mFollowWeights[2] = 3.0f;
    mCamera->mFollowOffset = {0.0f, 10.0f};
    EXPECT_EQ(mCamera->GetFollowTarget(), Vector2(75.0f, 10.0f));
}

TEST_F(CameraUpdateTest, SpeedFollowStepsAcceleratesAndEndsWhenItStoodStill)
{
    AddThing(1, {1000.0f, 0.0f});
    mCamera->mFollowIds = {1};
    mCamera->mFollowSpeed = 60.0f;
    mCamera->mFollowAcceleration = 600.0f;
    mCamera->mFollowTargetSpeed = 120.0f;
    // The step moves at the old speed, 60 / 60 = 1 unit, and then accelerates by 600 / 60 = 10 to
    // 70, still under the target speed of 120.
    Step();
    EXPECT_NEAR(mCamera->mLocation.x, 1.0f, 1e-6f);
    EXPECT_EQ(mCamera->mLocation.y, 0.0f);
    EXPECT_FLOAT_EQ(mCamera->mFollowSpeed, 70.0f);

    // A step in which the view did not move while the follow had speed ends it.
    mCamera->mPreviousLocation = mCamera->mLocation;
    // A target other than zero, so that its clearing at the end of the follow can be seen.
    mCamera->mDefaultTarget = {5.0f, 5.0f};
    Step();
    EXPECT_EQ(mCamera->mFollowSpeed, 0.0f);
    EXPECT_EQ(mCamera->mFollowAcceleration, 0.0f);
    EXPECT_EQ(mCamera->mFollowTargetSpeed, 0.0f);
    EXPECT_EQ(mCamera->mPanDuration, 0.0f);
    EXPECT_EQ(mCamera->mDefaultTarget, Vector2());
}

TEST_F(CameraUpdateTest, TimedPanIsHalfWayAtHalfTimeAndArrivesExactly)
{
    // Pan progress comes from the world clock and not from the number of updates, so the test pins
    // the clock: time 1 of 2 is half of the way from the origin to the target.
    mWorld->mWorldTime = 0.0f;
    mCamera->mDefaultTarget = {200.0f, -100.0f};
    mCamera->BeginTimedPan(2.0f);
    mWorld->mWorldTime = 1.0f;
    mCamera->Update(kStep);
    EXPECT_EQ(mCamera->mLocation, Vector2(100.0f, -50.0f));

    // Slightly past the end. Unlimited progress would be 105% and put x at 210; the view must land
    // on the target exactly, and the finished pan clears its own duration and target.
    mWorld->mWorldTime = 2.1f;
    mCamera->Update(kStep);
    EXPECT_EQ(mCamera->mLocation, Vector2(200.0f, -100.0f));
    EXPECT_EQ(mCamera->mPanDuration, 0.0f);
    EXPECT_EQ(mCamera->mDefaultTarget, Vector2());
}

// The tether reaches 800 / 1.414 = 565.8 sideways and 0.65 times that, 367.8, vertically. In the
// first row the view therefore ends at x = (1000 + 1565.8) / 2 = 1282.9.
TEST_F(CameraUpdateTest, MouseAimSettlesTheTetherAtTheZonesEdge)
{
    struct Case
    {
        // Design-space screen position; the three rows use the middle of the right edge, the
        // bottom right corner and the middle of the bottom edge.
        Vector2 cursor;
        Vector2 tether;
    };
    const Case cases[] = {
        {{1920.0f, 540.0f}, {565.8f, 0.0f}},
        {{1920.0f, 1080.0f}, {565.7f, 367.7f}},
        {{960.0f, 1080.0f}, {0.0f, 367.8f}},
    };
    AddThing(1, {1000.0f, 1000.0f});
    AddPlayer().mIsMousePlayer = true;
    for (const Case& c : cases)
    {
        mCamera->Reset();
        // Reset has emptied the follow ids, so each row must name the thing again.
        mCamera->mFollowIds = {1};
        PointMouseAt(c.cursor);
        // 20 seconds of steps, enough for the gradual approach to come within the 0.1 tolerance.
        Step(1200);
        EXPECT_NEAR(mCamera->mTetherOffset.x, c.tether.x, 0.1f) << c.cursor.x << ", " << c.cursor.y;
        EXPECT_NEAR(mCamera->mTetherOffset.y, c.tether.y, 0.1f) << c.cursor.x << ", " << c.cursor.y;
        // The view leans half the tether toward the aim: the thing and the tether weigh 1 each.
        EXPECT_NEAR(mCamera->mLocation.x, 1000.0f + c.tether.x / 2.0f, 0.1f);
        EXPECT_NEAR(mCamera->mLocation.y, 1000.0f + c.tether.y / 2.0f, 0.1f);
    }
}

TEST_F(CameraUpdateTest, StickAimUsesTheControllerSpeedsAndYUp)
{
    AddThing(1, {1000.0f, 1000.0f});
    mCamera->mFollowIds = {1};
    test::InputSystemScope inputSystem;
    AddPlayer().mIsMousePlayer = false;  // a pad player: its handler's first update followed UseMouse
    PlatformInput::SetAxis(InputDeviceKind::Gamepad, GamepadButtonId::RightStickY, -1.0f, 0);  // down the screen
    // The stick's axis grows upward while screen and world y grow downward, so -1 on the axis
    // reads as +1 of aim.
    EXPECT_EQ(mCamera->GetAimInput(), Vector2(0.0f, 1.0f));
    // From rest the goal is not ahead of the tether: the return speed applies.
    Step();
    // The goal is 367.75, and the speed of 500 is scaled by the goal's share of 800, so one step
    // covers 500 / 60 * 0.46 = 3.83 units.
    const float goal = 0.65f * (1.0f / 1.414f) * 800.0f;
    EXPECT_FLOAT_EQ(mCamera->mTetherOffset.y, 500.0f * kStep * (goal / 800.0f));
}

// Absence is tested in two ways, through the unit whose movement is disabled and through the
// player whose input is disabled; either one must let the tether go.
TEST_F(CameraUpdateTest, WithoutAPresentPlayerTheTetherRelaxesToExactlyZero)
{
    AddThing(1, {1000.0f, 1000.0f});
    mCamera->mFollowIds = {1};
    AddPlayer().mIsMousePlayer = true;
    Player* player = PlayerManager::Instance().GetFirstPlayer();
    PointMouseAt({1920.0f, 540.0f});
    Step(60);
    EXPECT_GT(mCamera->mTetherOffset.x, 0.0f);

    mPlayerUnit.mInput.mMovementEnabled = false;
    // The comparison is exact, so the return has to end on zero itself and not merely shrink
    // toward it for ever.
    Step(1800);
    EXPECT_EQ(mCamera->mTetherOffset, Vector2());

    mPlayerUnit.mInput.mMovementEnabled = true;
    player->mInputEnabled = false;
    // The tether is at zero by now, so it is set by hand to give the second kind of absence
    // something to relax.
    mCamera->mTetherOffset = {100.0f, 0.0f};
    Step();
    EXPECT_LT(mCamera->mTetherOffset.x, 100.0f);
}

// Each weight counts in proportion to its thing's nearness, 1000 divided by the distance from the
// view, with distances under 1 taken as 1. At 3000 units the factor is a third, against 1000 for
// the near thing, so the mean lands at about 1.0005.
TEST_F(CameraUpdateTest, ZoomWeightingFavoursNearThingsAndIgnoresMissingOnes)
{
    EXPECT_EQ(mCamera->GetZoomWeighting(), 1.0f);
    AddThing(1, {3000.0f, 0.0f});
    mCamera->mZoomWeights[1] = 2.5f;
    EXPECT_FLOAT_EQ(mCamera->GetZoomWeighting(), 2.5f);  // a single thing: its weight at any distance
    AddThing(2, {0.5f, 0.0f});                           // within 1 unit: nearness 1000
    mCamera->mZoomWeights[2] = 1.0f;
    const float far = 1000.0f / 3000.0f;
    EXPECT_FLOAT_EQ(mCamera->GetZoomWeighting(), (2.5f * far + 1000.0f) / (far + 1000.0f));
    // With no existing thing the sum of nearness is zero, and the result is the neutral 1 instead
    // of a division by it.
    mCamera->mZoomWeights = {{98, 3.0f}};
    EXPECT_EQ(mCamera->GetZoomWeighting(), 1.0f);
}

TEST_F(CameraUpdateTest, ZoomMovesTowardTheWeightedTargetAtItsSpeed)
{
    AddThing(1, {10.0f, 10.0f});
    mCamera->mFollowIds = {1};
    mCamera->mBaseZoom = 2.0f;
    // The default zoom speed is 1 per second, so a step adds 1/60 and the way from 1 to 2 takes 60
    // steps.
    Step();
    EXPECT_FLOAT_EQ(mCamera->mZoom, 1.0f + kStep);
    // Twice the steps needed: the zoom must stop at the target without overshoot. The view width
    // then is 1920 / 2 = 960.
    Step(120);
    EXPECT_EQ(mCamera->mZoom, 2.0f);
    EXPECT_EQ(mCamera->mViewRect.width, 960);
}

// In the first row half the view is 960 x 540. Keeping the left edge inside would ask for x = 960,
// keeping the right edge inside for 1000 - 960 = 40, and the latter wins. At zoom 4 half the view
// is 240 x 135, so the centre may range over 240 to 760 and 135 to 865, which gives the third row.
TEST_F(CameraUpdateTest, RectangleClampKeepsTheViewInsideAndTheFarBoundWins)
{
    struct Case
    {
        float zoom;
        Vector2 target;
        Vector2 location;
    };
    const Case cases[] = {
        {1.0f, {500.0f, 500.0f}, {40.0f, 460.0f}},   // view wider than the rectangle
        {4.0f, {500.0f, 500.0f}, {500.0f, 500.0f}},  // inside: unchanged
        {4.0f, {-50.0f, 2000.0f}, {240.0f, 865.0f}},
    };
    AddThing(1, {0.0f, 0.0f});
    AddThing(2, {1000.0f, 1000.0f});
    for (const Case& c : cases)
    {
        mCamera->Reset();
        mCamera->SetZoom(c.zoom);
        // Two clamp things are enough to span a rectangle from one corner to the other; four in
        // the next test form a polygon.
        mCamera->mClampIds = {1, 2};
        mCamera->mDefaultTarget = c.target;
        Step();
        EXPECT_EQ(mCamera->mLocation, c.location) << c.zoom << " " << c.target.x;
    }
    EXPECT_EQ(mCamera->GetClampRect(), Rectangle(0, 0, 1000, 1000));

    // A clamp that moves the view stops a speed follow.
    mCamera->mFollowSpeed = 60.0f;
    // The last row left the view at x = 240, the left limit at zoom 4, so the first step toward
    // -500 crosses the bound and is pushed back.
    mCamera->mDefaultTarget = {-500.0f, 500.0f};
    Step();
    EXPECT_EQ(mCamera->mFollowSpeed, 0.0f);
}

// The polygon limits the location itself and not the edges of the view, which is far wider than
// this square at zoom 1. The ids are listed in order around the outline.
TEST_F(CameraUpdateTest, PolygonClampMovesToTheNearestEdgeHardOrSoft)
{
    AddThing(1, {0.0f, 0.0f});
    AddThing(2, {0.0f, 100.0f});
    AddThing(3, {100.0f, 100.0f});
    AddThing(4, {100.0f, 0.0f});
    mCamera->mClampIds = {1, 2, 3, 4};
    mCamera->mDefaultTarget = {150.0f, 50.0f};
    Step();
    EXPECT_EQ(mCamera->mLocation, Vector2(100.0f, 50.0f));

    // Softness keeps that share of the overshoot: the target lies 40 above the edge at y = 0, and
    // half of it remains, which gives -20.
    mCamera->mClampSoftness = 0.5f;
    mCamera->mDefaultTarget = {50.0f, -40.0f};
    Step();
    EXPECT_EQ(mCamera->mLocation, Vector2(50.0f, -20.0f));

    // Missing clamp things drop out of the outline; with none left the rectangle is empty.
    RemoveThing(mThings[0]);
    // Removal takes the thing out of the world but leaves it in the deque, so the indices do not
    // shift.
    RemoveThing(mThings[1]);
    RemoveThing(mThings[2]);
    RemoveThing(mThings[3]);
    EXPECT_EQ(mCamera->GetClampRect(), Rectangle());
}

// The shake shows in GetLocation, while mLocation keeps the unshaken position; comparing the two
// isolates the offset.
TEST_F(CameraUpdateTest, ShakeOffsetsTheLocationUntilItsTimeRunsOut)
{
    AddThing(1, {100.0f, 100.0f});
    mCamera->mFollowIds = {1};
    mCamera->Shake(600.0f, 20.0f, 0.5f, 0.0f, 0.0f);
    ASSERT_TRUE(mCamera->IsShaking());
    Step(2);
    EXPECT_NEAR(mCamera->GetLocation().x, mCamera->mLocation.x - 10.0f, 1e-4f);
    EXPECT_NEAR(mCamera->GetLocation().y, mCamera->mLocation.y, 1e-4f);  // a fixed horizontal axis
    // 32 steps in all make 0.53 s, just past the shake's duration of 0.5 s.
    Step(30);
    EXPECT_FALSE(mCamera->IsShaking());
    EXPECT_EQ(mCamera->GetLocation(), mCamera->mLocation);
}

TEST_F(CameraUpdateTest, ShakeOptionOffStartsNothingAndClearsARunningShake)
{
    AddThing(1, {100.0f, 100.0f});
    mCamera->mFollowIds = {1};
    // A duration of 0 does not end this shake, as it still runs after three steps, so its end
    // below comes from the option.
    mCamera->Shake(600.0f, 20.0f, 0.0f, -1.0f, 0.0f);
    Step(3);
    ASSERT_TRUE(mCamera->IsShaking());
    ConfigOptions::CameraShake = false;
    mCamera->Shake(600.0f, 20.0f, 0.0f, -1.0f, 0.0f);
    // Shake with the option off returns without touching the running shake; the next Update is
    // what clears it.
    EXPECT_TRUE(mCamera->IsShaking());
    Step();
    EXPECT_FALSE(mCamera->IsShaking());
    EXPECT_EQ(mCamera->GetLocation(), mCamera->mLocation);
}

TEST_F(CameraUpdateTest, FadeMovesEveryChannelAtItsRateAndStopsAtTheTarget)
{
    mCamera->FadeOut(1.0f, Color(0xFF336699u));
    // All channels rise at the same rate of 1 per second from zero. After half a second alpha is
    // at 0.5, while red, 0x33 / 255 = 0.2, arrived after 12 steps and has to hold there.
    Step(30);
    EXPECT_NEAR(mCamera->mFadeColor.w, 0.5f, 1e-5f);
    EXPECT_NEAR(mCamera->mFadeColor.x, 0.2f, 1e-5f);  // red 0x33 reached early
    // One step more than the full second, to absorb rounding in the sum of the steps; the end
    // value is then exact.
    Step(31);
    EXPECT_EQ(mCamera->mFadeColor, mCamera->mFadeTargetColor);
    EXPECT_EQ(mCamera->mFadeColor.w, 1.0f);
}

// The two exits differ: a stopped world ends the shake and leaves the view, while editing mode
// leaves the view but still marks the camera as updated.
TEST_F(CameraUpdateTest, StoppedWorldAndEditingModeStopEarly)
{
    AddThing(1, {30.0f, 0.0f});
    mCamera->mFollowIds = {1};
    mCamera->mIsShaking = true;
    mWorld->mIsRunning = false;
    Step();
    EXPECT_FALSE(mCamera->mIsShaking);
    EXPECT_EQ(mCamera->mLocation, Vector2());

    mWorld->mIsRunning = true;
    ConfigOptions::EditingMode = true;
    Step();
    EXPECT_TRUE(mCamera->mHasUpdated);
    EXPECT_EQ(mCamera->mLocation, Vector2());
    // While a fade covers the screen the editor does not hold the view.
    mCamera->FadeOut(0.0f, Color(0xFF000000u));
    Step();
    EXPECT_EQ(mCamera->mLocation, Vector2(30.0f, 0.0f));
}

TEST_F(CameraUpdateTest, PopCheckFiresAboveFifteenHundredUnitsWithSeveralThings)
{
    Thing& a = AddThing(1, {10.0f, 0.0f});
    Thing& b = AddThing(2, {10.0f, 0.0f});
    // Both things share one spot, so their mean is that spot and the view jumps exactly as far as
    // they do.
    mCamera->mFollowIds = {1, 2};
    test::AssertRecorder asserts;
    Step();
    a.mLocation = b.mLocation = {1510.0f, 0.0f};
    // From 10 to 1510 is exactly 1500, which must not fire; the next jump of 2000 must.
    Step();
    EXPECT_EQ(asserts.Count(), 0u);
    a.mLocation = b.mLocation = {3510.0f, 0.0f};
    Step();
    ASSERT_EQ(asserts.Count(), 1u);
    EXPECT_EQ(asserts.Records()[0].mExpression, "!popping");
    EXPECT_EQ(asserts.Records()[0].mMessage, "Camera position changed by 2000 in 1 frame");
}

TEST_F(CameraUpdateTest, ViewMatrixPutsTheShakenCentreInTheMiddle)
{
    mCamera->SetLocation({300.0f, 200.0f});
    mCamera->SetZoom(2.0f);
    mCamera->UpdateViewMatrix();
    const Matrix4& m = mCamera->mViewMatrix;
    // Applies the scale on the diagonal and the translation in the last column, which gives clip
    // coordinates from -1 to 1.
    auto clip = [&m](Vector2 p) {
        return Vector2(m.mColumns[0][0] * p.x + m.mColumns[3][0], m.mColumns[1][1] * p.y + m.mColumns[3][1]);
    };
    EXPECT_EQ(clip({300.0f, 200.0f}), Vector2(0.0f, 0.0f));
    // At zoom 2 the view is 960 x 540, so its lower right corner lies 480 and 270 from the centre.
    // Clip y points up, hence -1 at the bottom.
    const Vector2 corner = clip({300.0f + 480.0f, 200.0f + 270.0f});
    EXPECT_NEAR(corner.x, 1.0f, 1e-6f);
    EXPECT_NEAR(corner.y, -1.0f, 1e-6f);
}

TEST_F(CameraUpdateTest, ShutdownReleasesEveryContainer)
{
    mCamera->mFollowIds = {1, 2};
    mCamera->mClampIds = {3};
    mCamera->mZoomWeights[1] = 2.0f;
    mCamera->FocusZoom(2.0f, 1.0f, false, "Ease");
    mCamera->Shutdown();
    // Capacity is checked and not size, because clearing a vector keeps its memory and Shutdown
    // has to give it back.
    EXPECT_EQ(mCamera->mFollowIds.capacity(), 0u);
    EXPECT_EQ(mCamera->mClampIds.capacity(), 0u);
    EXPECT_TRUE(mCamera->mZoomWeights.empty());
    EXPECT_EQ(mCamera->mCurves.mZoom.mKeys.capacity(), 0u);
    EXPECT_FALSE(mCamera->mEaseX.mStarted);
}

}  // namespace
}  // namespace vel
