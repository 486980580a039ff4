/*
 * Moves a unit quickly from one point to another and can fire projectiles at the start, along the
 * way and at the end. Fire works out a destination, has PlanLanding shorten it if it is
 * obstructed, and stores the start, end, angle and duration. Update then places the owner along
 * that line until the time runs out, and EndBlink and FinishBlink do the closing work and tell the
 * scripts. Projectiles from all of these stages go through SpawnProjectiles. The weapons come from
 * one shared static pool, which has to be initialised before Create is used.
 */
#include "Code/Combat/Weapons/BlinkWeapon.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/FanPlacement.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Helpers/Interpolation.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/ValidValue.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace vel
{

namespace
{

constexpr float kBlinkQuarterTurn = 1.5707964f;

}  // namespace

BlinkWeapon::PoolType BlinkWeapon::sPool;

void BlinkWeapon::InitPool()
{
    sPool.Init();
}

// The statistics are printed first, while the pool still holds what they describe.
void BlinkWeapon::ClearPool()
{
    sPool.PrintStats();
    sPool.CleanUp();
}

BlinkWeapon* BlinkWeapon::Create(WeaponData* data, Unit* owner)
{
    return CreateFromPool<BlinkWeapon>(sPool, data, owner);
}

void BlinkWeapon::ReleaseToPool(bool)
{
    sPool.Free(this);
}

// Clears the blink state on top of the base class. A leftover mBlinkTimeRemaining above zero would
// make Update drag a new owner along the old path.
void BlinkWeapon::Reset()
{
    Weapon::Reset();
    mEndpointDetonated = false;
    mBlinkAngle = 0.0f;
    mBlinkDuration = 0.0f;
    mBlinkTimeRemaining = 0.0f;
    mDetonateIntervalTimer = 0.0f;
    mDetonateInterval = 0.0f;
    mBlinkStart = Vector2();
    mBlinkEnd = Vector2();
}

bool BlinkWeapon::CanFire()
{
    if (!Weapon::CanFire())
        return false;
    const Unit* owner = Owner();
    return owner != nullptr && !owner->mDead && owner->mStatus.CanMove(mWeaponData->mDef.mCanCancelDisables);
}

// The range comes from the weapon or, if that is zero, from the projectile, and is then scaled by
// charge and by each effect on the owner. A range of 400 at half charge with a multiplier of 2
// becomes 600, and an effect of 0.5 brings it to 300. A final range of zero means a blink on the
// spot.
Vector2 BlinkWeapon::GetBlinkDestination(const Unit* owner, const FireRequest& request) const
{
    const WeaponData::Def& def = mWeaponData->mDef;
    float range = def.mWeaponRange;
    if (range == 0.0f && mValidProjectileData)
        range = mProjectileData->mDef.mRange;
    if (def.mChargeRangeMultiplier > 0.0f)
        range *= 1.0f + GetChargeFraction() * (def.mChargeRangeMultiplier - 1.0f);
    for (const Effect* effect : owner->mStatus.mEffects)
        range *= effect->mData.mDef.mBlinkRangeMultiplier;
    const Vector2 location = owner->GetLocation();
    if (range == 0.0f)
        return location;
    // With automatic adjustment the target itself is the destination; the range computed above
    // does not limit the distance.
    if (mValidProjectileData && mProjectileData->mDef.mAutoAdjustForTarget)
    {
        const Vector2 target = request.GetTargetLocation();
        const Vector2 dir = target - location;
        VEL_ASSERT_VALID(dir);
        // A target that is not finite would carry the owner off the map: it stays put.
        return IsValid(dir) ? target : location;
    }
    return PointAtAngle(location, request.Angle, range);
}

// Turns the wanted destination into one where the owner can stand, and reports false if the blink
// must not start. The distance lost to an obstacle is the shortfall, which is spent on a slide in
// the firing direction.
bool BlinkWeapon::PlanLanding(Unit& owner, Vector2 start, Vector2& destination, float angle, const FireRequest& request)
{
    const WeaponData::Def& def = mWeaponData->mDef;
    const Vector2 toDestination = destination - start;
    const float wanted = Vector2Length(toDestination);
    // A blink on the spot has no direction to search along.
    const Vector2 far = wanted > 0.0f ? start + toDestination / wanted * def.mBlinkMaxRange : start;
    float shortfall = 0.0f;
    if (!owner.MoveTo(destination, CollisionCheckType::Polygon, CollisionCheckType::Polygon, false, true, false))
    {
        const Vector2 free =
            owner.FindFreePointAlong(destination, start, far, kLandingSearchSteps, kLandingSearchAngle);
        // A zero vector is the search's answer for no free point. If one is found 380 from the
        // start of a blink of 500, the shortfall is 120.
        if (free != Vector2())
        {
            shortfall = wanted - Vector2Length(start - free);
            destination = free;
        }
        else
        {
            destination = start;
            shortfall = wanted;
            // With nowhere to land, a blink already under way is left as it is; otherwise the
            // owner blinks on the spot with the whole distance as shortfall.
            if (IsBlinking())
                return false;
        }
    }
    if (shortfall > 0.0f)
    {
        // The owner is put at the landing point for a moment so that ApplyVelocity works from
        // there. Where it ends up becomes the destination, and the owner goes back to the start
        // because Update has yet to play the motion.
        owner.SetLocation(destination);
        const Vector2 target = owner.GetLocation() + Vector2(std::cos(angle), -std::sin(angle)) * shortfall;
        owner.ApplyVelocity(target, target - owner.GetLocation(), false, false);
        destination = owner.GetLocation();
        owner.SetLocation(start);
    }
    else if (!def.mUnblockedBlinkFx.empty() &&
             !GridManager::IsLineBlocked(start, destination, true, true, false, true, false, true))
    {
        if (AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)])
            animations->CreateAnimation(def.mUnblockedBlinkFx, &owner, request.GetFireOrigin(&owner, this), nullptr);
    }
    return true;
}

