// Script waits from script text: a demo-framework thread waits on a name, the script registers the
// wait, and the world's own steps test it. What the thread heard is "<timed out> <result>", or nil
// while it still waits.
#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/Weapon.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Interact.h"

#include "Support/AssertRecorder.h"
#include "Support/ImGuiCapture.h"

#include "ScriptQueryWorldFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// One row of a batch for ExpectAfterOneStep. The call must hold the placeholder "%N" once: it is
// looked up without a check, and std::string::replace throws std::out_of_range when the search
// finds nothing.
struct WaitCase
{
    std::string mCall;   // a wait registration whose "Notify" is its own name
    std::string mHeard;  // after one world step
    // Whether the registration itself asserts. Asserts raised later, by the world step, are not
    // counted here.
    bool mAsserts;
};

class ScriptActionWaitsTest : public test::ScriptQueryWorldFixture
{
protected:
    void SetUp() override
    {
        ScriptQueryWorldFixture::SetUp();
        // The waiting threads write their answers into this global table, so it has to exist
        // before the first Wait.
        ASSERT_TRUE(Run("heard = {}"));
    }

    // A thread waiting on `name`, then the registration `call`.
    static bool Wait(const std::string& name, const std::string& call)
    {
        // The text starts the thread first and registers the wait second. Both results go through
        // tostring because Lua cannot concatenate a boolean or nil, so a wait that held without a
        // result leaves "false nil" and one that timed out leaves "true nil".
        return Run("thread( function() local _, timedOut, result = waitUntil( '" + name + "' ) heard['" + name +
                   "'] = tostring( timedOut ) .. ' ' .. tostring( result ) end ) " + call);
    }

    // A key that was never written reads as nil, so a bare "nil" means the thread has not come
    // back from waitUntil, while "false nil" means it has.
    static std::string Heard(const std::string& name) { return Text("heard['" + name + "']"); }

    // Each case waits on a name of its own ("W1", "W2", ... through the test) given to its call as
    // "%N".
    void ExpectAfterOneStep(const WaitCase* cases, size_t count)
    {
        // The asserts are noted during registration but compared after the step, next to the
        // answer of the same case.
        std::vector<bool> asserted(count);
        // Remembered so that the second loop can rebuild the names. After a first batch of 5 cases
        // this is 5, and the next batch runs from "W6".
        const size_t first = mWaitCount;
        for (size_t i = 0; i < count; ++i)
        {
            const std::string name = "W" + std::to_string(++mWaitCount);
            std::string call = cases[i].mCall;
            call.replace(call.find("%N"), 2, "'" + name + "'");
            // Made anew for each case, so the count belongs to this one registration.
            test::AssertRecorder asserts;
            EXPECT_TRUE(Wait(name, call)) << call;
            asserted[i] = asserts.Count() != 0;
            // Registering must not answer by itself, even where the condition already holds; the
            // answer is due at the step below.
            EXPECT_EQ(Heard(name), "nil") << call;
        }
        // One step serves the whole batch, so the cases are judged against the same world. Waits
        // registered earlier and still open are tested by it too.
        StepWorld();
        for (size_t i = 0; i < count; ++i)
        {
            EXPECT_EQ(Heard("W" + std::to_string(first + i + 1)), cases[i].mHeard) << cases[i].mCall;
            EXPECT_EQ(asserted[i], cases[i].mAsserts) << cases[i].mCall;
        }
    }

    Unit& Turret(Vector2 location) { return SpawnUnitNamed("Turret", location); }

    // Runs on across the batches of a test. Starting again at 1 would reuse names whose answers
    // are already in the heard table, and the "nil" check before the step would fail.
    size_t mWaitCount = 0;
    // A live thing of the world with no main animation; it outlives the world's exit.
    Thing mStill;
};

