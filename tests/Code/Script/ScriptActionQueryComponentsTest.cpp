// Script queries over real components: life components that filter targets, collision polygons
// measured at their nearest edge, physics velocities, live projectiles, obstacles and units on a
// sight line, and the first controller's held controls.
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"

#include "Support/AssertRecorder.h"

#include "ScriptQueryWorldFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

struct ComponentQueryCase
{
    std::string mCall;
    std::string mResult;
};

class ScriptActionQueryComponentsTest : public test::ScriptQueryWorldFixture
{
protected:
    static void Expect(const ComponentQueryCase* cases, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
        {
            test::AssertRecorder asserts;
            EXPECT_EQ(Text(cases[i].mCall), cases[i].mResult) << cases[i].mCall;
            EXPECT_EQ(asserts.Count(), 0u) << cases[i].mCall;
        }
    }

    Unit& Target(Vector2 location)
    {
        Unit& unit = SpawnUnitNamed("Turret", location);
        mWorld->AddToGroup(unit.mId, HashGuid("Targets"), nullptr, false);
        return unit;
    }
};

// Around the player at (1000, 1000): an untargetable target 100 away (GetClosestIds always skips
// it), an invulnerable one 150
// away, a homing-eligible one 200 away, one 180 below whose hits need not reach its centre (its
// nearest edge is 164 away) and a plain one 170 to the left.
TEST_F(ScriptActionQueryComponentsTest, ClosestQueriesFilterOnLifeAndMeasureToTheNearestEdge)
{
    mWorld->GetGroupManager()->GetOrCreateGroup(HashGuid("Targets"));
    const Unit& untargetable = Target(kPlayerStart + Vector2(100.0f, 0.0f));
    untargetable.mLife->mTargetable = false;
    const Unit& invulnerable = Target(kPlayerStart + Vector2(150.0f, 0.0f));
    invulnerable.mLife->mIsInvulnerable = true;
    const Unit& homing = Target(kPlayerStart + Vector2(200.0f, 0.0f));
    homing.mLife->GetData()->mHomingEligible = true;
    const Unit& edge = Target(kPlayerStart + Vector2(0.0f, 180.0f));
    edge.mLife->GetData()->mProjectilesNeverRequireHitCenter = true;
    const Unit& plain = Target(kPlayerStart + Vector2(-170.0f, 0.0f));
    ASSERT_TRUE(edge.mGeometry.has_value());
    const std::string closest = "GetClosest( { Id = " + Id(*mPlayer) + ", DestinationName = 'Targets'";
    // The ids come in the destination set's order, which the ids themselves decide: they are
    // sorted before they are compared (the edge target was made before the plain one).
    const std::string closestIds =
        "(function( t ) table.sort( t ) return table.concat( t, ',' ) end)( GetClosestIds( { Id = " + Id(*mPlayer) +
        ", DestinationName = 'Targets', Distance = 175";
    const ComponentQueryCase cases[] = {
        {closest + " } )", Id(invulnerable)},
        {closest + ", IgnoreUntargetable = false } )", Id(untargetable)},
        {closest + ", IgnoreInvulnerable = true } )", Id(edge)},
        {closest + ", IgnoreInvulnerable = true, Distance = 165 } )", Id(edge)},
        {closest + ", IgnoreInvulnerable = true, Distance = 163 } )", "0"},
        {closest + ", IgnoreInvulnerable = true, IgnoreHomingIneligible = true } )", Id(homing)},
        {closestIds + ", IgnoreInvulnerable = true } ) )", Id(plain)},
        {closestIds + ", IgnoreInvulnerable = true, PreciseCollision = true } ) )", Id(edge) + "," + Id(plain)},
        {closestIds + ", IgnoreHomingIneligible = true } ) )", ""},
    };
    Expect(cases, std::size(cases));
}

