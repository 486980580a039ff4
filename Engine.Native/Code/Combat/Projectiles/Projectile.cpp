#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Helpers/StringHash.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/ThingHandle.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/World.h"

#include <cmath>
#include <cstring>
#include <string>

namespace vel
{

Projectile::Projectile(uint32_t type) : Thing(type) {}

Thing* Projectile::Owner() const
{
    if (Unit* owner = UnitManager::GetUnit(mOwnerId))
        return owner;
    // The owner may be gone while what spawned it still fights: its shots stay on that side.
    if (mOwnerSpawnedById != 0)
        return UnitManager::GetUnit(mOwnerSpawnedById);
    return nullptr;
}

Weapon* Projectile::GetLiveWeapon() const
{
    // Weapons are pooled too: a disposed or reassigned weapon is no longer the one that fired.
    if (mWeapon == nullptr || mWeapon->IsDisposed() || mWeapon->mOwnerId != mOwnerId)
        return nullptr;
    return mWeapon;
}

void Projectile::Launch(Entity entity, Weapon* weapon, Vector2 location, const FireRequest& request,
                        HashGuid groupName, int32_t fireIndex, int32_t volley)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    double wrapped = std::fmod(static_cast<double>(request.Angle), 2.0 * 3.14159265358979323846);
    float angle = static_cast<float>(wrapped);
    if (wrapped < 0.0)
        angle = static_cast<float>(wrapped) + kTwoPi;

    mEntity = entity;
    Init(location, angle, mProjectileData.GetThingData(), nullptr);
    if (World* world = World::Instance())
        mId = world->GetNextProjectileId();
    mSpawnAngle = angle;
    if (mPhysics != nullptr)
        mPhysics->mIgnoreGravity = true;

    mFireIndex = fireIndex;
    mWaveIndex = 0;
    mBonusProjectileWave = false;
    mWaveSlot = 0;
    mVolley = volley;
    mDamageScale = weapon != nullptr ? weapon->GetWeaponData().mDef.mDamageMultiplier : 1.0f;

    mDamageBonus = 0;
    mArmed = false;
    mHitThings.clear();
    mImpactedProjectiles.clear();
    mTouchedThings.clear();
    mBlastVictims.clear();
    mDetonated = false;
    mDetonationCount = 0;
    mDeathRequested = false;
    mSilent = false;
    mImpactLocation = Vector2();
    mBlockSpawns = false;
    mBlinkBoosted = false;
    mFireEndProjectile = false;
    mForceOwnerReturn = false;
    mPauseTimeRemaining = 0.0f;
    mReflected = false;
    mReflector = nullptr;
    mDeflected = false;
    mHasImpact = false;
    mOwnerIsTraitor = false;
    mInheritedElapsedTimeMultiplier = 1.0f;
    mOwnerDeathAnimation = HashGuid();
    mSizeProgress = 0.0f;

    mStartDelayRemaining = def.mStartDelay;
    mHasStarted = def.mStartDelay <= 0.0f;
    // The draw grid files units and obstacles only: the manager hands projectiles to the draw
    // lists itself, reading the visible flag.
    if (!mHasStarted && !def.mDrawDuringPause)
        mVisible = false;

    mUseStartMarker = true;
    mWeapon = weapon;
    mOwnerId = weapon != nullptr ? weapon->mOwnerId : request.OwnerId;
    mOwnerSpawnedById = 0;
    mOwnerName = HashGuid();
    if (Thing* owner = Owner())
    {
        if (const Unit* unit = owner->cast<Unit>())
        {
            mOwnerSpawnedById = unit->mSpawnedBy;
            mOwnerName = unit->mUnitData->mName;
        }
    }
    else if (weapon != nullptr)
    {
        mOwnerName = weapon->mCachedOwnerName;
    }
    if (!groupName.empty())
        mGroupNames.push_back(groupName);

    mCurrentSpeed = def.mSpeed + (def.mSpeedVariance != 0.0f ? RandomFloatRange(-def.mSpeedVariance, def.mSpeedVariance) : 0.0f);
    mCurrentSpinRate = def.mSpinRate +
                       (def.mSpinRateVariance != 0.0f ? RandomFloatRange(-def.mSpinRateVariance, def.mSpinRateVariance) : 0.0f);
    mJumpsRemaining = def.mNumJumps;
    mPenetrationsRemaining = def.mNumPenetrations;
    mRange = def.mRange;
    mCurrentMaxSpeed = def.mMaxSpeed;
    mCurrentAcceleration = def.mAcceleration;
    mRangeSqrd = mRange * mRange;
    mDecelerating = false;