// Four waits that differ in how they end: Door names an id with nothing behind it and holds at
// once, Gate can only time out because its turret lives, Lever stays open, and Later is held back
// by its delay.
TEST_F(ScriptActionWaitsTest, AWaitWakesItsThreadAtTheNextStepOrAtItsTimeOutAndIsKilledWhenTheMapIsLeft)
{
    const Unit& turret = Turret(Vector2(2000.0f, 2000.0f));
    ASSERT_TRUE(Wait("Door", "NotifyOnAllDead( { Ids = { 999 }, Notify = 'Door' } )"));
    ASSERT_TRUE(Wait("Gate", "NotifyOnAllDead( { Ids = { " + Id(turret) + " }, Notify = 'Gate', Timeout = 0 } )"));
    ASSERT_TRUE(Wait("Lever", "NotifyOnAllDead( { Ids = { " + Id(turret) + " }, Notify = 'Lever' } )"));
    {
        // Scoped to the delayed registration alone, which is expected to assert exactly once and
        // still to work.
        test::AssertRecorder asserts;
        ASSERT_TRUE(Wait("Later", "NotifyOnAllDead( { Ids = { 999 }, Notify = 'Later', Delay = 1 } )"));
        EXPECT_EQ(asserts.Count(), 1u);
    }
    EXPECT_EQ(Heard("Door"), "nil");
    StepWorld();
    EXPECT_EQ(Heard("Door"), "false nil");
    EXPECT_EQ(Heard("Gate"), "true nil");
    // A delayed registration waits out its delay first.
    EXPECT_EQ(Heard("Later"), "nil");
    // About sixty steps make a second here, so these 62 carry the wait past its delay of 1 with a
    // little to spare.
    StepWorld(62);
    EXPECT_EQ(Heard("Later"), "false nil");
    EXPECT_EQ(Heard("Lever"), "nil");
    // Shows that Lever really has a listener, so that its absence after the world is cleared means
    // it was removed and not that it never existed.
    EXPECT_EQ(Text("type( _eventListeners.Lever )"), "table");
    // Leaving the map clears the world.
    mWorld->Clear(true);
    // The listener is gone and the thread has written nothing: it was dropped, not woken with a
    // time-out.
    EXPECT_EQ(Text("_eventListeners.Lever"), "nil");
    EXPECT_EQ(Heard("Lever"), "nil");
}

TEST_F(ScriptActionWaitsTest, DeathWaitsHoldOnceEveryThingOrProjectileNamedIsGone)
{
    Unit& alive = Turret(Vector2(2000.0f, 2000.0f));
    Unit& dead = Turret(Vector2(2200.0f, 2000.0f));
    // The flag is set by hand, which leaves the unit in the world but dead; the Wave wait then has
    // one living and one dead unit to weigh.
    dead.mDead = true;
    ASSERT_TRUE(Wait("Wave", "NotifyOnAllDead( { Ids = { " + Id(alive) + ", " + Id(dead) + " }, Notify = 'Wave' } )"));
    FireRequest request;
    request.OwnerId = -1;
    Projectile* bullet = ProjectileManager::CreateProjectile(*GameDataManager::GetProjectileData(HashGuid("Bullet")));
    ASSERT_NE(bullet, nullptr);
    ASSERT_TRUE(ProjectileManager::FireProjectile(bullet, nullptr, Vector2(100.0f, 100.0f), request, 0, 0, nullptr));
    // Run with zero seconds after the shot and before the waits are registered, so that no flight
    // time is asked for.
    mWorld->mThingManagers[1]->Update(0.0f);
    // A call that names nothing holds at once, as there is nobody left to die. A single Id is not
    // the supported form: it asserts and its thread goes on waiting. For projectiles the names
    // decide: the Bullet in flight keeps its wait open, while Dart, Arrow and the asserting row
    // with an extra Id find none flying and hold.
    const WaitCase cases[] = {
        {"NotifyOnAllDead( { Notify = %N } )", "false nil", false},
        {"NotifyOnAllDead( { Id = " + Id(alive) + ", Notify = %N } )", "nil", true},
        {"NotifyOnProjectilesDead( { Name = 'Bullet', Notify = %N } )", "nil", false},
        {"NotifyOnProjectilesDead( { Names = { 'Dart', 'Arrow' }, Notify = %N } )", "false nil", false},
        {"NotifyOnProjectilesDead( { Id = 1, Name = 'Arrow', Notify = %N } )", "false nil", true},
    };
    ExpectAfterOneStep(cases, std::size(cases));
    // One of the two named units is still alive, so a single death is not enough. The wait stays
    // registered and holds one step after the second unit dies.
    EXPECT_EQ(Heard("Wave"), "nil");
    alive.mDead = true;
    StepWorld();
    EXPECT_EQ(Heard("Wave"), "false nil");
}

