// What a projectile touches each step and what a touch does: the allegiance filter, the
// immunity windows kept on the victims' entities, the collision walk over units then obstacles
// (reflection, dodge, jumps, penetration), the impact and the damage road through the victim's
// life component.
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Audio/SoundCue.h"
#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/EffectData.h"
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
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/ThingEntityMap.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vel
{

namespace
{
constexpr const char* kProjectileCollisionOwner = "Engine.Native/Code/Combat/Projectiles/Projectile";
// Impact, hit and inflicted-damage sounds share this cap of live channels per cue.
constexpr int32_t kImpactSoundLimit = 26;
// An obstacle seen for an impact may stand this far beyond the end of the sight line.
constexpr float kObstacleSightStopShort = 12.0f;
constexpr uint32_t kImpactDebugColour = 0xFFFF0000u;
constexpr float kImpactDebugRadius = 32.0f;

// Null when the thing is null, has no life component, or the component has no data. Callers lean
// on this and test the result instead of checking the thing first.
const LifeData* LifeDataOf(const Thing* thing)
{
    return thing != nullptr && thing->mLife != nullptr ? thing->mLife->GetData() : nullptr;
}

// Such things are passed through without using up a penetration, and they neither trigger the
// detonation on impact nor end a chain of jumps.
bool AlwaysPenetrates(const Thing* thing)
{
    const LifeData* life = LifeDataOf(thing);
    return life != nullptr && life->mProjectilesAlwaysPenetrate;
}

// The crossing of segments ab and cd, when they cross (parallel segments never do).
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d, Vector2& crossing)
{
    // Solves a + r*t = c + q*u with 2D cross products. For a (0,0), b (4,0), c (1,-1), d (1,1):
    // the denominator is 4*2 = 8, t = 2/8 = 0.25 and u = 4/8 = 0.5, so the crossing is (1,0).
    const Vector2 r = b - a;
    const Vector2 q = d - c;
    const float denominator = r.x * q.y - r.y * q.x;
    // Exactly 0 means parallel or zero-length segments. Leaving here also keeps the two divisions
    // below from dividing by zero.
    if (denominator == 0.0f)
        return false;
    const Vector2 ac = c - a;
    const float t = (ac.x * q.y - ac.y * q.x) / denominator;
    const float u = (ac.x * r.y - ac.y * r.x) / denominator;
    // Both ends are included, so segments that merely touch at an endpoint count as crossing.
    if (t < 0.0f || t > 1.0f || u < 0.0f || u > 1.0f)
        return false;
    crossing = a + r * t;
    return true;
}
}  // namespace

// Projectiles whose data gives the same key share one immunity window on a victim. Without a key
// the data's name stands in, so shots of the same record still block each other.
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

// A reflected projectile treats its own owner as an enemy, so this follows mAffectsEnemies then
// and ignores mAffectsSelf.
bool Projectile::AffectsSelf() const
{
    return mReflected ? mProjectileData.mDef.mAffectsEnemies : mProjectileData.mDef.mAffectsSelf;
}

// The rules run from the most specific to the most general and the first that applies decides:
// excluded name, units open to all damage, the traitor rule, the owner itself, allegiance, and
// last the ownerless case. Reordering them changes who gets hit.
bool Projectile::CanAffect(const Thing* thing) const
{
    if (thing == nullptr)
        return false;
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Unit* unit = thing->cast<Unit>();
    const UnitData::Def* unitDef = unit != nullptr ? &unit->mUnitData->mDef : nullptr;
    // This exclusion comes before mAllDamageAffects, so a unit of the named data is refused even
    // when all damage affects it.
    if (unit != nullptr && !def.mHashedName53B6EA6F.empty() && def.mHashedName53B6EA6F == unit->mUnitData->mName)
        return false;
    if (unitDef != nullptr && unitDef->mAllDamageAffects && def.mDamage > 0.0f)
        return true;
    bool traitor = mOwnerIsTraitor;
    const Thing* owner = Owner();
    if (!traitor && owner != nullptr)
    {
        // A charmed owner fights for the other side now.
        if (const Unit* ownerUnit = owner->cast<Unit>())
            traitor = ownerUnit->mStatus.mCharmed;
    }
    const bool treatsTraitorsAsFriends = unitDef != nullptr && unitDef->mTraitorsTreatAsFriendly;
    // For units that treat traitors as friendly, a traitor's projectile follows the friend flag
    // whatever the allegiance says. With neither flag set it falls through to the owner checks.
    if (traitor && treatsTraitorsAsFriends)
    {
        if (AffectsFriends())
            return true;
        if (AffectsEnemies())
            return false;
    }
    if (owner != nullptr)
    {
        if (owner == thing)
            return AffectsSelf();
        const Unit* ownerUnit = owner->cast<Unit>();
        // If either the owner or the thing is not a unit there is no allegiance to compare, and
        // the enemy flag decides. Obstacles therefore count as enemies here.
        return ownerUnit != nullptr && unit != nullptr && ownerUnit->IsSameAllegiance(unit) ? AffectsFriends()
                                                                                            : AffectsEnemies();
    }
    // Without an owner, the traitor flag stored on the projectile is set against the victim's view
    // of traitors. Equal flags mean friend, different flags mean enemy: a plain shot (false) and a
    // plain unit (false) are friends, while a traitor's shot (true) is that unit's enemy.
    const bool friends = AffectsFriends();
    const bool enemies = AffectsEnemies();
    if (friends && enemies)
        return true;
    if (friends)
        return traitor == treatsTraitorsAsFriends;
    if (enemies)
        return traitor != treatsTraitorsAsFriends;
    // With neither flag set, an ownerless projectile affects whatever thing got this far.
    return true;
}

