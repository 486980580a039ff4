// Projectile against projectile: contacts on a shared collision layer, and the defense that
// blocks or deflects reflectable projectiles around a defending projectile.
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <algorithm>
#include <cmath>

namespace vel
{

namespace
{
// A projectile without geometry counts as a point. Two such projectiles have a reach of 0 and
// never touch, since contact needs a distance strictly below the reach.
float GeometryRadius(const Projectile& projectile)
{
    return projectile.mGeometry.has_value() ? projectile.mGeometry->mRadius : 0.0f;
}

// A projectile that is already done detonating gets no second blast, because Detonate returns
// early, but it is still killed.
void DetonateAndKill(Projectile& projectile)
{
    projectile.Detonate();
    projectile.Kill(false);
}

// The weapon's owner stands in when the projectile has lost its own. The result is null when
// neither exists or the owner is not a unit.
const Unit* OwnerUnitOf(const Projectile& projectile)
{
    const Thing* owner = projectile.Owner();
    if (owner == nullptr && projectile.mWeapon != nullptr)
        owner = projectile.mWeapon->Owner();
    return owner != nullptr ? owner->cast<Unit>() : nullptr;
}
}  // namespace

// Takes the list in order and settles at most one contact per call: every contact that passes the
// distance or blast test ends the scan, so a second overlap waits for a later call.
void Projectile::CheckProjectileImpacts()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (!def.mCheckProjectileImpact)
        return;
    for (Projectile* other : ProjectileManager::sCollisionLayerProjectiles)
    {
        const ProjectileData::Def& otherDef = other->mProjectileData.mDef;
        if (other == this || other->mDead || otherDef.mCollisionLayer != def.mCollisionLayer)
            continue;
        // The impulse branch below fills this record. Without it, two bodies that still overlap
        // after bouncing would be turned again on the next call.
        const uint32_t otherEntity = other->mEntity.ToWord();
        if (std::find(mImpactedProjectiles.begin(), mImpactedProjectiles.end(), otherEntity) != mImpactedProjectiles.end())
            continue;
        // Bodies meet by radius when the other has no detonation or runs its own impact check.
        // Otherwise the other acts through its blast, tested at the end of the loop.
        if (!other->HasDetonation() || otherDef.mCheckProjectileImpact)
        {
            const float reach = GeometryRadius(*this) + GeometryRadius(*other);
            // Comparing squares avoids a root. Radii of 30 and 20 give a reach of 50, and a
            // distance of exactly 50 is still a miss.
            if (!(Vector2LengthSquared(GetLocation() - other->GetLocation()) < reach * reach))
                continue;
            if (otherDef.mDetonatesProjectilesOnLayer)
            {
                // This projectile detonates whatever its own mDetonateOnImpact says; that flag is
                // asked only of the other.
                DetonateAndKill(*this);
                if (otherDef.mDetonateOnImpact)
                    DetonateAndKill(*other);
                return;
            }
            if (def.mImpulseOnProjectileImpact != 0.0f)
            {
                mImpactedProjectiles.push_back(otherEntity);
                // Both sides share one speed: 600 and 400 with an impulse of 0.5 give 500.
                const float speed = std::fabs((mCurrentSpeed + other->mCurrentSpeed) * def.mImpulseOnProjectileImpact);
                const float angle = AngleTo(GetLocation(), other->GetLocation());
                const float weight = def.mProjectileImpactWeight;
                const float otherWeight = otherDef.mProjectileImpactWeight;
                // The lighter body is turned away and the heavier keeps its course. Weights of 1
                // here and 3 there turn only this projectile; equal weights pass both tests, so
                // both turn.
                if (weight <= otherWeight)
                {
                    SetAngle(WrapAngle(angle + kPi));
                    mCurrentSpeed = speed;
                }
                if (otherWeight <= weight)
                {
                    other->SetAngle(angle);
                    other->mCurrentSpeed = speed;
                }
                return;
            }
            if (def.mDetonateOnImpact)
                DetonateAndKill(*this);
            if (otherDef.mDetonateOnImpact)
                DetonateAndKill(*other);
            return;
        }
        // Only this projectile ends here; the one whose blast caught it carries on.
        if (other->IsInBlast(this))
        {
            DetonateAndKill(*this);
            return;
        }
    }
}

