// The arc's own step: no tick budget and none of the straight flight's vacuum, expiry flash or
// return timers; the sweep replaces the move along a heading.
#include "Code/Combat/Projectiles/ArcProjectile.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"

#include <cmath>

namespace vel
{

// The base launch runs first because the arc settings are read from mProjectileData afterwards.
// The range is set here only when the record has a maximum range; otherwise this method leaves
// mRange alone.
void ArcProjectile::Launch(Entity entity, Weapon* weapon, Vector2 location, const FireRequest& request,
                           HashGuid groupName, int32_t fireIndex, int32_t volley)
{
    Projectile::Launch(entity, weapon, location, request, groupName, fireIndex, volley);
    const ProjectileData::Def& def = mProjectileData.mDef;
    mArcAngle = def.mArcStart;
    if (def.mMaxRange > 0.0f)
    {
        mRange = def.mMinRange;
        mRangeSqrd = mRange * mRange;
    }
}

// True tells the caller that the projectile is finished; false keeps it for another step. The
// order matters: death requests come before the wait, and the fuse before the sweep.
bool ArcProjectile::Update(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mDieWithOwner)
    {
        const Thing* owner = Owner();
        if (owner == nullptr || owner->mDead)
            Kill(false);
    }
    if (mDeathRequested)
    {
        Die(nullptr);
        return true;
    }
    // Everything below, fuse and sweep included, runs on this modified step, not on the caller's
    // dt.
    dt = StepForTimeModifier(dt);
    if (WaitForStartAndPause(dt, true, false))
        return false;
    if (!mVisible && !def.mDrawDuringPause && (!mDetonated || !def.mHideGraphicOnDetonate))
    {
        mVisible = true;
        UpdateDrawGrid();
    }
    UpdateProjectileDefense();
    UpdateMainAnimation(dt);
    if (mDetonated)
    {
        const bool blastDone = UpdateBlast(dt);
        // A detonated arc whose blast is not done falls through, so it goes on sweeping and
        // colliding.
        if (IsDoneDetonating())
            return blastDone;
    }
    const float fuse = mProjectileData.GetFuse();
    if (def.mMaxRange > 0.0f && fuse > 0.0f)
    {
        // The range grows linearly with the spent fuse: with range 100 to 300, a fuse of 2 and 1.5
        // remaining, it is 100 + 0.25 * 200 = 150. The fuse is reduced only afterwards, so the
        // range lags by one step.
        mRange = def.mMinRange + (fuse - mFuseRemaining) / fuse * (def.mMaxRange - def.mMinRange);
        mRangeSqrd = mRange * mRange;
    }
    mFuseRemaining -= dt;
    if (mFuseRemaining <= 0.0f)
    {
        if (!def.mCheckProjectileImpact)
            Detonate();
        if (!def.mMultiDetonate)
        {
            // Until the blast finishes, the step ends here, before the move and the collision
            // test.
            if (!IsBlastFinished())
                return false;
            Die(nullptr);
            return true;
        }
        // Adding the fuse instead of assigning it carries the overshoot over: -0.01 with a fuse of
        // 0.5 becomes 0.49.
        mFuseRemaining += fuse;
    }
    if (Move(dt))
    {
        Die(nullptr);
        return true;
    }
    Thing* hitThing = nullptr;
    if (CheckCollisions(hitThing))
        return false;
    // A hit part way through the sweep is passed over: the arc reaches its end first.
    if (hitThing != nullptr ? mArcAngle != def.mArcEnd : !IsBlastFinished())
        return false;
    Die(hitThing);
    return true;
}

// Returns true when the flight must end: an attached arc has lost its owner, or a returning one no
// longer gets nearer to it.
bool ArcProjectile::Move(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    // mSpeed is in degrees per second: 90 over 0.1 s turns 9 degrees, about 0.157 radians. Its
    // sign is dropped, since mArcEnd decides the direction. No sweep happens until the clock has
    // passed the spawn time.
    if (World::CurrentTime() > mSpawnTime)
        mArcAngle = MoveTowards(mArcAngle, def.mArcEnd, dt * std::fabs(def.mSpeed) * kPi / 180.0f);
    Thing* owner = Owner();
    if (def.mAttachToOwner && IsAttached())
    {
        if (owner == nullptr)
            return true;
        SetLocation(owner->GetLocation());
        SetAngle(WrapAngle(owner->GetAngle() + mArcAngle));
        UpdateDrawGrid();
        return false;
    }
    CheckProjectileImpacts();
    if (owner != nullptr && IsReturningToOwner())
    {
        const Vector2 location = GetLocation();
        SetAngle(AngleTo(location, owner->GetLocation()));
        const Vector2 goal = location + mDirection * (def.mReturnToOwnerSpeed * dt);
        const float before = Vector2Length(owner->GetLocation() - location);
        const float after = Vector2Length(owner->GetLocation() - goal);
        // A step of 60 towards an owner 100 away leaves 40, so it is taken; from 20 away it would
        // overshoot to 40, so the flight ends. The owner's animation flag skips this test.
        if (owner->IsAnimationFlagSet() || (before != 0.0f && before > after))
            return MoveInSteps(location, goal);
        return true;
    }
    const float angle = mSpawnAngle + mArcAngle;
    // Positive angles lead towards smaller y, and mArcScaleY flattens the circle: range 100 at 90
    // degrees with scale 0.5 gives (0, -50).
    const Vector2 offset(mRange * std::cos(angle), -mRange * std::sin(angle) * def.mArcScaleY);
    // With mUseStartLocation the centre follows the owner's current location, falling back to the
    // spawn point once the owner is gone.
    const Vector2 centre = def.mUseStartLocation && owner != nullptr ? owner->GetLocation() : mSpawnLocation;
    const Vector2 location = centre + offset;
    SetLocation(location);
    SetAngle(AngleTo(mSpawnLocation, location));
    UpdateDrawGrid();
    return false;
}

void ArcProjectile::UpdateProjectileDefense()
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (def.mProjectileDefenseRadius <= 0.0f)
        return;
    Thing* owner = Owner();
    for (Projectile* other : ProjectileManager::sReflectableProjectiles)
    {
        if (other->mDead ||
            !other->IsAffectedByProjectileDefense(owner, mSpawnLocation, def.mProjectileDefenseRadius,
                                                  def.mDeflectProjectiles, this, def.mProjectileDefenseAngle, GetAngle()))
            continue;
        if (!def.mDeflectProjectiles || other->mProjectileData.mDef.mDestroyOnReflect)
        {
            // Set before the kill, so that the flag is already in place when the projectile dies.
            if (def.mProjectileDefenseBlockSpawns)
                other->mBlockSpawns = true;
            if (owner != nullptr)
            {
                Weapon* weapon = GetLiveWeapon();
                ScriptManager::OnProjectileBlock(other->GetLocation(), other->Owner(), owner,
                                                 weapon != nullptr ? weapon->GetName() : HashGuid(), GetName(), 0.0f);
            }
            other->Kill(false);
            continue;
        }
        Vector2 away = other->GetLocation() - GetLocation();
        // Coinciding locations give a zero vector, which has no direction to normalise, so it is
        // passed on as it is.
        if (away != Vector2())
            away = Vector2Normalize(away);
        other->Reflect(owner, true, away);
    }
}

// Gives the record's fixed angle in radians, not the current mArcAngle.
float ArcProjectile::GetStartArcAngle() const
{
    return mProjectileData.mDef.mArcStart;
}

float ArcProjectile::GetTargetArcAngle() const
{
    return mProjectileData.mDef.mArcEnd;
}

}  // namespace vel
