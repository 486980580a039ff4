/*
 * Turns one accepted fire into projectiles and supplies the charge multipliers of weapons. Fire
 * settles the angle, the count and the waves, keeps them in the stored fields and spawns what is
 * due at once; Update works through the rest by timer, wave after wave. Both go through
 * SpawnProjectiles, which derives the place and angle of one projectile from its index, the wave
 * and the stored fire, so those fields must be set before the first spawn. A new volley overwrites
 * whatever the last one still had queued.
 */
#include "Code/Combat/Weapons/GunWeapon.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/FanPlacement.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"
#include "Platform/Os/Memory.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace vel
{

namespace
{

// Quarter and full turns as the 32-bit floats the fire maths uses.
constexpr float kGunQuarterTurn = 1.5707964f;
constexpr float kGunFullTurn = 6.2831855f;

}  // namespace

GunWeapon::PoolType GunWeapon::sPool;

// The two snapshot records are allocated with the object and reused by each queued volley. Their
// contents count only while mUseStoredData is set.
GunWeapon::GunWeapon()
    : Weapon(kType),
      mStoredWeaponData(VEL_NEW(WeaponData)),
      mStoredProjectileData(VEL_NEW(ProjectileData))
{
}

GunWeapon::~GunWeapon()
{
    VEL_DELETE(mStoredWeaponData);
    VEL_DELETE(mStoredProjectileData);
}

void GunWeapon::InitPool()
{
    sPool.Init();
}

void GunWeapon::ClearPool()
{
    sPool.PrintStats();
    sPool.CleanUp();
}

GunWeapon* GunWeapon::Create(WeaponData* data, Unit* owner)
{
    return CreateFromPool<GunWeapon>(sPool, data, owner);
}

bool GunWeapon::Init(WeaponData* data, Unit* owner)
{
    return Weapon::Init(data, owner);
}

void GunWeapon::ReleaseToPool(bool)
{
    sPool.Free(this);
}

// Clearing mUseStoredData is enough to retire the snapshots; their old contents stay until a later
// fire overwrites them. With both counts at 0, Update finds nothing to spawn.
void GunWeapon::Reset()
{
    Weapon::Reset();
    mVolleyHits.fill(false);
    mNextProjectileIndex = 0;
    mProjectilesPerWave = 0;
    mWavesRemaining = 0;
    mProjectileTimer = 0.0f;
    mStoredFireLocation = Vector2();
    mStoredFireAngle = 0.0f;
    mUseStoredData = false;
}

const ProjectileData& GunWeapon::GetActiveProjectileData() const
{
    return mUseStoredData ? *mStoredProjectileData : *mProjectileData;
}

const WeaponData& GunWeapon::GetActiveWeaponData() const
{
    return mUseStoredData ? *mStoredWeaponData : *mWeaponData;
}

float GunWeapon::GetFireAngle(const Unit*, const FireRequest& request) const
{
    if (mWeaponData->mDef.mRandomFireAngle)
        return RandomFloat(kGunFullTurn);
    // A spread of 0.2 moves the angle by -0.1 to 0.1.
    const float spread = GetSpread();
    return WrapAngle(request.Angle + RandomFloatRange(-spread * 0.5f, spread * 0.5f));
}

bool GunWeapon::Fire(FireRequest& request)
{
    const bool fired = Weapon::Fire(request);
    if (!fired)
        return fired;
    if (!mValidProjectileData)
        return true;
    Unit* owner = Owner();
    const WeaponData::Def& def = mWeaponData->mDef;
    const Vector2 location = request.GetFireOrigin(owner, this);
    // This path returns before the volley number and the stored fire are touched, so live
    // projectiles keep their volley and anything queued goes on.
    if (def.mRefreshProjectileOnFire && ProjectileManager::CountProjectilesFromWeapon(this) > 0)
    {
        ProjectileManager::ProjectileSet live;
        ProjectileManager::GetProjectilesFromWeapon(this, live);
        for (Projectile* projectile : live)
            projectile->RestartTotalFuse();
        if (owner != nullptr)
            owner->mStatus.ClearOnAttackEffects();
        return true;
    }
    // Raised before anything spawns, so that immediate and queued projectiles of this fire carry
    // the same volley number.
    ++mVolley;
    SetVolleyHit(mVolley, false);
    const float angle = GetFireAngle(owner, request);
    ApplyInvulnerableRecoil(owner, location, angle);
    // The bonus is rolled once per fire, and the raised count then holds for each of its waves.
    int32_t count = def.mNumProjectiles;
    if (RandomChance(def.mBonusProjectileChance))
        ++count;
    if (def.mFizzleOldSpawns)
        FizzleOldProjectiles(count);
    mStoredFireRequest = request;
    mStoredFireLocation = location;
    mStoredFireAngle = angle;
    mProjectilesPerWave = count;
    mNextProjectileIndex = 0;
    // The wave started below does not count as remaining: 3 waves give 2. An extra wave makes it 3
    // again.
    mWavesRemaining = def.mNumProjectileWaves - 1;
    if (def.mAdditionalProjectileWaveChance > 0.0f && RandomChance(def.mAdditionalProjectileWaveChance))
        ++mWavesRemaining;
    // Shots spawned in the loop must read the live records, not the snapshot of an earlier volley;
    // the new snapshot is copied only after the loop.
    mUseStoredData = false;
    float delay = 0.0f;
    for (int32_t j = 0; j < count; ++j)
    {
        // With 3 projectiles, an interval of 0.1 and a start of 0 the delays are 0, 0.1 and 0.2:
        // one spawns now, and mNextProjectileIndex is left at 1 for Update to go on from.
        delay = static_cast<float>(j) * def.mProjectileInterval + def.mProjectileIntervalStart;
        if (delay <= 0.0f)
        {
            SpawnProjectiles(j);
            ++mNextProjectileIndex;
        }
    }
    // The variable still holds the delay of the last projectile, so one test tells whether this
    // wave has shots left. Waves without a wave interval, in a volley without delays, go on
    // reading the live records.
    if (delay > 0.0f || (mWavesRemaining > 0 && def.mProjectileWaveInterval > 0.0f))
    {
        mUseStoredData = true;
        *mStoredProjectileData = *mProjectileData;
        *mStoredWeaponData = *mWeaponData;
    }
    return true;
}

void GunWeapon::ApplyInvulnerableRecoil(Unit* owner, Vector2 location, float angle)
{
    const ProjectileData::Def& projectile = mProjectileData->mDef;
    if (!(projectile.mInvulnerableImpactOwnerVelocity > 0.0f) || !projectile.mCheckObstacleImpact)
        return;
    // A positive offset moves the tested point ahead along the shot; otherwise the fire location
    // itself is tested.
    const float offset = mWeaponData->mDef.mInvulnerableImpactCheckOffset;
    const Vector2 point = offset > 0.0f ? PointAtAngle(location, angle, offset) : location;
    CollisionParameters parameters;
    parameters.mPoint = point;
    parameters.mBounds = Rectangle(static_cast<int32_t>(std::floor(point.x - 0.5f)),
                                   static_cast<int32_t>(std::floor(point.y - 0.5f)), 1, 1);
    parameters.mCheckUnits = false;
    parameters.mCheckObstacles = true;
    parameters.mObstacleCheck = CollisionCheckType::PolygonContainsPoint;
    parameters.mRequireStopsProjectiles = true;
    parameters.mFirstCollisionOnly = true;
    parameters.mMaximumZ = projectile.mMaxVictimZ;
    const GridManager::CollisionResult result = GridManager::DetectCollisions(parameters);
    bool invulnerable = false;
    for (const std::vector<Thing*>* things : {&result.mObstacles, &result.mUnits})
        for (const Thing* thing : *things)
            invulnerable = invulnerable || thing->IsInvulnerable();
    // Adding half a turn pushes the owner against the direction of fire.
    if (invulnerable && owner != nullptr && owner->mPhysics != nullptr)
        owner->mPhysics->ApplyForceAtAngle(angle + kPi, projectile.mInvulnerableImpactOwnerVelocity, false,
                                           projectile.mInvulnerableImpactOwnerVelocity, 0.0f);
}

void GunWeapon::FizzleOldProjectiles(int32_t count)
{
    const WeaponData::Def& def = mWeaponData->mDef;
    ProjectileManager::ProjectileSet live;
    ProjectileManager::GetProjectilesFromWeapon(this, live);
    // With a cap of 5, 4 live and 3 new projectiles this is 3 + 4 - 5 + 1 = 3 kills, leaving 1 old
    // and 3 new. The casts to signed let the result fall below zero, in which case no pass runs.
    const int32_t kills =
        count + static_cast<int32_t>(live.size()) - static_cast<int32_t>(def.mActiveProjectileCap) + 1;
    for (int32_t pass = 0; pass < kills; ++pass)
    {
        Projectile* oldest = nullptr;
        for (Projectile* projectile : live)
        {
            // Projectiles that are already dying are passed over, so they do not use up a kill.
            if (projectile->mDeathRequested || projectile->mDead)
                continue;
            if (!def.mExcludeInProjectileCap.empty() && projectile->GetName() == def.mExcludeInProjectileCap)
                continue;
            if (oldest == nullptr || projectile->IsOlderThan(*oldest))
                oldest = projectile;
        }
        // A cap of 0 or less asks for more kills than there are projectiles: stop when none is left.
        if (oldest == nullptr)
            return;
        oldest->Kill(false);
    }
}

void GunWeapon::Update(float dt)
{
    const WeaponData::Def& active = GetActiveWeaponData().mDef;
    if (mNextProjectileIndex < mProjectilesPerWave)
    {
        // The frame time is taken off once and each spawn adds an interval, so a long frame
        // catches up: from 0 with an interval of 0.05, a dt of 0.12 spawns at -0.12, -0.07 and
        // -0.02 and stops at 0.03. With an interval of 0 the index test ends the loop.
        mProjectileTimer -= dt;
        while (mNextProjectileIndex < mProjectilesPerWave && mProjectileTimer <= 0.0f)
        {
            SpawnProjectiles(mNextProjectileIndex);
            mProjectileTimer += GetActiveWeaponData().mDef.mProjectileInterval;
            ++mNextProjectileIndex;
        }
    }
    // Tested after the spawns, so the update that empties a wave also arms the next, whose first
    // projectile leaves in a later update. The timer is set, not added to, which drops any
    // overshoot of the old wave.
    if (mNextProjectileIndex >= mProjectilesPerWave && mWavesRemaining > 0)
    {
        --mWavesRemaining;
        mNextProjectileIndex = 0;
        mProjectileTimer =
            active.mProjectileWaveInterval > 0.0f ? active.mProjectileWaveInterval : active.mProjectileInterval;
    }
    Weapon::Update(dt);
}

void GunWeapon::SpawnProjectiles(int32_t index)
{
    const WeaponData::Def& def = GetActiveWeaponData().mDef;
    Vector2 location = mStoredFireLocation;
    float angle = mStoredFireAngle;
    const int32_t count = mProjectilesPerWave;
    // Waves count up as the remaining ones count down: of 3 waves, 2 remaining is wave 0 and 0
    // remaining is wave 2. An extra wave starts with 3 remaining and gets -1, so it is the first
    // wave that is marked as the bonus one below.
    const int32_t wave = def.mNumProjectileWaves > 0 ? def.mNumProjectileWaves - 1 - mWavesRemaining : 0;
    const FanSlot fan = GetFanSlot(def.mProjectileOffsetStart, index, count);
    angle += def.mProjectileAngleStartOffset;
    if (def.mProjectileAngleOffset != 0.0f || def.mProjectileAngleOffsetMin != 0.0f ||
        def.mProjectileAngleOffsetMax != 0.0f)
    {
        int32_t ring = 1;
        const int32_t resetCount = def.mProjectileAngleResetCount;
        // With a reset count the fan starts over on another ring: for a count of 4, index 5 takes
        // step 1 on ring 2. The ring number scales the distance from the fire location; without a
        // reset count it stays 1.
        if (resetCount != 0)
        {
            angle +=
                static_cast<float>(index % resetCount) * def.mProjectileAngleOffset * static_cast<float>(fan.mSide);
            ring = std::abs(index) / resetCount + 1;
        }
        else
        {
            // Centred, five projectiles at an offset of 0.1 turn by 0, -0.1, 0.1, -0.2 and 0.2.
            angle += static_cast<float>(fan.mSlot) * def.mProjectileAngleOffset * static_cast<float>(fan.mSide);
        }
        angle += RandomFloatRange(def.mProjectileAngleOffsetMin, def.mProjectileAngleOffsetMax);
        // Angles run against the y axis: a quarter turn gives the direction (0, -1).
        Vector2 direction(std::cos(angle), -std::sin(angle));
        if (def.mProjectileAngleOffsetScaleY > 0.0f)
        {
            // Scaling y turns the direction as well as changing its length, so the angle is taken
            // again from the result. The start points then lie on an ellipse instead of a circle.
            direction.y *= def.mProjectileAngleOffsetScaleY;
            angle = AngleTo(Vector2(), direction);
        }
        location += direction * (def.mProjectileOffsetStartDistance + def.mProjectileOffset * static_cast<float>(ring));
    }
    if (def.mProjectileSpacing != 0.0f)
    {
        // Centred, four projectiles at a spacing of 10 get 0, -10, 10 and -20; the half spacing
        // moves them to 5, -5, 15 and -15, even about the centre line.
        float distance = static_cast<float>(fan.mSlot) * def.mProjectileSpacing * static_cast<float>(fan.mSide);
        // An even count has no projectile on the centre line: shift them all by half a spacing.
        if (count % 2 == 0)
            distance += def.mProjectileSpacing * 0.5f;
        location = PointAtAngle(location, WrapAngle(angle + kGunQuarterTurn), distance);
    }
    // Each spawn clears the mark again, so a hit recorded before a queued projectile leaves is
    // forgotten when it does.
    SetVolleyHit(mVolley, false);

    FireRequest request = mStoredFireRequest;
    request.Angle = angle;
    const ProjectileData& data = GetActiveProjectileData();
    if (data.mDef.mManuallySetTarget)
        request.Target.Clear();
    // Comes after the clearing above, so an override wins over it. A unit that is found but not
    // alive clears the target, while an id without a unit leaves the target as it is.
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
    // An exhausted pool has reported; the shot is skipped.
    Projectile* projectile = ProjectileManager::CreateProjectile(data);
    // The sum numbers projectiles through the volley: index 2 of wave 1 with 5 per wave is 7, and
    // in an extra wave (-1) it is -3. The fields below are set only after a successful launch.
    if (projectile == nullptr ||
        !ProjectileManager::FireProjectile(projectile, this, location, request, index + wave * count, mVolley, nullptr))
        return;
    projectile->mWaveIndex = wave;
    projectile->mBonusProjectileWave = wave < 0;
    projectile->mWaveSlot = count;
    // Speed follows the same ellipse: with a scale of 0.5, a direction with y of 1 or -1 gets the
    // factor 0.5 and a level one keeps 1.
    if (def.mProjectileAngleOffsetScaleY > 0.0f)
        projectile->MultiplySpeed(1.0f +
                                  std::fabs(projectile->mDirection.y) * (def.mProjectileAngleOffsetScaleY - 1.0f));
    // The end of the volley is the last projectile of the last wave: with 5 per wave and 3 waves,
    // index 4 of wave 2.
    if (index == count - 1 && wave == def.mNumProjectileWaves - 1)
    {
        projectile->mFireEndProjectile = true;
        if (!def.mFireEndGraphic.empty())
            projectile->mOwnerDeathAnimation = def.mFireEndGraphic;
    }
    projectile->mBlastRadiusModifier *= GetBlastRadiusMultiplier(true);
    projectile->ApplyAnimationRadius();
}

void GunWeapon::CancelQueuedProjectiles()
{
    // Must be tested before the counts are cleared. Since both end at 0, a second cancel hands
    // over nothing and Update has no index left to spawn.
    if (mWavesRemaining > 0 || mProjectilesPerWave > 0)
        AddControlByName(Owner(), mWeaponData->mDef.mAddControlOnFireEnd);
    mWavesRemaining = 0;
    mProjectilesPerWave = 0;
    mProjectileTimer = 0.0f;
    mUseStoredData = false;
}

bool GunWeapon::HasVolleyHit(int32_t volley) const
{
    const int32_t index = volley % kVolleyMarks;
    return index >= 0 && mVolleyHits[index];
}

void GunWeapon::SetVolleyHit(int32_t volley, bool value)
{
    // For a negative volley the remainder is negative too (-3 % 4 is -3) and would index before
    // the array, so such a volley is ignored.
    const int32_t index = volley % kVolleyMarks;
    if (index >= 0)
        mVolleyHits[index] = value;
}

// --- The charge multipliers every weapon's projectiles read at launch ---

float Weapon::GetDamageMultiplier() const
{
    const WeaponData::Def& def = mWeaponData->mDef;
    float multiplier = 1.0f;
    if (const Unit* owner = Owner())
        multiplier *= owner->GetDamageOutputMultiplier();
    // The factor runs in a straight line from 1 without charge to the full multiplier: for 3 at
    // half charge it is 1 + 0.5 * 2 = 2. Without the test, a key of 0 would lower the damage as
    // the charge grows.
    if (def.mChargeDamageMultiplier > 0.0f)
        multiplier *= 1.0f + GetChargeFraction() * (def.mChargeDamageMultiplier - 1.0f);
    if (def.mPerfectChargeDamageMultiplier > 0.0f && IsInPerfectChargeWindow())
        multiplier *= def.mPerfectChargeDamageMultiplier;
    return multiplier;
}

float Weapon::GetSpeedMultiplier() const
{
    const WeaponData::Def& def = mWeaponData->mDef;
    float multiplier = def.mSpeedMultiplier > 0.0f ? def.mSpeedMultiplier : 1.0f;
    if (def.mChargeSpeedMultiplier > 0.0f)
        multiplier *= 1.0f + GetChargeFraction() * (def.mChargeSpeedMultiplier - 1.0f);
    if (const Unit* owner = Owner())
    {
        // Here the perfect charge factor needs an owner, unlike in the damage multiplier.
        if (def.mPerfectChargeSpeedMultiplier > 0.0f && IsInPerfectChargeWindow())
            multiplier *= def.mPerfectChargeSpeedMultiplier;
        const float unitMultiplier = owner->mUnitData->mDef.mProjectileSpeedMultiplier;
        // A unit value of 0 counts as not set; multiplying by it would bring the whole factor to
        // 0.
        if (unitMultiplier != 0.0f && unitMultiplier != 1.0f)
            multiplier *= unitMultiplier;
    }
    return multiplier;
}

float Weapon::GetBlastRadiusMultiplier(bool allowPerfect) const
{
    const WeaponData::Def& def = mWeaponData->mDef;
    // A charge multiplier replaces the other two radius factors instead of joining them: with 3 at
    // half charge the result is 2, whatever mBlastRadiusModifier holds.
    float multiplier = def.mChargeRadiusMultiplier > 0.0f
                           ? 1.0f + GetChargeFraction() * (def.mChargeRadiusMultiplier - 1.0f)
                           : mBlastRadiusModifier * def.mBlastRadiusMultiplier;
    if (allowPerfect && def.mPerfectChargeRadiusMultiplier > 0.0f && IsInPerfectChargeWindow())
        multiplier *= def.mPerfectChargeRadiusMultiplier;
    return multiplier;
}

float Weapon::GetScaleMultiplier() const
{
    const WeaponData::Def& def = mWeaponData->mDef;
    // Charge scale and plain scale exclude each other. A plain scale of 0 is returned as it
    // stands, with no fallback to 1 as the speed has.
    if (!(def.mChargeScaleMultiplier > 0.0f))
        return def.mProjectileScaleMultiplier;
    return 1.0f + GetChargeFraction() * (def.mChargeScaleMultiplier - 1.0f);
}

}  // namespace vel
