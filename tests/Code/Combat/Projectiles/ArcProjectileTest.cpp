/*
 * Checks how an arc projectile sweeps around its spawn point, widens, hits, rides on its owner and
 * defends an area. The tests fire records derived from a quarter-circle sweep and advance the
 * world's clock together with the projectiles. Positions are compared with the circle worked out
 * by hand, where y grows downward and a rising angle therefore means a smaller y. Whether an arc
 * has ended is judged by its presence in the manager's active list.
 */
#include "Code/Combat/Projectiles/ArcProjectile.h"

#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/World/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vel
{
namespace
{

// Radians in one degree, used as a factor: 90.0f * kArcDegrees is a quarter turn.
constexpr float kArcDegrees = kPi / 180.0f;

class ArcProjectileTest : public test::ProjectileFixture
{
protected:
    // A quarter circle of radius 100 swept in one second, long-fused.
    static ProjectileData& AddSweep(const char* name)
    {
        ProjectileData& sweep = AddDart(name);
        sweep.mDef.mType = ProjectileType::ARC;
        sweep.mDef.mArcStart = 0.0f;
        sweep.mDef.mArcEnd = 90.0f * kArcDegrees;
        // Speed is in degrees a second while the start and end of the arc are in radians, so 90
        // here covers the whole quarter turn in one second.
        sweep.mDef.mSpeed = 90.0f;
        sweep.mDef.mRange = 100.0f;
        sweep.mDef.mFuse = 5.0f;
        return sweep;
    }

    // Null when nothing was fired, so callers assert on the result before using it.
    ArcProjectile* FireArc(const ProjectileData& record, Vector2 location, float angle = 0.0f)
    {
        Projectile* projectile = Fire(record.mName.c_str(), location, angle);
        return projectile != nullptr ? projectile->cast<ArcProjectile>() : nullptr;
    }

    // The sweep waits for the world's clock to pass its spawn time, so the clock runs too.
    void Run(int32_t steps)
    {
        for (int32_t i = 0; i < steps; ++i)
        {
            mWorld->mWorldTime += kStep;
            Step();
        }
    }

    // Compares addresses without reading the projectile, so it can also be asked about one that
    // has already left the list.
    static bool IsActive(const Projectile* projectile)
    {
        const std::vector<Projectile*>& active = ProjectileManager::GetActiveProjectiles();
        return std::find(active.begin(), active.end(), projectile) != active.end();
    }
};

TEST_F(ArcProjectileTest, TheSweepRunsAtTheSizeOfSpeedWhateverItsSign)
{
    for (const float speed : {90.0f, -90.0f})
    {
        // Each sign gets a record name of its own, so the second pass does not reuse the first
        // one's record.
        ProjectileData& record = AddSweep(speed > 0.0f ? "Forward" : "Backward");
        record.mDef.mSpeed = speed;
        ArcProjectile* arc = FireArc(record, Vector2(1000.0f, 1000.0f));
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->mArcAngle, 0.0f) << "the sweep starts at ArcStart";
        // Thirty steps are half a second, and 90 degrees a second then gives 45 degrees for either
        // sign.
        Run(30);
        EXPECT_NEAR(arc->mArcAngle, 45.0f * kArcDegrees, 1e-4f) << "speed " << speed;
        const Vector2 offset = arc->GetLocation() - Vector2(1000.0f, 1000.0f);
        EXPECT_NEAR(offset.x, 100.0f * std::cos(arc->mArcAngle), 0.01f);
        EXPECT_NEAR(offset.y, -100.0f * std::sin(arc->mArcAngle), 0.01f) << "counter-clockwise on screen";
        // This brings the total to 1.5 s for a sweep of 1 s. The angle is compared exactly because
        // it must stop on the end value and not near it.
        Run(60);
        EXPECT_EQ(arc->mArcAngle, record.mDef.mArcEnd) << "the sweep stops at ArcEnd";
    }
}

TEST_F(ArcProjectileTest, TheRadiusGrowsFromMinRangeToMaxRangeOverTheFuse)
{
    ProjectileData& record = AddSweep("Widening");
    record.mDef.mSpeed = 0.0f;
    record.mDef.mMinRange = 50.0f;
    record.mDef.mMaxRange = 150.0f;
    record.mDef.mFuse = 2.0f;
    record.mDef.mArcScaleY = 0.5f;
    // With no speed the arc stays at the angle it was fired at, straight up. Halfway through the
    // fuse the radius is 50 + (150 - 50) / 2 = 100, and the vertical scale of 0.5 puts the arc 50
    // pixels above the spawn.
    ArcProjectile* arc = FireArc(record, Vector2(1000.0f, 1000.0f), kPi / 2.0f);
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(arc->mRange, 50.0f);
    // The radius follows the fuse spent before each step, so one second shows after 61 steps.
    Run(61);
    EXPECT_NEAR(arc->mRange, 100.0f, 1e-3f);
    EXPECT_NEAR(arc->GetLocation().x, 1000.0f, 1e-3f);
    EXPECT_NEAR(arc->GetLocation().y, 1000.0f - 100.0f * 0.5f, 1e-3f) << "ArcScaleY squeezes the sweep's height";
}

TEST_F(ArcProjectileTest, AHitEndsTheArcOnlyOnceTheSweepIsComplete)
{
    ProjectileData& record = AddSweep("Sweep");
    record.mDef.mNumPenetrations = 0;
    // Angle zero at radius 100 is exactly this spot, so the arc touches the unit at launch. The
    // sweep finishes at (1000, 900), where nobody stands yet.
    SpawnVictim(Vector2(1100.0f, 1000.0f));
    ArcProjectile* arc = FireArc(record, Vector2(1000.0f, 1000.0f));
    ASSERT_NE(arc, nullptr);
    Run(5);
    EXPECT_FALSE(HitDamages().empty()) << "the unit at the start of the sweep is hit";
    EXPECT_TRUE(IsActive(arc)) << "and the arc sweeps on";
    Run(70);
    EXPECT_TRUE(IsActive(arc)) << "nothing lies at the end of the sweep";

    // A sweep done in one step meets the unit at its end first.
    ProjectileData& snap = AddSweep("Snap");
    // 5400 degrees a second is 90 degrees in a single step, so the sweep is already complete when
    // it reaches the new unit at the top of the circle.
    snap.mDef.mSpeed = 90.0f * 60.0f;
    SpawnVictim(Vector2(1000.0f, 900.0f));
    ArcProjectile* ending = FireArc(snap, Vector2(1000.0f, 1000.0f));
    ASSERT_NE(ending, nullptr);
    Run(2);
    EXPECT_FALSE(IsActive(ending)) << "a hit at the end of the sweep finishes it";
}

TEST_F(ArcProjectileTest, ARidingArcFollowsItsOwnerAndEndsWithoutOne)
{
    ProjectileData& record = AddSweep("Rider");
    record.mDef.mAttachToOwner = true;
    ArcProjectile* arc = FireArc(record, mShooter->GetLocation());
    ASSERT_NE(arc, nullptr);
    // Turned after firing, so the expected angle shows that the arc reads the owner's present
    // angle and not the one at launch.
    mShooter->SetAngle(0.5f);
    Run(30);
    EXPECT_EQ(arc->GetLocation(), mShooter->GetLocation());
    EXPECT_NEAR(arc->GetAngle(), 0.5f + 45.0f * kArcDegrees, 1e-4f) << "the owner's angle plus the sweep";
    // An id that belongs to no unit stands for a lost owner, and one step is enough to end the
    // arc.
    arc->mOwnerId = -1;
    Run(1);
    EXPECT_FALSE(IsActive(arc)) << "a rider without an owner is done";
}

TEST_F(ArcProjectileTest, TheDefenseCentresOnTheSpawnAndBlocksOrDeflects)
{
    struct Case
    {
        bool mDeflect;
        bool mBlocked;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}})
    {
        ProjectileData& guard = AddSweep(c.mDeflect ? "Deflector" : "Guard");
        guard.mDef.mSpeed = 0.0f;
        guard.mDef.mRange = 300.0f;
        guard.mDef.mProjectileDefenseRadius = 60.0f;
        guard.mDef.mDeflectProjectiles = c.mDeflect;
        ProjectileData& mirror = Record("Mirror");
        mirror.mDef.mSpeed = 0.0f;
        Unit& enemy = SpawnVictim(Vector2(2000.0f, 2000.0f), "Walker");
        // The shot lies 30 pixels from the spawn, inside the defence radius of 60. The arc itself
        // sits at range 300, 270 pixels away, so a defence centred on the arc would miss it.
        Projectile* incoming = Fire("Mirror", Vector2(1030.0f, 1000.0f), kPi, &enemy);
        ArcProjectile* arc = FireArc(guard, Vector2(1000.0f, 1000.0f));
        ASSERT_NE(arc, nullptr);
        ASSERT_NE(incoming, nullptr);
        Run(2);
        // After two steps a blocked shot may be marked for death or already be off the active
        // list, so either counts.
        EXPECT_EQ(incoming->mDeathRequested || !IsActive(incoming), c.mBlocked)
            << "deflect " << c.mDeflect << ": near the spawn, far from the arc itself";
        EXPECT_EQ(incoming->IsReflected(), !c.mBlocked);
        // Both are removed and the removal is stepped through, so the next case does not meet a
        // leftover guard or shot.
        incoming->Kill(true);
        arc->Kill(true);
        Run(2);
    }
}

}  // namespace
}  // namespace vel
