// What a projectile touches each step and what a touch does: the allegiance filter, the
// immunity windows kept on the victims' entities, the collision walk over units then obstacles
// (reflection, dodge, jumps, penetration), the impact and the damage road through the victim's
// life component.
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>

namespace vel
{

namespace
{
constexpr const char* kProjectileCollisionOwner = "Engine.Native/Code/Combat/Projectiles/Projectile";

const LifeData* LifeDataOf(const Thing* thing)
{
    return thing != nullptr && thing->mLife != nullptr ? thing->mLife->GetData() : nullptr;
}

bool AlwaysPenetrates(const Thing* thing)
{
    const LifeData* life = LifeDataOf(thing);
    return life != nullptr && life->mProjectilesAlwaysPenetrate;
}
}  // namespace

HashGuid Projectile::GetImmunityKey() const
{
    const HashGuid key = mProjectileData.mDef.mImmunityKey;
    return key.empty() ? mProjectileData.mName : key;
}

// While reflected, friends and enemies swap sides.
bool Projectile::AffectsFriends() const
{
    return mReflected ? mProjectileData.mDef.mAffectsEnemies : mProjectileData.mDef.mAffectsFriends;
}

bool Projectile::AffectsEnemies() const
{
    return mReflected ? mProjectileData.mDef.mAffectsFriends : mProjectileData.mDef.mAffectsEnemies;
}

bool Projectile::AffectsSelf() const
{
    return mReflected ? mProjectileData.mDef.mAffectsEnemies : mProjectileData.mDef.mAffectsSelf;
}

bool Projectile::CanAffect(const Thing* thing) const
{
    if (thing == nullptr)
        return false;
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Unit* unit = thing->cast<Unit>();
    const UnitData::Def* unitDef = unit != nullptr ? &unit->mUnitData->mDef : nullptr;
    if (unit != nullptr && !def.mHashedName53B6EA6F.empty() && def.mHashedName53B6EA6F == unit->mUnitData->mName)
        return false;
    if (unitDef != nullptr && unitDef->mAllDamageAffects && def.mDamage > 0.0f)
        return true;
    const bool traitor = mOwnerIsTraitor;
    const bool treatsTraitorsAsFriends = unitDef != nullptr && unitDef->mTraitorsTreatAsFriendly;
    if (traitor && treatsTraitorsAsFriends)
    {
        if (AffectsFriends())
            return true;
        if (AffectsEnemies())
            return false;
    }
    if (const Thing* owner = Owner())
    {
        if (owner == thing)
            return AffectsSelf();
        const Unit* ownerUnit = owner->cast<Unit>();
        return ownerUnit != nullptr && unit != nullptr && ownerUnit->IsSameAllegiance(unit) ? AffectsFriends()
                                                                                            : AffectsEnemies();
    }
    const bool friends = AffectsFriends();
    const bool enemies = AffectsEnemies();
    if (friends && enemies)
        return true;
    if (friends)
        return traitor == treatsTraitorsAsFriends;
    if (enemies)
        return traitor != treatsTraitorsAsFriends;
    return true;
}

bool Projectile::CheckImmunity(Entity entity)
{
    const float duration = mProjectileData.mDef.mImmunityDuration;
    if (duration <= 0.0f)
        return false;
    EntityManager* manager = EntityManager::ForEntity(entity);
    if (manager == nullptr || !manager->IsAlive(entity))
        return false;
    const bool added = !manager->HasComponent(entity, ComponentManager::Immunities);
    if (added)
    {
        const Immunities empty{};
        manager->AddComponent(entity, ComponentManager::Immunities, &empty);
    }
    auto* immunities = static_cast<Immunities*>(manager->GetComponent(entity, ComponentManager::Immunities, nullptr));
    if (immunities == nullptr)
        return false;
    if (added)
        VEL_CHECK(immunities->mValue.Size() == 0, "im.mValue.size() == 0 && \"stale immunities value\"",
                  kProjectileCollisionOwner);
    const HashGuid key = GetImmunityKey();
    if (immunities->mValue.Find(key) != nullptr)
        return true;
    immunities->mValue.PushBack(ImmunityEntry{key, duration});
    return false;
}

bool Projectile::CanPenetrate(const Thing* thing) const
{
    if (AlwaysPenetrates(thing))
        return true;
    const LifeData* life = LifeDataOf(thing);
    return mPenetrationsRemaining > 0 && life != nullptr && life->mProjectilesCanPenetrate;
}

bool Projectile::CheckCollisions(Thing*& hitThing)
{
    hitThing = nullptr;
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Vector2 location = GetLocation();
    mTravelledDistanceSqrd = Vector2LengthSquared(location - mSpawnLocation);

    if (def.mDetonateAtTarget && mTargetLocation != Vector2() &&
        mTravelledDistanceSqrd > Vector2LengthSquared(mTargetLocation - mSpawnLocation))
    {
        if (def.mFuseStart < 0.0f)
        {
            if (HasDetonation())
                Detonate();
            return false;
        }
        mFuseRemaining = std::min(mFuseRemaining, def.mFuseStart);
        mCurrentSpeed = 0.0f;
        return true;
    }
    const Thing* parent = mParent.Get();
    const bool attachedToOwner = parent != nullptr && !parent->mDead && def.mAttachToOwner;
    if (def.mType != ProjectileType::ARC && def.mType != ProjectileType::BEAM && !attachedToOwner &&
        mRangeSqrd > 0.0f && mRangeSqrd < mTravelledDistanceSqrd)
    {
        if (HasDetonation())
            Detonate();
        mDecelerating = true;
        return !(def.mDeceleration == 0.0f || mCurrentSpeed <= 0.0f);
    }
    if (!def.mCheckUnitImpact && !def.mCheckObstacleImpact)
        return true;
    if (!mGeometry.has_value())
        return true;

    CollisionParameters query;
    query.mCheckUnits = def.mCheckUnitImpact;
    query.mCheckObstacles = def.mCheckObstacleImpact;
    query.mRequireStopsProjectiles = true;
    query.mObstacleCheck = def.mObstacleCollisionCheck;
    query.mUnitCheck = def.mUnitCollisionCheck;
    query.mFirstCollisionOnly = false;
    query.mMinimumZ = def.mMinVictimZ;
    query.mMaximumZ = def.mMaxVictimZ;
    query.mIgnoreUnitsWithEffect = def.mIgnoreTargetsWithEffect;
    query.mSource = this;
    query.mPoint = location;
    query.mBounds = mBounds;
    query.mPolygon = *mGeometry;
    Thing* owner = Owner();
    if (!AffectsSelf() && owner != nullptr)
        query.Ignore(owner);

    const bool returning = IsReturningToOwner();
    Thing* lastHit = mHitThings.empty() ? nullptr : ThingEntityMap::Find(mHitThings.back());
    for (uint32_t id : mTouchedThings)
    {
        Thing* touched = ThingEntityMap::Find(id);
        if (touched == nullptr)
            continue;
        if (lastHit != nullptr && !def.mResetCollisionOutsideImpact && def.mExcludeLastHitThing && touched == lastHit)
        {
            query.Ignore(touched);
            continue;
        }
        const bool isUnit = touched->cast<Unit>() != nullptr;
        const bool keep = (isUnit && def.mMultipleUnitCollisions) || (!isUnit && def.mMultipleObstacleCollisions) ||
                          def.mResetCollisionOutsideImpact || (returning && touched == owner);
        if (!keep)
            query.Ignore(touched);
    }

    const GridManager::CollisionResult result = GridManager::DetectCollisions(query);
    const float normalLength = Vector2Length(result.mTranslation);
    const Vector2 normal = normalLength > 0.0f ? result.mTranslation / normalLength : Vector2();

    if (def.mResetCollisionOutsideImpact)
    {
        for (auto it = mTouchedThings.begin(); it != mTouchedThings.end();)
        {
            const Thing* touched = ThingEntityMap::Find(*it);
            const bool stillTouching = touched != nullptr && touched->cast<Unit>() != nullptr &&
                                       std::find(result.mUnits.begin(), result.mUnits.end(), touched) != result.mUnits.end();
            it = stillTouching ? std::next(it) : mTouchedThings.erase(it);
        }
    }
    if (!CollideWithUnits(result.mUnits, normal, hitThing))
        return false;
    return CollideWithObstacles(result.mObstacles, normal, hitThing);
}

bool Projectile::CollideWithUnits(const std::vector<Thing*>& units, Vector2 normal, Thing*& hitThing)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    Thing* owner = Owner();
    for (Thing* unit : units)
    {
        if (def.mResetCollisionOutsideImpact && mTouchedThings.contains(unit->mEntity.ToWord()))
            continue;
        if (!CanAffect(unit))
            continue;
        if (def.mFinalJumpToOwner && unit == owner)
        {
            hitThing = unit;
            return false;
        }
        if (def.mCanBeReflected && unit->ShouldReflect(GetAngle(), this))
        {
            if (def.mDestroyOnReflect)
            {
                hitThing = unit;
                return false;
            }
            Reflect(unit, true, normal);
            if (def.mDrawAsBeam)
            {
                hitThing = unit;
                return false;
            }
            return true;
        }
        if (unit->mLife != nullptr && !(IsReturningToOwner() && unit == owner) && unit->mLife->RollDodge(this))
        {
            if (!CheckImmunity(unit->mEntity))
            {
                mTouchedThings.insert(unit->mEntity.ToWord());
                ScriptManager::OnDodge(unit, this);
                continue;
            }
        }
        Impact(unit);
        if (def.mNumJumps > 0 && def.mJumpType != ProjectileJumpType::OBSTACLE_ONLY)
        {
            const float rangeModifier = def.mPenetrateFinalJumpUnitRangeModifier;
            if (mJumpsRemaining > 0 || def.mFinalJumpToOwner)
            {
                if (AlwaysPenetrates(unit) || def.mPenetrateJumpTargets)
                    return true;
                const LifeData* life = LifeDataOf(unit);
                if ((life == nullptr || !life->mJumpTargetEligible) && def.mJumpType == ProjectileJumpType::UNIT_ONLY)
                    return false;
                if (FindJumpTarget(normal) == nullptr)
                {
                    if (def.mJumpType == ProjectileJumpType::UNIT_ONLY)
                    {
                        hitThing = unit;
                        return false;
                    }
                    if (def.mJumpType == ProjectileJumpType::UNIT_PREFERENCE)
                    {
                        mJumpsRemaining = 0;
                        Reflect(unit, false, normal);
                    }
                    else if (rangeModifier != 0.0f)
                    {
                        mSpawnLocation = GetLocation();
                        MultiplyRange(rangeModifier);
                    }
                }
                return true;
            }
            if (def.mJumpType == ProjectileJumpType::UNIT_ONLY)
            {
                hitThing = unit;
                return false;
            }
            if (rangeModifier != 0.0f)
            {
                mSpawnLocation = GetLocation();
                MultiplyRange(rangeModifier);
                return true;
            }
        }
        if (def.mUnlimitedUnitPenetration || CanPenetrate(unit))
        {
            if (!AlwaysPenetrates(unit))
                --mPenetrationsRemaining;
            continue;
        }
        hitThing = unit;
        return false;
    }
    return true;
}

