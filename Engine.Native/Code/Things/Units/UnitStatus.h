#pragma once
// UnitStatus: the status effects of one unit, embedded in it: the list of its active effects (not
// owned: they live in the effect pool) in the order they were applied, the names it refuses,
// whether it may dodge, its charm and the time its effect timers have been advanced by. Applying,
// stacking, expiring and clearing effects, the timed blocks and charms come with combat; until
// then those operations are stand-ins (UnitStatusLeastForm.cpp): nothing blocks the unit, no
// charm begins, clearing ends nothing, applying gives no effect and a timed block starts nothing.
#include "Code/Debug/LeastForm.h"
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
    // Binds the owner, then Reset (true).
    void Init(Unit* owner);
    // Ends every effect and block; with resetCharm a charm ends and the allegiance comes back.
    void Reset(bool resetCharm);
    // Advances the effect timers by dt; nothing for dt of 0 or less. The flag concerns the effects
    // that come with combat.
    void Update(float dt, bool flag);
    // Effects re-read what came from the changed data file.
    void HotLoad(const char* path);
    bool CanDodge() const { return mCanDodge; }
    // The first active effect of that name; null when there is none.
    Effect* GetEffect(HashGuid name) const;
    // An effect of that name is active.
    bool HasEffect(HashGuid name) const;
    bool CanMove(bool canCancel) const;
    bool CanRotate(bool canCancel) const;
    bool CanAttack(bool canCancel) const;
    // Whether the player's input should hold the weapon's trigger locked.
    bool ShouldLockTrigger(const Weapon* weapon) const;
    // Timed blocks; a cancelable one ends when a weapon that may cancel disables fires or charges.
    void DisableMove(float seconds, bool cancelable);
    void DisableRotate(float seconds, bool cancelable);
    void DisableAttack(float seconds, bool cancelable);
    void DisableAll(float seconds, bool cancelable);
    // Cancels the blocks the weapon may cancel; the names of the effects that ended.
    std::vector<HashGuid> CancelDisables(const Weapon* weapon);
    // Cancels the turn blocks only; the names of the effects that ended.
    std::vector<HashGuid> CancelRotateDisables(const Weapon* weapon);
    // Gives the effect with `source` as its weapon (null: none); the effect made, or null.
    Effect* ApplyEffect(const EffectData& data, Weapon* source, float impactAngle);
    // Ends every active effect of that name.
    void ClearEffect(HashGuid name);
    void ClearAllEffects();
    // Ends the effects that end when the unit collides ("ClearOnCollision").
    void ClearOnCollisionEffects();
    // Ends the effects that end when the unit attacks ("ClearOnAttack").
    void ClearOnAttackEffects();
    // The owner's elapsed-time multiplier without what its effects multiply into it.
    float GetBaseElapsedTimeMultiplier() const;
    // Names the unit refuses to receive.
    void BlockEffectName(HashGuid name) { mBlockedEffectNames.insert(name); }
    void UnblockEffectName(HashGuid name) { mBlockedEffectNames.erase(name); }
    // Charms the unit for `seconds` toward the player (null: the world's side).
    void SetCharmed(float seconds, Player* player);
    // Ends a charm: the saved player comes back; false when the unit was not charmed.
    bool EndCharm();

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;

    std::vector<Effect*> mEffects;
    tsl::robin_set<HashGuid, HashGuidHash> mBlockedEffectNames;
    Unit* mOwner = nullptr;
    // The owner's player before the charm began.
    Player* mCharmSavedPlayer = nullptr;
    float mCharmTime = 0.0f;
    bool mCanDodge = true;
    // Charmed units fight for the player who charmed them; read by the allegiance test.
    bool mCharmed = false;
    // The unit accepts no effects until the next reset.
    bool mBlockAll = false;
    float mAdvancedTime = 0.0f;
};

}  // namespace vel
