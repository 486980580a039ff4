#pragma once
// A projectile of the kind Projectile. Present so far: the type its pool holds (217 objects, a
// warning above 80 %, owned by the projectile manager), a Thing of mask 0x211, and the values the
// life component reads of a projectile that hits: its data record (not owned; null reads as a
// record of defaults), its owner, its bonus damage, its volley number and whether its hit effect
// is suppressed, and the flight state the scripts' triggers report (its weapon, wave, fuse, jumps,
// growth and flags), which its creator or a test sets. Flight and hits come with combat.
#include "Code/Helpers/Pool.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingHandle.h"

#include <cstdint>

namespace vel
{

class ProjectileData;
class Weapon;

class Projectile : public Thing
{
public:
    static constexpr uint32_t kType = 0x211;

    explicit Projectile(uint32_t type = kType) : Thing(type) {}

    // The thing that fired it; null once that thing is gone. (The fall-back to the owner's spawner
    // comes with combat.)
    Thing* Owner() const { return mOwner.Get(); }
    // Its data's flags, false without data.
    bool IgnoresCoverage() const;
    bool IgnoresCoverageSideOffset() const;
    bool RoundsDamageDown() const;
    bool CanHitWithoutDamage() const;
    bool IsUndodgeable() const;
    bool IsArmed() const { return mArmed; }
    // The projectile's own reflected fields by name, the projectile part of Thing::GetFieldByName
    // (which a projectile's callers use to reach the thing's fields too); type None for any other
    // name.
    PropertyInfo GetFieldByName(const char* name);

    ProjectileData* mProjectileData = nullptr;
    ThingHandle mOwner;
    float mBonusDamage = 0.0f;
    // -1: not part of a volley.
    int32_t mVolley = -1;
    bool mSuppressHitFx = false;

    // The weapon that fired it; null for one spawned otherwise. Not owned.
    Weapon* mWeapon = nullptr;
    // The owner's name when it was fired, kept after the owner is gone.
    HashGuid mOwnerName;
    // The wave of its volley; negative for a bonus wave.
    int32_t mWaveIndex = 0;
    // The projectile count the firing gun stored with it.
    float mMaxNumProjectiles = 0.0f;
    // Seconds left on the fuse and on the total fuse; detonations done so far.
    float mRemainingFuse = 0.0f;
    float mRemainingTotalFuse = 0.0f;
    int32_t mDetonations = 0;
    int32_t mJumpsRemaining = 0;
    // 0 to 1: how far its body has grown towards the data's MaxSize.
    float mSizeProgress = 0.0f;
    bool mHasImpact = false;
    bool mDetonated = false;
    bool mBlockSpawns = false;
    bool mArmed = false;
    bool mFireEndProjectile = false;
    bool mDeflected = false;
    bool mBlinkWeaponActive = false;
    bool mReturningToOwner = false;
};

template <>
struct PoolName<Projectile>
{
    static constexpr const char* kName = "Projectile";
};

}  // namespace vel