// From the source at (2000, 2000): T1 100 to the right, T2 150 to the right, a raised one 50 to
// the right 15 high, and F 600 to the right in the group "Far".
TEST_F(ScriptActionWaitsTest, DistanceWaitsMeasureBetweenCentresAndReportTheFirstDestinationNear)
{
    const std::string source = Id(Turret(Vector2(2000.0f, 2000.0f)));
    const std::string t1 = Id(Turret(Vector2(2100.0f, 2000.0f)));
    const std::string t2 = Id(Turret(Vector2(2150.0f, 2000.0f)));
    Unit& raised = Turret(Vector2(2050.0f, 2000.0f));
    // On the ground this unit is 50 from the source, well within the 100 asked for below, so it is
    // the height alone that lets MaxZ = 10 rule it out.
    raised.mZLocation = 15.0f;
    const Unit& far = Turret(Vector2(2600.0f, 2000.0f));
    // The group is created before the unit is added to it, so that the name 'Far' stands for
    // exactly this one unit.
    mWorld->GetGroupManager()->GetOrCreateGroup(HashGuid("Far"));
    mWorld->AddToGroup(far.mId, HashGuid("Far"), nullptr, false);
    const std::string high = Id(raised);
    // Between ids the limit is inclusive: 100 apart passes at 100 and fails at 99. Through a group
    // name it is not: Far at 600 fails at 600 and passes at 601. With several destinations the
    // list order decides, not nearness, so T2 at 150 is reported ahead of T1 at 100. A destination
    // that does not exist ends the wait instead of leaving it open.
    const WaitCase cases[] = {
        {"NotifyWithinDistance( { Id = " + source + ", DestinationId = " + t1 + ", Distance = 100, Notify = %N } )",
         "false nil", false},
        {"NotifyWithinDistance( { Id = " + source + ", DestinationId = " + t1 + ", Distance = 99, Notify = %N } )", "nil",
         false},
        {"NotifyWithinDistance( { Id = " + source + ", DestinationId = 999, Distance = 1, Notify = %N } )", "false nil",
         false},
        {"NotifyWithinDistance( { Name = 'Things', DestinationId = " + t1 + ", Notify = %N } )", "false nil", true},
        {"NotifyWithinDistanceAny( { Ids = { " + source + " }, DestinationIds = { " + t2 + ", " + t1 +
             " }, Distance = 200, Notify = %N } )",
         "false " + t2, false},
        {"NotifyWithinDistanceAny( { Ids = { " + source + " }, DestinationIds = { " + high +
             " }, Distance = 100, MaxZ = 10, Notify = %N } )",
         "nil", false},
        {"NotifyWithinDistanceAny( { Ids = { " + source + " }, DestinationIds = { " + high +
             " }, Distance = 100, Notify = %N } )",
         "false " + high, false},
        {"NotifyWithinDistanceAny( { Ids = { " + source + " }, DestinationNames = { 'Far' }, Distance = 601, Notify = %N } )",
         "false " + Id(far), false},
        {"NotifyWithinDistanceAny( { Ids = { " + source + " }, DestinationNames = { 'Far' }, Distance = 600, Notify = %N } )",
         "nil", false},
        {"NotifyWithinDistanceAny( { Ids = { " + source + " }, DestinationIds = { " + Id(far) +
             " }, Distance = 600, Notify = %N } )",
         "false " + Id(far), false},
        {"NotifyWithinDistanceAny( { Id = " + source + ", DestinationIds = { " + t1 + " }, Distance = 200, Notify = %N } )",
         "false " + t1, true},
        {"NotifyOutsideDistance( { Id = " + source + ", DestinationId = " + t1 + ", Distance = 99, Notify = %N } )",
         "false nil", false},
        {"NotifyOutsideDistance( { Id = " + source + ", DestinationId = " + t1 + ", Distance = 100, Notify = %N } )",
         "nil", false},
        {"NotifyOutsideDistance( { Id = " + source + ", DestinationId = 999, Distance = 100, Notify = %N } )",
         "false nil", false},
        {"NotifyOutsideDistanceAll( { Id = " + source + ", DestinationName = 'Far', Distance = 500, Notify = %N } )",
         "false nil", false},
        {"NotifyOutsideDistanceAll( { Id = " + source + ", DestinationName = 'Far', Distance = 700, Notify = %N } )",
         "nil", false},
        {"NotifyOutsideDistanceAll( { Id = " + source + ", DestinationIds = { " + t1 + ", " + Id(far) +
             " }, Distance = 120, ScaleY = 0, Notify = %N } )",
         "nil", false},
        {"NotifyOutsideDistanceAll( { Name = 'Far', Notify = %N } )", "false nil", true},
    };
    // The outside rows are strict: 100 apart is outside 99 but not outside 100. The All form needs
    // each destination to be out of range, so T1 at 100 keeps the wait with limit 120 open
    // although Far is at 600. ScaleY = 0 changes nothing there, since the units share one y.
    ExpectAfterOneStep(cases, std::size(cases));
}

