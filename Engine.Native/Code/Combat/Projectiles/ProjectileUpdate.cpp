// The projectile's step: its timers in a fixed order, then one movement (attached, toward a
// marker, by speed, or standing still), each movement checking collisions.
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/FlashState.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vel
{

namespace
{
constexpr const char* kProjectileUpdateOwner = "Engine.Native/Code/Combat/Projectiles/Projectile";
// Below this much motion the collision walk takes no further step.
constexpr float kMinimumMoveStep = 2.0f;
// The screen height of one unit of Z on the isometric ground.
constexpr float kProjectileZToScreenY = 0.8660254f;

// An animation whose entity is no longer alive, or that has no FlasherComponent, counts as not
// flashing. FlashBeforeExpiry relies on this answer to start its flash once instead of on every
// step.
bool IsAnimationFlashing(const Animation& animation)
{
    EntityManager* manager =
        EntityManager::IsAlive(animation.mEntity) ? EntityManager::ForEntity(animation.mEntity) : nullptr;
    if (manager == nullptr || !manager->HasComponent(animation.mEntity, ComponentManager::FlasherComponent))
        return false;
    const void* address = manager->GetComponent(animation.mEntity, ComponentManager::FlasherComponent, nullptr);
    return address != nullptr && LoadComponentValue<FlasherComponent>(address).mFlashState.mActive;
}

// Turning (1, 0) by a quarter turn gives (0, -1), which points up the screen. The length is
// unchanged, so a spinning projectile keeps its speed.
Vector2 RotateDirection(Vector2 direction, float radians)
{
    // Screen Y grows downward, so a positive turn runs counter-clockwise on screen.
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vector2(direction.x * c + direction.y * s, -direction.x * s + direction.y * c);
}
}  // namespace

// Blends between dividing dt by the world's speed modifier (fraction 0) and leaving dt alone
// (fraction 1 or more). With a modifier of 0.5 and a fraction of 0.5 the divisor is 0.5 + 0.5 *
// 0.5 = 0.75, so a step of 0.03 becomes 0.04. Without a world the modifier counts as 1, and a
// divisor of zero or less leaves dt as it came.
float Projectile::StepForTimeModifier(float dt) const
{
    if (mTimeModifierFraction >= 1.0f)
        return dt;
    const World* world = World::Instance();
    const float speed = world != nullptr ? world->mSpeedModifier : 1.0f;
    const float divisor = speed + mTimeModifierFraction * (1.0f - speed);
    return divisor > 0.0f ? dt / divisor : dt;
}

// Returns true while the projectile must stay idle. The start delay runs out before the pause
// begins to count, and the step that ends either one goes on with its whole dt; the overshoot is
// not subtracted.
bool Projectile::WaitForStartAndPause(float dt, bool grow, bool resetOnUnpause)
{
    if (!mHasStarted)
    {
        mStartDelayRemaining -= dt;
        if (mStartDelayRemaining > 0.0f)
            return true;
        // Set before the start effects and the growth, so that this block runs once per start.
        mHasStarted = true;
        PlayStartFx();
        if (grow)
            StartGrowth();
    }
    if (mPauseTimeRemaining > 0.0f)
    {
        mPauseTimeRemaining -= dt;
        if (mPauseTimeRemaining > 0.0f)
            return true;
        if (resetOnUnpause)
            Unpause();
        else
            ResumeAnimations();
    }
    return false;
}

// True comes back after Die, when UpdateBlast reports a detonated projectile's blast as done, or
// when a returning projectile reaches its owner. False means there is more to do in a later step.
bool Projectile::Update(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    FlashBeforeExpiry();
    if (def.mDieWithOwner)
    {
        const Thing* owner = Owner();
        if (owner == nullptr || owner->mDead)
            Kill(false);
    }
    // Handled before the start delay and the pause, so a requested death also takes effect while
    // the projectile is still waiting.
    if (mDeathRequested)
    {
        Die(nullptr);
        return true;
    }
    dt = StepForTimeModifier(dt);
    if (WaitForStartAndPause(dt, true, true))
        return false;
    // Shows the projectile again once its pause is over. One that has detonated with
    // mHideGraphicOnDetonate set must stay hidden, hence the last condition.
    if (!mVisible && !def.mDrawDuringPause && mPauseTimeRemaining <= 0.0f &&
        (!mDetonated || !def.mHideGraphicOnDetonate))
        mVisible = true;
    ApplyVacuum();
    CheckProjectileImpacts();
    UpdateProjectileDefense();
    UpdateMainAnimation(dt);
    return UpdateTimers(dt);
}

void Projectile::FlashBeforeExpiry()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mFlashBeforeExpireDuration <= 0.0f || mAnimation == nullptr)
        return;
    // FLT_MAX stands for no total limit, in which case the time to the next detonation is what
    // counts down.
    const float timeLeft = mTotalFuseRemaining < FLT_MAX ? mTotalFuseRemaining : mFuseRemaining;
    if (timeLeft > def.mFlashBeforeExpireDuration || IsAnimationFlashing(*mAnimation))
        return;
    FlashState flash;
    flash.Init();
    flash.mColor = Color(0xFFFFFFFFu);
    flash.mSpeed = 8.0f;
    flash.mMinValue = 0.0f;
    flash.mMaxValue = def.mFlashBeforeExpireMax;
    // The flash has no end of its own; it is meant to last as long as the projectile does.
    flash.mRemaining = FLT_MAX;
    flash.mExpireAfterCycle = false;
    mAnimation->Flash(flash);
}