bool Projectile::CollideWithObstacles(const std::vector<Thing*>& obstacles, Vector2 normal, Thing*& hitThing)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    for (Thing* obstacle : obstacles)
    {
        if (mObstacleIgnoreTimeRemaining > 0.0f && !AlwaysPenetrates(obstacle))
            continue;
        if (def.mCanBeReflected && obstacle->ShouldReflect(GetAngle(), this))
        {
            Reflect(obstacle, false, normal);
            return true;
        }
        Impact(obstacle);
        if (mJumpsRemaining > 0 || def.mFinalJumpToOwner)
        {
            if (AlwaysPenetrates(obstacle))
                return true;
            if (def.mExpireIfFirstCollisionIsBounce)
            {
                hitThing = obstacle;
                return false;
            }
            if (FindJumpTarget(normal) != nullptr)
                return true;
            if (def.mJumpType != ProjectileJumpType::OBSTACLE_ONLY)
            {
                hitThing = obstacle;
                return false;
            }
            mJumpsRemaining = 0;
            Reflect(obstacle, false, normal);
            return true;
        }
        if (def.mJumpType == ProjectileJumpType::UNIT_PREFERENCE && def.mNumJumps > 0)
        {
            hitThing = obstacle;
            return false;
        }
        if (def.mUnlimitedObstaclePenetration || CanPenetrate(obstacle))
        {
            if (!AlwaysPenetrates(obstacle))
                --mPenetrationsRemaining;
            continue;
        }
        if (def.mReverseAfterDuration != 0.0f && mReturnTimer > 0.0f)
        {
            mReturnTimer = 0.0f;
            return true;
        }
        hitThing = obstacle;
        return false;
    }
    return true;
}

