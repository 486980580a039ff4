/*
 * Runs a ram, in which the owner itself is set moving and projectiles are spawned at its position
 * on the way. Fire turns the owner, gives it its velocity and pauses the reload; Update then
 * watches time, speed and distance, spawns through SpawnProjectile and calls EndRam when a limit
 * is reached or the owner is dead. The flag mRamming ties them together: Fire refuses while it is
 * set, and EndRam acts only if it is set, then clears it.
 */
#include "Code/Combat/Weapons/RamWeapon.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/FlashState.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"

namespace vel
{

RamWeapon::PoolType RamWeapon::sPool;

void RamWeapon::InitPool()
{
    sPool.Init();
}

void RamWeapon::ClearPool()
{
    sPool.PrintStats();
    sPool.CleanUp();
}

RamWeapon* RamWeapon::Create(WeaponData* data, Unit* owner)
{
    return CreateFromPool<RamWeapon>(sPool, data, owner);
}

void RamWeapon::ReleaseToPool(bool)
{
    sPool.Free(this);
}

void RamWeapon::Reset()
{
    Weapon::Reset();
    mRamming = false;
    mRamTimeRemaining = 0.0f;
    mProjectileTimer = 0.0f;
    mRamDistance = 0.0f;
    mFlashStarted = false;
    mIntervalLocation = Vector2();
}

bool RamWeapon::HandleFireRequest(float dt, FireRequest& request)
{
    // Ends a running ram before the base class handles the request, so the reload is no longer
    // paused by then. Without a running ram the call does nothing.
    if (mWeaponData->mDef.mEndRamWeaponOnRelease)
        EndRam(false);
    return Weapon::HandleFireRequest(dt, request);
}

bool RamWeapon::Fire(FireRequest& request)
{
    Unit* owner = Owner();
    // Refusing while ramming keeps a repeated fire from restarting the timer and the distance of
    // the current ram.
    if (mRamming || owner == nullptr)
        return false;
    const WeaponData::Def& def = mWeaponData->mDef;
    mRamming = true;
    mRamTimeRemaining = def.mDuration;
    mProjectileTimer = 0.0f;
    mRamDistance = 0.0f;
    mIntervalLocation = owner->GetLocation();
    // The snap comes first because the effects and the velocity below read the owner's current
    // angle.
    owner->SnapToAngle(owner->mGoalAngle);
    if (request.AffectOwner)
        ApplyTriggeredEffects(owner, owner->GetAngle(), EffectTrigger::Fire);
    ApplySelfVelocity(owner, owner->GetAngle());
    // Stays set for the whole ram; EndRam lets the reload go on.
    mReloadPaused = true;
    SetOwnerAnimation(owner, def.mFireGraphic);
    if (owner->mAnimation != nullptr)
        owner->mAnimation->SetScaleRadius(mProjectileData->mDef.mDamageRadius);
    return true;
}

void RamWeapon::Update(float dt)
{
    Unit* owner = Owner();
    if (mRamming && owner != nullptr)
    {
        const WeaponData::Def& def = mWeaponData->mDef;
        // The interrupted end runs before the limits are tested, so an EndRam(false) further down
        // finds the ram already over and does nothing.
        if (owner->mDead)
            EndRam(true);
        mProjectileTimer -= dt;
        mRamTimeRemaining -= dt;
        // Starts once, on the first update with less than the flash duration left: a ram of 2
        // seconds with a flash of 0.5 flashes through its last half second.
        if (def.mFlashDuration > 0.0f && mRamTimeRemaining < def.mFlashDuration && !mFlashStarted)
        {
            mFlashStarted = true;
            if (owner->mAnimation != nullptr)
            {
                FlashState flash;
                flash.Init();
                flash.mSpeed = kFlashRate;
                flash.mMinValue = kFlashMin;
                flash.mMaxValue = kFlashMax;
                flash.mRemaining = def.mFlashDuration;
                flash.mColor = Color(0xFFFFFFFFu);
                flash.mActive = true;
                owner->mAnimation->Flash(flash);
            }
        }
        const float travelled = Vector2Length(mIntervalLocation - owner->GetLocation());
        mRamDistance += travelled;
        // A duration or total distance of 0 switches that limit off. With a total distance set,
        // the ram also ends when the owner is stationary, is no faster than the minimum velocity
        // or has no physics component.
        const bool inTime = def.mDuration == 0.0f || mRamTimeRemaining > 0.0f;
        const bool moving = owner->mPhysics != nullptr && !owner->mPhysics->IsStationary();
        const bool inDistance = def.mRamTotalDistance == 0.0f || (owner->GetCurrentSpeed() > def.mRamMinVelocity &&
                                                                  moving && def.mRamTotalDistance >= mRamDistance);
        if (inTime && inDistance)
        {
            FireRequest request;
            request.OwnerId = mOwnerId;
            request.Angle = owner->GetAngle();
            if (def.mProjectileInterval > 0.0f && mProjectileTimer <= 0.0f)
            {
                // Adding the interval keeps the overshoot, so the rhythm does not drift: at -0.05
                // an interval of 0.2 leaves 0.15. The timer starts at 0, so the first projectile
                // is due on the first update.
                mProjectileTimer += def.mProjectileInterval;
                SpawnProjectile(owner, request, true);
            }
            if (def.mRamDistanceInterval > 0.0f && travelled > def.mRamDistanceInterval)
            {
                // The distance step spawns projectiles only when there is no time interval;
                // otherwise the call can only renew the velocity. The request shared by both calls
                // therefore gets its start angle offset at most once.
                mIntervalLocation = owner->GetLocation();
                SpawnProjectile(owner, request, def.mProjectileInterval == 0.0f);
            }
        }
        else
        {
            EndRam(false);
        }
    }
    Weapon::Update(dt);
}

void RamWeapon::SpawnProjectile(Unit* owner, FireRequest& request, bool spawn)
{
    const WeaponData::Def& def = mWeaponData->mDef;
    if (mValidProjectileData && spawn)
    {
        // While projectiles of this weapon are live no new one is made, and only those with a
        // living parent have their fuse restarted.
        if (def.mRefreshProjectileOnFire && ProjectileManager::CountProjectilesFromWeapon(this) > 0)
        {
            ProjectileManager::ProjectileSet live;
            ProjectileManager::GetProjectilesFromWeapon(this, live);
            for (Projectile* projectile : live)
            {
                const Thing* parent = projectile->mParent.Get();
                if (parent != nullptr && EntityManager::IsAlive(parent->mEntity))
                    projectile->RestartTotalFuse();
            }
        }
        else
        {
            // The request is built anew in each update, so without an override nothing in the ram
            // sets a target on it.
            if (mOverrideFireRequestTarget != -1)
            {
                if (Unit* target = UnitManager::GetUnit(mOverrideFireRequestTarget))
                {
                    if (EntityManager::IsAlive(target->mEntity))
                        request.Target = ThingHandle(target);
                    else
                        request.Target.Clear();
                }
            }
            request.Angle += def.mProjectileAngleStartOffset;
            // An exhausted pool has reported; the shot is skipped.
            if (Projectile* projectile = ProjectileManager::CreateProjectile(*mProjectileData))
                ProjectileManager::FireProjectile(projectile, this, owner->GetLocation(), request, 0, -1, nullptr);
        }
    }
    // Runs even when nothing was spawned, which lets a distance step keep up the owner's speed.
    if (def.mRamReappliesVelocity)
        ApplySelfVelocity(owner, owner->GetAngle());
}

void RamWeapon::EndRam(bool interrupted)
{
    if (!mRamming)
        return;
    // Cleared before the effects and the script call below, so that a nested EndRam returns at
    // once.
    mRamming = false;
    mReloadPaused = false;
    Unit* owner = Owner();
    const WeaponData::Def& def = mWeaponData->mDef;
    // The FireEnd effects depend on the end graphic: without one they are not applied, even after
    // a normal end.
    if (!def.mFireEndGraphic.empty())
    {
        SetOwnerAnimation(owner, def.mFireEndGraphic);
        if (!interrupted && owner != nullptr)
            ApplyTriggeredEffects(owner, owner->GetAngle(), EffectTrigger::FireEnd);
    }
    mFlashStarted = false;
    // An interrupted ram takes back the effects that Fire gave; a completed one leaves them in
    // place.
    if (interrupted && owner != nullptr)
        ClearTriggeredEffects(owner, EffectTrigger::Fire);
    AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    if (owner != nullptr && animations != nullptr && !def.mFireEndFx.empty())
        if (Animation* effect = animations->CreateAnimation(def.mFireEndFx, owner, owner->GetLocation(), nullptr))
            effect->SetScaleRadius(mProjectileData->mDef.mDamageRadius);
    ScriptManager::OnRamWeaponComplete(this);
    // The owner is halted first so that the end velocity starts from rest. With an end velocity of
    // 0 it is not halted here and moves on as the ram left it.
    if (owner != nullptr && owner->mPhysics != nullptr && def.mRamEndVelocity > 0.0f)
    {
        owner->mPhysics->Halt();
        owner->mPhysics->ApplyForceAtAngle(owner->GetAngle(), def.mRamEndVelocity, true, def.mRamEndVelocity, 0.0f);
    }
}

}  // namespace vel
