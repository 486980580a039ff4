/*
 * Follows a weapon through its life: created from a record and bound to an owner, asked to fire,
 * charged, fired, cooled down, reloaded, cancelled and returned to its pool. Most tests arm a
 * unit, change the weapon's private copy of the data, place a request and then step the unit,
 * since a request is only stored and the step decides whether it fires. A step is 1/60 s, and the
 * step counts in the tests follow from that. Trigger and assert recorders show what the weapon
 * reported.
 */
#include "Code/Combat/Weapons/Weapon.h"

#include "Code/Players/PlayerManager.h"
#include "Code/Players/PlayerTestSupport.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Units/PlayerUnit.h"
#include "Support/AssertRecorder.h"
#include "Support/TriggerRecorder.h"
#include "WeaponTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class WeaponTest : public test::WeaponFixture
{
protected:
    // The recorded calls of one trigger.
    static std::vector<test::TriggerCall> CallsOf(const test::TriggerRecorder& recorder, const char* trigger)
    {
        // Calls are copied in the order they were raised, so the first element is the earliest
        // call of that trigger.
        std::vector<test::TriggerCall> calls;
        for (const test::TriggerCall& call : recorder.Calls())
            if (call.mTrigger == trigger)
                calls.push_back(call);
        return calls;
    }
};

TEST_F(WeaponTest, CreateBindsAPooledWeaponOfTheRecordsKindToItsOwner)
{
    Unit& unit = SpawnUnitNamed("Turret", Vector2(500, 500));
    Weapon* pistol = Weapon::Create(HashGuid("Pistol"), &unit);
    ASSERT_NE(pistol, nullptr);
    EXPECT_EQ(pistol->GetType(), 0x42u);
    EXPECT_TRUE(pistol->is<GunWeapon>());
    EXPECT_FALSE(pistol->is<RamWeapon>());
    EXPECT_EQ(pistol->Owner(), &unit);
    EXPECT_EQ(pistol->mCachedOwnerName, HashGuid("Turret"));
    EXPECT_EQ(pistol->mClipShotsRemaining, 3);
    ASSERT_NE(pistol->GetProjectileData(), nullptr);
    EXPECT_EQ(pistol->GetProjectileData()->mName, HashGuid("Bullet"));
    EXPECT_NE(&pistol->GetWeaponData(), GameDataManager::GetWeaponData(HashGuid("Pistol"))) << "a private copy";
    EXPECT_STREQ(pistol->GetDebugName(), "Weapon = Pistol, Owner = Turret");
    EXPECT_EQ(pistol->mControl, Controls::GetControl(HashGuid("Attack1")));

    // A disposed weapon goes back to its pool rather than being freed, which is why its cleared
    // state can still be read below.
    pistol->Dispose();
    EXPECT_TRUE(pistol->IsDisposed());
    EXPECT_EQ(pistol->Owner(), nullptr);
    EXPECT_EQ(pistol->GetProjectileData(), nullptr);
}

TEST_F(WeaponTest, EachTypeMakesItsKindAndOnlyTheGunPassesForAGun)
{
    Unit& unit = SpawnUnitNamed("Turret", Vector2(500, 500));
    AddWeaponData("Blinker").mDef.mType = WeaponType::BLINK;
    AddWeaponData("Rammer").mDef.mType = WeaponType::RAM;
    Weapon* blink = Weapon::Create(HashGuid("Blinker"), &unit);
    Weapon* ram = Weapon::Create(HashGuid("Rammer"), &unit);
    ASSERT_NE(blink, nullptr);
    ASSERT_NE(ram, nullptr);
    EXPECT_EQ(blink->GetType(), 0x22u);
    EXPECT_EQ(ram->GetType(), 0x82u);
    EXPECT_TRUE(blink->is<BlinkWeapon>());
    EXPECT_TRUE(ram->is<RamWeapon>());
    // A cast to the wrong kind gives null, so the result tells the kinds apart.
    EXPECT_EQ(cast<GunWeapon>(blink), nullptr);
    EXPECT_EQ(cast<GunWeapon>(ram), nullptr);
    blink->Dispose();
    ram->Dispose();
}

