/*
 * Keeps what acts on one unit: its effects, the timers that disable moving, rotating and
 * attacking, and a charm that changes its allegiance for a time. Effects come in through
 * ApplyEffect or ApplyEffectForced, which refresh an effect of the same name if one is active, and
 * they run in Update. They leave in two steps: Update or a clear puts them into mPendingRemovals,
 * and FlushRemovals later erases and releases them, so the list does not shrink under a loop.
 * CanMove, CanRotate and CanAttack combine the timers with the flags of the listed effects. An
 * owner must be set before effects can be applied.
 */
#include "Code/Things/Units/UnitStatus.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Units/Unit.h"

#include <algorithm>

namespace vel
{

namespace
{
// The names ended by the last cancel; one buffer reused by every call.
std::vector<HashGuid> sCanceledEffectNames;

// This and the next two share one signature, so that IsBlockedByEffects can take any of them as
// its test.
bool DisablesMove(const Effect* effect)
{
    return effect->mData.mDef.mDisableMove;
}

bool DisablesRotate(const Effect* effect)
{
    return effect->mData.mDef.mDisableRotate;
}

bool DisablesAttack(const Effect* effect)
{
    return effect->mData.mDef.mDisableAttack;
}

// Wider than a full stop: any rotation multiplier other than 1 counts, even 1.5. A speed effect
// counts only at a modifier of 0, so a slow to 0.5 alone is no stun.
bool IsStun(const EffectData::Def& def)
{
    return (def.mType == EffectType::SPEED && def.mModifier == 0.0f) || def.mDisableAttack || def.mDisableMove ||
           def.mDisableRotate || def.mRotationMultiplier != 1.0f;
}

// Matches by name against the effects in the weapon's data, so it does not matter which weapon
// really applied the effect. No weapon means no match.
bool IsWeaponsOwnEffect(const Weapon* weapon, const Effect* effect)
{
    if (weapon == nullptr)
        return false;
    const std::vector<EffectData>& own = weapon->GetWeaponData().mDef.mEffects;
    return std::any_of(own.begin(), own.end(),
                       [effect](const EffectData& data) { return data.mName == effect->GetName(); });
}

// May end slightly below zero: 0.010 less 0.016 leaves -0.006 and then stays there. Readers
// therefore test for more than zero.
void RunDown(float& timer, float amount)
{
    if (timer > 0.0f)
        timer -= amount;
}
}  // namespace

UnitStatus::UnitStatus(Unit* owner) : mOwner(owner)
{
    EndCharm();
}

// The copy starts with no effects of its own; see CopyScalars.
UnitStatus::UnitStatus(const UnitStatus& other)
{
    CopyScalars(other);
}

UnitStatus& UnitStatus::operator=(const UnitStatus& other)
{
    if (this != &other)
        CopyScalars(other);
    return *this;
}

// Copies timers, flags, owner and saved player, but not mEffects, mPendingRemovals or the blocked
// names. FlushRemovals releases each effect a status lists, so two statuses sharing one would
// release it twice.
void UnitStatus::CopyScalars(const UnitStatus& other)
{
    mMoveDisableTime = other.mMoveDisableTime;
    mAttackDisableTime = other.mAttackDisableTime;
    mRotateDisableTime = other.mRotateDisableTime;
    mCharmTime = other.mCharmTime;
    mOwner = other.mOwner;
    mCharmSavedPlayer = other.mCharmSavedPlayer;
    mMoveDisableCancelable = other.mMoveDisableCancelable;
    mRotateDisableCancelable = other.mRotateDisableCancelable;
    mAttackDisableCancelable = other.mAttackDisableCancelable;
    mCharmed = other.mCharmed;
    mBlockAll = other.mBlockAll;
}

void UnitStatus::Init(Unit* owner)
{
    mOwner = owner;
    Reset(true);
}

// Also ends all effects and lifts all blocks. With resetAllegiance false, a running charm keeps
// its time and its player.
void UnitStatus::Reset(bool resetAllegiance)
{
    // -1 stands for a timer that is not running.
    mMoveDisableTime = -1.0f;
    mRotateDisableTime = -1.0f;
    mAttackDisableTime = -1.0f;
    if (resetAllegiance)
    {
        EndCharm();
        mCharmTime = 0.0f;
    }
    ClearAllEffects();
    // During Update this returns without doing anything, and the flush at the end of Update
    // removes the effects.
    FlushRemovals();
    // Lifted only after the clear, so an effect that a clear triggers is still refused while a
    // block holds.
    mBlockAll = false;
    mBlockedEffectNames.clear();
}

void UnitStatus::Update(float dt)
{
    // Scales the three disable timers only: at 2, a disable of one second lasts half a second.
    // Charm below runs on plain dt.
    const float stunBreak = mOwner != nullptr ? mOwner->mUnitData->mDef.mStunBreakModifier : 1.0f;
    RunDown(mMoveDisableTime, dt * stunBreak);
    RunDown(mRotateDisableTime, dt * stunBreak);
    RunDown(mAttackDisableTime, dt * stunBreak);
    if (mCharmed)
    {
        mCharmTime -= dt;
        if (mCharmTime <= 0.0f)
            EndCharm();
    }
    // While this is set FlushRemovals does nothing, so an effect that clears others, or resets the
    // status, cannot erase entries from the list being walked.
    mUpdating = true;
    const float m = mOwner != nullptr ? mOwner->mElapsedTimeMultiplier : 1.0f;
    // Indexed: effects applied during the pass are appended and updated in the same pass.
    for (size_t i = 0; i < mEffects.size(); ++i)
    {
        Effect* effect = mEffects[i];
        float step = dt;
        // Says how much of the unit's time scaling the effect follows. With dt 0.01 and m 0.5,
        // fraction 0 steps 0.02, fraction 0.5 steps about 0.0133 and fraction 1 keeps 0.01.
        const float fraction = effect->mData.mDef.mTimeModifierFraction;
        if (fraction < 1.0f)
        {
            // The unit's step already carries m: fraction 0 runs the effect on unscaled time.
            const float scale = m + fraction * (1.0f - m);
            // With m and fraction both 0 the scale is 0; the effect then keeps dt instead of
            // dividing by zero.
            if (scale > 0.0f)
                step = dt / scale;
        }
        const Unit* unit = effect->GetUnit();
        VEL_CHECK(unit == mOwner, "effect->GetUnit()->Id() == pOwner->Id()", nullptr, "Effect owner out of sync.");
        // An effect may have been ended already during its own update; the set still holds it
        // once, so it is released once.
        if (effect->Update(step))
            mPendingRemovals.insert(effect);
    }
    mUpdating = false;
    FlushRemovals();
}

// Null means that the effect was refused or could not be created. Blocks and immunities are tested
// before the lookup by name, so they also stop an active effect from being refreshed.
Effect* UnitStatus::ApplyEffect(const EffectData& data, Weapon* source, float impactAngle)
{
    if (mOwner == nullptr || mOwner->mDead)
        return nullptr;
    const UnitData::Def& owner = mOwner->mUnitData->mDef;
    const EffectData::Def& def = data.mDef;
    if (mBlockAll || owner.mBlockAllEffects || mBlockedEffectNames.contains(data.mName))
        return nullptr;
    // A duration of zero or less is refused here, though ApplyEffectForced lets it through.
    if ((owner.mImmuneToCharm && def.mType == EffectType::CHARM) || def.mDuration <= 0.0f)
        return nullptr;
    if ((owner.mImmuneToStun && IsStun(def)) || (owner.mImmuneToDoTs && def.mType == EffectType::DAMAGE_OVER_TIME))
        return nullptr;
    if (Effect* existing = GetEffect(data.mName))
    {
        existing->Reapply(&data, source, impactAngle, false);
        return existing;
    }
    return AddEffect(data, source, impactAngle, false);
}

// Passes over immunities, block-all, the duration test and the test for a dead owner; only a
// missing owner or a blocked name stops it. A newly added effect is marked as forced, which lets
// it block attacks even on a stun-immune unit.
void UnitStatus::ApplyEffectForced(const EffectData& data, Weapon* source)
{
    if (mOwner == nullptr || mBlockedEffectNames.contains(data.mName))
        return;
    if (Effect* existing = GetEffect(data.mName))
        existing->Reapply(&data, source, -1.0f, false);
    else
        AddEffect(data, source, 0.0f, true);
}

Effect* UnitStatus::AddEffect(const EffectData& data, Weapon* source, float impactAngle, bool forced)
{
    // An exhausted pool gives nothing to apply; the pool has reported it.
    Effect* effect = Effect::Create(data, source, impactAngle);
    if (effect == nullptr)
        return nullptr;
    // Set before Apply, so the mark is already in place while the effect takes hold.
    effect->mForced = forced;
    effect->Apply(mOwner);
    // Listed only after Apply, so GetEffect and the clears cannot find the effect while Apply
    // runs. Appending also lets Update reach it in the same pass.
    mEffects.push_back(effect);
    return effect;
}

Effect* UnitStatus::GetEffect(HashGuid name) const
{
    if (name.empty())
        return nullptr;
    // An effect waiting for removal counts as gone, so ApplyEffect creates a new one rather than
    // refreshing one that is about to be released.
    for (const Effect* pending : mPendingRemovals)
        if (pending->GetName() == name)
            return nullptr;
    for (Effect* effect : mEffects)
        if (effect->GetName() == name)
            return effect;
    return nullptr;
}

bool UnitStatus::HasEffect(HashGuid name) const
{
    return GetEffect(name) != nullptr;
}

// Undoes the effect now but leaves it in mEffects until the next flush, so callers can keep
// looping by index.
void UnitStatus::EndEffect(Effect* effect)
{
    effect->EnsureCleared();
    mPendingRemovals.insert(effect);
}

// Ends every listed effect of that name, not just the first. Nothing is flushed here; that is left
// to the next Update or Reset.
void UnitStatus::ClearEffect(HashGuid name)
{
    for (size_t i = 0; i < mEffects.size(); ++i)
        if (mEffects[i]->GetName() == name)
            EndEffect(mEffects[i]);
}

void UnitStatus::ClearAllEffects()
{
    // Indexed: a clear may raise a trigger that applies another effect.
    for (size_t i = 0; i < mEffects.size(); ++i)
        EndEffect(mEffects[i]);
}

void UnitStatus::ClearOnCollisionEffects()
{
    for (size_t i = 0; i < mEffects.size(); ++i)
        if (mEffects[i]->mData.mDef.mClearOnCollision)
            EndEffect(mEffects[i]);
}

void UnitStatus::ClearOnAttackEffects()
{
    for (size_t i = 0; i < mEffects.size(); ++i)
        if (mEffects[i]->mData.mDef.mClearOnAttack)
            EndEffect(mEffects[i]);
}

// The only place where effects leave the list and are released. Each pointer is erased before its
// Release, so mEffects does not keep a released effect.
void UnitStatus::FlushRemovals()
{
    if (mUpdating || mPendingRemovals.empty())
        return;
    for (Effect* effect : mPendingRemovals)
    {
        mEffects.erase(std::remove(mEffects.begin(), mEffects.end(), effect), mEffects.end());
        effect->Release();
    }
    mPendingRemovals.clear();
}

// True if at least one listed effect passes the disables test and no exception applies. canCancel
// excuses cancelable effects, and attack brings in the owner's stun immunity.
bool UnitStatus::IsBlockedByEffects(bool canCancel, bool (*disables)(const Effect*), bool attack) const
{
    const bool immuneToStun = attack && mOwner != nullptr && mOwner->mUnitData->mDef.mImmuneToStun;
    for (const Effect* effect : mEffects)
    {
        if (!disables(effect) || (canCancel && effect->mData.mDef.mCancelable))
            continue;
        // Stun immunity excuses ordinary effects, but a forced one still blocks.
        if (immuneToStun && !effect->mForced)
            continue;
        return true;
    }
    return false;
}

bool UnitStatus::CanMove(bool canCancel) const
{
    if (mMoveDisableTime > 0.0f && !canCancel)
        return false;
    return !IsBlockedByEffects(canCancel, &DisablesMove, false);
}

bool UnitStatus::CanRotate(bool canCancel) const
{
    if (mRotateDisableTime > 0.0f && !canCancel)
        return false;
    return !IsBlockedByEffects(canCancel, &DisablesRotate, false);
}

bool UnitStatus::CanAttack(bool canCancel) const
{
    // Units never attack in editing mode, whatever their timers and effects say.
    if (ConfigOptions::EditingMode)
        return false;
    if (mAttackDisableTime > 0.0f && !canCancel)
        return false;
    return !IsBlockedByEffects(canCancel, &DisablesAttack, true);
}

// A unit without a life component counts as vulnerable, and so does a status without an owner.
bool UnitStatus::IsVulnerable() const
{
    return mOwner == nullptr || mOwner->mLife == nullptr || !mOwner->mLife->mIsInvulnerable;
}

// True only if at least one effect disables attacking and all effects that do so request the lock.
// With two such effects and one request the answer is false.
bool UnitStatus::ShouldLockTrigger(const Weapon* weapon) const
{
    if (weapon == nullptr)
        return false;
    const WeaponData::Def& def = weapon->GetWeaponData().mDef;
    if (!def.mAcceptTriggerLockRequests || (def.mIgnoreTriggerLockDuringCooldown && weapon->IsCoolingDown()))
        return false;
    bool seen = false;
    for (const Effect* effect : mEffects)
    {
        if (!effect->mData.mDef.mDisableAttack)
            continue;
        if (!effect->mData.mDef.mRequestTriggerLock)
            return false;
        seen = true;
    }
    return seen;
}

// Extends the timer but never shortens it: with 2.0 seconds left, a call with 0.5 keeps 2.0. The
// cancelable flag is taken from the latest call with a positive time.
void UnitStatus::DisableMove(float seconds, bool cancelable)
{
    if (seconds <= 0.0f)
        return;
    mMoveDisableTime = std::max(mMoveDisableTime, seconds);
    mMoveDisableCancelable = cancelable;
}

void UnitStatus::DisableRotate(float seconds, bool cancelable)
{
    if (seconds <= 0.0f)
        return;
    mRotateDisableTime = std::max(mRotateDisableTime, seconds);
    mRotateDisableCancelable = cancelable;
}

void UnitStatus::DisableAttack(float seconds, bool cancelable)
{
    if (seconds <= 0.0f)
        return;
    mAttackDisableTime = std::max(mAttackDisableTime, seconds);
    mAttackDisableCancelable = cancelable;
}

void UnitStatus::DisableAll(float seconds, bool cancelable)
{
    DisableMove(seconds, cancelable);
    DisableRotate(seconds, cancelable);
    DisableAttack(seconds, cancelable);
}

// Stops the cancelable timers and effects and returns the names of the effects ended. The list is
// the shared buffer, which the next cancel on any unit overwrites, so copy it if it has to last.
const std::vector<HashGuid>& UnitStatus::CancelDisables(const Weapon* weapon)
{
    if (mMoveDisableCancelable)
        mMoveDisableTime = -1.0f;
    if (mRotateDisableCancelable)
        mRotateDisableTime = -1.0f;
    if (mAttackDisableCancelable)
        mAttackDisableTime = -1.0f;
    sCanceledEffectNames.clear();
    // Unless its data allows it, a weapon cannot cancel effects that its own data lists. Without a
    // weapon this exception does not apply, and all cancelable effects end.
    const bool cancelOwn = weapon != nullptr && weapon->GetWeaponData().mDef.mCanCancelOwnDisables;
    for (size_t i = 0; i < mEffects.size(); ++i)
    {
        Effect* effect = mEffects[i];
        // An effect ended already is not cancelled (nor named) a second time.
        if (effect->IsCleared() || !effect->mData.mDef.mCancelable || (!cancelOwn && IsWeaponsOwnEffect(weapon, effect)))
            continue;
        EndEffect(effect);
        // EndEffect itself does not release the effect, so its name can still be read.
        sCanceledEffectNames.push_back(effect->GetName());
    }
    return sCanceledEffectNames;
}

// Narrower than CancelDisables: it leaves the move and attack timers alone and ends only effects
// that disable rotation without also disabling attacks.
const std::vector<HashGuid>& UnitStatus::CancelRotateDisables(const Weapon* weapon)
{
    if (mRotateDisableCancelable)
        mRotateDisableTime = -1.0f;
    sCanceledEffectNames.clear();
    const bool cancelOwn = weapon != nullptr && weapon->GetWeaponData().mDef.mCanCancelOwnDisables;
    for (size_t i = 0; i < mEffects.size(); ++i)
    {
        Effect* effect = mEffects[i];
        const EffectData::Def& def = effect->mData.mDef;
        // An effect ended already is not cancelled (nor named) a second time.
        if (effect->IsCleared() || !def.mCancelable || !def.mDisableRotate || def.mDisableAttack)
            continue;
        if (!cancelOwn && IsWeaponsOwnEffect(weapon, effect))
            continue;
        EndEffect(effect);
        sCanceledEffectNames.push_back(effect->GetName());
    }
    return sCanceledEffectNames;
}

void UnitStatus::FreeCanceledNames()
{
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<HashGuid>().swap(sCanceledEffectNames);
}

void UnitStatus::SetCharmed(float seconds, Player* player)
{
    // Set before the early return, so charming a charmed unit only changes the time left. The
    // first saved player stays, and no second flip is reported.
    mCharmTime = seconds;
    if (mCharmed || mOwner == nullptr)
        return;
    if (player == nullptr)
        player = PlayerManager::Instance().GetFirstPlayer();
    mCharmed = true;
    // Must be saved before the allegiance is overwritten, or EndCharm could not restore it.
    mCharmSavedPlayer = mOwner->mAllegiance;
    mOwner->mAllegiance = player;
    ScriptManager::OnAllegianceFlip(mOwner);
}

bool UnitStatus::EndCharm()
{
    if (!mCharmed)
        return false;
    // Cleared before the script call, so an EndCharm made from there returns false instead of
    // flipping the unit again.
    mCharmed = false;
    mCharmTime = 0.0f;
    if (mOwner != nullptr)
    {
        mOwner->mAllegiance = mCharmSavedPlayer;
        ScriptManager::OnAllegianceFlip(mOwner);
    }
    return true;
}

void UnitStatus::ToggleCharm(float seconds, Player* player)
{
    if (mOwner == nullptr || mOwner->mUnitData->mDef.mImmuneToCharm || seconds <= 0.0f)
        return;
    if (mCharmed)
        EndCharm();
    else
        SetCharmed(seconds, player);
}

// The player the unit belongs to apart from charm: while it is charmed, mAllegiance holds the
// charming player, so the saved one is returned.
Player* UnitStatus::GetOwnerPlayer() const
{
    if (mCharmed)
        return mCharmSavedPlayer;
    return mOwner != nullptr ? mOwner->mAllegiance : nullptr;
}

float UnitStatus::GetBaseElapsedTimeMultiplier() const
{
    // Starts from the unit's full multiplier and divides out the share of each effect: 0.25 with
    // one effect at 0.5 gives a base of 0.5.
    float multiplier = mOwner != nullptr ? mOwner->mElapsedTimeMultiplier : 1.0f;
    for (const Effect* effect : mEffects)
    {
        // A freezing effect (0) cannot be divided out; it leaves the base as it stands.
        if (effect->mData.mDef.mElapsedTimeMultiplier != 1.0f && effect->mElapsedTimeMultiplier != 0.0f)
            multiplier /= effect->mElapsedTimeMultiplier;
    }
    return multiplier;
}

}  // namespace vel
