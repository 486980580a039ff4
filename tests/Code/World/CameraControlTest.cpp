/*
 * Calls the camera's operations one at a time and reads the fields they leave behind, stepping the
 * world where a movement has to run. Things are added under chosen ids, and the camera keeps those
 * ids for following, clamping and walls instead of pointers. Pans come in several forms that share
 * the follow list: curves, eased moves, timed moves and snaps. Many checks plant a marker value
 * first and then show that a call which should do nothing has left it alone. The view is 1920 x
 * 1080 at zoom 1 unless a test changes it, and the expected numbers follow from that.
 */
#include "Code/World/Camera.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/World/GroupManager.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Code/World/CameraTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

using CameraControlTest = test::CameraFixture;

TEST_F(CameraControlTest, PanToTheSameThingsWithoutRetargetChangesNothing)
{
    Thing& a = AddThing(1, {100.0f, 0.0f});
    Thing& b = AddThing(2, {0.0f, 100.0f});
    // The two -1 values select the curve pan, which is why mPanX runs here. The linear test passes
    // 0 and 1 and gets the eases instead.
    mCamera->Pan({&a, &b}, 1.0f, -1.0f, -1.0f, {5.0f, 5.0f}, false, true, false);
    ASSERT_EQ(mCamera->mFollowIds, std::vector<int32_t>({1, 2}));
    EXPECT_TRUE(mCamera->mCurves.mPanX.IsActive());
    EXPECT_EQ(mCamera->mFollowOffset, Vector2(5.0f, 5.0f));

    // The same two things in another order count as the same target, so the new offset and the
    // duration of 2 are both ignored.
    mCamera->Pan({&b, &a}, 2.0f, -1.0f, -1.0f, {9.0f, 9.0f}, false, true, false);
    EXPECT_EQ(mCamera->mFollowOffset, Vector2(5.0f, 5.0f));
    EXPECT_EQ(mCamera->mCurves.mPanX.mDuration, 1.0f);

    mCamera->Pan({&b}, 2.0f, -1.0f, -1.0f, {9.0f, 9.0f}, true, true, false);
    EXPECT_EQ(mCamera->mFollowIds, std::vector<int32_t>({2}));
    // An empty list is no target at all: the camera goes on following thing 2 even though this
    // call asks to retarget.
    mCamera->Pan({}, 2.0f, -1.0f, -1.0f, {}, true, true, false);
    EXPECT_EQ(mCamera->mFollowIds, std::vector<int32_t>({2}));
}

TEST_F(CameraControlTest, CurvePanArrivesOnTheMovingTarget)
{
    Thing& a = AddThing(1, {400.0f, 300.0f});
    mCamera->Pan({&a}, 1.0f, -1.0f, -1.0f, {}, false, true, false);
    Step(30);
    // Moved halfway through. A pan that had fixed its end point at the start would finish at x
    // 400.
    a.mLocation = {500.0f, 300.0f};
    // Seventy steps in all outlast the one-second curve.
    Step(40);
    EXPECT_FALSE(mCamera->mCurves.mPanX.IsActive());
    Step(1);
    EXPECT_EQ(mCamera->mLocation, Vector2(500.0f, 300.0f));
}

TEST_F(CameraControlTest, LinearPanTwiceRetargetsInsteadOfRestarting)
{
    Thing& a = AddThing(1, {600.0f, 0.0f});
    Thing& b = AddThing(2, {0.0f, 600.0f});
    // Puts the view away from the origin, so that a start value of 1 can be told from a start at
    // the empty follow target, 0.
    mCamera->SetLocation({1.0f, 1.0f});
    mCamera->Pan({&a}, 1.0f, 0.0f, 1.0f, {}, false, true, false);
    EXPECT_FALSE(mCamera->mCurves.mPanX.IsActive());
    EXPECT_EQ(mCamera->mEaseX.mStartValue, 1.0f);  // from the current view, the follow target being 0
    EXPECT_EQ(mCamera->mEaseX.mEndValue, 600.0f);
    EXPECT_EQ(mCamera->mEaseX.mEaseOut, 1.0f);
    Step(30);
    // Read before the second pan, which must set off from this value for the view not to jump.
    const float x = mCamera->mEaseX.GetValue();

    mCamera->Pan({&b}, 1.0f, 0.0f, 1.0f, {}, false, true, false);
    EXPECT_EQ(mCamera->mEaseX.mStartValue, x);
    EXPECT_EQ(mCamera->mEaseX.mEndValue, 0.0f);
    EXPECT_EQ(mCamera->mEaseY.mEndValue, 600.0f);
    // The new move has its full second to run: only the start value is taken over from the old
    // one, not its progress.
    EXPECT_EQ(mCamera->mEaseX.mProgress, 0.0f);
    Step(70);
    EXPECT_EQ(mCamera->mLocation, Vector2(0.0f, 600.0f));
}

