#pragma once
// A projectile of the kind Projectile. Present so far: the type its pool holds (217 objects, a
// warning above 80 %, owned by the projectile manager), a Thing of mask 0x211, and the values the
// life component reads of a projectile that hits: its data record (not owned; null reads as a
// record of defaults), its owner, its bonus damage, its volley number and whether its hit effect
// is suppressed. Flight and hits come with combat.
#include "Code/Helpers/Pool.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingHandle.h"

#include <cstdint>

namespace vel
{

class ProjectileData;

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

    ProjectileData* mProjectileData = nullptr;
    ThingHandle mOwner;
    float mBonusDamage = 0.0f;
    // -1: not part of a volley.
    int32_t mVolley = -1;
    bool mSuppressHitFx = false;
};

template <>
struct PoolName<Projectile>
{
    static constexpr const char* kName = "Projectile";
};

}  // namespace vel
