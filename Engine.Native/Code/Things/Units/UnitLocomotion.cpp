// The unit's movement: facing, commands that become velocity, the per-step walk along the velocity
// in collision-checked sub-steps, and the response to what a sub-step touches.
#include "Code/Audio/SoundCue.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/Debug.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/PolygonCollision.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cmath>

namespace vel
{
namespace
{

// Turns movement commands into velocity and walks the unit along it, sliding off whatever it
// touches. MoveToward and MoveInDirection set the goal angle and the velocity; UpdateLocomotion
// then turns the body, works out a destination and has ApplyVelocity split the way into sub-steps.
// MoveWithCollision queries the grid for each one, passes contacts to OnCollideWith and
// OnUnitContact, and corrects the position. Two contact sets, for this step and the one before,
// tell a new touch from a lasting or ended one. The methods here rely on mUnitData being set.
constexpr const char* kLocomotionOwner = "Unit";
// A push-out leans toward the ground plane: its y counts a quarter before it is rescaled.
constexpr float kPushOutYFactor = 0.25f;
// A push-out longer than the step and pointing back within this cosine cancels the sub-step.
constexpr float kPushBackCosine = -0.8f;
// Below this cosine between push-out and motion a contact is head-on.
constexpr float kHeadOnCosine = -0.3f;
// The margin over "Speed" for bounces, over-speed steering and the halt test.
constexpr float kSpeedMargin = 1.0f;
// Per-second distances: a unit starts moving above the first (or after drifting kStartDrift from
// its last check), and stops below the second. The gap keeps a jittering unit in its state.
constexpr float kStartMoveSpeed = 120.0f;
constexpr float kStartDrift = 10.0f;
constexpr float kStopMoveSpeed = 30.0f;
// MoveToward ignores targets closer than this (squared).
constexpr float kMoveTowardMinDistanceSquared = 0.0001f;
// The debug markers of MoveToward.
constexpr Color kMoveTargetMarker = Color(0xFFFFFF00u);
constexpr Color kMoveAIMarker = Color(0xFF0000FFu);
constexpr float kMoveMarkerFade = 0.1f;
constexpr float kMoveMarkerScale = 0.23f;

bool IsFinite(Vector2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The y axis points down while angles grow counter-clockwise, hence the minus: a quarter circle
// gives (0, -1), up on the screen.
Vector2 DirectionAt(float angle)
{
    return Vector2(std::cos(angle), -std::sin(angle));
}

// The cosine between two non-zero vectors.
float CosineBetween(Vector2 a, Vector2 b)
{
    return Vector2Dot(Vector2Normalize(a), Vector2Normalize(b));
}

void StartBodyAlpha(Obstacle& obstacle, float target, float duration)
{
    BodyTransitionParams params;
    params.mTarget = target;
    // The fade starts from the present alpha, so one that reverses another midway does not jump.
    // This is read before EnsureBody, and an obstacle without a body counts as fully opaque.
    params.mStart = obstacle.mBody != nullptr ? obstacle.GetAlpha() : 1.0f;
    params.mDuration = duration;
    obstacle.EnsureBody()->StartAlphaTransition(obstacle.mEntity, params);
}

AnimationManager* WorldAnimations()
{
    return AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
}

}  // namespace

// Changes the direction but keeps the length: (3, 4) becomes (3, 1) and is scaled back to length
// 5, about (4.74, 1.58). A purely vertical push-out stays as it was. Zero returns early because it
// has no direction to normalise.
Vector2 Unit::LeanPushOut(Vector2 pushOut)
{
    if (pushOut == Vector2())
        return pushOut;
    const float length = Vector2Length(pushOut);
    return Vector2Normalize(Vector2(pushOut.x, pushOut.y * kPushOutYFactor)) * length;
}

// --- Facing ---

void Unit::SetTargetAngle(float angle)
{
    if (!std::isfinite(angle))
    {
        VEL_REPORT("IsValid( angle )", kLocomotionOwner, "%s is invalid (%s:%d)", mUnitData->mName.c_str(), __FILE__,
                   __LINE__);
        return;
    }
    // Only the goal changes here; UpdateRotation turns the body toward it over the following
    // steps. A rejected angle leaves the old goal in place.
    mGoalAngle = angle;
}

void Unit::SnapToAngle(float angle)
{
    if (!std::isfinite(angle))
    {
        // Passed on for the report alone: SetTargetAngle rejects the value, and none of the three
        // angles changes.
        SetTargetAngle(angle);
        return;
    }
    // Body, goal and drawn angle are set together, so no turning is left for UpdateRotation to do.
    SetAngle(angle);
    SetTargetAngle(angle);
    mCosmeticAngle = angle;
}

bool Unit::IsFacingTargetAngle() const
{
    // The comparison is exact, so a body still a fraction away from its goal counts as turning.
    return mGoalAngle == GetAngle();
}

// --- Commands ---

void Unit::MoveToward(Vector2 target, float amount, bool keepFacing, float steeringScale)
{
    // The limit is a distance of 0.01. Closer than that the angle to the target means little, so
    // neither facing nor velocity is touched.
    if (Vector2LengthSquared(target - GetLocation()) < kMoveTowardMinDistanceSquared)
        return;
    if (ConfigOptions::DrawExtents)
    {
        Debug::DrawFadingCircle(target, kMoveTargetMarker, kMoveMarkerFade, kMoveMarkerScale, 0.0f);
        // A zero target location is taken as none and gets no marker.
        const Vector2 aiTarget = mAI.mMoveAI != nullptr ? mAI.mMoveAI->mTarget.GetLocation() : Vector2();
        if (aiTarget != Vector2())
            Debug::DrawFadingCircle(aiTarget, kMoveAIMarker, kMoveMarkerFade, kMoveMarkerScale, 0.0f);
    }
    MoveInDirection(AngleTo(GetLocation(), target), amount, keepFacing, steeringScale);
}

void Unit::MoveInDirection(float angle, float amount, bool keepFacing, float steeringScale)
{
    if (mPhysics == nullptr)
        return;
    const bool canMove = CanMove();
    // A unit that cannot move but can rotate goes on, so that a command still turns it on the
    // spot; it leaves further down, before the velocity is set.
    if (!canMove && !CanRotate())
        return;
    if (!keepFacing)
        SetTargetAngle(angle);
    // Such a unit travels along its body's present angle and not the commanded one, so it curves
    // toward the goal as the body turns.
    if (mUnitData->mDef.mCanOnlyMoveForward)
        angle = GetAngle();
    if (!canMove)
        return;
    const float maximum = GetSpeed();
    // The amount is a share of the top speed: 0.5 at a speed of 400 asks for 200.
    const float wanted = maximum * amount;
    mMoveAmount = amount;
    const Vector2 direction = DirectionAt(angle);
    // Setting the velocity outright would wipe out a knockback or dash. So a unit without footing,
    // or one at least a unit of speed over its maximum, is steered by a force, and only the
    // ordinary case replaces the velocity.
    if (mPhysics->mLoseFootingTime > 0.0f)
        mPhysics->ApplyForce(direction, wanted, true, maximum);
    else if (GetCurrentSpeed() >= maximum + kSpeedMargin)
        mPhysics->ApplyForce(direction, wanted * steeringScale, mPhysics->mForced, maximum);
    else
        mPhysics->SetVelocity(direction * wanted, true);
    SyncMoveAnimationSpeed(amount, angle, keepFacing);
}

void Unit::SyncMoveAnimationSpeed(float amount, float angle, bool keepFacing)
{
    const AnimationData* animation = MainAnimationData();
    // An animation without a native speed plays at its own rate; the test also keeps the division
    // below from dividing by zero.
    if (animation == nullptr || !(animation->mDef.mNativeMoveSpeed > 0.0f))
        return;
    // Matches the playback to the ground covered: a unit at speed 300 with an animation made for
    // 200 plays it 1.5 times as fast.
    const float multiplier = GetCurrentSpeed() / animation->mDef.mNativeMoveSpeed;
    if (EntityManager* entities = EntityManager::ForEntity(mAnimation->mEntity))
        entities->AddComponent(mAnimation->mEntity, ComponentManager::PlaySpeedMultiplier, &multiplier);
}

// --- The step ---

bool Unit::UpdateLocomotion(float dt)
{
    // The body turns before the walk, and the halt test comes before the destination is worked
    // out, so a halted unit does not move once more on its old velocity.
    UpdateRotation(dt);
    UpdateHalt();
    Vector2 destination;
    // In editing mode the destination stays zero, which is handled below as no movement.
    if (!ConfigOptions::EditingMode)
        destination = GetPhysicsDestination(dt);
    // Reset once per step, as each sub-step adds its own push-out.
    mCollisionTranslation = Vector2();
    mStepStartLocation = GetLocation();
    const bool tracked = IsPlayerMoveTracked();
    if (destination == Vector2() || destination == mStepStartLocation)
    {
        // The script hooks fire on a change of mIsMoving and not in each step, and only for a unit
        // whose moves are tracked.
        if (mIsMoving && tracked)
            ScriptManager::OnPlayerMoveStopped();
        mIsMoving = false;
        return false;
    }
    ApplyVelocity(destination, destination - mStepStartLocation, mUnitData->mDef.mStopMoveOnContact, true);
    const Vector2 location = GetLocation();
    const float moved2 = Vector2LengthSquared(location - mStepStartLocation);
    // Limits scale with the step: at 1/60 of a second a stopped unit starts above 2 units per
    // step, and a moving one stops below 0.5.
    const float startDistance = kStartMoveSpeed * dt;
    // The drift test catches slow movers. At 1 unit per step the first test never passes, but
    // after eleven steps the unit is more than 10 from its last check and counts as moving.
    if (!mIsMoving && (moved2 > startDistance * startDistance ||
                       Vector2LengthSquared(location - mLastMoveCheckLocation) > kStartDrift * kStartDrift))
    {
        if (tracked)
            ScriptManager::OnPlayerMoveStarted();
        mIsMoving = true;
        mLastMoveCheckLocation = location;
        return true;
    }
    const float stopDistance = kStopMoveSpeed * dt;
    // The check location is left alone here so that drift can build up. The result can be true
    // while mIsMoving is still false, so the two must not be swapped for one another.
    if (moved2 >= stopDistance * stopDistance)
        return true;
    if (mIsMoving && tracked)
        ScriptManager::OnPlayerMoveStopped();
    mIsMoving = false;
    mLastMoveCheckLocation = location;
    return false;
}

void Unit::UpdateRotation(float dt)
{
    const float bodyAngle = GetAngle();
    // An override of 0 means none; the animation code sets it from the playing animation.
    const float cosmeticRate = mCosmeticRotationSpeedOverride != 0.0f ? mCosmeticRotationSpeedOverride
                                                                      : mUnitData->mDef.mCosmeticRotationSpeed;
    // The body follows the goal and the drawn angle follows the body. This runs before the exits
    // below, so the drawn angle keeps catching up after the body has arrived or when the unit may
    // not rotate. It uses the body angle from before this step's turn.
    if (bodyAngle != mCosmeticAngle)
        mCosmeticAngle = WrapAngle(RotateTowards(mCosmeticAngle, bodyAngle, dt * cosmeticRate));
    if (mGoalAngle == bodyAngle || !CanRotate())
        return;
    // An eased turn runs until its time is used up and ignores the rotation speed; once it has
    // ended the goal is reached at the rotation speed.
    if (mAngleTransition.mStarted && mAngleTransition.mDuration != 0.0f && mAngleTransition.mRemaining > 0.0f)
    {
        mAngleTransition.Update(dt);
        SetAngle(mAngleTransition.GetValue());
        return;
    }
    // Turns by at most the rotation speed times the step, so a large turn takes several steps.
    SetAngle(RotateTowards(bodyAngle, mGoalAngle, dt * GetRotationSpeed()));
}

void Unit::UpdateHalt()
{
    if (mPhysics == nullptr)
        return;
    const float speed2 = Vector2LengthSquared(mPhysics->mVelocity);
    const float haltBelow = GetSpeed() - kSpeedMargin;
    // A unit above its resting height is in the air and keeps its velocity.
    const float restHeight = mData != nullptr ? mData->mDef.mOffsetZ : 0.0f;
    // Stops such a unit dead once it falls more than one unit of speed below its maximum, instead
    // of letting it glide out: with a maximum of 300, anything below 299 becomes 0. A unit without
    // footing is spared, so a knockback can run its course.
    if (mUnitData->mDef.mHaltOnSlowMovement && !(mPhysics->mLoseFootingTime > 0.0f) && speed2 > 0.0f &&
        speed2 < haltBelow * haltBelow && !(GetZLocation() > restHeight))
        mPhysics->ScaleVelocity(0.0f);
    if (ConfigOptions::DebugPrintSpeed && mAllegiance != nullptr && mAllegiance->mActiveUnit == this &&
        mPhysics->mVelocity != Vector2())
    {
        const Vector2 velocity = mPhysics->mVelocity;
        VEL_LOG(kLogDebug, "Speed = %f Velocity = (X: %f Y: %f)", static_cast<double>(std::round(GetCurrentSpeed())),
                static_cast<double>(std::trunc(velocity.x)), static_cast<double>(std::trunc(velocity.y)));
    }
}

Vector2 Unit::GetPhysicsDestination(float dt)
{
    const Vector2 location = GetLocation();
    Vector2 destination = location;
    const World* world = World::Instance();
    const float s = world != nullptr ? world->mSpeedModifier : 1.0f;
    // The fraction blends between two clocks. With a world speed of 0.5, a fraction of 0 gives
    // twice dt, 1 gives plain dt, and 0.5 gives dt / 0.75.
    const float motionTime = dt / (s + mTimeModifierFraction * (1.0f - s));
    if (mPhysics != nullptr && mPhysics->mVelocity != Vector2())
    {
        destination += mPhysics->mVelocity * motionTime;
        // Despite its name this is a distance: the length that contact took from an earlier
        // sub-step. It is added once along the velocity and then cleared. A unit without velocity
        // keeps it for later.
        if (mUnappliedSpeed > 0.0f)
        {
            destination += Vector2Normalize(mPhysics->mVelocity) * mUnappliedSpeed;
            mUnappliedSpeed = 0.0f;
        }
    }
    // A bad velocity or time factor ends here. Returning the present location makes
    // UpdateLocomotion treat the step as no movement.
    if (!IsFinite(destination))
    {
        VEL_REPORT("IsValid( destination )", kLocomotionOwner, "invalid value at %s:%d", __FILE__, __LINE__);
        return location;
    }
    return destination;
}

// Walks the displacement in one or more sub-steps, so that a fast unit does not jump over thin
// obstacles, and afterwards settles which contacts have ended.
void Unit::ApplyVelocity(Vector2 destination, Vector2 displacement, bool stopWhenBlocked, bool respectAnimation)
{
    if (displacement == Vector2())
        return;
    const float length = Vector2Length(displacement);
    if (length < kMaxSubStep)
    {
        MoveWithCollision(destination, displacement, respectAnimation);
    }
    else
    {
        // An absurd velocity must not turn one step into millions of grid queries.
        const int32_t count = std::min(static_cast<int32_t>(std::min(length / kMaxSubStep, 1.0e6f)) + 1, kMaxSubSteps);
        // A way of 2.5 times the sub-step limit is cut into three equal parts. Once the count
        // reaches its cap the parts grow longer, so the whole distance is still covered. The float
        // is limited before the cast because a huge value would not fit the integer.
        const Vector2 step = displacement / static_cast<float>(count);
        // Each sub-step starts from where the last one really ended, so a slide carries on from
        // the corrected place.
        for (int32_t i = 0; i < count; ++i)
            if (MoveWithCollision(GetLocation() + step, step, respectAnimation) && stopWhenBlocked)
                break;
    }
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (uint32_t handle : mPreviousContacts)
    {
        // A handle in the old set but not in the new one marks a contact that has just ended.
        if (mContacts.count(handle) != 0)
            continue;
        Obstacle* obstacle = obstacles != nullptr ? obstacles->GetObstacle(handle) : nullptr;
        // The obstacle may be gone since the last step; its handle then finds nothing and no end
        // is announced.
        if (obstacle == nullptr)
            continue;
        const ObstacleData::Def& data = obstacle->mData.mDef;
        if (data.mCollisionEndedAlphaInDuration > 0.0f)
            StartBodyAlpha(*obstacle, 1.0f, data.mCollisionEndedAlphaInDuration);
        obstacle->SetAnimation(data.mCollisionEndedAnimation);
        ScriptManager::OnCollisionEnd(this, obstacle);
    }
    // The copy must come before the clearing: this step's contacts are what the next step compares
    // with.
    mPreviousContacts = mContacts;
    mContacts.clear();
}

// Tries one sub-step and returns whether it was blocked, which is not the same as whether the unit
// moved: a blocked unit may still slide.
bool Unit::MoveWithCollision(Vector2 destination, Vector2 displacement, bool respectAnimation)
{
    const UnitData::Def& def = mUnitData->mDef;
    const Vector2 location = GetLocation();
    CollisionParameters parameters;
    if (mGeometry.has_value())
        parameters.mPolygon = *mGeometry;
    // The bounds are taken at the destination, while the polygon stays at its present place and is
    // given the motion separately.
    parameters.mBounds = GetExtentsAt(destination);
    parameters.mMotion = displacement;
    parameters.mObstacleCheck = CollisionCheckType::Polygon;
    parameters.mUnitCheck = CollisionCheckType::Polygon;
    parameters.mCheckObstacles = def.mCollideWithObstacles && !(respectAnimation && IsAnimationFlagSet());
    parameters.mMinimumZ = GetZLocation();
    parameters.mMaximumZ = GetZLocation() + mTallness;
    parameters.mCheckUnits = ChecksUnitCollisions();
    parameters.mRequireCollidesWithUnits = true;
    parameters.mIncludeWillIntersect = true;
    parameters.mRequireCollidingUnits = true;
    parameters.mSource = this;
    parameters.Ignore(this);
    if (ConfigOptions::SkipCollisionCheck && IsPlayerMoveTracked())
    {
        parameters.mCheckObstacles = false;
        parameters.mCheckUnits = false;
    }
    // Read before the contacts are handled, since a bounce or knockback would change it before the
    // unit contacts are reported.
    const float speed = GetCurrentSpeed();
    const GridManager::CollisionResult result = GridManager::DetectCollisions(parameters);
    Vector2 pushOut = LeanPushOut(result.mTranslation);
    if (!IsFinite(pushOut))
    {
        VEL_REPORT("IsValid( collisionTranslation )", kLocomotionOwner, "%s is invalid (%s:%d)",
                   mUnitData->mName.c_str(), __FILE__, __LINE__);
        pushOut = Vector2();
    }
    // Added before the sub-step can be cancelled, so the debug overlay also shows push-outs that
    // kept the unit in place.
    mCollisionTranslation += pushOut;
    if (!result.mUnits.empty() || pushOut != Vector2())
        mAI.OnBlocked();
    bool blocked = false;
    for (Thing* found : result.mObstacles)
    {
        Obstacle* obstacle = found->cast<Obstacle>();
        if (obstacle == nullptr)
            continue;
        OnCollideWith(obstacle, destination, displacement, pushOut);
        // An obstacle blocks only if it stops units and has a bounce; others push the unit aside
        // but let the remaining sub-steps run. Contact with a thing in the unit list below always
        // blocks.
        blocked = blocked || (obstacle->StopsUnits() && obstacle->mData.mDef.mCollisionBounce > 0.0f);
    }
    for (Thing* found : result.mUnits)
    {
        if (Unit* other = found->cast<Unit>())
            OnUnitContact(other, speed, destination);
        blocked = true;
    }
    if (pushOut != Vector2())
    {
        const float stepLength = Vector2Length(displacement);
        // A step of (2, 0) with a push-out of (-5, 0) is cancelled and the unit stays put, as
        // following the push-out would throw it backwards.
        if (Vector2Length(pushOut) > stepLength && CosineBetween(pushOut, displacement) < kPushBackCosine)
            return blocked;
        const Vector2 slid = displacement + pushOut;
        // Contact must not speed the unit up: a step of (2, 0) pushed by (0, 5) gives (2, 5),
        // which is cut back to length 2.
        if (Vector2Length(slid) > stepLength)
            destination = location + Vector2Normalize(slid) * stepLength;
        else
            destination += pushOut;
        const float travelled = Vector2Length(destination - location);
        // A step of (10, 0) pushed by (-4, 3) ends as (6, 3), about 6.7 long, and the missing 3.3
        // is kept for GetPhysicsDestination. Over several sub-steps the largest loss counts, not
        // the sum.
        if (travelled < stepLength)
            mUnappliedSpeed = std::max(mUnappliedSpeed, stepLength - travelled);
    }
    if (!IsFinite(destination))
    {
        VEL_REPORT("IsValid( destination )", kLocomotionOwner, "invalid value at %s:%d", __FILE__, __LINE__);
        return blocked;
    }
    // This also moves the collision polygon and bounds, which the next sub-step reads.
    SetLocation(destination);
    return blocked;
}

bool Unit::ChecksUnitCollisions() const
{
    // A unit higher than its collision limit passes over others.
    return ShouldCollideWithUnits(true) && !(GetZLocation() > mUnitData->mDef.mMaxCollisionZ);
}

// --- Collision response ---

void Unit::OnCollideWith(Obstacle* obstacle, Vector2 destination, Vector2 displacement, Vector2 pushOut)
{
    if (obstacle == nullptr)
        return;
    if (ConfigOptions::DebugPrintCollisions || ConfigOptions::DrawExtents)
        VEL_LOG(kLogDebug, "Collision with: %s", obstacle->GetDebugName());
    const ObstacleData::Def& data = obstacle->mData.mDef;
    const uint32_t handle = obstacle->mHandle;
    // Recorded for every touched obstacle, including those that do not stop units, so that
    // ApplyVelocity can announce the end of the contact.
    mContacts.insert(handle);
    // Sound, animation, fade and effect belong to the start of a contact; an obstacle already
    // touched in the step before does not set them off again.
    if (mPreviousContacts.count(handle) == 0)
    {
        SoundCue sound = data.mCollisionSound;
        sound.PlayOnThing(obstacle);
        obstacle->SetAnimation(data.mCollisionAnimation);
        if (data.mCollisionAlphaOutDuration > 0.0f)
            StartBodyAlpha(*obstacle, 0.0f, data.mCollisionAlphaOutDuration);
        AnimationManager* animations = WorldAnimations();
        if (!data.mCollisionFx.empty() && animations != nullptr)
            animations->CreateAnimation(data.mCollisionFx, obstacle, obstacle->GetLocation(), nullptr);
    }
    // Taken before the bounce and scaling below, so the later thresholds and the scripts see the
    // speed of the impact.
    const float speed = GetCurrentSpeed();
    // Obstacles that do not stop units end here: they get the contact effects but no physical
    // response, and the collision hooks below are not called.
    if (!obstacle->StopsUnits())
        return;
    if (pushOut != Vector2())
    {
        const float head = CosineBetween(pushOut, displacement);
        // A bounce needs more than walking pace: the unit must exceed its data speed by over 1,
        // pass the obstacle's own limit and hit it roughly head-on.
        if (mPhysics != nullptr && data.mCollisionBounce > 0.0f && speed > data.mCollisionBounceRequiredVelocity &&
            speed > mUnitData->mDef.mSpeed + kSpeedMargin && head < kHeadOnCosine)
        {
            mPhysics->Bounce(pushOut);
            // Below 1 the bounce damps the velocity, so 0.5 halves it. From 1 up the excess
            // becomes a force along the push-out: 1.5 at a speed of 800 gives 400.
            if (data.mCollisionBounce < 1.0f)
                mPhysics->ScaleVelocity(data.mCollisionBounce);
            else
                mPhysics->ApplyForce(Vector2Normalize(pushOut), (data.mCollisionBounce - 1.0f) * speed, false,
                                     data.mCollisionKnockbackCap);
        }
        if (mPhysics != nullptr && data.mCollisionVelocityRetention != 1.0f)
        {
            // The loss depends on how squarely the unit hits. With a retention of 0.5, a direct
            // hit of 1 halves the velocity, while a glancing 0.2 leaves 0.9 of it. A direction
            // without length may give no usable cosine, hence the test below.
            const float directHit = std::fabs(CosineBetween(pushOut, -mDirection));
            if (std::isfinite(directHit))
                mPhysics->ScaleVelocity(1.0f + directHit * (data.mCollisionVelocityRetention - 1.0f));
            else
                VEL_REPORT("IsValid( directHit )", kLocomotionOwner, "%s is invalid (%s:%d)",
                           mUnitData->mName.c_str(), __FILE__, __LINE__);
        }
        if (data.mVelocityAbsorbtionFraction > 0.0f && obstacle->mPhysics != nullptr &&
            mUnitData->mDef.mCanVelocityBeAbsorbed && mPhysics != nullptr && mPhysics->mVelocity != Vector2())
        {
            // The obstacle is pushed along the unit's motion: a velocity of 400 with a fraction of
            // 0.25 gives a force of 100. It also joins the update list, since the push needs it to
            // be updated.
            const Vector2 absorbed = mPhysics->mVelocity * data.mVelocityAbsorbtionFraction;
            const float force = Vector2Length(absorbed);
            obstacle->mPhysics->ApplyForce(Vector2Normalize(absorbed), force, true, force);
            if (ObstacleManager* obstacles = ObstacleManager::Instance())
                obstacles->AddToList(handle, ObstacleListKey::Update);
        }
        if (ShouldReactToCollision(obstacle, speed))
        {
            AnimationManager* animations = WorldAnimations();
            // Both outlines are needed to place the effect at the point of impact; without them it
            // is left out, but the rest of the reaction still happens.
            if (head < kHeadOnCosine && !data.mCollisionReactionFx.empty() && animations != nullptr &&
                mGeometry.has_value() && obstacle->mGeometry.has_value())
                animations->CreateAnimation(data.mCollisionReactionFx, this,
                                            GetAverageEdgeIntersection(*mGeometry, displacement, *obstacle->mGeometry),
                                            nullptr);
            if (mPhysics != nullptr && data.mCollisionKnockback > 0.0f)
                mPhysics->ApplyForce(Vector2Normalize(pushOut), data.mCollisionKnockback, false,
                                     data.mCollisionKnockbackCap);
            const LifeData* obstacleLife = obstacle->mLife != nullptr ? obstacle->mLife->GetData() : nullptr;
            const LifeData* unitLife = mLife != nullptr ? mLife->GetData() : nullptr;
            const float multiplier =
                unitLife != nullptr ? unitLife->mDieOnCollisionRequiredVelocityMultiplier : 1.0f;
            // The multiplier lets a unit break things at a lower or higher speed: a required 600
            // with a multiplier of 0.5 means 300 is enough. A unit without life data counts as 1.
            if (obstacleLife != nullptr && obstacleLife->mDieOnCollision &&
                speed >= obstacleLife->mDieOnCollisionRequiredVelocity * multiplier)
                obstacle->MarkDead();
            ScriptManager::OnCollisionReaction(this, obstacle, speed);
        }
    }
    // Called for each contact with an obstacle that stops units, even without a push-out or
    // reaction.
    ScriptManager::OnObstacleCollision(this, obstacle, speed);
    mStatus.ClearOnCollisionEffects();
}

bool Unit::ShouldReactToCollision(const Obstacle* obstacle, float speed) const
{
    const LifeData* life = obstacle->mLife != nullptr ? obstacle->mLife->GetData() : nullptr;
    // Tested first, so that a breakable obstacle reacts even during a lasting contact, in which
    // the unit may only later reach the speed that destroys it.
    if (life != nullptr && life->mDieOnCollision)
        return true;
    if (mPhysics != nullptr && mPhysics->mForced)
        return false;
    // Other obstacles react once per contact, not in each step the unit leans on them.
    if (mPreviousContacts.count(obstacle->mHandle) != 0)
        return false;
    const float required = obstacle->mData.mDef.mCollisionReactionRequiredVelocity;
    // A required speed of 0 or less means that any speed will do.
    return !(required > 0.0f) || speed >= required;
}

void Unit::OnUnitContact(Unit* other, float speed, Vector2 destination)
{
    mStatus.ClearOnCollisionEffects();
    ScriptManager::OnUnitCollision(this, other, speed);
}

}  // namespace vel
