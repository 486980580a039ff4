/*
 * Drives the status object of one spawned unit directly and checks which effects it accepts, what
 * stops the unit moving, turning or attacking, and when such a block ends. Blocks come from two
 * sources: effects held in a list, and plain countdown timers. The tests set up one or both, step
 * the status by hand where time matters, and read the outcome from queries and fields. Order
 * counts, because an ended effect stays in the list until the next update pass removes it.
 */
#include "Code/Things/Units/UnitStatus.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Units/UnitTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

class UnitStatusTest : public test::UnitFixture
{
protected:
    void SetUp() override
    {
        test::UnitFixture::SetUp();
        mUnit = &SpawnUnitNamed("Walker", Vector2(500, 500));
        mStatus = &mUnit->mStatus;
    }

    // Steps the status without going through the unit's own update, so elapsed time is counted
    // purely in status steps: 60 of them make one second.
    void StepStatus(int32_t steps)
    {
        for (int32_t i = 0; i < steps; ++i)
            mStatus->Update(kStep);
    }

    Unit* mUnit = nullptr;
    UnitStatus* mStatus = nullptr;
};

TEST_F(UnitStatusTest, ApplyEffectRefusesWhatTheUnitMayNotReceive)
{
    struct Case
    {
        const char* name;
        std::function<void(Unit&, EffectData&)> change;
    };
    const Case cases[] = {
        {"no time", [](Unit&, EffectData& d) { d.mDef.mDuration = 0.0f; }},
        {"blocked name", [](Unit& u, EffectData& d) { u.mStatus.BlockEffectName(d.mName); }},
        {"blocking all", [](Unit& u, EffectData&) { u.mStatus.mBlockAll = true; }},
        {"data blocks all", [](Unit& u, EffectData&) { u.mUnitData->mDef.mBlockAllEffects = true; }},
        {"immune to charm",
         [](Unit& u, EffectData& d) {
             u.mUnitData->mDef.mImmuneToCharm = true;
             d.mDef.mType = EffectType::CHARM;
         }},
        {"a stop is a stun",
         [](Unit& u, EffectData& d) {
             // The record keeps its default modifier of zero, which as a speed factor brings the
             // unit to a halt, so stun immunity covers it. The slow of 0.5 further down gets past
             // the same immunity.
             u.mUnitData->mDef.mImmuneToStun = true;
             d.mDef.mType = EffectType::SPEED;
         }},
        {"immune to damage over time",
         [](Unit& u, EffectData& d) {
             u.mUnitData->mDef.mImmuneToDoTs = true;
             d.mDef.mType = EffectType::DAMAGE_OVER_TIME;
         }},
        {"dead", [](Unit& u, EffectData&) { u.MarkDead(); }},
    };
    for (const Case& c : cases)
    {
        // Every case gets a new unit because blocked names, flags and death persist. Units hold
        // private data copies, so an immunity set here cannot leak into the next case and make it
        // refuse for the wrong reason.
        Unit& unit = SpawnUnitNamed("Walker", Vector2(900, 900));
        EffectData record = EffectRecord("Stun", EffectType::TAG, 1.0f);
        c.change(unit, record);
        EXPECT_EQ(unit.mStatus.ApplyEffect(record, nullptr, 0.0f), nullptr) << c.name;
        EXPECT_TRUE(unit.mStatus.mEffects.empty()) << c.name;
    }

    // A slow that does not stop the unit is no stun; a forced stun still disables attacks.
    mUnit->mUnitData->mDef.mImmuneToStun = true;
    EffectData slow = EffectRecord("Slow", EffectType::SPEED, 1.0f);
    slow.mDef.mModifier = 0.5f;
    EXPECT_NE(mStatus->ApplyEffect(slow, nullptr, 0.0f), nullptr);
    EffectData stun = EffectRecord("Stun", EffectType::TAG, 1.0f);
    stun.mDef.mDisableAttack = true;
    EXPECT_EQ(mStatus->ApplyEffect(stun, nullptr, 0.0f), nullptr);
    // The forced call skips the stun immunity that refused the same record one line earlier. It
    // does not skip name blocks, as the Barred record shows.
    mStatus->ApplyEffectForced(stun, nullptr);
    EXPECT_FALSE(mStatus->CanAttack(false));
    mStatus->BlockEffectName(HashGuid("Barred"));
    mStatus->ApplyEffectForced(EffectRecord("Barred", EffectType::TAG, 1.0f), nullptr);
    EXPECT_FALSE(mStatus->HasEffect(HashGuid("Barred"))) << "a blocked name refuses even a forced effect";
}

