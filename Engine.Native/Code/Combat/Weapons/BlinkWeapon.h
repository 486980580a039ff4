#pragma once
// A blink weapon: moves its owner along a straight line to a destination, eased over a duration,
// and can drop projectiles at its origin, along its path (every so much distance) and at its end.
// Fire only plans the blink (start, a free landing point, duration); Update glides the owner there
// without collision and EndBlink finishes it (movement reactions along the path, the end
// projectiles of a delayed endpoint, the post-blink animation, "OnBlinkFinished"). A blink of zero
// duration finishes in PostFire of the same fire. Firing a blink ends the other blink weapons of
// the owner (running ones, and idle ones that need no charge), and while the owner may not fire
// EndBlink runs every update.
// Objects live in a fixed pool (32 objects, one slot never handed out, a warning above 90 %), which
// the gameplay layer initialises when it is created and empties when the world exits. Main thread
// only.
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Helpers/Pool.h"

#include <cstdint>

namespace vel
{

class BlinkWeapon : public Weapon
{
public:
    static constexpr uint32_t kType = 0x22;
    // The landing search: points toward the far end and back, turned by up to 10 degrees.
    static constexpr int32_t kLandingSearchSteps = 10;
    static constexpr float kLandingSearchAngle = 0.17453292f;

    using PoolType = Pool<BlinkWeapon, 32, 90>;
    static PoolType sPool;

    BlinkWeapon() : Weapon(kType) {}

    // Initialises the pool; a second call does nothing.
    static void InitPool();
    // Logs the pool's usage and cleans it up.
    static void ClearPool();
    // A pooled weapon bound to the record and owner; null when the pool is exhausted or the owner
    // is missing (the object then goes back).
    static BlinkWeapon* Create(WeaponData* data, Unit* owner);

    bool CanFire() override;
    void Update(float dt) override;
    void ReleaseToPool(bool flag) override;
    void Reset() override;
    bool Fire(FireRequest& request) override;
    void PostFire(float dt) override;

    // Where a blink fired with the request would end, before the landing check. A target location
    // that is not finite keeps the owner where it is.
    Vector2 GetBlinkDestination(const Unit* owner, const FireRequest& request) const;
    void EndBlink(bool interrupted);
    void FinishBlink(Vector2 from, float angle, bool interrupted);
    // Fires the weapon's projectiles at the location in a fan around the angle; the count spawned
    // (0 without projectile data).
    int32_t SpawnProjectiles(Vector2 location, float angle, const FireRequest& request);
    bool IsBlinking() const { return mBlinkTimeRemaining > 0.0f; }

    bool mEndpointDetonated = false;
    float mBlinkAngle = 0.0f;
    float mBlinkDuration = 0.0f;
    float mBlinkTimeRemaining = 0.0f;
    float mDetonateIntervalTimer = 0.0f;
    float mDetonateInterval = 0.0f;
    Vector2 mBlinkStart;
    Vector2 mBlinkEnd;

private:
    // The landing point: dest when the owner fits there, else a free point found near it with the
    // shortfall pushed on with collision. False when a running blink cannot land anywhere.
    bool PlanLanding(Unit& owner, Vector2 start, Vector2& destination, float angle, const FireRequest& request);
};

template <>
struct PoolName<BlinkWeapon>
{
    static constexpr const char* kName = "BlinkWeapon";
};

}  // namespace vel