void Projectile::Impact(Thing* thing)
{
    if (thing == nullptr || thing->mDisposed || thing->mLife == nullptr)
        return;
    const ProjectileData::Def& def = mProjectileData.mDef;
    mImpactLocation = GetLocation();
    mHasImpact = true;
    if (CheckImmunity(thing->mEntity))
        return;
    mTouchedThings.insert(thing->mEntity.ToWord());
    if (def.mAllowRepeatedOwnerJumpHit && thing == Owner())
        mTouchedThings.clear();
    if (mJumpsRemaining < 1 && HasDetonation() && !AlwaysPenetrates(thing) && !def.mMultiDetonate &&
        def.mDetonateOnImpact)
    {
        if (def.mDetonateAtVictimLocation && (thing->cast<Unit>() != nullptr || !thing->IsInvulnerable()))
        {
            mImpactLocation = GetLocation();
            SetLocation(thing->GetLocation());
        }
        Detonate();
        return;
    }
    DealDamage(thing);
}

float Projectile::GetDamageMultiplier() const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    float multiplier = mDamageScale * def.mDamageMultiplier;
    if (const Weapon* weapon = GetLiveWeapon(); weapon != nullptr && mWaveIndex != 0)
        multiplier *= weapon->GetWeaponData().mDef.mAdditionalWaveDamageMultiplier;
    if (def.mDamageTimeThresholdMultiplier > 0.0f && mTimeThresholdRemaining <= 0.0f)
        multiplier *= def.mDamageTimeThresholdMultiplier;
    return multiplier;
}

