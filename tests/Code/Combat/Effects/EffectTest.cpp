/*
 * Applies hand-made effect records to one unit and checks timing, stacking, undoing and pooling. A
 * test fills a record, applies it through the unit's status, advances that status in steps of a
 * sixtieth of a second, and reads damage from recorded trigger calls or state from the unit. Step
 * counts sit just before and just after a deadline, so an error of a few steps in a timer shows.
 * Effects come from a static pool shared by the tests, so one taken directly must be given back.
 */
#include "Code/Combat/Effects/Effect.h"

#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

// A unit stepped at 60 Hz with effects given through its status; the damage it takes is read
// from the OnHit trigger.
class EffectTest : public test::ProjectileFixture
{
protected:
    // The base fixture is set up first because SpawnVictim belongs to it. A new unit for each test
    // keeps stacks and multipliers from leaking between them.
    void SetUp() override
    {
        test::ProjectileFixture::SetUp();
        mUnit = &SpawnVictim(Vector2(1000.0f, 1000.0f));
    }

    // Fills in what every effect needs and leaves the other fields at their defaults. The name is
    // the effect's identity: applying a second record with the same name adds to the existing
    // entry.
    static EffectData Record(const char* name, EffectType type, float duration)
    {
        EffectData record;
        record.mName = HashGuid(name);
        record.mDef.mType = type;
        record.mDef.mDuration = duration;
        return record;
    }

    Effect* Apply(const EffectData& record) { return mUnit->mStatus.ApplyEffect(record, nullptr, 0.0f); }

    // Advances the unit's status alone and leaves projectiles where they are. Thirty steps make
    // half a second.
    void StepStatus(int32_t steps)
    {
        for (int32_t i = 0; i < steps; ++i)
            mUnit->mStatus.Update(kStep);
    }

    Unit* mUnit = nullptr;
};

TEST_F(EffectTest, DamageOverTimeTicksOnItsCooldownCarryingTheOvershoot)
{
    EffectData burn = Record("Burn", EffectType::DAMAGE_OVER_TIME, 10.0f);
    burn.mDef.mCooldown = 0.5f;
    burn.mDef.mAmount = 2.0f;
    burn.mDef.mStacks = true;
    ASSERT_NE(Apply(burn), nullptr);
    // Ticks at 0.5, 1.0 and 1.5 s; a timer reset on each tick would drift a step late each time.
    StepStatus(29);
    // 29 steps are 0.483 s, just short of the first tick. With 71 more the total is 100 steps or
    // 1.667 s, past the third tick and short of a fourth at 2.0 s.
    EXPECT_TRUE(HitDamages().empty());
    StepStatus(71);
    EXPECT_EQ(HitDamages(), (std::vector<std::string>{"2", "2", "2"}));

    // Dropping the recorded hits lets the next expectation list the new tick alone. Thirty steps
    // span one cooldown, and two stacks of 2 give a single hit of 4.
    mScripts->Clear();
    Effect* again = Apply(burn);
    EXPECT_EQ(again->GetStackCount(), 2);
    EXPECT_EQ(mUnit->mStatus.mEffects.size(), 1u) << "one entry per name";
    StepStatus(30);
    EXPECT_EQ(HitDamages(), std::vector<std::string>{"4"}) << "damage per stack";
}

TEST_F(EffectTest, AnInitialDelayComesFirstAndDamageOnExpireWaitsForTheEnd)
{
    EffectData delayed = Record("Delayed", EffectType::DAMAGE_OVER_TIME, 1.0f);
    delayed.mDef.mCooldown = 0.5f;
    delayed.mDef.mInitialDelay = 0.2f;
    delayed.mDef.mAmount = 1.0f;
    Apply(delayed);
    // The delay of 0.2 s is 12 steps, so 11 steps show nothing and 13 show one tick. The cooldown
    // of 0.5 s keeps a second tick well away.
    StepStatus(11);
    EXPECT_TRUE(HitDamages().empty());
    StepStatus(2);
    EXPECT_EQ(HitDamages().size(), 1u);

    mUnit->mStatus.ClearAllEffects();
    StepStatus(1);
    // Cleared after the extra step, so that nothing recorded up to then counts for the next
    // effect.
    mScripts->Clear();
    EffectData late = Record("Late", EffectType::DAMAGE_OVER_TIME, 0.5f);
    late.mDef.mDamageOnExpire = true;
    late.mDef.mAmount = 5.0f;
    Apply(late);
    // The end at 0.5 s falls between 29 steps (0.483 s) and 31 steps (0.517 s). The full amount
    // arrives as one hit, and the effect is gone by the same check.
    StepStatus(29);
    EXPECT_TRUE(HitDamages().empty());
    StepStatus(2);
    EXPECT_EQ(HitDamages(), std::vector<std::string>{"5"});
    EXPECT_FALSE(mUnit->mStatus.HasEffect(late.mName));
}

