#pragma once
// UnitStatus: the status effects of one unit, embedded in it, and the short timed blocks weapons
// and animations put on it. It decides whether an effect may be given, re-applies an effect the
// unit already has instead of stacking a copy, advances every effect once a step on the unit's
// clock, removes ended effects at a safe point, answers whether the unit may move, turn or attack,
// keeps the names the unit is barred from, and switches the unit's player while it is charmed.
//
// Effects are owned: each comes from the effect pool and goes back to it when it is flushed. An
// ended effect stays in mEffects (still blocking, still updated) until the next flush, but its name
// is hidden from GetEffect at once. Flushes wait while an update pass runs, so an effect that ends
// during the pass (for example from a script trigger it raised) is only collected, and an effect
// applied during the pass is updated in the same pass. A block timer blocks while above 0 and runs
// out at the owner's "StunBreakModifier". Copies take timers, flags, charm and owner only (not a
// running pass: a copy made during an update must still flush). Main thread only.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"

#include <tsl/robin_set.h>

#include <vector>

namespace vel
{

class Effect;
class EffectData;
struct Player;
class Unit;
class Weapon;

class UnitStatus
{
public:
    UnitStatus() = default;
    // Also resets the block timers and ends a charm (none at construction).
    explicit UnitStatus(Unit* owner);
    UnitStatus(const UnitStatus& other);
    UnitStatus& operator=(const UnitStatus& other);

    // Binds the owner, then Reset (true).
    void Init(Unit* owner);
    // Ends every effect and block and forgets blocked names; with resetAllegiance a charm ends.
    void Reset(bool resetAllegiance);
    // Advances the blocks, the charm and every effect by the unit's scaled step, then flushes.
    void Update(float dt);
    // Dodging is not something the status restricts.
    bool CanDodge() const { return true; }

    // Gives the effect with `source` as its weapon (null: none); null when refused or when the
    // effect pool is exhausted. An effect of the same name already active is re-applied instead.
    Effect* ApplyEffect(const EffectData& data, Weapon* source, float impactAngle);
    // Gives the effect past the owner's immunities; only a blocked name refuses it.
    void ApplyEffectForced(const EffectData& data, Weapon* source);
    // The first active effect of that name; null for the empty name and while an ended effect of
    // that name waits for the flush.
    Effect* GetEffect(HashGuid name) const;
    bool HasEffect(HashGuid name) const;
    // Ending effects: each match is cleared and waits for the next flush.
    void ClearEffect(HashGuid name);
    void ClearAllEffects();
    void ClearOnCollisionEffects();
    void ClearOnAttackEffects();
    // Removes and releases the ended effects; nothing while an update pass runs.
    void FlushRemovals();

    // With canCancel the timers are ignored and "Cancelable" effects do not block.
    bool CanMove(bool canCancel) const;
    bool CanRotate(bool canCancel) const;
    bool CanAttack(bool canCancel) const;
    bool IsVulnerable() const;
    // Whether the player's input should hold the weapon's trigger locked.
    bool ShouldLockTrigger(const Weapon* weapon) const;
    // Timed blocks: the longer time wins; the cancelable flag always takes the latest caller's value.
    void DisableMove(float seconds, bool cancelable);
    void DisableRotate(float seconds, bool cancelable);
    void DisableAttack(float seconds, bool cancelable);
    void DisableAll(float seconds, bool cancelable);
    // Cancels the blocks and "Cancelable" effects the weapon may cancel; the names of the ended
    // effects, in one buffer shared by every call (valid until the next cancel).
    const std::vector<HashGuid>& CancelDisables(const Weapon* weapon);
    // The same for turn blocks only.
    const std::vector<HashGuid>& CancelRotateDisables(const Weapon* weapon);
    // Frees the shared buffer of cancelled names; at world exit.
    static void FreeCanceledNames();

    void BlockEffectName(HashGuid name) { mBlockedEffectNames.insert(name); }
    void UnblockEffectName(HashGuid name) { mBlockedEffectNames.erase(name); }

    // Charms the unit for `seconds` toward the player (null: the first player). A unit already
    // charmed only takes the new time.
    void SetCharmed(float seconds, Player* player);
    // Ends a charm: the saved player comes back; false when the unit was not charmed.
    bool EndCharm();
    // Ends a charm, or begins one; nothing for a unit immune to charm or for seconds of 0 or less.
    void ToggleCharm(float seconds, Player* player);
    // The player the unit belongs to apart from any charm.
    Player* GetOwnerPlayer() const;
    // The owner's elapsed-time multiplier without what its effects multiply into it.
    float GetBaseElapsedTimeMultiplier() const;

    float mMoveDisableTime = -1.0f;
    float mAttackDisableTime = -1.0f;
    float mRotateDisableTime = -1.0f;
    float mCharmTime = 0.0f;
    tsl::robin_set<Effect*> mPendingRemovals;
    std::vector<Effect*> mEffects;
    tsl::robin_set<HashGuid, HashGuidHash> mBlockedEffectNames;
    Unit* mOwner = nullptr;
    // The owner's player before the charm began.
    Player* mCharmSavedPlayer = nullptr;
    bool mMoveDisableCancelable = false;
    bool mRotateDisableCancelable = false;
    bool mAttackDisableCancelable = false;
    bool mUpdating = false;
    // Charmed units fight for the player who charmed them; read by the allegiance test.
    bool mCharmed = false;
    // The unit accepts no effects until the next reset.
    bool mBlockAll = false;

private:
    Effect* AddEffect(const EffectData& data, Weapon* source, float impactAngle, bool forced);
    void EndEffect(Effect* effect);
    bool IsBlockedByEffects(bool canCancel, bool (*disables)(const Effect*), bool attack) const;
    void CopyScalars(const UnitStatus& other);
};

}  // namespace vel