float Projectile::GetDamage(const Thing* thing) const
{
    if (ConfigOptions::DisableDamage)
        return 0.0f;
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (IsArmedExpiration())
        return def.mArmedExpirationDamage;
    float damage = def.mDamage;
    if (def.mDamagePerConsecutiveHit > 0.0f && thing != nullptr && thing->mLife != nullptr)
        damage += static_cast<float>(thing->mLife->mConsecutiveHits) * def.mDamagePerConsecutiveHit;
    damage *= GetDamageMultiplier();
    if (def.mDamageFalloff != 1.0f)
        damage *= Falloff(def.mDamageFalloff, mSpawnLocation, GetLocation(), def.mRange);
    if (def.mDamageRadiusFalloff != 1.0f && thing != nullptr)
        damage *= Falloff(def.mDamageRadiusFalloff, GetHitLocation(), thing->GetLocation(), mBlastRadius);
    return damage;
}

bool Projectile::IsArmedExpiration() const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (!mArmed || def.mArmedExpirationDamage == 0.0f)
        return false;
    if (!def.mMultiDetonate)
        return IsDoneDetonating();
    return mFuseRemaining + def.mFuse > mTotalFuseRemaining ||
           (def.mMaxDetonations > 0 && mDetonationCount >= def.mMaxDetonations);
}

