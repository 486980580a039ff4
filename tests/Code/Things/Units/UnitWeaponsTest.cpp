/*
 * Arms units with weapons from the fixture's data, drives them with fire requests and steps, and
 * checks the unit's weapon set through its public lists. Two lists matter: mWeaponList holds what
 * the unit carries, mControlledWeapons what its controls can reach, and a swap changes the second
 * without removing anything from the first. A request made on a weapon is acted on by the next
 * Step, so the tests request first, step, then look at control, links and recorded triggers.
 * ChainA, ChainB and ChainC are linked in that order, and this carries most of the swap and
 * removal cases.
 */
#include "Code/Things/Units/UnitWeapons.h"

#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Support/TriggerRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

using WeaponNames = std::vector<std::string>;

class UnitWeaponsTest : public test::WeaponFixture
{
protected:
    // Options are static and some tests switch them, so the defaults come back before the base
    // fixture is torn down and before another test reads them.
    void TearDown() override
    {
        test::RestoreEveryOptionDefault();
        test::WeaponFixture::TearDown();
    }

    // Copies the names in list order, so a comparison checks the order of weapons as well as their
    // presence, and a failure prints names instead of pointers.
    static std::vector<std::string> Names(const std::vector<Weapon*>& weapons)
    {
        std::vector<std::string> names;
        for (const Weapon* weapon : weapons)
            names.emplace_back(weapon->GetName().c_str());
        return names;
    }
};

TEST_F(UnitWeaponsTest, AWeaponAddedByNameBringsItsLinksWhichTakeNoControl)
{
    Unit& unit = ArmedUnit({"ChainA"});
    EXPECT_EQ(Names(unit.mWeapons.mWeaponList), (WeaponNames{"ChainA", "ChainB", "ChainC"}));
    EXPECT_EQ(Names(unit.mWeapons.mControlledWeapons), (WeaponNames{"ChainA"}));
    // The control finds ChainA although ChainB and ChainC are carried too, because linked weapons
    // join the carried list without taking a control.
    EXPECT_EQ(unit.mWeapons.GetControlledWeapon(Controls::GetControl(HashGuid("Attack3"))), &WeaponOf(unit, "ChainA"));

    // Adding a carried name returns null instead of the existing weapon, and the list stays at
    // three, so callers can't use this call as a lookup.
    EXPECT_EQ(unit.mWeapons.AddWeaponByName(HashGuid("ChainB")), nullptr) << "a name the unit has";
    EXPECT_EQ(unit.mWeapons.mWeaponList.size(), 3u);
    const Weapon* priority = unit.mWeapons.AddWeaponByName(HashGuid("Priority"));
    EXPECT_EQ(priority, unit.mWeapons.GetWeapon(HashGuid("Priority")));
    EXPECT_EQ(unit.mWeapons.mControlledWeapons.size(), 1u) << "a weapon without a control is not controlled";
}

TEST_F(UnitWeaponsTest, AChainOfSwapsMovesControlAndPointsBackToTheFirst)
{
    ConfigOptions::DebugPrintWeapons = true;
    std::vector<std::string> prints;
    // The recorder keeps a reference to the local vector, so it must not stay installed once this
    // test has ended.
    sDebugPrintRecorder = [&](const std::string& line) { prints.push_back(line); };
    Unit& unit = ArmedUnit({"ChainA"});
    Weapon& a = WeaponOf(unit, "ChainA");
    Weapon& b = WeaponOf(unit, "ChainB");
    Weapon& c = WeaponOf(unit, "ChainC");
    // Firing is what sets off the swap: the request is only stored here, and the step fires ChainA
    // and hands control to its link ChainB.
    ASSERT_TRUE(Request(a));
    Step(unit);
    EXPECT_EQ(Names(unit.mWeapons.mControlledWeapons), (WeaponNames{"ChainB"}));
    EXPECT_EQ(b.mSwappedFromWeapon, &a);
    EXPECT_FLOAT_EQ(b.mControlTime, 0.5f - kStep) << "the window runs from the swap's own step";

    ASSERT_TRUE(Request(b));
    Step(unit);
    EXPECT_EQ(Names(unit.mWeapons.mControlledWeapons), (WeaponNames{"ChainC"}));
    // The link skips ChainB: after A to B to C, C still names A, so one hop is enough to get back
    // to the start of the chain.
    EXPECT_EQ(c.mSwappedFromWeapon, &a) << "the chain points back to its first weapon";
    sDebugPrintRecorder = nullptr;
    const auto printed = [&](const std::string& text) {
        return std::find_if(prints.begin(), prints.end(), [&](const std::string& line) {
                   return line.find(text) != std::string::npos;
               }) != prints.end();
    };
    EXPECT_TRUE(printed("Swapped Out: Weapon = ChainA, Owner = Turret"));
    EXPECT_TRUE(printed("Swapped In: Weapon = ChainC, Owner = Turret"));

    // A swap to a name that isn't found returns null and must leave the outgoing weapon in
    // control, or the unit would be left with none.
    EXPECT_EQ(unit.mWeapons.SwapWeapon(&c, HashGuid("Nothing")), nullptr);
    EXPECT_EQ(Names(unit.mWeapons.mControlledWeapons), (WeaponNames{"ChainC"}));
}