// A wall that stops units stands between the source at (500, 2500) and the target 200 to its right.
TEST_F(ScriptActionWaitsTest, WithinDistanceWithASightTestWaitsForAClearLine)
{
    AddObstacleData("Wall", true, false);
    // Spawn gives an id, and 0 would mean that no wall was made; the rows that expect a clear line
    // would then pass for the wrong reason.
    ASSERT_NE(Spawn("Wall", Vector2(600.0f, 2500.0f)), 0u);
    const std::string source = Id(Turret(Vector2(500.0f, 2500.0f)));
    Unit& target = Turret(Vector2(700.0f, 2500.0f));
    // The pair is 200 apart with a limit of 300, so distance is met in each row and the sight test
    // alone decides.
    const std::string pair = "Id = " + source + ", DestinationId = " + Id(target) + ", Distance = 300";
    // The wall blocks the line for units but not for projectiles. An end buffer of 250 is longer
    // than the whole line of 200, which leaves no stretch for the wall to block.
    const WaitCase cases[] = {
        {"NotifyWithinDistance( { " + pair + ", Notify = %N } )", "false nil", false},
        {"NotifyWithinDistance( { " + pair + ", StopsUnits = true, Notify = %N } )", "nil", false},
        {"NotifyWithinDistance( { " + pair + ", StopsProjectiles = true, Notify = %N } )", "false nil", false},
        {"NotifyWithinDistance( { " + pair + ", StopsUnits = true, LineOfSightEndBuffer = 250, Notify = %N } )",
         "false nil", false},
    };
    ExpectAfterOneStep(cases, std::size(cases));
    // Registered while the line is blocked, to show that an open wait is tested again after the
    // target has moved.
    ASSERT_TRUE(Wait("Around", "NotifyWithinDistance( { " + pair + ", StopsUnits = true, Notify = 'Around' } )"));
    StepWorld();
    EXPECT_EQ(Heard("Around"), "nil");
    // From (500, 2500) this is about 224 away, still within 300, and the line now climbs away from
    // the wall at (600, 2500).
    target.SetLocation(Vector2(600.0f, 2300.0f));
    // The target was moved directly, so the grid is brought up to date before the next step tests
    // the line.
    GridManager::Update();
    StepWorld();
    EXPECT_EQ(Heard("Around"), "false nil");
}

