/*
 * Holds a thing's planar and upward velocity, changes them through pushes, bounces and scaling,
 * and predicts where and when the motion ends. Pushes pass through ApplyForce, which applies the
 * owner's blocks, multiplier and immunity, and then AddVelocity, which limits the speed and tells
 * the owner. The const predictions run on local copies of position and velocity, so asking never
 * moves the thing. They take grip from GetGrip, or gravity and upward velocity from the component,
 * and their loops are bounded by kMaxPredictionSteps.
 */
#include "Code/Things/Components/PhysicsComponent.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Combat/Effects/Effect.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Helpers/Value.h"
#include "Code/Helpers/Vector3.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vel
{

namespace
{

constexpr const char* kTouchdownZone = "vel::PhysicsComponent::PredictTouchdownLocation";

constexpr float kSixtieth = 1.0f / 60.0f;
// Compared with a squared length, so it stands for a speed of 0.01.
constexpr float kRestSpeedSquared = 0.0001f;

// Unit vector for an angle, with y growing downward: π/2 gives (0, -1).
Vector2 DirectionOf(float angle)
{
    return Vector2(std::cos(angle), -std::sin(angle));
}

}  // namespace

void PhysicsComponent::CheckVelocity(Vector2 value, const char* expression) const
{
    VEL_CHECK(IsValid(value), expression, nullptr, "%s is invalid (%s:%d)",
              mOwner != nullptr ? mOwner->GetDebugName() : "", __FILE__, __LINE__);
}

// Channel 0 means no sound. Clearing the field afterwards keeps a second call from stopping the
// same channel again.
void PhysicsComponent::StopSoundChannel()
{
    if (mSoundChannel != 0)
        AudioManager::StopSound(mSoundChannel, false);
    mSoundChannel = 0;
}

void PhysicsComponent::Reset()
{
    mVelocity = mRestVelocity;
    mPreviousVelocity = mRestVelocity;
    mGravity = kDefaultGravity;
    mLoseFootingTime = 0.0f;
    mUpwardVelocity = 0.0f;
    mIgnoreGravity = false;
    mForced = false;
    mBeingVacuumed = false;
    StopSoundChannel();
}

void PhysicsComponent::ApplyForceAtAngle(float angle, float force, bool ignoreMultiplier, float maxSpeed,
                                         float loseFootingTime)
{
    if (force == 0.0f)
        return;
    // A negative force becomes a positive one in the opposite direction, so -5 at angle 0 is 5 at
    // π. The speed limit further on compares magnitudes and needs this.
    if (force < 0.0f)
    {
        angle += kPi;
        force = -force;
    }
    ApplyForce(DirectionOf(angle), force, ignoreMultiplier, maxSpeed);
    if (loseFootingTime > 0.0f)
        mLoseFootingTime = loseFootingTime;
}

void PhysicsComponent::ApplyForce(Vector2 direction, float force, bool ignoreMultiplier, float maxSpeed)
{
    if (mOwner == nullptr || mOwner->AreForcesBlocked())
        return;
    if (!ignoreMultiplier && mOwner->GetData() != nullptr)
    {
        // The multiplier scales the speed limit together with the force, so a thing that takes
        // half the force is also held to half the top speed. A multiplier of 0 ends at the zero
        // test below.
        const float multiplier = mOwner->GetData()->mDef.mExternalForceMultiplier;
        force *= multiplier;
        maxSpeed *= multiplier;
    }
    if (force == 0.0f)
        return;
    mForced = ignoreMultiplier;
    if (!ignoreMultiplier && IsImmuneToForce())
        return;
    AddVelocity(Vector2Normalize(direction) * force, maxSpeed);
}

void PhysicsComponent::AddVelocity(Vector2 force, float maxSpeed)
{
    if (force == mRestVelocity)
        return;
    const float before = Vector2Length(mVelocity);
    mVelocity += force;
    CheckVelocity(mVelocity, "IsValid( mVelocity )");
    const float forceSize = Vector2Length(force);
    // A push can turn the motion but cannot raise the speed above the larger of the old speed and
    // the push itself, the latter limited by maxSpeed. Moving at 3 and pushed sideways by 4, the
    // sum has length 5 and is cut to 4. Two equal pushes of 5 from rest therefore give 5, not 10.
    // A thing already faster than maxSpeed is not slowed to it.
    const float cap = std::max(std::min(maxSpeed, forceSize), before);
    if (Vector2LengthSquared(mVelocity) > cap * cap)
    {
        mVelocity = Vector2Normalize(mVelocity) * cap;
        CheckVelocity(mVelocity, "IsValid( mVelocity )");
    }
    if (mOwner != nullptr)
        mOwner->OnForce(forceSize, false, false);
}

// Replaces the velocity without the blocks, multiplier, immunity or limit of ApplyForce. The rest
// velocity is ignored, so this cannot stop a thing; Halt does that.
void PhysicsComponent::SetVelocity(Vector2 velocity, bool forced)
{
    if (velocity == mRestVelocity)
        return;
    mVelocity = velocity;
    CheckVelocity(mVelocity, "IsValid( mVelocity )");
    mForced = forced;
    if (mOwner != nullptr)
        mOwner->OnForce(Vector2Length(velocity), forced, false);
}

void PhysicsComponent::ApplyUpwardForce(float force, bool ignoreImmunity, float maxUpwardVelocity)
{
    if (force == 0.0f || mOwner == nullptr)
        return;
    if (!ignoreImmunity && (mOwner->AreForcesBlocked() || IsImmuneToForce() || GetGrip() >= kUnmovableGrip))
        return;
    // A force smaller than 1 in size adds nothing: it only cancels a fall by raising a negative
    // upward velocity to 0.
    if (std::fabs(force) < 1.0f)
    {
        mUpwardVelocity = std::max(mUpwardVelocity, 0.0f);
        return;
    }
    if (mOwner->GetData() != nullptr)
        maxUpwardVelocity = std::min(maxUpwardVelocity, mOwner->GetData()->mDef.mUpwardTerminalVelocity);
    // FLT_MAX stands for no limit. Otherwise the force is trimmed to what still fits: with a limit
    // of 10, a velocity of 8 and a force of 5, only 2 is added. When nothing fits, the velocity
    // stays as it is and the owner is not woken.
    if (maxUpwardVelocity < FLT_MAX && force + mUpwardVelocity > maxUpwardVelocity)
    {
        force -= force + mUpwardVelocity - maxUpwardVelocity;
        if (force <= 0.0f)
            return;
    }
    mUpwardVelocity += force;
    mOwner->WakePhysics(force);
    VEL_CHECK(mOwner->GetZLocation() < MAX_Z_LOCATION, "pOwner->GetZLocation() < MAX_Z_LOCATION", nullptr,
              "Something has a z-location of %.2f ( %s )", static_cast<double>(mOwner->GetZLocation()),
              mOwner->GetDebugName());
}

void PhysicsComponent::Bounce(Vector2 normal)
{
    const float normalSquared = Vector2Dot(normal, normal);
    if (normalSquared == 0.0f)
        return;
    // Mirrors the velocity about the surface. Dividing by the squared length lets the normal have
    // any length except zero, which returned above: velocity (3, 4) with normal (0, 2) becomes (3,
    // -4).
    mVelocity -= normal * (2.0f * (Vector2Dot(mVelocity, normal) / normalSquared));
    CheckVelocity(mVelocity, "IsValid( mVelocity )");
    if (mOwner != nullptr)
        mOwner->OnForce(Vector2Length(mVelocity), false, true);
}

void PhysicsComponent::ScaleVelocity(float factor)
{
    mVelocity *= factor;
    // Repeated scaling shrinks a velocity without reaching rest, and IsStationary compares
    // exactly, so slow motion is snapped to the rest velocity.
    if (Vector2LengthSquared(mVelocity) < kRestSpeedSquared)
        mVelocity = mRestVelocity;
    CheckVelocity(mVelocity, "IsValid( mVelocity )");
}

// Stops the motion and its sound but, unlike Reset, keeps gravity, the footing time and the
// previous velocity.
void PhysicsComponent::Halt()
{
    mVelocity = mRestVelocity;
    mUpwardVelocity = 0.0f;
    mForced = false;
    StopSoundChannel();
}

bool PhysicsComponent::IsStationary() const
{
    return mVelocity == mRestVelocity && mUpwardVelocity == 0.0f;
}

bool PhysicsComponent::IsImmuneToForce() const
{
    if (mOwner == nullptr)
        return false;
    if (mOwner->GetData() != nullptr && mOwner->GetData()->mDef.mImmuneToForce)
        return true;
    const Unit* unit = mOwner->cast<Unit>();
    return unit != nullptr && std::any_of(unit->mStatus.mEffects.begin(), unit->mStatus.mEffects.end(),
                                          [](const Effect* effect) { return effect->mData.mDef.mImmuneToForce; });
}

// Effects apply in list order on top of the data's grip, so order matters: from 100, adding 50 and
// then halving gives 75, while halving first gives 100. An effect with a positive amount has its
// modifier ignored.
float PhysicsComponent::GetGrip() const
{
    if (mOwner == nullptr)
        return 0.0f;
    float grip = mOwner->GetData() != nullptr ? mOwner->GetData()->mDef.mGrip : 0.0f;
    const Unit* unit = mOwner->cast<Unit>();
    if (unit == nullptr)
        return grip;
    for (const Effect* effect : unit->mStatus.mEffects)
    {
        const EffectData::Def& def = effect->mData.mDef;
        if (def.mType != EffectType::GRIP)
            continue;
        if (def.mAmount > 0.0f)
            grip += def.mAmount;
        else if (def.mModifier != 1.0f)
            grip *= def.mModifier;
    }
    return grip;
}

// The height at which the thing rests: its data offset, raised by the parent's height and the
// attach offset while it is attached.
float PhysicsComponent::GetGroundZ() const
{
    if (mOwner == nullptr)
        return 0.0f;
    float ground = mOwner->GetData() != nullptr ? mOwner->GetData()->mDef.mOffsetZ : 0.0f;
    if (const Thing* parent = mOwner->mParent.Get())
        ground += parent->GetZLocation() + mOwner->mAttachOffsetZ;
    return ground;
}

float PhysicsComponent::GetAirTime(float extraUpward) const
{
    float z = mOwner != nullptr ? mOwner->GetZLocation() : 0.0f;
    float upward = mUpwardVelocity + extraUpward;
    float time = 0.0f;
    // Height moves before gravity changes the speed, and whole steps are counted until z drops
    // below 0. Under positive gravity a thing at rest at 0 therefore still gets two steps. The
    // step limit ends the loop when gravity never brings it down.
    for (uint32_t i = 0; z >= 0.0f && i < kMaxPredictionSteps; ++i)
    {
        z += upward * mPredictionStep;
        upward -= mGravity * mPredictionStep;
        time += mPredictionStep;
    }
    return time;
}

float PhysicsComponent::GetAirDistance(float speed, float extraUpward, float startZ) const
{
    // A negative startZ means the owner's current height.
    float z = startZ < 0.0f ? (mOwner != nullptr ? mOwner->GetZLocation() : 0.0f) : startZ;
    float upward = mUpwardVelocity + extraUpward;
    float distance = 0.0f;
    for (uint32_t i = 0; z >= 0.0f && i < kMaxPredictionSteps; ++i)
    {
        z += upward * mPredictionStep;
        upward -= mGravity * mPredictionStep;
        distance += speed * mPredictionStep;
    }
    return distance;
}

float PhysicsComponent::GetRequiredForce(float distance) const
{
    const float loss = GetGrip() * kSixtieth;
    if (loss <= 0.0f)
        return 0.0f;
    // Step n of the slide starts at speed (n - 1) x loss, so n steps cover loss / 60 x n(n - 1) / 2.
    // The smallest n covering more than the distance comes from the root, not from stepping the
    // slide: a script may ask about any distance, and stepping 1e30 pixels never ends.
    if (!std::isfinite(distance))
    {
        VEL_REPORT("std::isfinite(distance)", nullptr, "GetRequiredForce of a distance that is not finite");
        return 0.0f;
    }
    // Solves n(n - 1) > bound for the smallest n. With grip 60 the loss is 1 per step, and
    // distance 1 gives a bound of about 120; the root floors to 11, but 11 x 10 is only 110, so
    // the loop below moves on to 12 and the answer is 12.
    const double bound = 2.0 * static_cast<double>(distance) / (static_cast<double>(loss) * kSixtieth);
    double steps = bound > 0.0 ? std::floor((1.0 + std::sqrt(1.0 + 4.0 * bound)) * 0.5) : 1.0;
    while (steps * (steps - 1.0) <= bound)
        steps += 1.0;
    // The two loops correct the floored root and its rounding by small moves either way, so the
    // result is the smallest fitting count.
    while (steps > 1.0 && (steps - 1.0) * (steps - 2.0) > bound)
        steps -= 1.0;
    return static_cast<float>(steps * static_cast<double>(loss));
}

Value PhysicsComponent::GetPhysicsValue(const char* name, const Value& argument) const
{
    if (name != nullptr && std::strcmp(name, "GetRequiredForce") == 0)
        return Value(GetRequiredForce(argument.ToFloat()));
    return Value();
}

Vector2 PhysicsComponent::PredictStopLocation(Vector2 velocity, float maxTime) const
{
    Vector2 location = mOwner != nullptr ? mOwner->GetLocation() : Vector2();
    if (velocity == mRestVelocity)
        return location;
    // The loss is fixed along the starting direction, so the slide stays on a straight line.
    const Vector2 loss = Vector2Normalize(velocity) * (GetGrip() * mPredictionStep);
    const float lossSquared = Vector2LengthSquared(loss);
    float elapsed = 0.0f;
    for (uint32_t i = 0; i < kMaxPredictionSteps; ++i)
    {
        elapsed += mPredictionStep;
        if (elapsed > maxTime)
            break;
        location += velocity * mPredictionStep;
        const float speedSquared = Vector2LengthSquared(velocity);
        velocity -= loss;
        // Once the speed is below one step's loss, another subtraction would have turned the
        // motion around. The negated comparison also ends the loop when a value is NaN.
        if (!(speedSquared >= lossSquared))
            break;
    }
    return location;
}

Vector2 PhysicsComponent::PredictTouchdownLocation(float angle, float speed, float extraUpward,
                                                   std::vector<Vector3>* points, float pointInterval,
                                                   bool checkCollision, float step) const
{
    ProfileZone zone;
    ProfileZone::Begin(zone, kTouchdownZone, __FILE__, __LINE__);
    const Vector2 velocity = DirectionOf(angle) * speed;
    if (points != nullptr)
        points->clear();
    Vector2 location = mOwner != nullptr ? mOwner->GetLocation() : Vector2();
    float z = mOwner != nullptr ? mOwner->GetZLocation() : 0.0f;
    float upward = mUpwardVelocity + extraUpward;
    float countdown = pointInterval;
    const Rectangle startExtents = mOwner != nullptr ? mOwner->GetExtentsAt(location) : Rectangle();
    const Vector2 start = location;
    for (uint32_t i = 0; z >= 0.0f && i < kMaxPredictionSteps; ++i)
    {
        float thisStep = step;
        const bool last = z + upward * step < 0.0f;
        // Shortens the final step so that the flight ends at height 0 instead of below it: from z
        // 2 at -40 per second it takes 0.05. The division is sound because z is not negative here,
        // so upward must be below 0.
        if (last)
            thisStep = -z / upward;
        const Vector2 displacement = velocity * thisStep;
        location += displacement;
        z += upward * thisStep;
        upward -= mGravity * thisStep;
        countdown -= thisStep;
        // The touchdown itself is not recorded, as z must be above 0. The points are for display
        // or inspection by the caller and do not affect the flight.
        if (countdown <= 0.0f && z > 0.0f)
        {
            if (points != nullptr)
                points->push_back(Vector3(location.x, location.y, z));
            countdown = pointInterval;
        }
        if (checkCollision && mOwner != nullptr)
        {
            // The flight ends at the first thing in its way (the thing itself never counts).
            CollisionParameters parameters;
            parameters.mPoint = location;
            parameters.mBounds = startExtents;
            // Whole-pixel shifts are taken from the start each time, so truncation does not add up
            // over the steps.
            parameters.mBounds.x += static_cast<int32_t>(location.x - start.x);
            parameters.mBounds.y += static_cast<int32_t>(location.y - start.y);
            parameters.mMotion = displacement;
            parameters.mMinimumZ = z;
            parameters.Ignore(mOwner);
            const GridManager::CollisionResult hits = GridManager::DetectCollisions(parameters);
            if (!hits.mUnits.empty() || !hits.mObstacles.empty())
                return location;
        }
        // After the shortened step z is about 0 and could pass the loop test again, so the flight
        // must be ended here.
        if (last)
            break;
    }
    return location;
}

Vector2 PhysicsComponent::PredictTouchdownLocation(float angle, float speed, float duration, float step) const
{
    ProfileZone zone;
    ProfileZone::Begin(zone, kTouchdownZone, __FILE__, __LINE__);
    const Vector2 velocity = DirectionOf(angle) * speed;
    Vector2 location = mOwner != nullptr ? mOwner->GetLocation() : Vector2();
    float elapsed = 0.0f;
    // This form ignores height, gravity and collisions. Only whole steps are taken, so a duration
    // of 0.25 with a step of 0.1 covers 0.3.
    for (uint32_t i = 0; elapsed < duration && i < kMaxPredictionSteps; ++i)
    {
        location += velocity * step;
        elapsed += step;
    }
    return location;
}

}  // namespace vel