// A question with a side effect: a false answer usually opens the window, so a second call for the
// same touch would answer true. Ask once per touch, and only when a false answer will be followed
// by the hit or dodge it stands for. With a duration of 0.5 and a shared key, the first of five
// pellets gets through and the others find the entry.
bool Projectile::CheckImmunity(Entity entity)
{
    const float duration = mProjectileData.mDef.mImmunityDuration;
    // No duration means no window: nothing is stored and the entity is never reported immune, so
    // repeated hits must be limited by the touched and victim sets.
    if (duration <= 0.0f)
        return false;
    EntityManager* manager = EntityManager::ForEntity(entity);
    if (manager == nullptr || !manager->IsAlive(entity))
        return false;
    // Remembered before adding, so that the check below tests emptiness just for a component
    // created by this call.
    const bool added = !manager->HasComponent(entity, ComponentManager::Immunities);
    if (added)
    {
        const Immunities empty{};
        manager->AddComponent(entity, ComponentManager::Immunities, &empty);
    }
    // Fetched again after the possible AddComponent, since the entry has to go into the stored
    // component and not into the local `empty`.
    auto* immunities = static_cast<Immunities*>(manager->GetComponent(entity, ComponentManager::Immunities, nullptr));
    if (immunities == nullptr)
        return false;
    if (added)
        VEL_CHECK(immunities->mValue.Size() == 0, "im.mValue.size() == 0 && \"stale immunities value\"",
                  kProjectileCollisionOwner);
    const HashGuid key = GetImmunityKey();
    // An entry already there is left as it is, so hits during the window do not lengthen it.
    if (immunities->mValue.Find(key) != nullptr)
        return true;
    immunities->mValue.PushBack(ImmunityEntry{key, duration});
    return false;
}

// The count of remaining penetrations is shared by units and obstacles. The victim's data must
// also allow it; a thing without life data cannot be penetrated.
bool Projectile::CanPenetrate(const Thing* thing) const
{
    if (AlwaysPenetrates(thing))
        return true;
    const LifeData* life = LifeDataOf(thing);
    return mPenetrationsRemaining > 0 && life != nullptr && life->mProjectilesCanPenetrate;
}

// Runs in a fixed order: target point, range, then the collision query with units before
// obstacles. Returning false with a null `hitThing` means the flight ended without a thing to
// blame, for instance at its target point or at the end of its range.
bool Projectile::CheckCollisions(Thing*& hitThing)
{
    hitThing = nullptr;
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Vector2 location = GetLocation();
    // This is the straight distance from mSpawnLocation, not the length of the path. Jumps and the
    // final penetration move mSpawnLocation, which restarts this measure.
    mTravelledDistanceSqrd = Vector2LengthSquared(location - mSpawnLocation);

    // A target of (0,0) stands for no target. Distances from the spawn point are compared squared,
    // so the shot is past its target once it is farther from the spawn point than the target is,
    // in whatever direction.
    if (def.mDetonateAtTarget && mTargetLocation != Vector2() &&
        mTravelledDistanceSqrd > Vector2LengthSquared(mTargetLocation - mSpawnLocation))
    {
        if (def.mFuseStart < 0.0f)
        {
            if (HasDetonation())
                Detonate();
            return false;
        }
        // The fuse can be shortened but never lengthened: with 2.0 s left and a start of 0.5 it
        // becomes 0.5, while 0.3 s stays 0.3. That matters because this branch is taken again on
        // later checks while the projectile waits here.
        mFuseRemaining = std::min(mFuseRemaining, def.mFuseStart);
        mCurrentSpeed = 0.0f;
        if (!def.mThresholdGraphic.empty())
            SetAnimation(def.mThresholdGraphic);
        // The projectile stays alive but skips the collision query while it waits for its fuse.
        return true;
    }
    const Thing* parent = mParent.Get();
    const bool attachedToOwner = parent != nullptr && !parent->mDead && def.mAttachToOwner;
    // Arcs, beams and projectiles attached to a live parent have no range limit, and a squared
    // range of 0 means unlimited. For a range of 500 the limit is 250000, so 500 px passes and 501
    // px (251001) ends the range.
    if (def.mType != ProjectileType::ARC && def.mType != ProjectileType::BEAM && !attachedToOwner &&
        mRangeSqrd > 0.0f && mRangeSqrd < mTravelledDistanceSqrd)
    {
        if (HasDetonation())
            Detonate();
        mDecelerating = true;
        // Without deceleration the flight ends at once. With it the projectile goes on until its
        // speed reaches 0, but from here on it no longer collides with anything.
        return !(def.mDeceleration == 0.0f || mCurrentSpeed <= 0.0f);
    }
    if (!def.mCheckUnitImpact && !def.mCheckObstacleImpact)
        return true;
    // The query below dereferences the geometry, and so does TriggerObstacleReactions, so this
    // test must stay ahead of both.
    if (!mGeometry.has_value())
        return true;
    if (Owner() != nullptr && (def.mCheckObstacleImpact || mObstacleIgnoreTimeRemaining > 0.0f) &&
        def.mDamageRadius <= 0.0f)
        TriggerObstacleReactions();

    CollisionParameters query;
    query.mCheckUnits = def.mCheckUnitImpact;
    query.mCheckObstacles = def.mCheckObstacleImpact;
    query.mRequireStopsProjectiles = true;
    query.mObstacleCheck = def.mObstacleCollisionCheck;
    query.mUnitCheck = def.mUnitCollisionCheck;
    // The full list is needed: a projectile may skip, pass through or be dodged by the first thing
    // and still strike the next one.
    query.mFirstCollisionOnly = false;
    query.mMinimumZ = def.mMinVictimZ;
    query.mMaximumZ = def.mMaxVictimZ;
    query.mIgnoreUnitsWithEffect = def.mIgnoreTargetsWithEffect;
    query.mSource = this;
    query.mPoint = location;
    query.mBounds = mBounds;
    query.mPolygon = *mGeometry;
    Thing* owner = Owner();
    // Dropped from the query when the owner is not a valid victim, so a shot that starts inside
    // its owner does not collide with it.
    if (!AffectsSelf() && owner != nullptr)
        query.Ignore(owner);

    const bool returning = IsReturningToOwner();
    Thing* lastHit = mHitThings.empty() ? nullptr : ThingEntityMap::Find(mHitThings.back());
    // Things already touched are left out of the query, so an overlap lasting several steps counts
    // as one hit. The exceptions collected in `keep` may be met again.
    for (uint32_t id : mTouchedThings)
    {
        Thing* touched = ThingEntityMap::Find(id);
        if (touched == nullptr)
            continue;
        // The last thing hit is ignored even when multiple collisions are allowed; it becomes
        // available again once something else has been hit.
        if (lastHit != nullptr && !def.mResetCollisionOutsideImpact && def.mExcludeLastHitThing && touched == lastHit)
        {
            query.Ignore(touched);
            continue;
        }
        const bool isUnit = touched->cast<Unit>() != nullptr;
        // With mResetCollisionOutsideImpact the touched things must stay in the query, because the
        // results are what show whether they still overlap. The owner is kept on the way back so
        // that the projectile can be caught.
        const bool keep = (isUnit && def.mMultipleUnitCollisions) || (!isUnit && def.mMultipleObstacleCollisions) ||
                          def.mResetCollisionOutsideImpact || (returning && touched == owner);
        if (!keep)
            query.Ignore(touched);
    }

    const GridManager::CollisionResult result = GridManager::DetectCollisions(query);
    const float normalLength = Vector2Length(result.mTranslation);
    // A zero translation gives a zero normal instead of a division by zero. Reflect reads a zero
    // direction as "turn straight back".
    const Vector2 normal = normalLength > 0.0f ? result.mTranslation / normalLength : Vector2();

    if (def.mResetCollisionOutsideImpact)
    {
        // Forgets the units the projectile has left, so entering them again counts as a new hit.
        // Obstacles and things no longer found are dropped as well. The iterator is advanced by
        // std::next or taken from erase, never both.
        for (auto it = mTouchedThings.begin(); it != mTouchedThings.end();)
        {
            const Thing* touched = ThingEntityMap::Find(*it);
            const bool stillTouching = touched != nullptr && touched->cast<Unit>() != nullptr &&
                                       std::find(result.mUnits.begin(), result.mUnits.end(), touched) != result.mUnits.end();
            it = stillTouching ? std::next(it) : mTouchedThings.erase(it);
        }
    }
    // Units come first: one that stops the projectile keeps it from also striking an obstacle
    // touched in the same step.
    if (!CollideWithUnits(result.mUnits, normal, hitThing))
        return false;
    if (mDeathRequested)
        return true;
    return CollideWithObstacles(result.mObstacles, normal, hitThing);
}