TEST_F(CameraControlTest, LockSnapsToThePlainMeanClampedOrStartsAMove)
{
    Thing& a = AddThing(1, {0.0f, 0.0f});
    Thing& b = AddThing(2, {3000.0f, 100.0f});
    Thing& c = AddThing(3, {2000.0f, 2000.0f});
    // With this weight the mean in x would be 3000 / 6 = 500 instead of 1500, so the snap would
    // show it if weights were used.
    mCamera->mFollowWeights[1] = 5.0f;
    mCamera->mClampIds = {2, 3};  // (2000, 100) to (3000, 2000)
    mCamera->Lock({&a, &b}, 0.0f, 0.0f, 0.0f, 0.0f, {50.0f, 50.0f}, false, 0.0f, 0.0f);
    // The mean (1500, 50) ignores weights and offset; the clamp moves it inside.
    EXPECT_EQ(mCamera->mLocation, Vector2(2040.0f, 640.0f));
    // With false the weights survive the lock, and with true, as in the next call, they are
    // emptied. The offset is stored for later following although the snap didn't use it.
    EXPECT_EQ(mCamera->mFollowWeights.size(), 1u);
    EXPECT_EQ(mCamera->mFollowOffset, Vector2(50.0f, 50.0f));

    mCamera->mClampIds.clear();
    mWorld->mWorldTime = 4.0f;
    // A duration above zero starts a timed move from the present location, stamped with the world
    // time, instead of snapping.
    mCamera->Lock({&c}, 2.0f, 0.0f, 0.0f, 0.0f, {}, true, 0.0f, 0.0f);
    EXPECT_EQ(mCamera->mPanDuration, 2.0f);
    EXPECT_EQ(mCamera->mPanStartTime, 4.0f);
    EXPECT_EQ(mCamera->mPanStartLocation, mCamera->mLocation);
    EXPECT_TRUE(mCamera->mFollowWeights.empty());

    // A running timed pan to the same things keeps going; only the speeds are taken.
    mCamera->Lock({&c}, 0.0f, 80.0f, 5.0f, 90.0f, {7.0f, 7.0f}, true, 0.0f, 0.0f);
    EXPECT_EQ(mCamera->mFollowSpeed, 80.0f);
    EXPECT_EQ(mCamera->mFollowTargetSpeed, 90.0f);
    // The (7, 7) was dropped along with the zero duration, so repeating a lock each frame can't
    // cut a running pan short.
    EXPECT_EQ(mCamera->mFollowOffset, Vector2());
}

TEST_F(CameraControlTest, FollowThingSnapsOrMovesAndHaltStopsEverything)
{
    Thing& a = AddThing(1, {250.0f, 75.0f});
    mCamera->FollowThing(&a, 0.0f, true, false, 0.0f, 1.0f);
    EXPECT_EQ(mCamera->mLocation, Vector2(250.0f, 75.0f));
    // A marker: it would not survive if the repeated call set up the follow again.
    mCamera->mFollowOffset = {3.0f, 3.0f};
    mCamera->FollowThing(&a, 0.0f, true, false, 0.0f, 1.0f);  // already the only followed thing
    EXPECT_EQ(mCamera->mFollowOffset, Vector2(3.0f, 3.0f));
    mCamera->FollowThing(&a, 1.5f, true, true, 0.2f, 0.2f);
    EXPECT_EQ(mCamera->mPanDuration, 1.5f);
    EXPECT_TRUE(mCamera->IsFollowing(&a));

    // Starts a zoom curve so that Halt has more than the pan to stop.
    mCamera->FocusZoom(2.0f, 1.0f, false, "");
    mCamera->Halt();
    EXPECT_FALSE(mCamera->HasFollowTargets());
    EXPECT_EQ(mCamera->mPanDuration, 0.0f);
    EXPECT_FALSE(mCamera->mCurves.mZoom.IsActive());
    // Halting stops the camera where it is. It neither finishes the move nor goes back.
    EXPECT_EQ(mCamera->mLocation, Vector2(250.0f, 75.0f));
}