TEST_F(UnitWeaponsTest, ASwapHandsAHeldRequestToTheNewWeapon)
{
    Unit& unit = ArmedUnit({"ChainA"});
    Weapon& a = WeaponOf(unit, "ChainA");
    Weapon& b = WeaponOf(unit, "ChainB");
    // The (7, 7) given here does not reach the new weapon. The angle 0.5 and the target (1000,
    // 500) do, while the Origin of the handed-over request is zero.
    ASSERT_TRUE(a.RequestFire(0.5f, Vector2(1000, 500), nullptr, true, Vector2(7, 7)));
    ASSERT_EQ(unit.mWeapons.SwapWeapon(&a, HashGuid("ChainB")), &b);
    ASSERT_TRUE(b.mPendingRequest);
    EXPECT_EQ(b.mPendingRequest->Angle, 0.5f);
    EXPECT_EQ(b.mPendingRequest->TargetLocation, Vector2(1000, 500));
    EXPECT_EQ(b.mPendingRequest->Origin, Vector2()) << "the new weapon fires from its owner";
    // The request is moved, not copied, so one press can't fire both weapons.
    EXPECT_FALSE(a.mPendingRequest);
}

TEST_F(UnitWeaponsTest, TimedControlRunsDownOnlyWhileControlled)
{
    Unit& unit = ArmedUnit({"ChainA"});
    Weapon& b = WeaponOf(unit, "ChainB");
    // With null as the outgoing weapon the swap only adds: ChainB joins ChainA in control.
    ASSERT_EQ(unit.mWeapons.SwapIn(nullptr, HashGuid("ChainB")), &b);
    EXPECT_EQ(Names(unit.mWeapons.mControlledWeapons), (WeaponNames{"ChainA", "ChainB"})) << "no weapon loses control";
    Step(unit, 30);
    EXPECT_NEAR(b.mControlTime, 0.0f, 1e-5f);
    // Without control the timer must stand still, so six more steps leave it at about zero instead
    // of taking it below. The tolerance absorbs the rounding of thirty small subtractions.
    unit.mWeapons.RemoveControl(&b);
    Step(unit, 6);
    EXPECT_NEAR(b.mControlTime, 0.0f, 1e-5f);
}

TEST_F(UnitWeaponsTest, ThePriorityWeaponUpdatesFirstAndEveryWeaponOnce)
{
    test::TriggerRecorder triggers({Trigger::OnWeaponFired});
    Unit& unit = ArmedUnit({"Pistol", "ChainC"});
    // ChainC is second in the list, so it can only fire first because of this priority.
    unit.mUnitData->mDef.mPriorityWeapon = HashGuid("ChainC");
    ASSERT_TRUE(Request(WeaponOf(unit, "Pistol")));
    ASSERT_TRUE(Request(WeaponOf(unit, "ChainC")));
    Step(unit);
    const std::vector<test::TriggerCall> calls = triggers.Calls();
    // Exactly two calls show that the priority weapon, having been updated ahead of the rest, is
    // not updated again when the list reaches it.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Field("name"), "ChainC");
    EXPECT_EQ(calls[1].Field("name"), "Pistol");
}

TEST_F(UnitWeaponsTest, AWeaponRemovedDuringTheUpdateDoesNotSkipTheOthers)
{
    // Declared before the recorder because the callback captures it by reference. The unit is
    // created later, and the pointer is only followed once Pistol fires.
    Unit* unit = nullptr;
    test::TriggerRecorder triggers({Trigger::OnWeaponFired}, [&](const std::string& call) {
        // Runs inside the weapon update, so the carried list shrinks while it is being walked.
        // ChainC then moves into Pistol's place, which an index-based walk would step over.
        if (call.find("name=Pistol") != std::string::npos)
            unit->mWeapons.RemoveWeaponByName("Pistol", false);
    });
    unit = &ArmedUnit({"Pistol", "ChainC"});
    ASSERT_TRUE(Request(WeaponOf(*unit, "Pistol")));
    ASSERT_TRUE(Request(WeaponOf(*unit, "ChainC")));
    Step(*unit);
    EXPECT_EQ(triggers.Calls().size(), 2u) << "the weapon after the removed one still fired";
    EXPECT_EQ(Names(unit->mWeapons.mWeaponList), (WeaponNames{"ChainC"}));
}

