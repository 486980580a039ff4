#pragma once
// A combat effect (a status or damage-over-time a hit applies). Present so far: its fixed pool (256
// objects, one slot never handed out, a warning above 90 %), which the gameplay layer initialises
// when it is created and empties when the world exits, and the values of an active effect that
// the thing components and the scripts' triggers read: its kind, the bonuses it gives its unit
// (dodge, grip, reflection, immunity to force, an invulnerable coverage arc), the miss chance it
// gives its unit's attacks, its stack count, its values and time multiplier, and the thing it
// acts on. Applying, stacking and expiring effects come with combat; until then the
// values are whatever the creator sets, and the operations a hit asks of an effect are stand-ins
// (EffectLeastForm.cpp). Main thread only.
#include "Code/DataStructures/EffectData.h"
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Pool.h"

#include <cstdint>

namespace vel
{

class Projectile;

class Effect
{
public:
    using PoolType = Pool<Effect, 256, 90>;
    static PoolType sPool;

    // Initialises the pool; a second call does nothing.
    static void InitPool();
    // Logs the pool's usage and cleans it up.
    static void ClearPool();

    HashGuid GetName() const { return mName; }
    int32_t GetStackCount() const { return mStackCount; }
    EffectType GetType() const { return mType; }

    // Deals this effect's damage to its unit; `consumed` when a trigger used the effect up.
    void DealDamage(bool consumed);
    // Creates the record's "ConsumedFx" animation on the unit when the unit exists.
    void SpawnConsumedFx();
    // The projectile-defense test against one projectile; true when it reflected the projectile.
    bool TryBlockProjectile(Projectile* projectile);

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    HashGuid mName;
    EffectType mType = EffectType::UNKNOWN;
    int32_t mStackCount = 1;
    float mDodgeBonus = 0.0f;
    // Added to the dodge chance of whoever the effect's unit attacks.
    float mMissChance = 0.0f;
    // A grip effect adds its bonus when that is above 0, else multiplies by its multiplier.
    float mGripBonus = 0.0f;
    float mGripMultiplier = 1.0f;
    float mReflectionBonus = 0.0f;
    bool mImmuneToForce = false;
    // Radians; the full width of the arc an invulnerability effect covers.
    float mInvulnerableCoverage = 0.0f;
    float mModifier = 0.0f;
    float mAmount = 0.0f;
    float mDuration = 0.0f;
    float mTriggerDamage = 0.0f;
    float mElapsedTimeMultiplier = 1.0f;
    bool mIsVulnerabilityEffect = false;
    // The id of the thing the effect acts on; -1 for none.
    int32_t mThingId = -1;
    // Seconds until the effect expires.
    float mTimeRemaining = 0.0f;
    // The effect's copy of its record: units read its speed, rotation, collision and defence
    // settings from it.
    EffectData mData;
};

template <>
struct PoolName<Effect>
{
    static constexpr const char* kName = "Effect";
};

}  // namespace vel