TEST_F(CameraControlTest, ZoomOperationsChangeOnlyTheirFields)
{
    mCamera->AdjustZoom(1.0f, 0.0f);  // the current zoom: nothing, not even the base zoom
    // A marker that differs from the requested zoom, to show that asking for the zoom already
    // shown returns before the base zoom is written.
    mCamera->mBaseZoom = 3.0f;
    mCamera->AdjustZoom(1.0f, 0.0f);
    EXPECT_EQ(mCamera->mBaseZoom, 3.0f);

    mCamera->AdjustZoom(1.5f, 2.0f);
    EXPECT_EQ(mCamera->mBaseZoom, 1.5f);
    // The speed is the distance over the time: (1.5 - 1.0) / 2 = 0.25 per second. The shown zoom
    // stays at 1 until the camera is updated.
    EXPECT_EQ(mCamera->mZoomSpeed, 0.25f);
    EXPECT_EQ(mCamera->mZoom, 1.0f);
    mCamera->AdjustZoom(0.5f, 0.0f);
    EXPECT_EQ(mCamera->mZoom, 0.5f);
    // The view covers the viewport divided by the zoom, 1920 / 0.5 = 3840. With no duration the
    // rectangle is rebuilt at once.
    EXPECT_EQ(mCamera->mViewRect.width, 3840);

    mCamera->FocusZoom(2.0f, 0.0f, true, "Undershoot");  // relative: 2 x 0.5
    EXPECT_EQ(mCamera->mBaseZoom, 1.0f);
    // The distance 0.5 over a time of zero gives an infinite speed, so the goal is reached in one
    // update however short it is.
    EXPECT_TRUE(std::isinf(mCamera->mZoomSpeed));

    std::vector<std::string> prints;
    sDebugPrintRecorder = RecordInto(prints);
    mCamera->ScaleZoom(3.0f);
    EXPECT_EQ(mCamera->mZoom, 3.0f);
    mCamera->ScaleZoomMultiplier(0.5f);
    sDebugPrintRecorder = nullptr;
    // The printed zoom includes the debug multiplier: 3.00 alone, then 3 x 0.5 = 1.50.
    EXPECT_EQ(prints, std::vector<std::string>({"DebugPrintf 2 Camera Zoom: 3.00", "DebugPrintf 2 Camera Zoom: 1.50"}));

    struct Case
    {
        float multiplier;
        float stored;
    };
    // The stored multiplier is held between 0.01 and 99. The lower limit matters most, because the
    // view size is divided by the zoom and zero would give no finite view.
    const Case cases[] = {{0.0f, 0.01f}, {-3.0f, 0.01f}, {0.01f, 0.01f}, {0.5f, 0.5f}, {99.0f, 99.0f}, {250.0f, 99.0f}};
    for (const Case& c : cases)
    {
        mCamera->SetZoomMultiplier(c.multiplier);
        EXPECT_EQ(mCamera->mDebugZoom, c.stored) << c.multiplier;
    }
    mCamera->ResetZoomMultiplier();
    EXPECT_EQ(mCamera->mDebugZoom, 1.0f);

    mCamera->SetViewportSize(800, 600);
    // A new viewport also resets the zoom, from 3 back to 1, so the view below is exactly 800 x
    // 600 around the origin.
    EXPECT_EQ(mCamera->mZoom, 1.0f);
    EXPECT_EQ(mCamera->GetBaseViewport()[1], 600);
    EXPECT_EQ(mCamera->mViewRect, Rectangle(-400, -300, 800, 600));
}