    mBlastRadius = def.mBlastStartRadius > 0.0f ? def.mBlastStartRadius : 0.0f;
    mBlastRadiusModifier = 1.0f;
    mBlastModifierTarget = 1.0f;
    mBlastModifierRate = 0.0f;
    mBlastTimeRemaining = 0.0f;
    if (def.mMaxBlastModifier > 0.0f)
    {
        mBlastModifierTarget = def.mMaxBlastModifier;
        if (def.mBlastModifierDuration != 0.0f)
            mBlastModifierRate = std::fabs(1.0f - def.mMaxBlastModifier) / def.mBlastModifierDuration;
    }

    mObstacleIgnoreTimeRemaining = def.mIgnoreObstacleImpactDuration;
    mTimeThresholdRemaining = def.mTimeThreshold;
    mReturnTimer = def.mReturnToOwnerAfterInactiveSeconds;
    if (def.mReverseAfterDuration != 0.0f)
        mReturnTimer = def.mReverseAfterDuration;

    if (mProjectileData.HasFuse() && !def.mStartFuseOnTouchdown)
        mFuseRemaining = def.mFuseStart < 0.0f ? def.mFuse : def.mFuseStart;
    else
        mFuseRemaining = FLT_MAX;
    mTotalFuseRemaining = def.mTotalFuse > 0.0f ? def.mTotalFuse : FLT_MAX;
    mMoveIntervalTimer = def.mMoveIntervalStart;

    RefreshLocation();
    if (mHasStarted)
        PlayStartFx();

    mTargetLocation = request.TargetLocation;
    if (mTargetLocation == Vector2() && mRange > 0.0f)
        mTargetLocation = location + Vector2(std::cos(angle), -std::sin(angle)) * mRange;
    mPreviousLocation = GetLocation();
    mTravelledDistanceSqrd = 0.0f;
    mDebugName.clear();
}

void Projectile::PlayStartFx()
{
    // The start marker and the start effects come with the projectile's effects; only the flag
    // that lets a later start move the projectile is consumed here.
    mUseStartMarker = false;
}

void Projectile::Kill(bool silent)
{
    mDeathRequested = true;
    if (silent)
        mSilent = true;
}

void Projectile::Arm()
{
    if (!mProjectileData.mDef.mArmedGraphic.empty())
        SetAnimation(mProjectileData.mDef.mArmedGraphic, false, true, false, HashGuid());
    mArmed = true;
    if (mProjectileData.mDef.mDetonateWhenArmed)
        Detonate();
    ScriptManager::OnProjectileArm(this);
}

void Projectile::MultiplySpeed(float factor)
{
    mCurrentSpeed = std::min(mCurrentSpeed * factor, mCurrentMaxSpeed);
}

void Projectile::MultiplyMaxSpeed(float factor)
{
    mCurrentMaxSpeed *= factor;
    mCurrentAcceleration *= factor;
}

void Projectile::MultiplyRange(float factor)
{
    mRange *= factor;
    mRangeSqrd = mRange * mRange;
}

void Projectile::RestartTotalFuse()
{
    if (mProjectileData.mDef.mTotalFuse > 0.0f)
        mTotalFuseRemaining = mProjectileData.mDef.mTotalFuse;
}

void Projectile::MakeNextDetonationFinal()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (!def.mMultiDetonate)
        return;
    if (def.mMaxDetonations <= 0)
        mFuseRemaining = mTotalFuseRemaining - def.mFuse;
    else
        mDetonationCount = def.mMaxDetonations - 1;
}

bool Projectile::IsReturningToOwner() const
{
    if (mForceOwnerReturn)
        return true;
    if (Owner() == nullptr)
        return false;
    const ProjectileData::Def& def = mProjectileData.mDef;
    return (def.mReturnToOwnerAfterInactiveSeconds != 0.0f && mReturnTimer < 0.0f) ||
           (def.mFinalJumpToOwner && mJumpsRemaining < 1);
}

bool Projectile::IsDoneDetonating() const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (!def.mMultiDetonate)
        return mDetonated && !def.mDetonateOnTouchdown;
    return def.mMaxDetonations >= 1 && mDetonationCount >= def.mMaxDetonations;
}

bool Projectile::HasDetonation() const
{
    return mProjectileData.mDef.mDamageRadius > 0.0f || !mProjectileData.mDef.mSpawnOnDetonate.empty();
}

float Projectile::GetDamageAddition() const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    float addition = static_cast<float>(mDamageBonus) + def.mDamageAddition;
    if (mArmed)
        addition += def.mArmedDamageAddition;
    return addition;
}

bool Projectile::Dispose(bool fromPublicDispose)
{
    const bool wasDisposed = Thing::Dispose(fromPublicDispose);
    mWeapon = nullptr;
    mOwnerName = HashGuid();
    mOwnerId = -1;
    return wasDisposed;
}

void Projectile::SetLocation(Vector2 location)
{
    mPreviousLocation = GetLocation();
    Thing::SetLocation(location);
}

