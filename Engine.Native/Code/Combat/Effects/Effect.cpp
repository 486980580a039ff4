/*
 * Runs a timed effect on a unit, from a pooled object that is reused. Create fetches and
 * initialises it, Apply ties it to a unit and makes its changes there, Update counts the time down
 * by type and answers true once the effect has ended, Clear takes the changes back and Release
 * returns the object to the pool. The unit and the attacker are kept as ids and looked up again at
 * each use, so either may vanish in between. mTimer and mAccumulator mean different things per
 * effect type, as Init sets them. Time multipliers are shared with the unit's other effects, so
 * changes to them go through ReplaceTimeFactor.
 */
#include "Code/Combat/Effects/Effect.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Audio/SoundCue.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/FlashState.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace vel
{

namespace
{
const char* EffectPoolItemName(const Effect* effect)
{
    return effect->mData.mName.c_str();
}

constexpr uint32_t kEffectFlashColor = 0xFFFFFFFFu;
constexpr float kEffectRapidFlashRate = 8.0f;
constexpr float kEffectSlowFlashRate = 4.0f;
constexpr float kEffectFlashMax = 0.8f;
// A rapid flash stops once the time is back above this.
constexpr float kEffectRapidFlashResetTime = 1.0f;

// The pointer counts only while the animation still carries the entity remembered when it was
// taken and that entity lives. An animation object since given another entity is therefore treated
// as gone.
bool HeldIsAlive(const Effect::HeldAnimation& held)
{
    return held.mAnimation != nullptr && held.mAnimation->mEntity == held.mEntity &&
           EntityManager::IsAlive(held.mEntity);
}

void FlashWhite(Animation* animation, float rate, float seconds)
{
    FlashState flash;
    flash.Init();
    flash.mColor = Color(kEffectFlashColor);
    flash.mSpeed = rate;
    flash.mMinValue = 0.0f;
    flash.mMaxValue = kEffectFlashMax;
    flash.mRemaining = seconds;
    animation->Flash(flash);
}

float SlowEffectModifierOf(const Unit* unit)
{
    return unit->mUnitData->mDef.mSlowEffectModifier;
}

// A slowing factor softened (or hardened) by the unit's "SlowEffectModifier".
float ScaledSlowFactor(const Unit* unit, float factor)
{
    // The modifier scales the lost part of the speed: factor 0.4 with modifier 0.5 gives 1 - 0.6 *
    // 0.5 = 0.7. Modifier 1 leaves the factor alone, and 0 cancels the slow.
    return 1.0f - (1.0f - factor) * SlowEffectModifierOf(unit);
}

void FollowUnitTime(Unit* unit)
{
    if (unit->mAnimation != nullptr)
        unit->mAnimation->AttachTimeModifier(unit);
}
}  // namespace

Effect::PoolType Effect::sPool(false, &EffectPoolItemName);

void Effect::InitPool()
{
    if (!sPool.IsInitialised())
        sPool.Init();
}

void Effect::CleanUpPool()
{
    sPool.PrintStats();
    sPool.CleanUp();
}

void Effect::CheckPoolEmpty()
{
    // Whatever is still fetched here is an effect whose Release has not run.
    const unsigned long fetched = sPool.GetNumUsed();
    if (fetched > 0)
    {
        VEL_LOG(kLogError, "Effect mFetched %lu > 0.", fetched);
        VEL_CHECK(fetched == 0, "POOL.Count() == 0", nullptr, "Effect mFetched %lu > 0.", fetched);
    }
    sPool.PrintStats();
}

// Answers null before InitPool has run or when the pool hands out nothing, so callers must test
// the result.
Effect* Effect::Create(const EffectData& data, Weapon* sourceWeapon, float impactAngle)
{
    if (!sPool.IsInitialised())
        return nullptr;
    Effect* effect = sPool.Allocate();
    if (effect != nullptr)
        effect->Init(data, sourceWeapon, impactAngle);
    return effect;
}

// Wipes what the object's previous use left behind. mTimer, mAccumulator and mLastLocation are not
// touched here; Init sets them for the types whose updates read them.
void Effect::Reset()
{
    mExtraStacks = 0;
    mTimeRemaining = 0.0f;
    mSlowFlashing = false;
    mRapidFlashing = false;
    mForced = false;
    mCleared = false;
    mReleased = false;
    mUnitId = -1;
    mSourceWeapon = nullptr;
    mSourceId = -1;
    mSourceWeaponName = HashGuid();
    mElapsedTimeMultiplier = 1.0f;
    mFrozenBaseMultiplier = 1.0f;
    mLerpTimer = 0.0f;
    mFrontFx = {};
    mBackFx = {};
    // A sound left over from the previous use is stopped before its id is forgotten.
    if (mSoundId != 0)
        AudioManager::StopSound(mSoundId, true);
    mSoundId = 0;
}

void Effect::Init(const EffectData& data, Weapon* sourceWeapon, float impactAngle)
{
    Reset();
    mData = data;
    mSourceWeapon = sourceWeapon;
    if (sourceWeapon != nullptr)
    {
        // Name and owner id are copied so that they remain usable when the weapon itself no longer
        // counts as the source.
        mSourceWeaponName = sourceWeapon->GetName();
        mSourceId = sourceWeapon->mOwnerId;
    }
    const EffectData::Def& def = mData.mDef;
    switch (def.mType)
    {
    case EffectType::DAMAGE_OVER_TIME:
        // Seconds to the first damage; later ticks use mCooldown.
        mTimer = def.mInitialDelay != 0.0f ? def.mInitialDelay : def.mCooldown;
        mAccumulator = 0.0f;
        break;
    case EffectType::DAMAGE_OVER_DISTANCE:
        mTimer = def.mCooldown;
        // Damage gathered from movement so far.
        mAccumulator = 0.0f;
        mLastLocation = Vector2();
        break;
    case EffectType::DELAYED_KNOCKBACK:
        // For this type mAccumulator is the force to apply at the end and mTimer holds an angle,
        // not a time.
        mAccumulator = def.mAmount;
        mTimer = impactAngle;
        break;
    case EffectType::PROJECTILE_DEFENSE:
        // Zero lets the effect block from its first update.
        mTimer = 0.0f;
        break;
    default:
        break;
    }
}

Unit* Effect::GetUnit() const
{
    return mUnitId != -1 ? UnitManager::GetUnit(mUnitId) : nullptr;
}

// A weapon that is disposed, or that has another owner than at Init, no longer counts. Damage is
// then dealt without a weapon but still credited to the unit with mSourceId.
Weapon* Effect::GetSourceWeapon() const
{
    if (mSourceWeapon == nullptr || mSourceWeapon->IsDisposed() || mSourceWeapon->mOwnerId != mSourceId)
        return nullptr;
    return mSourceWeapon;
}

Animation* Effect::GetFrontFx() const
{
    return HeldIsAlive(mFrontFx) ? mFrontFx.mAnimation : nullptr;
}

Animation* Effect::GetBackFx() const
{
    return HeldIsAlive(mBackFx) ? mBackFx.mAnimation : nullptr;
}

// Only creates the animation; attaching it to the unit and holding it for a later stop is up to
// the caller. Null for an empty name or when the world layer has no manager.
Animation* Effect::CreateOnUnit(Unit* unit, HashGuid name) const
{
    AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    if (name.empty() || animations == nullptr)
        return nullptr;
    Animation* animation = animations->CreateAnimationOnThing(name, unit);
    // Takes off the time modifier the animation was created with, so it is not tied to the unit's
    // slowed time.
    if (animation != nullptr)
        Animation::ClearTimeModifier(animation);
    return animation;
}

void Effect::CreateAtUnit(Unit* unit, HashGuid name) const
{
    AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    // Placed where the unit stands now and not held, so the effect does not stop it later.
    if (!name.empty() && animations != nullptr)
        animations->CreateAnimationAtLocation(name, unit->GetLocation());
}

void Effect::StopHeld(HeldAnimation& held)
{
    // A stale holder is only emptied: stopping through it could hit an animation that now belongs
    // to something else.
    if (HeldIsAlive(held))
        Animation::Stop(held.mAnimation, false, false);
    held = {};
}

// Expects a freshly initialised effect: mElapsedTimeMultiplier must still be 1 so that
// ReplaceTimeFactor adds this effect's share instead of swapping out an older one.
void Effect::Apply(Unit* unit)
{
    if (unit == nullptr)
        return;
    const EffectData::Def& def = mData.mDef;
    mUnitId = unit->mId;
    mTimeRemaining = def.mDuration;
    if (def.mHaltOnStart && unit->mPhysics != nullptr)
        unit->mPhysics->Halt();
    if (!def.mEnableWeaponForDuration.empty())
    {
        if (Weapon* weapon = unit->mWeapons.GetWeapon(def.mEnableWeaponForDuration))
            weapon->GetWeaponData().mDef.mEnabled = true;
    }
    if (def.mElapsedTimeMultiplier != 1.0f)
    {
        float factor = def.mElapsedTimeMultiplier;
        // The unit's modifier applies to slows alone; a factor of 1.5 is used as it is.
        if (SlowEffectModifierOf(unit) != 1.0f && factor < 1.0f)
            factor = ScaledSlowFactor(unit, factor);
        ReplaceTimeFactor(unit, factor);
    }
    // The script may clear the effect during this call, which is why mCleared is tested before the
    // attached animations are made.
    ScriptManager::OnEffectApply(this, unit, false);
    unit->SetAnimation(def.mStartAnimation);
    CreateAtUnit(unit, def.mStartFx);
    if (!mCleared)
    {
        if (mBackFx.mAnimation == nullptr)
        {
            if (Animation* back = CreateOnUnit(unit, def.mBackFx))
            {
                unit->AttachAnimationBack(back);
                mBackFx = {back, back->mEntity};
            }
        }
        if (mFrontFx.mAnimation == nullptr)
        {
            if (Animation* front = CreateOnUnit(unit, def.mFrontFx))
            {
                unit->AttachAnimationFront(front);
                mFrontFx = {front, front->mEntity};
            }
        }
    }
    // Played through a temporary, because playing may rewrite the cue and `def` is const. The
    // answer is 0 when nothing plays, which Clear and Reset read as no sound.
    mSoundId = SoundCue(def.mSound).PlayOnThing(unit);
    switch (def.mType)
    {
    case EffectType::DAMAGE_OVER_DISTANCE:
        mLastLocation = unit->GetLocation();
        break;
    case EffectType::CHARM:
    {
        // The fraction says how far the charm ignores the unit's time multiplier. With 4 seconds
        // and m = 0.5, fraction 0 gives 2, fraction 0.5 gives 3 and fraction 1 gives the full 4.
        const float m = unit->mElapsedTimeMultiplier;
        unit->mStatus.SetCharmed(mTimeRemaining * (m + def.mTimeModifierFraction * (1.0f - m)), nullptr);
        break;
    }
    case EffectType::INVULNERABLE:
        ApplyInvulnerability(unit);
        break;
    default:
        break;
    }
}

void Effect::Reapply(const EffectData* data, Weapon* sourceWeapon, float impactAngle, bool suppressTrigger)
{
    // The source of the first application stays in charge; a new weapon is not taken over.
    static_cast<void>(sourceWeapon);
    const EffectData::Def& def = mData.mDef;
    if (def.mExtendDurationOnReapply)
    {
        mTimeRemaining = data != nullptr ? data->mDef.mDuration : def.mDuration;
        if (def.mInitialDelay != 0.0f)
            mTimeRemaining = def.mInitialDelay;
    }
    if (def.mType == EffectType::DAMAGE_OVER_TIME && def.mStacks)
    {
        // mExtraStacks counts beyond the first stack. With a limit of 3 it stops at 2, because 2 +
        // 1 >= 3; a limit of 0 or less means no limit.
        if (!(def.mMaxStacks > 0 && mExtraStacks + 1 >= GetMaxStacks()))
            ++mExtraStacks;
    }
    if (def.mType == EffectType::DELAYED_KNOCKBACK)
    {
        // The latest hit sets the angle, while the strongest force so far is kept.
        mTimer = impactAngle;
        mAccumulator = std::max(mAccumulator, def.mAmount);
    }
    Refresh(suppressTrigger);
}

void Effect::Refresh(bool suppressTrigger)
{
    Unit* unit = GetUnit();
    if (unit == nullptr)
        return;
    const EffectData::Def& def = mData.mDef;
    if (def.mElapsedTimeMultiplier != 1.0f && def.mStacks && (def.mMaxStacks < 1 || mExtraStacks + 1 < GetMaxStacks()))
    {
        ++mExtraStacks;
        // Stacks multiply: a factor of 0.8 on a unit with slow modifier 1 gives 0.8, then 0.64,
        // then 0.512.
        ReplaceTimeFactor(unit, mElapsedTimeMultiplier * ScaledSlowFactor(unit, def.mElapsedTimeMultiplier));
    }
    CreateAtUnit(unit, def.mReapplyFx);
    if (def.mType == EffectType::SPEED && def.mStacks && (def.mMaxStacks < 1 || mExtraStacks < GetMaxStacks()))
        ++mExtraStacks;
    if (def.mType == EffectType::CHARM)
    {
        const float m = unit->mElapsedTimeMultiplier;
        unit->mStatus.mCharmTime = mTimeRemaining * (m + def.mTimeModifierFraction * (1.0f - m));
    }
    // The last argument tells the script a renewal (true) from the first application (false, in
    // Apply).
    if (!suppressTrigger)
        ScriptManager::OnEffectApply(this, unit, true);
}

// The limit grows with other effects on the unit: a base of 5 and a boost of 2 with two uncleared
// effects of the named kind give 9. Without a unit the base limit holds.
int32_t Effect::GetMaxStacks() const
{
    const EffectData::Def& def = mData.mDef;
    const Unit* unit = GetUnit();
    if (unit == nullptr || def.mBoostMaxStacksByName.empty())
        return def.mMaxStacks;
    int32_t boosts = 0;
    for (const Effect* effect : unit->mStatus.mEffects)
        if (!effect->mCleared && effect->GetName() == def.mBoostMaxStacksByName)
            ++boosts;
    return def.mMaxStacks + def.mBoostMaxStacks * boosts;
}

// Tells whether running out of time renews the effect instead of ending it. Any one of the three
// settings is enough.
bool Effect::HasRefreshOnExpire() const
{
    const EffectData::Def& def = mData.mDef;
    const Unit* unit = GetUnit();
    const bool withEffect = unit != nullptr && !def.mRefreshOnExpireWithEffect.empty() &&
                            unit->mStatus.HasEffect(def.mRefreshOnExpireWithEffect);
    return withEffect || def.mRefreshOnExpireMultiplier > 0.0f || def.mRefreshOnExpireDeduction >= 1;
}

float Effect::GetRefreshMultiplier() const
{
    const EffectData::Def& def = mData.mDef;
    const Unit* unit = GetUnit();
    // The companion effect's multiplier wins over the general one while that effect is on the
    // unit.
    if (unit != nullptr && !def.mRefreshOnExpireWithEffect.empty() &&
        unit->mStatus.HasEffect(def.mRefreshOnExpireWithEffect))
        return def.mRefreshOnExpireWithEffectMultiplier;
    return def.mRefreshOnExpireMultiplier;
}

bool Effect::Update(float dt)
{
    switch (mData.mDef.mType)
    {
    case EffectType::DAMAGE_OVER_TIME:
        return UpdateDamageOverTime(dt);
    case EffectType::DAMAGE_OVER_DISTANCE:
        return UpdateDamageOverDistance(dt);
    case EffectType::DELAYED_KNOCKBACK:
        return UpdateDelayedKnockback(dt);
    default:
        return UpdateOther(dt);
    }
}

bool Effect::UpdateDamageOverTime(float dt)
{
    const EffectData::Def& def = mData.mDef;
    mTimeRemaining -= dt;
    UpdateExpiringFx();
    // Expiry is handled before the tick below, so a tick due in the step that ends the effect is
    // not dealt.
    if (mTimeRemaining < 0.0f)
    {
        Unit* unit = GetUnit();
        if (!HasRefreshOnExpire() || (unit != nullptr && unit->mDead))
        {
            if (def.mDamageOnExpire)
                DealDamage(false);
            Clear();
            return true;
        }
        const Animation* front = GetFrontFx();
        // The renewed effect goes back from the expiring look to the normal one. The new animation
        // is made first, so if that fails the old one stays.
        if (!mCleared && unit != nullptr && (front == nullptr || front->mName == def.mExpiringFrontFx))
        {
            if (Animation* fresh = CreateOnUnit(unit, def.mFrontFx))
            {
                if (front != nullptr)
                {
                    StopHeld(mFrontFx);
                    unit->StopFrontAttachedAnimationsNamed(def.mExpiringFrontFx, false);
                }
                unit->AttachAnimationFront(fresh);
                mFrontFx = {fresh, fresh->mEntity};
            }
        }
        if (def.mDamageOnExpire)
            DealDamage(false);
        // The product is cut to a whole number before the deduction: 5 extra stacks at 0.5 with a
        // deduction of 1 become 2 - 1 = 1, and the effect goes on. The next expiry gives 0 - 1 =
        // -1 and ends it.
        mExtraStacks = static_cast<int32_t>(static_cast<float>(mExtraStacks) * GetRefreshMultiplier()) -
                       def.mRefreshOnExpireDeduction;
        if (mExtraStacks < 1)
        {
            Clear();
            return true;
        }
        Refresh(false);
        // Set after Refresh, so the full duration stands whatever its script call did to the time.
        mTimeRemaining = def.mDuration;
        VEL_ASSERT_MSG(mTimeRemaining > kTickRateBudget, "Effect %s exceeded tick rate budget (limit 8/sec)",
                       GetName().c_str());
    }
    mTimer -= dt;
    if (mTimer <= 0.0f && !def.mDamageOnExpire)
    {
        DealDamage(false);
        // Adding the cooldown instead of setting it carries the overshoot on: with 0.5 and a timer
        // at -0.1 the next tick is due in 0.4, so the average rate holds. At most one tick is
        // dealt per update.
        mTimer += def.mCooldown;
    }
    return false;
}

bool Effect::UpdateDamageOverDistance(float dt)
{
    const EffectData::Def& def = mData.mDef;
    mTimeRemaining -= dt;
    UpdateExpiringFx();
    if (mTimeRemaining < 0.0f)
    {
        Clear();
        return true;
    }
    Unit* unit = GetUnit();
    mTimer -= dt;
    // dt must be above 0 because the speed checks divide by it.
    if (unit != nullptr && dt > 0.0f)
    {
        const Vector2 location = unit->GetLocation();
        float distance = Vector2Length(location - mLastLocation);
        // Limits what a sudden jump can add: with a cap of 500 and dt 0.02, a move of 30 counts as
        // 10.
        if (def.mSpeedCap > 0.0f && distance / dt > def.mSpeedCap)
            distance = def.mSpeedCap * dt;
        // Capped at mTriggerDamage, so walking on while waiting for the timer adds nothing. With
        // modifier 0.5 and a trigger of 20, moving 10 per step fills it in four steps.
        if (distance / dt > def.mMinSpeed)
            mAccumulator = std::min(def.mTriggerDamage, mAccumulator + distance * def.mModifier);
        // Updated even when the unit was too slow, so slow steps do not add up to one long move
        // later.
        mLastLocation = location;
    }
    if (mTimer <= 0.0f)
    {
        // Checked once per cooldown; a full accumulator waits for the timer, and a partly full one
        // is kept for the next check.
        if (mAccumulator >= def.mTriggerDamage && unit != nullptr)
        {
            DealDamageAmount(unit, mAccumulator, false);
            mAccumulator = 0.0f;
        }
        mTimer += def.mCooldown;
    }
    return false;
}

bool Effect::UpdateDelayedKnockback(float dt)
{
    const EffectData::Def& def = mData.mDef;
    mTimeRemaining -= dt;
    UpdateExpiringFx();
    // Nothing is done to the unit until the duration has run out; force and damage then land
    // together.
    if (mTimeRemaining >= 0.0f)
        return false;
    if (Unit* unit = GetUnit())
    {
        if (unit->mPhysics != nullptr)
        {
            unit->mPhysics->Halt();
            unit->mPhysics->ApplyUpwardForce(mAccumulator, false, FLT_MAX);
            ScriptManager::OnEffectDelayedKnockbackForce(this, unit, mAccumulator);
        }
        if (def.mTriggerDamage > 0.0f)
        {
            const Unit* attacker = mSourceId != -1 ? UnitManager::GetUnit(mSourceId) : nullptr;
            // The attacker's multiplier is applied here because DealDamageAmount passes its amount
            // on unchanged. An attacker that is gone counts as 1.
            const float multiplier = attacker != nullptr ? attacker->GetDamageOutputMultiplier() : 1.0f;
            DealDamageAmount(unit, def.mTriggerDamage * multiplier, false);
        }
    }
    Clear();
    return true;
}

bool Effect::UpdateOther(float dt)
{
    const EffectData::Def& def = mData.mDef;
    Unit* unit = GetUnit();
    float step = dt;
    if (unit != nullptr)
    {
        const UnitData::Def& unitDef = unit->mUnitData->mDef;
        // The modifier speeds up or slows down the effect's own clock: at 2, a 3 second stun is
        // over after 1.5 seconds. The disabling flags take precedence over the charm modifier.
        if (def.mDisableAttack || def.mDisableMove || def.mDisableRotate)
            step = dt * unitDef.mStunBreakModifier;
        else if (def.mType == EffectType::CHARM && unitDef.mCharmBreakModifier != 1.0f)
            step = dt * unitDef.mCharmBreakModifier;
    }
    mTimeRemaining -= step;
    if (unit != nullptr)
        UpdateExpiringMultiplier(unit, step);
    UpdateExpiringFx();
    if (mTimeRemaining < 0.0f)
    {
        if (!HasRefreshOnExpire())
        {
            // The effect may have been cleared before its time ran out, and Clear must not run
            // twice.
            EnsureCleared();
            return true;
        }
        mTimeRemaining = def.mDuration;
    }
    if (def.mType == EffectType::PROJECTILE_DEFENSE)
    {
        // The cooldown counts update steps, not seconds.
        if (mTimer > 0.0f)
            mTimer -= 1.0f;
        else
            DefendAgainstProjectiles();
    }
    return false;
}

// Eases a slow as it nears its end, from mElapsedTimeMultiplier towards mExpiringModifierFalloff.
// Effects that do not slow, or that have no threshold or falloff set, are left alone.
void Effect::UpdateExpiringMultiplier(Unit* unit, float step)
{
    const EffectData::Def& def = mData.mDef;
    const float threshold = def.mExpiringTimeThreshold;
    if (threshold <= 0.0f || mTimeRemaining > threshold || def.mExpiringModifierFalloff <= 0.0f ||
        def.mElapsedTimeMultiplier >= 1.0f)
        return;
    float factor = 0.0f;
    if (def.mLerpTime == 0.0f)
    {
        // mTimeRemaining + step is the time before this update, so the jump happens just once,
        // when the threshold is crossed. With threshold 1 and step 0.1, arriving at 0.95 changes
        // the factor; at 0.85 the earlier time was already below.
        if (mTimeRemaining + step <= threshold)
            return;
        factor = ScaledSlowFactor(unit, def.mExpiringModifierFalloff);
    }
    else
    {
        // Starts at 0, so the first update inside the threshold changes the factor at once; after
        // that a change comes about every mLerpTime seconds.
        mLerpTimer -= step;
        if (mLerpTimer >= 0.0f)
            return;
        mLerpTimer = def.mLerpTime;
        // From 0.2 towards 1.0 with threshold 2 and 1 second left: 0.2 + 0.5 * 0.8 = 0.6.
        const float value = def.mElapsedTimeMultiplier + (1.0f - mTimeRemaining / threshold) *
                                                             (def.mExpiringModifierFalloff - def.mElapsedTimeMultiplier);
        factor = ScaledSlowFactor(unit, value);
    }
    // Read before the replacement, since the script is given the factor that was in force until
    // now.
    const float old = mElapsedTimeMultiplier;
    ReplaceTimeFactor(unit, factor);
    ScriptManager::OnEffectStackDecrease(this, unit, old);
}

// The unit's multiplier holds the factors of its effects multiplied together; this swaps one
// factor and leaves the others in place.
void Effect::ReplaceTimeFactor(Unit* unit, float factor)
{
    if (mElapsedTimeMultiplier != 0.0f)
    {
        // A factor of 0 wipes out the product, so the base is saved while it can still be asked
        // for.
        if (factor == 0.0f)
            mFrozenBaseMultiplier = unit->mStatus.GetBaseElapsedTimeMultiplier();
        // Example: factors 0.5 and 0.8 make 0.4; changing the 0.5 to 0.25 gives 0.4 * 0.5 = 0.2,
        // which is 0.25 * 0.8.
        unit->mElapsedTimeMultiplier *= factor / mElapsedTimeMultiplier;
    }
    else
    {
        // A freeze cannot be divided out: rebuild from the base and the other effects' factors.
        float multiplier = mFrozenBaseMultiplier * factor;
        // The other effects' present factors are used, so changes they went through during the
        // freeze are counted.
        for (const Effect* other : unit->mStatus.mEffects)
            if (other != this && !other->mCleared)
                multiplier *= other->mElapsedTimeMultiplier;
        unit->mElapsedTimeMultiplier = multiplier;
    }
    // Stored last, because both branches depend on the old factor.
    mElapsedTimeMultiplier = factor;
    FollowUnitTime(unit);
}

void Effect::UpdateExpiringFx()
{
    const EffectData::Def& def = mData.mDef;
    if (mCleared)
    {
        StopHeld(mBackFx);
        StopHeld(mFrontFx);
        return;
    }
    // Forgets animations that have ended by themselves, so that the pointer tests below are
    // enough.
    if (!HeldIsAlive(mBackFx))
        mBackFx = {};
    if (!HeldIsAlive(mFrontFx))
        mFrontFx = {};
    const bool flashFront = def.mFlashFrontFxWhenExpiring;
    if (def.mExpiringRapidFlashThreshold > 0.0f && mTimeRemaining < def.mExpiringRapidFlashThreshold &&
        !mRapidFlashing)
    {
        // The flag makes the flash start once instead of anew in each update. It is set even when
        // no flash is shown.
        mRapidFlashing = true;
        if (mFrontFx.mAnimation != nullptr && flashFront)
            FlashWhite(mFrontFx.mAnimation, kEffectRapidFlashRate, def.mExpiringRapidFlashThreshold);
    }
    else if (mTimeRemaining >= kEffectRapidFlashResetTime && mRapidFlashing)
    {
        mRapidFlashing = false;
        if (mFrontFx.mAnimation != nullptr && flashFront)
            Animation::StopFlashing(mFrontFx.mAnimation);
    }
    Unit* unit = GetUnit();
    // The name test keeps the expiring animation from being made again in each update. The swap
    // comes before the slow flash, so that flash lands on the new animation.
    if (unit != nullptr && def.mExpiringTimeThreshold > 0.0f && mTimeRemaining < def.mExpiringTimeThreshold &&
        !def.mExpiringFrontFx.empty() &&
        (mFrontFx.mAnimation == nullptr || mFrontFx.mAnimation->mName != def.mExpiringFrontFx))
    {
        if (Animation* expiring = CreateOnUnit(unit, def.mExpiringFrontFx))
        {
            StopHeld(mFrontFx);
            mFrontFx = {expiring, expiring->mEntity};
        }
    }
    if (!flashFront)
        return;
    if (mTimeRemaining < def.mExpiringTimeThreshold && !mSlowFlashing)
    {
        mSlowFlashing = true;
        // The slow flash fills the time up to the rapid one: with thresholds 3 and 1 it runs for 2
        // seconds.
        if (mFrontFx.mAnimation != nullptr)
            FlashWhite(mFrontFx.mAnimation, kEffectSlowFlashRate,
                       def.mExpiringTimeThreshold - def.mExpiringRapidFlashThreshold);
    }
    else if (mTimeRemaining > def.mExpiringTimeThreshold && mSlowFlashing)
    {
        mSlowFlashing = false;
        if (mFrontFx.mAnimation != nullptr)
            Animation::StopFlashing(mFrontFx.mAnimation);
    }
}

// An mAmount of 5 with 3 stacks deals 15 before the attacker's multiplier. mModifier stands in
// when that product is 0, and an mStackAmount of -1 makes the damage independent of the stacks.
void Effect::DealDamage(bool consumed)
{
    const EffectData::Def& def = mData.mDef;
    const float stacks = static_cast<float>(GetStackCount());
    float amount = def.mAmount * stacks;
    if (amount == 0.0f)
        amount = def.mModifier * stacks;
    if (def.mStackAmount == -1.0f)
        amount = def.mAmount;
    const Unit* attacker = mSourceId != -1 ? UnitManager::GetUnit(mSourceId) : nullptr;
    if (attacker != nullptr)
        amount *= attacker->GetDamageOutputMultiplier();
    if (Unit* unit = GetUnit())
        DealDamageAmount(unit, amount, consumed);
}

void Effect::DealDamageAmount(Unit* unit, float amount, bool consumed)
{
    // Units without a life component take no damage. The attacker below may be null, when there
    // was no source or it is gone.
    if (unit->mLife == nullptr)
        return;
    Unit* attacker = mSourceId != -1 ? UnitManager::GetUnit(mSourceId) : nullptr;
    unit->mLife->Hit(amount, attacker, false, GetSourceWeapon(), nullptr, this, consumed ? 1 : 0, unit->GetLocation(),
                     0.0f, 0.0f);
}

void Effect::SpawnConsumedFx()
{
    if (Unit* unit = GetUnit())
    {
        // Attached but not held in mFrontFx, so it is not stopped through the holder when the
        // effect is cleared.
        if (Animation* consumed = CreateOnUnit(unit, mData.mDef.mConsumedFx))
            unit->AttachAnimationFront(consumed);
    }
}

void Effect::DefendAgainstProjectiles()
{
    const std::vector<Projectile*>& projectiles = ProjectileManager::sReflectableProjectiles;
    const float coverage = mData.mDef.mAngleCoverage;
    // With a partial arc each projectile is tried, because the nearest may lie outside it. A
    // coverage of 0 or a full circle tries the nearest alone.
    if (coverage > 0.0f && coverage < kTwoPi)
    {
        // Copied: a reflection or a kill may change the list.
        const std::vector<Projectile*> candidates = projectiles;
        for (Projectile* projectile : candidates)
            TryBlockProjectile(projectile);
        return;
    }
    const Unit* unit = GetUnit();
    if (unit == nullptr || projectiles.empty())
        return;
    const Vector2 location = unit->GetLocation();
    Projectile* nearest = nullptr;
    float nearestDistance = FLT_MAX;
    for (Projectile* projectile : projectiles)
    {
        // Squared lengths order the same way as lengths and save the square root.
        const float distance = Vector2LengthSquared(projectile->GetLocation() - location);
        if (nearest == nullptr || distance < nearestDistance)
        {
            nearest = projectile;
            nearestDistance = distance;
        }
    }
    TryBlockProjectile(nearest);
}

// True only for a reflected projectile; one that is blocked and killed answers false. A kill
// starts the cooldown, which refuses further projectiles in the same pass, while a reflection does
// not.
bool Effect::TryBlockProjectile(Projectile* projectile)
{
    Unit* unit = GetUnit();
    if (mTimer > 0.0f || projectile == nullptr || unit == nullptr)
        return false;
    const EffectData::Def& def = mData.mDef;
    const Vector2 location = unit->GetLocation();
    if (!projectile->IsAffectedByProjectileDefense(unit, location, def.mRange, def.mDeflect, projectile,
                                                   def.mAngleCoverage, unit->GetAngle() + def.mAngleCoverageOffset))
        return false;
    if (def.mDeflect && !projectile->mProjectileData.mDef.mDestroyOnReflect)
    {
        const Vector2 away = projectile->GetLocation() - location;
        // A projectile exactly on the unit has no direction to normalise, so the zero vector is
        // passed as it is.
        projectile->Reflect(unit, true, away == Vector2() ? away : Vector2Normalize(away));
        return true;
    }
    // Comes before the kill, while location and owner can still be read from the projectile.
    ScriptManager::OnProjectileBlock(projectile->GetLocation(), projectile->Owner(), unit, mSourceWeaponName,
                                     HashGuid(), 0.0f);
    projectile->Kill(false);
    // Counted in updates: a value of 3 lets three updates pass before the effect tries to block
    // again.
    mTimer = def.mCooldown;
    return false;
}

// UndoInvulnerability mirrors this branch by branch, so a change here needs its counterpart there.
void Effect::ApplyInvulnerability(Unit* unit)
{
    LifeComponent* life = unit->mLife;
    if (life == nullptr)
        return;
    const EffectData::Def& def = mData.mDef;
    if (def.mAngleCoverage > 0.0f && def.mAngleCoverage < kTwoPi)
    {
        // The life component keeps one summed arc and one summed offset, which cannot describe two
        // separate arcs.
        VEL_ASSERT_MSG(life->mInvulnerableCoverage <= 0.0f || life->mInvulnerableCoverage >= kTwoPi,
                       "Attempting to stack InvulnerableEffect wiht angle coverage. Current effect name %s",
                       GetName().c_str());
        life->mInvulnerableCoverage += def.mAngleCoverage;
        life->mCoverageOffset += def.mAngleCoverageOffset;
        return;
    }
    // A modifier of 0 turns the effect round: the unit loses its invulnerability for the duration
    // and Clear sets it again.
    if (def.mModifier == 0.0f)
        life->ClearInvulnerable();
    else if (unit->mUnitData->mDef.mPlayerControlled)
        ScriptManager::CallFunction("SetPlayerInvulnerable", GetName().c_str());
    else
        life->SetInvulnerable();
}

void Effect::UndoInvulnerability(Unit* unit)
{
    LifeComponent* life = unit->mLife;
    if (life == nullptr)
        return;
    const EffectData::Def& def = mData.mDef;
    if (def.mAngleCoverage > 0.0f && def.mAngleCoverage < kTwoPi)
    {
        life->mInvulnerableCoverage -= def.mAngleCoverage;
        life->mCoverageOffset -= def.mAngleCoverageOffset;
        return;
    }
    if (def.mModifier == 0.0f)
        life->SetInvulnerable();
    else if (unit->mUnitData->mDef.mPlayerControlled)
        ScriptManager::CallFunction("SetPlayerVulnerable", GetName().c_str());
    else
        life->ClearInvulnerable();
}

void Effect::SetTimeRemaining(float seconds)
{
    mTimeRemaining = seconds;
    // A charm has a second clock in the unit's status, which must follow with the same scaling as
    // in Apply.
    if (mData.mDef.mType != EffectType::CHARM)
        return;
    if (Unit* unit = GetUnit())
    {
        const float m = unit->mElapsedTimeMultiplier;
        unit->mStatus.mCharmTime = seconds * (m + mData.mDef.mTimeModifierFraction * (1.0f - m));
    }
}

void Effect::Clear()
{
    const EffectData::Def& def = mData.mDef;
    // Set first, so counts of live effects, such as the one in GetMaxStacks, leave this one out
    // from here on.
    mCleared = true;
    Unit* unit = GetUnit();
    if (unit != nullptr && !unit->mDead)
    {
        unit->SetAnimation(def.mClearAnimation);
        // Going back to factor 1 takes this effect's share out of the unit's multiplier; a dead
        // unit is left as it is.
        if (mElapsedTimeMultiplier != 1.0f)
            ReplaceTimeFactor(unit, 1.0f);
        if (def.mType == EffectType::CHARM)
            unit->mStatus.EndCharm();
        else if (def.mType == EffectType::INVULNERABLE)
            UndoInvulnerability(unit);
    }
    if (unit != nullptr)
    {
        if (!def.mEnableWeaponForDuration.empty())
        {
            if (Weapon* weapon = unit->mWeapons.GetWeapon(def.mEnableWeaponForDuration))
                weapon->mDisableOnNextFire = true;
        }
        CreateAtUnit(unit, def.mClearFx);
    }
    // Without a fade time the sound plays on and mSoundId stays set; Reset stops it when the
    // pooled object is next initialised.
    if (def.mStopSoundOnFinishFade > 0.0f && mSoundId != 0)
    {
        AudioManager::FadeOutSound(mSoundId, def.mStopSoundOnFinishFade);
        mSoundId = 0;
    }
    if (def.mHaltOnEnd && unit != nullptr && unit->mPhysics != nullptr)
        unit->mPhysics->Halt();
    if (unit != nullptr)
    {
        unit->StopBackAttachedAnimationsNamed(def.mBackFx, false);
        unit->StopFrontAttachedAnimationsNamed(def.mFrontFx, false);
    }
    StopHeld(mBackFx);
    StopHeld(mFrontFx);
    // Runs while mSourceWeapon is still set, so it must stay ahead of the line that drops it. The
    // unit passed may be null.
    ScriptManager::OnEffectCleared(this, unit);
    mSourceWeapon = nullptr;
}

// Clear has no guard of its own: a second run would replay the clear animation and take a partial
// invulnerability arc off twice.
void Effect::EnsureCleared()
{
    if (!mCleared)
        Clear();
}

void Effect::Release()
{
    // A second call must not hand the same object to the pool twice; Reset lowers the flag when
    // the object is used again. Nothing on the unit is undone here, so Clear has to come first.
    if (mReleased)
        return;
    mReleased = true;
    mUnitId = -1;
    sPool.Free(this);
}

}  // namespace vel