bool BlinkWeapon::Fire(FireRequest& request)
{
    Unit* owner = Owner();
    if (owner == nullptr)
        return false;
    const WeaponData::Def& def = mWeaponData->mDef;
    const float angle = request.Angle;
    // A copy: the finish triggers of the blinks ended here may change the owner's weapons.
    const std::vector<Weapon*> weapons = owner->mWeapons.mWeaponList;
    for (Weapon* weapon : weapons)
    {
        BlinkWeapon* other = weapon->cast<BlinkWeapon>();
        // Comparing names leaves out this weapon itself, along with any other of the same name.
        if (other == nullptr || other->IsDisposed() || other->GetWeaponData().mDef.mType != WeaponType::BLINK ||
            other->GetName() == GetName())
            continue;
        if (other->IsBlinking() || other->GetChargeFraction() > 0.0f)
        {
            other->CancelCharge();
            other->EndBlink(true);
        }
    }
    if (def.mSetCompleteAngleOnFire && !owner->mWeapons.IsStrafing(this))
        owner->SnapToAngle(angle);
    if (def.mBlinkDetonateAtOrigin)
        SpawnProjectiles(owner->GetLocation(), angle, request);
    const Vector2 start = owner->GetLocation();
    Vector2 destination = GetBlinkDestination(owner, request);
    // A zero vector means no destination: the blink is skipped, but the base class still fires.
    if (destination != Vector2())
    {
        // Firing again during a blink cuts the old one short, so its endpoint shot is released
        // here, at the owner's present location and with the old angle, before mBlinkAngle is
        // overwritten.
        if (IsBlinking() && !mEndpointDetonated && def.mBlinkDetonateAtEndpoint)
            SpawnProjectiles(owner->GetLocation(), mBlinkAngle, FireRequest());
        if (!PlanLanding(*owner, start, destination, angle, request))
            return false;
        mBlinkStart = start;
        mBlinkEnd = destination;
        mBlinkAngle = angle;
        const float distance = Vector2Length(start - destination);
        if (def.mBlinkSpeed > 0.0f)
        {
            const float speed =
                def.mChargeSpeedMultiplier > 0.0f
                    ? def.mBlinkSpeed * (1.0f + GetChargeFraction() * (def.mChargeSpeedMultiplier - 1.0f))
                    : def.mBlinkSpeed;
            // Uses the distance left after PlanLanding, so a shortened blink also takes less time:
            // 300 at a speed of 1500 lasts 0.2 seconds.
            mBlinkDuration = distance / speed;
        }
        else
        {
            mBlinkDuration = def.mBlinkDuration;
        }
        mBlinkTimeRemaining = mBlinkDuration;
        mDetonateIntervalTimer = 0.0f;
        // The interval is a distance, turned into seconds at the blink's average speed; a blink
        // that goes nowhere or takes no time drops nothing along its path.
        if (def.mBlinkDetonateOnInterval > 0.0f && distance > 0.0f && mBlinkDuration > 0.0f)
        {
            // For a spacing of 50 on a blink of 300 in 0.2 seconds, the speed is 1500 and the
            // interval about 0.033 seconds.
            mDetonateInterval = def.mBlinkDetonateOnInterval / (distance / mBlinkDuration);
            mDetonateIntervalTimer = mDetonateInterval;
        }
    }
    // Cleared after the check for the old blink's endpoint above, which still needs the previous
    // value.
    mEndpointDetonated = false;
    return Weapon::Fire(request);
}

