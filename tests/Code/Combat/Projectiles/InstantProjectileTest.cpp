/*
 * Checks projectiles that do all their work inside the fire: placement, line of sight, hit, jumps
 * or detonation are finished when FireProjectile returns. The tests therefore change the record
 * first, fire through FireAt, and read the location and the recorded hits without stepping. Where
 * sight or jumps depend on other things in the world, the grid is refreshed between spawning and
 * firing.
 */
#include "Code/Combat/Projectiles/InstantProjectile.h"

#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/Helpers/Random.h"
#include "Code/World/GridManager.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vel
{
namespace
{

class InstantProjectileTest : public test::ProjectileFixture
{
protected:
    // A hit of 10 damage with a long fuse, so it stays put after the fire.
    static ProjectileData& AddInstant(const char* name)
    {
        ProjectileData& instant = AddDart(name);
        instant.mDef.mType = ProjectileType::INSTANT;
        instant.mDef.mSpeed = 0.0f;
        instant.mDef.mFuse = 5.0f;
        return instant;
    }

    // Creates a projectile from the record and fires it from the shooter, giving the target both
    // as a handle and as a location. Null means that either the creation or the fire failed, so
    // callers assert on the result before using it.
    InstantProjectile* FireAt(const ProjectileData& record, Thing& target)
    {
        Projectile* projectile = ProjectileManager::CreateProjectile(record);
        if (projectile == nullptr)
            return nullptr;
        FireRequest request;
        request.OwnerId = mShooter->mId;
        request.Target = ThingHandle(&target);
        request.TargetLocation = target.GetLocation();
        request.Angle = AngleTo(mShooter->GetLocation(), target.GetLocation());
        if (!ProjectileManager::FireProjectile(projectile, nullptr, mShooter->GetLocation(), request, 0, 0, nullptr))
            return nullptr;
        return projectile->cast<InstantProjectile>();
    }
};

TEST_F(InstantProjectileTest, AHitLandsOnTheTargetInsideTheFire)
{
    Unit& target = SpawnVictim(Vector2(1000.0f, 1000.0f));
    InstantProjectile* instant = FireAt(AddInstant("Zap"), target);
    ASSERT_NE(instant, nullptr);
    EXPECT_EQ(instant->GetLocation(), target.GetLocation());
    // The hit is counted before any step has run, which shows that it happened during the fire.
    EXPECT_EQ(HitDamages().size(), 1u);
    Step(10);
    EXPECT_EQ(HitDamages().size(), 1u) << "nothing more after the fire";
}

TEST_F(InstantProjectileTest, AFuseOfZeroDetonatesAtTheTargetPointInsteadOfHitting)
{
    Unit& target = SpawnVictim(Vector2(1000.0f, 1000.0f));
    ProjectileData& record = AddInstant("Flash");
    record.mDef.mFuse = 0.0f;
    InstantProjectile* instant = FireAt(record, target);
    ASSERT_NE(instant, nullptr);
    EXPECT_TRUE(instant->mDetonated);
    EXPECT_EQ(instant->GetLocation(), target.GetLocation());
    EXPECT_TRUE(HitDamages().empty()) << "without a blast radius the target is not hit";
}

TEST_F(InstantProjectileTest, AWallBlocksTheSightUnlessTheProjectilePenetrates)
{
    AddObstacleData("Wall", true, true, 64.0f);
    Spawn("Wall", Vector2(2000.0f, 1000.0f));
    // Shooter, wall and target share one line, with the wall 200 from each, so the sight from the
    // owner has to cross it.
    mShooter->SetLocation(Vector2(2200.0f, 1000.0f));
    Unit& target = SpawnVictim(Vector2(1800.0f, 1000.0f));
    GridManager::Update();
    // Without penetrations no hit is expected and with one exactly one, so the loop value doubles
    // as the expected count. The recorded hits are cleared first so that each pass counts its own.
    for (const int32_t penetrations : {0, 1})
    {
        mScripts->Clear();
        ProjectileData& record = AddInstant(penetrations == 0 ? "Stopped" : "Through");
        record.mDef.mNumPenetrations = penetrations;
        ASSERT_NE(FireAt(record, target), nullptr);
        EXPECT_EQ(HitDamages().size(), static_cast<size_t>(penetrations)) << penetrations << " penetrations";
    }
}

TEST_F(InstantProjectileTest, WithoutAnOwnerTheSightCountsAsBlocked)
{
    test::AssertRecorder asserts;
    Unit& target = SpawnVictim(Vector2(1000.0f, 1000.0f));
    ProjectileData& record = AddInstant("Orphaned");
    Projectile* projectile = ProjectileManager::CreateProjectile(record);
    // OwnerId is left at its default. Nothing was placed in the 100 units between start and
    // target, so the missing hit comes from the missing owner, although the fire itself still
    // succeeds.
    FireRequest request;
    request.Target = ThingHandle(&target);
    request.TargetLocation = target.GetLocation();
    ASSERT_TRUE(ProjectileManager::FireProjectile(projectile, nullptr, Vector2(900.0f, 1000.0f), request, 0, 0, nullptr));
    EXPECT_TRUE(asserts.Saw("weapon fired by an unknown unit"));
    EXPECT_TRUE(HitDamages().empty());
}

TEST_F(InstantProjectileTest, JumpsHitThreeUnitsInOneFireAndEndOnTheLast)
{
    Unit& first = SpawnVictim(Vector2(1000.0f, 1000.0f));
    SpawnVictim(Vector2(1100.0f, 1000.0f));
    Unit& last = SpawnVictim(Vector2(1200.0f, 1000.0f));
    GridManager::Update();
    ProjectileData& record = AddInstant("Chain");
    // The first hit plus two jumps makes three. From the middle unit both neighbours are 100 away,
    // so ending on the last one also shows that a jump does not return to the first.
    record.mDef.mNumJumps = 2;
    record.mDef.mJumpType = ProjectileJumpType::UNIT_ONLY;
    InstantProjectile* instant = FireAt(record, first);
    ASSERT_NE(instant, nullptr);
    EXPECT_EQ(HitDamages().size(), 3u);
    EXPECT_EQ(instant->GetLocation(), last.GetLocation());
}

TEST_F(InstantProjectileTest, AGaussianSpawnRadiusTakesItsDrawsInOrder)
{
    Unit& target = SpawnVictim(Vector2(1000.0f, 1000.0f));
    ProjectileData& record = AddInstant("Scatter");
    record.mDef.mSpawnRadius = 50.0f;
    record.mDef.mGaussianSpawnDistribution = true;
    // With unit impact off, the final location is the scattered point that the test compares.
    record.mDef.mCheckUnitImpact = false;
    // Seeding comes after the spawn and the record setup, so draws made there can't shift the
    // sequence.
    RandomNumberGenerator::SeedThread(7);
    const float angle = RandomFloat(6.2831855f);
    // This draw is thrown away but must be taken: the fire uses up one number between the angle
    // and the two that set the distance.
    RandomFloat(1.0f);
    const float u1 = RandomFloat(1.0f);
    const float u2 = RandomFloat(1.0f);
    // The same seed replays the four draws inside the fire. A new draw ahead of the scatter there
    // would shift them and break the test.
    RandomNumberGenerator::SeedThread(7);
    InstantProjectile* instant = FireAt(record, target);
    ASSERT_NE(instant, nullptr);
    // The distance is the difference of two draws scaled by the radius: 0.2 and 0.5 would give 0.3
    // x 50 = 15.
    const Vector2 expected = PointAtAngle(target.GetLocation(), angle, std::fabs(u2 - u1) * 50.0f);
    EXPECT_NEAR(instant->GetLocation().x, expected.x, 1e-3f);
    EXPECT_NEAR(instant->GetLocation().y, expected.y, 1e-3f);
}

}  // namespace
}  // namespace vel