void Projectile::ApplyVacuum()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mVacuumDistance <= 0.0f || def.mVacuumStrength <= 0.0f)
        return;
    const Vector2 location = GetLocation();
    // The grid query gathers candidates from a square; the length test below trims them to a
    // circle. With a distance of 100, a unit 80 away on both axes has a squared length of 12800,
    // above 10000, and is left out.
    for (Unit* unit : GridManager::GetUnits(SquareAround(location, def.mVacuumDistance)))
    {
        const ThingData* data = unit->GetData();
        if (unit->mPhysics == nullptr || (data != nullptr && data->mDef.mImmuneToVacuum) ||
            unit->mPhysics->IsImmuneToForce() || unit->mDead || !CanAffect(unit))
            continue;
        const Vector2 pull = location - unit->GetLocation();
        // A unit exactly at the centre gives a zero vector, which has no direction to pull along.
        if (pull == Vector2() || Vector2LengthSquared(pull) > def.mVacuumDistance * def.mVacuumDistance)
            continue;
        unit->mPhysics->ApplyForce(pull, def.mVacuumStrength, false, def.mVacuumStrength);
    }
}

// When the animation chain ends, the successor is chosen in order: the animation's own mChainTo,
// then the thing's default graphic, and failing both the animation is destroyed.
void Projectile::UpdateMainAnimation(float dt)
{
    if (mAnimation == nullptr)
        return;
    mAnimation->Update(dt);
    if (mAnimation->UpdateChain(dt) != Animation::kChainFinished)
        return;
    mAnimation->OnFinished();
    const AnimationData* data = mAnimation->Data();
    const ThingData* thingData = GetData();
    if (data != nullptr && !data->mDef.mChainTo.empty())
    {
        SetAnimation(data->mDef.mChainTo, false, false, true);
    }
    else if (thingData != nullptr && !thingData->mDef.mGraphic.empty())
    {
        SetAnimation(thingData->mDef.mGraphic);
    }
    else if (AnimationManager* manager = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)])
    {
        manager->DestroyAnimation(mAnimation);
        // The pointer must be cleared with the animation, since the null checks here and in
        // FlashBeforeExpiry are what keep later steps off the destroyed object.
        mAnimation = nullptr;
    }
}

