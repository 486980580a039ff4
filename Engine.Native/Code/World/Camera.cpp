/*
 * Moves the view of the 2D world step by step: Update finds a target point, brings mLocation
 * toward it by one of several motions, then settles zoom, clamp, walls and view matrix in that
 * order. The motions exclude each other and are tried by priority: linear pan, curve pan, speed
 * follow, timed pan, and otherwise a jump to the target. The aim tether is moved after the target
 * is taken, so it shows in the next step. Ids are resolved to things anew at each use, which lets
 * followed, weighted and clamping things move or vanish between steps.
 */
#include "Code/World/Camera.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/CursorManager.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/GUI/Input/PlayerCursor.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Rendering/ViewMatrix2D.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vel
{
namespace
{

// A full diagonal aim, (1, 1), is this long.
constexpr float kFullAimLength = 1.414f;
constexpr float kTetherRestLength = 0.0001f;
// The design screen's centre: the mouse aim maps the screen edges to -1 and 1.
constexpr float kDesignHalfWidth = 960.0f;
constexpr float kDesignHalfHeight = 540.0f;
// Nearer weighted things count more: a thing at distance d weighs kZoomWeightNearness / d.
constexpr float kZoomWeightNearness = 1000.0f;
// A jump of more than 1500 units in one step while several things are followed is a pop.
constexpr float kPopDistanceSquared = 2250000.0f;

float WorldTime()
{
    const World* world = World::Instance();
    return world ? world->mWorldTime : 0.0f;
}

Thing* FindThing(int32_t id)
{
    const World* world = World::Instance();
    return world ? world->GetThing(id) : nullptr;
}

bool IsZero(Vector2 v)
{
    return v.x == 0.0f && v.y == 0.0f;
}

// The first player when it may steer: it exists, its input is allowed, and its unit's movement is
// enabled.
bool IsPlayerPresent()
{
    const Player* player = PlayerManager::Instance().GetFirstPlayer();
    if (!player || !player->IsInputAllowed())
        return false;
    const auto* unit = cast<PlayerUnit>(player->mActiveUnit);
    return unit && unit->mInput.mMovementEnabled;
}

float Clamp01(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

Camera& Camera::Instance()
{
    static Camera sCamera;
    return sCamera;
}

Camera::Camera()
{
    Reset();
}

// ---------------------------------------------------------------------------------------------
// State and update

void Camera::Reset()
{
    mHasUpdated = false;
    mWallIds.clear();
    ResetLocation();
    ClearFollowTargets(true);
    ClearClamp(0.0f, 0.0f);
    StopCurves();

    // Before the first resize the scale is unknown; the option sizes are then taken as pixels.
    const Vector2 scale = Resolution::sScale;
    mViewportWidth = TruncateToInt32(static_cast<float>(ConfigOptions::X) / (scale.x > 0.0f ? scale.x : 1.0f));
    mViewportHeight = TruncateToInt32(static_cast<float>(ConfigOptions::Y) / (scale.y > 0.0f ? scale.y : 1.0f));
    mBaseViewport[0] = mViewportWidth;
    mBaseViewport[1] = mViewportHeight;

    mZoom = 1.0f;
    mDebugZoom = 1.0f;
    mZoomSpeed = 1.0f;
    mBaseZoom = mZoom;
    // After the zoom goes back, so that the rectangles describe the view at zoom 1.
    UpdateViewRects();

    mZoomWeights.clear();
    mIsShaking = false;
    mShake.Reset();
    ResetFrame();
    mFadeRate = 0.0f;
    mFadeTargetColor = {};
    mFadeColor = {};
    mEaseX = TransitionHelper{};
    mEaseY = TransitionHelper{};
}

void Camera::ResetLocation()
{
    mLocation = {};
    mPanStartLocation = {};
    mDefaultTarget = {};
    mPanDuration = 0.0f;
    mPanStartTime = 0.0f;
    mFollowSpeed = 0.0f;
    mFollowAcceleration = 0.0f;
    mFollowTargetSpeed = 0.0f;
    UpdateViewRects();
}

void Camera::ResetFrame()
{
    mFrameTransition.Start(1.0f, 1.0f, 0.0f, 0.0f);
    mFrameColorFrom = Color(0x00FFFFFFu);
    mFrameColorTo = Color(0x00FFFFFFu);
    mFrameStrengthFrom = 0.0f;
    mFrameStrengthTo = 0.0f;
}

void Camera::StopCurves()
{
    mCurves.mPanX.Clear();
    mCurves.mPanY.Clear();
    mCurves.mZoom.Clear();
}

void Camera::EndFollow()
{
    mPanDuration = 0.0f;
    mFollowSpeed = 0.0f;
    mFollowAcceleration = 0.0f;
    mFollowTargetSpeed = 0.0f;
    // With no followed ids GetFollowTarget then yields the zero vector, so the next update leaves
    // the camera where it is.
    mDefaultTarget = {};
}

void Camera::Shutdown()
{
    // clear() would keep the storage, so each container is swapped with an empty one. decltype
    // gives a reference type here, which has to be stripped to construct the temporary.
    auto release = [](auto& container) { std::remove_reference_t<decltype(container)>().swap(container); };
    release(mClampIds);
    release(mZoomWeights);
    release(mFollowWeights);
    release(mClampPolygon.mPoints);
    release(mCurves.mPanX.mKeys);
    release(mCurves.mPanY.mKeys);
    release(mCurves.mZoom.mKeys);
    release(mFollowIds);
    release(mWallIds);
    mEaseX = TransitionHelper{};
    mEaseY = TransitionHelper{};
}

void Camera::Update(float dt)
{
    mFrameTransition.Update(dt);

    // In the editor only the matrix is refreshed, unless a fade still has alpha; then the full
    // path runs so that the fade can go on.
    if (ConfigOptions::EditingMode && !(mFadeColor.w > 0.0f))
    {
        UpdateViewMatrix();
        mHasUpdated = true;
        return;
    }

    const World* world = World::Instance();
    if (!world || !world->mIsRunning)
    {
        // A stopped shake leaves no offset behind.
        mIsShaking = false;
        mShake.Reset();
        return;
    }

    if (mFadeRate != 0.0f)
        mFadeColor = MoveTowards(mFadeColor, mFadeTargetColor, mFadeRate * dt);

    // True when the location changed since the start of the previous update, whether by its motion
    // or by a call in between. Taken before mPreviousLocation is overwritten; UpdateFollow uses it
    // to notice a stalled follow.
    const bool moved = mLocation.x != mPreviousLocation.x || mLocation.y != mPreviousLocation.y;
    mPreviousLocation = mLocation;

    Vector2 target = GetFollowTarget();
    if (!IsValid(target))
        target = {};
    // No target ends the step: location, shake, zoom, clamp and view matrix all stay as they are.
    if (IsZero(target))
        return;

    mHasUpdated = true;
    const bool curvePan = mCurves.mPanX.IsActive() || mCurves.mPanY.IsActive();
    if (mEaseX.mStarted)
    {
        // A finished linear pan keeps the camera on the target until the helpers are reset.
        if (mEaseX.mDuration == 0.0f || mEaseX.mRemaining < 0.0f)
        {
            mLocation = target;
        }
        else
        {
            // The end values follow the target, so the pan still lands on things that move while
            // it runs.
            mEaseX.SetEndValue(target.x);
            mEaseY.SetEndValue(target.y);
            mEaseX.Update(dt);
            mEaseY.Update(dt);
            mLocation = {mEaseX.GetValue(), mEaseY.GetValue()};
        }
    }
    else if (curvePan)
    {
        mLocation = mCurves.EvaluatePan(WorldTime(), target);
    }
    else if (mFollowSpeed > 0.0f || mFollowAcceleration != 0.0f)
    {
        UpdateFollow(target, moved, dt);
    }
    else if (mPanDuration > 0.0f)
    {
        const float t = GetPanProgress();
        if (t > 1.0f || mLocation == target)
        {
            EndFollow();
            mLocation = target;
        }
        else
        {
            // Smoothstep: a pan of 4 seconds is at t = 0.25 after one second, which gives 0.0625 *
            // 2.5 = 0.15625, so of 100 units the camera has covered about 16. The exact ends are
            // assigned, not computed, which avoids rounding.
            const float s = std::clamp(t, 0.0f, 1.0f);
            if (s == 0.0f)
                mLocation = mPanStartLocation;
            else if (s == 1.0f)
                mLocation = target;
            else
                mLocation = mPanStartLocation + (target - mPanStartLocation) * (s * s * (3.0f - 2.0f * s));
        }
    }
    else
    {
        mLocation = target;
    }

    UpdateViewRects();
    const Vector2 aim = GetAimInput();
    if (ConfigOptions::MouseTetherEnabled)
        UpdateTether(aim, dt);
    // Kept for the next step: UpdateFollow ends a motionless follow only if it already had speed
    // here, so one that is first given speed later can start from rest.
    mPreviousFollowSpeed = mFollowSpeed;

    if (!ConfigOptions::CameraShake)
    {
        mIsShaking = false;
        mShake.Reset();
    }
    else if (mIsShaking)
    {
        mShake.Update(dt);
        if (mShake.IsFinished())
            mIsShaking = false;
    }

    const float zoom = GetTargetZoom();
    if (zoom != mZoom)
        mZoom = MoveTowards(mZoom, zoom, mZoomSpeed * dt);

    // After the zoom, because the rectangle clamp needs the size of the view as it will be drawn;
    // the matrix comes last to include both.
    ApplyClamp();
    UpdateViewMatrix();

    if (!curvePan && mFollowIds.size() > 1)
    {
        const float jump = Vector2LengthSquared(mLocation - mPreviousLocation);
        VEL_CHECK(!(jump > kPopDistanceSquared), "!popping", nullptr, "Camera position changed by %d in 1 frame",
                  TruncateToInt32(std::sqrt(jump)));
    }
}

void Camera::UpdateFollow(Vector2 target, bool moved, float dt)
{
    // The arrival test below compares for equality, so it relies on this step landing exactly on
    // the target rather than passing it.
    mLocation = MoveTowardsPoint(mLocation, target, mFollowSpeed * dt);
    VEL_ASSERT_VALID(mLocation);
    // A follow that arrived, or that stood still for a step while it had speed, ends.
    if (mLocation == target || (!moved && mPreviousFollowSpeed > 0.0f))
        EndFollow();
    else if (mFollowAcceleration != 0.0f)
        mFollowSpeed = MoveTowards(mFollowSpeed, mFollowTargetSpeed, mFollowAcceleration * dt);
}

void Camera::UpdateTether(Vector2 aim, float dt)
{
    const float zone = ConfigOptions::MouseTetherZone;
    if (ConfigOptions::ZeroMouseTether || !IsPlayerPresent())
    {
        if (IsZero(mTetherOffset))
            return;
        const float d = Vector2Length(mTetherOffset);
        // The offset shrinks more slowly as it nears zero: with speed 600, dt 0.02, zone 200 and d
        // = 100 the step is 600 * 0.02 * 0.5 = 6, leaving 94. The clamp to d stops it from
        // crossing over.
        const float step = std::clamp(ConfigOptions::MousePropelSpeed * dt * Clamp01(d / zone), -d, d);
        mTetherOffset += (-mTetherOffset / d) * step;
        if (Vector2Length(mTetherOffset) < kTetherRestLength)
            mTetherOffset = {};
        return;
    }
    const float deadZone = ConfigOptions::MouseDeadZone;
    const float length = Vector2Length(aim);
    // Inside the dead zone the offset is held, not retracted. The negated comparison also returns
    // on a NaN length.
    if (IsZero(aim) || !(length >= deadZone))
        return;
    // Rescales the aim to 0..1 beyond the dead zone: with a dead zone of 0.2, a length of 0.807
    // gives 0.607 / 1.214 = 0.5, so the goal lies at half the zone before the axis multipliers.
    const float h = Clamp01((length - deadZone) / (kFullAimLength - deadZone));
    const Vector2 direction = aim / length;
    const Vector2 goal = Vector2(direction.x * ConfigOptions::MouseXDistanceMultiplier,
                                 direction.y * ConfigOptions::MouseYDistanceMultiplier) *
                         h * zone;
    const Vector2 delta = goal - mTetherOffset;
    const float w = Vector2Length(delta);
    if (!(w > 0.0f))
        return;
    const InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
    float speed;
    // For a stick, a goal on the same side as the current offset uses the propel speed; an
    // opposite goal, or an offset still at zero, makes the dot product 0 or less and uses the
    // return speed.
    if (input && input->mIsMousePlayer)
        speed = ConfigOptions::MousePropelSpeed;
    else if (Vector2Dot(goal, mTetherOffset) > 0.0f)
        speed = ConfigOptions::ControllerPropelSpeed;
    else
        speed = ConfigOptions::ControllerReturnPropelSpeed;
    const float step = std::clamp(speed * dt * std::min(Clamp01(w / zone), 1.0f), -w, w);
    mTetherOffset += (delta / w) * step;
}

Vector2 Camera::GetFollowTarget()
{
    if (mFollowIds.empty())
        return mDefaultTarget;
    Vector2 sum;
    float weights = 0.0f;
    bool anyExists = false;
    for (int32_t id : mFollowIds)
    {
        const Thing* thing = FindThing(id);
        if (!thing)
            continue;
        const auto entry = mFollowWeights.find(id);
        const float weight = entry != mFollowWeights.end() ? entry->second : 1.0f;
        sum += thing->GetLocation() * weight;
        weights += weight;
        anyExists = true;
    }
    const float tetherWeight = ConfigOptions::MouseTetherWeight;
    if (anyExists && tetherWeight != 0.0f && ConfigOptions::MouseTetherEnabled && !IsZero(mTetherOffset))
    {
        const float zone = ConfigOptions::MouseTetherZone;
        const float length = Vector2Length(mTetherOffset);
        if (length > zone)
            mTetherOffset = mTetherOffset * (zone / length);
        // The tether acts as one more thing, placed at the average plus the offset. Things at x =
        // 0 and 300 with weights 1 and 2 average 200; an offset of 60 with tether weight 1 gives
        // (600 + 260) / 4 = 215.
        sum += (sum / weights + mTetherOffset) * tetherWeight;
        weights += tetherWeight;
    }
    // The weights stay 0 when none of the followed things exists; the zero vector tells Update
    // that there is no target.
    if (!(weights > 0.0f))
        return {};
    return sum / weights + mFollowOffset;
}

Vector2 Camera::GetAimInput() const
{
    const InputHandler* input = PlayerManager::Instance().GetFirstPlayerInput();
    if (!input)
        return {};
    if (input->mIsMousePlayer)
    {
        const PlayerCursor* cursor = CursorManager::GetMouseCursor();
        const Vector2 position = cursor ? cursor->mPosition : Vector2();
        return {(position.x - kDesignHalfWidth) / kDesignHalfWidth,
                (position.y - kDesignHalfHeight) / kDesignHalfHeight};
    }
    const Vector2 stick = input->GetRightStick();
    // Negated to agree with the mouse aim, whose y grows downward.
    return {stick.x, -stick.y};
}

float Camera::GetTargetZoom()
{
    const float base = mCurves.mZoom.IsActive() ? mCurves.mZoom.Evaluate(WorldTime()) : mBaseZoom;
    return base * GetZoomWeighting();
}

float Camera::GetZoomWeighting() const
{
    if (mZoomWeights.empty())
        return 1.0f;
    float nearness = 0.0f;
    float weighted = 0.0f;
    for (const auto& [id, weight] : mZoomWeights)
    {
        const Thing* thing = FindThing(id);
        if (!thing)
            continue;
        const float d = Vector2Length(thing->GetLocation() - mLocation);
        // Things at distances 100 and 500 with weights 0.5 and 1 count 10 and 2, giving (5 + 2) /
        // 12 = 0.58. Within one unit the count is capped, which also avoids dividing by zero.
        const float f = d > 1.0f ? kZoomWeightNearness / d : kZoomWeightNearness;
        nearness += f;
        weighted += weight * f;
    }
    return nearness > 0.0f ? weighted / nearness : 1.0f;
}

float Camera::GetPanProgress() const
{
    if (mPanDuration == 0.0f)
        return 1.0f;
    // May run past 1, which Update takes as the sign that the pan is over.
    return (WorldTime() - mPanStartTime) / mPanDuration;
}

void Camera::ApplyClamp()
{
    // Three or more ids form a polygon that holds only the centre of the view; fewer span a
    // rectangle that also keeps the view's edges inside where it fits.
    if (mClampIds.size() >= 3)
    {
        mClampPolygon.mPoints.clear();
        for (int32_t id : mClampIds)
            if (const Thing* thing = FindThing(id))
                mClampPolygon.mPoints.push_back(thing->GetLocation());
        mClampPolygon.CalcProperties();
        if (!Polygon::ContainsPoint(mClampPolygon.mPoints, mLocation))
        {
            const Vector2 edge = mClampPolygon.GetClosestEdgePoint(mLocation);
            // Softness 0.25 with the edge 100 units away moves 25 units per update, so the camera
            // drifts back instead of stopping dead.
            mLocation = mClampSoftness <= 0.0f ? edge : mLocation + (edge - mLocation) * mClampSoftness;
        }
    }
    else
    {
        const Rectangle r = GetClampRect();
        if (r.width != 0 && r.height != 0)
        {
            const Vector2 view = GetViewSize(mZoom * mDebugZoom);
            // A rectangle from 0 to 3000 and a view 1920 wide keep x in 960..2040. The 64-bit sums
            // keep large rectangles from overflowing.
            const int64_t hw = TruncateToInt32(view.x * 0.5f);
            const int64_t hh = TruncateToInt32(view.y * 0.5f);
            // The far bound is applied last, so it wins when the view is wider than the rectangle.
            const float x = std::min(static_cast<float>(r.x + int64_t{r.width} - hw),
                                     std::max(static_cast<float>(r.x + hw), mLocation.x));
            const float y = std::min(static_cast<float>(r.y + int64_t{r.height} - hh),
                                     std::max(static_cast<float>(r.y + hh), mLocation.y));
            const Vector2 clamped(x, y);
            const Vector2 before = mLocation;
            mLocation = mClampSoftness <= 0.0f ? clamped : mLocation + (clamped - mLocation) * mClampSoftness;
            // With no acceleration set, this takes the next update out of the speed follow.
            if (mLocation != before)
                mFollowSpeed = 0.0f;
        }
    }
    UpdateViewRects();
    UpdateCameraWalls();
}

Rectangle Camera::GetClampRect() const
{
    float minX = FLT_MAX;
    float minY = FLT_MAX;
    float maxX = -FLT_MAX;
    float maxY = -FLT_MAX;
    bool anyExists = false;
    for (int32_t id : mClampIds)
    {
        const Thing* thing = FindThing(id);
        if (!thing)
            continue;
        const Vector2 p = thing->GetLocation();
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        anyExists = true;
    }
    // Without an existing clamp thing the bounds would be the float limits: no clamping instead.
    if (!anyExists)
        return {};
    return {TruncateToInt32(minX), TruncateToInt32(minY), TruncateToInt32(maxX - minX), TruncateToInt32(maxY - minY)};
}

void Camera::UpdateCameraWalls()
{
    if (mWallIds.empty())
        return;
    const Rectangle r = GetClampRect();
    const float left = static_cast<float>(r.x);
    const float right = static_cast<float>(int64_t{r.x} + r.width);
    const float top = static_cast<float>(r.y);
    const float bottom = static_cast<float>(int64_t{r.y} + r.height);
    // Left and right walls keep level with the camera's y, top and bottom ones with its x, in the
    // order in which mWallIds lists them.
    const Vector2 places[] = {{left, mLocation.y}, {right, mLocation.y}, {mLocation.x, top}, {mLocation.x, bottom}};
    for (size_t i = 0; i < mWallIds.size() && i < std::size(places); ++i)
        if (Thing* wall = FindThing(mWallIds[i]))
            wall->SetLocation(places[i]);
}

void Camera::UpdateViewMatrix()
{
    // GetLocation adds the shake, so shaking shifts the picture without feeding back into
    // mLocation here.
    mViewMatrix = CreateViewMatrix2D(GetLocation(), mZoom * mDebugZoom,
                                     {static_cast<float>(mBaseViewport[0]), static_cast<float>(mBaseViewport[1])});
}

}  // namespace vel