void Projectile::DealDamage(Thing* thing)
{
    if (thing == nullptr || thing->mLife == nullptr)
        return;
    float damage = GetDamage(thing);
    if (!std::isfinite(damage))
    {
        // A broken record or multiplier must not poison the victim's health.
        VEL_CHECK(false, "IsValid( damage )", kProjectileCollisionOwner, "invalid value at %s:%d", __FILE__, __LINE__);
        damage = 0.0f;
    }
    const Vector2 hitPoint = GetTargetLocation(thing);
    const float z = GetZLocation();
    const float angle = GetImpactAngle(thing);
    mHitThings.push_back(thing->mEntity.ToWord());
    LifeComponent* life = thing->mLife;
    const LifeData* lifeData = life->GetData();
    if (lifeData == nullptr || !lifeData->mTriggerOnHit)
    {
        life->PlayHitFx(damage, this, hitPoint, z, angle);
        return;
    }
    // The on-hit effects that would read the damage dealt come with the effects themselves.
    life->Hit(damage, Owner(), mProjectileData.mDef.mUseVulnerability, GetLiveWeapon(), this, nullptr, 0, hitPoint, z, angle);
    if (thing->mPhysics != nullptr)
        ApplyKnockback(thing, angle);
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mConsecutiveHitWindow > 0.0f && !thing->IsInvulnerable())
    {
        life->mConsecutiveHits += 1;
        life->mConsecutiveHitWindow = std::max(life->mConsecutiveHitWindow, def.mConsecutiveHitWindow);
    }
}

void Projectile::ApplyKnockback(Thing* thing, float angle)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    float velocity = def.mImpactVelocity;
    float upward = def.mImpactUpwardVelocity;
    float scale = 1.0f;
    if (def.mImpactVelocityFalloff != 1.0f)
        scale *= Falloff(def.mImpactVelocityFalloff, GetLocation(), thing->GetLocation(), def.mDamageRadius);
    if (def.mSelfImpactVelocityMultiplier != 1.0f && thing == Owner())
        scale *= def.mSelfImpactVelocityMultiplier;
    if (def.mImpactVelocitySpawnProximityExclusion != 0.0f &&
        Vector2Length(thing->GetLocation() - mSpawnLocation) <= def.mImpactVelocitySpawnProximityExclusion)
        scale = 0.0f;
    velocity *= scale;
    upward *= scale;
    if (velocity != 0.0f)
        thing->mPhysics->ApplyForceAtAngle(angle + def.mImpactVelocityAngleOffset, velocity, false, velocity, 0.0f);
    if (upward != 0.0f)
        thing->mPhysics->mUpwardVelocity += upward;
}

bool Projectile::IsInBlast(const Thing* thing) const
{
    if (thing == nullptr)
        return false;
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Vector2 centre = GetHitLocation();
    Vector2 point = thing->GetLocation();
    if (std::fabs(point.x - centre.x) <= 0.0001f && std::fabs(point.y - centre.y) <= 0.0001f)
        return true;
    const float radius = mBlastRadius;
    const float band = def.mHollowBlastRadiusBand;
    const bool hollow = band > 0.0f && band < radius;
    if (def.mDamageRadiusScaleX != 1.0f || def.mDamageRadiusScaleY != 1.0f)
    {
        auto inside = [&](float r) {
            const float rx = r * def.mDamageRadiusScaleX;
            const float ry = r * def.mDamageRadiusScaleY;
            if (rx <= 0.0f || ry <= 0.0f)
                return false;
            const float dx = (point.x - centre.x) / rx;
            const float dy = (point.y - centre.y) / ry;
            return dx * dx + dy * dy < 1.0f;
        };
        if (hollow && inside(radius - band))
            return false;
        return inside(radius);
    }
    const float distance = Vector2LengthSquared(point - centre);
    if (hollow && distance < (radius - band) * (radius - band))
        return false;
    return distance < radius * radius;
}

