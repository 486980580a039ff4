/*
 * Drives a player-controlled unit through simulated input and checks how it walks, aims, uses
 * things, and fires, swaps and loses weapons. A test writes control words and the stick straight
 * into the input handler, then either runs whole steps with StepWorld or calls the unit's
 * HandleInput alone to look at what one input pass leaves behind. A control word stays in force
 * over later steps until it is set again, so a test that moves on to another control first sets
 * the old one to 0. Triggers and asserts are caught by recorders that must exist before the step
 * that raises them.
 */
#include "Code/Things/Units/PlayerUnit.h"

#include "Code/ECS/ComponentManager.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Interact.h"
#include "Code/Things/Units/AI/PlayerPathFollower.h"
#include "Code/Things/Units/PlayerUnitTestSupport.h"
#include "Support/AssertRecorder.h"
#include "Support/TriggerRecorder.h"

#include <gtest/gtest.h>
#include <ostream>

#include <algorithm>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace vel
{
namespace
{

class PlayerUnitTest : public test::PlayerUnitFixture
{
protected:
    // The recorder collects shots of whichever weapon fired, so the name is compared as well. The
    // count is cumulative over the recorder's life: a test that saw 3 shots and expects one more
    // checks for 4.
    int32_t FiredCount(const test::TriggerRecorder& triggers, const char* weapon) const
    {
        int32_t count = 0;
        for (const test::TriggerCall& call : triggers.Calls())
            count += call.mTrigger == "OnWeaponFired" && call.Field("name") == weapon ? 1 : 0;
        return count;
    }
};

TEST_F(PlayerUnitTest, AMapsPlayerUnitSidesWithPlayerZeroAddingItWhenMissing)
{
    PlayerManager& players = PlayerManager::Instance();
    Player* first = players.GetPlayer(0);
    ASSERT_NE(first, nullptr) << "the first player unit added player 0";
    EXPECT_EQ(first->mControllerIndex, 0);
    EXPECT_NE(players.GetInput(0), nullptr);
    EXPECT_EQ(mPlayer->mAllegiance, first);
    EXPECT_EQ(SpawnPlayer(Vector2(300, 300)).mAllegiance, first) << "a second one joins the same player";
    EXPECT_EQ(players.GetPlayer(1), nullptr);
    // SpawnPlayer numbers units as 101 plus the map things made so far, so the fixture's first
    // unit is 101.
    EXPECT_EQ(std::string(mPlayer->GetDebugName()), "PlayerUnit Id = 101, Name = Hero, Groups = (Things) )");
    EXPECT_EQ(mPlayer->GetForwardDistance(), 0.0f);
}

// Covers the three ways the player's active unit changes: filled when empty, replaced when dead,
// forgotten on a world clear.
TEST_F(PlayerUnitTest, APlayerUnitBecomesTheActiveUnitOnlyWhileThePlayerHasNoLiveOneAndTheClearForgetsIt)
{
    Player& player = *PlayerManager::Instance().GetPlayer(0);
    // The fixture has already made its own unit the active one, so the slot is emptied before the
    // first spawn can take it.
    player.mActiveUnit = nullptr;
    PlayerUnit& second = SpawnPlayer(Vector2(300, 300));
    EXPECT_EQ(player.mActiveUnit, &second) << "a unit made on the main thread takes a player without one";
    PlayerUnit& third = SpawnPlayer(Vector2(400, 300));
    EXPECT_EQ(player.mActiveUnit, &second) << "a live active unit is kept";
    second.mDead = true;
    // Binding otherwise happens while a unit is made. Calling it again lets the already existing
    // third unit compete for the slot now that its holder is dead.
    third.BindToPlayer();
    EXPECT_EQ(player.mActiveUnit, &third) << "a killed one is replaced";
    // Any value other than 0 would do here; it only makes the reset by the clear visible.
    player.mUseTargetId = 7;
    mWorld->Clear(false);
    EXPECT_EQ(player.mActiveUnit, nullptr);
    EXPECT_EQ(player.mUseTargetId, 0);
    // The fixture's unit belonged to the cleared world, so its pointer is dropped rather than left
    // for later use.
    mPlayer = nullptr;
}

TEST_F(PlayerUnitTest, AUnitMadeOnALoadingThreadAddsNoPlayer)
{
    // Player 0 exists since the fixture's own spawn, so it has to go first; otherwise the final
    // check could not tell whether the loader thread added it. The existing unit's allegiance
    // pointed at that player and is cleared with it.
    PlayerManager::Instance().ShutDown();
    mPlayer->mAllegiance = nullptr;
    UnitData& hero = *GameDataManager::GetUnitData(HashGuid("Hero"));
    // SpawnPlayer is not used, because it also updates the unit manager and the grid; only the
    // creation itself is meant to run on the other thread.
    MapThing& mapThing = mUnitMapThings.emplace_back(GameDataType::Unit, hero.mName, Vector2(300, 300), kGroup, 150);
    Unit* unit = nullptr;
    std::thread loader([&] { unit = UnitManager::CreatePlayerUnit(&hero, Vector2(300, 300), &mapThing, false); });
    // The lambda writes to a local by reference, so the thread must have finished before the
    // pointer is read.
    loader.join();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->mAllegiance, nullptr);
    EXPECT_EQ(PlayerManager::Instance().GetPlayer(0), nullptr);
}

TEST_F(PlayerUnitTest, TheStickWalksTheUnitAndALockTargetKeepsItsFacing)
{
    mInput->mLeftStick = Vector2(1, 0);
    // Thirty steps are half a second, enough to cover more than 50 units along x while y stays
    // put.
    StepWorld(30);
    EXPECT_GT(mPlayer->GetLocation().x, kPlayerStart.x + 50.0f);
    EXPECT_NEAR(mPlayer->GetLocation().y, kPlayerStart.y, 1.0f);

    // An auto-locking weapon held while walking away: the unit keeps facing its target.
    WeaponData& seeker = AddWeaponData("Seeker");
    // The record is completed before Arm, since arming creates the weapon and the reload setting
    // concerns that moment.
    seeker.mDef.mControl = HashGuid("Attack1");
    seeker.mDef.mAutoLock = true;
    seeker.mDef.mReloadOnCreation = false;
    Arm("Seeker");
    const Unit& target = SpawnUnitNamed("Turret", mPlayer->GetLocation() + Vector2(0, -200));
    Hold("Attack1");
    mInput->mLeftStick = Vector2(-1, 0);
    // The unit has walked away from where the fixture centred the camera, so the view is moved to
    // it and its rectangles are recomputed before the lock is sought.
    Camera::Instance().SetLocation(mPlayer->GetLocation());
    Camera::Instance().UpdateViewRects();
    const Vector2 before = mPlayer->GetLocation();
    StepWorld(60);
    EXPECT_EQ(mPlayer->mInput.mLockTarget.Get(), &target);
    EXPECT_LT(mPlayer->GetLocation().x, before.x - 50.0f) << "it strafes";
    // Walking left leaves the target behind the direction of travel. A unit that faced its
    // movement would be more than 90 degrees off, far outside the 10 allowed.
    EXPECT_LT(AngleDifference(mPlayer->GetAngle(), AngleTo(mPlayer->GetLocation(), target.GetLocation())),
              10.0f * kDegree);

    SetControl("Attack1", 0);
    StepWorld();
    EXPECT_EQ(mPlayer->mInput.mLockTarget.Get(), nullptr) << "no request, no lock";
}

TEST_F(PlayerUnitTest, UseActivatesTheUseTargetUnlessAControlledWeaponHoldsARequest)
{
    Unit& lever = SpawnUnitNamed("Turret", kPlayerStart + Vector2(40, 0));
    // The turret only serves as something usable: it gets an Interact of its own, and the player's
    // use target is pointed at it by hand.
    lever.mInteract = VEL_NEW(Interact, &lever, nullptr);
    PlayerManager::Instance().GetPlayer(0)->mUseTarget = ThingHandle(&lever);
    Weapon& pistol = Arm("Pistol");

    ASSERT_TRUE(Request(pistol));
    Press("Use");
    mPlayer->HandleInput(kStep, *mInput);
    EXPECT_FALSE(lever.mInteract->mUsedOnce);

    // With the request gone the same Use word, still set from before, now goes through. The stick
    // is pushed as well, so that the zero velocity below shows the use cut the step short before
    // movement.
    pistol.mPendingRequest.reset();
    mInput->mLeftStick = Vector2(1, 0);
    mPlayer->HandleInput(kStep, *mInput);
    EXPECT_TRUE(lever.mInteract->mUsedOnce);
    EXPECT_EQ(mPlayer->mPhysics->mVelocity, Vector2()) << "the use ends the step";
}

TEST_F(PlayerUnitTest, AttackControlsFireChargeCoolDownEmptyTheClipAndReload)
{
    test::TriggerRecorder triggers({Trigger::OnWeaponFired});
    Weapon& pistol = Arm("Pistol");
    Hold("Attack1");
    // Half a second leaves room for far more than three shots at six steps apart, so the count
    // shows that the empty clip stopped the firing.
    StepWorld(30);
    EXPECT_EQ(FiredCount(triggers, "Pistol"), 3) << "three shots a tenth of a second apart empty the clip";
    EXPECT_TRUE(pistol.IsReloading());
    StepWorld(20);
    EXPECT_EQ(FiredCount(triggers, "Pistol"), 4) << "reloaded, it fires on";
    SetControl("Attack1", 0);

    Weapon& charger = Arm("Charger");
    Hold("Attack2");
    // After 20 steps, a third of a second, the weapon is still charging; after 40 it has fired
    // exactly once, with the control held throughout.
    StepWorld(20);
    EXPECT_TRUE(charger.mCharging);
    EXPECT_EQ(FiredCount(triggers, "Charger"), 0);
    StepWorld(20);
    EXPECT_EQ(FiredCount(triggers, "Charger"), 1) << "fired once fully charged";
}

TEST_F(PlayerUnitTest, RefusalsAndUncontrolledPressesRaiseOnWeaponFailedToFire)
{
    test::TriggerRecorder triggers({Trigger::OnWeaponFailedToFire});
    // A disabled weapon refuses every request; held without a fresh press.
    Arm("Pistol").GetWeaponData().mDef.mEnabled = false;
    // Hold sets only the down bit while Press adds the pressed bit, which is why this trigger says
    // FreshInput=false and the one after Press says true.
    Hold("Attack1");
    StepWorld();
    ASSERT_EQ(triggers.Calls().size(), 1u);
    EXPECT_EQ(triggers.Calls()[0].Text(),
              "OnWeaponFailedToFire Controllable=true FreshInput=false name=Pistol triggeredById=101");

    // Attack3 drives ChainA; ChainB and ChainC share it without control: only the first of them
    // is reported, once per step.
    triggers.Clear();
    // Without this the disabled pistol would be asked again and add a second report.
    SetControl("Attack1", 0);
    // Arming ChainA is enough for the unit to carry ChainB too.
    Arm("ChainA");
    Press("Attack3");
    StepWorld();
    ASSERT_EQ(triggers.Calls().size(), 1u);
    EXPECT_EQ(triggers.Calls()[0].Text(),
              "OnWeaponFailedToFire Controllable=false FreshInput=true name=ChainB triggeredById=101");
}

// The handler removes a weapon while the input pass is still going through the unit's weapons. The
// pistol is armed first so that ChainA comes after it and shows whether the pass carried on.
TEST_F(PlayerUnitTest, AWeaponRemovedByAFailureHandlerDoesNotDerailTheStep)
{
    test::TriggerRecorder triggers({Trigger::OnWeaponFailedToFire}, [&](const std::string& call) {
        if (call.find("name=Pistol") != std::string::npos)
            mPlayer->mWeapons.RemoveWeaponByName("Pistol", false);
    });
    Arm("Pistol").GetWeaponData().mDef.mEnabled = false;
    Weapon& chain = Arm("ChainA");
    Press("Attack1");
    Press("Attack3");
    mPlayer->HandleInput(kStep, *mInput);
    // The pistol is looked up by name because no reference to it could be used after its removal.
    EXPECT_EQ(mPlayer->mWeapons.GetWeapon(HashGuid("Pistol")), nullptr);
    EXPECT_TRUE(chain.mPendingRequest) << "the weapon after the removed one still asked to fire";
}

// ChainB takes control from ChainA through a swap and must return it exactly once, however many
// reasons to release come together.
TEST_F(PlayerUnitTest, ReleasesHandControlBackToTheSwappedFromWeapon)
{
    Weapon& a = Arm("ChainA");
    Weapon& b = WeaponOf(*mPlayer, "ChainB");
    WeaponData::Def& def = b.GetWeaponData().mDef;
    def.mLoseControlOnRelease = true;
    def.mLoseControlWithoutProjectile = HashGuid("Bullet");
    ASSERT_EQ(mPlayer->mWeapons.SwapWeapon(&a, HashGuid("ChainB")), &b);
    ASSERT_EQ(b.mSwappedFromWeapon, &a);
    // Set by hand, so that the later checks can tell a pass that leaves the flag alone from the
    // release that clears it.
    a.mRequireControlRelease = true;

    // Held, with time left on its window: B keeps control and A still waits for the release.
    Hold("Attack3");
    mPlayer->HandleInput(kStep, *mInput);
    EXPECT_EQ(mPlayer->mWeapons.mControlledWeapons, std::vector<Weapon*>{&b});
    EXPECT_TRUE(a.mRequireControlRelease);

    // Released with its window spent: three reasons at once, and A regains control.
    b.mControlTime = 0.0f;
    SetControl("Attack3", InputHandler::kControlReleased);
    mPlayer->HandleInput(kStep, *mInput);
    EXPECT_EQ(mPlayer->mWeapons.mControlledWeapons, std::vector<Weapon*>{&a});
    EXPECT_EQ(b.mSwappedFromWeapon, nullptr);
    EXPECT_FALSE(a.mRequireControlRelease);
    // Every queued release has been worked off within the same pass.
    EXPECT_TRUE(mPlayer->mInput.mReleaseQueue.empty());
}

TEST_F(PlayerUnitTest, AControlledWeaponWithoutAControlIsReported)
{
    Weapon& pistol = Arm("Pistol");
    // The weapon stays among the controlled ones but has nothing to read input from, so the pass
    // has to report it instead of reading through the null pointer.
    pistol.mControl = nullptr;
    test::AssertRecorder asserts;
    mPlayer->HandleInput(kStep, *mInput);
    EXPECT_TRUE(asserts.Saw("Weapon Pistol has no Control"));
}

TEST_F(PlayerUnitTest, TheAimTargetPrefersTheLockTargetOverARequestsTarget)
{
    Unit& requested = SpawnUnitNamed("Turret", kPlayerStart + Vector2(200, 0));
    Unit& locked = SpawnUnitNamed("Turret", kPlayerStart + Vector2(0, 200));
    Weapon& pistol = Arm("Pistol");
    ASSERT_TRUE(pistol.RequestFire(0.0f, requested.GetLocation(), &requested, true, Vector2()));
    // Both targets are present at once, then taken away one by one: lock, request, and finally
    // none.
    mPlayer->mInput.mLockTarget = ThingHandle(&locked);
    EXPECT_EQ(mPlayer->GetAimTarget(), &locked);
    mPlayer->mInput.mLockTarget.Clear();
    EXPECT_EQ(mPlayer->GetAimTarget(), &requested);
    pistol.mPendingRequest.reset();
    EXPECT_EQ(mPlayer->GetAimTarget(), nullptr);
}

// Here "exactly" means the control word equals the down bit alone; a press carries a second bit
// and leaves the play speed unset.
TEST_F(PlayerUnitTest, RushSetsThePlaySpeedOnlyWhileExactlyHeld)
{
    AnimationData& idle = *mPlayer->mAnimation->Data();
    // The expected multiplier is the unit's speed over the animation's native one: 300 / 150 = 2.
    idle.mDef.mNativeMoveSpeed = 150.0f;
    const auto playSpeed = [&]() {
        const Entity entity = mPlayer->mAnimation->mEntity;
        const void* value =
            EntityManager::ForEntity(entity)->GetComponent(entity, ComponentManager::PlaySpeedMultiplier, nullptr);
        // A missing component reads as -1, which cannot be mistaken for a real multiplier.
        return value != nullptr ? *static_cast<const float*>(value) : -1.0f;
    };
    Press("Rush");
    mPlayer->HandleInput(kStep, *mInput);
    EXPECT_EQ(playSpeed(), -1.0f) << "a press is not a hold";
    Hold("Rush");
    mPlayer->HandleInput(kStep, *mInput);
    EXPECT_FLOAT_EQ(playSpeed(), 2.0f) << "at rest the data's Speed 300 stands for the current speed";
}

struct ScriptedWalkCase
{
    const char* mName;
    // Serves both as the argument of the move and as the expected outcome: whether the walk order
    // is still there at the end.
    bool mContinueToGoal;
};

// A case prints as its name: printing its bytes would read the struct's padding.
void PrintTo(const ScriptedWalkCase& c, std::ostream* out)
{
    *out << c.mName;
}

// The parameter interface is mixed in on its own because the fixture already brings the gtest test
// base.
class PlayerScriptedWalkTest : public PlayerUnitTest, public testing::WithParamInterface<ScriptedWalkCase>
{
};

TEST_P(PlayerScriptedWalkTest, AScriptedMoveWalksWhileThePlayerMayNotAct)
{
    const ScriptedWalkCase& c = GetParam();
    // The fixture's teardown restores every option, so this does not reach other tests.
    ConfigOptions::MinMoveDistance = 2.0f;
    Player& player = *PlayerManager::Instance().GetPlayer(0);
    player.mInputEnabled = false;
    mPlayer->mInput.mInputFocus = ThingHandle(&SpawnUnitNamed("Turret", Vector2(200, 200)));
    const Vector2 goal = kPlayerStart + Vector2(200, 0);
    mPlayer->Move(goal, 0, Args([&](const LuaTable& table) { table.SetBool("ContinueToGoal", c.mContinueToGoal); }));
    EXPECT_EQ(mPlayer->GetMoveGoal(), goal);
    EXPECT_TRUE(mPlayer->HasWalkOrder());
    // The closest approach is tracked during the walk, since a unit that slides past the goal ends
    // farther away than it once was.
    float nearest = 1e9f;
    for (int32_t i = 0; i < 120; ++i)
    {
        StepWorld();
        nearest = std::min(nearest, std::fabs(goal.x - mPlayer->GetLocation().x));
    }
    EXPECT_EQ(mPlayer->mInput.mInputFocus.Get(), nullptr);
    EXPECT_LE(nearest, 8.0f) << "it walked up to the goal";
    EXPECT_EQ(mPlayer->HasWalkOrder(), c.mContinueToGoal);
    // Still steered, it keeps to the goal; no longer steered, it slides on past it.
    EXPECT_EQ(std::fabs(goal.x - mPlayer->GetLocation().x) <= 6.0f, c.mContinueToGoal);
}

// The prefix is left empty and the case name becomes the suffix, so names must be unique and use
// only characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(, PlayerScriptedWalkTest,
                         testing::Values(ScriptedWalkCase{"UntilThePathEnds", false},
                                         ScriptedWalkCase{"OnToTheGoal", true}),
                         [](const testing::TestParamInfo<ScriptedWalkCase>& info) { return info.param.mName; });

}  // namespace
}  // namespace vel