TEST_F(WeaponTest, CreateRefusesWhatItCannotBind)
{
    Unit& unit = SpawnUnitNamed("Turret", Vector2(500, 500));
    Weapon::Create(HashGuid("Pistol"), &unit)->Dispose();
    // Counted while this test holds no weapon, so the comparison at the end shows that the failed
    // creation gave its object back.
    const uint32_t used = GunWeapon::sPool.GetNumUsed();
    test::AssertRecorder asserts;
    EXPECT_EQ(Weapon::Create(HashGuid(), &unit), nullptr);
    EXPECT_EQ(Weapon::Create(HashGuid("Oddity"), &unit), nullptr) << "an unknown type";
    // An empty name and an unknown type are refused silently. This has to be checked before the
    // next calls, which do assert and add to the same recorder.
    EXPECT_EQ(asserts.Count(), 0u);
    EXPECT_EQ(Weapon::Create(HashGuid("Nothing"), &unit), nullptr);
    EXPECT_TRUE(asserts.Saw("Turret is missing weapon Nothing"));
    EXPECT_EQ(Weapon::CreateByType(nullptr, &unit), nullptr);
    EXPECT_TRUE(asserts.Saw("weapon data can't be null"));
    // Without an owner the object goes straight back to its pool.
    EXPECT_EQ(Weapon::Create(HashGuid("Pistol"), nullptr), nullptr);
    EXPECT_TRUE(asserts.Saw("Weapons must have an owner."));
    EXPECT_EQ(GunWeapon::sPool.GetNumUsed(), used);
}