// Handles the units in the order the query gave them. `continue` moves on to the next unit,
// `return true` lets the flight go on but drops the rest of this step's units, and `return false`
// stops the projectile.
bool Projectile::CollideWithUnits(const std::vector<Thing*>& units, Vector2 normal, Thing*& hitThing)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    Thing* owner = Owner();
    for (Thing* unit : units)
    {
        // Still overlapping since an earlier hit: the query reported it just so that leaving could
        // be noticed.
        if (def.mResetCollisionOutsideImpact && mTouchedThings.contains(unit->mEntity.ToWord()))
            continue;
        if (!CanAffect(unit))
            continue;
        // The catch by the owner comes before reflection, dodge and damage, so a returning
        // projectile ends here without hurting its owner. The owner has passed CanAffect by this
        // point.
        if (def.mFinalJumpToOwner && unit == owner)
        {
            hitThing = unit;
            return false;
        }
        if (def.mCanBeReflected && ReflectsProjectile(unit, GetAngle()))
        {
            if (def.mDestroyOnReflect)
            {
                hitThing = unit;
                return false;
            }
            // Played with effects, so the projectile changes sides: see mReflected in Reflect. A
            // beam has no flight to turn round and stops at the reflector instead.
            Reflect(unit, true, normal);
            if (def.mDrawAsBeam)
            {
                hitThing = unit;
                return false;
            }
            return true;
        }
        // A defence that blocked the projectile killed it: it strikes nothing more and dies on its
        // next update.
        if (mDeathRequested)
            return true;
        // The owner gets no dodge roll against a projectile coming back to it.
        if (unit->mLife != nullptr && !(IsReturningToOwner() && unit == owner) && unit->mLife->RollDodge(this))
        {
            // A dodge opens the immunity window and marks the unit as touched, so the same shot
            // does not roll again on the next step. If the unit was already immune, control falls
            // through and Impact finds the same window, which prevents the damage.
            if (!CheckImmunity(unit->mEntity))
            {
                mTouchedThings.insert(unit->mEntity.ToWord());
                ScriptManager::OnDodge(unit, this);
                continue;
            }
        }
        // The sight line ends half the unit's radius early, so the line need not be clear all the
        // way to its centre.
        const float sightStopShort = unit->mGeometry.has_value() ? unit->mGeometry->mRadius * 0.5f : 0.0f;
        if (def.mImpactLineOfSight && !CanSeeForImpact(unit, false, sightStopShort))
            continue;
        if (def.mImpactLineOfSightFromOwner && owner != nullptr && !CanSeeForImpact(unit, true, 0.0f))
            continue;
        Impact(unit);
        // The impact has been dealt by now; this part decides where the projectile goes next.
        // Projectiles that jump off obstacles only skip it and use the penetration rules below.
        if (def.mNumJumps > 0 && def.mJumpType != ProjectileJumpType::OBSTACLE_ONLY)
        {
            const float rangeModifier = def.mPenetrateFinalJumpUnitRangeModifier;
            if (mJumpsRemaining > 0 || def.mFinalJumpToOwner)
            {
                if (AlwaysPenetrates(unit) || def.mPenetrateJumpTargets)
                    return true;
                const LifeData* life = LifeDataOf(unit);
                // A unit that is no jump target ends a units-only chain, with `hitThing` left
                // null.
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
                        // Jumps are cleared first and Reflect then takes one more, which leaves
                        // -1. Later hits therefore no longer count as having jumps, unless
                        // mFinalJumpToOwner keeps the chain open.
                        mJumpsRemaining = 0;
                        Reflect(unit, false, normal);
                    }
                    else if (rangeModifier != 0.0f)
                    {
                        // Range is measured from mSpawnLocation, so moving it here gives the
                        // projectile a fresh, scaled range from this unit onward.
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
            // The chain is spent: the projectile passes through its last unit and flies on for the
            // modified range counted from here.
            if (rangeModifier != 0.0f)
            {
                mSpawnLocation = GetLocation();
                MultiplyRange(rangeModifier);
                return true;
            }
        }
        if (def.mUnlimitedUnitPenetration || CanPenetrate(unit))
        {
            // With unlimited penetration the count still drops and may go below 0, where
            // CanPenetrate no longer allows ordinary things through.
            if (!AlwaysPenetrates(unit))
                --mPenetrationsRemaining;
            continue;
        }
        hitThing = unit;
        return false;
    }
    return true;
}

