// Weapon creation, binding, commands and queries; the fire road is in WeaponFire.cpp.
#include "Code/Combat/Weapons/Weapon.h"

#include "Code/Combat/Weapons/BlinkWeapon.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/Combat/Weapons/RamWeapon.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/DebugHotLoad.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/IsometricLength.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Platform/Os/Memory.h"

#include <algorithm>
#include <cmath>

namespace vel
{

namespace
{

// Turns a weapon name into a pooled object bound to an owner, and answers questions about its
// charge, range and damage. Create finds the record by name, CreateByType picks the kind, and Init
// copies the record into the object and starts its timers; Dispose undoes the binding. Later
// commands and queries read those private copies together with the timers, so they are meaningful
// only between Init and Dispose. Projectile queries also depend on the two valid flags, because
// the projectile copies stay allocated even when they hold no record.
constexpr const char* kWeaponOwner = "Weapon";
// The ballistic reach of a lob is taken at 45 degrees.
constexpr float kLobRangeAngle = 0.78539819f;

}  // namespace

Vector2 FireRequest::GetTargetLocation() const
{
    // The handle is resolved on each call, so a request held for several updates follows a moving
    // target and drops back to the stored point once the target is gone.
    if (const Thing* target = Target.Get())
        return target->GetLocation();
    return TargetLocation;
}

Vector2 FireRequest::GetFireOrigin(const Thing* owner, const Weapon* weapon) const
{
    // One non-zero coordinate is enough: (0, 5) is taken as given, while exactly (0, 0) cannot be
    // asked for as an origin.
    if (Origin.x != 0.0f || Origin.y != 0.0f)
        return Origin;
    if (owner != nullptr && weapon != nullptr)
        return owner->GetLocation() + weapon->GetFireOffset(Angle);
    return GetTargetLocation();
}

Weapon::Weapon(uint32_t type)
    : Rtti(type),
      mWeaponData(VEL_NEW(WeaponData)),
      mProjectileData(VEL_NEW(ProjectileData)),
      mSpawnedProjectileData(VEL_NEW(ProjectileData))
{
    // Reads the control name from mWeaponData, so the record copy must exist first.
    RefreshControl();
}

Weapon::~Weapon()
{
    VEL_DELETE(mWeaponData);
    VEL_DELETE(mProjectileData);
    VEL_DELETE(mSpawnedProjectileData);
}

Weapon* Weapon::Create(HashGuid name, Unit* owner)
{
    GunWeapon::InitPool();
    BlinkWeapon::InitPool();
    RamWeapon::InitPool();
    // The empty name returns null silently, while a name without a record is reported below.
    if (name.empty())
        return nullptr;
    WeaponData* data = GameDataManager::GetWeaponData(name);
    if (data == nullptr)
    {
        VEL_REPORT("weaponData", kWeaponOwner, "%s is missing weapon %s",
                   owner != nullptr ? owner->GetName().c_str() : "", name.c_str());
        return nullptr;
    }
    return CreateByType(data, owner);
}

Weapon* Weapon::CreateByType(WeaponData* data, Unit* owner)
{
    if (data == nullptr)
    {
        VEL_REPORT("data", kWeaponOwner, "weapon data can't be null");
        return nullptr;
    }
    // A type outside these three cases falls through to null without a report.
    switch (data->mDef.mType)
    {
    case WeaponType::GUN:
        return GunWeapon::Create(data, owner);
    case WeaponType::BLINK:
        return BlinkWeapon::Create(data, owner);
    case WeaponType::RAM:
        return RamWeapon::Create(data, owner);
    }
    return nullptr;
}

// The record must not be null here; CreateByType checks that before a kind is chosen. The owner is
// tested before anything is changed, so a refused object keeps its state for the caller to free.
bool Weapon::Init(WeaponData* data, Unit* owner)
{
    if (owner == nullptr)
    {
        VEL_REPORT("owner", kWeaponOwner, "Weapons must have an owner.");
        return false;
    }
    // Must come before the binding: Reset clears the owner id, the control and the valid flags
    // that the following lines set.
    Reset();
    ClearForNewOwner();
    mWeaponData->CopyFrom(*data);
    // Needs the new record, since the control is looked up by the name in the copy just made;
    // RefreshProjectileData below depends on that copy in the same way.
    RefreshControl();
    mOwnerId = owner->mId;
    mCachedOwnerName = owner->GetName();
    CancelChargeFor(owner, false);
    RefreshProjectileData();
    const WeaponData::Def& def = mWeaponData->mDef;
    mCooldownTimeRemaining = 0.0f;
    mChargeTimeRemaining = def.mChargeTime;
    mReloadTimeRemaining = 0.0f;
    mClipShotsRemaining = def.mClipSize;
    mNextClipRegenTime = def.mClipRegenInterval;
    mScatter = 0.0f;
    mLastFireTime = 0.0f;
    mChargeAnimationTime = def.mChargeTime;
    mCharging = false;
    if (def.mReloadOnCreation)
    {
        StartReload();
        // A negative value selects the record's own cooldown in StartCooldown.
        StartCooldown(-1.0f);
    }
    // Only lengthens what the reload branch started: a cooldown of 2 with an initial 5 becomes 5,
    // with an initial 1 it stays 2. A record that ignores forced cooldowns skips this too.
    if (def.mInitialCooldown > 0.0f)
        ForceCooldown(def.mInitialCooldown);
    // A weapon that starts reloading still shows a full clip.
    mClipShotsRemaining = def.mClipSize;
    return true;
}

void Weapon::ClearForNewOwner()
{
    // Reset keeps these for a weapon that stays with its owner; a rebound pooled object must not
    // log its former name or fire a perfect shot it never charged.
    mDebugName.clear();
    mPerfectChargeWindowTimeRemaining = 0.0f;
    mVolley = 0;
}

void Weapon::Reset()
{
    mOwnerId = -1;
    mCachedOwnerName = HashGuid();
    mPendingRequest.reset();
    mPreviousRequest.reset();
    mCooldownTimeRemaining = 0.0f;
    mNextClipRegenTime = 0.0f;
    mReloadTimeRemaining = 0.0f;
    mChargeTimeRemaining = 0.0f;
    mLastFireTime = 0.0f;
    mControlTime = 0.0f;
    mRetainAimTimeRemaining = 0.0f;
    mClipShotsRemaining = 0;
    mDisableOnNextFire = false;
    mReloadPaused = false;
    mCharging = false;
    mValidProjectileData = false;
    mValidSpawnedProjectileData = false;
    mRequireControlRelease = false;
    mWasLastFirePerfectCharge = false;
    mOutOfManaHintCache = false;
    mMaxChargeStageCache = false;
    mTurboReleasePending = false;
    mAimLineAlpha = 1.0f;
    mBlastRadiusModifier = 1.0f;
    mChargeSoundId = 0;
    mFireSoundId = 0;
    mOwnedThingIds.clear();
    mRetainedAimLocation = Vector2();
    mSwappedFromWeapon = nullptr;
    mOverrideWeaponFire.clear();
    mOverrideFireRequestTarget = -1;
    mControl = nullptr;
    mChargeAnimationTime = -1.0f;
    mTurboReleaseTimeRemaining = -1.0f;
    // An object starts out disposed and is marked so again when handed back; clearing the flag
    // here is what lets a later Dispose do its work. During a hot load the flag keeps its value.
    if (!Debug::sHotLoading)
        mIsDisposed = false;
}

void Weapon::Dispose()
{
    // Stops a second call from handing the same object to the pool twice.
    if (mIsDisposed)
        return;
    ReleaseToPool(true);
    // Set after the release, so that a Reset run during ReleaseToPool cannot leave the object
    // marked as live.
    mIsDisposed = true;
    mOwnerId = -1;
    mCachedOwnerName = HashGuid();
    mValidProjectileData = false;
    mValidSpawnedProjectileData = false;
}

Unit* Weapon::Owner() const
{
    return mOwnerId != -1 ? UnitManager::GetUnit(mOwnerId) : nullptr;
}

// --- Commands ---

void Weapon::CancelCharge()
{
    CancelChargeFor(Owner(), false);
}

void Weapon::ForceCooldown(float seconds)
{
    // Taking the larger value means a forced cooldown cannot shorten a running one: with 3 left, a
    // request for 1 leaves 3.
    if (!mWeaponData->mDef.mIgnoreForceCooldown)
        mCooldownTimeRemaining = std::max(mCooldownTimeRemaining, seconds);
}

// Zero or a negative argument means the record's cooldown, and a positive one replaces it. Unlike
// ForceCooldown, this does not consult mIgnoreForceCooldown.
void Weapon::StartCooldown(float seconds)
{
    float duration = GetCooldownDuration();
    if (seconds > 0.0f)
        duration = seconds;
    mCooldownTimeRemaining = std::max(mCooldownTimeRemaining, duration);
}

float Weapon::GetCooldownDuration() const
{
    const WeaponData::Def& def = mWeaponData->mDef;
    // Setting either bound switches to the random range, so two calls for the same weapon can then
    // give different durations.
    if (def.mCooldownMin == 0.0f && def.mCooldownMax == 0.0f)
        return def.mCooldown;
    return RandomFloatRange(def.mCooldownMin, def.mCooldownMax);
}

void Weapon::StartReload()
{
    mReloadTimeRemaining = mWeaponData->mDef.mReloadTime;
    // Without a reload time there is no timer to wait for, so the clip is filled at once;
    // otherwise the shot count is left unchanged here.
    if (mReloadTimeRemaining <= 0.0f)
        RefillClip();
}

void Weapon::RefillClip()
{
    mClipShotsRemaining = mWeaponData->mDef.mClipSize;
}

void Weapon::ReloadInstantly()
{
    mReloadTimeRemaining = 0.0f;
    // Assigned directly, because StartCooldown and ForceCooldown can only raise the cooldown.
    mCooldownTimeRemaining = 0.0f;
    RefillClip();
}

void Weapon::ForceControlRelease()
{
    // A weapon without a control has no trigger to let go of, so it is not made to wait for a
    // release.
    if (!mWeaponData->mDef.mControl.empty())
        mRequireControlRelease = true;
}

void Weapon::SetPerfectChargeWindow(float seconds)
{
    // The old value is kept to tell a closed window from one merely extended: raising 0.2 to 0.5
    // sends no script event, and a shorter value does not cut an open window.
    const float window = mPerfectChargeWindowTimeRemaining;
    if (seconds > window)
        mPerfectChargeWindowTimeRemaining = seconds;
    if (window <= 0.0f)
        ScriptManager::OnPerfectChargeWindowEntered(this);
}

void Weapon::RefreshControl()
{
    // The lookup is cached, so this must run again whenever the control name in the copy changes;
    // CanBeForceReleased relies on the pointer being null for a weapon without a control.
    mControl = mWeaponData->mDef.mControl.empty() ? nullptr : Controls::GetControl(mWeaponData->mDef.mControl);
}

// --- Queries ---

HashGuid Weapon::GetName() const
{
    return mWeaponData->mName;
}

ProjectileData* Weapon::GetProjectileData() const
{
    return mValidProjectileData ? mProjectileData : nullptr;
}

ProjectileData* Weapon::GetSpawnedProjectileData() const
{
    return mValidSpawnedProjectileData ? mSpawnedProjectileData : nullptr;
}

float Weapon::GetChargeTime() const
{
    return mWeaponData->mDef.mChargeTime;
}

float Weapon::GetChargeFraction() const
{
    const float chargeTime = mWeaponData->mDef.mChargeTime;
    // A weapon that needs no charging counts as fully charged, which also avoids a division by
    // zero.
    if (chargeTime == 0.0f)
        return 1.0f;
    // The remaining time counts down, so with a charge time of 2 and 0.5 left the fraction is
    // 0.75.
    float fraction = 1.0f - mChargeTimeRemaining / chargeTime;
    // The negated comparison is also true for a NaN, which therefore becomes 0 instead of
    // spreading into ranges and spreads.
    if (!(fraction > 0.0f))
        fraction = 0.0f;
    if (!(fraction < 1.0f))
        fraction = 1.0f;
    return fraction;
}

bool Weapon::IsClipEmpty() const
{
    // A clip size of 0 means the weapon has no clip, so it does not count as empty even with no
    // shots left.
    return mWeaponData->mDef.mClipSize != 0 && mClipShotsRemaining == 0;
}

bool Weapon::IsClipFull() const
{
    return mClipShotsRemaining == mWeaponData->mDef.mClipSize;
}

bool Weapon::IsAwaitingRelease() const
{
    // Tested first, so a forced release holds back even a fully automatic weapon.
    if (mRequireControlRelease)
        return true;
    if (mWeaponData->mDef.mFullyAutomatic)
        return false;
    return GetChargeFraction() <= 0.0f && mChargeTimeRemaining <= 0.0f;
}

float Weapon::CalcVelocityMultiplier(float fraction) const
{
    const WeaponData::Def& def = mWeaponData->mDef;
    // Rises in a straight line from 1 to the multiplier: with 3 and a fraction of 0.5 it gives 2.
    // A multiplier of 0 counts as unset. The fraction is used as passed, without clamping.
    float result =
        def.mChargeVelocityMultiplier > 0.0f ? 1.0f + fraction * (def.mChargeVelocityMultiplier - 1.0f) : 1.0f;
    if (def.mPerfectChargeVelocityMultiplier > 0.0f && IsInPerfectChargeWindow())
        result *= def.mPerfectChargeVelocityMultiplier;
    return result;
}

float Weapon::GetRangeMultiplier(bool allowPerfect) const
{
    const WeaponData::Def& def = mWeaponData->mDef;
    // A perfect shot takes the whole charge multiplier whatever the current fraction: 1.5 and 2
    // give 3.
    if (allowPerfect && def.mPerfectChargeRangeMultiplier > 0.0f && IsInPerfectChargeWindow())
        return def.mPerfectChargeRangeMultiplier * def.mChargeRangeMultiplier;
    if (def.mChargeRangeMultiplier > 0.0f)
        return 1.0f + GetChargeFraction() * (def.mChargeRangeMultiplier - 1.0f);
    return 1.0f;
}

float Weapon::GetSpread() const
{
    const WeaponData::Def& def = mWeaponData->mDef;
    float spread = def.mSpread;
    // Moves from the plain spread towards the full-charge one: 0.4 and 0.1 at half charge give
    // 0.25. Scatter is added afterwards, so charging does not reduce it.
    if (def.mFullChargeSpread > 0.0f)
        spread += GetChargeFraction() * (def.mFullChargeSpread - spread);
    return spread + mScatter;
}

Vector2 Weapon::GetFireOffset(float angle) const
{
    // The fixed offset does not turn with the angle; only the barrel part does, with its length
    // adjusted for the isometric view.
    const WeaponData::Def& def = mWeaponData->mDef;
    return Vector2(def.mFireOffsetX, def.mFireOffsetY) +
           PointAtAngle(Vector2(), angle, IsometricLength(def.mBarrelLength, angle));
}

// Estimates the reach from the owner: barrel, flight distance, the projectile's shape and, if
// asked, its blast. Without a projectile record only the barrel counts, and a lob with speed
// returns early with its ballistic distance alone.
float Weapon::GetRange(bool useCurrentCharge, bool gunCharge, bool includeBlast) const
{
    const WeaponData::Def& def = mWeaponData->mDef;
    float range = def.mBarrelLength > 0.0f ? def.mBarrelLength : 0.0f;
    if (!mValidProjectileData)
        return range;
    const ProjectileData::Def& projectile = mProjectileData->mDef;
    const ThingData* thing = mProjectileData->GetThingData();
    if (projectile.mType == ProjectileType::LOB && projectile.mSpeed > 0.0f)
    {
        const float speed = projectile.mSpeed;
        const float height = thing != nullptr ? thing->mDef.mOffsetZ : 0.0f;
        const float a = -0.5f * projectile.mGravity;
        const float s = speed * std::sin(kLobRangeAngle);
        // Without gravity a lob never comes down: its reach is its plain range.
        if (a == 0.0f)
            return projectile.mRange;
        // Solves a*t*t + s*t + height = 0 for the landing time; as a is negative under positive
        // gravity, this root is the positive one. With s = 100, gravity 50 and height 0, a is -25
        // and t is 4, which gives a reach of 400 at a horizontal speed of 100.
        const float t = (-s - std::sqrt(s * s - 4.0f * a * height)) / (2.0f * a);
        return speed * std::cos(kLobRangeAngle) * t;
    }
    float distance = def.mWeaponRange > 0.0f ? def.mWeaponRange : projectile.mRange;
    // With a base of 400 and a multiplier of 2, half charge gives 600; without useCurrentCharge
    // the full-charge reach of 800 is taken. Only a gun can also count its perfect-charge window.
    if (useCurrentCharge)
    {
        if (is<GunWeapon>())
            distance *= GetRangeMultiplier(gunCharge);
        else if (def.mChargeRangeMultiplier > 0.0f)
            distance *= 1.0f + GetChargeFraction() * (def.mChargeRangeMultiplier - 1.0f);
    }
    else if (def.mChargeRangeMultiplier > 0.0f)
    {
        distance *= def.mChargeRangeMultiplier;
    }
    range += distance;
    if (thing != nullptr)
    {
        float farthest = 0.0f;
        for (const Vector2& point : thing->mDef.mPoints)
            farthest = std::max(farthest, point.x);
        range += farthest;
    }
    // The radius is scaled by the mean of both axes: 100 with scales 1 and 0.5 adds 75.
    if (includeBlast && projectile.mDamageRadius > 0.0f)
        range += projectile.mDamageRadius * (projectile.mDamageRadiusScaleX + projectile.mDamageRadiusScaleY) * 0.5f;
    return range;
}

float Weapon::GetProjectileRange(bool gunCharge) const
{
    const WeaponData::Def& def = mWeaponData->mDef;
    // A range set on the weapon is returned as it is, without the charge multiplier that GetRange
    // would apply to it.
    if (def.mWeaponRange > 0.0f)
        return def.mWeaponRange;
    if (!mValidProjectileData)
        return 0.0f;
    float range = mProjectileData->mDef.mRange;
    if (is<GunWeapon>())
        range *= GetRangeMultiplier(gunCharge);
    return range;
}

float Weapon::GetOutOfRangeDistance() const
{
    if (!mValidProjectileData)
        return 0.0f;
    const float multiplier = mWeaponData->mDef.mChargeRangeMultiplier;
    // Uses the full-charge range of the projectile and leaves out the weapon's own range, the
    // barrel and the blast.
    return mProjectileData->mDef.mRange * (multiplier > 0.0f ? multiplier : 1.0f);
}

bool Weapon::CanFireOnRelease()
{
    const WeaponData::Def& def = mWeaponData->mDef;
    if (!def.mAllowFire || !def.mFireOnRelease || !CanFire())
        return false;
    Unit* owner = Owner();
    // An owner that cannot be found does not block the fire here; only a living owner's status
    // can.
    if (owner != nullptr && !owner->mStatus.CanAttack(def.mCanCancelDisables))
        return false;
    return GetChargeFraction() >= def.mMinChargeToFire;
}

bool Weapon::CanBeForceReleased() const
{
    if (mControl == nullptr)
        return false;
    if (mWeaponData->mDef.mAllowExternalForceRelease)
        return true;
    // A weapon with no charge time has a fraction of 1, so it passes this test.
    if (mWeaponData->mDef.mAllowExternalForceReleaseIfAnyCharged)
        return GetChargeFraction() > 0.0f;
    return false;
}

bool Weapon::HasPiercingProjectile() const
{
    const ProjectileData* projectile = GetProjectileData();
    if (projectile == nullptr)
        return false;
    const ProjectileData::Def& def = projectile->mDef;
    if (def.mNumPenetrations > 0 || def.mType == ProjectileType::INSTANT)
        return true;
    // A projectile that checks neither units nor obstacles is stopped by neither, so it counts as
    // piercing without any penetrations.
    return !def.mCheckUnitImpact && !def.mCheckObstacleImpact;
}

namespace
{

bool ProjectileDealsDamage(const ProjectileData& data)
{
    // Base damage may be 0 while each consecutive hit adds some, so both are tested.
    if (data.mDef.mDamage > 0.0f || data.mDef.mDamagePerConsecutiveHit > 0.0f)
        return true;
    return std::any_of(data.mDef.mEffects.begin(), data.mDef.mEffects.end(), [](const EffectData& effect) {
        return effect.mDef.mType == EffectType::DAMAGE_OVER_TIME ||
               effect.mDef.mType == EffectType::DAMAGE_OVER_DISTANCE;
    });
}

}  // namespace

bool Weapon::DealsDamage() const
{
    // The flags come first because an invalid copy may still hold values from an earlier record.
    return (mValidProjectileData && ProjectileDealsDamage(*mProjectileData)) ||
           (mValidSpawnedProjectileData && ProjectileDealsDamage(*mSpawnedProjectileData));
}

bool Weapon::AffectsTargets() const
{
    if (DealsDamage())
        return true;
    if (!mValidProjectileData)
        return false;
    const std::vector<EffectData>& effects = mProjectileData->mDef.mEffects;
    // Only the main projectile's effects are examined; the spawned projectile counts solely
    // through DealsDamage.
    return std::any_of(effects.begin(), effects.end(), [](const EffectData& effect) { return effect.mDef.mActive; });
}

bool Weapon::DisablesTargets() const
{
    if (!mValidProjectileData)
        return false;
    const std::vector<EffectData>& effects = mProjectileData->mDef.mEffects;
    return std::any_of(effects.begin(), effects.end(), [](const EffectData& effect) {
        const EffectData::Def& def = effect.mDef;
        // An effect with a disable but no duration does not count.
        return def.mActive && def.mDuration > 0.0f && (def.mDisableAttack || def.mDisableMove || def.mDisableRotate);
    });
}

// Returns the first match, as a pointer into this weapon's own record copy: writing through it
// changes this weapon only, and it must not be kept across a re-copy of the record.
EffectData* Weapon::FindEffect(EffectType type) const
{
    for (EffectData& effect : mWeaponData->mDef.mEffects)
        if (effect.mDef.mType == type)
            return &effect;
    return nullptr;
}

std::vector<HashGuid> Weapon::GetLinkedWeaponNames() const
{
    std::vector<HashGuid> names;
    const WeaponData::Def& def = mWeaponData->mDef;
    // Names keep this order, and one used in two of the fields is listed twice.
    for (HashGuid name : {def.mSwapOnFire, def.mAddOnFire, def.mSwapOnRelease})
        if (!name.empty())
            names.push_back(name);
    return names;
}

const char* Weapon::GetDebugName()
{
    // Built once and cached: if the owner cannot be found on the first call, its name stays out
    // until mDebugName is cleared.
    if (mDebugName.empty())
    {
        mDebugName = std::string("Weapon = ") + GetName().c_str();
        if (const Unit* owner = Owner())
            mDebugName += std::string(", Owner = ") + owner->GetName().c_str();
    }
    return mDebugName.c_str();
}

Thing* Weapon::GetRequestTarget() const
{
    // A pending request decides alone: if its target is gone the result is null, even when the
    // previous request still has one.
    if (mPendingRequest)
        return mPendingRequest->Target.Get();
    return mPreviousRequest ? mPreviousRequest->Target.Get() : nullptr;
}

}  // namespace vel