Thing* Projectile::FindJumpTarget(Vector2 direction)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const float range = mProjectileData.GetJumpRange();
    Thing* owner = Owner();
    Thing* target = nullptr;
    if (def.mFinalJumpToOwner && mJumpsRemaining <= 1)
    {
        if (def.mRepeatHitOnReturn)
        {
            mHitThings.clear();
            mTouchedThings.clear();
        }
        target = owner;
    }
    else
    {
        const Vector2 location = GetLocation();
        const int32_t half = static_cast<int32_t>(std::ceil(range));
        const Rectangle area(static_cast<int32_t>(std::floor(location.x)) - half,
                             static_cast<int32_t>(std::floor(location.y)) - half, half * 2, half * 2);
        const Thing* lastHit = mHitThings.empty() ? nullptr : ThingEntityMap::Find(mHitThings.back());
        float best = range * range;
        for (Unit* unit : GridManager::GetUnits(area))
        {
            const LifeData* life = LifeDataOf(unit);
            if (life == nullptr || !life->mJumpTargetEligible || !CanAffect(unit))
                continue;
            if (def.mFinalJumpToOwner && unit == owner)
                continue;
            const float distance = Vector2LengthSquared(unit->GetLocation() - location);
            if (distance > best || (target != nullptr && distance == best))
                continue;
            const bool fresh = mHitThings.empty() || lastHit == nullptr ||
                               ((!mTouchedThings.contains(unit->mEntity.ToWord()) || def.mAllowRepeatedJumpHit) &&
                                unit != lastHit);
            if (!fresh || unit->GetZLocation() > def.mMaxVictimZ)
                continue;
            if (def.mJumpRequiresLos && !HasLineOfSightTo(unit->GetLocation()))
                continue;
            best = distance;
            target = unit;
        }
    }
    if (target != nullptr)
    {
        SetAngle(AngleTo(GetLocation(), target->GetLocation()));
        --mJumpsRemaining;
        mSpawnLocation = target->GetLocation();
        mRangeSqrd = range * range;
        if (def.mJumpDamageMultiplier > 0.0f)
            mDamageScale *= def.mJumpDamageMultiplier;
        if (def.mJumpDamageMultiplierAddition > 0.0f)
            mDamageScale += def.mJumpDamageMultiplierAddition;
        if (def.mMaxJumpDamageMultiplier > 0.0f)
            mDamageScale = std::min(mDamageScale, def.mMaxJumpDamageMultiplier);
        mCurrentSpeed *= def.mJumpSpeedMultiplier;
    }
    else if (def.mNoJumpTargetRandomSpread > 0.0f)
    {
        const float spread = def.mNoJumpTargetRandomSpread * kPi / 180.0f;
        SetAngle(WrapAngle(AngleTo(Vector2(), direction) + RandomFloatRange(-spread, spread)));
        --mJumpsRemaining;
    }
    if (def.mReturnToOwnerAfterInactiveSeconds != 0.0f)
        mReturnTimer = def.mReturnToOwnerAfterInactiveSeconds;
    if (def.mReverseAfterDuration != 0.0f)
        mReturnTimer = def.mReverseAfterDuration;
    return target;
}

void Projectile::HitBlastVictims()
{
    UpdateProjectileDefense();
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Vector2 centre = GetHitLocation();
    const int32_t half = static_cast<int32_t>(std::ceil(mBlastRadius));
    const Rectangle area(static_cast<int32_t>(std::floor(centre.x)) - half, static_cast<int32_t>(std::floor(centre.y)) - half,
                         half * 2, half * 2);
    const Thing* owner = Owner();
    for (Unit* unit : GridManager::GetUnits(area))
    {
        const ThingData* thingData = unit->mData;
        if ((thingData == nullptr || !thingData->mDef.mStopsProjectiles) && !(AffectsSelf() && unit == owner))
            continue;
        if (unit->IsAnimationFlagSet() && !def.mHashedFlagA82200A5)
            continue;
        if (!CanAffect(unit) || unit->GetZLocation() > def.mMaxVictimZ)
            continue;
        const uint32_t id = static_cast<uint32_t>(unit->mId);
        if (!def.mMultipleUnitCollisions && mBlastVictims.contains(id))
        {
            if (def.mResetCollisionOutsideDetonation && !IsInBlast(unit))
                mBlastVictims.erase(id);
            continue;
        }
        if (!IsInBlast(unit))
            continue;
        if (def.mDetonateLineOfSight && !HasLineOfSightTo(unit->GetLocation()))
            continue;
        if (def.mDetonateArcStart != def.mDetonateArcEnd)
        {
            const float start = GetAngle() + def.mDetonateArcStart * kPi / 180.0f;
            const float sweep = (def.mDetonateArcEnd - def.mDetonateArcStart) * kPi / 180.0f;
            if (WrapAngle(AngleTo(centre, unit->GetLocation()) - start) > sweep)
                continue;
        }
        mBlastVictims.insert(id);
        if (unit->mLife != nullptr && def.mDamage > 0.0f && unit->mLife->RollDodge(this))
        {
            if (!CheckImmunity(unit->mEntity))
            {
                ScriptManager::OnDodge(unit, this);
                continue;
            }
        }
        if (def.mCanBeReflected && unit->ShouldReflect(AngleTo(GetLocation(), unit->GetLocation()), this))
            continue;
        if (!CheckImmunity(unit->mEntity))
            DealDamage(unit);
    }
}

