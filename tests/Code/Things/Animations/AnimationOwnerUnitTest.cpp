/*
 * Exercises the tie between an animation and the unit that owns it. SetOwnerUnit passes the unit
 * down the child chain and, when the record says so, disables the unit's input and restarts its
 * weapon charges; Animation::Stop hands the input back. The last test shows that the tie is cut
 * once the unit manager has removed the unit, so that a later stop works without an owner.
 */
#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Units/UnitManager.h"

namespace vel
{
namespace
{

class AnimationOwnerUnitTest : public test::WeaponFixture
{
protected:
    Animation* MakeOn(Unit& unit, AnimationData& record)
    {
        return AnimationManager::sManagers[0]->CreateFromData(&record, Vector2(), &unit, true, nullptr);
    }
};

TEST_F(AnimationOwnerUnitTest, ASteeringAnimationHoldsTheUnitsInputUntilItStops)
{
    AnimationData& steering = AddAnimationData("Lunge");
    steering.mDef.mDisableOwnerInput = true;
    steering.mDef.mCancelWeaponCharges = true;
    Unit& unit = ArmedUnit({"Charger"});
    Weapon& charger = WeaponOf(unit, "Charger");
    Animation* lunge = MakeOn(unit, steering);
    lunge->AppendChild(MakeOn(unit, AddAnimationData("Trail")));

    // A charge nearly done, at 0.1, tells a restart at 0.5 apart from a charge left alone.
    charger.mChargeTimeRemaining = 0.1f;
    lunge->SetOwnerUnit(&unit);
    EXPECT_FALSE(unit.IsInputEnabled());
    EXPECT_EQ(lunge->pChildAnimation->GetOwnerUnit(), &unit);
    EXPECT_FLOAT_EQ(charger.mChargeTimeRemaining, 0.5f) << "the charge starts over";

    // The same unit again disables its input but cancels nothing more.
    unit.EnableInput();
    charger.mChargeTimeRemaining = 0.2f;
    lunge->SetOwnerUnit(&unit);
    EXPECT_FALSE(unit.IsInputEnabled());
    EXPECT_FLOAT_EQ(charger.mChargeTimeRemaining, 0.2f);

    Animation::Stop(lunge, false, false);
    EXPECT_TRUE(unit.IsInputEnabled());
}

TEST_F(AnimationOwnerUnitTest, AnAnimationThatDoesNotSteerLeavesTheInputAlone)
{
    Unit& unit = ArmedUnit({});
    Animation* wave = MakeOn(unit, AddAnimationData("Wave"));
    wave->SetOwnerUnit(&unit);
    EXPECT_EQ(wave->GetOwnerUnit(), &unit);
    // The input is switched off here by something other than the animation, so a stop that enabled
    // it regardless would show.
    unit.DisableInput();
    Animation::Stop(wave, false, false);
    EXPECT_FALSE(unit.IsInputEnabled()) << "only a record that disabled the input gives it back";
}

TEST_F(AnimationOwnerUnitTest, AStopAfterTheUnitHasLeftTheWorldReachesNothing)
{
    AnimationData& steering = AddAnimationData("Grab");
    steering.mDef.mDisableOwnerInput = true;
    Unit& unit = ArmedUnit({});
    Animation* grab = MakeOn(unit, steering);
    grab->SetOwnerUnit(&unit);
    mWorld->mUnitManager->Update(1.0f / 60.0f);
    UnitManager::MarkForRemoval(&unit);
    // The removal is marked first and carried out in this update, after which the animation's
    // owner pointer is null.
    mWorld->mUnitManager->Update(1.0f / 60.0f);
    EXPECT_EQ(grab->GetOwnerUnit(), nullptr);
    Animation::Stop(grab, false, false);
    EXPECT_TRUE(grab->IsFinished());
}

}  // namespace
}  // namespace vel
