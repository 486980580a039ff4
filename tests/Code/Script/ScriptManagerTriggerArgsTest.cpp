/*
 * Checks what Lua handlers receive when ScriptManager's On... triggers are raised from C++. Each
 * test registers an empty handler through the script host, sets up things, weapons, projectiles or
 * effects by hand, raises triggers and compares the recorded argument tables with an expected
 * string. The recording lives in a small Lua prelude, and reading it also empties it, so each
 * check covers what was raised since the previous read. The tests write to process-wide state such
 * as the unit map, the load counter and the config options, so the fixture and some tests put it
 * back afterwards.
 */
#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Code/GUI/Input/InputHandler.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Components/HitResult.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/ThingHandle.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManagerState.h"
#include "Code/World/World.h"

#include "Support/AssertRecorder.h"
#include "Support/ScriptTestHost.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// dispatch stores the argument table before it runs the handler, so a call is recorded whatever
// the handler does. describe sorts the fields because pairs() has no fixed order, and prints a
// nested table as its Name, or as the word table when it has none. A call with no fields reads
// "{}", while no call at all reads as an empty string, and the expectations depend on that
// difference. Fields set to nil do not exist in a Lua table, so they are absent from the text.
constexpr const char* kTriggerArgsRoomLogic = R"(
calls = {}
function dispatch( handler, args ) calls[#calls + 1] = args return handler( args ) end
function SetCurrentLine() _currentLine = 1; _currentStackLevel = 1; _currentFileName = "Scripts/Room.lua" end
function describe( t )
    local keys = {}
    for k, v in pairs( t ) do
        keys[#keys + 1] = tostring( k ) .. '=' .. ( type( v ) == 'table' and ( v.Name or 'table' ) or tostring( v ) )
    end
    table.sort( keys )
    return #keys > 0 and table.concat( keys, ' ' ) or '{}'
end
function described()
    local lines = {}
    for i, c in ipairs( calls ) do lines[i] = describe( c ) end
    calls = {}
    return table.concat( lines, ' | ' )
end
f = function() end
)";

// The handler calls since the last look, each as its sorted fields, separated by " | ".
class TriggerArgsTest : public testing::Test
{
protected:
    // Ids are assigned through Name() before anything copies them: both the ALL_UNITS key and the
    // bolt's mOwnerId read mArcherUnit.mId. The archer exists twice, as a Thing in the host and as
    // a Unit, both with id 2 and a table named Archer, so the expected text is the same whichever
    // one a trigger reaches.
    void SetUp() override
    {
        mArcher = &mHost.AddThing(2, {"Things"});
        mHost.GiveEntity(*mArcher);
        Name(*mArcher, 2, "Archer");
        Name(mHero, 3, "Hero");
        Name(mImp, 5, "Imp");
        mBow.GetWeaponData().mName = HashGuid("Bow");
        // The bolt's owner is found among the units by id: the archer's unit self.
        Name(mArcherUnit, 2, "Archer");
        ALL_UNITS[mArcherUnit.mId] = &mArcherUnit;
        mBolt.mId = 20;
        mBoltData.mName = HashGuid("Bolt");
        mBolt.mLocation = Vector2(1.0f, 2.0f);
        mBolt.mOwnerId = mArcherUnit.mId;
        mBolt.mWeapon = &mBow;
        mBolt.mVolley = 4;
    }

    // The load counter, options and ALL_UNITS outlive the fixture. The map holds raw pointers to
    // fixture members, which would dangle in the next test if they stayed. The hero's entry is
    // erased here for the tests that register it, so they need no cleanup of their own. Script
    // tables are released while mHost is still alive.
    void TearDown() override
    {
        ScriptManager::sLoadInProgress = 0;
        test::RestoreEveryOptionDefault();
        ALL_UNITS.erase(mHero.mId);
        ALL_UNITS.erase(mArcherUnit.mId);
        mArcherUnit.mScriptTable.Release();
        for (Thing* thing : {static_cast<Thing*>(mArcher), static_cast<Thing*>(&mHero), static_cast<Thing*>(&mImp)})
            thing->mScriptTable.Release();
    }

    // Gives a thing the three identities the triggers report: its id, its hashed name and a Lua
    // table whose Name field is what describe prints. The name is pasted into a single-quoted Lua
    // literal, so it must not contain a quote.
    void Name(Thing& thing, int32_t id, const char* name)
    {
        thing.mId = id;
        thing.mName = HashGuid(name);
        // A unit's name is its data's.
        if (Unit* unit = thing.cast<Unit>())
            unit->mUnitData->mName = HashGuid(name);
        thing.mScriptTable = mHost.MakeTable(std::string("{ Name = '") + name + "' }");
    }

    // Empties the Lua list as it reads, although the method is const: a second call in a row
    // returns an empty string. Anything wanted from calls[1] directly has to be read before this.
    std::string Calls() const { return mHost.Text("described()"); }

    // Declared first so that it is built before the units and weapons below and destroyed after
    // them.
    test::ScriptTestHost mHost{kTriggerArgsRoomLogic};
    Thing* mArcher = nullptr;
    Unit mHero;
    Unit mImp;
    GunWeapon mBow;
    Unit mArcherUnit;
    Projectile mBolt;
    // An alias into mBolt, so edits through it change the bolt itself. It must stay below mBolt,
    // since members are initialized in declaration order.
    ProjectileData& mBoltData = mBolt.mProjectileData;
};

TEST_F(TriggerArgsTest, LoadsAndMenusNameTheMapOrScreenAndMenusFilterByIt)
{
    // A leading string is a filter listing names separated by spaces; a handler without one takes
    // every name here.
    ASSERT_TRUE(mHost.Run("OnPreThingCreation{ f } OnAnyLoad{ f } OnMenuOpened{ 'Title Options', f } "
                          "OnMenuOpened{ f } OnMenuClosed{ 'Pause', f } OnMenuCloseFinished{ f }"));
    struct Case
    {
        // A plain function pointer is enough because these lambdas capture nothing.
        void (*raise)();
        const char* calls;
    };
    // "Options" matches the filtered and the unfiltered open handler and so gives two calls, while
    // "options" reaches just the unfiltered one, because the filter is case-sensitive. Closing
    // "Title" gives nothing, as the one close handler asks for "Pause".
    const Case cases[] = {
        {[] { ScriptManager::OnPreThingCreation("Crypt"); }, "name=Crypt"},
        {[] { EXPECT_TRUE(ScriptManager::OnAnyLoad("Crypt")); }, "name=Crypt"},
        {[] { ScriptManager::OnMenuOpened("Options"); }, "name=Options | name=Options"},
        {[] { ScriptManager::OnMenuOpened("options"); }, "name=options"},
        {[] { ScriptManager::OnMenuClosed("Title"); }, ""},
        {[] { ScriptManager::OnMenuCloseFinished("Pause"); }, "name=Pause"},
    };
    for (const Case& c : cases)
    {
        c.raise();
        EXPECT_EQ(Calls(), c.calls);
    }
}

TEST_F(TriggerArgsTest, ThingAndUseTriggersCarryTheThingUserAndFlags)
{
    ASSERT_TRUE(mHost.Run("OnSpawn{ f } OnMouseOver{ f } OnUsed{ f } OnAutoUseFailed{ f } OnActiveUseTarget{ f } "
                          "OnActiveUseTargetLost{ f } OnAllegianceFlip{ f } OnMovementReaction{ f } "
                          "OnPlayerMoveStarted{ f } OnFinishedPath{ f }"));
    // Shows up as SpawnedById=9 in the imp's spawn; the archer's spawn has no such field.
    mImp.mSpawnedBy = 9;
    ThingData quiet;
    quiet.mDef.mTriggerOnSpawn = false;
    struct Case
    {
        const char* name;
        // Needs std::function, not a function pointer, because most cases capture the fixture or
        // the local data by reference.
        std::function<void()> raise;
        const char* calls;
    };
    // Optional values are left out, not sent as placeholders: a use without a user has neither
    // UserId nor UserTable, and DidAutoActivate appears just for the automatic use. The player
    // moving expects "{}", meaning the handler ran with an empty table, whereas the quiet and null
    // cases expect no call.
    const Case cases[] = {
        {"a spawned unit", [&] { ScriptManager::OnSpawn(&mImp, true); },
         "NeedsLuaInitialization=true SpawnedById=9 TriggeredByTable=Imp name=Imp triggeredById=5"},
        {"a spawned thing", [&] { ScriptManager::OnSpawn(mArcher, false); },
         "NeedsLuaInitialization=false TriggeredByTable=Archer name=Archer triggeredById=2"},
        {"a thing whose data keeps it quiet",
         [&] {
             // The data is attached for this one call. Later cases raise triggers on the same imp,
             // and mImp outlives the local it would point to.
             mImp.mData = &quiet;
             ScriptManager::OnSpawn(&mImp, true);
             mImp.mData = nullptr;
         },
         ""},
        {"no thing under the cursor", [] { ScriptManager::OnMouseOver(nullptr); }, ""},
        {"a use", [&] { ScriptManager::OnUsed(mArcher, &mHero, false); },
         "TriggeredByTable=Archer UserId=3 UserTable=Hero name=Archer triggeredById=2"},
        {"an automatic use", [&] { ScriptManager::OnUsed(mArcher, nullptr, true); },
         "DidAutoActivate=true TriggeredByTable=Archer name=Archer triggeredById=2"},
        {"a failed automatic use", [&] { ScriptManager::OnAutoUseFailed(mArcher, &mHero); },
         "OnCooldown=true TriggeredByTable=Archer UserId=3 UserTable=Hero triggeredById=2"},
        {"a new use target", [&] { ScriptManager::OnActiveUseTarget(mArcher, &mHero); },
         "AttachedTable=Archer TriggeredByTable=Archer UserId=3 triggeredById=2"},
        {"a use target gone", [&] { ScriptManager::OnActiveUseTargetLost(nullptr, &mHero, 12); },
         "PrevUseTargetId=12 UserId=3"},
        {"a flipped unit", [&] { ScriptManager::OnAllegianceFlip(&mImp); },
         "TriggeredByTable=Imp name=Imp triggeredById=5"},
        {"a movement reaction", [&] { ScriptManager::OnMovementReaction(&mImp); },
         "ObserverTable=Imp TriggeredByTable=Imp triggeredById=5"},
        {"the player moving", [] { ScriptManager::OnPlayerMoveStarted(); }, "{}"},
        {"a finished path", [&] { ScriptManager::OnFinishedPath(&mImp); }, "TriggeredByTable=Imp triggeredById=5"},
    };
    for (const Case& c : cases)
    {
        c.raise();
        EXPECT_EQ(Calls(), c.calls) << c.name;
    }
}

// "SwitchAllegiance" toggles: each call flips the unit to the first player or back to its own,
// with no time limit, and each flip raises OnAllegianceFlip; a unit whose data forbids flipping
// stays as it is and raises nothing.
TEST_F(TriggerArgsTest, SwitchAllegianceFlipsAUnitBackAndForthAndRaisesTheFlipEachTime)
{
    ASSERT_TRUE(mHost.Run("OnAllegianceFlip{ f }"));
    Player* first = PlayerManager::Instance().AddPlayer(0);
    // Id 5 is the imp's own id, given in SetUp.
    ScriptActionArgs args = mHost.MakeArgs("{ Id = 5 }");
    // A null allegiance is the side the imp must come back to on the second switch.
    mImp.mAllegiance = nullptr;
    mImp.mStatus.mOwner = &mImp;

    mImp.SetProperty(ScriptActionType::SwitchAllegiance, args);
    EXPECT_TRUE(mImp.mStatus.mCharmed);
    EXPECT_EQ(mImp.mAllegiance, first);
    EXPECT_EQ(mImp.mStatus.mCharmTime, FLT_MAX);
    EXPECT_EQ(Calls(), "TriggeredByTable=Imp name=Imp triggeredById=5");

    mImp.SetProperty(ScriptActionType::SwitchAllegiance, args);
    EXPECT_FALSE(mImp.mStatus.mCharmed) << "a second switch flips the unit back";
    EXPECT_EQ(mImp.mAllegiance, nullptr);
    EXPECT_EQ(Calls(), "TriggeredByTable=Imp name=Imp triggeredById=5");

    mImp.SetProperty(ScriptActionType::SwitchAllegiance, args);
    EXPECT_TRUE(mImp.mStatus.mCharmed);
    EXPECT_EQ(Calls(), "TriggeredByTable=Imp name=Imp triggeredById=5");

    // Immune data holds the unit where it is, flipped or not.
    mImp.mUnitData->mDef.mImmuneToCharm = true;
    mImp.SetProperty(ScriptActionType::SwitchAllegiance, args);
    EXPECT_TRUE(mImp.mStatus.mCharmed);
    EXPECT_EQ(mImp.mAllegiance, first);
    EXPECT_EQ(Calls(), "");
    mImp.mUnitData->mDef.mImmuneToCharm = false;
    // The charm ends before the manager shuts down, because a charmed imp's mAllegiance points to
    // a player that came from that manager.
    mImp.mStatus.EndCharm();
    PlayerManager::Instance().ShutDown();
}

TEST_F(TriggerArgsTest, CollisionsNeedAScriptTableAndTwoThings)
{
    ASSERT_TRUE(
        mHost.Run("OnObstacleCollision{ f } OnUnitCollision{ f } OnCollisionEnd{ f } OnCollisionReaction{ f }"));
    // Puts the imp to the right of the hero, who keeps the default location. The direction from
    // the imp back to the hero is then pi, the SourceAngle expected below.
    mImp.mLocation = Vector2(10.0f, 0.0f);
    // Never passed through Name(), so it has no script table.
    Unit stranger;
    stranger.mId = 8;
    ScriptManager::OnObstacleCollision(&mHero, &mImp, 4.0f);
    // Compared with a tolerance because the angle starts as a float: pi rounded to float differs
    // from Lua's math.pi by about 9e-8.
    EXPECT_TRUE(mHost.Holds("math.abs( calls[1].SourceAngle - math.pi ) < 1e-6"));
    // The angle's text is read before Calls(), which empties the list of calls.
    const std::string angle = mHost.Text("calls[1] and calls[1].SourceAngle");
    EXPECT_EQ(Calls(), "CollideeTable=Imp SourceAngle=" + angle + " TriggeredByTable=Hero Velocity=4 triggeredById=3");
    // Four ways to stay silent: a unit without a table meeting itself, a named unit meeting
    // itself, a second unit without a table, and a null second thing.
    ScriptManager::OnObstacleCollision(&stranger, &stranger, 4.0f);
    ScriptManager::OnUnitCollision(&mHero, &mHero, 4.0f);
    ScriptManager::OnCollisionEnd(&mHero, &stranger);
    ScriptManager::OnCollisionReaction(&mHero, nullptr, 1.0f);
    EXPECT_EQ(Calls(), "") << "no script table, the same unit twice or no other thing";
    // The same pair of roles as the silent OnCollisionEnd above, but with the stranger first. It
    // now fires, so the table that matters is the second unit's; the first one's absence merely
    // drops TriggeredByTable.
    ScriptManager::OnCollisionEnd(&stranger, &mImp);
    EXPECT_EQ(Calls(), "CollideeTable=Imp triggeredById=8");
}

TEST_F(TriggerArgsTest, ProjectileTriggersReportTheirFlightAndFilterArmingByName)
{
    ASSERT_TRUE(mHost.Run("OnProjectileDeath{ f } OnProjectileCreation{ f } OnProjectileArm{ 'Arrow', f } "
                          "OnProjectileArm{ 'Bolt', f } OnDodge{ f } OnProjectileReflect{ f }"));
    // A wave index of -1 is reported as it is and also sets BonusProjectileWave.
    mBolt.mWaveIndex = -1;
    mBolt.mArmed = true;
    mBolt.mDeflected = true;
    ScriptManager::OnProjectileDeath(&mBolt, nullptr, false);
    EXPECT_EQ(Calls(), "Angle=0 Armed=true AttackerTable=Archer BlockSpawns=false BonusProjectileWave=true "
                       "Detonated=false IsDeflected=true LocationX=1 LocationY=2 ProjectileId=20 ProjectileVolley=4 "
                       "ProjectileWave=-1 WeaponName=Bow name=Bolt");
    ScriptManager::OnProjectileCreation(&mBolt);
    EXPECT_EQ(Calls(), "AttackerTable=Archer LocationX=1 LocationY=2 ProjectileId=20 ProjectileVolley=4 "
                       "TriggeredByTable=Archer WeaponName=Bow name=Bolt triggeredById=2");

    // With 1 of 3 detonations done, the current fuse has 0.5 left and one more full fuse of 2
    // follows, so RemainingTime is 0.5 + 2 = 2.5. The single recorded call also shows that the
    // handler filtered on Arrow stayed silent.
    mBoltData.mDef.mMultiDetonate = true;
    mBoltData.mDef.mMaxDetonations = 3;
    mBoltData.mDef.mFuse = 2.0f;
    mBolt.mFuseRemaining = 0.5f;
    mBolt.mDetonationCount = 1;
    ScriptManager::OnProjectileArm(&mBolt);
    EXPECT_EQ(Calls(), "LocationX=1 LocationY=2 ProjectileId=20 RemainingTime=2.5 TriggeredByTable=Archer "
                       "WeaponName=Bow name=Bolt triggeredById=2");

    mBoltData.mDef.mDamage = 7.0f;
    // The bolt's damage of 7 comes back as DodgedDamage. The next dodge has no projectile and
    // keeps just the dodger's fields, while the reflect without a projectile still sends an
    // AttackerId, with the value 0.
    ScriptManager::OnDodge(&mHero, &mBolt);
    ScriptManager::OnDodge(&mHero, nullptr);
    ScriptManager::OnProjectileReflect(nullptr, &mImp);
    EXPECT_EQ(Calls(), "AttackerTable=Archer DodgedDamage=7 ProjectileName=Bolt TriggeredByTable=Hero name=Hero "
                       "triggeredById=3 | TriggeredByTable=Hero name=Hero triggeredById=3 | AttackerId=0 "
                       "TriggeredByTable=Imp name=Imp triggeredById=5");
}

TEST_F(TriggerArgsTest, AHitNamesWhoStruckWithWhatAndLeavesUnsetFlagsNil)
{
    ASSERT_TRUE(mHost.Run("OnHit{ f }"));
    HitResult result;
    result.mDamage = 10.0f;
    result.mHitArmor = 1;
    // The angle goes in as radians and comes out as degrees. The odd 180.00000500896 is float pi
    // converted in double precision, so the expected text depends on that precision. The flags
    // passed as false do not appear in the table at all.
    ScriptManager::OnHit(&mImp, nullptr, false, &mHero, result, nullptr, nullptr, 3.14159274f, 2.0f, 25.0f, false,
                         false, false);
    EXPECT_EQ(Calls(), "AttackerId=3 AttackerName=Hero AttackerTable=Hero DamageAmount=10 DistanceSquared=25 "
                       "DistanceToAttackerSquared=0 HitArmor=true ImpactAngle=180.00000500896 ImpactLocationZ=2 "
                       "Victim=Imp");

    // Without an attacker the weapon's cached owner speaks for it, or the projectile's stored name.
    mBow.mOwnerId = 12;
    mBow.mCachedOwnerName = HashGuid("Ranger");
    mBow.mWasLastFirePerfectCharge = true;
    mBolt.mOwnerName = HashGuid("Ghost");
    // 1 of a fuse of 4 remains, so LifetimeFraction is (4 - 1) / 4 = 0.75, the share already used.
    // ProjectileVolley reads 0 in both calls although the bolt's mVolley is 4, so that field is
    // not taken from the bolt.
    mBoltData.mDef.mFuse = 4.0f;
    mBolt.mFuseRemaining = 1.0f;
    ScriptManager::OnHit(&mImp, &mBow, true, nullptr, HitResult(), nullptr, &mBolt, 0.0f, 0.0f, 0.0f, true, false,
                         true);
    mBow.mOwnerId = -1;
    ScriptManager::OnHit(&mImp, &mBow, false, nullptr, HitResult(), nullptr, &mBolt, 0.0f, 0.0f, 0.0f, false, false,
                         false);
    EXPECT_EQ(Calls(), "AttackerId=12 AttackerName=Ranger CanHitWithoutDamage=false DamageAmount=0 "
                       "DealsDamageOrControlEffect=true DistanceSquared=0 ImpactAngle=0 ImpactLocationZ=0 "
                       "InvulnerableFromCoverage=true IsInvulnerable=true IsPerfectCharge=true LifetimeFraction=0.75 "
                       "MaxNumProjectiles=0 ProjectileId=20 ProjectileVolley=0 SourceProjectile=Bolt "
                       "SourceWeapon=Bow Victim=Imp | AttackerName=Ghost CanHitWithoutDamage=false DamageAmount=0 "
                       "DistanceSquared=0 ImpactAngle=0 ImpactLocationZ=0 IsPerfectCharge=true LifetimeFraction=0.75 "
                       "MaxNumProjectiles=0 ProjectileId=20 ProjectileVolley=0 SourceProjectile=Bolt "
                       "SourceWeapon=Bow Victim=Imp");

    mBoltData.mDef.mFuse = 0.0f;
    ScriptManager::OnHit(&mImp, nullptr, false, nullptr, HitResult(), nullptr, &mBolt, 0.0f, 0.0f, 0.0f, false, false,
                         false);
    EXPECT_EQ(mHost.Text("calls[1].LifetimeFraction"), "1") << "a fuse of no length counts as spent";
    // Discards the recorded call so that the last check below sees its own call alone.
    Calls();

    // Must exist before the OnHit that it is meant to observe. The missing table is reported as an
    // assertion, yet the handler still runs, just without a Victim.
    test::AssertRecorder asserts;
    mImp.mScriptTable.Release();
    ScriptManager::OnHit(&mImp, nullptr, false, nullptr, HitResult(), nullptr, nullptr, 0.0f, 0.0f, 0.0f, false, false,
                         false);
    EXPECT_TRUE(asserts.Saw("Imp getting OnHit with no attached Lua table"));
    EXPECT_EQ(Calls(), "DamageAmount=0 DistanceSquared=0 ImpactAngle=0 ImpactLocationZ=0");
}

TEST_F(TriggerArgsTest, ABlockReachesScriptsOnlyWhenTheBlockersLifeAsksForHits)
{
    ASSERT_TRUE(mHost.Run("OnProjectileBlock{ f }"));
    // Both locals are reached through pointers, so lifeData must outlive life, and mImp.mLife is
    // cleared before they go out of scope. The flag set after Init takes effect, which shows the
    // component does not work from an earlier copy.
    LifeData lifeData;
    LifeComponent life(&mImp);
    life.Init(&lifeData);
    mImp.mLife = &life;
    // DistanceSquared is measured between attacker and blocker: the hero at (3, 4) and the imp at
    // its default location give 9 + 16 = 25. From the projectile at (1, 2) to the hero it would be
    // 8.
    mHero.mLocation = Vector2(3.0f, 4.0f);
    ScriptManager::OnProjectileBlock(Vector2(1.0f, 2.0f), &mHero, &mImp, HashGuid("Bow"), HashGuid(), 0.0f);
    EXPECT_EQ(Calls(), "");
    lifeData.mTriggerOnHit = true;
    ScriptManager::OnProjectileBlock(Vector2(1.0f, 2.0f), &mHero, &mImp, HashGuid("Bow"), HashGuid("Shield"), 0.0f);
    mImp.mLife = nullptr;
    EXPECT_EQ(Calls(), "Attacker=Hero Blocker=Imp BlockingProjectileName=Shield DistanceSquared=25 ImpactAngle=0 "
                       "ProjectileX=1 ProjectileY=2 WeaponName=Bow");
}

TEST_F(TriggerArgsTest, MarkersAndDeviceSwapsWaitForTheLoadAndTheRunningWorld)
{
    ASSERT_TRUE(mHost.Run("OnMusicMarker{ f } OnControlHotSwap{ f }"));
    // Goes through although the world is not running yet; for a marker just the load counter
    // matters.
    ScriptManager::OnMusicMarker("Drop", 1500);
    ScriptManager::sLoadInProgress = 1;
    ScriptManager::OnMusicMarker("Dropped", 1600);
    ScriptManager::OnControlHotSwap();
    ScriptManager::sLoadInProgress = 0;
    EXPECT_EQ(Calls(), "Position=1500 name=Drop");

    World& world = mHost.GetWorld();
    // The conditions for a device swap are met one at a time: first the world is stopped, then it
    // runs but is at frame 1, then frame 2 is reached in editing mode. Once editing mode is off as
    // well, the call arrives with an empty table.
    ScriptManager::OnControlHotSwap();
    world.mIsRunning = true;
    world.mFrameCount = 1;
    ScriptManager::OnControlHotSwap();
    EXPECT_EQ(Calls(), "") << "not before the world's second frame";
    world.mFrameCount = 2;
    ConfigOptions::EditingMode = true;
    ScriptManager::OnControlHotSwap();
    EXPECT_EQ(Calls(), "");
    ConfigOptions::EditingMode = false;
    ScriptManager::OnControlHotSwap();
    EXPECT_EQ(Calls(), "{}");
    // The host's world is put back to stopped, as this test found it.
    world.mIsRunning = false;
}

TEST_F(TriggerArgsTest, WeaponTriggersRunForTheirWeaponByItsOwner)
{
    // Of the two fired handlers, just the one naming the raised weapon may run. "Bow Sword" is one
    // handler listening for two weapons, so a canceled bow charge gives one call.
    ASSERT_TRUE(mHost.Run("OnWeaponFired{ 'Sword', f } OnWeaponFired{ 'Bow', f } OnWeaponCharging{ f } "
                          "OnWeaponFailedToFire{ f } OnWeaponChargeCanceled{ 'Bow Sword', f } OnBlinkFinished{ f }"));
    mHost.GiveEntity(mHero);
    // The weapon finds its owner through the unit manager's id map.
    ALL_UNITS[mHero.mId] = &mHero;
    mBow.mOwnerId = mHero.mId;
    FireRequest request;
    // The target is reported from two sources: TargetId=2 comes from the pending request's handle,
    // TargetX and TargetY from the point passed to OnWeaponFired.
    request.Target = ThingHandle(mArcher);
    mBow.mPendingRequest = request;
    mBow.mValidProjectileData = true;
    mBow.GetProjectileData()->mName = HashGuid("Bolt");
    // With 0.5 of a charge time of 1 remaining, the fired call reports Charge=0.5. The canceled
    // charge further down reports the 0.25 it is handed instead.
    mBow.GetWeaponData().mDef.mChargeTime = 1.0f;
    mBow.mChargeTimeRemaining = 0.5f;
    mBow.mVolley = 6;
    const Vector2 target(30.0f, 40.0f);
    ScriptManager::OnWeaponFired(&mBow, &target, 77);
    EXPECT_EQ(Calls(), "Charge=0.5 NearbyDangerId=77 NumProjectiles=1 OwnerTable=Hero ProjectileName=Bolt "
                       "ProjectileVolley=6 TargetId=2 TargetX=30 TargetY=40 TriggeredByTable=Hero name=Bow "
                       "triggeredById=3");
    // These two become AllowFire=false and OnCooldown=true in the canceled charge.
    mBow.GetWeaponData().mDef.mAllowFire = false;
    mBow.mCooldownTimeRemaining = 1.0f;
    ScriptManager::OnWeaponChargeCanceled(&mBow, 0.25f, true);
    ScriptManager::OnWeaponFailedToFire(&mBow, true, false);
    ScriptManager::OnBlinkFinished(&mBow, false);
    EXPECT_EQ(Calls(), "AllowFire=false Charge=0.25 OnCooldown=true OwnerTable=Hero PostFire=true "
                       "TriggeredByTable=Hero name=Bow triggeredById=3 | Controllable=true FreshInput=false "
                       "TriggeredByTable=Hero name=Bow triggeredById=3 | Canceled=false OwnerTable=Hero "
                       "TriggeredByTable=Hero name=Bow triggeredById=3");

    // Has no owner, request, projectile data or charge time set. The fields that depend on them
    // vanish, while Charge falls back to 1, and the null target point drops TargetX and TargetY.
    GunWeapon sword;
    sword.GetWeaponData().mName = HashGuid("Sword");
    ScriptManager::OnWeaponCharging(&sword);
    ScriptManager::OnWeaponFired(&sword, nullptr, 0);
    EXPECT_EQ(Calls(), "name=Sword | Charge=1 NearbyDangerId=0 ProjectileVolley=0 name=Sword")
        << "without an owner there is no owner table";
}

TEST_F(TriggerArgsTest, EffectTriggersDescribeTheEffectAndItsVictim)
{
    ASSERT_TRUE(mHost.Run("OnEffectApply{ f } OnEffectCanceled{ f } OnEffectCleared{ f } "
                          "OnEffectStackDecrease{ f } OnEffectDelayedKnockbackForce{ f }"));
    Effect slow;
    slow.mData.mName = HashGuid("Slow");
    slow.mData.mDef.mType = EffectType::SPEED;
    // Extra stacks come on top of the first application, so 1 is reported as Stacks=2.
    slow.mExtraStacks = 1;
    slow.mData.mDef.mModifier = 0.5f;
    slow.mData.mDef.mAmount = 3.0f;
    slow.mData.mDef.mDuration = 4.0f;
    slow.mElapsedTimeMultiplier = 0.75f;
    mImp.mElapsedTimeMultiplier = 0.5f;
    ScriptManager::OnEffectApply(&slow, &mImp, true);
    EXPECT_EQ(Calls(), "Amount=3 Duration=4 EffectName=Slow EffectType=SPEED ElapsedTimeMultiplier=0.75 Modifier=0.5 "
                       "Reapplied=true Stacks=2 TriggerDamage=0 UnitElapsedTimeMultiplier=0.5 Victim=Imp");

    // A value outside the named effect types must come out as UNKNOWN and not break the lookup of
    // its name.
    slow.mData.mDef.mType = static_cast<EffectType>(42);
    slow.mUnitId = mArcher->mId;
    // Without a victim there is no Victim field, and Exists=true is reported for an effect whose
    // mUnitId is the archer's id.
    ScriptManager::OnEffectCleared(&slow, nullptr);
    // The last argument is the multiplier from before the change: 1 is sent as the old value
    // beside the effect's current 0.75.
    ScriptManager::OnEffectStackDecrease(&slow, &mImp, 1.0f);
    EXPECT_EQ(Calls(), "Amount=3 EffectName=Slow EffectType=UNKNOWN ElapsedTimeMultiplier=0.75 Exists=true "
                       "Modifier=0.5 | EffectName=Slow ElapsedTimeMultiplier=0.75 OldElapsedTimeMultiplier=1 "
                       "Stacks=2 Victim=Imp");

    // Lives on the stack, so the imp's pointer to it is cleared right after the call.
    ThingData heavy;
    heavy.mDef.mImmuneToForce = true;
    mImp.mData = &heavy;
    ScriptManager::OnEffectDelayedKnockbackForce(&slow, &mImp, 600.0f);
    mImp.mData = nullptr;
    EXPECT_EQ(Calls(), "EffectName=Slow ImmuneToForceDataValue=true ImmuneToKnockUp=false ImpactVelocity=600 "
                       "Victim=Imp");

    mHost.GiveEntity(mHero);
    // The cancel trigger is given a weapon and no victim; the bow's owner, looked up by id,
    // becomes the Victim.
    ALL_UNITS[mHero.mId] = &mHero;
    mBow.mOwnerId = mHero.mId;
    ScriptManager::OnEffectCanceled(&mBow, {HashGuid("Slow"), HashGuid("Burn")});
    // The names travel in a global Lua table, and EffectNames is that very table: == on tables
    // compares identity. The contents are checked here because describe prints the list just as
    // "table", and before Calls() empties the record.
    EXPECT_TRUE(mHost.Holds("calls[1].EffectNames == CanceledEffectNames and CanceledEffectNames[1] == 'Slow' and "
                            "CanceledEffectNames[2] == 'Burn' and #CanceledEffectNames == 2"));
    EXPECT_EQ(Calls(), "EffectNames=table Victim=Hero WeaponName=Bow");
}

TEST_F(TriggerArgsTest, ControlHandlersRunOnceForTheFirstOfTheirControlsThatWentDownOrUp)
{
    // Declared ahead of the InputHandler so that it outlives it.
    test::InputSystemScope inputSystem;
    Controls::Initialize();
    // The unfiltered handler and the one for Nothing stay silent throughout, unlike the menu
    // triggers, where a handler without a filter hears everything.
    ASSERT_TRUE(mHost.Run("OnControlPressed{ 'Rarify Shout Use', f } OnControlPressed{ f } "
                          "OnControlPressed{ 'Nothing', f } OnControlReleased{ 'Use', f }"));
    InputHandler input(0);
    Player player(0, Player::kNoController);
    player.mActiveUnit = &mHero;
    mHost.GiveEntity(*mArcher);
    player.mUseTarget = ThingHandle(mArcher);
    World& world = mHost.GetWorld();
    // A running world at frame 2, the same state the device swap needed before it was let through.
    world.mIsRunning = true;
    world.mFrameCount = 2;

    // Both Shout and Use go down in this frame. The handler lists Rarify, Shout, Use, so it runs
    // once, with Shout as the first of its names that matches. Each step sets the frame, updates
    // the handler and then raises, since presses and releases come from comparing updates.
    test::InputFrame({KeyboardButtonId::KeyF, KeyboardButtonId::KeyE});
    input.Update(0.0f);
    ScriptManager::OnControlPressedOrReleased(&input, &player);
    EXPECT_EQ(Calls(), "TriggeredByTable=Hero UseTarget=Archer name=Shout triggeredById=3");
    // F stays held and E is let go: holding raises no new press, so the release of Use is the one
    // call.
    test::InputFrame({KeyboardButtonId::KeyF});
    input.Update(0.0f);
    ScriptManager::OnControlPressedOrReleased(&input, &player);
    EXPECT_EQ(Calls(), "TriggeredByTable=Hero UseTarget=Archer name=Use triggeredById=3");

    ScriptManager::sLoadInProgress = 1;
    // E goes down again, which would be a press of Use for the first handler if no load were in
    // progress.
    test::InputFrame({KeyboardButtonId::KeyE});
    input.Update(0.0f);
    ScriptManager::OnControlPressedOrReleased(&input, &player);
    EXPECT_EQ(Calls(), "") << "dropped while a map loads";
    // Undoes what this test set on the world and the controls; the load counter is left to
    // TearDown.
    world.mIsRunning = false;
    Controls::Shutdown();
}

}  // namespace
}  // namespace vel