// Obstacles follow the same return rules as units but have no allegiance or dodge check.
// Reflection here comes without effects, so the projectile bounces and keeps its side.
bool Projectile::CollideWithObstacles(const std::vector<Thing*>& obstacles, Vector2 normal, Thing*& hitThing)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    for (Thing* obstacle : obstacles)
    {
        // Used early in a flight or whenever the timer runs: obstacles are ignored until it ends,
        // except those that are always penetrated, which can still be struck in passing.
        if (mObstacleIgnoreTimeRemaining > 0.0f && !AlwaysPenetrates(obstacle))
            continue;
        // Tested before Impact, so a reflecting obstacle takes no damage from the shot it turns
        // away.
        if (def.mCanBeReflected && obstacle->ShouldReflect(GetAngle(), this))
        {
            Reflect(obstacle, false, normal);
            return true;
        }
        if (def.mImpactLineOfSight && !CanSeeForImpact(obstacle, false, kObstacleSightStopShort))
            continue;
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
            // On success the projectile has already been turned toward the new target and charged
            // a jump, so nothing is left to do here.
            if (FindJumpTarget(normal) != nullptr)
                return true;
            if (def.mJumpType != ProjectileJumpType::OBSTACLE_ONLY)
            {
                hitThing = obstacle;
                return false;
            }
            // An obstacle jumper that finds no unit bounces off the surface. The count ends at -1
            // after Reflect, so without mFinalJumpToOwner the next obstacle is handled by the
            // penetration rules below.
            mJumpsRemaining = 0;
            Reflect(obstacle, false, normal);
            return true;
        }
        // A projectile that prefers units stops at an obstacle once its jumps are spent, before
        // penetration is considered.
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
        // A projectile still waiting to reverse is not stopped by the obstacle: its timer is cut
        // to 0 and it flies on. If the timer has already run out, the obstacle stops it.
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

// Either detonates or deals direct damage, never both for one touch. Nothing is recorded for a
// thing that is null, disposed or without a life component.
void Projectile::Impact(Thing* thing)
{
    if (thing == nullptr || thing->mDisposed || thing->mLife == nullptr)
        return;
    const ProjectileData::Def& def = mProjectileData.mDef;
    // Stored before the immunity check, so a touch on an immune thing also moves the impact point
    // that GetTargetLocation hands out.
    mImpactLocation = ComputeImpactPoint(thing);
    mHasImpact = true;
    if (ConfigOptions::DrawExtents)
    {
        if (AnimationManager* debug = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::Debug)])
        {
            if (Animation* circle = debug->CreateAnimationAtLocation(HashGuid("FadingCircle"), mImpactLocation))
            {
                circle->SetColor(Color(kImpactDebugColour), HashGuid(), false, false);
                circle->SetScaleRadius(kImpactDebugRadius);
            }
        }
        VEL_LOG(kLogDebug, "Projectile::Impact: %s", thing->GetDebugName());
    }
    // Leaves before the thing is marked as touched, so an immune thing stays in later queries and
    // can be hit once its window is gone.
    if (CheckImmunity(thing->mEntity))
        return;
    mTouchedThings.insert(thing->mEntity.ToWord());
    // Hitting the owner wipes the whole set, the owner included, so all earlier victims can be
    // touched again on the next round.
    if (def.mAllowRepeatedOwnerJumpHit && thing == Owner())
        mTouchedThings.clear();
    // A projectile with jumps left deals direct damage and saves its blast for the last one.
    // Multi-detonating projectiles and things that are always penetrated do not set it off here
    // either.
    if (mJumpsRemaining < 1 && HasDetonation() && !AlwaysPenetrates(thing) && !def.mMultiDetonate &&
        def.mDetonateOnImpact)
    {
        if (def.mDetonateAtVictimLocation && (thing->cast<Unit>() != nullptr || !thing->IsInvulnerable()))
        {
            // The impact point must be read before SetLocation centres the projectile on the
            // victim; the other way round it would merely repeat the victim's location.
            mImpactLocation = GetLocation();
            SetLocation(thing->GetLocation());
        }
        Detonate();
        return;
    }
    DealDamage(thing);
    const LifeData* life = LifeDataOf(thing);
    // DealDamage has just appended this thing, so a size of 1 means the first hit. Things that
    // trigger on hit go through Life's Hit instead and do not play this plain sound.
    if (def.mSilentImpactOnInvulnerable || (life != nullptr && life->mTriggerOnHit) || mHitThings.size() > 1)
        return;
    // Only the first thing a flight hits sounds the plain impact.
    SoundCue impactSound = def.mSimpleImpactSound;
    impactSound.PlayOnThing(thing, nullptr, kImpactSoundLimit);
}

// Tests each edge of one outline against each edge of the other. Squares from (0,0) to (10,10) and
// from (5,5) to (15,15) cross at (10,5) and (5,10), which gives (7.5,7.5). One outline wholly
// inside the other has no crossings and yields the projectile's location.
Vector2 Projectile::ComputeImpactPoint(const Thing* thing) const
{
    if (!mGeometry.has_value() || thing == nullptr || !thing->mGeometry.has_value())
        return GetLocation();
    const std::vector<Vector2>& mine = mGeometry->mPoints;
    const std::vector<Vector2>& theirs = thing->mGeometry->mPoints;
    Vector2 sum;
    int32_t crossings = 0;
    for (size_t i = 0; i < mine.size(); ++i)
    {
        const Vector2 a = mine[i];
        // The modulo joins the last point to the first and closes the outline.
        const Vector2 b = mine[(i + 1) % mine.size()];
        for (size_t j = 0; j < theirs.size(); ++j)
        {
            Vector2 crossing;
            if (SegmentsCross(a, b, theirs[j], theirs[(j + 1) % theirs.size()], crossing))
            {
                sum = sum + crossing;
                ++crossings;
            }
        }
    }
    return crossings > 0 ? sum * (1.0f / static_cast<float>(crossings)) : GetLocation();
}