TEST_F(CameraControlTest, LocationOffsetAndClampOperations)
{
    mCamera->SetLocation({10.0f, 10.0f});
    mCamera->Offset({});
    mCamera->Offset({5.0f, -5.0f});
    EXPECT_EQ(mCamera->mLocation, Vector2(15.0f, 5.0f));
    // The view rectangle follows in the same call, without waiting for a step.
    EXPECT_EQ(mCamera->mViewRect.x, 15 - 960);

    Thing& a = AddThing(1, {0.0f, 0.0f});
    mCamera->AddClampThing(&a, 0.25f);
    // Switched on by hand to show that ClearClamp turns it off again.
    mCamera->mDrawClampOutline = true;
    EXPECT_EQ(mCamera->mClampIds, std::vector<int32_t>({1}));
    EXPECT_EQ(mCamera->mClampSoftness, 0.25f);

    mWorld->mWorldTime = 2.0f;
    mCamera->ClearClamp(0.5f, 0.0f);
    EXPECT_TRUE(mCamera->mClampIds.empty());
    EXPECT_FALSE(mCamera->mDrawClampOutline);
    // Dropping the clamp could make the view jump to its free position, so a timed move starts
    // from the present location to bridge the gap.
    EXPECT_EQ(mCamera->mPanDuration, 0.5f);
    EXPECT_EQ(mCamera->mPanStartTime, 2.0f);
    EXPECT_EQ(mCamera->mPanStartLocation, Vector2(15.0f, 5.0f));

    mCamera->mPanDuration = 0.0f;
    // With no duration no move is started, and the clamp simply goes.
    mCamera->ClearClamp(0.0f, 0.0f);
    EXPECT_EQ(mCamera->mPanDuration, 0.0f);
}

TEST_F(CameraControlTest, WallsFollowTheClampEdgesAndDieWithDestroyWalls)
{
    Thing& left = AddThing(11, {});
    Thing& right = AddThing(12, {});
    Thing& top = AddThing(13, {});
    Thing& bottom = AddThing(14, {});
    AddThing(1, {0.0f, 0.0f});
    AddThing(2, {4000.0f, 3000.0f});
    // The place in the list decides the edge: left, right, top, bottom. The top place holds an id
    // without a thing, so thing 13 is never touched.
    mCamera->mWallIds = {11, 12, 99, 14};  // 99 is gone: skipped
    mCamera->mClampIds = {1, 2};
    mCamera->SetLocation({2000.0f, 1500.0f});
    mCamera->ApplyClamp();
    // A wall takes its edge for one coordinate. The other, here 1500 for the sides and 2000 for
    // the bottom, is both the middle of the clamp box and the camera's location.
    EXPECT_EQ(left.mLocation, Vector2(0.0f, 1500.0f));
    EXPECT_EQ(right.mLocation, Vector2(4000.0f, 1500.0f));
    EXPECT_EQ(top.mLocation, Vector2());
    EXPECT_EQ(bottom.mLocation, Vector2(2000.0f, 3000.0f));

    mCamera->DestroyWalls();
    EXPECT_TRUE(mCamera->mWallIds.empty());
    // The walls are marked dead through their ids, and the thing that was not listed lives on.
    EXPECT_TRUE(left.mDead);
    EXPECT_TRUE(bottom.mDead);
    EXPECT_FALSE(top.mDead);
}

TEST_F(CameraControlTest, WallsAreObstaclesOfTheDefaultGroupOnTheGivenEdges)
{
    // Without the map group "Default" no walls are made.
    mCamera->CreateWalls(0.0f, 100.0f, 0.0f, 100.0f);
    EXPECT_TRUE(mCamera->mWallIds.empty());

    GroupManager groups;
    groups.GetOrCreateGroup(std::string_view("Default"));
    mWorld->mGroupManager = &groups;
    std::vector<ObstacleData*> records;
    // Three of the four walls get data. The bottom one is left out on purpose to see how a missing
    // record is handled.
    for (const char* name : {"ClampWall_Left", "ClampWall_Right", "ClampWall_Top"})
    {
        ObstacleData* record = records.emplace_back(VEL_NEW(ObstacleData));
        record->mName = HashGuid(name);
        GameDataManager::sObstacleDataMap[record->mName] = record;
    }
    {
        test::AssertRecorder asserts;
        mCamera->CreateWalls(100.0f, 900.0f, 50.0f, 650.0f);
        EXPECT_TRUE(asserts.Saw("Missing ObstacleData with name ClampWall_Bottom"));
    }
    // Zero fills the missing place instead of the list getting shorter, since later code finds the
    // edge from the index.
    ASSERT_EQ(mCamera->mWallIds.size(), 4u);
    EXPECT_EQ(mCamera->mWallIds[3], 0) << "the missing wall keeps its place";
    // Each wall sits at the middle of its edge: the sides at y (50 + 650) / 2 = 350, the top at x
    // (100 + 900) / 2 = 500.
    const Vector2 expected[] = {{100.0f, 350.0f}, {900.0f, 350.0f}, {500.0f, 50.0f}};
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        Thing* wall = mWorld->GetThing(mCamera->mWallIds[i]);
        ASSERT_NE(wall, nullptr) << i;
        EXPECT_TRUE(wall->is<Obstacle>()) << i;
        EXPECT_EQ(wall->mLocation, expected[i]) << i;
        EXPECT_EQ(wall->mGroupNames, std::vector<HashGuid>{HashGuid("Default")}) << i;
    }

    // The pointers are fetched now because DestroyWalls empties the id list.
    std::vector<Thing*> walls;
    for (size_t i = 0; i < std::size(expected); ++i)
        walls.push_back(mWorld->GetThing(mCamera->mWallIds[i]));
    mCamera->DestroyWalls();
    EXPECT_TRUE(walls[0]->mDead);
    // The order counts: render components first, then the obstacles and their manager, and last
    // the data records the obstacles were made from.
    for (Thing* wall : walls)
        mWorld->RemoveRenderComponent(wall);
    ObstacleManager* obstacles = ObstacleManager::Instance();
    obstacles->Clear();
    VEL_DELETE(obstacles);
    for (ObstacleData* record : records)
    {
        GameDataManager::sObstacleDataMap.erase(record->mName);
        VEL_DELETE(record);
    }
    // The group manager is a local of this test, so the world must not keep its address.
    mWorld->mGroupManager = nullptr;
}