// Two 32-pixel turrets 100 apart; the second is moved onto the first, then away again.
TEST_F(ScriptActionWaitsTest, CollisionWaitsFollowTheCollisionPolygons)
{
    const std::string first = Id(Turret(Vector2(3000.0f, 2500.0f)));
    Unit& second = Turret(Vector2(3100.0f, 2500.0f));
    const std::string pair = "Ids = { " + first + " }, DestinationIds = { " + Id(second) + " }";
    // At 100 apart the 32-pixel shapes cannot touch. A thing never counts as colliding with
    // itself, so the row that pairs the first turret with itself holds. The two asserting rows
    // differ in outcome: without source ids the collide wait stays open, while the not-colliding
    // wait given a group name holds.
    const WaitCase apartCases[] = {
        {"NotifyOnCollide( { " + pair + ", Notify = %N } )", "nil", false},
        {"NotifyNotColliding( { " + pair + ", Notify = %N } )", "false nil", false},
        {"NotifyNotColliding( { Ids = { " + first + " }, DestinationIds = { " + first + " }, Notify = %N } )",
         "false nil", false},
        {"NotifyOnCollide( { DestinationIds = { " + Id(second) + " }, Notify = %N } )", "nil", true},
        {"NotifyNotColliding( { Ids = { " + first + " }, DestinationName = 'Things', Notify = %N } )", "false nil",
         true},
    };
    ExpectAfterOneStep(apartCases, std::size(apartCases));
    ASSERT_TRUE(Wait("Touch", "NotifyOnCollide( { " + pair + ", Notify = 'Touch' } )"));
    // The centres are now 20 apart, less than the width of 32, so the shapes overlap. The wait
    // reports the id of the destination that was hit.
    second.SetLocation(Vector2(3020.0f, 2500.0f));
    StepWorld();
    EXPECT_EQ(Heard("Touch"), "false " + Id(second));
    // With PointOnly the overlap does not count: the centres are 20 apart, more than the half
    // width of 16. The group row shows that a collide wait does accept a destination name, and
    // that it reports the second turret.
    const WaitCase touchingCases[] = {
        {"NotifyNotColliding( { " + pair + ", Notify = %N } )", "nil", false},
        {"NotifyOnCollide( { " + pair + ", PointOnly = true, Notify = %N } )", "nil", false},
        {"NotifyOnCollide( { Ids = { " + first + " }, DestinationName = 'Things', Notify = %N } )",
         "false " + Id(second), false},
    };
    ExpectAfterOneStep(touchingCases, std::size(touchingCases));
    ASSERT_TRUE(Wait("Apart", "NotifyNotColliding( { " + pair + ", Notify = 'Apart' } )"));
    second.SetLocation(Vector2(3100.0f, 2500.0f));
    StepWorld();
    EXPECT_EQ(Heard("Apart"), "false nil");
}