float Projectile::GetDamageMultiplier() const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    float multiplier = mDamageScale * def.mDamageMultiplier;
    // The first wave has index 0 and gets no extra multiplier. Later waves lose theirs once
    // GetLiveWeapon gives null.
    if (const Weapon* weapon = GetLiveWeapon(); weapon != nullptr && mWaveIndex != 0)
        multiplier *= weapon->GetWeaponData().mDef.mAdditionalWaveDamageMultiplier;
    // Applies after the time threshold has run out, so it rewards or punishes long flights. A
    // multiplier of 0 switches the rule off instead of removing the damage.
    if (def.mDamageTimeThresholdMultiplier > 0.0f && mTimeThresholdRemaining <= 0.0f)
        multiplier *= def.mDamageTimeThresholdMultiplier;
    return multiplier;
}

// Additions come before multiplication: 20 damage plus 5 for each of 3 consecutive hits, times a
// multiplier of 2, gives (20 + 15) * 2 = 70. The falloffs then scale that result, with 1 meaning
// no falloff.
float Projectile::GetDamage(const Thing* thing) const
{
    if (ConfigOptions::DisableDamage)
        return 0.0f;
    const ProjectileData::Def& def = mProjectileData.mDef;
    // Replaces the whole calculation: armed expiration damage takes no multiplier and no falloff.
    if (IsArmedExpiration())
        return def.mArmedExpirationDamage;
    float damage = def.mDamage;
    if (def.mDamagePerConsecutiveHit > 0.0f && thing != nullptr && thing->mLife != nullptr)
        damage += static_cast<float>(thing->mLife->mConsecutiveHits) * def.mDamagePerConsecutiveHit;
    damage *= GetDamageMultiplier();
    // Measured against the data's range and from mSpawnLocation, which jumps move. With an edge of
    // 0.5, a hit at half the range keeps 0.75 of its damage.
    if (def.mDamageFalloff != 1.0f)
        damage *= Falloff(def.mDamageFalloff, mSpawnLocation, GetLocation(), def.mRange);
    // Uses the current radius of the blast, so a growing or shrinking blast changes the falloff at
    // a given distance.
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
    // True for the last detonation of a series, when another fuse would outlast the total fuse.
    // With no fuse left, a fuse of 0.5 and 0.3 s in total, 0.5 > 0.3 makes this the last one; with
    // 0.8 s in total another one fits. Reaching the detonation limit, if set above 0, also counts.
    return mFuseRemaining + def.mFuse > mTotalFuseRemaining ||
           (def.mMaxDetonations > 0 && mDetonationCount >= def.mMaxDetonations);
}

// Damage is worked out first, the hit is recorded next, and effects, knockback and the consecutive
// count follow. The count must rise last, because GetDamage reads it: a first hit then gets no
// consecutive bonus.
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
    // Recorded even when the damage is 0 or the thing merely plays effects. FindJumpTarget and
    // CheckCollisions take the last entry as the thing just hit.
    mHitThings.push_back(thing->mEntity.ToWord());
    LifeComponent* life = thing->mLife;
    const LifeData* lifeData = life->GetData();
    // Things whose data does not trigger on hit get the effects of a hit but no damage, status
    // effects or knockback.
    if (lifeData == nullptr || !lifeData->mTriggerOnHit)
    {
        life->PlayHitFx(damage, this, hitPoint, z, angle);
        SpawnImpactFx(thing, hitPoint, z, angle);
        return;
    }
    const ProjectileData::Def& def = mProjectileData.mDef;
    SpawnImpactFx(thing, hitPoint, z, angle);
    const HitResult result =
        life->Hit(damage, Owner(), def.mUseVulnerability, GetLiveWeapon(), this, nullptr, 0, hitPoint, z, angle);
    // Gets the damage that really went through, not the amount asked for, so effects that require
    // damage fail when the hit was fully absorbed.
    ApplyOnHitEffects(thing, result.mDamage, angle);
    if (result.mDamage > 0.0f && !thing->IsInvulnerable())
    {
        AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
        if (animations != nullptr && !def.mInflictedDamageFx.empty())
        {
            Animation* effect = animations->CreateAnimation(def.mInflictedDamageFx, thing, thing->GetLocation(), nullptr);
            if (effect != nullptr)
            {
                Animation::SetZLocation(effect, z, true);
                Animation::AddAngle(effect, GetAngle() + kPi);
                Animation::ClearTimeModifier(effect);
            }
        }
        SoundCue inflictedSound = def.mInflictedDamageSound;
        inflictedSound.PlayOnThing(thing, nullptr, kImpactSoundLimit);
    }
    if (thing->mPhysics != nullptr)
        ApplyKnockback(thing, angle);
    if (def.mConsecutiveHitWindow > 0.0f && !thing->IsInvulnerable())
    {
        life->mConsecutiveHits += 1;
        // The longer window wins, so a projectile with a short window cannot cut short one opened
        // by another.
        life->mConsecutiveHitWindow = std::max(life->mConsecutiveHitWindow, def.mConsecutiveHitWindow);
        if (World* world = World::Instance())
            world->MarkComponentsChanged(thing);
    }
}

void Projectile::SpawnImpactFx(Thing* thing, Vector2 point, float z, float angle)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const LifeData* life = LifeDataOf(thing);
    if (thing == nullptr || (life != nullptr && life->mSilentImpact) ||
        (def.mSilentImpactOnInvulnerable && thing->IsInvulnerable()))
        return;
    // An armed projectile uses its own impact effect when it has one and otherwise falls back to
    // the ordinary effect.
    const HashGuid name = mArmed && !def.mArmedImpactFx.empty() ? def.mArmedImpactFx : def.mImpactFx;
    AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    if (name.empty() || animations == nullptr)
        return;
    if (Animation* effect = animations->CreateAnimation(name, thing, point, nullptr))
    {
        Animation::SetZLocation(effect, z, true);
        // Half a turn is added so that the effect faces back along the impact angle.
        Animation::AddAngle(effect, angle + kPi);
        Animation::ClearTimeModifier(effect);
    }
}