void BlinkWeapon::Update(float dt)
{
    Weapon::Update(dt);
    Unit* owner = Owner();
    if (owner == nullptr)
        return;
    if (!owner->mAllowAnyFire)
    {
        EndBlink(true);
        return;
    }
    if (mBlinkTimeRemaining <= 0.0f)
        return;
    const WeaponData::Def& def = mWeaponData->mDef;
    mBlinkTimeRemaining -= dt;
    // The clamp makes the last step land exactly on the end: with a duration of 0.2, 0.05 left
    // gives 0.75, and an overshoot to -0.01 gives 1 instead of 1.05.
    const float t = mBlinkDuration > 0.0f ? std::clamp(1.0f - mBlinkTimeRemaining / mBlinkDuration, 0.0f, 1.0f) : 1.0f;
    const Vector2 location(
        Interpolate(mBlinkStart.x, mBlinkEnd.x, t, false, false, def.mBlinkEaseIn, def.mBlinkEaseOut),
        Interpolate(mBlinkStart.y, mBlinkEnd.y, t, false, false, def.mBlinkEaseIn, def.mBlinkEaseOut));
    owner->SetLocation(location);
    if (def.mBlinkDetonateOnInterval > 0.0f)
    {
        mDetonateIntervalTimer -= dt;
        if (mDetonateIntervalTimer <= 0.0f)
        {
            SpawnProjectiles(location, mBlinkAngle, FireRequest());
            // The overshoot carries into the next interval, and a single step drops at most one
            // set of projectiles.
            mDetonateIntervalTimer += mDetonateInterval;
        }
    }
    // A negative delay is a lead time: at -0.1 the endpoint shot goes off once less than 0.1
    // seconds remain. Positive delays are left to FinishBlink.
    if (def.mBlinkDetonateAtEndpoint && def.mBlinkDetonateAtEndpointDelay <= 0.0f &&
        -def.mBlinkDetonateAtEndpointDelay > mBlinkTimeRemaining && !mEndpointDetonated)
    {
        mEndpointDetonated = true;
        SpawnProjectiles(owner->GetLocation(), mBlinkAngle, FireRequest());
    }
    if (mBlinkTimeRemaining <= 0.0f)
        EndBlink(false);
}

void BlinkWeapon::EndBlink(bool interrupted)
{
    // Zeroed before FinishBlink, so the scripts it calls already find no blink time left.
    mBlinkTimeRemaining = 0.0f;
    FinishBlink(mBlinkStart, mBlinkAngle, interrupted);
    mBlinkEnd = Vector2();
}