bool Projectile::UpdateTimers(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    mObstacleIgnoreTimeRemaining -= dt;
    // The old value is kept to catch the one step in which the timer passes zero: 0.01 less 0.016
    // gives -0.006 and triggers the crossing, while the next step starts below zero and does not.
    const float returnBefore = mReturnTimer;
    mReturnTimer -= dt;
    if ((def.mReturnToOwnerAfterInactiveSeconds != 0.0f || def.mReverseAfterDuration != 0.0f) && returnBefore >= 0.0f &&
        mReturnTimer < 0.0f && def.mRepeatHitOnReturn)
        ReturnCrossing();

    // Moves the blast radius modifier toward its target at a fixed rate and lands on it exactly.
    // From 1.0 to 1.5 at a rate of 2 with dt 0.1 it goes 1.2, 1.4, then 1.5, because the last gap
    // of 0.1 is within the step of 0.2. Clearing the rate ends the change.
    if (mBlastModifierRate > 0.0f)
    {
        const float step = mBlastModifierRate * dt;
        if (std::fabs(mBlastModifierTarget - mBlastRadiusModifier) <= step)
        {
            mBlastRadiusModifier = mBlastModifierTarget;
            mBlastModifierRate = 0.0f;
        }
        else
        {
            mBlastRadiusModifier += mBlastModifierTarget > mBlastRadiusModifier ? step : -step;
        }
    }
    if ((def.mBlastSpeed <= 0.0f || def.mAnimIgnoreBlastRadius) && !def.mDrawAsBeam)
        SetAttachedAnimationRadius(def.mDamageRadius * mBlastRadiusModifier);
    const bool blastDone = UpdateBlast(dt);
    // From here on the projectile has to be undetonated or still detonating repeatedly: a finished
    // one skips the fuses, the spin and the movement, and its blast alone decides when it ends.
    if (IsDoneDetonating())
        return blastDone;

    mTimeThresholdRemaining -= dt;
    // Past the threshold the threshold graphic stays the main animation; setting it again each step
    // would restart it every frame, so it is set only while another animation plays.
    if (mTimeThresholdRemaining <= 0.0f && def.mTimeThreshold > 0.0f && !def.mThresholdGraphic.empty() &&
        GetAnimationName() != AnimationManager::GetSwappedAnimation(def.mThresholdGraphic))
        SetAnimation(def.mThresholdGraphic);
    mFuseRemaining -= dt;
    if (mFuseRemaining <= 0.0f)
    {
        Detonate();
        if (!def.mMultiDetonate)
        {
            // A blast that takes time keeps the projectile alive past its fuse; later steps carry
            // it on through UpdateBlast.
            if (!IsBlastFinished())
                return false;
            Die(nullptr);
            return true;
        }
        // Adding the fuse instead of assigning it keeps the rhythm: with a fuse of 0.25 and -0.01
        // left over, the next detonation is 0.24 away. One step detonates at most once here,
        // however far the timer has fallen behind.
        mFuseRemaining += def.mFuse;
        if (def.mType == ProjectileType::BEAM)
            VEL_CHECK(def.mFuse > kBeamTickRateBudget, "mDef.mFuse > kBeamTickRateBudget", kProjectileUpdateOwner,
                      "BeamProjectile %s exceeded tick rate budget (limit 10/sec)", mProjectileData.mName.c_str());
        else
            VEL_CHECK(def.mFuse > kTickRateBudget, "mDef.mFuse > kTickRateBudget", kProjectileUpdateOwner,
                      "Projectile %s exceeded tick rate budget (limit 8/sec)", mProjectileData.mName.c_str());
    }
    // Checked after the fuse, so a repeating projectile whose two timers run out in the same step
    // still gets its last detonation before it dies.
    mTotalFuseRemaining -= dt;
    if (mTotalFuseRemaining <= 0.0f)
    {
        Die(nullptr);
        return true;
    }
    // A returning projectile is left out because Move aims it at its owner on each step.
    if (mCurrentSpinRate != 0.0f && def.mType != ProjectileType::BEAM && !IsReturningToOwner())
        mDirection = RotateDirection(mDirection, mCurrentSpinRate * dt);
    return StepMovement(dt);
}

// Lets things already hit be hit again on the way back. A projectile with mReverseAfterDuration
// also turns round by half a circle; one that returns to its owner keeps its angle here and has
// just its two hit lists cleared.
void Projectile::ReturnCrossing()
{
    if (mProjectileData.mDef.mReverseAfterDuration != 0.0f)
    {
        SetAngle(WrapAngle(GetAngle() + kPi));
        // The way back may hit what the way out hit: the windows this projectile opened close.
        const HashGuid key = GetImmunityKey();
        for (uint32_t id : mHitThings)
        {
            const Thing* thing = ThingEntityMap::Find(id);
            if (thing == nullptr || thing->mDead || thing->cast<Unit>() == nullptr)
                continue;
            EntityManager* manager = EntityManager::ForEntity(thing->mEntity);
            if (manager == nullptr || !manager->HasComponent(thing->mEntity, ComponentManager::Immunities))
                continue;
            auto* immunities =
                static_cast<Immunities*>(manager->GetComponent(thing->mEntity, ComponentManager::Immunities, nullptr));
            if (immunities == nullptr)
                continue;
            for (uint64_t i = 0; i < immunities->mValue.Size(); ++i)
            {
                // The matching entries are expired in place and not removed, so the indexes of
                // this loop stay valid.
                if (immunities->mValue[i].mKey == key)
                    immunities->mValue[i].mRemaining = 0.0f;
            }
        }
    }
    // Cleared after the loop above, which needs the list to find the things whose immunity has to
    // end.
    mHitThings.clear();
    mTouchedThings.clear();
}