TEST_F(UnitStatusTest, AnEndedEffectHidesItsNameButBlocksUntilTheFlush)
{
    EffectData stun = EffectRecord("Stun", EffectType::TAG, 5.0f);
    stun.mDef.mDisableMove = true;
    Effect* first = mStatus->ApplyEffect(stun, nullptr, 0.0f);
    // The second time is shorter than the first on purpose: re-applying replaces the remaining 5
    // seconds with 3, whereas the block timers keep the longer of two times.
    stun.mDef.mDuration = 3.0f;
    EXPECT_EQ(mStatus->ApplyEffect(stun, nullptr, 0.0f), first) << "re-applied, not stacked";
    EXPECT_FLOAT_EQ(first->mTimeRemaining, 3.0f) << "with the new record's time";

    // Clearing only marks the effect as ended. Lookup by name skips it at once, but it still
    // counts for CanMove while it is in the list, so applying the name again has to create a
    // second object.
    mStatus->ClearEffect(stun.mName);
    EXPECT_EQ(mStatus->GetEffect(stun.mName), nullptr);
    EXPECT_FALSE(mStatus->CanMove(false)) << "still listed until the flush";
    Effect* second = mStatus->ApplyEffect(stun, nullptr, 0.0f);
    EXPECT_NE(second, first);
    EXPECT_EQ(mStatus->mEffects.size(), 2u);
    // One update pass drops the ended effect and keeps the new one, which has nearly all of its 3
    // seconds left.
    StepStatus(1);
    EXPECT_EQ(mStatus->mEffects, std::vector<Effect*>{second});
    EXPECT_EQ(mStatus->GetEffect(stun.mName), second);
}

TEST_F(UnitStatusTest, BlockTimersKeepTheLongestTimeAndRunOutAtTheStunBreakRate)
{
    mStatus->DisableMove(1.0f, true);
    // The time and the flag follow different rules: the longer time of 1.0 survives, while the
    // cancelable flag is overwritten even by a call whose time loses.
    mStatus->DisableMove(0.5f, false);
    EXPECT_FLOAT_EQ(mStatus->mMoveDisableTime, 1.0f);
    EXPECT_FALSE(mStatus->mMoveDisableCancelable) << "the latest caller's flag";
    EXPECT_FALSE(mStatus->CanMove(false));
    EXPECT_TRUE(mStatus->CanMove(true)) << "a weapon that may cancel ignores the timer";

    mUnit->mUnitData->mDef.mStunBreakModifier = 2.0f;
    // At a break rate of 2 each step takes 2/60 off the timer, so 1.0 second lasts 30 steps. After
    // 29 steps about 0.033 is left; checking again at 31 rather than 30 leaves room for float
    // rounding.
    StepStatus(29);
    EXPECT_FALSE(mStatus->CanMove(false));
    StepStatus(2);
    EXPECT_TRUE(mStatus->CanMove(false));

    // Editing mode forbids attacks even for a weapon that may cancel. The option is a static
    // shared by all tests, so it has to be switched back here.
    ConfigOptions::EditingMode = true;
    EXPECT_FALSE(mStatus->CanAttack(true));
    ConfigOptions::EditingMode = false;
    EXPECT_TRUE(mStatus->CanAttack(false));
}

TEST_F(UnitStatusTest, CancelsEndCancelableBlocksAndOtherWeaponsEffects)
{
    WeaponData* record = VEL_NEW(WeaponData);
    record->mName = HashGuid("Parry");
    EffectData own = EffectRecord("Riposte", EffectType::TAG, 5.0f);
    own.mDef.mCancelable = true;
    own.mDef.mDisableRotate = true;
    // Being listed in the weapon's data is what makes Riposte the weapon's own effect; Daze has
    // the same flags but is not listed.
    record->mDef.mEffects.push_back(own);
    GameDataManager::sWeaponDataMap[record->mName] = record;
    Weapon* parry = mUnit->mWeapons.AddWeaponByName(record->mName);
    ASSERT_NE(parry, nullptr);

    EffectData daze = EffectRecord("Daze", EffectType::TAG, 5.0f);
    daze.mDef.mCancelable = true;
    daze.mDef.mDisableRotate = true;
    EffectData root = EffectRecord("Root", EffectType::TAG, 5.0f);
    root.mDef.mDisableMove = true;
    mStatus->ApplyEffect(own, nullptr, 0.0f);
    mStatus->ApplyEffect(daze, nullptr, 0.0f);
    mStatus->ApplyEffect(root, nullptr, 0.0f);
    mStatus->DisableAttack(1.0f, true);
    mStatus->DisableMove(1.0f, false);

    // Riposte survives as the weapon's own, Root because it is not cancelable. The timers obey the
    // same flag: the attack block falls back to its idle value of -1, the move block keeps its
    // full second.
    const std::vector<HashGuid> canceled = mStatus->CancelDisables(parry);
    EXPECT_EQ(canceled, std::vector<HashGuid>{daze.mName}) << "not the weapon's own nor an uncancelable one";
    EXPECT_FLOAT_EQ(mStatus->mAttackDisableTime, -1.0f);
    EXPECT_FLOAT_EQ(mStatus->mMoveDisableTime, 1.0f);

    // With this flag the weapon may end its own effects too. Daze was already ended by the first
    // cancel, so only Riposte is reported.
    parry->GetWeaponData().mDef.mCanCancelOwnDisables = true;
    EXPECT_EQ(mStatus->CancelRotateDisables(parry), std::vector<HashGuid>{own.mName});
    UnitStatus::FreeCanceledNames();
}