TEST_F(WeaponTest, AClipWeaponFiresCoolsDownEmptiesAndReloads)
{
    test::TriggerRecorder triggers({Trigger::OnWeaponFired, Trigger::OnWeaponClipEmpty});
    Unit& unit = ArmedUnit({"Pistol"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    for (int32_t shot = 1; shot <= 3; ++shot)
    {
        ASSERT_TRUE(Request(pistol)) << shot;
        Step(unit);
        EXPECT_EQ(pistol.mClipShotsRemaining, 3 - shot);
        EXPECT_FALSE(pistol.mPendingRequest) << "a fire clears the request";
        // The last shot is left out, because it empties the clip and starts the reload instead of
        // just cooling down.
        if (shot < 3)
        {
            EXPECT_TRUE(pistol.IsCoolingDown());
            Step(unit, 6);
            EXPECT_FALSE(pistol.IsCoolingDown()) << "0.1 s of cooldown";
        }
    }
    EXPECT_EQ(CallsOf(triggers, "OnWeaponFired").size(), 3u);
    ASSERT_EQ(CallsOf(triggers, "OnWeaponClipEmpty").size(), 1u);
    // Copied rather than bound to an element, because the vector returned by CallsOf is gone after
    // this statement.
    const test::TriggerCall fired = CallsOf(triggers, "OnWeaponFired")[0];
    EXPECT_EQ(fired.Field("TargetX"), "1000");
    EXPECT_EQ(fired.Field("ProjectileName"), "Bullet");

    EXPECT_TRUE(pistol.IsReloading()) << "an empty clip without regeneration reloads at once";
    EXPECT_FALSE(Request(pistol)) << "an empty clip refuses";
    // 30 steps are 0.5 s, enough for the reload to finish and fill the clip.
    Step(unit, 30);
    EXPECT_FALSE(pistol.IsReloading());
    EXPECT_EQ(pistol.mClipShotsRemaining, 3);
    EXPECT_TRUE(Request(pistol));
}

TEST_F(WeaponTest, ClipsRegenerateOrReloadAsTheirDataSays)
{
    struct Case
    {
        const char* name;
        float regenInterval;
        bool fullRegen;
        bool reloadOnRelease;
        int32_t shotsAfter;
    };
    // A fire, the clip then emptied by hand, and 0.3 s without a request.
    const Case cases[] = {
        {"no regeneration", 0.0f, false, false, 0},
        {"one shot per 0.2 s", 0.2f, false, false, 1},
        {"the whole clip at once", 0.2f, true, false, 3},
        {"a reload of 0.25 s on release", 0.0f, false, true, 3},
    };
    for (const Case& c : cases)
    {
        Unit& unit = ArmedUnit({"Pistol"});
        Weapon& pistol = WeaponOf(unit, "Pistol");
        WeaponData::Def& def = pistol.GetWeaponData().mDef;
        def.mClipRegenInterval = c.regenInterval;
        def.mFullClipRegen = c.fullRegen;
        def.mReloadOnRelease = c.reloadOnRelease;
        def.mReloadTime = 0.25f;
        // The timer was set up from the record when the weapon was created, so it has to follow
        // the interval changed here.
        pistol.mNextClipRegenTime = c.regenInterval;
        ASSERT_TRUE(Request(pistol)) << c.name;
        Step(unit);
        EXPECT_EQ(pistol.mClipShotsRemaining, 2) << c.name;
        // Emptied by hand, the clip does not start the reload that an emptying fire would, so a
        // refill can only come from the setting under test.
        pistol.mClipShotsRemaining = 0;
        Step(unit, 18);
        EXPECT_EQ(pistol.mClipShotsRemaining, c.shotsAfter) << c.name;
        // Takes the unit away before the next case arms another at the same place.
        unit.QueueRemoval();
    }
}

TEST_F(WeaponTest, AFreshPressThatCannotFireRaisesFailedToFire)
{
    test::TriggerRecorder triggers({Trigger::OnWeaponFailedToFire});
    Unit& unit = ArmedUnit({"Pistol"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    // The cooldown blocks the fire but not the request, so the failure shows only when the unit
    // steps.
    pistol.ForceCooldown(1.0f);
    ASSERT_TRUE(Request(pistol)) << "a cooling weapon still takes the request";
    Step(unit);
    ASSERT_EQ(triggers.Calls().size(), 1u);
    EXPECT_EQ(triggers.Calls()[0].Field("Controllable"), "true");
    EXPECT_EQ(triggers.Calls()[0].Field("FreshInput"), "true");
    Step(unit);
    EXPECT_EQ(triggers.Calls().size(), 1u) << "only the fresh press";
}

TEST_F(WeaponTest, RequestsAreRefusedByTheOwnerTheDataAndThePriorityOfOthers)
{
    Unit& unit = ArmedUnit({"Pistol", "Priority"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    // Each obstacle is set and then removed again, so that every refusal has a single cause.
    unit.mAllowAnyFire = false;
    EXPECT_FALSE(Request(pistol));
    unit.mAllowAnyFire = true;
    pistol.GetWeaponData().mDef.mEnabled = false;
    EXPECT_FALSE(Request(pistol));
    pistol.GetWeaponData().mDef.mEnabled = true;
    pistol.mRequireControlRelease = true;
    EXPECT_FALSE(Request(pistol));
    pistol.mRequireControlRelease = false;

    ASSERT_TRUE(Request(WeaponOf(unit, "Priority")));
    EXPECT_FALSE(Request(pistol)) << "a pending priority request blocks the others";
    pistol.GetWeaponData().mDef.mAllowMultiFireRequest = true;
    EXPECT_TRUE(Request(pistol));

    // An angle below zero cannot be a real direction here and is replaced when the request is
    // stored.
    EXPECT_TRUE(pistol.RequestFire(-1.0f, Vector2(), nullptr, true, Vector2()));
    EXPECT_EQ(pistol.mPendingRequest->Angle, unit.GetAngle()) << "a negative angle is the owner's facing";
    EXPECT_EQ(pistol.mPendingRequest->OwnerId, unit.mId);
}

TEST_F(WeaponTest, AChargeOpensThePerfectWindowWhoseVelocityAppliesWhileItIsOpen)
{
    test::TriggerRecorder triggers(
        {Trigger::OnWeaponCharging, Trigger::OnPerfectChargeWindowEntered, Trigger::OnWeaponFired});
    Unit& unit = ArmedUnit({"Charger"});
    Weapon& charger = WeaponOf(unit, "Charger");
    ASSERT_TRUE(Request(charger));
    Step(unit);
    EXPECT_TRUE(charger.mCharging);
    // The charge takes 0.5 s, that is 30 steps, so one step is 1/30 of it.
    EXPECT_NEAR(charger.GetChargeFraction(), 1.0f / 30.0f, 1e-4f);
    EXPECT_EQ(CallsOf(triggers, "OnWeaponCharging").size(), 1u);
    // 29 steps in all, one short of a full charge; the two after it go one past, so rounding of
    // the summed steps does not decide the result.
    Step(unit, 28);
    EXPECT_TRUE(CallsOf(triggers, "OnWeaponFired").empty()) << "fires only when full";
    Step(unit, 2);
    ASSERT_EQ(CallsOf(triggers, "OnWeaponFired").size(), 1u);
    EXPECT_EQ(CallsOf(triggers, "OnWeaponFired")[0].Field("IsPerfectCharge"), "true");
    EXPECT_EQ(CallsOf(triggers, "OnPerfectChargeWindowEntered").size(), 1u);
    EXPECT_FALSE(charger.mCharging) << "the fire cancels the charge";
    EXPECT_TRUE(charger.IsInPerfectChargeWindow());
    // The factors multiply: 1.5 for the full charge times 2 for the open window gives 3. Once the
    // window closes, 1.5 is left.
    EXPECT_FLOAT_EQ(charger.CalcVelocityMultiplier(1.0f), 3.0f);

    ASSERT_NE(unit.mPhysics, nullptr);
    EXPECT_NEAR(unit.mPhysics->mVelocity.x, 300.0f, 1e-3f) << "full charge 1.5, perfect 2";

    // Charging again runs the window down: 0.2 s.
    ASSERT_TRUE(Request(charger));
    // The window lasts 12 steps. After 11 it is still open and after 13 it is closed, while the
    // new charge is not yet half done.
    Step(unit, 11);
    EXPECT_TRUE(charger.IsInPerfectChargeWindow());
    Step(unit, 2);
    EXPECT_FALSE(charger.IsInPerfectChargeWindow());
    EXPECT_FLOAT_EQ(charger.CalcVelocityMultiplier(1.0f), 1.5f);
}

TEST_F(WeaponTest, AChargeThatWouldCompleteInItsFirstStepCompletesInTheNext)
{
    test::TriggerRecorder triggers({Trigger::OnPerfectChargeWindowEntered, Trigger::OnWeaponFired});
    Unit& unit = ArmedUnit({"Charger"});
    Weapon& charger = WeaponOf(unit, "Charger");
    // 0.01 s is shorter than a step of about 0.017 s. The remaining time is set as well, since it
    // was taken from the longer charge time at creation.
    charger.GetWeaponData().mDef.mChargeTime = 0.01f;
    charger.mChargeTimeRemaining = 0.01f;
    ASSERT_TRUE(Request(charger));
    Step(unit);
    // The charge is held just below full for this step, so neither the window nor the fire comes
    // in the step that began the charge.
    EXPECT_NEAR(charger.GetChargeFraction(), 0.99f, 1e-4f);
    EXPECT_TRUE(triggers.Calls().empty());
    Step(unit);
    EXPECT_EQ(CallsOf(triggers, "OnPerfectChargeWindowEntered").size(), 1u);
    EXPECT_EQ(CallsOf(triggers, "OnWeaponFired").size(), 1u);
}

TEST_F(WeaponTest, AFireOnReleaseWeaponFiresOnTheReleaseOrCoolsDownBelowItsMinimum)
{
    test::TriggerRecorder triggers({Trigger::OnWeaponFired, Trigger::OnWeaponTriggerRelease});
    Unit& unit = ArmedUnit({"Bow"});
    Weapon& bow = WeaponOf(unit, "Bow");
    // Holding the trigger means a new request before each step.
    for (int32_t i = 0; i < 20; ++i)
    {
        ASSERT_TRUE(Request(bow));
        Step(unit);
    }
    EXPECT_TRUE(CallsOf(triggers, "OnWeaponFired").empty()) << "held, it only charges";
    // A step without a request is the release.
    Step(unit);
    EXPECT_EQ(CallsOf(triggers, "OnWeaponFired").size(), 1u);
    ASSERT_EQ(CallsOf(triggers, "OnWeaponTriggerRelease").size(), 1u);
    EXPECT_EQ(CallsOf(triggers, "OnWeaponTriggerRelease")[0].Field("DidFire"), "true");

    triggers.Clear();
    // Lets the cooldown of the first shot run out, so that the second hold starts from rest.
    Step(unit, 30);
    // Five steps are only 0.083 s of charge, below the bow's minimum, so the release does not fire
    // but still raises its trigger and starts the cooldown.
    for (int32_t i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(Request(bow));
        Step(unit);
    }
    Step(unit);
    EXPECT_TRUE(CallsOf(triggers, "OnWeaponFired").empty());
    ASSERT_EQ(CallsOf(triggers, "OnWeaponTriggerRelease").size(), 1u);
    EXPECT_EQ(CallsOf(triggers, "OnWeaponTriggerRelease")[0].Field("DidFire"), "false");
    EXPECT_NEAR(bow.mCooldownTimeRemaining, 0.4f - kStep, 1e-5f) << "the release step's cooldown has begun";
}

TEST_F(WeaponTest, AnOverriddenReleaseFiresTheOwnersOtherWeapon)
{
    Unit& unit = ArmedUnit({"Bow", "Pistol"});
    Weapon& bow = WeaponOf(unit, "Bow");
    unit.mWeapons.OverrideFire(HashGuid("Bow"), HashGuid("Pistol"));
    // With no minimum, the single charging step is enough for the release in the second step to
    // count as a fire.
    bow.GetWeaponData().mDef.mMinChargeToFire = 0.0f;
    ASSERT_TRUE(Request(bow));
    Step(unit, 2);
    EXPECT_EQ(WeaponOf(unit, "Pistol").mClipShotsRemaining, 2) << "the pistol fired in the bow's place";
    // Still 0, so the bow itself has not fired.
    EXPECT_EQ(bow.mLastFireTime, 0.0f);
}

TEST_F(WeaponTest, AFireMakesTheBookkeepingItsDataAsksFor)
{
    // Each case changes one setting through `set` and tests its effect through `holds`. The fired
    // weapon is the pistol, the other one the charger.
    struct Case
    {
        const char* name;
        std::function<void(WeaponData::Def&)> set;
        std::function<bool(Unit&, Weapon& fired, Weapon& other)> holds;
    };
    const HashGuid charger("Charger");
    // The first case has no `set`, because its flag lies on the weapon and not in the data. It
    // works once: the fire disables the weapon and clears the flag.
    const std::vector<Case> cases = {
        {"DisableOnNextFire", nullptr,
         [](Unit&, Weapon& fired, Weapon&) {
             return !fired.GetWeaponData().mDef.mEnabled && !fired.mDisableOnNextFire;
         }},
        {"ArsenalCooldown", [](WeaponData::Def& def) { def.mArsenalCooldown = 2.0f; },
         [](Unit&, Weapon&, Weapon& other) { return other.mCooldownTimeRemaining == 2.0f; }},
        {"ForceReleaseOnFire", [](WeaponData::Def& def) { def.mForceReleaseOnFire = true; },
         [](Unit&, Weapon& fired, Weapon&) { return fired.mRequireControlRelease; }},
        {"ForceReleaseWeaponOnFire", [&](WeaponData::Def& def) { def.mForceReleaseWeaponOnFire = charger; },
         [](Unit&, Weapon&, Weapon& other) { return other.mRequireControlRelease; }},
        {"ForceReleaseAllOnFire", [](WeaponData::Def& def) { def.mForceReleaseAllOnFire = true; },
         [](Unit&, Weapon& fired, Weapon& other) {
             // The weapon that fired is spared; only the owner's other weapon must be released.
             return other.mRequireControlRelease && !fired.mRequireControlRelease;
         }},
        {"ClearWeaponFireRequestOnFire", [&](WeaponData::Def& def) { def.mClearWeaponFireRequestOnFire = charger; },
         [](Unit&, Weapon&, Weapon& other) { return !other.mPendingRequest; }},
        {"RemoveControlOnFire3", [&](WeaponData::Def& def) { def.mRemoveControlOnFire3 = charger; },
         [](Unit& unit, Weapon&, Weapon& other) {
             return unit.mWeapons.GetControlledWeapon(other.mControl) == nullptr;
         }},
        {"RemoveAllControlSwaps", [](WeaponData::Def& def) { def.mRemoveAllControlSwaps = HashGuid("Pistol"); },
         [](Unit&, Weapon&, Weapon& other) { return other.mSwappedFromWeapon == nullptr; }},
    };
    for (const Case& c : cases)
    {
        // The loop variable refers into the vector, so the pointer difference is the index: the
        // first unit stands at x = 100, the second at 300, the last of the eight at 1500.
        Unit& unit =
            ArmedUnit({"Pistol", "Charger"}, Vector2(100.0f + 200.0f * static_cast<float>(&c - cases.data()), 500));
        Weapon& pistol = WeaponOf(unit, "Pistol");
        Weapon& other = WeaponOf(unit, "Charger");
        // The swap and the pending request exist before the fire, so the cases that clear them
        // have something to clear.
        other.mSwappedFromWeapon = &pistol;
        other.GetWeaponData().mDef.mAllowMultiFireRequest = true;
        ASSERT_TRUE(other.RequestFire(0.0f, Vector2(), nullptr, true, Vector2())) << c.name;
        // An empty std::function tests as false.
        if (c.set)
            c.set(pistol.GetWeaponData().mDef);
        else
            pistol.mDisableOnNextFire = true;
        // Called directly, so that only the bookkeeping after a fire runs, without a shot or a
        // step.
        pistol.PostFire(kStep);
        EXPECT_TRUE(c.holds(unit, pistol, other)) << c.name;
    }
}

TEST_F(WeaponTest, AFailedFireWithItsOwnCooldownDropsTheRequest)
{
    Unit& unit = ArmedUnit({"Pistol"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    WeaponData::Def& def = pistol.GetWeaponData().mDef;
    def.mFailedToFireCooldownDuration = 0.3f;
    def.mForceReleaseOnFail = true;
    ASSERT_TRUE(Request(pistol));
    // Seven steps outlast the pistol's cooldown of 0.1 s, so what makes the next attempt fail is
    // the reload set by hand below.
    Step(unit, 7);
    pistol.mReloadTimeRemaining = 1.0f;
    ASSERT_TRUE(Request(pistol));
    Step(unit);
    // The cooldown begins in the step that failed and has already lost that step: 0.3 less 0.017
    // leaves 0.283.
    EXPECT_NEAR(pistol.mCooldownTimeRemaining, 0.3f - kStep, 1e-5f);
    EXPECT_FALSE(pistol.mPendingRequest);
    EXPECT_TRUE(pistol.mRequireControlRelease);
    EXPECT_FALSE(Request(pistol)) << "until the trigger is released";
}

TEST_F(WeaponTest, ATapThatIgnoresCooldownFiresAtOnce)
{
    Unit& unit = ArmedUnit({"Pistol"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    pistol.GetWeaponData().mDef.mTriggerTapIgnoresCooldown = true;
    // The same cooldown that makes a plain fresh press fail; with the flag set the press goes
    // through and takes one of the three shots.
    pistol.ForceCooldown(1.0f);
    ASSERT_TRUE(Request(pistol));
    Step(unit);
    EXPECT_EQ(pistol.mClipShotsRemaining, 2);
}

TEST_F(WeaponTest, ObstacleWeaponsFireFromAndToTheObstaclesTheirShotsLeft)
{
    AddObstacleData("Anchor", false, false);
    Unit& unit = ArmedUnit({"Pistol", "Charger"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    Weapon& charger = WeaponOf(unit, "Charger");
    pistol.GetWeaponData().mDef.mFireFromObstacle = HashGuid("Anchor");
    EXPECT_FALSE(Request(pistol)) << "no such obstacle left by any of the unit's weapons";

    const Vector2 anchorAt(500, 300);
    // The id is put into the charger's list by hand, as if one of its shots had left the obstacle.
    // The pistol still finds it, as the search covers the things of the unit's other weapons too.
    charger.mOwnedThingIds.push_back(ObstacleOf(Spawn("Anchor", anchorAt)).mId);
    ASSERT_TRUE(Request(pistol));
    EXPECT_EQ(pistol.mPendingRequest->Origin, anchorAt);
    EXPECT_EQ(pistol.mPendingRequest->Target.Get(), &unit);
    // Angles grow from +x toward -y, as the fire offset at a quarter turn shows, so three quarters
    // of a turn, 4.712, points along +y.
    EXPECT_NEAR(pistol.mPendingRequest->Angle, 4.712389f, 1e-5f) << "from the anchor toward the unit, below it";

    pistol.GetWeaponData().mDef.mFireFromObstacle = HashGuid();
    pistol.GetWeaponData().mDef.mFireToObstacle = HashGuid("Anchor");
    pistol.GetWeaponData().mDef.mDestroyTargetedObstacle = true;
    // Replaces the request still pending from above, now with the unit as origin and the anchor as
    // target.
    ASSERT_TRUE(Request(pistol));
    EXPECT_EQ(pistol.mPendingRequest->Origin, unit.GetLocation());
    EXPECT_EQ(pistol.mPendingRequest->TargetLocation, anchorAt);
    // Looked up before the step, because the fire removes the id from the list.
    Thing* anchor = mWorld->GetThing(charger.mOwnedThingIds[0]);
    Step(unit);
    EXPECT_TRUE(anchor->mDead) << "the fire destroys the obstacle it fired at";
    EXPECT_TRUE(charger.mOwnedThingIds.empty());
}

TEST_F(WeaponTest, CancelDestroysTheOwnedThingsOnlyWhenTheDataSaysSo)
{
    AddObstacleData("Anchor", false, false);
    Unit& unit = ArmedUnit({"Pistol"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    Obstacle& kept = ObstacleOf(Spawn("Anchor", Vector2(300, 300)));
    pistol.mOwnedThingIds.push_back(kept.mId);
    pistol.GetWeaponData().mDef.mDestroySpawnsOnCancel = false;
    pistol.Cancel();
    EXPECT_FALSE(kept.mDead);
    EXPECT_EQ(pistol.mOwnedThingIds.size(), 1u);
    pistol.GetWeaponData().mDef.mDestroySpawnsOnCancel = true;
    // An id that names no thing in the world; the cancel must pass over it and still drop it.
    pistol.mOwnedThingIds.push_back(424242);
    pistol.Cancel();
    EXPECT_TRUE(kept.mDead);
    EXPECT_TRUE(pistol.mOwnedThingIds.empty()) << "ids of things gone are dropped too";
}

TEST_F(WeaponTest, ScatterGrowsWithEachFireUpToItsCapAndSubsides)
{
    Unit& unit = ArmedUnit({"Pistol"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    WeaponData::Def& def = pistol.GetWeaponData().mDef;
    def.mScatter = 10.0f;
    def.mScatterCap = 25.0f;
    def.mClipSize = 0;
    pistol.mClipShotsRemaining = 0;
    // The data is in degrees, the weapon's scatter in radians: 10 and 20 degrees are 0.1745 and
    // 0.3491, and the third fire stops at the cap of 25 degrees, 0.4363, instead of 30.
    for (float expected : {0.1745f, 0.3491f, 0.4363f})
    {
        pistol.PostFire(kStep);
        EXPECT_NEAR(pistol.mScatter, expected, 1e-4f);
    }
    // The count still goes down with each fire, from 0 to -3, so it must not be read as shots left
    // when the clip size is 0.
    EXPECT_EQ(pistol.mClipShotsRemaining, -3) << "a clip of 0 is never empty";
    EXPECT_FALSE(pistol.IsClipEmpty());
    def.mScatterSubside = 60.0f;
    Step(unit, 60);
    // Subsiding stops at exactly 0 and does not run below it.
    EXPECT_EQ(pistol.mScatter, 0.0f);
}

TEST_F(WeaponTest, SettingThePerfectWindowRaisesItsTriggerOnlyWhenItOpens)
{
    test::TriggerRecorder triggers({Trigger::OnPerfectChargeWindowEntered});
    Unit& unit = ArmedUnit({"Charger"});
    Weapon& charger = WeaponOf(unit, "Charger");
    charger.SetPerfectChargeWindow(0.2f);
    // The window is already open, so this call raises no trigger, and its shorter time does not
    // cut down the 0.2 s that remain.
    charger.SetPerfectChargeWindow(0.1f);
    EXPECT_EQ(triggers.Calls().size(), 1u);
    EXPECT_FLOAT_EQ(charger.mPerfectChargeWindowTimeRemaining, 0.2f);
}

TEST_F(WeaponTest, ARoundOfRangesAndOffsetsFollowsTheData)
{
    Unit& unit = ArmedUnit({"Pistol", "Charger"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    pistol.GetWeaponData().mDef.mBarrelLength = 20.0f;
    // The projectile's 400 plus the barrel's 20; the projectile range below leaves the barrel out.
    EXPECT_FLOAT_EQ(pistol.GetRange(false, false, false), 420.0f);
    EXPECT_FLOAT_EQ(pistol.GetProjectileRange(false), 400.0f);
    EXPECT_FLOAT_EQ(pistol.GetOutOfRangeDistance(), 400.0f);
    EXPECT_FLOAT_EQ(pistol.GetFireOffset(0.0f).x, 20.0f);
    const Vector2 down = pistol.GetFireOffset(1.5707964f);
    // Pointing straight up, the barrel of 20 shrinks to 20 * 0.65 = 13.
    EXPECT_NEAR(down.y, -13.0f, 1e-4f) << "foreshortened by 35 % toward vertical";
    EXPECT_FLOAT_EQ(WeaponOf(unit, "Charger").GetRange(false, false, false), 0.0f) << "no projectile: the barrel";

    // A lob reaches as far as a 45-degree throw: v * v / g from the ground.
    ProjectileData::Def& lob = pistol.GetProjectileData()->mDef;
    lob.mType = ProjectileType::LOB;
    lob.mSpeed = 300.0f;
    // 90000 / 1024 is about 87.9. The barrel's 20 is not added for a lob, nor in the case without
    // gravity below, which gives 400 and not 420.
    EXPECT_NEAR(pistol.GetRange(false, false, false), 90000.0f / 1024.0f, 0.01f);
    lob.mGravity = 0.0f;
    EXPECT_FLOAT_EQ(pistol.GetRange(false, false, false), 400.0f) << "a lob without gravity: its plain range";
    EXPECT_EQ(WeaponOf(unit, "Charger").GetChargeTime(), 0.5f);
}

TEST_F(WeaponTest, AReboundPooledWeaponStartsClean)
{
    Unit& first = ArmedUnit({"Charger"});
    Weapon* charger = &WeaponOf(first, "Charger");
    // Asking for the name under the first owner makes sure that a name kept from then would show
    // up after the rebinding.
    EXPECT_STREQ(charger->GetDebugName(), "Weapon = Charger, Owner = Turret");
    charger->SetPerfectChargeWindow(0.2f);
    charger->mVolley = 5;
    first.mWeapons.RemoveWeaponByName("Charger", true);
    UnitData& other = AddUnitData("Sentry");
    Unit& second = SpawnUnit(other, Vector2(800, 500));
    Weapon* rebound = second.mWeapons.AddWeaponByName(HashGuid("Charger"));
    // The checks below mean something only if this is the same object, so the test stops here
    // otherwise.
    ASSERT_EQ(rebound, charger) << "the pool hands the freed object out first";
    EXPECT_STREQ(rebound->GetDebugName(), "Weapon = Charger, Owner = Sentry");
    EXPECT_FALSE(rebound->IsInPerfectChargeWindow());
    EXPECT_EQ(rebound->mVolley, 0);
}

TEST_F(WeaponTest, AChargeRumblesTheOwnersPlayer)
{
    Unit& unit = ArmedUnit({"Charger"});
    Player& player = test::RumblingPlayer();
    // Leaves only what this test's charge queues in the list compared below.
    player.mRumbleRequests.clear();
    unit.mAllegiance = &player;
    Weapon& charger = WeaponOf(unit, "Charger");
    charger.GetWeaponData().mDef.mChargeRumbleLeft = 0.5f;
    ASSERT_TRUE(Request(charger));
    Step(unit);
    // Only the left side was set, so the right one is queued as 0.
    EXPECT_EQ(test::QueuedRumbles(player), std::vector<std::string>{"0.50 0.00"});
    // The unit lets go of the player before the manager shuts down, so that it does not keep a
    // pointer to it.
    unit.mAllegiance = nullptr;
    PlayerManager::Instance().ShutDown();
}

}  // namespace
}  // namespace vel