// Picks the first movement that applies: follow a living parent, walk to the owner's marker, fly
// by speed, or stand still. In the parent and standing cases a false result from CheckCollisions
// ends the projectile, and hitThing tells Die what it struck.
bool Projectile::StepMovement(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    mMoveIntervalTimer -= dt;
    if (mMoveIntervalTimer > 0.0f)
        return false;
    // The remainder carries over: with an interval of 0.1, a timer at -0.02 is set to 0.08. The
    // early return above holds back the collision checks as well as the motion.
    mMoveIntervalTimer += def.mMoveInterval;
    Thing* hitThing = nullptr;
    if (Thing* parent = mParent.Get(); parent != nullptr && !parent->mDead)
    {
        SetLocation(parent->GetLocation());
        if (def.mRotateWithOwner)
            SetAngle(parent->GetAngle());
        if (CheckCollisions(hitThing))
            return false;
        Die(hitThing);
        return true;
    }
    Thing* owner = def.mAttachToMarker.empty() ? nullptr : Owner();
    if (owner != nullptr)
    {
        Vector2 marker = owner->GetPointLocation(def.mAttachToMarker.GetId());
        VEL_CHECK(std::isfinite(marker.x), "IsValid( markerLocation.getX() )", kProjectileUpdateOwner,
                  "invalid value at %s:%d", __FILE__, __LINE__);
        VEL_CHECK(std::isfinite(marker.y), "IsValid( markerLocation.getY() )", kProjectileUpdateOwner,
                  "invalid value at %s:%d", __FILE__, __LINE__);
        // Shifts the goal from the marker down to the ground position that matches the
        // projectile's height. At a Z of 100 that is 86.6 further down the screen.
        marker.y += GetZLocation() * kProjectileZToScreenY;
        const bool finished = MoveInSteps(GetLocation(), marker);
        if (def.mRotateWithOwner)
            SetAngle(owner->GetAngle());
        return finished;
    }
    // Acceleration is tested too, so that a projectile starting at speed zero can get moving.
    if (mCurrentSpeed != 0.0f || mCurrentAcceleration != 0.0f)
    {
        if (def.mMoveInterval != 0.0f && mElapsedTimeMultiplier != 1.0f && mElapsedTimeMultiplier != 0.0f)
            return Move(dt / mElapsedTimeMultiplier);
        return Move(dt);
    }
    if (def.mType == ProjectileType::BEAM)
        return false;
    if (CheckCollisions(hitThing))
        return false;
    Die(hitThing);
    return true;
}

// The inner max keeps the upper bound of the clamp from falling below zero, because std::clamp
// requires its bounds to be in order.
void Projectile::UpdateSpeed(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (mDecelerating && def.mDeceleration != 0.0f)
        mCurrentSpeed = std::clamp(mCurrentSpeed - def.mDeceleration * dt, 0.0f, std::max(mCurrentMaxSpeed, 0.0f));
    else if (mCurrentAcceleration != 0.0f || def.mJumpSpeedMultiplier != 1.0f)
        mCurrentSpeed = std::clamp(mCurrentSpeed + mCurrentAcceleration * dt, 0.0f, std::max(mCurrentMaxSpeed, 0.0f));
    if (IsReturningToOwner() && def.mReturnToOwnerSpeed != 0.0f)
    {
        if (def.mReturnToOwnerAcceleration == 0.0f)
            mCurrentSpeed = def.mReturnToOwnerSpeed;
        else
            mCurrentSpeed = std::min(std::max(mCurrentSpeed + def.mReturnToOwnerAcceleration * dt, def.mReturnToOwnerSpeed),
                                     mCurrentMaxSpeed);
    }
}