// Applies the data's effects first and looks up the trigger effect afterwards. Early exits cover
// dead units, units that need real damage to be affected, and units CanAffect refuses.
void Projectile::ApplyOnHitEffects(Thing* thing, float damageDealt, float angle)
{
    Unit* unit = thing != nullptr ? thing->cast<Unit>() : nullptr;
    if (unit == nullptr || unit->mDead || unit->mLife == nullptr)
        return;
    const LifeData* life = unit->mLife->GetData();
    if ((life != nullptr && life->mRequiresDamageToAffect && damageDealt <= 0.0f) || !CanAffect(unit))
        return;
    const ProjectileData::Def& def = mProjectileData.mDef;
    // The impact angle plus half a turn points from the unit back to where the hit came from. It
    // is compared with the unit's facing, shifted by its coverage offset.
    const float coverage =
        AngleDifference(unit->GetAngle() + unit->mLife->mCoverageOffset, angle + kPi);
    // Invulnerability blocks regardless of direction, coverage just from the covered side. Effects
    // marked mCanAffectInvulnerable get through both.
    const bool blocked = unit->IsInvulnerable() || (!def.mIgnoreCoverageAngles && unit->mLife->IsInCoverage(coverage));
    const std::string name = unit->GetName().c_str();
    for (const EffectData& record : def.mEffects)
    {
        const EffectData::Def& effect = record.mDef;
        if (!effect.mActive || (blocked && !effect.mCanAffectInvulnerable))
            continue;
        if (effect.mType == EffectType::GRIP && unit->mPhysics == nullptr)
            continue;
        // Both name filters match part of the unit's name, so a filter "Boss" also takes in
        // "BossArm". Where just one unit is meant, mIgnoreExactName compares the whole name.
        if (!effect.mOnlyAffectName.empty() && name.find(effect.mOnlyAffectName.c_str()) == std::string::npos)
            continue;
        if (!effect.mIgnoreName.empty() && name.find(effect.mIgnoreName.c_str()) != std::string::npos)
            continue;
        if (!effect.mIgnoreExactName.empty() && unit->GetName() == effect.mIgnoreExactName)
            continue;
        if (!effect.mRequireExistingEffect.empty() && !unit->mStatus.HasEffect(effect.mRequireExistingEffect))
            continue;
        unit->mStatus.ApplyEffect(record, GetLiveWeapon(), angle);
    }
    if (def.mTriggerEffect.empty())
        return;
    Effect* trigger = unit->mStatus.GetEffect(def.mTriggerEffect);
    if (trigger == nullptr)
        return;
    // Damage over time pays out here, before the effect may be consumed.
    if (trigger->GetType() == EffectType::DAMAGE_OVER_TIME)
        trigger->DealDamage(true);
    if (def.mConsumeTriggerEffect)
    {
        // The effect must play its consumed visuals before ClearEffect, and `trigger` is not used
        // after that call.
        trigger->SpawnConsumedFx();
        unit->mStatus.ClearEffect(def.mTriggerEffect);
    }
}

// Needs a thing with physics; the caller checks that. One scale serves both the sideways and the
// upward push: 400 at a falloff of 0.75 and a self multiplier of 0.5 becomes 150.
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
    // Overrides the factors above: things this close to the spawn point are not pushed at all.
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

// Measures to one point of the thing: its location when the data requires the centre to be hit,
// otherwise the nearest point of its outline. A thing on the exact border of the blast is not hit.
bool Projectile::IsInBlast(const Thing* thing) const
{
    if (thing == nullptr)
        return false;
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Vector2 centre = GetHitLocation();
    Vector2 point = thing->GetLocation();
    if (std::fabs(point.x - centre.x) <= 0.0001f && std::fabs(point.y - centre.y) <= 0.0001f)
        return true;
    const LifeData* life = LifeDataOf(thing);
    if ((!def.mRequireHitCenter || (life != nullptr && life->mProjectilesNeverRequireHitCenter)) &&
        thing->mGeometry.has_value() && !thing->mGeometry->mPoints.empty())
    {
        const Vector2 edge = thing->mGeometry->GetClosestEdgePoint(centre);
        // The blast starts inside the thing: it is hit however small the blast.
        if (Vector2LengthSquared(thing->mGeometry->mCenter - centre) < Vector2LengthSquared(edge - centre))
            return true;
        point = edge;
    }
    const float radius = mBlastRadius;
    const float band = def.mHollowBlastRadiusBand;
    // A band as wide as the radius or wider leaves no hole, and the blast counts as full. With a
    // radius of 100 and a band of 20, a point at 90 px is hit and one at 70 px is spared.
    const bool hollow = band > 0.0f && band < radius;
    if (def.mDamageRadiusScaleX != 1.0f || def.mDamageRadiusScaleY != 1.0f)
    {
        // Tests an ellipse by scaling each axis to 1. With a radius of 100 and a Y scale of 0.5, a
        // point 60 px to the side gives 0.36 and is inside; one 60 px below gives 1.44 and is
        // outside. An axis of 0 or less contains nothing.
        auto inside = [&](float r) {
            const float rx = r * def.mDamageRadiusScaleX;
            const float ry = r * def.mDamageRadiusScaleY;
            if (rx <= 0.0f || ry <= 0.0f)
                return false;
            const float dx = (point.x - centre.x) / rx;
            const float dy = (point.y - centre.y) / ry;
            return dx * dx + dy * dy < 1.0f;
        };
        // The band is taken off before the axes are scaled, so the ring is thinner along an axis
        // whose scale is below 1.
        if (hollow && inside(radius - band))
            return false;
        return inside(radius);
    }
    const float distance = Vector2LengthSquared(point - centre);
    if (hollow && distance < (radius - band) * (radius - band))
        return false;
    return distance < radius * radius;
}