TEST_F(EffectTest, RefreshOnExpireTakesStacksAwayUntilTheEffectEnds)
{
    EffectData burn = Record("Burn", EffectType::DAMAGE_OVER_TIME, 0.5f);
    burn.mDef.mStacks = true;
    // A cooldown far longer than the effect keeps damage ticks out of the way, leaving the expiry
    // to be tested by itself.
    burn.mDef.mCooldown = 10.0f;
    burn.mDef.mRefreshOnExpireMultiplier = 1.0f;
    burn.mDef.mRefreshOnExpireDeduction = 1;
    Effect* effect = Apply(burn);
    Apply(burn);
    Apply(burn);
    ASSERT_EQ(effect->GetStackCount(), 3);
    // Each run of 31 steps passes one expiry of 0.5 s. The first takes three stacks to two and
    // restarts the effect; the second ends it, with no further run on a single stack.
    StepStatus(31);
    EXPECT_EQ(effect->GetStackCount(), 2) << "restarted once";
    EXPECT_TRUE(mUnit->mStatus.HasEffect(burn.mName));
    StepStatus(31);
    EXPECT_FALSE(mUnit->mStatus.HasEffect(burn.mName));

    // A refreshed effect must last longer than the tick budget.
    test::AssertRecorder asserts;
    // The two durations bracket the budget: 0.12 s is reported and 0.13 s is not. Nine steps are
    // 0.15 s, enough for either to expire and try to refresh.
    const struct
    {
        float duration;
        bool reported;
    } cases[] = {{0.12f, true}, {0.13f, false}};
    for (const auto& c : cases)
    {
        // Without this the report from the first case would still be found in the second, which
        // expects none.
        asserts.Clear();
        EffectData quick = Record("Quick", EffectType::DAMAGE_OVER_TIME, c.duration);
        quick.mDef.mStacks = true;
        quick.mDef.mCooldown = 10.0f;
        quick.mDef.mRefreshOnExpireMultiplier = 1.0f;
        // Applied twice so that the effect has a stack to give up when it expires.
        Apply(quick);
        Apply(quick);
        StepStatus(9);
        EXPECT_EQ(asserts.Saw("exceeded tick rate budget"), c.reported) << c.duration;
        mUnit->mStatus.ClearAllEffects();
        StepStatus(1);
    }
}

TEST_F(EffectTest, StackedSlowsMultiplyTheUnitsTimeAndAFreezeIsUndoneWithoutDividingByZero)
{
    // The unit's own multiplier is kept and not assumed to be 1. Two stacks of 0.5 scale it by
    // 0.25, while the base reported by the status must stay unchanged.
    const float base = mUnit->mElapsedTimeMultiplier;
    EffectData slow = Record("Slow", EffectType::TAG, 5.0f);
    slow.mDef.mStacks = true;
    slow.mDef.mElapsedTimeMultiplier = 0.5f;
    Apply(slow);
    Apply(slow);
    EXPECT_FLOAT_EQ(mUnit->mElapsedTimeMultiplier, base * 0.25f);
    EXPECT_FLOAT_EQ(mUnit->mStatus.GetBaseElapsedTimeMultiplier(), base);

    // A factor of zero wipes out the product, so the earlier value cannot be recovered by dividing
    // the factor out again. The slow stays applied to show that its quarter comes back and not
    // just the bare base.
    EffectData freeze = Record("Freeze", EffectType::TAG, 5.0f);
    freeze.mDef.mElapsedTimeMultiplier = 0.0f;
    Apply(freeze);
    EXPECT_EQ(mUnit->mElapsedTimeMultiplier, 0.0f);
    mUnit->mStatus.ClearEffect(freeze.mName);
    EXPECT_FLOAT_EQ(mUnit->mElapsedTimeMultiplier, base * 0.25f) << "rebuilt from the base and the slow";
    mUnit->mStatus.ClearEffect(slow.mName);
    EXPECT_FLOAT_EQ(mUnit->mElapsedTimeMultiplier, base);
}