TEST_F(UnitStatusTest, EffectsRunOnUnscaledTimeUnlessTheyTakeTheUnitsShare)
{
    mUnit->mElapsedTimeMultiplier = 0.5f;
    Effect* unscaled = mStatus->ApplyEffect(EffectRecord("Unscaled", EffectType::TAG, 1.0f), nullptr, 0.0f);
    EffectData sharedRecord = EffectRecord("Shared", EffectType::TAG, 1.0f);
    sharedRecord.mDef.mTimeModifierFraction = 1.0f;
    Effect* shared = mStatus->ApplyEffect(sharedRecord, nullptr, 0.0f);
    // The unit's step already carries its multiplier.
    for (int32_t i = 0; i < 30; ++i)
        mStatus->Update(kStep * 0.5f);
    // Thirty half steps add up to 0.25 seconds of the unit's time. The unscaled effect undoes the
    // 0.5 multiplier and loses 0.5; the one with a full time share loses just 0.25 and keeps 0.75.
    EXPECT_NEAR(unscaled->mTimeRemaining, 0.5f, 1e-4f);
    EXPECT_NEAR(shared->mTimeRemaining, 0.75f, 1e-4f);

    mUnit->mElapsedTimeMultiplier = 0.0f;
    // Real time cannot be recovered from a zero step and a zero multiplier, so the remaining time
    // must simply hold. A NaN would fail this check as well.
    mStatus->Update(0.0f);
    EXPECT_NEAR(unscaled->mTimeRemaining, 0.5f, 1e-4f) << "a frozen unit freezes its effects";
    mUnit->mElapsedTimeMultiplier = 1.0f;
}

TEST_F(UnitStatusTest, ACopyTakesTimersAndCharmButNoEffects)
{
    mStatus->DisableRotate(2.0f, true);
    mStatus->mCharmTime = 3.0f;
    mStatus->ApplyEffect(EffectRecord("Haste", EffectType::SPEED, 1.0f), nullptr, 0.0f);
    // Set by hand to imitate a copy taken in the middle of an update pass. A copy that inherited
    // the flag would believe a pass was still running.
    mStatus->mUpdating = true;
    const UnitStatus copy(*mStatus);
    mStatus->mUpdating = false;
    EXPECT_FLOAT_EQ(copy.mRotateDisableTime, 2.0f);
    EXPECT_TRUE(copy.mRotateDisableCancelable);
    EXPECT_FLOAT_EQ(copy.mCharmTime, 3.0f);
    EXPECT_EQ(copy.mOwner, mUnit);
    EXPECT_TRUE(copy.mEffects.empty()) << "effects are never shared";
    EXPECT_FALSE(copy.mUpdating) << "a copy made during a pass must still flush";
}

TEST_F(UnitStatusTest, ToggleCharmEndsACharmWhateverTheSeconds)
{
    // The charm needs a player to side with; the unit starts with no allegiance, and that is what
    // it returns to afterwards.
    Player* first = PlayerManager::Instance().AddPlayer(0);
    mStatus->ToggleCharm(5.0f, nullptr);
    EXPECT_TRUE(mStatus->mCharmed);
    EXPECT_EQ(mUnit->mAllegiance, first);
    mStatus->ToggleCharm(0.0f, nullptr);
    EXPECT_TRUE(mStatus->mCharmed) << "no seconds: nothing";
    mStatus->ToggleCharm(0.1f, nullptr);
    EXPECT_FALSE(mStatus->mCharmed);
    EXPECT_EQ(mUnit->mAllegiance, nullptr);

    // The two charms are separate effects by name but share the unit's single charmed flag, so
    // ending Spell clears it although Charm was never cleared.
    EffectData charm = EffectRecord("Charm", EffectType::CHARM, 5.0f);
    EffectData spell = EffectRecord("Spell", EffectType::CHARM, 5.0f);
    mStatus->ApplyEffect(charm, nullptr, 0.0f);
    mStatus->ApplyEffect(spell, nullptr, 0.0f);
    mStatus->ClearEffect(spell.mName);
    EXPECT_FALSE(mStatus->mCharmed) << "clearing either charm ends it";
}

}  // namespace
}  // namespace vel