// Changes the projectile as well as searching: angle, jumps, spawn point, range, damage, speed and
// scale can all be altered. Call it once per hit and not merely to see whether a target exists.
Thing* Projectile::FindJumpTarget(Vector2 direction)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const float range = mProjectileData.GetJumpRange();
    Thing* owner = Owner();
    Thing* target = nullptr;
    // The last jump goes to the owner without any test of distance or sight. If there is no owner,
    // `target` stays null and the random turn below may apply.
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
        // Rounded up so that the whole-pixel square covers the full range: 150.4 becomes 151, a
        // side of 302. The corners it adds are removed by the squared distance test.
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
            // A unit exactly at the range limit still qualifies while no target is set. Of several
            // units at the same distance, the first one accepted is kept.
            if (distance > best || (target != nullptr && distance == best))
                continue;
            // Before any hit, or when the last victim can no longer be found, all units are fresh.
            // After that the unit just hit is always refused, and those touched earlier are
            // refused unless mAllowRepeatedJumpHit is set.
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
        // Range now counts from the target, not from here. With a jump range of 300 and a target
        // 200 px away, the distance starts at 200, falls to 0 at the target and allows 300 px
        // beyond it.
        mSpawnLocation = target->GetLocation();
        mRangeSqrd = range * range;
        // Multiply, add, then cap: a scale of 1 with a multiplier of 1.5, an addition of 0.25 and
        // a cap of 1.6 goes to 1.75 and ends at 1.6. The changes build up from jump to jump.
        if (def.mJumpDamageMultiplier > 0.0f)
            mDamageScale *= def.mJumpDamageMultiplier;
        if (def.mJumpDamageMultiplierAddition > 0.0f)
            mDamageScale += def.mJumpDamageMultiplierAddition;
        if (def.mMaxJumpDamageMultiplier > 0.0f)
            mDamageScale = std::min(mDamageScale, def.mMaxJumpDamageMultiplier);
        mCurrentSpeed *= def.mJumpSpeedMultiplier;
        if (def.mJumpScaleMultiplier != 1.0f)
            SetScale(def.mJumpScaleMultiplier, true);
    }
    else if (def.mNoJumpTargetRandomSpread > 0.0f)
    {
        // The data gives degrees to each side, so 30 means anywhere from -30 to +30 around the
        // direction.
        const float spread = def.mNoJumpTargetRandomSpread * kPi / 180.0f;
        SetAngle(WrapAngle(AngleTo(Vector2(), direction) + RandomFloatRange(-spread, spread)));
        // The random turn costs a jump too, although the function still returns null and the
        // caller sees no target.
        --mJumpsRemaining;
    }
    // The return timer starts over whether or not a target was found. When both settings are in
    // use, mReverseAfterDuration is written last and wins.
    if (def.mReturnToOwnerAfterInactiveSeconds != 0.0f)
        mReturnTimer = def.mReturnToOwnerAfterInactiveSeconds;
    if (def.mReverseAfterDuration != 0.0f)
        mReturnTimer = def.mReverseAfterDuration;
    return target;
}

// Calls DealDamage directly instead of Impact, because Impact may itself detonate.
void Projectile::HitBlastVictims()
{
    UpdateProjectileDefense();
    const ProjectileData::Def& def = mProjectileData.mDef;
    const Vector2 centre = GetHitLocation();
    const Rectangle area = SquareAround(centre, mBlastRadius);
    Thing* owner = Owner();
    for (Unit* unit : GridManager::GetUnits(area))
    {
        const ThingData* thingData = unit->mData;
        // Units that do not stop projectiles are passed over, except the owner when the blast may
        // affect it.
        if ((thingData == nullptr || !thingData->mDef.mStopsProjectiles) && !(AffectsSelf() && unit == owner))
            continue;
        if (unit->IsAnimationFlagSet() && !def.mHashedFlagA82200A5)
            continue;
        if (!CanAffect(unit) || unit->GetZLocation() > def.mMaxVictimZ ||
            unit->GetZLocation() + unit->mTallness < def.mMinVictimZ)
            continue;
        // This set holds thing ids, shared with the obstacles, while mTouchedThings holds entity
        // words. The two kinds of id must not be mixed.
        const uint32_t id = static_cast<uint32_t>(unit->mId);
        if (!def.mMultipleUnitCollisions && mBlastVictims.contains(id))
        {
            // A unit that has left the blast is forgotten here, so it can be hit again if a later
            // pass finds it back inside.
            if (def.mResetCollisionOutsideDetonation && !IsInBlast(unit))
                mBlastVictims.erase(id);
            continue;
        }
        if (!IsInBlast(unit))
            continue;
        if (def.mDetonateLineOfSight && !HasLineOfSightTo(unit->GetLocation()))
            continue;
        if (def.mDetonateLineOfSightFromOwner && owner != nullptr &&
            !HasLineOfSight(owner->GetLocation(), unit->GetLocation(), unit, false, 0.0f, 0.0f, 0.0f))
            continue;
        // Equal start and end mean a full circle. For a projectile facing 0 with an arc from -45
        // to 45 degrees, a unit at 30 lies 75 past the start, within the sweep of 90; a unit at 60
        // lies 105 past it and is skipped.
        if (def.mDetonateArcStart != def.mDetonateArcEnd)
        {
            const float start = GetAngle() + def.mDetonateArcStart * kPi / 180.0f;
            const float sweep = (def.mDetonateArcEnd - def.mDetonateArcStart) * kPi / 180.0f;
            if (WrapAngle(AngleTo(centre, unit->GetLocation()) - start) > sweep)
                continue;
        }
        // Marked before the dodge, reflection and immunity tests, so a unit that escapes by one of
        // them is not tried again on the next step of the same blast unless multiple collisions
        // are allowed.
        mBlastVictims.insert(id);
        if (unit->mLife != nullptr && def.mDamage > 0.0f && unit->mLife->RollDodge(this))
        {
            if (!CheckImmunity(unit->mEntity))
            {
                ScriptManager::OnDodge(unit, this);
                continue;
            }
        }
        // Denies the blast to this unit alone; Reflect is not called, so the projectile is not
        // turned by it here.
        if (def.mCanBeReflected && ReflectsProjectile(unit, AngleTo(GetLocation(), unit->GetLocation())))
            continue;
        if (!CheckImmunity(unit->mEntity))
            DealDamage(unit);
    }
    if (def.mCheckObstacleImpactOnDetonation)
        HitBlastObstacles(area);
}