TEST_F(ScriptActionWaitsTest, InputWaitsReadTheFirstControllerUnlessTheEditorHasTheKeys)
{
    // The control was already down before the waits are registered. A press wait therefore ignores
    // it unless AllowHold is given, and the answer carries the name of the control that matched.
    Hold("MoveUp");
    const WaitCase heldCases[] = {
        {"NotifyOnControlPressed( { Names = { 'Up', 'Attack1' }, Notify = %N } )", "nil", false},
        {"NotifyOnControlPressed( { Names = { 'Up', 'Attack1' }, AllowHold = true, Notify = %N } )", "false Up", false},
        {"NotifyOnControlPressed( { Name = 'Nothing', AllowHold = true, Notify = %N } )", "nil", false},
        {"NotifyOnInputAllowed( { Notify = %N } )", "false nil", false},
    };
    ExpectAfterOneStep(heldCases, std::size(heldCases));

    Press("Attack1");
    // A static option, so it outlasts the step and must be switched back below; otherwise the
    // press waits that follow would stay silent.
    ConfigOptions::EditingMode = true;
    ASSERT_TRUE(Wait("Edit", "NotifyOnControlPressed( { Names = { 'Up', 'Attack1' }, Notify = 'Edit' } )"));
    StepWorld();
    EXPECT_EQ(Heard("Edit"), "nil");
    ConfigOptions::EditingMode = false;
    {
        // The text-input flag is raised inside this scope only, so the waits after the block read
        // the controls again.
        test::ImGuiCapture gui;
        ImGui::GetIO().WantTextInput = true;
        ASSERT_TRUE(Wait("Typing", "NotifyOnControlPressed( { Name = 'Attack1', Notify = 'Typing' } )"));
        ASSERT_TRUE(Wait("Typed", "NotifyOnControlReleased( { Name = 'Attack1', Notify = 'Typed' } )"));
        // A real release for the Typed wait to miss while text input has the keys. The press at
        // the end of the block puts the control down again, so that Typing has something to hear
        // afterwards.
        Release("Attack1");
        StepWorld();
        EXPECT_EQ(Heard("Typing"), "nil");
        EXPECT_EQ(Heard("Typed"), "nil");
        Press("Attack1");
    }
    // 'Up' comes first in the list but is merely held, so the newly pressed 'Attack1' is the one
    // reported.
    const WaitCase pressedCases[] = {
        {"NotifyOnControlPressed( { Names = { 'Up', 'Attack1' }, Notify = %N } )", "false Attack1", false},
        {"NotifyOnControlReleased( { Name = 'Attack1', Notify = %N } )", "nil", false},
    };
    ExpectAfterOneStep(pressedCases, std::size(pressedCases));
    // Edit and Typing were never registered again. They were open all along, and the step of the
    // batch above is the first to test them with the keys free.
    EXPECT_EQ(Heard("Edit"), "false Attack1");
    EXPECT_EQ(Heard("Typing"), "false Attack1");

    Release("Attack1");
    // Turning the player's input off keeps the input-allowed wait open, yet the release waits
    // still hear their control.
    PlayerManager::Instance().GetPlayer(0)->mInputEnabled = false;
    const WaitCase releasedCases[] = {
        {"NotifyOnControlReleased( { Names = { 'Attack2', 'Attack1' }, Notify = %N } )", "false Attack1", false},
        {"NotifyOnInputAllowed( { Notify = %N } )", "nil", false},
    };
    ExpectAfterOneStep(releasedCases, std::size(releasedCases));
    EXPECT_EQ(Heard("Typed"), "false Attack1");
}

// The player's idle animation loops; a plain thing plays none.
TEST_F(ScriptActionWaitsTest, UnitWaitsReadAnimationsEffectsAttacksAndCharge)
{
    const std::string player = Id(*mPlayer);
    Unit& turret = Turret(Vector2(2000.0f, 2000.0f));
    // The id is set by hand so that the script text can name this thing as 7.
    mStill.mId = 7;
    mStill.mGroupNames = {kGroup};
    mWorld->ActivateThing(&mStill);
    // The rows about 'HeroIdle' need the player to be playing an animation; without one they would
    // take the path of the plain thing.
    ASSERT_NE(mPlayer->mAnimation, nullptr);
    mPlayer->mStatus.ApplyEffect(EffectRecord("Burn", EffectType::TAG, 10.0f), nullptr, 0.0f);
    Weapon& charger = Arm("Charger");
    // Sets the charge the weapon rows compare with: it satisfies '<=' at 0.5 but not at 0.1, and
    // passes at 0.3 when no comparison is given.
    charger.mChargeTimeRemaining = 0.4f;
    // Keeps the turret from attacking, so that its wait stays open beside the player's, which
    // holds.
    turret.mStatus.mAttackDisableTime = 10.0f;
    // What is absent does not keep a script waiting: a thing without an animation, an animation
    // that is not playing, an effect that is not applied and a weapon that is not carried each end
    // the wait at the first step.
    const WaitCase cases[] = {
        {"NotifyOnFramePassed( { Id = " + player + ", Frame = 1000, Notify = %N } )", "nil", false},
        {"NotifyOnFramePassed( { Id = " + player + ", Notify = %N } )", "false nil", false},
        {"NotifyOnFramePassed( { Id = 7, Frame = 1000, Notify = %N } )", "false nil", false},
        {"NotifyOnAnimationTimeRemaining( { Id = 7, Animation = 'HeroIdle', Remaining = -1, Notify = %N } )",
         "false nil", false},
        {"NotifyOnAnimationTimeRemaining( { Id = " + player + ", Animation = 'HeroIdle', Remaining = -1, Notify = %N } )",
         "nil", false},
        {"NotifyOnAnimationTimeRemaining( { Id = " + player + ", Animation = 'Other', Remaining = -1, Notify = %N } )",
         "false nil", false},
        {"NotifyOnAnimationTimeRemaining( { Ids = { " + player + " }, Animation = 'HeroIdle', Notify = %N } )", "nil",
         true},
        {"NotifyOnEffectExpired( { Id = " + player + ", EffectName = 'Burn', Notify = %N } )", "nil", false},
        {"NotifyOnEffectExpired( { Id = " + player + ", EffectName = 'Frost', Notify = %N } )", "false nil", false},
        {"NotifyOnCanAttack( { Id = " + Id(turret) + ", Notify = %N } )", "nil", false},
        {"NotifyOnCanAttack( { Id = " + player + ", Notify = %N } )", "false nil", false},
        {"NotifyOnCanAttack( { Name = 'Things', Notify = %N } )", "false nil", true},
        {"NotifyOnWeaponCharge( { Id = " + player +
             ", WeaponName = 'Charger', Comparison = '<=', ChargeFraction = 0.5, Notify = %N } )",
         "false nil", false},
        {"NotifyOnWeaponCharge( { Id = " + player +
             ", WeaponName = 'Charger', Comparison = '<=', ChargeFraction = 0.1, Notify = %N } )",
         "nil", false},
        {"NotifyOnWeaponCharge( { Id = " + player + ", WeaponName = 'Charger', ChargeFraction = 0.3, Notify = %N } )",
         "false nil", false},
        {"NotifyOnWeaponCharge( { Id = " + player + ", WeaponName = 'Bow', ChargeFraction = 0.3, Notify = %N } )",
         "false nil", false},
    };
    ExpectAfterOneStep(cases, std::size(cases));
}