void BlinkWeapon::FinishBlink(Vector2 from, float angle, bool interrupted)
{
    const WeaponData::Def& def = mWeaponData->mDef;
    if (Unit* owner = Owner())
    {
        if (from != owner->GetLocation() && def.mCheckMovementReactionDistance > 0.0f)
            GridManager::CheckMovementReactions(from, owner->GetLocation(), 2.0f * def.mCheckMovementReactionDistance);
        if (mValidProjectileData && def.mBlinkDetonateAtEndpoint && def.mBlinkDetonateAtEndpointDelay > 0.0f)
        {
            mEndpointDetonated = true;
            // A reference into the projectile data, not a copy. The delay is raised just for this
            // spawn and must be lowered again, or each blink would add to it: 0.1 with an endpoint
            // delay of 0.3 is 0.4 during the call.
            float& startDelay = mProjectileData->mDef.mStartDelay;
            startDelay += def.mBlinkDetonateAtEndpointDelay;
            SpawnProjectiles(owner->GetLocation(), angle, FireRequest());
            startDelay -= def.mBlinkDetonateAtEndpointDelay;
        }
        if (!def.mPostBlinkAnim.empty())
            owner->SetAnimation(def.mPostBlinkAnim);
        else if (owner->mAnimation != nullptr && !def.mFireGraphic.empty() &&
                 owner->mAnimation->mName == def.mFireGraphic)
            Animation::Stop(owner->mAnimation, false, false);
    }
    ScriptManager::OnBlinkFinished(this, interrupted);
}

void BlinkWeapon::PostFire(float dt)
{
    Weapon::PostFire(dt);
    // Update returns early when no time remains, so a blink with zero duration gets its closing
    // work here.
    if (mBlinkTimeRemaining <= 0.0f)
        FinishBlink(mBlinkStart, mBlinkAngle, false);
}

// Spreads the shots by angle, by sideways spacing, or both, from the slot and side of each. The
// return value is the number planned, including shots that could not be created or fired.
int32_t BlinkWeapon::SpawnProjectiles(Vector2 location, float angle, const FireRequest& request)
{
    if (!mValidProjectileData)
        return 0;
    const WeaponData::Def& def = mWeaponData->mDef;
    int32_t count = def.mNumProjectiles;
    if (RandomChance(def.mBonusProjectileChance))
        ++count;
    for (int32_t i = 0; i < count; ++i)
    {
        Vector2 point = location;
        const FanSlot fan = GetFanSlot(def.mProjectileOffsetStart, i, count);
        float a = angle + def.mProjectileAngleStartOffset;
        const float side = static_cast<float>(fan.mSide);
        if (def.mProjectileAngleOffset != 0.0f || def.mProjectileAngleOffsetMin != 0.0f ||
            def.mProjectileAngleOffsetMax != 0.0f)
        {
            a += static_cast<float>(fan.mSlot) * def.mProjectileAngleOffset * side +
                 RandomFloatRange(def.mProjectileAngleOffsetMin, def.mProjectileAngleOffsetMax);
            Vector2 direction(std::cos(a), -std::sin(a));
            // Flattens the fan vertically and takes the angle again from the squashed vector: at a
            // scale of 0.5, 45 degrees becomes about 26.6.
            if (def.mProjectileAngleOffsetScaleY > 0.0f)
            {
                direction.y *= def.mProjectileAngleOffsetScaleY;
                a = AngleTo(Vector2(), direction);
            }
            point += direction * def.mProjectileOffset;
        }
        // The shift is at right angles to the shot: slot 2 on side -1 with a spacing of 30 moves
        // it by -60.
        if (def.mProjectileSpacing != 0.0f)
            point = PointAtAngle(point, WrapAngle(a + kBlinkQuarterTurn),
                                 static_cast<float>(fan.mSlot) * def.mProjectileSpacing * side);
        // Each shot gets its own copy, so the caller's request keeps its angle.
        FireRequest shot = request;
        shot.Angle = a;
        // An exhausted pool has reported; the shot is skipped.
        Projectile* projectile = ProjectileManager::CreateProjectile(*mProjectileData);
        if (projectile == nullptr || !ProjectileManager::FireProjectile(projectile, this, point, shot, i, -1, nullptr))
            continue;
        projectile->mUseStartMarker = false;
        // Slows the shot to match the flattened fan. At a scale of 0.5, a vertical shot gets half
        // speed and a horizontal one keeps all of it.
        if (def.mProjectileAngleOffsetScaleY > 0.0f)
            projectile->MultiplySpeed(1.0f +
                                      std::fabs(projectile->mDirection.y) * (def.mProjectileAngleOffsetScaleY - 1.0f));
        // All spawn at once; the later ones are held back as a gun would queue them.
        if (def.mProjectileInterval > 0.0f || def.mProjectileIntervalStart > 0.0f)
            projectile->Pause(static_cast<float>(i) * def.mProjectileInterval + def.mProjectileIntervalStart);
    }
    return count;
}

}  // namespace vel