void Projectile::HitBlastObstacles(const Rectangle& area)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    ObstacleManager* obstacles = ObstacleManager::Instance();
    for (uint32_t handle : GridManager::GetObstacles(area, true, false, false))
    {
        Obstacle* obstacle = obstacles->GetObstacle(handle);
        const ThingData* data = obstacle != nullptr ? obstacle->GetData() : nullptr;
        if (data == nullptr || !data->mDef.mStopsProjectiles)
            continue;
        const uint32_t id = static_cast<uint32_t>(obstacle->mId);
        if (!def.mMultipleObstacleCollisions && mBlastVictims.contains(id))
            continue;
        if (!IsInBlast(obstacle) || (def.mDetonateLineOfSight && !HasLineOfSightTo(obstacle->GetLocation())))
            continue;
        // Asked after the reach and sight tests, so an obstacle the blast misses gets no immunity
        // window. An immune obstacle is not recorded as a victim and is tried again on the next
        // pass.
        if (CheckImmunity(obstacle->mEntity))
            continue;
        mBlastVictims.insert(id);
        DealDamage(obstacle);
    }
}

// The thing's own reflection has priority; the unit's defense effects are asked after it, up to
// the first that blocks. TryBlockProjectile can also kill the projectile, which is why
// CollideWithUnits looks at mDeathRequested when this returns false.
bool Projectile::ReflectsProjectile(Thing* thing, float angle)
{
    if (thing->ShouldReflect(angle, this))
        return true;
    Unit* unit = thing->cast<Unit>();
    if (unit == nullptr)
        return false;
    for (Effect* effect : unit->mStatus.mEffects)
    {
        if (effect != nullptr && effect->GetType() == EffectType::PROJECTILE_DEFENSE &&
            effect->TryBlockProjectile(this))
            return true;
    }
    return false;
}

bool Projectile::CanSeeForImpact(Thing* victim, bool fromOwner, float stopShort) const
{
    const Thing* owner = fromOwner ? Owner() : nullptr;
    // Falls back to the projectile's own location when the owner is wanted but there is none.
    const Vector2 from = owner != nullptr ? owner->GetLocation() : GetLocation();
    return HasLineOfSight(from, victim->GetLocation(), victim, false, GetZLocation(), 0.0f, stopShort);
}

void Projectile::TriggerObstacleReactions()
{
    ObstacleManager* obstacles = ObstacleManager::Instance();
    // The bounds give a quick first selection; the outline then decides by the obstacle's location
    // point, not by its shape. The caller must have made sure that the geometry exists.
    for (uint32_t handle : GridManager::GetObstacles(mBounds, false, false, true))
    {
        const Obstacle* obstacle = obstacles->GetObstacle(handle);
        if (obstacle != nullptr && Polygon::ContainsPoint(mGeometry->mPoints, obstacle->GetLocation()))
            obstacles->AddMovementReaction(handle);
    }
}

// Used both for true reflections and for plain bounces. Without `playEffects` it just turns the
// projectile and takes a jump, leaving mReflected unset so that it can bounce again and keeps its
// side. Once mReflected is set, further calls do nothing.
bool Projectile::Reflect(Thing* reflector, bool playEffects, Vector2 direction)
{
    if (mReflected)
        return true;
    const bool reflectorIsUnit = reflector != nullptr && reflector->cast<Unit>() != nullptr;
    // Obstacles throw the projectile along the collision normal. Units, and hits without a normal,
    // send it back the way it came.
    const float base = direction != Vector2() && !reflectorIsUnit ? AngleTo(Vector2(), direction)
                                                                  : WrapAngle(GetAngle() + kPi);
    const LifeData* life = LifeDataOf(reflector);
    // The spread of the reflector and that of the projectile add up: 5 and 10 degrees give up to
    // 15 to either side.
    const float spreadDegrees = (life != nullptr ? life->mReflectionSpread : 0.0f) + mProjectileData.mDef.mReflectionSpread;
    const float spread = spreadDegrees * kPi / 180.0f;
    const float offset = spread != 0.0f ? RandomFloatRange(-spread, spread) : 0.0f;
    SetAngle(WrapAngle(base + offset));
    --mJumpsRemaining;
    if (!playEffects)
        return true;
    if (AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
        animations != nullptr && !mProjectileData.mDef.mReflectFx.empty())
        animations->CreateAnimation(mProjectileData.mDef.mReflectFx, this, GetLocation(), nullptr);
    if (life != nullptr && !life->mReflectionAnimation.empty() && reflector != nullptr)
        reflector->SetAnimation(life->mReflectionAnimation);
    if (life != nullptr && life->mReflectionSpeedMultiplier > 0.0f)
        MultiplySpeed(life->mReflectionSpeedMultiplier);
    // From here on AffectsFriends and AffectsEnemies swap, which lets the projectile hurt the side
    // that fired it. The stored reflector also changes how GetImpactAngle finds its angle.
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
    // Arcs and attached projectiles do not travel in a way that gives a direction, so the owner's
    // position or facing supplies it.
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
    // The body angle may differ from the real path after a reflection or for types that do not fly
    // straight, so the angle is taken from the last movement. If the two points coincide there is
    // no direction to take, and the body angle is used.
    if ((mReflector != nullptr || !straightKind) && mPreviousLocation != point)
        return AngleTo(mPreviousLocation, point);
    return GetAngle();
}

Vector2 Projectile::GetTargetLocation(const Thing* victim) const
{
    // (0,0) means that no impact has been stored. A stored one takes precedence over all the cases
    // below.
    if (mImpactLocation != Vector2())
        return mImpactLocation;
    const Thing* parent = mParent.Get();
    const bool attached = parent != nullptr && !parent->mDead && mProjectileData.mDef.mAttachToOwner;
    // What remains is a projectile with a damage radius that has not left its spawn point or is
    // attached to a live parent. Its own location would say little about where the victim was met,
    // so a point on the victim's near side is sought.
    if ((GetLocation() != mSpawnLocation && !attached) || mProjectileData.mDef.mDamageRadius <= 0.0f || victim == nullptr)
        return GetLocation();
    const Vector2 victimLocation = victim->GetLocation();
    // Also keeps the division below from a zero length.
    if (mSpawnLocation == victimLocation)
        return victimLocation;
    if (victim->mGeometry.has_value() && !victim->mGeometry->mPoints.empty())
        return victim->mGeometry->GetClosestEdgePoint(mSpawnLocation);
    const Vector2 toSpawn = mSpawnLocation - victimLocation;
    // Gives a point 0.1 px from the victim toward the spawn point: practically the victim's
    // location, yet different from it, so an angle from this point to the victim still has a
    // direction.
    return victimLocation + toSpawn * (0.1f / Vector2Length(toSpawn));
}

}  // namespace vel