// Asks whether this projectile can be stopped or turned by the given defense, and changes nothing.
// Permissions come first, then allegiance and arc, and distance last. The defender may be null,
// but its owner may not.
bool Projectile::IsAffectedByProjectileDefense(Thing* defenderOwner, Vector2 defenderLocation, float radius,
                                               bool deflect, const Projectile* defender, float arc, float facing) const
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (defenderOwner == nullptr)
        return false;
    if (!mHasStarted && def.mInvulnerableToProjectileDefenseBeforeStart)
        return false;
    if (mPauseTimeRemaining > 0.0f && def.mInvulnerableToProjectileDefenseDuringPause)
        return false;
    // This exemption guards against blocking only, so a deflecting defense skips it. Otherwise one
    // of the two names or the layer must match the defender; with no defender, any filter that is
    // filled in is enough.
    if (!def.mCanBeProjectileDefenseDestroyed && !deflect)
    {
        const HashGuid defenderName = defender != nullptr ? defender->GetName() : HashGuid();
        const bool byName = !def.mCanBeProjectileDefenseDestroyedByName.empty() &&
                            (defender == nullptr || defenderName == def.mCanBeProjectileDefenseDestroyedByName);
        const bool byName2 = !def.mCanBeProjectileDefenseDestroyedByName2.empty() &&
                             (defender == nullptr || defenderName == def.mCanBeProjectileDefenseDestroyedByName2);
        const bool byLayer = !def.mCanBeProjectileDefenseDestroyedByLayer.empty() &&
                             (defender == nullptr ||
                              defender->mProjectileData.mDef.mCollisionLayer == def.mCanBeProjectileDefenseDestroyedByLayer);
        if (!byName && !byName2 && !byLayer)
            return false;
    }
    if (!def.mCheckUnitImpact && !HasDetonation())
        return false;
    const Unit* attacker = OwnerUnitOf(*this);
    const Unit* blocker = defenderOwner->cast<Unit>();
    // A projectile with no attacking unit is not of the same allegiance, so it is judged by
    // whether it affects enemies.
    const bool same = attacker != nullptr && attacker->IsSameAllegiance(blocker);
    if (same ? !AffectsFriends() : !AffectsEnemies())
        return false;
    // Once it has hit the defending owner, the defense no longer acts on it.
    if (std::find(mHitThings.begin(), mHitThings.end(), defenderOwner->mEntity.ToWord()) != mHitThings.end())
        return false;
    // An arc of 0 or less means defense all round. An arc of pi/2 covers pi/4 to either side of
    // the heading.
    if (arc > 0.0f)
    {
        if (def.mIgnoreCoverageAngles)
            return false;
        // A facing of -1 asks for the owner's angle; UpdateProjectileDefense passes the defending
        // projectile's own.
        const float heading = facing == -1.0f ? defenderOwner->GetAngle() : facing;
        if (AngleDifference(heading, AngleTo(defenderLocation, GetLocation())) > arc * 0.5f)
            return false;
    }
    if (defender != nullptr && defender->mProjectileData.mDef.mUseDetonationForProjectileDefense && defender->IsInBlast(this))
        return true;
    if (!mGeometry.has_value() || mGeometry->mPoints.empty())
        return Vector2LengthSquared(GetLocation() - defenderLocation) <= radius * radius;
    // Tested before the edges: deep inside a large outline the nearest edge can be 80 away while
    // the radius is 50, and that must still count.
    if (Polygon::ContainsPoint(mGeometry->mPoints, defenderLocation))
        return true;
    return Vector2LengthSquared(mGeometry->GetClosestEdgePoint(defenderLocation) - defenderLocation) <= radius * radius;
}

// The cooldown is read once per call, so one pass can block several projectiles. Only a block
// restarts it; a deflection does not. With a cooldown of 0.5, a block at time 10 keeps the defense
// idle until 10.5.
void Projectile::UpdateProjectileDefense()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    const World* world = World::Instance();
    const float now = world != nullptr ? world->mRealTime : 0.0f;
    if (def.mProjectileDefenseCooldown > 0.0f && now < mLastDefenseTime + def.mProjectileDefenseCooldown)
        return;
    if (def.mProjectileDefenseRadius <= 0.0f && !def.mUseDetonationForProjectileDefense)
        return;
    // With no owner, IsAffectedByProjectileDefense refuses every candidate, so the defense ends
    // with its owner.
    Thing* owner = Owner();
    for (Projectile* other : ProjectileManager::sReflectableProjectiles)
    {
        if (other == this || other->mDead ||
            !other->IsAffectedByProjectileDefense(owner, GetLocation(), def.mProjectileDefenseRadius,
                                                  def.mDeflectProjectiles, this, def.mProjectileDefenseAngle, GetAngle()))
            continue;
        if (!def.mDeflectProjectiles || other->mProjectileData.mDef.mDestroyOnReflect)
        {
            // Must be set before the kill, because SpawnProjectiles looks at this flag to refuse
            // whatever the blocked projectile would leave behind.
            if (def.mProjectileDefenseBlockSpawns)
                other->mBlockSpawns = true;
            if (owner != nullptr)
            {
                Weapon* weapon = GetLiveWeapon();
                ScriptManager::OnProjectileBlock(other->GetLocation(), other->Owner(), owner,
                                                 weapon != nullptr ? weapon->GetName() : HashGuid(), GetName(), 0.0f);
            }
            other->Kill(false);
            mLastDefenseTime = now;
            continue;
        }
        // When both centres coincide there is no direction to normalize, and Reflect is given the
        // zero vector.
        Vector2 away = other->GetLocation() - GetLocation();
        if (away != Vector2())
            away = Vector2Normalize(away);
        other->Reflect(owner, true, away);
    }
}

}  // namespace vel