TEST_F(CameraControlTest, EffectOperations)
{
    mCamera->FadeOut(1.0f, Color(0xFF000000u));
    EXPECT_EQ(mCamera->mFadeRate, 1.0f);
    EXPECT_EQ(mCamera->mFadeTargetColor, (Vector4{0.0f, 0.0f, 0.0f, 1.0f}));
    // The call sets the goal and the rate, 1 / 1 second. The colour itself only changes as the
    // camera steps.
    EXPECT_EQ(mCamera->mFadeColor.w, 0.0f);
    Step(60);
    mCamera->FadeIn(0.5f);
    EXPECT_EQ(mCamera->mFadeTargetColor, (Vector4{0.0f, 0.0f, 0.0f, 0.0f}));
    // Half a second gives a rate of 1 / 0.5 = 2.
    EXPECT_EQ(mCamera->mFadeRate, 2.0f);
    // No duration means the colour is reached in the call, and a rate of zero leaves nothing to
    // run.
    mCamera->FadeOut(0.0f, Color(0x80FF8000u));
    EXPECT_EQ(mCamera->mFadeColor, mCamera->mFadeTargetColor);
    EXPECT_EQ(mCamera->mFadeRate, 0.0f);
    mCamera->FadeIn(0.0f);
    EXPECT_EQ(mCamera->mFadeColor.w, 0.0f);
    EXPECT_EQ(mCamera->mFadeColor.x, 1.0f);  // the colour stays

    // A first argument of zero starts no shake, even with an amplitude and a duration given.
    mCamera->Shake(0.0f, 10.0f, 1.0f, -1.0f, 0.0f);
    EXPECT_FALSE(mCamera->IsShaking());
    mCamera->Shake(50.0f, 10.0f, 1.5f, -1.0f, 2.0f);
    EXPECT_TRUE(mCamera->IsShaking());
    // The -1 passed as the fourth argument leaves the shake without a fixed axis.
    EXPECT_FALSE(mCamera->mShake.mFixedAxis);
    EXPECT_EQ(mCamera->mShake.mRemaining, 1.5f);
    EXPECT_EQ(mCamera->mShake.mEndRate, 2.0f);
    EXPECT_EQ(mCamera->mShake.mAmplitude, 10.0f);

    mCamera->AdjustFrame(0.8f, 2.0f, Color(0xFF0000FFu));
    mCamera->mFrameTransition.Update(1.0f);
    // Mid-blend, the next change starts from what is on screen.
    mCamera->AdjustFrame(0.0f, 1.0f, Color(0x00000000u));
    // Halfway through two seconds the strength is 0.8 x 0.5 = 0.4. Starting again from 0 or from
    // 0.8 would show as a flicker.
    EXPECT_FLOAT_EQ(mCamera->mFrameStrengthFrom, 0.4f);
    EXPECT_EQ(mCamera->mFrameColorFrom, LerpColorU32(Color(0x00FFFFFFu), Color(0xFF0000FFu), 0.5f));
    EXPECT_EQ(mCamera->mFrameTransition.GetValue(), 0.0f);
}

}  // namespace
}  // namespace vel