TEST_F(EffectTest, CharmFlipsTheAllegianceForItsDurationAndBack)
{
    // The charm moves the unit to the player added with index 0, so the unit's own player has to
    // be another one for the change to be visible. The owner the status reports stays the real one
    // throughout.
    Player* first = PlayerManager::Instance().AddPlayer(0);
    Player* own = PlayerManager::Instance().AddPlayer(1);
    mUnit->mAllegiance = own;
    EffectData charm = Record("Charm", EffectType::CHARM, 0.5f);
    charm.mDef.mTimeModifierFraction = 1.0f;
    Apply(charm);
    EXPECT_TRUE(mUnit->mStatus.mCharmed);
    EXPECT_EQ(mUnit->mAllegiance, first);
    EXPECT_EQ(mUnit->mStatus.GetOwnerPlayer(), own);
    StepStatus(31);
    EXPECT_FALSE(mUnit->mStatus.mCharmed);
    EXPECT_EQ(mUnit->mAllegiance, own);
    EXPECT_FALSE(mUnit->mStatus.HasEffect(charm.mName));

    // Immunity is read from the unit's data when the effect is applied, and a refused effect comes
    // back as null.
    mUnit->mUnitData->mDef.mImmuneToCharm = true;
    EXPECT_EQ(Apply(charm), nullptr);
}

TEST_F(EffectTest, InvulnerableArcsAddAndSubtractAndAWholeEffectSetsTheFlag)
{
    LifeComponent& life = *mUnit->mLife;
    EffectData front = Record("Front", EffectType::INVULNERABLE, 5.0f);
    // The coverages add up to three quarters of pi. The second arc leaves its offset at the
    // default, so the sum of the offsets stays 0.5.
    front.mDef.mAngleCoverage = kPi / 2.0f;
    front.mDef.mAngleCoverageOffset = 0.5f;
    EffectData back = Record("Back", EffectType::INVULNERABLE, 5.0f);
    back.mDef.mAngleCoverage = kPi / 4.0f;
    test::AssertRecorder asserts;
    Apply(front);
    Apply(back);
    EXPECT_FLOAT_EQ(life.mInvulnerableCoverage, kPi * 0.75f);
    EXPECT_FLOAT_EQ(life.mCoverageOffset, 0.5f);
    EXPECT_TRUE(asserts.Saw("Attempting to stack InvulnerableEffect")) << "a second arc is reported and added";
    mUnit->mStatus.ClearAllEffects();
    // Compared with a tolerance, because adding and then subtracting floats may leave a small
    // remainder instead of an exact zero.
    EXPECT_NEAR(life.mInvulnerableCoverage, 0.0f, 1e-6f);
    EXPECT_NEAR(life.mCoverageOffset, 0.0f, 1e-6f);
    StepStatus(1);

    EffectData whole = Record("Whole", EffectType::INVULNERABLE, 5.0f);
    // This record sets the modifier and no arc, which raises the flag on the life component. Both
    // applying and clearing act at once, with no step between them and the checks.
    whole.mDef.mModifier = 1.0f;
    Apply(whole);
    EXPECT_TRUE(life.mIsInvulnerable);
    EXPECT_FALSE(mUnit->mStatus.IsVulnerable());
    mUnit->mStatus.ClearEffect(whole.mName);
    EXPECT_FALSE(life.mIsInvulnerable);
}

