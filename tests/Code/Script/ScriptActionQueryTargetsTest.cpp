// The script queries that walk the unit manager's units, the live projectiles and the player
// units' auto-lock, from script text in a world stepped by its managers.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Things/ThingHandle.h"

#include "Support/AssertRecorder.h"

#include "ScriptQueryWorldFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// One script expression, the text it must produce and whether running it must report something.
struct QueryTargetCase
{
    std::string mCall;
    std::string mResult;
    bool mAsserts;
};

class ScriptActionQueryTargetsTest : public test::ScriptQueryWorldFixture
{
protected:
    void Expect(const QueryTargetCase* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            // Created anew for each row, so one row's reports don't count for the next. Any number
            // of reports satisfies mAsserts.
            test::AssertRecorder asserts;
            EXPECT_EQ(Text(cases[i].mCall), cases[i].mResult) << cases[i].mCall;
            EXPECT_EQ(asserts.Count() != 0, cases[i].mAsserts) << cases[i].mCall;
        }
    }

    // A projectile of the record standing at `location`, its blast `blastRadius` wide, made live by
    // a step of the projectile manager.
    Projectile& StandingProjectile(const char* name, Vector2 location, float blastRadius)
    {
        // The record is dereferenced below, so it must already be in the projectile data map.
        ProjectileData* record = GameDataManager::GetProjectileData(HashGuid(name));
        Projectile* projectile = ProjectileManager::CreateProjectile(*record);
        EXPECT_NE(projectile, nullptr);
        FireRequest request;
        // Fired without an owner: the id is -1 and the owner passed below is null.
        request.OwnerId = -1;
        EXPECT_TRUE(ProjectileManager::FireProjectile(projectile, nullptr, location, request, 0, 0, nullptr));
        // Set after firing, so that the given width is the one the projectile keeps. The caller
        // still has to update the projectile manager before queries can list it.
        projectile->mBlastRadius = blastRadius;
        return *projectile;
    }
};

// Around the player at (1000, 1000): a grunt 40 to the right, an archer 60 below, a grunt 70 to
// the left.
TEST_F(ScriptActionQueryTargetsTest, ClosestUnitOfTypeWalksTheUnitsOnceTheyAreActive)
{
    AddUnitData("Grunt");
    AddUnitData("Archer");
    const Unit& nearGrunt = SpawnUnitNamed("Grunt", kPlayerStart + Vector2(40.0f, 0.0f));
    const Unit& archer = SpawnUnitNamed("Archer", kPlayerStart + Vector2(0.0f, 60.0f));
    const Unit& farGrunt = SpawnUnitNamed("Grunt", kPlayerStart + Vector2(-70.0f, 0.0f));
    const std::string player = Id(*mPlayer);
    // The grunt 40 away already exists, but it is not found until the unit manager has been
    // updated.
    EXPECT_EQ(Text("GetClosestUnitOfType( { Id = " + player + ", DestinationName = 'Grunt' } )"), "0");
    // A step of zero time activates the new units without letting time pass.
    mWorld->mUnitManager->Update(0.0f);

    // MinDistance = 50 rules out the grunt at 40, so the archer at 60 wins over the grunt at 70.
    // Distance = 30 leaves nobody. Naming the source with an extra Name is reported but still
    // answered, while a DestinationId in place of a unit name is reported and gives 0. A call with
    // no source gives 0 silently.
    const QueryTargetCase cases[] = {
        {"GetClosestUnitOfType( { Id = " + player + ", DestinationNames = { 'Grunt', 'Archer' } } )", Id(nearGrunt),
         false},
        {"GetClosestUnitOfType( { Id = " + player + ", DestinationNames = { 'Grunt', 'Archer' }, MinDistance = 50 } )",
         Id(archer), false},
        {"GetClosestUnitOfType( { Id = " + player + ", DestinationName = 'Grunt', MinDistance = 50 } )", Id(farGrunt),
         false},
        {"GetClosestUnitOfType( { Id = " + player + ", DestinationName = 'Grunt', Distance = 30 } )", "0", false},
        {"GetClosestUnitOfType( { Ids = { " + player + ", 'x', 1 }, DestinationName = 'Archer' } )", Id(archer), false},
        {"GetClosestUnitOfType( { Id = " + player + ", Name = 'Things', DestinationName = 'Archer' } )", Id(archer),
         true},
        {"GetClosestUnitOfType( { Id = " + player + ", DestinationId = 1 } )", "0", true},
        {"GetClosestUnitOfType( { DestinationName = 'Archer' } )", "0", false},
    };
    Expect(cases, std::size(cases));
}