bool Projectile::Reflect(Thing* reflector, bool playEffects, Vector2 direction)
{
    if (mReflected)
        return true;
    const bool reflectorIsUnit = reflector != nullptr && reflector->cast<Unit>() != nullptr;
    const float base = direction != Vector2() && !reflectorIsUnit ? AngleTo(Vector2(), direction)
                                                                  : WrapAngle(GetAngle() + kPi);
    const LifeData* life = LifeDataOf(reflector);
    const float spreadDegrees = (life != nullptr ? life->mReflectionSpread : 0.0f) + mProjectileData.mDef.mReflectionSpread;
    const float spread = spreadDegrees * kPi / 180.0f;
    const float offset = spread != 0.0f ? RandomFloatRange(-spread, spread) : 0.0f;
    SetAngle(WrapAngle(base + offset));
    --mJumpsRemaining;
    if (!playEffects)
        return true;
    if (life != nullptr && life->mReflectionSpeedMultiplier > 0.0f)
        MultiplySpeed(life->mReflectionSpeedMultiplier);
    mReflected = true;
    mReflector = reflector;
    Unit* reflectingUnit = reflector != nullptr ? reflector->cast<Unit>() : nullptr;
    ScriptManager::OnProjectileReflect(Owner(), reflectingUnit);
    return true;
}

float Projectile::GetImpactAngle(const Thing* victim) const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Thing* parent = mParent.Get();
    const Thing* owner = Owner();
    if ((parent != nullptr && !parent->mDead && def.mAttachToOwner) || def.mType == ProjectileType::ARC)
    {
        if (owner != nullptr && def.mUseRadialImpact && victim != nullptr)
            return AngleTo(owner->GetLocation(), victim->GetLocation());
        return owner != nullptr ? owner->GetAngle() : GetAngle();
    }
    const Vector2 point = GetTargetLocation(victim);
    if (def.mUseRadialImpact && victim != nullptr)
        return AngleTo(point, victim->GetLocation());
    const bool straightKind = def.mType == ProjectileType::STRAIGHT || def.mType == ProjectileType::HOMING ||
                              def.mType == ProjectileType::BEAM;
    if ((mReflector != nullptr || !straightKind) && mPreviousLocation != point)
        return AngleTo(mPreviousLocation, point);
    return GetAngle();
}

Vector2 Projectile::GetTargetLocation(const Thing* victim) const
{
    if (mImpactLocation != Vector2())
        return mImpactLocation;
    const Thing* parent = mParent.Get();
    const bool attached = parent != nullptr && !parent->mDead && mProjectileData.mDef.mAttachToOwner;
    if ((GetLocation() != mSpawnLocation && !attached) || mProjectileData.mDef.mDamageRadius <= 0.0f || victim == nullptr)
        return GetLocation();
    const Vector2 victimLocation = victim->GetLocation();
    if (mSpawnLocation == victimLocation)
        return victimLocation;
    const Vector2 toSpawn = mSpawnLocation - victimLocation;
    return victimLocation + toSpawn * (0.1f / Vector2Length(toSpawn));
}

}  // namespace vel
