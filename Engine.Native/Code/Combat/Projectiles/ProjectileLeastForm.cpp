// Stand-ins of the projectile's detonation, blast and death until the blast and spawning are
// built: a detonation counts, marks the projectile and restarts the blast, which reaches its full
// radius at once and hits its victims; the blast lasts the data's BlastDuration. Death raises
// OnProjectileDeath with no death effects or spawns. Detonate and Die report through
// Thing::sCallRecorder ("Detonate <id>", "Die <id>").
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Debug/LeastForm.h"
#include "Code/Script/ScriptManager.h"

#include <string>

namespace vel
{

void Projectile::Detonate()
{
    ReportLeastFormCall(sCallRecorder, "The projectile", "Detonate " + std::to_string(mId));
    const ProjectileData::Def& def = mProjectileData.mDef;
    ++mDetonationCount;
    mDetonated = true;
    if (!def.mRetainDetonationHitRecord)
        mBlastVictims.clear();
    mBlastRadius = def.mDamageRadius * mBlastRadiusModifier;
    mBlastTimeRemaining = def.mBlastDuration;
    if (mBlastRadius > 0.0f)
        HitBlastVictims();
}

bool Projectile::UpdateBlast(float dt)
{
    if (mBlastTimeRemaining > 0.0f)
    {
        mBlastTimeRemaining -= dt;
        if (mBlastRadius > 0.0f)
            HitBlastVictims();
    }
    if (!IsDoneDetonating() || !IsBlastFinished())
        return false;
    Die(nullptr);
    return true;
}

bool Projectile::IsBlastFinished() const
{
    return mBlastTimeRemaining <= 0.0f;
}

void Projectile::Die(Thing* hitThing)
{
    ReportLeastFormCall(sCallRecorder, "The projectile", "Die " + std::to_string(mId));
    ScriptManager::OnProjectileDeath(this, hitThing, hitThing != nullptr && hitThing->IsInvulnerable());
}

}  // namespace vel