// At half speed a 2-second time-out runs out after 2 seconds of real time with a fraction of 0,
// after 4 with the default.
TEST_F(ScriptActionWaitsTest, TheTimeOutRunsOnTheClockTheFractionChooses)
{
    mWorld->SetSpeedModifier(0.5f, 0.0f, 100.0f);
    // The player stays alive, so the condition cannot hold and the time-out is the one way out.
    const std::string never = "Ids = { " + Id(*mPlayer) + " }, Timeout = 2";
    ASSERT_TRUE(Wait("Real", "NotifyOnAllDead( { " + never + ", TimeModifierFraction = 0, Notify = 'Real' } )"));
    ASSERT_TRUE(Wait("Slow", "NotifyOnAllDead( { " + never + ", Notify = 'Slow' } )"));
    // At sixty steps a second, 119 steps are about 1.98 seconds of real time and the 122 reached
    // next are about 2.03, so the two checks close in on the 2-second mark.
    StepWorld(119);
    EXPECT_EQ(Heard("Real"), "nil");
    StepWorld(3);
    EXPECT_EQ(Heard("Real"), "true nil");
    // Now 238 steps, about 3.97 real seconds or 1.98 at half speed. The last three make 241, about
    // 2.01 at half speed, just past the time-out.
    StepWorld(116);
    EXPECT_EQ(Heard("Slow"), "nil");
    StepWorld(3);
    EXPECT_EQ(Heard("Slow"), "true nil");
}