TEST_F(EffectTest, DistanceDamageIsCappedAtItsTriggerAndDelayedKnockbackLandsAtExpiry)
{
    EffectData drag = Record("Drag", EffectType::DAMAGE_OVER_DISTANCE, 5.0f);
    // At 60 steps a second the speed cap of 600 means 10 pixels a step, the minimum speed of 60
    // means 1 pixel a step, and the cooldown of 0.25 s means 15 steps between checks.
    drag.mDef.mModifier = 1.0f;
    drag.mDef.mTriggerDamage = 20.0f;
    drag.mDef.mCooldown = 0.25f;
    drag.mDef.mSpeedCap = 600.0f;
    drag.mDef.mMinSpeed = 60.0f;
    Apply(drag);
    // Moving slower than "MinSpeed" gathers nothing.
    for (int32_t i = 0; i < 20; ++i)
    {
        mUnit->SetLocation(mUnit->GetLocation() + Vector2(0.5f, 0.0f));
        StepStatus(1);
    }
    EXPECT_TRUE(HitDamages().empty());
    // 100 pixels a step is capped at 10: 20 is reached in two steps and dealt at the next check.
    for (int32_t i = 0; i < 15; ++i)
    {
        mUnit->SetLocation(mUnit->GetLocation() + Vector2(100.0f, 0.0f));
        StepStatus(1);
    }
    // A single hit of exactly the trigger damage: distance gathered beyond it while waiting for
    // the check adds nothing.
    EXPECT_EQ(HitDamages(), std::vector<std::string>{"20"});
    mUnit->mStatus.ClearAllEffects();
    StepStatus(1);

    mScripts->Clear();
    // A duration of 0.25 s is 15 steps. Nothing has landed after those, and the sixteenth deals
    // the trigger damage and removes the effect.
    EffectData knock = Record("Knock", EffectType::DELAYED_KNOCKBACK, 0.25f);
    knock.mDef.mAmount = 300.0f;
    knock.mDef.mTriggerDamage = 7.0f;
    Apply(knock);
    StepStatus(15);
    EXPECT_TRUE(HitDamages().empty());
    StepStatus(1);
    EXPECT_EQ(HitDamages(), std::vector<std::string>{"7"});
    EXPECT_FALSE(mUnit->mStatus.HasEffect(knock.mName));
}

TEST_F(EffectTest, ProjectileDefenseBlocksOncePerCooldownAndDeflectsWithoutOne)
{
    // The orb stands still, so it stays 100 pixels from the unit and inside the range of 200. It
    // may be both reflected and destroyed, which leaves the guard's deflect setting to decide the
    // outcome.
    ProjectileData& orb = AddDart("Orb");
    orb.mDef.mSpeed = 0.0f;
    orb.mDef.mCanBeReflected = true;
    orb.mDef.mCanBeProjectileDefenseDestroyed = true;
    EffectData guard = Record("Guard", EffectType::PROJECTILE_DEFENSE, 10.0f);
    guard.mDef.mRange = 200.0f;
    // This cooldown is counted in steps and not in seconds: the timer is set to 30 and goes down
    // by one with each status update.
    guard.mDef.mCooldown = 30.0f;
    Effect* effect = Apply(guard);
    StepStatus(1);
    EXPECT_EQ(effect->mTimer, 0.0f) << "nothing to defend against";

    Projectile* first = Fire("Orb", Vector2(1100.0f, 1000.0f), 0.0f);
    // Step advances the projectiles and StepStatus the guard, so the two run on separate clocks.
    // The projectile steps between the shots use up none of the guard's cooldown.
    Step();
    StepStatus(1);
    EXPECT_TRUE(first->mDeathRequested);
    EXPECT_EQ(effect->mTimer, 30.0f);
    Step(2);
    Projectile* second = Fire("Orb", Vector2(1100.0f, 1000.0f), 0.0f);
    Step();
    // Thirty updates bring the timer from 30 down to zero without a block, and the next one
    // destroys the orb.
    StepStatus(30);
    EXPECT_FALSE(second->mDeathRequested) << "still cooling down, one step at a time";
    StepStatus(1);
    EXPECT_TRUE(second->mDeathRequested);
    Step(2);

    mUnit->mStatus.ClearAllEffects();
    StepStatus(1);
    // The same record is reused, so the old effect is cleared first; otherwise the name would
    // match the existing entry. The pointer is then taken anew from Apply.
    guard.mDef.mDeflect = true;
    effect = Apply(guard);
    Projectile* third = Fire("Orb", Vector2(1100.0f, 1000.0f), 0.0f);
    Step();
    StepStatus(3);
    EXPECT_TRUE(third->IsReflected());
    EXPECT_FALSE(third->mDeathRequested);
    EXPECT_EQ(effect->mTimer, 0.0f) << "a deflection leaves the defence ready";
}