// A walker stands at (2000, 2000); two "Blast" projectiles (damage radius 50) stand 30 and 100 to
// its right with blasts 40 wide, an "Other" one 10 to its right.
TEST_F(ScriptActionQueryTargetsTest, InProjectilesBlastListsTheNamedLiveProjectilesThatReachTheTarget)
{
    for (const char* name : {"Blast", "Other"})
    {
        // The map holds the raw pointer, and its key must be the record's own name for lookups by
        // name to work.
        ProjectileData* record = VEL_NEW(ProjectileData);
        record->mName = HashGuid(name);
        record->mDef.mDamageRadius = 50.0f;
        GameDataManager::sProjectileDataMap[record->mName] = record;
    }
    const Unit& walker = SpawnUnitNamed("Walker", Vector2(2000.0f, 2000.0f));
    Projectile& near = StandingProjectile("Blast", Vector2(2030.0f, 2000.0f), 40.0f);
    Projectile& far = StandingProjectile("Blast", Vector2(2100.0f, 2000.0f), 40.0f);
    Projectile& other = StandingProjectile("Other", Vector2(2010.0f, 2000.0f), 40.0f);
    mWorld->mThingManagers[1]->Update(0.0f);
    // The expected lists mean little unless all three projectiles are live, so the test stops here
    // if they are not.
    ASSERT_EQ(ProjectileManager::GetActiveProjectiles().size(), 3u);
    const std::string target = Id(walker);
    // Joins the returned ids and adds the length of the global IdsTable, so both ways a script can
    // get the result are checked. An empty list therefore reads as a space and 0.
    const auto listed = [](const std::string& args) {
        return "table.concat( GetInProjectilesBlast( " + args + " ), ',' ) .. ' ' .. #IdsTable";
    };
    // A blast of 40 reaches the walker from 30 away but not from 100, and neither does the damage
    // radius of 50. The far projectile is listed only where ProjectileId names it. The unknown id
    // 999 is skipped in a list and gives an empty result alone.
    const QueryTargetCase cases[] = {
        {listed("{ Id = " + target + ", DestinationName = 'Blast' }"), Id(near) + " 1", false},
        {listed("{ Id = " + target + ", DestinationNames = { 'Blast', 'Other' } }"), Id(near) + "," + Id(other) + " 2",
         false},
        {listed("{ Ids = { 999, " + target + " }, DestinationName = 'Blast', UseDamageRadius = true }"), Id(near) + " 1",
         false},
        {listed("{ Id = " + target + ", ProjectileId = " + Id(far) + ", DestinationName = 'Blast', UseDamageRadius = true }"),
         Id(near) + "," + Id(far) + " 2", false},
        {listed("{ Id = " + target + " }"), " 0", false},
        {listed("{ Id = 999, DestinationName = 'Blast' }"), " 0", false},
    };
    Expect(cases, std::size(cases));
}

// The player at (1000, 1000) faces right toward "Target" 200 away, which stops projectiles;
// "Ghost" stands 200 above, a walker 100 to the left.
TEST_F(ScriptActionQueryTargetsTest, AutoLockIdTakesTheLockOrSearchesAroundTheAimOrTheFacing)
{
    // The search asks for things that stop projectiles unless told otherwise, so this flag is what
    // makes "Target" eligible and "Ghost" not.
    AddUnitData("Target").GetThingData()->mDef.mStopsProjectiles = true;
    AddUnitData("Ghost");
    const Unit& target = SpawnUnitNamed("Target", kPlayerStart + Vector2(200.0f, 0.0f));
    const Unit& ghost = SpawnUnitNamed("Ghost", kPlayerStart + Vector2(0.0f, -200.0f));
    const Unit& walker = SpawnUnitNamed("Walker", kPlayerStart + Vector2(-100.0f, 0.0f));
    mWorld->mUnitManager->Update(0.0f);
    // Angle 0 faces right, toward "Target". The searches without a controller depend on it.
    mPlayer->SnapToAngle(0.0f);
    const std::string player = Id(*mPlayer);
    const std::string search = "Range = 500, Arc = 0.5";
    // The walker is no player unit, so it gives 0 alone and is skipped in a list. "Target" is 200
    // away, which a range of 100 does not reach. Player index 2 gives 0 quietly, while 3 is
    // reported as well.
    const QueryTargetCase freeCases[] = {
        {"GetAutoLockId( { Id = " + Id(walker) + ", " + search + " } )", "0", false},
        {"GetAutoLockId( { Id = " + player + ", " + search + " } )", Id(target), false},
        {"GetAutoLockId( { Ids = { " + Id(walker) + ", " + player + " }, " + search + " } )", Id(target), false},
        {"GetAutoLockId( { Id = " + player + ", Range = 100, Arc = 0.5 } )", "0", false},
        {"GetAutoLockId( { Id = " + player + ", " + search + ", UseController = true, PlayerIndex = 2 } )", "0", false},
        {"GetAutoLockId( { Id = " + player + ", " + search + ", UseController = true, PlayerIndex = 3 } )", "0", true},
    };
    Expect(freeCases, std::size(freeCases));

    // The stick up aims at the ghost, which does not stop projectiles.
    mInput->mLeftStick = Vector2(0.0f, 1.0f);
    // Stick up is +1 while up in the world is -y, so the aim points at the ghost at y = 800. The
    // aim replaces the facing, which is why "Target" is not found in the first row.
    const QueryTargetCase aimedCases[] = {
        {"GetAutoLockId( { Id = " + player + ", " + search + ", UseController = true } )", "0", false},
        {"GetAutoLockId( { Id = " + player + ", " + search + ", UseController = true, StopsProjectiles = false } )",
         Id(ghost), false},
    };
    Expect(aimedCases, std::size(aimedCases));

    // The stick is centred again so that the next answers come from the lock and not from the aim.
    mInput->mLeftStick = Vector2();
    mPlayer->mInput.mLockTarget = ThingHandle(const_cast<Unit*>(&ghost));
    // The player still faces right, so the ghost above is found through the lock and not by the
    // search. The lock has to be within range too: at 200 away it is refused for a range of 150,
    // and "Target" is just as far.
    const QueryTargetCase lockedCases[] = {
        {"GetAutoLockId( { Id = " + player + ", " + search + ", StopsProjectiles = false } )", Id(ghost), false},
        {"GetAutoLockId( { Id = " + player + ", Range = 150, Arc = 0.5, StopsProjectiles = false } )", "0", false},
    };
    Expect(lockedCases, std::size(lockedCases));
}

}  // namespace
}  // namespace vel
