/*
 * Steps projectiles to their end and checks what detonation and death leave behind: damage, script
 * triggers, spawned things and reports. A typical test edits the record of a named projectile,
 * fires it, steps until its id can no longer be found, then reads the recorded calls or asks the
 * managers. Spawned units and obstacles are counted only after the test has updated their own
 * thing manager, while spawned projectiles are read straight from the pending map.
 */
#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/Players/PlayerManager.h"
#include "Code/Script/ScriptManager.h"
#include "Support/AssertRecorder.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <set>
#include <string>

namespace vel
{
namespace
{

class ProjectileDetonationTest : public test::ProjectileFixture
{
protected:
    static constexpr float kBlastRadius = 50.0f;

    void SetUp() override
    {
        ProjectileFixture::SetUp();
        ProjectileData& bomb = AddProjectileData("Bomb");
        // With both impact checks off, the fuse sets the bomb off, so a victim standing right on
        // top of it measures the blast and not a contact.
        bomb.mDef.mFuse = 0.1f;
        bomb.mDef.mDamage = 10.0f;
        bomb.mDef.mDamageRadius = kBlastRadius;
        bomb.mDef.mCheckUnitImpact = false;
        bomb.mDef.mCheckObstacleImpact = false;
        // Without speed the imps stay where they are put, so places and blasts in the tests keep
        // their distances.
        AddUnitData("Imp").mDef.mSpeed = 0.0f;
        AddObstacleData("Crate", true, false, 32.0f);
    }

    // A still "Bomb" variant at (1000, 1000), its record changed by `edit`.
    template <typename Edit>
    Projectile* Bomb(Edit edit)
    {
        // The edit goes into the shared record and stays there, so a second call in the same test
        // starts from the values the first one left. It has to come before Fire, because a
        // projectile carries its own copy of the data.
        edit(Record("Bomb").mDef);
        return Fire("Bomb", kCentre, 0.0f);
    }

    // Steps until the projectile is gone (at most `limit` steps); the steps it took.
    int32_t StepUntilGone(const Projectile* projectile, int32_t limit = 120)
    {
        // The id is read once, up front: a dead projectile goes back to its pool, so the loop asks
        // the manager by id and leaves the pointer alone. The limit keeps a projectile that does
        // not die from hanging the test; the result is then the limit itself.
        const int32_t id = projectile->mId;
        int32_t steps = 0;
        while (ProjectileManager::GetProjectile(id) != nullptr && steps < limit)
        {
            Step();
            ++steps;
        }
        return steps;
    }

    // The projectiles waiting for their first step, by id.
    static std::vector<Projectile*> PendingShots()
    {
        std::vector<Projectile*> shots;
        for (const auto& [id, projectile] : ProjectileManager::sPendingProjectiles)
            shots.push_back(projectile);
        // Sorting makes the result independent of the order in which the map is walked.
        std::sort(shots.begin(), shots.end(), [](const Projectile* a, const Projectile* b) { return a->mId < b->mId; });
        return shots;
    }