TEST_F(EffectTest, AnExpiringEffectSwapsItsFrontAnimationAndFlashes)
{
    AddAnimationData("Glow");
    AddAnimationData("GlowFading");
    EffectData glow = Record("Glow", EffectType::TAG, 1.0f);
    glow.mDef.mFrontFx = HashGuid("Glow");
    glow.mDef.mExpiringFrontFx = HashGuid("GlowFading");
    glow.mDef.mExpiringTimeThreshold = 0.5f;
    glow.mDef.mFlashFrontFxWhenExpiring = true;
    Effect* effect = Apply(glow);
    ASSERT_NE(effect->GetFrontFx(), nullptr);
    EXPECT_EQ(effect->GetFrontFx()->mName, HashGuid("Glow"));
    // The effect lasts 1 s and counts as expiring in its last 0.5 s. After 29 steps 0.517 s
    // remain, after 31 steps 0.483 s.
    StepStatus(29);
    EXPECT_FALSE(effect->mSlowFlashing);
    StepStatus(2);
    ASSERT_NE(effect->GetFrontFx(), nullptr);
    EXPECT_EQ(effect->GetFrontFx()->mName, HashGuid("GlowFading"));
    EXPECT_TRUE(effect->mSlowFlashing);
    mUnit->mStatus.ClearEffect(glow.mName);
    EXPECT_EQ(effect->GetFrontFx(), nullptr);
}

TEST_F(EffectTest, TheSourceWeaponCountsOnlyWhileLiveAndStillWithItsOwner)
{
    // A weapon built on its own starts out disposed, which gives the first case for free. The
    // source id is copied from the weapon's owner when the effect is created, so it is known even
    // while the weapon itself is not returned.
    GunWeapon gun;
    gun.mOwnerId = mUnit->mId;
    Effect* effect = Effect::Create(Record("Scorch", EffectType::TAG, 1.0f), &gun, 0.0f);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->mSourceId, mUnit->mId);
    EXPECT_EQ(effect->GetSourceWeapon(), nullptr) << "a disposed weapon";
    gun.mIsDisposed = false;
    EXPECT_EQ(effect->GetSourceWeapon(), &gun);
    gun.mOwnerId = mUnit->mId + 1;
    EXPECT_EQ(effect->GetSourceWeapon(), nullptr) << "rebound to another owner";
    // The effect was never handed to a unit's status, so the test has to return it to the pool
    // itself.
    effect->Release();
}

TEST_F(EffectTest, AnExhaustedPoolGivesNothingAndAClearedWorldReportsFetchedEffects)
{
    test::AssertRecorder asserts;
    // Empties the pool until it yields null, keeping the pointers so that they can be freed again.
    // With nothing left, applying an effect must return null and leave no entry behind in the
    // status.
    std::vector<Effect*> held;
    while (Effect* effect = Effect::sPool.Allocate())
        held.push_back(effect);
    EXPECT_EQ(held.size(), 255u);
    EXPECT_EQ(Apply(Record("Late", EffectType::TAG, 1.0f)), nullptr);
    EXPECT_TRUE(mUnit->mStatus.mEffects.empty());
    EXPECT_TRUE(asserts.Saw("Pool overflow"));
    for (Effect* effect : held)
        Effect::sPool.Free(effect);

    asserts.Clear();
    // Created outside any status, this effect is the one still fetched when the pool is checked.
    // Once it is released, the same check must report nothing.
    Effect* stray = Effect::Create(Record("Stray", EffectType::TAG, 1.0f), nullptr, 0.0f);
    Effect::CheckPoolEmpty();
    EXPECT_TRUE(asserts.Saw("Effect mFetched 1 > 0."));
    stray->Release();
    asserts.Clear();
    Effect::CheckPoolEmpty();
    EXPECT_EQ(asserts.Count(), 0u);
}

}  // namespace
}  // namespace vel