// Each wait is tested at every step until the world has moved on; the steps are bounded.
TEST_F(ScriptActionWaitsTest, ProgressWaitsHoldOnceTheWorldHasMovedOn)
{
    Unit& walker = SpawnUnitNamed("Walker", Vector2(1500.0f, 2000.0f));
    // The unit's move AI is looked at right after this update, and its settings are changed before
    // the walk is ordered.
    mWorld->mUnitManager->Update(0.0f);
    ASSERT_NE(walker.mAI.mMoveAI, nullptr);
    // The walk is 200 long, so the walker is far from arriving when the first steps are checked.
    walker.mAI.mMoveAI->mData.mDef.mSuccessDistance = 16.0f;
    walker.Move(Vector2(1700.0f, 2000.0f), 0, ScriptActionArgs());
    ASSERT_TRUE(Wait("Stopped", "NotifyOnStopped( { Id = " + Id(walker) + ", Notify = 'Stopped' } )"));
    Unit& turner = SpawnUnitNamed("Walker", Vector2(1500.0f, 2500.0f));
    mWorld->mUnitManager->Update(0.0f);
    // Slow enough for a target angle of 3 that the turn is still under way after the first step,
    // which the check on Turned relies on.
    turner.mUnitData->mDef.mRotationSpeed = 1.0f;
    turner.SetTargetAngle(3.0f);
    ASSERT_TRUE(Wait("Turned", "NotifyOnRotationComplete( { Id = " + Id(turner) + ", Notify = 'Turned' } )"));
    ASSERT_TRUE(Wait("Input", "NotifyOnPlayerInput( { Notify = 'Input' } )"));
    mStill.mId = 7;
    mStill.mGroupNames = {kGroup};
    mWorld->ActivateThing(&mStill);
    // Lives on the stack of this test while mStill belongs to the fixture and outlives it, so the
    // pointer is taken back at the end.
    Interact lever(&mStill, nullptr);
    mStill.mInteract = &lever;
    // The missing id 999 neither satisfies the wait nor blocks it; the thing that is used later is
    // reported by its own id.
    ASSERT_TRUE(Wait("Used", "NotifyOnInteract( { Ids = { 999, 7 }, Notify = 'Used' } )"));
    // Things that cannot move or do not exist count as stopped. The rotation row with Ids asserts
    // and holds although the turner is still turning, because that wait goes by Id. An interact
    // wait without ids asserts and stays open.
    const WaitCase cases[] = {
        {"NotifyOnStopped( { Ids = { 7, 999 }, Notify = %N } )", "false nil", false},
        {"NotifyOnStopped( { Name = 'Things', Notify = %N } )", "false nil", true},
        {"NotifyOnRotationComplete( { Id = 999, Notify = %N } )", "false nil", false},
        {"NotifyOnRotationComplete( { Ids = { " + Id(turner) + " }, Notify = %N } )", "false nil", true},
        {"NotifyOnInteract( { Notify = %N } )", "nil", true},
    };
    ExpectAfterOneStep(cases, std::size(cases));
    EXPECT_EQ(Heard("Stopped"), "nil");
    EXPECT_EQ(Heard("Turned"), "nil");
    EXPECT_EQ(Heard("Input"), "nil");
    EXPECT_EQ(Heard("Used"), "nil");

    mInput->mLeftStick = Vector2(0.0f, 1.0f);
    // Stands in for a real use: the lever is marked as used, with the present time as the moment
    // of use.
    lever.mUsedOnce = true;
    lever.mLastUseTime = World::CurrentTime();
    StepWorld();
    EXPECT_EQ(Heard("Input"), "false nil");
    EXPECT_EQ(Heard("Used"), "false 7");
    // Centred again so that the stick does not steer the player through the steps that follow.
    mInput->mLeftStick = Vector2();
    StepWorld(30);
    EXPECT_EQ(Heard("Stopped"), "nil");
    // The walker must still be on its way here, or the call to Stop below would show nothing.
    ASSERT_TRUE(walker.mAI.mMoveAI->HasPath());
    // The walk is called off: the path goes, then the walker comes to rest.
    walker.Stop(true, false);
    // Runs until both waits have answered, at most 600 steps, so a wait that never holds fails the
    // checks below instead of hanging the program.
    for (int32_t step = 0; step < 600 && (Heard("Stopped") == "nil" || Heard("Turned") == "nil"); ++step)
    {
        // The answer may not come late: as long as the wait is open, the walker must still have a
        // path or some speed.
        EXPECT_TRUE(Heard("Stopped") != "nil" || walker.mAI.mMoveAI->HasPath() ||
                    !(walker.mPhysics->mVelocity == Vector2()));
        StepWorld();
    }
    EXPECT_EQ(Heard("Stopped"), "false nil");
    EXPECT_FALSE(walker.mAI.mMoveAI->HasPath());
    EXPECT_EQ(Heard("Turned"), "false nil");
    EXPECT_TRUE(turner.IsFacingTargetAngle());
    // Cleared before the local lever is destroyed, so that the fixture's teardown does not meet a
    // dangling pointer.
    mStill.mInteract = nullptr;
}

}  // namespace
}  // namespace vel