TEST_F(UnitWeaponsTest, ARemovedWeaponTakesItsLinksAndLeavesNoLinkBehind)
{
    Unit& unit = ArmedUnit({"ChainA", "Pistol"});
    Weapon& a = WeaponOf(unit, "ChainA");
    Weapon& c = WeaponOf(unit, "ChainC");
    // Swaps straight from A to C, giving C a back link to a weapon that is about to be removed.
    unit.mWeapons.SwapWeapon(&a, HashGuid("ChainC"));
    ASSERT_EQ(c.mSwappedFromWeapon, &a);

    // With false the links stay: ChainB and ChainC are still carried afterwards. With true, as for
    // ChainB below, the linked weapons go as well.
    unit.mWeapons.RemoveWeapon(&a, false);
    EXPECT_TRUE(a.IsDisposed());
    EXPECT_EQ(c.mSwappedFromWeapon, nullptr) << "no weapon leads to a disposed one";
    // Asking for control for a weapon no longer carried must change nothing, since the controlled
    // list may only name carried weapons.
    unit.mWeapons.AddControl(&a);
    EXPECT_EQ(Names(unit.mWeapons.mControlledWeapons), (WeaponNames{"Pistol", "ChainC"})) << "only carried weapons";

    unit.mWeapons.RemoveWeaponByName("ChainB", true);
    EXPECT_EQ(Names(unit.mWeapons.mWeaponList), (WeaponNames{"Pistol"})) << "B took its link C";

    Unit& other = ArmedUnit({"Priority"}, Vector2(900, 500));
    Weapon& foreign = WeaponOf(other, "Priority");
    // Ownership is checked before removal, so even with its links requested the other unit's
    // weapon is not disposed.
    unit.mWeapons.RemoveWeapon(&foreign, true);
    EXPECT_FALSE(foreign.IsDisposed()) << "another unit's weapon is left alone";
}

TEST_F(UnitWeaponsTest, WeaponsThatReloadOnCreationReloadWhenTheUnitJoinsTheWorld)
{
    // Set before the unit is armed, because the first reload starts while the weapon is bound to
    // the unit.
    GameDataManager::GetWeaponData(HashGuid("Charger"))->mDef.mReloadOnCreation = true;
    GameDataManager::GetWeaponData(HashGuid("Charger"))->mDef.mReloadTime = 1.0f;
    Unit& unit = ArmedUnit({"Pistol", "Charger"});
    Weapon& charger = WeaponOf(unit, "Charger");
    EXPECT_TRUE(charger.IsReloading()) << "from its binding";
    // Ends the first reload by hand, so that the next check can only pass if ReloadOnCreation
    // starts a new one.
    charger.mReloadTimeRemaining = 0.0f;
    unit.mWeapons.ReloadOnCreation();
    EXPECT_TRUE(charger.IsReloading());
    EXPECT_FALSE(WeaponOf(unit, "Pistol").IsReloading());
}

TEST_F(UnitWeaponsTest, RemovingControlClearsTheRequestEvenOfAnUncontrolledWeapon)
{
    Unit& unit = ArmedUnit({"Charger", "Priority"});
    Weapon& priority = WeaponOf(unit, "Priority");
    ASSERT_TRUE(Request(priority));
    // Priority has no control and was never in the controlled list. Its request must be dropped
    // all the same, or it would still fire on a later step.
    unit.mWeapons.RemoveControl(&priority);
    EXPECT_FALSE(priority.mPendingRequest);
}

TEST_F(UnitWeaponsTest, StrafingMoveBlockingAndArsenalQueriesSeeTheOtherWeapons)
{
    Unit& unit = ArmedUnit({"Pistol", "Charger"});
    Weapon& pistol = WeaponOf(unit, "Pistol");
    Weapon& charger = WeaponOf(unit, "Charger");
    ASSERT_TRUE(Request(pistol));
    // The weapon passed in is left out of the question: Pistol's request counts for Charger but
    // not for Pistol itself.
    EXPECT_TRUE(unit.mWeapons.IsStrafing(&charger));
    EXPECT_FALSE(unit.mWeapons.IsStrafing(&pistol));
    EXPECT_FALSE(unit.mWeapons.IsMoveInputBlocked());
    pistol.GetWeaponData().mDef.mBlockMoveInput = true;
    EXPECT_TRUE(unit.mWeapons.IsMoveInputBlocked());
    // Puts all weapons on cooldown. Pistol still has its blocking flag and had a request, yet it
    // no longer holds the unit in place.
    unit.mWeapons.ForceCooldownAll(0.5f);
    EXPECT_TRUE(charger.IsCoolingDown());
    EXPECT_FALSE(unit.mWeapons.IsMoveInputBlocked()) << "a weapon that cannot fire blocks nothing";

    // The step must leave the 0.5 set above untouched. TearDown switches the option off again.
    ConfigOptions::EditingMode = true;
    Step(unit);
    EXPECT_FLOAT_EQ(charger.mCooldownTimeRemaining, 0.5f) << "nothing runs while editing";
}

}  // namespace
}  // namespace vel