// A wall that stops units but not projectiles stands on the first line; a unit that pathfinders
// avoid on the second, a turret on the third.
TEST_F(ScriptActionQueryComponentsTest, SightIsBlockedByObstaclesOfTheAskedKindAndByAvoidedUnits)
{
    AddObstacleData("Wall", true, false);
    ASSERT_NE(Spawn("Wall", Vector2(600.0f, 2500.0f)), 0u);
    AddUnitData("Bystander").mDef.mPathfindersPreferAvoid = true;
    SpawnUnitNamed("Bystander", Vector2(650.0f, 2800.0f));
    SpawnUnitNamed("Turret", Vector2(650.0f, 2600.0f));
    const auto line = [this](float y) {
        return "Id = " + Id(SpawnUnitNamed("Turret", Vector2(450.0f, y))) +
               ", DestinationId = " + Id(SpawnUnitNamed("Turret", Vector2(850.0f, y)));
    };
    const std::string walled = line(2500.0f);
    const std::string avoided = line(2800.0f);
    const std::string crowded = line(2600.0f);
    const ComponentQueryCase cases[] = {
        {"HasLineOfSight( { " + walled + " } )", "true"},
        {"HasLineOfSight( { " + walled + ", StopsUnits = true } )", "false"},
        {"HasLineOfSight( { " + walled + ", StopsProjectiles = true } )", "true"},
        {"HasLineOfSight( { " + avoided + ", PreferAvoidUnits = true } )", "false"},
        {"HasLineOfSight( { " + avoided + " } )", "true"},
        {"HasLineOfSight( { " + crowded + ", PreferAvoidUnits = true } )", "true"},
    };
    Expect(cases, std::size(cases));
}

TEST_F(ScriptActionQueryComponentsTest, StateAndLocationQueriesReadTheComponents)
{
    Unit& mover = SpawnUnitNamed("Turret", Vector2(2000.0f, 2000.0f));
    mover.mPhysics->mVelocity = Vector2(30.0f, 40.0f);
    Unit& guard = SpawnUnitNamed("Turret", Vector2(2200.0f, 2000.0f));
    guard.mLife->mIsInvulnerable = true;
    ASSERT_EQ(guard.mPhysics->mVelocity, Vector2());
    Projectile* dart = ProjectileManager::CreateProjectile(*GameDataManager::GetProjectileData(HashGuid("Bullet")));
    ASSERT_NE(dart, nullptr);
    FireRequest request;
    request.OwnerId = -1;
    ASSERT_TRUE(ProjectileManager::FireProjectile(dart, nullptr, Vector2(300.0f, 400.0f), request, 0, 0, nullptr));
    mWorld->mThingManagers[1]->Update(0.0f);
    const Vector2 dartAt = dart->GetLocation();
    const std::string location = std::to_string(static_cast<int32_t>(dartAt.x)) + " " +
                                 std::to_string(static_cast<int32_t>(dartAt.y));
    const ComponentQueryCase cases[] = {
        {"GetVelocity( { Id = " + Id(mover) + " } )", "50"},
        {"GetVelocity( { Ids = { " + Id(mover) + ", " + Id(guard) + " } } )", "25"},
        {"IsImpulsing( { Id = " + Id(mover) + " } )", "true"},
        {"IsImpulsing( { Id = " + Id(guard) + " } )", "false"},
        {"IsInvulnerable( { Ids = { " + Id(mover) + ", " + Id(guard) + " } } )", "true"},
        {"IsInvulnerable( { Id = " + Id(mover) + " } )", "false"},
        {"IsIdle( { Id = " + Id(*mPlayer) + " } )", "true"},
        {"(function() local at = GetLocation( { Id = " + Id(*dart) +
             ", IsProjectile = true } ) return math.floor( at.X ) .. ' ' .. math.floor( at.Y ) end)()",
         location},
        {"GetLocation( { Id = " + Id(*dart) + " } ).X", "nil"},
    };
    Expect(cases, std::size(cases));
}

TEST_F(ScriptActionQueryComponentsTest, ControlDownReadsHeldDirectionsAndControls)
{
    Hold("MoveUp");
    Hold("Attack1");
    const ComponentQueryCase cases[] = {
        {"IsControlDown( { Name = 'Up' } )", "true"},
        {"IsControlDown( { Name = 'Down' } )", "false"},
        {"IsControlDown( { Names = { 'Down', 'Attack1' } } )", "true"},
        {"IsControlDown( { Names = { 'Left', 'Attack2', 'Nothing' } } )", "false"},
    };
    Expect(cases, std::size(cases));
}

}  // namespace
}  // namespace vel
