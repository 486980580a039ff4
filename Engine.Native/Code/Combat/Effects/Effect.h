#pragma once
// Effect: one timed status effect on one unit (a slow, a stun, damage over time, a charm, an
// invulnerability, a projectile defence...). Effects live in a fixed pool of 256 objects (slot 0
// never handed out, a one-time warning above 90 %), constructed once and re-initialised by Init on
// every fetch. The unit's status creates an effect from its record, applies it, updates it once a
// step on the unit's effect clock and releases it after its clear; nothing else releases one.
//
// Times are seconds of the effect clock; angles read from the record are radians (the data gives
// degrees). The effect keeps a copy of its record (mData), so later edits of the shared record do
// not reach an effect already given. Pointers it keeps are not owned: its source weapon is used
// only while that weapon is live and still belongs to the thing that gave the effect, and its
// animations only while their entities live. Main thread only.
#include "Code/DataStructures/EffectData.h"
#include "Code/ECS/Entity.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Pool.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>

namespace vel
{

class Animation;
class Projectile;
class Unit;
class Weapon;

class Effect
{
public:
    using PoolType = Pool<Effect, 256, 90>;
    static PoolType sPool;
    // A refreshed damage-over-time effect must last longer than this (at most 8 ticks a second).
    static constexpr float kTickRateBudget = 0.12f;

    // An animation the effect holds on its unit, valid only while the entity it was made with lives.
    struct HeldAnimation
    {
        Animation* mAnimation = nullptr;
        Entity mEntity = Entity::Null();
    };

    // Initialises the pool; a second call does nothing.
    static void InitPool();
    // Logs the pool's usage and frees its storage.
    static void CleanUpPool();
    // Reports effects still fetched ("Effect mFetched %lu > 0."), then logs the usage.
    static void CheckPoolEmpty();

    // A fetched effect initialised from the record; null when the pool is exhausted.
    static Effect* Create(const EffectData& data, Weapon* sourceWeapon, float impactAngle);
    void Init(const EffectData& data, Weapon* sourceWeapon, float impactAngle);
    // Binds the effect to the unit and starts it.
    void Apply(Unit* unit);
    // The same effect was given again; `data` null re-uses the effect's own copy.
    void Reapply(const EffectData* data, Weapon* sourceWeapon, float impactAngle, bool suppressTrigger);
    void Refresh(bool suppressTrigger);
    // Advances the effect; true once it has finished and must be removed.
    bool Update(float dt);
    void SetTimeRemaining(float seconds);
    // Ends the effect: undoes what it did to its unit and stops its animations.
    void Clear();
    void EnsureCleared();
    // Back to the pool; only the unit's status calls it, after the clear.
    void Release();
    // Deals this effect's damage to its unit; `consumed` when a projectile used the effect up.
    void DealDamage(bool consumed);
    // Creates the record's "ConsumedFx" animation on the unit when the unit exists.
    void SpawnConsumedFx();
    // The projectile-defence test against one projectile; true when it reflected the projectile.
    bool TryBlockProjectile(Projectile* projectile);

    // The unit of mUnitId; null when it is gone.
    Unit* GetUnit() const;
    // The source weapon while it is live and still owned by mSourceId; else null.
    Weapon* GetSourceWeapon() const;
    HashGuid GetName() const { return mData.mName; }
    EffectType GetType() const { return mData.mDef.mType; }
    int32_t GetStackCount() const { return mExtraStacks + 1; }
    // "MaxStacks" raised by "BoostMaxStacks" per active effect of the unit named "BoostMaxStacksByName".
    int32_t GetMaxStacks() const;
    HashGuid GetSourceWeaponName() const { return mSourceWeaponName; }
    bool IsCleared() const { return mCleared; }
    bool IsReleased() const { return mReleased; }
    Animation* GetFrontFx() const;
    Animation* GetBackFx() const;

    int32_t mUnitId = -1;
    // The factor this effect has multiplied into its unit's elapsed-time multiplier.
    float mElapsedTimeMultiplier = 1.0f;
    float mTimeRemaining = 0.0f;
    EffectData mData;
    bool mReleased = true;
    // Given past the unit's immunities.
    bool mForced = false;
    bool mCleared = false;
    bool mSlowFlashing = false;
    bool mRapidFlashing = false;
    int32_t mExtraStacks = 0;
    float mLerpTimer = 0.0f;
    Weapon* mSourceWeapon = nullptr;
    HashGuid mSourceWeaponName;
    // The thing whose weapon or action gave the effect; -1 for none.
    int32_t mSourceId = -1;
    HeldAnimation mFrontFx;
    HeldAnimation mBackFx;
    int32_t mSoundId = 0;
    // Per kind: the tick timer, the distance check timer, the defence cooldown in steps, or the
    // impact angle of a delayed knockback.
    float mTimer = 0.0f;
    // Per kind: distance damage gathered, or the knock-up force.
    float mAccumulator = 0.0f;
    Vector2 mLastLocation;
    // The unit's multiplier without effects, taken when a factor of 0 froze it: a freeze cannot
    // be divided out again.
    float mFrozenBaseMultiplier = 1.0f;

private:
    void Reset();
    bool HasRefreshOnExpire() const;
    float GetRefreshMultiplier() const;
    bool UpdateDamageOverTime(float dt);
    bool UpdateDamageOverDistance(float dt);
    bool UpdateDelayedKnockback(float dt);
    bool UpdateOther(float dt);
    void UpdateExpiringMultiplier(Unit* unit, float step);
    void UpdateExpiringFx();
    void DefendAgainstProjectiles();
    void ApplyInvulnerability(Unit* unit);
    void UndoInvulnerability(Unit* unit);
    // Changes this effect's factor in the unit's multiplier to `factor`.
    void ReplaceTimeFactor(Unit* unit, float factor);
    void DealDamageAmount(Unit* unit, float amount, bool consumed);
    // Creates a named animation on the unit, not following time modifiers; null for none.
    Animation* CreateOnUnit(Unit* unit, HashGuid name) const;
    void CreateAtUnit(Unit* unit, HashGuid name) const;
    static void StopHeld(HeldAnimation& held);
};

template <>
struct PoolName<Effect>
{
    static constexpr const char* kName = "Effect";
};

}  // namespace vel
