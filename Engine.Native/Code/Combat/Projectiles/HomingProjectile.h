#pragma once
// A projectile that flies like the base one but turns toward a unit it has chosen (mask 0x1211):
// its turn rate may build up to the data's MaxAdjustRate (plus the bonus of a friendly zone around
// it and its target), and it picks a new target when the old one is lost, after a reflection (then
// among its new owner's allies) and between jumps. Pool: 108 objects, a warning above 80 %, owned
// by the projectile manager.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Helpers/Pool.h"

namespace vel
{

class Unit;

class HomingProjectile : public Projectile
{
public:
    static constexpr uint32_t kType = 0x1211;
    // The width of the sight line from a reflecting owner to an ally it may send the projectile to.
    static constexpr float kAllySightWidth = 12.0f;

    HomingProjectile() : Projectile(kType) {}

    void Defaults() override;
    bool Reflect(Thing* reflector, bool playEffects, Vector2 direction) override;
    // The base jump target when it is a unit, which also becomes the homing target; else none.
    Thing* FindJumpTarget(Vector2 direction) override;
    // Steers while jumps remain, then moves along the facing as the base does.
    bool Move(float dt) override;

    bool NeedsRetarget() const;
    // Turns the facing toward the target by at most the turn rate's step; speed is untouched.
    void SteerToward(Unit* target, float dt);
    // Radians per second: the data's MaxAdjustRate plus GetAdjustRateBonus.
    float GetMaxAdjustRate() const;
    float GetAdjustRateBonus() const;
    // The nearest unit of the owner's side (the owner excluded) that the owner can see; null when
    // none.
    Unit* FindClosestAllyOfOwner(Thing* owner) const;

    // The unit it steers toward; -1 for none.
    int32_t mTargetId = -1;
    // Radians per second.
    float mAdjustRate = 0.0f;
    // Pick a new target at the next move.
    bool mRetarget = false;
};

template <>
struct PoolName<HomingProjectile>
{
    static constexpr const char* kName = "HomingProjectile";
};

}  // namespace vel
