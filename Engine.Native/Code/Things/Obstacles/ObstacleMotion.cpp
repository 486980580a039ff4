// What an obstacle does over time: the physics push with collision, the scripted move and the
// placement tests. Main thread, but for AdvanceAnimation, which the animation jobs run.
#include "Code/Things/Obstacles/Obstacle.h"

#include "Code/App.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/BodyTransition.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/World/Camera.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"

#include <cmath>

namespace vel
{
namespace
{

// Every substep that ShiftWithCollision makes is shorter than this, so one collision test covers
// less than eight units of travel.
constexpr float kPhysicsSubstepLength = 8.0f;
constexpr float kNoAngle = -999999.0f;
constexpr double kMoveDegreesToRadians = 0.017453292519943295;
// IsAreaFree tests a square of this side, so it reaches two units from the point in each
// direction.
constexpr float kAreaFreeSide = 4.0f;
// The indicator points at the target's body, not its feet: 130 pixels up, foreshortened.
constexpr float kScreenEdgeTargetRaise = 112.58330f;
// The view is grown by this much on every side before the target is tested, so a target just past
// the edge still counts as on screen.
constexpr int32_t kScreenEdgeMargin = 50;
constexpr float kScreenEdgeDistanceScale = 1000.0f;
// The scale falls in a straight line from 1 at the edge to this value at kScreenEdgeDistanceScale:
// a target 500 away gives 0.8, and anything beyond 1000 stays at 0.6.
constexpr float kScreenEdgeMinimumScale = 0.6f;
constexpr float kScreenEdgeInset = 100.0f;
constexpr float kScreenEdgeTransitionTime = 0.1f;

// Tells only that a move was started. Whether it has run out is the question of IsMoveDone.
bool IsMoveActive(const TransitionHelper& transition)
{
    return transition.mStarted;
}

// A duration of zero counts as done whatever time remains, so an instant move ends in the first
// UpdateMovement that carries it.
bool IsMoveDone(const TransitionHelper& transition)
{
    return transition.mDuration == 0.0f || transition.mRemaining <= 0.0f;
}

bool IsMoveUnderWay(const TransitionHelper& transition)
{
    return IsMoveActive(transition) && !IsMoveDone(transition);
}

// Assigning a fresh helper also drops the easing and smooth-step settings. Move only ever sets
// those, so without this they would leak into the next move.
void ResetMove(TransitionHelper& transition)
{
    transition = TransitionHelper();
}

// The step's time undone from the world's slow-down by the fraction: all of it at 0, none at 1.
float UnslowedStep(float dt, float fraction)
{
    // Without a world the speed is 1 and the step comes back unchanged for any fraction. At a
    // speed of 0.5, fraction 0 gives dt / 0.5, twice the step, fraction 0.5 gives dt / 0.75, and
    // fraction 1 gives dt.
    const World* world = World::Instance();
    const float speed = world != nullptr ? world->mSpeedModifier : 1.0f;
    return dt / (speed + fraction * (1.0f - speed));
}

// Without an application every step is a frame of its own.
bool IsLastStepOfFrame()
{
    return !App::Exists() || App::Instance()->mIsLastStep;
}

// Things in the result that are not obstacles, and obstacles that let units through, do not count.
bool HasStoppingObstacle(const GridManager::CollisionResult& result)
{
    for (Thing* thing : result.mObstacles)
    {
        const Obstacle* obstacle = thing->cast<Obstacle>();
        if (obstacle != nullptr && obstacle->StopsUnits())
            return true;
    }
    return false;
}

}  // namespace

// --- Per-step operations ---

bool Obstacle::CanSleep()
{
    // Each test below looks for something that still needs work every step. Sleep is allowed only
    // when none of them finds any.
    if ((mStateFlags & kAlwaysUpdate) != 0)
        return false;
    if (mAnimation != nullptr)
    {
        // An animation keeps the obstacle awake unless its type needs no update or its data limits
        // it to when it is visible.
        const AnimationData* data = mAnimation->pData;
        if (data != nullptr && data->mDef.mType != AnimationType::ConstantNoUpdate &&
            data->mDef.mType != AnimationType::Dataless && !data->mDef.mOnlyWhenVisible)
            return false;
        // Even an animation that permits sleep holds it off until the last step of the frame.
        if (!IsLastStepOfFrame())
            return false;
    }
    if (mPhysics != nullptr && !mPhysics->IsStationary())
        return false;
    // One active axis is enough to stay awake, and so is a tracked target with no move at all,
    // because UpdateMovement serves both.
    if (IsMoveActive(mMoveX) || IsMoveActive(mMoveY) || mScreenEdgeTargetId > 0)
        return false;
    return true;
}

void Obstacle::AdvanceAnimation(float dt)
{
    // A frozen animation is still updated, with a step of zero, rather than skipped. Chaining and
    // the draw grid wait for PostUpdateAnimation, which is not run on the jobs.
    if (mAnimation != nullptr)
        mAnimation->Update(mAnimFreeze ? 0.0f : dt);
}

void Obstacle::PostUpdateAnimation(float dt)
{
    if (mAnimation == nullptr)
        return;
    // A finished animation is followed by the first of these that exists: the one its data chains
    // to, the thing's own graphic, or nothing.
    if (mAnimation->UpdateChain(dt) == Animation::kChainFinished)
    {
        mAnimation->OnFinished();
        const AnimationData* data = mAnimation->pData;
        const ThingData* thingData = GetData();
        if (data != nullptr && !data->mDef.mChainTo.empty())
            SetAnimation(data->mDef.mChainTo, false, false, true);
        else if (thingData != nullptr && !thingData->mDef.mGraphic.empty())
            SetAnimation(thingData->mDef.mGraphic);
        else
        {
            // With nothing to fall back on the obstacle loses its animation, so its place in the
            // draw grid is worked out again without it.
            RemoveAnimation(mAnimation);
            UpdateDrawGrid();
        }
        return;
    }
    if ((mStateFlags & kHasModelAnimation) != 0)
        UpdateDrawGrid();
}

void Obstacle::UpdatePhysics(float dt)
{
    if (mPhysics == nullptr)
        return;
    // The fraction says how much of the world's slow-down the push feels: at 0 the obstacle
    // travels as if the world ran at full speed.
    const float step = UnslowedStep(dt, GetTimeModifierFraction());
    ShiftWithCollision(mPhysics->mVelocity * step);
}

// --- Movement ---

bool Obstacle::ShiftWithCollision(Vector2 delta)
{
    // The result tells whether a collision pushed the obstacle back and made it bounce, not
    // whether it moved.
    if (delta.x == 0.0f && delta.y == 0.0f)
        return false;
    if (Vector2LengthSquared(delta) < kPhysicsSubstepLength * kPhysicsSubstepLength)
        return PhysicsStep(delta);
    const float length = Vector2Length(delta);
    // Adding one after the truncation keeps each substep under the limit. A length of 20 gives 2 +
    // 1 = 3 substeps of about 6.67, and a length of exactly 8 gives two of 4.
    const int32_t count = static_cast<int32_t>(length / kPhysicsSubstepLength) + 1;
    // The substep is fixed before the loop. A bounce in the middle changes the velocity for later
    // updates, but not the direction of the substeps still to come.
    const Vector2 step = Vector2Normalize(delta) * (length / static_cast<float>(count));
    bool pushed = false;
    for (int32_t i = 0; i < count; ++i)
        pushed = PhysicsStep(step) || pushed;
    return pushed;
}

bool Obstacle::PhysicsStep(Vector2 delta)
{
    const Vector2 location = GetLocation();
    Vector2 destination = location + delta;
    CollisionParameters parameters;
    parameters.mObstacleCheck = CollisionCheckType::Polygon;
    parameters.mUnitCheck = CollisionCheckType::Polygon;
    // The bounds are taken at the destination, while the polygon is passed where it stands
    // together with the motion. MoveTo does it differently and shifts its polygon itself.
    parameters.mBounds = GetExtentsAt(destination);
    if (mGeometry.has_value())
        parameters.mPolygon = *mGeometry;
    parameters.mMotion = delta;
    parameters.mCheckObstacles = mData.mDef.mCollidesWithObstacles;
    // The test covers the height the obstacle fills: at Z 10 with a tallness of 50 it spans 10 to
    // 60.
    parameters.mMaximumZ = GetZLocation() + mTallness;
    parameters.mMinimumZ = GetZLocation();
    parameters.mCheckUnits = false;
    parameters.mRequireCollidesWithUnits = true;
    // The obstacle would otherwise meet its own geometry, which overlaps any short step.
    parameters.mIgnoredObstacles.insert(this);
    parameters.mRequireCollidingUnits = true;
    const GridManager::CollisionResult result = GridManager::DetectCollisions(parameters);
    // The translation is the correction for what was hit. A push of 6 to the right with a
    // translation of -2 ends 4 to the right.
    destination += result.mTranslation;
    VEL_CHECK(IsValid(destination.x) && IsValid(destination.y), "IsValid( destination )", nullptr,
              "invalid value at %s:%d", __FILE__, __LINE__);
    // The whole attachment tree takes the corrected shift, though only this obstacle's shape was
    // tested.
    ShiftWithChildren(destination - location);
    // A translation of zero means nothing was hit. Without a physics component the correction
    // still applies, but there is no bounce and the result is false.
    if ((result.mTranslation.x != 0.0f || result.mTranslation.y != 0.0f) && mPhysics != nullptr)
    {
        mPhysics->Bounce(result.mTranslation);
        return true;
    }
    return false;
}

void Obstacle::Move(Vector2 destination, Thing* target, float duration, float speed, bool smoothStep, float easeIn,
                    float easeOut, ScriptActionArgs& args, float timeModifierFraction)
{
    // Only sets up the transitions. The obstacle itself is shifted by UpdateMovement, step by
    // step.
    const bool bothActive = IsMoveActive(mMoveX) && IsMoveActive(mMoveY);
    // An additive request needs a move active on both axes to add to. Without one it falls through
    // and is handled as an ordinary move to the destination.
    if (args.GetBool("Additive", false) && bothActive)
    {
        const float distance = args.GetFloat("Distance", 0.0f);
        const float angle = static_cast<float>(args.GetFloat("Angle", kNoAngle) * kMoveDegreesToRadians);
        mMoveX.AddToTarget(std::cos(angle) * distance, duration);
        // The sine is negated because Y grows downwards: an angle of 90 with a distance of 100
        // adds 100 upwards. The easing and time fraction of the running move stay as they are.
        mMoveY.AddToTarget(-std::sin(angle) * distance, duration);
        return;
    }
    const Vector2 location = GetLocation();
    // A positive speed overrides the duration passed in: 300 away at a speed of 150 takes 2.
    if (speed > 0.0f)
        duration = Vector2Length(location - destination) / speed;
    // A running move is given a new target. Only a fresh one is started from the present location.
    if (bothActive)
    {
        mMoveX.SetTarget(destination.x, duration);
        mMoveY.SetTarget(destination.y, duration);
    }
    else
    {
        mMoveX.Start(location.x, destination.x, duration, 0.0f);
        mMoveY.Start(location.y, destination.y, duration, 0.0f);
    }
    for (TransitionHelper* transition : {&mMoveX, &mMoveY})
    {
        // Easing wins over smooth step, and one non-zero value is enough to write both ends.
        if (easeIn != 0.0f || easeOut != 0.0f)
        {
            transition->mEaseIn = easeIn;
            transition->mEaseOut = easeOut;
        }
        else if (smoothStep)
            transition->mSmoothStep = true;
        // The owner's spare value carries the move's time-modifier fraction.
        transition->mOwnerValue = timeModifierFraction;
    }
    const int32_t screenEdgeTarget = args.GetInt("ScreenEdgeTargetId", 0);
    // Without a positive id the earlier target is kept, so a later plain move does not end the
    // tracking.
    if (screenEdgeTarget > 0)
        mScreenEdgeTargetId = screenEdgeTarget;
    // A sleeping obstacle has to be woken to carry the move. The active transitions then make
    // CanSleep refuse until Stop clears them.
    ObstacleManager::Instance()->Wake(mHandle);
}

// Ends the scripted move where the obstacle stands. The physics velocity and the screen-edge
// target are left alone.
void Obstacle::Stop()
{
    ResetMove(mMoveX);
    ResetMove(mMoveY);
}

// Speaks of the scripted move only: an obstacle pushed by physics can still count as stopped.
bool Obstacle::IsStopped() const
{
    return !IsMoveUnderWay(mMoveX) && !IsMoveUnderWay(mMoveY);
}

// While either axis is under way both end values are returned, so an axis that finished early
// still gives its own target.
Vector2 Obstacle::GetMoveTarget() const
{
    if (IsMoveUnderWay(mMoveX) || IsMoveUnderWay(mMoveY))
        return Vector2(mMoveX.mEndValue, mMoveY.mEndValue);
    return GetLocation();
}

void Obstacle::Teleport(Vector2 location)
{
    // No collision is tested. An active move works with absolute positions and puts the obstacle
    // back on its path at the next UpdateMovement.
    ShiftWithChildren(location - mLocation);
}

void Obstacle::UpdateMoveTransition(TransitionHelper& transition, float dt)
{
    const float fraction = transition.mOwnerValue;
    // At a fraction of 1 or more the step is used as it comes, slow-down included.
    if (fraction < 1.0f)
        dt = UnslowedStep(dt, fraction);
    transition.Update(dt);
}

void Obstacle::UpdateMovement(float dt)
{
    // Tracking comes before the test for an active move, since an indicator may have a target and
    // no move.
    if (mScreenEdgeTargetId > 0)
        TrackScreenEdge();
    if (!IsMoveActive(mMoveX) || !IsMoveActive(mMoveY))
        return;
    UpdateMoveTransition(mMoveX, dt);
    UpdateMoveTransition(mMoveY, dt);
    // The transitions hold absolute positions, so the shift is their difference from where the
    // obstacle stands now, and any other displacement since the last step is overridden.
    ShiftWithChildren(Vector2(mMoveX.GetValue(), mMoveY.GetValue()) - GetLocation());
    // Stopping comes after the shift, so the last values are applied before the transitions are
    // cleared.
    if (IsMoveDone(mMoveX) && IsMoveDone(mMoveY))
        Stop();
}

void Obstacle::TrackScreenEdge()
{
    World* world = World::Instance();
    Thing* target = world != nullptr ? world->GetThing(mScreenEdgeTargetId) : nullptr;
    // The id is kept when the target cannot be found, so the lookup is repeated on the next step.
    if (target == nullptr)
        return;
    // These values stand for a target on screen: the indicator fades to nothing, returns to full
    // scale and is not moved.
    float alpha = 0.0f;
    float scale = 1.0f;
    const Rectangle view = Camera::Instance().GetViewRect();
    const Vector2 centre = view.GetCenter();
    Vector2 raised = target->GetLocation();
    raised.y -= kScreenEdgeTargetRaise;
    const Rectangle reach(view.x - kScreenEdgeMargin, view.y - kScreenEdgeMargin, view.width + 2 * kScreenEdgeMargin,
                          view.height + 2 * kScreenEdgeMargin);
    const bool onScreen = static_cast<float>(reach.x) <= raised.x &&
                          raised.x < static_cast<float>(reach.x) + static_cast<float>(reach.width) &&
                          static_cast<float>(reach.y) <= raised.y &&
                          raised.y < static_cast<float>(reach.y) + static_cast<float>(reach.height);
    if (!onScreen)
    {
        alpha = ConfigOptions::ScreenEdgeIndicatorOpacity;
        // Where the half-line from the centre towards the target leaves the grown view.
        const float halfWidth = static_cast<float>(reach.width) / 2.0f;
        const float halfHeight = static_cast<float>(reach.height) / 2.0f;
        // u and v are the target's offset as a share of the grown view, and 1 / k is twice the
        // larger of the two in size. With half sizes 1000 and 500 and an offset of (4000, 500), u
        // is 2, v is 0.5 and k is 0.25, so the edge point lies at (1000, 125) from the centre. The
        // divisor is zero only for a target at the centre, which counts as on screen.
        const float u = (raised.x - centre.x) / (2.0f * halfWidth);
        const float v = (raised.y - centre.y) / (2.0f * halfHeight);
        const float k = 1.0f / (std::fabs(u - v) + std::fabs(u + v));
        const Vector2 edge(halfWidth * (k * (u - v) + k * (u + v)) + centre.x,
                           halfHeight * (k * (u + v) - k * (u - v)) + centre.y);
        SetAngle(AngleTo(edge, raised));
        const float distance = Vector2Length(edge - raised);
        scale = distance > kScreenEdgeDistanceScale
                    ? kScreenEdgeMinimumScale
                    : 1.0f + (distance / kScreenEdgeDistanceScale) * (kScreenEdgeMinimumScale - 1.0f);
        // The indicator sits inwards from the edge by 200 at full scale and by 160 at the
        // smallest.
        const Vector2 place = MoveTowardsPoint(edge, centre, kScreenEdgeInset + kScreenEdgeInset * scale);
        ShiftWithChildren(place - GetLocation());
    }
    BodyComponent* body = EnsureBody();
    BodyTransitionParams fade;
    fade.mStart = 1.0f;
    fade.mTarget = alpha;
    fade.mDuration = kScreenEdgeTransitionTime;
    fade.mSmoothStep = true;
    body->StartAlphaTransition(mEntity, fade);
    BodyTransitionParams grow = fade;
    grow.mTarget = scale;
    body->StartScaleTransition(grow);
}

// --- Placement ---

bool Obstacle::MoveTo(Vector2 destination, CollisionCheckType obstacleCheck, CollisionCheckType unitCheck, bool ignored,
                      bool checkObstacles, bool checkUnits)
{
    // Nothing is moved here: the result only tells whether the destination is free.
    CollisionParameters parameters;
    if (mGeometry.has_value())
    {
        parameters.mPolygon = *mGeometry;
        // The geometry lies at the present location, so a copy is shifted by the difference and
        // the obstacle's own stays put.
        parameters.mPolygon.Offset(destination - mLocation);
    }
    parameters.mObstacleCheck = obstacleCheck;
    parameters.mUnitCheck = unitCheck;
    parameters.mPoint = destination;
    parameters.mBounds = GetExtentsAt(destination);
    parameters.mCheckObstacles = checkObstacles;
    parameters.mCheckUnits = checkUnits;
    parameters.mIgnoredObstacles.insert(this);
    const GridManager::CollisionResult result = GridManager::DetectCollisions(parameters);
    // A found unit always blocks, but a found obstacle blocks only if it stops units.
    return !HasStoppingObstacle(result) && result.mUnits.empty();
}

// Tests obstacles only, by whether their polygon contains the destination point.
bool Obstacle::MoveToDefault(Vector2 destination)
{
    return MoveTo(destination, CollisionCheckType::PolygonContainsPoint, CollisionCheckType::PolygonContainsPoint, true,
                  true, false);
}

bool Obstacle::IsAreaFree(Vector2 point)
{
    // Only units are looked for: a point at (10, 10) covers 8 to 12 on both axes, and obstacles
    // there do not matter.
    const Rectangle square = RectangleCentered(point, Vector2(kAreaFreeSide, kAreaFreeSide));
    CollisionParameters parameters;
    parameters.mPolygon = Polygon::FromRect(square);
    parameters.mBounds = square;
    parameters.mObstacleCheck = CollisionCheckType::Polygon;
    parameters.mUnitCheck = CollisionCheckType::Polygon;
    parameters.mCheckObstacles = false;
    parameters.mCheckUnits = true;
    return GridManager::DetectCollisions(parameters).mUnits.empty();
}

}  // namespace vel