void Projectile::Detach()
{
    mSpawnLocation = GetLocation();
    Thing::Detach();
}

Vector2 Projectile::GetTipLocation() const
{
    if (!mGeometry.has_value() || mGeometry->mPoints.empty())
        return GetLocation();
    float best = -1.0f;
    Vector2 sum;
    int32_t count = 0;
    for (Vector2 point : mGeometry->mPoints)
    {
        const float distance = Vector2LengthSquared(point - mSpawnLocation);
        if (distance > best + 1.0f)
        {
            best = distance;
            sum = point;
            count = 1;
        }
        else if (distance >= best - 1.0f)
        {
            sum = sum + point;
            ++count;
        }
    }
    return sum * (1.0f / static_cast<float>(count));
}

const char* Projectile::GetDebugName() const
{
    if (!mDebugName.empty())
        return mDebugName.c_str();
    const char* owner = "null";
    if (const Thing* thing = Owner())
        owner = thing->GetDebugName();
    else if (Weapon* weapon = GetLiveWeapon())
        owner = weapon->GetDebugName();
    mDebugName = std::string("Projectile = ") + mProjectileData.mName.c_str() + ", Owner = " + owner;
    return mDebugName.c_str();
}

float Projectile::Falloff(float edge, Vector2 a, Vector2 b, float radius)
{
    const float distance = Vector2Length(a - b);
    if (distance == 0.0f)
        return 1.0f;
    const float t = radius > 0.0f ? std::clamp(distance / radius, 0.0f, 1.0f) : 1.0f;
    return 1.0f + t * (edge - 1.0f);
}

PropertyInfo Projectile::GetFieldByName(const char* name)
{
    if (name == nullptr)
        return PropertyInfo();
    struct Field
    {
        const char* mName = nullptr;
        TypeId mType = TypeId::None;
        void* mAddress = nullptr;
    };
    Field field;
    switch (HashStringFnv1a(name))
    {
    case HashStringFnv1a("HasStarted"): field = {"HasStarted", TypeId::Bool, &mHasStarted}; break;
    case HashStringFnv1a("UseStartMarker"): field = {"UseStartMarker", TypeId::Bool, &mUseStartMarker}; break;
    case HashStringFnv1a("ForceOwnerReturn"): field = {"ForceOwnerReturn", TypeId::Bool, &mForceOwnerReturn}; break;
    case HashStringFnv1a("Detonated"): field = {"Detonated", TypeId::Bool, &mDetonated}; break;
    case HashStringFnv1a("BlockSpawns"): field = {"BlockSpawns", TypeId::Bool, &mBlockSpawns}; break;
    case HashStringFnv1a("OwnerId"): field = {"OwnerId", TypeId::Int32, &mOwnerId}; break;
    case HashStringFnv1a("FireIndex"): field = {"FireIndex", TypeId::Int32, &mFireIndex}; break;
    case HashStringFnv1a("Volley"): field = {"Volley", TypeId::Int32, &mVolley}; break;
    case HashStringFnv1a("WaveIndex"): field = {"WaveIndex", TypeId::Int32, &mWaveIndex}; break;
    case HashStringFnv1a("OwnerSpawnedById"): field = {"OwnerSpawnedById", TypeId::Int32, &mOwnerSpawnedById}; break;
    case HashStringFnv1a("Range"): field = {"Range", TypeId::Float, &mRange}; break;
    case HashStringFnv1a("RangeSqrd"): field = {"RangeSqrd", TypeId::Float, &mRangeSqrd}; break;
    case HashStringFnv1a("BlastRadius"): field = {"BlastRadius", TypeId::Float, &mBlastRadius}; break;
    case HashStringFnv1a("BlastTimeRemaining"): field = {"BlastTimeRemaining", TypeId::Float, &mBlastTimeRemaining}; break;
    case HashStringFnv1a("BlastRadiusModifier"):
        field = {"BlastRadiusModifier", TypeId::Float, &mBlastRadiusModifier};
        break;
    case HashStringFnv1a("PauseTimeRemaining"): field = {"PauseTimeRemaining", TypeId::Float, &mPauseTimeRemaining}; break;
    case HashStringFnv1a("SpawnAngle"): field = {"SpawnAngle", TypeId::Float, &mSpawnAngle}; break;
    default: break;
    }
    // Another text may share the hash of a field's name.
    if (field.mName == nullptr || std::strcmp(field.mName, name) != 0)
        return PropertyInfo();
    PropertyInfo info = PlainFieldInfo(field.mType, field.mAddress);
    // The owner is fixed at launch and the squared range follows Range: scripts read them only.
    info.mReadOnly = field.mAddress == &mOwnerId || field.mAddress == &mRangeSqrd;
    return info;
}

}  // namespace vel
