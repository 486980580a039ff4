/*
 * Steers a projectile by turning its facing a little toward a chosen unit before the base class
 * moves it. Move decides whether steering still applies, replaces the target through NeedsRetarget
 * when required, and hands the turn to SteerToward. The target id and the turn rate are the state
 * these steps share, and the zone bonus feeds both the top rate and the acceleration. Reflect and
 * FindJumpTarget influence the next Move through mRetarget and mTargetId.
 */
#include "Code/Combat/Projectiles/HomingProjectile.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/FixedHashSet32.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/ScratchArray.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"

#include <algorithm>
#include <bit>
#include <cfloat>

namespace vel
{

// The target id is cleared first because GetMaxAdjustRate reads it through the zone bonus. A
// positive acceleration starts the rate at 0 to build up; otherwise it starts at the maximum.
void HomingProjectile::Defaults()
{
    mTargetId = -1;
    mAdjustRate = mProjectileData.mDef.mAdjustRateAcceleration <= 0.0f ? GetMaxAdjustRate() : 0.0f;
    mRetarget = false;
    Projectile::Defaults();
}

// Just raises a flag; the new target is chosen in the next Move, which can then see the reflected
// state and the owner.
bool HomingProjectile::Reflect(Thing* reflector, bool playEffects, Vector2 direction)
{
    const bool result = Projectile::Reflect(reflector, playEffects, direction);
    mRetarget = true;
    return result;
}

Thing* HomingProjectile::FindJumpTarget(Vector2 direction)
{
    Thing* target = Projectile::FindJumpTarget(direction);
    Unit* unit = target != nullptr ? target->cast<Unit>() : nullptr;
    // A jump target that is not a unit clears the id and is reported as none, since homing follows
    // units alone.
    mTargetId = unit != nullptr ? unit->mId : -1;
    return unit;
}

bool HomingProjectile::NeedsRetarget() const
{
    // A manually set target wins over everything, including the flag raised by a reflection.
    if (mProjectileData.mDef.mManuallySetTarget)
        return false;
    if (mRetarget)
        return true;
    const Unit* target = UnitManager::GetUnit(mTargetId);
    return target == nullptr || target->mDead || !IsValidHomingTarget(target);
}

bool HomingProjectile::Move(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const uint64_t hits = mHitThings.size();
    // Below 1 the jump count sets no limit. With a count of 3 the projectile steers after 0, 1 and
    // 2 hits; at the third it stops steering, has its remaining jumps cleared and flies straight.
    if (def.mNumJumps < 1 || hits < static_cast<uint64_t>(def.mNumJumps))
    {
        if (GetMaxAdjustRate() > 0.0f)
        {
            ThreadBumpAllocator& allocator = ThreadBumpAllocator::Current();
            ScratchScope scope(allocator);
            // At least twice the hits, so the set stays below its load warning.
            const uint64_t buckets =
                std::max<uint64_t>(FixedHashSet32::kMinBuckets, hits > 0 ? std::bit_ceil(2 * hits - 1) : 1);
            // Five hits give bit_ceil(9) = 16 buckets and four give bit_ceil(7) = 8. Zero hits are
            // handled apart because 2 * 0 - 1 would wrap round in unsigned arithmetic.
            ScratchArray<uint32_t> storage(allocator, buckets);
            FixedHashSet32 ignored;
            ignored.Init(storage.Data(), buckets);
            Thing* owner = Owner();
            if (!def.mAllowRepeatedJumpHit)
            {
                for (uint32_t entity : mHitThings)
                {
                    // Hits are stored as entities but the search skips by id, so they are
                    // translated here; an entity that no longer maps to a thing is left out.
                    const Thing* thing = ThingEntityMap::Find(entity);
                    if (thing != nullptr && !(def.mAllowRepeatedOwnerJumpHit && thing == owner))
                        ignored.Insert(static_cast<uint32_t>(thing->mId));
                }
            }
            if (NeedsRetarget())
            {
                mRetarget = false;
                if (!IsReflected())
                {
                    const Thing* target = FindClosestTarget(&ignored);
                    mTargetId = target != nullptr ? target->mId : -1;
                }
                else if (owner != nullptr)
                {
                    // A reflected projectile ignores the list of earlier hits and goes for an ally
                    // its owner can see, or for the owner itself when there is none.
                    const Unit* ally = FindClosestAllyOfOwner(owner);
                    mTargetId = ally != nullptr ? ally->mId : owner->mId;
                }
            }
            if (Unit* target = UnitManager::GetUnit(mTargetId); target != nullptr && !target->mDead)
                SteerToward(target, dt);
        }
    }
    else
    {
        mJumpsRemaining = 0;
    }
    return Projectile::Move(dt);
}

void HomingProjectile::SteerToward(Unit* target, float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    // Leaving here keeps both facing and turn rate as they are, so steering resumes from the same
    // rate once the target qualifies again.
    if (!IsValidHomingTarget(target) || (target->IsInvulnerable() && !def.mAllowTargetInvulnerable) ||
        target->GetZLocation() > def.mMaxVictimZ || target->IsAnimationFlagSet())
        return;
    const float maxRate = GetMaxAdjustRate();
    // With an acceleration of 4, no bonus and a step of 0.1 s, the rate grows by 0.4 radians per
    // second up to the maximum. The upper bound is held at 0 or more because std::clamp needs its
    // low limit not to exceed its high one.
    if (def.mAdjustRateAcceleration != 0.0f)
        mAdjustRate = std::clamp(mAdjustRate + (def.mAdjustRateAcceleration + GetAdjustRateBonus()) * dt, 0.0f,
                                 std::max(maxRate, 0.0f));
    else
        mAdjustRate = maxRate;
    SetAngle(RotateTowards(GetAngle(), AngleTo(GetLocation(), target->GetLocation()), mAdjustRate * dt));
}

float HomingProjectile::GetMaxAdjustRate() const
{
    return mProjectileData.mDef.mMaxAdjustRate + GetAdjustRateBonus();
}

float HomingProjectile::GetAdjustRateBonus() const
{
    const Thing* owner = Owner();
    const Unit* target = UnitManager::GetUnit(mTargetId);
    // The first matching zone decides and bonuses do not add up. The zone must share this
    // projectile's owner and hold both the projectile and its living target.
    for (const Projectile* zone : ProjectileManager::sZoneProjectiles)
    {
        const float bonus = zone->mProjectileData.mDef.mIncreaseAdjustRateOfFriendlyProjectilesInside;
        if (bonus != 0.0f && zone->Owner() == owner && zone->IsInBlast(this) && target != nullptr && !target->mDead &&
            zone->IsInBlast(target))
            return bonus;
    }
    return 0.0f;
}

Unit* HomingProjectile::FindClosestAllyOfOwner(Thing* owner) const
{
    const Unit* ownerUnit = owner != nullptr ? owner->cast<Unit>() : nullptr;
    if (ownerUnit == nullptr)
        return nullptr;
    Unit* closest = nullptr;
    float closestDistance = FLT_MAX;
    for (Unit* unit : UNITS)
    {
        if (unit == ownerUnit || !unit->IsSameAllegiance(ownerUnit))
            continue;
        const float distance = Vector2LengthSquared(unit->GetLocation() - owner->GetLocation());
        // The distance test comes first, so the sight line is traced just for units nearer than
        // the best so far.
        if (distance < closestDistance && owner->HasLineOfSightToThing(unit, false, 0.0f, kAllySightWidth))
        {
            closest = unit;
            closestDistance = distance;
        }
    }
    return closest;
}

}  // namespace vel
