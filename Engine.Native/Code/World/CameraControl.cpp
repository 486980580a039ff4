// The operations that steer the camera from outside (scripts, the live editor, debug keys). Each
// only sets fields; Camera::Update moves the view.
#include "Code/World/Camera.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <utility>

namespace vel
{
namespace
{

// The linear helpers run with these eases; any other pair asks for a curve or a timed pan.
bool IsLinearEase(float easeIn, float easeOut)
{
    return easeIn == 0.0f && easeOut == 1.0f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Following and panning

void Camera::Pan(const std::vector<Thing*>& things, float duration, float easeIn, float easeOut, Vector2 offset,
                 bool retarget, bool resetWeights, bool fromCurrentLocation)
{
    if (things.empty() || (!retarget && HasSameTargets(things)))
        return;
    // The start is read before SetFollowIds replaces the targets, because GetFollowTarget is
    // called again afterwards for the end point. With fromCurrentLocation the start is the visible
    // location, shake included.
    Vector2 start = fromCurrentLocation ? GetLocation() : GetFollowTarget();
    // A start of exactly (0, 0) is not used as a pan origin: the pan then begins where the view
    // stands.
    if (start.x == 0.0f && start.y == 0.0f)
        start = GetLocation();
    SetFollowIds(things, offset, resetWeights);
    if (!IsLinearEase(easeIn, easeOut))
    {
        // The eased pan is driven by mCurves, so both linear helpers are replaced with fresh ones.
        // A half-finished linear pan would otherwise still hold its old target.
        mEaseX = TransitionHelper{};
        mEaseY = TransitionHelper{};
        mCurves.StartPan(start, GetFollowTarget(), World::CurrentTime(), duration, easeIn, easeOut);
        return;
    }
    StartLinearPan(start, GetFollowTarget(), duration);
}

// Makes the things the follow targets and picks one of three moves: a timed pan for a non-linear
// ease, a linear pan, or a jump when duration, speed and acceleration are all zero or less. The
// things must be non-null, since their ids and locations are read without a check.
void Camera::Lock(const std::vector<Thing*>& things, float duration, float speed, float acceleration,
                  float speedTarget, Vector2 offset, bool resetWeights, float easeIn, float easeOut)
{
    if (things.empty())
        return;
    // With neither a speed nor a duration the earlier follow speed stays, while acceleration and
    // target speed are replaced on every call that names a thing.
    if (speed > 0.0f || duration > 0.0f)
        mFollowSpeed = speed;
    mFollowAcceleration = acceleration;
    mFollowTargetSpeed = speedTarget;
    // A repeated call for the same things during a timed pan stops here, so it updates the speeds
    // but does not restart the pan. Going on would reset its start place and time, and a script
    // that calls this each frame would never let it finish.
    if (mPanDuration > 0.0f && HasSameTargets(things))
        return;
    SetFollowIds(things, offset, resetWeights);
    if (duration > 0.0f || speed > 0.0f || acceleration > 0.0f)
    {
        if (!IsLinearEase(easeIn, easeOut))
        {
            mEaseX = TransitionHelper{};
            mEaseY = TransitionHelper{};
            BeginTimedPan(duration);
            return;
        }
        // Starts from mLocation, without the shake offset, so a running shake does not become part
        // of the pan's path.
        StartLinearPan(mLocation, GetFollowTarget(), duration);
        return;
    }
    // A plain mean: neither weights nor the offset.
    Vector2 sum;
    // Things at (0, 0), (100, 0) and (200, 60) sum to (300, 60), which puts the view at (100, 20).
    // The early return for an empty list keeps the division below from dividing by zero.
    for (const Thing* thing : things)
        sum += thing->GetLocation();
    mLocation = sum / static_cast<float>(things.size());
    ApplyClamp();
}

// The single-target form of Lock: it clears the offset and does not touch the follow speeds.
// Without retarget, a thing that is already the only target leaves everything as it is, a running
// pan included.
void Camera::FollowThing(Thing* thing, float duration, bool resetWeights, bool retarget, float easeIn, float easeOut)
{
    if (!thing)
        return;
    if (!retarget && mFollowIds.size() == 1 && mFollowIds.front() == thing->mId)
        return;
    // The target list must be emptied first, since the id is appended and the view would otherwise
    // follow the old things too.
    ClearFollowTargets(resetWeights);
    mFollowIds.push_back(thing->mId);
    mFollowOffset = {};
    if (duration > 0.0f)
    {
        if (!IsLinearEase(easeIn, easeOut))
        {
            mEaseX = TransitionHelper{};
            mEaseY = TransitionHelper{};
            BeginTimedPan(duration);
            return;
        }
        StartLinearPan(mLocation, GetFollowTarget(), duration);
        return;
    }
    mLocation = thing->GetLocation();
    ApplyClamp();
}

// Begins a linear pan, or bends a running one towards the new target. In the second case start is
// not used: the helpers only get a new target and duration.
void Camera::StartLinearPan(Vector2 start, Vector2 target, float duration)
{
    if (IsLinearPanRunning())
    {
        mEaseX.SetTarget(target.x, duration);
        mEaseY.SetTarget(target.y, duration);
    }
    else
    {
        mEaseX.Start(start.x, target.x, duration, 0.0f);
        mEaseY.Start(start.y, target.y, duration, 0.0f);
    }
    // The eases are set on both paths, so a helper that last ran with other values is linear
    // again.
    mEaseX.mEaseIn = 0.0f;
    mEaseX.mEaseOut = 1.0f;
    mEaseY.mEaseIn = 0.0f;
    mEaseY.mEaseOut = 1.0f;
}

// Testing the X helper is enough because StartLinearPan drives both axes together with one
// duration. A remaining time of exactly 0 still counts as running.
bool Camera::IsLinearPanRunning() const
{
    return mEaseX.mStarted && mEaseX.mDuration != 0.0f && !(mEaseX.mRemaining < 0.0f);
}

// Records only where and when the pan began and how long it lasts. The end point is not stored, so
// it has to come from the follow targets.
void Camera::BeginTimedPan(float duration)
{
    mPanStartLocation = mLocation;
    mPanStartTime = World::CurrentTime();
    mPanDuration = duration;
}

// Order does not matter: following {A, B} matches a request for {B, A}. The size check comes first
// because all_of alone would accept a request for only some of the followed things.
bool Camera::HasSameTargets(const std::vector<Thing*>& things) const
{
    if (things.size() != mFollowIds.size())
        return false;
    return std::all_of(things.begin(), things.end(), [this](const Thing* thing) { return IsFollowing(thing); });
}

// Clearing comes first because ClearFollowTargets also zeroes mFollowOffset; the new offset has to
// be stored after it.
void Camera::SetFollowIds(const std::vector<Thing*>& things, Vector2 offset, bool resetWeights)
{
    ClearFollowTargets(resetWeights);
    for (const Thing* thing : things)
        mFollowIds.push_back(thing->mId);
    mFollowOffset = offset;
}

// Weights are kept by thing id apart from the target list, so without resetWeights a thing that is
// followed again later gets its old weight back.
void Camera::ClearFollowTargets(bool resetWeights)
{
    mFollowIds.clear();
    mFollowOffset = {};
    mTetherOffset = {};
    if (resetWeights)
        mFollowWeights.clear();
}

// Ends pans, follow speeds, targets, weights and curves in one call. It does not assign mLocation
// itself.
void Camera::Halt()
{
    mPanStartLocation = {};
    mDefaultTarget = {};
    mPanDuration = 0.0f;
    mPanStartTime = 0.0f;
    mFollowSpeed = 0.0f;
    mFollowAcceleration = 0.0f;
    mFollowTargetSpeed = 0.0f;
    ClearFollowTargets(true);
    StopCurves();
}

bool Camera::IsFollowing(const Thing* thing) const
{
    return thing && std::find(mFollowIds.begin(), mFollowIds.end(), thing->mId) != mFollowIds.end();
}

// ---------------------------------------------------------------------------------------------
// Zoom

void Camera::FocusZoom(float zoom, float duration, bool relative, const char* zoomType)
{
    // A relative zoom scales the current zoom, not the goal: 1.5 at a current zoom of 0.8 asks for
    // 1.2.
    if (relative)
        zoom *= mZoom;
    const float time = World::CurrentTime();
    // A running zoom curve is sampled at this moment so the new one continues from its value. The
    // start must be read before mBaseZoom takes the new goal below.
    const float start = mCurves.mZoom.IsActive() ? mCurves.mZoom.Evaluate(time) : mBaseZoom;
    mCurves.StartZoom(start, zoom, time, duration, zoomType);
    mBaseZoom = zoom;
    // A duration of 0 gives an infinite speed: the zoom arrives in the next update.
    mZoomSpeed = 2.0f / duration;
}

void Camera::AdjustZoom(float zoom, float lerpTime)
{
    const float difference = std::fabs(zoom - mZoom);
    if (difference == 0.0f)
        return;
    // The goal is stored before GetTargetZoom is asked for the zoom to jump to.
    mBaseZoom = zoom;
    if (lerpTime > 0.0f)
    {
        // The speed covers the difference in the given time: from 1.0 to 1.5 in 0.25 gives a speed
        // of 2.
        mZoomSpeed = difference / lerpTime;
        return;
    }
    mZoom = GetTargetZoom();
    UpdateViewRects();
}

// Current zoom and goal are set together, so no difference is left for a later update to blend
// away.
void Camera::SetZoom(float zoom)
{
    mZoom = zoom;
    mBaseZoom = zoom;
    UpdateViewRects();
}

void Camera::ResetZoom()
{
    SetZoom(1.0f);
}

void Camera::ScaleZoom(float factor)
{
    // Scales the goal rather than the current zoom, so repeated steps build on each other even in
    // mid-blend: a goal of 2 with a factor of 1.1 becomes 2.2 at once.
    SetZoom(mBaseZoom * factor);
    DebugPrintf(kDebugPrintCategoryDefault, "Camera Zoom: %.2f", static_cast<double>(mZoom));
}

void Camera::SetZoomMultiplier(float multiplier)
{
    if (multiplier <= kMinZoomMultiplier)
        multiplier = kMinZoomMultiplier;
    else if (multiplier >= kMaxZoomMultiplier)
        multiplier = kMaxZoomMultiplier;
    // The multiplier is kept apart from mZoom and mBaseZoom, so resetting it to 1 brings back the
    // zoom the game asked for.
    mDebugZoom = multiplier;
    UpdateViewRects();
}

void Camera::ScaleZoomMultiplier(float factor)
{
    SetZoomMultiplier(mDebugZoom * factor);
    DebugPrintf(kDebugPrintCategoryDefault, "Camera Zoom: %.2f", static_cast<double>(mZoom * mDebugZoom));
}

void Camera::ResetZoomMultiplier()
{
    SetZoomMultiplier(1.0f);
}

void Camera::SetViewportSize(int32_t width, int32_t height)
{
    mViewportWidth = width;
    mViewportHeight = height;
    // The size must be stored before this call, because the view rectangles it rebuilds are
    // computed from the viewport fields.
    ResetZoom();
    UpdateViewRects();
    mBaseViewport[0] = width;
    mBaseViewport[1] = height;
}

// ---------------------------------------------------------------------------------------------
// Position

void Camera::SetLocation(Vector2 location)
{
    // The rectangles and mTopLeft are derived from mLocation. Without the refresh, visibility
    // tests and coordinate mappings would still use the old place.
    mLocation = location;
    UpdateViewRects();
}

void Camera::Offset(Vector2 delta)
{
    if (delta.x == 0.0f && delta.y == 0.0f)
        return;
    mLocation += delta;
    UpdateViewRects();
}

// ---------------------------------------------------------------------------------------------
// Clamping and walls

void Camera::AddClampThing(const Thing* thing, float softness)
{
    // The order of the calls matters: the outline joins the ids in the order they were added.
    // There is one softness for the whole clamp, so the last call decides it.
    mClampIds.push_back(thing->mId);
    mClampSoftness = softness;
}

void Camera::ClearClamp(float duration, float speed)
{
    mDrawClampOutline = false;
    mClampIds.clear();
    // With neither a duration nor a speed the clamp is simply dropped, and any pan or follow speed
    // already set stays.
    if (!(duration > 0.0f || speed > 0.0f))
        return;
    // Eases back from where the view stands.
    mPanStartLocation = mLocation;
    mPanStartTime = World::CurrentTime();
    mPanDuration = duration;
    mFollowSpeed = speed;
    // Zeroed so that a ramp set by an earlier Lock does not change the speed given here.
    mFollowAcceleration = 0.0f;
    mFollowTargetSpeed = 0.0f;
}

void Camera::CreateWalls(float left, float right, float top, float bottom)
{
    World* world = World::Instance();
    GroupManager* groups = world != nullptr ? world->GetGroupManager() : nullptr;
    const MapThingGroup* group = groups != nullptr ? groups->FindGroup("Default") : nullptr;
    if (group == nullptr)
        return;
    // Each wall sits at the middle of its side: left 0, right 200, top 0 and bottom 100 give walls
    // at (0, 50), (200, 50), (100, 0) and (100, 100).
    const float midX = (left + right) / 2.0f;
    const float midY = (top + bottom) / 2.0f;
    const std::pair<const char*, Vector2> walls[] = {{"ClampWall_Left", {left, midY}},
                                                     {"ClampWall_Right", {right, midY}},
                                                     {"ClampWall_Top", {midX, top}},
                                                     {"ClampWall_Bottom", {midX, bottom}}};
    // Every id is kept, 0 for missing data too: the wall update places the walls by position.
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (const auto& [name, location] : walls)
    {
        uint32_t handle = 0;
        obstacles->Create(handle, HashGuid(name), location, {}, group->GetName(), false);
        const Obstacle* wall = obstacles->GetObstacle(handle);
        mWallIds.push_back(wall != nullptr ? wall->mId : 0);
    }
}

void Camera::DestroyWalls()
{
    // An id of 0 or of a wall that is already gone is skipped when no thing is found for it. The
    // list is emptied afterwards because CreateWalls only appends.
    for (int32_t id : mWallIds)
        if (Thing* wall = World::FindThing(id))
            wall->MarkDead();
    mWallIds.clear();
}

// ---------------------------------------------------------------------------------------------
// Effects

void Camera::Shake(float speed, float distance, float duration, float angle, float falloff)
{
    if (!ConfigOptions::CameraShake || speed <= 0.0f)
        return;
    // Start draws the random direction in [0, 2 pi).
    mShake.Start(distance, speed);
    // A negative angle keeps the random direction. The fixed axis and angle are set after Start so
    // that they replace what it drew.
    if (angle >= 0.0f)
    {
        mShake.mFixedAxis = true;
        mShake.mAngle = angle;
    }
    mIsShaking = true;
    if (duration > 0.0f)
        mShake.mRemaining = duration;
    mShake.mEndRate = falloff;
}

void Camera::FadeOut(float duration, Color colour)
{
    constexpr float kByte = 1.0f / 255.0f;
    // Maps each byte to 0..1, so 255 becomes 1 and 51 becomes 0.2. The order is red, green, blue,
    // alpha in x, y, z, w.
    mFadeTargetColor = {colour.Red() * kByte, colour.Green() * kByte, colour.Blue() * kByte, colour.Alpha() * kByte};
    if (duration > 0.0f)
    {
        // The rate is the share of the full range per unit of time: a duration of 2 gives 0.5. A
        // duration of 0 or less takes the other path and avoids the division.
        mFadeRate = 1.0f / duration;
        return;
    }
    mFadeColor = mFadeTargetColor;
    mFadeRate = 0.0f;
}

void Camera::FadeIn(float duration)
{
    // Only the alpha target changes, so the screen clears from the colour it was faded to instead
    // of drifting through another one.
    mFadeTargetColor.w = 0.0f;
    if (duration > 0.0f)
    {
        mFadeRate = 1.0f / duration;
        return;
    }
    mFadeColor.w = 0.0f;
    mFadeRate = 0.0f;
}

void Camera::AdjustFrame(float strength, float duration, Color colour)
{
    // A change in mid-blend continues from what is on screen.
    const float t = mFrameTransition.GetValue();
    // Both start values must be computed before their targets are overwritten, since each blends
    // the old pair. A strength going from 0 to 1 at t = 0.25 restarts from 0.25 and heads for the
    // new value.
    mFrameColorFrom = LerpColorU32(mFrameColorFrom, mFrameColorTo, t);
    mFrameColorTo = colour;
    mFrameStrengthFrom = mFrameStrengthFrom + t * (mFrameStrengthTo - mFrameStrengthFrom);
    mFrameStrengthTo = strength;
    mFrameTransition.Start(0.0f, 1.0f, duration, 0.0f);
}

}  // namespace vel