// Works out the speed for this step without storing it, so a projectile that leaves a zone regains
// its own speed. Overlapping zones multiply: 400 inside two zones of 0.5 becomes 100.
float Projectile::GetEffectiveSpeed() const
{
    float speed = mCurrentSpeed;
    const Thing* owner = Owner();
    for (const Projectile* zone : ProjectileManager::sZoneProjectiles)
    {
        const ProjectileData::Def& zoneDef = zone->mProjectileData.mDef;
        if (zone == this || zone->mDead || zoneDef.mSpeedMultiplierOfEnemyProjectilesInside == 0.0f)
            continue;
        // Zones of the same owner have no effect, and neither does any zone on a projectile whose
        // owner is marked as a traitor.
        if (zone->Owner() == owner || mOwnerIsTraitor || !zone->IsInBlast(this))
            continue;
        // A zone can name one projectile that it leaves unaffected.
        if (!zoneDef.mHashedName53B6EA6F.empty() && zoneDef.mHashedName53B6EA6F == mProjectileData.mName)
            continue;
        speed *= zoneDef.mSpeedMultiplierOfEnemyProjectilesInside;
    }
    return speed;
}

bool Projectile::Move(float dt)
{
    UpdateSpeed(dt);
    const float speed = GetEffectiveSpeed();
    if (speed == 0.0f)
        return false;
    const Vector2 location = GetLocation();
    Vector2 goal = location + Vector2(mDirection.x * speed * dt,
                                      mDirection.y * mProjectileData.mDef.mSpeedScaleY * speed * dt);
    // On the way back the goal is rebuilt along the fresh aim, without the vertical speed scale
    // used above.
    if (Thing* owner = Owner(); owner != nullptr && IsReturningToOwner())
    {
        SetAngle(AngleTo(location, owner->GetLocation()));
        const float before = Vector2Length(owner->GetLocation() - location);
        goal = location + mDirection * (speed * dt);
        const float after = Vector2Length(owner->GetLocation() - goal);
        // Arrival is a step that would bring the projectile no closer. At 10 from the owner, a
        // step of 30 ends 20 away and finishes; a step of 15 ends 5 away and is still walked. The
        // owner's animation flag suspends this test.
        if (!owner->IsAnimationFlagSet() && (before == 0.0f || before <= after))
            return true;
    }
    return MoveInSteps(location, goal);
}

// Walks the path in pieces of half the larger side of the outline, so that neighbouring positions
// overlap and thin obstacles are not jumped. Bounds of 40 by 20 give a step of 20, and a path of
// 50 is walked as 20, 20 and 10.
bool Projectile::MoveInSteps(Vector2 from, Vector2 to)
{
    float step = kMinimumMoveStep;
    if (mGeometry.has_value() && !mGeometry->mPoints.empty())
    {
        const Rectangle bounds = Polygon::CalcBounds(mGeometry->mPoints);
        step = std::max(step, static_cast<float>(std::max(bounds.width, bounds.height)) * 0.5f);
    }
    const Vector2 path = to - from;
    const float length = Vector2Length(path);
    // An infinite or NaN length would spoil both the step count and the location, so the
    // projectile stays where it is.
    if (!std::isfinite(length))
        return false;
    // A runaway speed must not freeze the step: the walk ends at the goal in at most this many
    // steps, each longer when needed.
    step = std::max(step, length / static_cast<float>(kMaxMoveSteps));
    const Vector2 unit = length > 0.0f ? path / length : Vector2();
    float travelled = 0.0f;
    // The body runs at least once, so a path of zero length, such as a marker that has not moved,
    // still checks collisions.
    do
    {
        const float next = std::min(step, length - travelled);
        travelled += next;
        SetLocation(from + unit * travelled);
        if (mDirectionZSlope != 0.0f)
            OffsetZLocation(mDirectionZSlope * next, true);
        Thing* hitThing = nullptr;
        if (!CheckCollisions(hitThing))
        {
            // The rest of the path is dropped at the point of contact. While the blast is still
            // running the projectile stays there instead of dying.
            if (!IsBlastFinished())
                return false;
            Die(hitThing);
            return true;
        }
    } while (travelled < length);
    return false;
}

}  // namespace vel
