/*
 * Resolves a shot at launch instead of flying: Launch picks a point and either detonates there at
 * once, when there is no fuse, or lets ResolveHit strike the requested target and its jump
 * targets. Update then runs what remains, which is the fuse, the blast and the animation, until
 * the projectile dies. The two fuse counters separate the time to the next detonation from the
 * total lifetime.
 */
#include "Code/Combat/Projectiles/InstantProjectile.h"

#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/Debug/Assert.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/Random.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"

#include <cmath>

namespace vel
{

namespace
{
constexpr const char* kInstantOwner = "Engine.Native/Code/Combat/Projectiles/InstantProjectile";
constexpr float kInstantFullTurn = 6.2831855f;
}  // namespace

void InstantProjectile::Launch(Entity entity, Weapon* weapon, Vector2 location, const FireRequest& request,
                               HashGuid groupName, Thing* spawner, int32_t fireIndex, int32_t volley)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    Vector2 point = location;
    // Without mUseStartLocation the point is the spawner's place, else the requested target
    // location, else the fire origin. A zero target location counts as none given.
    if (!def.mUseStartLocation)
    {
        if (spawner != nullptr)
        {
            point = spawner->GetLocation();
        }
        else
        {
            point = request.GetTargetLocation();
            if (point == Vector2())
            {
                Thing* owner = weapon != nullptr ? static_cast<Thing*>(weapon->Owner()) : World::FindThing(request.OwnerId);
                point = request.GetFireOrigin(owner, weapon);
            }
        }
    }
    if (def.mSpawnRadius != 0.0f)
    {
        // The draws keep their order: the angle, the plain radius, then the two Gaussian ones.
        const float angle = RandomFloat(kInstantFullTurn);
        float radius = RandomFloat(1.0f) * def.mSpawnRadius;
        if (def.mGaussianSpawnDistribution)
        {
            const float u1 = RandomFloat(1.0f);
            const float u2 = RandomFloat(1.0f);
            // The gap between two uniform draws favours small values, so points crowd toward the
            // centre, with a mean of a third of the radius instead of half. Draws of 0.2 and 0.9
            // with a radius of 100 give 70.
            radius = std::fabs(u2 - u1) * def.mSpawnRadius;
        }
        point = PointAtAngle(point, angle, radius);
    }
    Projectile::Launch(entity, weapon, point, request, groupName, fireIndex, volley);
    if (!(def.mFuse > 0.0f))
    {
        Detonate();
        return;
    }
    // Passes the original location, not the scattered point, so the reflection test sees the angle
    // from where the shot was fired.
    ResolveHit(location, request);
}

// The tests run from sight line to reflection to dodge, and the first that fails ends the hit with
// no jumps. Any penetration count above 0 skips the sight test, and projectiles that detonate
// repeatedly make no direct hit here.
void InstantProjectile::ResolveHit(Vector2 location, const FireRequest& request)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    Thing* target = request.Target.Get();
    if (target == nullptr)
        return;
    Thing* owner = Owner();
    VEL_CHECK(owner != nullptr, "owner", kInstantOwner, "weapon fired by an unknown unit");
    if (def.mNumPenetrations <= 0 &&
        (owner == nullptr || !owner->HasLineOfSightToThing(target, false, 0.0f, kInstantSightWidth)))
        return;
    if (!def.mCheckUnitImpact || target->GetZLocation() > def.mMaxVictimZ || def.mMultiDetonate)
        return;
    if (ReflectsProjectile(target, AngleTo(location, request.GetTargetLocation())))
        return;
    if (target->mLife != nullptr && target->mLife->RollDodge(this))
    {
        CheckImmunity(target->mEntity);
        ScriptManager::OnDodge(target, this);
        return;
    }
    Impact(target);
    // The loop does not lower the counter itself; it ends when the calls inside have used it up or
    // no further target is found. The location follows each victim after its impact.
    while (mJumpsRemaining > 0)
    {
        Thing* next = FindJumpTarget(Vector2());
        if (next == nullptr)
            return;
        Impact(next);
        mLocation = next->GetLocation();
    }
}

// Returns true after each Die, and otherwise false until a finished detonation hands over the
// result of UpdateBlast.
bool InstantProjectile::Update(float dt)
{
    const ProjectileData::Def& def = mProjectileData.mDef;
    if (mDeathRequested)
    {
        Die(nullptr);
        return true;
    }
    dt = StepForTimeModifier(dt);
    if (WaitForStartAndPause(dt, false, false))
        return false;
    if (mBlastModifierRate > 0.0f)
    {
        // Moves toward the target modifier at a fixed rate; on arrival the rate becomes 0, which
        // switches this block off.
        mBlastRadiusModifier = MoveTowards(mBlastRadiusModifier, mBlastModifierTarget, mBlastModifierRate * dt);
        if (mBlastRadiusModifier == mBlastModifierTarget)
            mBlastModifierRate = 0.0f;
        ApplyAnimationRadius();
    }
    if (!mVisible && !def.mDrawDuringPause && (!mDetonated || !def.mHideGraphicOnDetonate))
    {
        mVisible = true;
        UpdateDrawGrid();
    }
    UpdateMainAnimation(dt);
    if (mDetonated)
    {
        const bool blastDone = UpdateBlast(dt);
        // Once detonating is done, the fuses below no longer count and the blast alone decides the
        // end.
        if (IsDoneDetonating())
            return blastDone;
    }
    mFuseRemaining -= dt;
    if (mFuseRemaining <= 0.0f)
    {
        Detonate();
        if (def.mMultiDetonate)
        {
            // Keeps the overshoot: a fuse of 0.5 that ran to -0.02 restarts at 0.48, so repeated
            // detonations do not drift.
            mFuseRemaining += def.mFuse;
        }
        else
        {
            // A single detonation stays alive until its blast has finished, so later updates can
            // still run it.
            if (!IsBlastFinished())
                return false;
            Die(nullptr);
            return true;
        }
    }
    mTotalFuseRemaining -= dt;
    if (mTotalFuseRemaining <= 0.0f)
    {
        Die(nullptr);
        return true;
    }
    return false;
}

}  // namespace vel