    inline static const Vector2 kCentre = Vector2(1000.0f, 1000.0f);
    // Obstacles keep their map things until the world is torn down.
    std::deque<MapThing> mMapThings;
};

TEST_F(ProjectileDetonationTest, AnInstantBlastHitsOnceAndDiesWithItsDetonation)
{
    SpawnVictim(kCentre + Vector2(30.0f, 0.0f));
    Projectile* bomb = Bomb([](ProjectileData::Def&) {});
    ASSERT_NE(bomb, nullptr);
    const int32_t steps = StepUntilGone(bomb);
    // Steps times the step length give the life in seconds, here the fuse of 0.1 s with two steps
    // of tolerance either way.
    EXPECT_NEAR(static_cast<float>(steps) * kStep, 0.1f, 2.0f * kStep) << "the fuse ends and the blast is over at once";
    EXPECT_EQ(HitDamages().size(), 1u);
    ASSERT_EQ(CountCalls("OnProjectileDeath"), 1u);
}

TEST_F(ProjectileDetonationTest, AGrowingBlastReachesItsVictimsInTurnAndHitsEachOnce)
{
    SpawnVictim(kCentre + Vector2(10.0f, 0.0f));
    SpawnVictim(kCentre + Vector2(0.0f, 40.0f));
    Projectile* bomb = Bomb([](ProjectileData::Def& def) { def.mBlastSpeed = 100.0f; });
    ASSERT_NE(bomb, nullptr);
    int32_t steps = 0;
    // Only the fuse is waited for here, since the growth is timed from the detonation. The bound
    // of 60 steps ends the loop if it does not come, and the assertion after it then fails.
    while (!bomb->mDetonated && steps < 60)
    {
        Step();
        ++steps;
    }
    ASSERT_TRUE(bomb->mDetonated);
    // 100 px a second: 15 px after 0.15 s.
    Step(9);
    // A radius of 15 covers the near victim's location at 10, but not even the closest edge of the
    // far one, at 40 - 16 = 24.
    EXPECT_EQ(HitDamages().size(), 1u) << "only the near one yet";
    steps = StepUntilGone(bomb);
    // Growing to 50 px at 100 px a second takes 0.5 s; the 0.15 s already stepped leave 0.35 s.
    EXPECT_NEAR(static_cast<float>(steps) * kStep, 0.35f, 2.0f * kStep) << "it lives while the blast grows to 50";
    EXPECT_EQ(HitDamages().size(), 2u) << "each once";
}

TEST_F(ProjectileDetonationTest, BlastVariantsChooseTheirVictims)
{
    struct Case
    {
        const char* name;
        // Width of the ring that does damage, measured inwards from the edge. A band of 20 in a
        // blast of 50 leaves a spared core of 30: a victim at 10 goes free, one at 40 is hit. A
        // band of 0 means a full blast.
        float hollowBand;
        // Decides between testing the victim's location and testing its outline. At an offset of
        // 60 the location lies outside the radius of 50, while the outline, starting at 44, lies
        // inside.
        bool requireHitCenter;
        float offset;
        size_t hits;
    };
    // Victims are squares of 32 px: at 60 px their outline comes within 44 px of the centre.
    const std::vector<Case> cases = {
        {"a full blast reaches the centre", 0.0f, true, 10.0f, 1u},
        {"a hollow band spares the centre", 20.0f, true, 10.0f, 0u},
        {"a hollow band reaches its ring", 20.0f, true, 40.0f, 1u},
        {"requiring the hit centre, the location must be inside", 0.0f, true, 60.0f, 0u},
        {"otherwise the outline inside is enough", 0.0f, false, 60.0f, 1u},
    };
    float x = 500.0f;
    for (const Case& c : cases)
    {
        // Drops the calls of the previous case, so that the hits counted below come from this one
        // alone.
        mScripts->Clear();
        const Vector2 centre(x, 1000.0f);
        // Victims of earlier cases are not removed; 300 px between the centres keep them out of
        // reach of a blast of 50.
        x += 300.0f;
        SpawnVictim(centre + Vector2(c.offset, 0.0f));
        Record("Bomb").mDef.mHollowBlastRadiusBand = c.hollowBand;
        Record("Bomb").mDef.mRequireHitCenter = c.requireHitCenter;
        Projectile* bomb = Fire("Bomb", centre, 0.0f);
        ASSERT_NE(bomb, nullptr);
        StepUntilGone(bomb);
        EXPECT_EQ(HitDamages().size(), c.hits) << c.name;
    }
}

TEST_F(ProjectileDetonationTest, APlayersWideInstantBlastIsReportedAndStillGoesOff)
{
    Player* first = PlayerManager::Instance().AddPlayer(0);
    // The report concerns a player's blast, so the shooter is made the active unit of a player
    // first.
    first->mActiveUnit = mShooter;
    SpawnVictim(kCentre + Vector2(200.0f, 0.0f));
    Projectile* bomb = Bomb([](ProjectileData::Def& def) { def.mDamageRadius = 240.0f; });
    ASSERT_NE(bomb, nullptr);
    {
        // The recorder is confined to this block. The damage is checked after it, to show that the
        // report does not stop the blast: the victim at 200 lies within the radius of 240.
        test::AssertRecorder asserts;
        StepUntilGone(bomb);
        EXPECT_TRUE(
            asserts.Saw("Projectile Bomb with DamageRadius 240.000000, needs a slower, non-instant BlastSpeed"));
    }
    EXPECT_EQ(HitDamages().size(), 1u);
    // The player manager is a singleton that outlasts the test, so the player added above must not
    // stay in it.
    PlayerManager::Instance().ShutDown();
}

TEST_F(ProjectileDetonationTest, AnOwnedDetonationSetsOffTheMovementReactionsInsideItsBlast)
{
    AddObstacleData("Grass", false, false, 16.0f);
    uint32_t grass[2] = {};
    // The tufts stand 30 and 90 px from the centre, one inside the blast of 50 and one outside it.
    for (int32_t i = 0; i < 2; ++i)
    {
        // A deque leaves references to its elements valid when more are added at the end, which
        // matters because each obstacle is created from a pointer to its map thing.
        MapThing& mapThing =
            mMapThings.emplace_back(GameDataType::Obstacle, HashGuid("Grass"),
                                    kCentre + Vector2(30.0f + 60.0f * static_cast<float>(i), 0.0f), kGroup, 500 + i);
        mapThing.mDef.mAllowMovementReaction = true;
        mObstacles->CreateFromMapThing(grass[i], &mapThing, false);
    }
    GridManager::Update();
    // The same bomb goes off twice, first without an owner and then with one, so the owner is the
    // only difference between the two results.
    for (Thing* owner : {static_cast<Thing*>(nullptr), static_cast<Thing*>(mShooter)})
    {
        const uint64_t before = mObstacles->GetMovementReactionCount();
        // SetUp turns this off for the bomb; here the blast has to take obstacles into account.
        Record("Bomb").mDef.mCheckObstacleImpact = true;
        Projectile* bomb = Fire("Bomb", kCentre, 0.0f, owner);
        ASSERT_NE(bomb, nullptr);
        StepUntilGone(bomb);
        if (owner == nullptr)
        {
            EXPECT_EQ(mObstacles->GetMovementReactionCount(), before) << "only an owned blast";
            continue;
        }
        ASSERT_EQ(mObstacles->GetMovementReactionCount(), before + 1) << "the far tuft lies outside the blast";
        // The count taken before the shot is also the index of the first reaction the shot added.
        EXPECT_EQ(mObstacles->GetMovementReactions()[before], grass[0]);
    }
}

TEST_F(ProjectileDetonationTest, AMultiDetonatingProjectileHitsAgainEachDetonationUpToItsMaximum)
{
    SpawnVictim(kCentre + Vector2(20.0f, 0.0f));
    Projectile* bomb = Bomb([](ProjectileData::Def& def) {
        def.mMultiDetonate = true;
        def.mFuse = 0.2f;
        def.mMaxDetonations = 3;
    });
    ASSERT_NE(bomb, nullptr);
    StepUntilGone(bomb);
    // One victim is hit three times, once per detonation. Within a single growing blast, by
    // contrast, a victim is hit only once.
    EXPECT_EQ(HitDamages().size(), 3u);
    EXPECT_EQ(CountCalls("OnProjectileDeath"), 1u);
}

TEST_F(ProjectileDetonationTest, DeathSpawnsUnitsAtTheSnappedAngleForTheOwner)
{
    Record("Dart").mDef.mSpawnOnDeath = HashGuid("Imp");
    Record("Dart").mDef.mSpawnType = GameDataType::Unit;
    // As the upper bound is excluded, a range from 2 to 3 can give only 2, which makes the count
    // predictable.
    Record("Dart").mDef.mSpawnCountMin = 2;
    Record("Dart").mDef.mSpawnCountMax = 3;
    Record("Dart").mDef.mSpawnSnapToNearestAngle = 90.0f;
    Projectile* dart = Fire("Dart", kCentre, 1.7f);
    ASSERT_NE(dart, nullptr);
    StepUntilGone(dart);
    // Manager 0 looks after the units; its update takes in the newly spawned ones before they are
    // counted.
    mWorld->mThingManagers[0]->Update(kStep);
    EXPECT_EQ(UnitManager::CountUnitsByName(HashGuid("Imp"), mShooter, false), 2u) << "the maximum is excluded";
    const Unit* imp = UnitManager::GetOldestUnitByName(HashGuid("Imp"), mShooter);
    ASSERT_NE(imp, nullptr);
    EXPECT_NEAR(imp->GetAngle(), 1.570f, 1e-4f);
}

TEST_F(ProjectileDetonationTest, ATurnedBackShotCharmsTheUnitsItSpawnsUnlessTheyRefuseCharms)
{
    AddUnitData("Stubborn").mDef.mImmuneToCharm = true;
    for (const char* name : {"Imp", "Stubborn"})
    {
        Record("Dart").mDef.mSpawnOnDeath = HashGuid(name);
        Record("Dart").mDef.mSpawnType = GameDataType::Unit;
        Projectile* dart = Fire("Dart", kCentre, 0.0f);
        ASSERT_NE(dart, nullptr);
        // Setting the flag is enough to make the shot count as turned back; nothing has to deflect
        // it.
        dart->mReflected = true;
        StepUntilGone(dart);
        mWorld->mThingManagers[0]->Update(kStep);
        // The lookup goes by mShooter: even a charmed spawn still has the shooter as its owner.
        const Unit* spawned = UnitManager::GetOldestUnitByName(HashGuid(name), mShooter);
        ASSERT_NE(spawned, nullptr) << name;
        EXPECT_EQ(spawned->mStatus.mCharmed, std::string(name) == "Imp") << name;
    }
}

TEST_F(ProjectileDetonationTest, FizzlingMarksTheOldestSpawnsDeadAndStopsWhenNoneIsLeft)
{
    // With a cap of 0 the sum asks for 3 - 0 + 1 = 4 deaths among 3 imps, so the search for the
    // next oldest has to end when it finds nothing.
    for (const int32_t cap : {2, 0})
    {
        std::vector<Unit*> imps;
        for (int32_t i = 0; i < 3; ++i)
        {
            // Moving the clock on between creations gives the imps different ages, so that the
            // oldest is well defined.
            mWorld->mWorldTime += 1.0f;
            imps.push_back(UnitManager::CreateEnemyUnitByName(HashGuid("Imp"), Vector2(200.0f + 50.0f * i, 200.0f),
                                                              {kGroup}, HashGuid(), false, mShooter));
        }
        mWorld->mThingManagers[0]->Update(kStep);
        Projectile* bomb = Bomb([&](ProjectileData::Def& def) {
            def.mSpawnOnDetonate = HashGuid("Imp");
            def.mSpawnType = GameDataType::Unit;
            def.mFizzleOldSpawnsOnDetonate = true;
            def.mSpawnCap = cap;
        });
        ASSERT_NE(bomb, nullptr);
        StepUntilGone(bomb);
        // 3 - 2 + 1 = 2 with the cap of 2; with 0 more than there are.
        EXPECT_TRUE(imps[0]->mDead) << "cap " << cap;
        EXPECT_TRUE(imps[1]->mDead) << "cap " << cap;
        EXPECT_EQ(imps[2]->mDead, cap == 0) << "cap " << cap;
        mWorld->mThingManagers[0]->Update(kStep);
        // With the cap of 2, one old imp and the newly spawned one remain. With 0, only the new
        // one does.
        EXPECT_EQ(UnitManager::CountUnitsByName(HashGuid("Imp"), mShooter, false), cap == 0 ? 1u : 2u);
        // Survivors would count as old spawns in the next round and upset its sum, so they are all
        // removed first.
        for (Unit* unit : UNITS)
            if (unit->GetName() == HashGuid("Imp"))
                unit->MarkDead();
        mWorld->mThingManagers[0]->Update(kStep);
    }
}

TEST_F(ProjectileDetonationTest, UnitsSpawnedIntoABlockedPlaceAreSkippedOrDestroyedAsTheDataSays)
{
    // The crate blocks the very place where the bomb goes off. The bomb itself can sit inside it
    // because SetUp turned its obstacle impact off.
    Spawn("Crate", kCentre);
    struct Case
    {
        bool skip;
        bool destroy;
        uint32_t alive;
    };
    // By default the unit appears in spite of the crate. Either flag leaves none alive, so the
    // counts tell each flag from the default but not the two flags from each other.
    for (const Case& c : {Case{false, false, 1u}, Case{true, false, 0u}, Case{false, true, 0u}})
    {
        Projectile* bomb = Bomb([&](ProjectileData::Def& def) {
            def.mSpawnOnDetonate = HashGuid("Imp");
            def.mSpawnType = GameDataType::Unit;
            def.mSkipSpawnsIfBlocked = c.skip;
            def.mDestroySpawnsIfBlocked = c.destroy;
        });
        ASSERT_NE(bomb, nullptr);
        StepUntilGone(bomb);
        mWorld->mThingManagers[0]->Update(kStep);
        EXPECT_EQ(UnitManager::CountUnitsByName(HashGuid("Imp"), mShooter, false), c.alive)
            << "skip " << c.skip << " destroy " << c.destroy;
        for (Unit* unit : UNITS)
            if (unit->GetName() == HashGuid("Imp"))
                unit->MarkDead();
        mWorld->mThingManagers[0]->Update(kStep);
    }
}

TEST_F(ProjectileDetonationTest, ASpawnWithAScriptTableIsFizzledByTheScripts)
{
    // The function only leaves a mark in the table it is given, which shows that the scripts were
    // called and with which unit. RunString returns 0 when the chunk ran without error.
    ASSERT_EQ(ScriptManager::LuaInterface.RunString("function FizzleOldSpawn(t) t.Fizzled = true end", "Fizzle"), 0);
    Unit* imp = UnitManager::CreateEnemyUnitByName(HashGuid("Imp"), Vector2(200.0f, 200.0f), {kGroup}, HashGuid(),
                                                   false, mShooter);
    ASSERT_NE(imp, nullptr);
    // The table makes the difference to the fizzling test above: a spawn that has one is handed to
    // FizzleOldSpawn and not marked dead directly.
    mScripts->AttachTable(*imp);
    mWorld->mThingManagers[0]->Update(kStep);
    Projectile* bomb = Bomb([](ProjectileData::Def& def) {
        def.mSpawnOnDetonate = HashGuid("Imp");
        def.mSpawnType = GameDataType::Unit;
        def.mFizzleOldSpawnsOnDetonate = true;
        // One imp and a cap of 1 give 1 - 1 + 1 = 1, so exactly this imp is asked to go.
        def.mSpawnCap = 1;
    });
    ASSERT_NE(bomb, nullptr);
    StepUntilGone(bomb);
    EXPECT_TRUE(imp->mScriptTable.GetBool("Fizzled", false));
    EXPECT_FALSE(imp->mDead) << "the scripts decide how it goes";
}

TEST_F(ProjectileDetonationTest, DeathOnAnInvulnerableThingIsReportedAsBlocked)
{
    Unit& victim = SpawnVictim(kCentre + Vector2(60.0f, 0.0f));
    ASSERT_NE(victim.mLife, nullptr);
    victim.mLife->SetInvulnerable();
    Projectile* dart = Fire("Dart", kCentre, 0.0f);
    ASSERT_NE(dart, nullptr);
    StepUntilGone(dart);
    const std::vector<test::TriggerCall> calls = mScripts->Calls();
    const auto death = std::find_if(calls.begin(), calls.end(),
                                    [](const test::TriggerCall& call) { return call.mTrigger == "OnProjectileDeath"; });
    // Stops the test when no death was recorded, since the line after it would otherwise
    // dereference the end iterator.
    ASSERT_NE(death, calls.end());
    EXPECT_EQ(death->Field("InvulnerableImpact"), "true");
}

TEST_F(ProjectileDetonationTest, TheDeathTriggerTellsAHitFromAnExpiryAndReportsATurnedBackShot)
{
    SpawnVictim(kCentre + Vector2(60.0f, 0.0f));
    Projectile* hitting = Fire("Piercer", kCentre, 0.0f);
    ASSERT_NE(hitting, nullptr);
    StepUntilGone(hitting);
    // Fired at an angle of pi, the dart flies away from the victim on the right and ends without
    // meeting it.
    Projectile* turned = Fire("Dart", kCentre, kPi);
    ASSERT_NE(turned, nullptr);
    turned->mReflected = true;
    StepUntilGone(turned);
    std::vector<test::TriggerCall> deaths;
    for (const test::TriggerCall& call : mScripts->Calls())
        if (call.mTrigger == "OnProjectileDeath")
            deaths.push_back(call);
    // The piercer was gone before the dart was fired, and calls are kept in the order they came,
    // so index 0 is the piercer and index 1 the dart.
    ASSERT_EQ(deaths.size(), 2u);
    EXPECT_EQ(deaths[0].Field("HasImpact"), "") << "the piercer passed its victim and ran out of range";
    EXPECT_EQ(deaths[0].Field("IsDeflected"), "");
    EXPECT_EQ(deaths[1].Field("IsDeflected"), "true");
}

TEST_F(ProjectileDetonationTest, SpawnAnglesSnapInWholeMilliradians)
{
    // A step of 90 degrees is 1570 whole milliradians. 1700 is nearest to one step, giving 1.570,
    // and 2500 to two, giving 3.140. A step of 0.01 degrees is about 0.17 milliradians, which
    // comes to 0 as a whole number and so has to leave the angle alone.
    EXPECT_FLOAT_EQ(Projectile::SnapSpawnAngle(1.7f, 90.0f), 1.570f);
    EXPECT_FLOAT_EQ(Projectile::SnapSpawnAngle(2.5f, 90.0f), 3.140f);
    EXPECT_FLOAT_EQ(Projectile::SnapSpawnAngle(0.3f, 0.01f), 0.3f) << "a step under a milliradian snaps nothing";
}

TEST_F(ProjectileDetonationTest, DetonationSpawnsObstaclesInTheProjectilesGroups)
{
    Projectile* bomb = Bomb([](ProjectileData::Def& def) {
        def.mSpawnOnDetonate = HashGuid("Crate");
        def.mSpawnType = GameDataType::Obstacle;
    });
    ASSERT_NE(bomb, nullptr);
    // The place is free beforehand, so the same question answered with true at the end can only be
    // due to the spawned crate.
    EXPECT_FALSE(GridManager::IsLocationBlocked(kCentre, false, true, true, false, false, false));
    StepUntilGone(bomb);
    // First the obstacle manager takes the crate in, then the grid is brought up to date; the
    // query below depends on both.
    mWorld->mThingManagers[2]->Update(kStep);
    GridManager::Update();
    EXPECT_TRUE(GridManager::IsLocationBlocked(kCentre, false, true, true, false, false, false));
}

TEST_F(ProjectileDetonationTest, ThisSpawnsCopiesEvenlyAcrossTheArc)
{
    Projectile* bomb = Bomb([](ProjectileData::Def& def) {
        // The name "this" stands for the projectile's own record, so the bomb spawns further
        // bombs.
        def.mSpawnOnDeath = HashGuid("this");
        def.mSpawnType = GameDataType::Projectile;
        def.mSpawnCount = 3;
        def.mSpawnArc = 1.0f;
        def.mSpawnsEvenlySpaced = true;
    });
    ASSERT_NE(bomb, nullptr);
    // Turning the bomb after it was fired shows that the arc is centred on its angle at death.
    // Three copies over an arc of 1.0 lie 1.0 / 2 = 0.5 apart, from 2.0 - 0.5 to 2.0 + 0.5.
    bomb->SetAngle(2.0f);
    StepUntilGone(bomb);
    const std::vector<Projectile*> spawned = PendingShots();
    ASSERT_EQ(spawned.size(), 3u);
    // The multiset sorts the angles and keeps equal ones, so the comparison does not depend on the
    // order of spawning.
    std::multiset<float> angles;
    for (const Projectile* projectile : spawned)
    {
        EXPECT_EQ(projectile->GetName(), HashGuid("Bomb"));
        EXPECT_EQ(projectile->mVolley, -1);
        angles.insert(projectile->GetAngle());
    }
    const std::vector<float> expected = {1.5f, 2.0f, 2.5f};
    size_t i = 0;
    for (float angle : angles)
        EXPECT_NEAR(angle, expected[i++], 1e-5f);
}

TEST_F(ProjectileDetonationTest, ASilentKillShowsNothingButStillSpawns)
{
    Record("Fused").mDef.mSpawnOnDeath = HashGuid("Dart");
    Record("Fused").mDef.mSpawnType = GameDataType::Projectile;
    Record("Fused").mDef.mDeathFx = HashGuid("Puff");
    AddAnimationData("Puff");
    Projectile* fused = Fire("Fused", kCentre, 0.0f);
    ASSERT_NE(fused, nullptr);
    Step();
    fused->Kill(true);
    StepUntilGone(fused);
    // These two checks cover what a silent kill keeps: the spawned dart and the death trigger.
    EXPECT_EQ(PendingShots().size(), 1u);
    EXPECT_EQ(CountCalls("OnProjectileDeath"), 1u);
}

TEST_F(ProjectileDetonationTest, ASpawnOfAnUnknownProjectileIsReportedAndSkipped)
{
    Record("Fused").mDef.mSpawnOnDeath = HashGuid("Nothing");
    Record("Fused").mDef.mSpawnType = GameDataType::Projectile;
    Projectile* fused = Fire("Fused", kCentre, 0.0f);
    ASSERT_NE(fused, nullptr);
    // The unknown name is no obstacle to firing; it is reported only when the death tries to spawn
    // it, so the recorder can start here.
    test::AssertRecorder asserts;
    StepUntilGone(fused);
    EXPECT_TRUE(asserts.Saw("Projectile does not exist: Nothing"));
    EXPECT_TRUE(PendingShots().empty());
}

}  // namespace
}  // namespace vel
