/*
 * Checks how a projectile picks a target: which unit a search returns, which filters a homing
 * candidate has to pass, and what happens when a search visits more cells than its debug record
 * holds. Units are spawned first, then the projectile, and then the grid is updated by hand,
 * because the search reads the grid and no test here steps the world. The projectiles that search
 * have no speed, so the distances in the tests hold exactly.
 */
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/Helpers/FixedHashSet32.h"
#include "Code/World/GridManager.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vel
{
namespace
{

class ProjectileTargetingTest : public test::ProjectileFixture
{
protected:
    // A homing-eligible victim (the turrets share their life data).
    Unit& SpawnTarget(Vector2 location)
    {
        Unit& unit = SpawnVictim(location);
        // Written to the shared life data, so one call makes every turret eligible, including
        // those spawned earlier.
        unit.mLife->GetData()->mHomingEligible = true;
        return unit;
    }

    Projectile* FireSeeker(Vector2 location, float angle)
    {
        ProjectileData& seeker = AddDart("Seeker");
        seeker.mDef.mRange = 600.0f;
        seeker.mDef.mSpeed = 0.0f;
        // A turn rate above zero makes direction count in the search as well as distance.
        seeker.mDef.mMaxAdjustRate = 2.0f;
        return Fire("Seeker", location, angle);
    }
};

TEST_F(ProjectileTargetingTest, TheClosestTargetIsTheNearestEligibleUnitWithinRange)
{
    // From the seeker at x 1000 the three units are 300, 500 and 900 px away, against a range of
    // 600.
    Unit& near = SpawnTarget(Vector2(1300.0f, 1000.0f));
    Unit& farther = SpawnTarget(Vector2(1500.0f, 1000.0f));
    SpawnTarget(Vector2(1900.0f, 1000.0f));
    Projectile* seeker = FireSeeker(Vector2(1000.0f, 1000.0f), 0.0f);
    GridManager::Update();
    // The set works on storage supplied by the caller, so the array has to live as long as the
    // set.
    uint32_t buckets[FixedHashSet32::kMinBuckets];
    FixedHashSet32 excluded;
    excluded.Init(buckets, FixedHashSet32::kMinBuckets);
    EXPECT_EQ(seeker->FindClosestTarget(&excluded), &near);
    EXPECT_GT(GridManager::sGetClosestRecord.mSearchCount, 0) << "the rings are recorded for the debug view";
    excluded.Insert(static_cast<uint32_t>(near.mId));
    EXPECT_EQ(seeker->FindClosestTarget(&excluded), &farther);
    excluded.Insert(static_cast<uint32_t>(farther.mId));
    EXPECT_EQ(seeker->FindClosestTarget(&excluded), nullptr) << "the last one lies beyond the range";
}

TEST_F(ProjectileTargetingTest, ATargetAheadOutscoresANearerOneBehind)
{
    // 200 px behind a seeker that faces right, while the other unit is 250 px ahead.
    SpawnTarget(Vector2(800.0f, 1000.0f));
    Unit& ahead = SpawnTarget(Vector2(1250.0f, 1000.0f));
    Projectile* seeker = FireSeeker(Vector2(1000.0f, 1000.0f), 0.0f);
    GridManager::Update();
    EXPECT_EQ(seeker->FindClosestTarget(nullptr), &ahead);
    seeker->mProjectileData.mDef.mMaxAdjustRate = 0.0f;
    EXPECT_NE(seeker->FindClosestTarget(nullptr), &ahead) << "a projectile that cannot turn weighs distance alone";
}

TEST_F(ProjectileTargetingTest, HomingFiltersFollowEligibilityAllegianceAndEarlierHits)
{
    Unit& owner = SpawnUnitNamed("Walker", Vector2(400.0f, 400.0f));
    Unit& ally = SpawnUnitNamed("Walker", Vector2(500.0f, 400.0f));
    Unit& enemy = SpawnTarget(Vector2(600.0f, 400.0f));
    Projectile* seeker = Fire("Dart", Vector2(100.0f, 100.0f), 0.0f, &owner);
    EXPECT_TRUE(seeker->MatchesAllegiance(&enemy, ProjectileAllegiance::ENEMIES));
    EXPECT_FALSE(seeker->MatchesAllegiance(&ally, ProjectileAllegiance::ENEMIES));
    EXPECT_TRUE(seeker->MatchesAllegiance(&ally, ProjectileAllegiance::FRIENDS));
    EXPECT_FALSE(seeker->MatchesAllegiance(&enemy, ProjectileAllegiance::FRIENDS));
    EXPECT_TRUE(seeker->MatchesAllegiance(&ally, ProjectileAllegiance::NEUTRAL));

    EXPECT_TRUE(seeker->IsValidHomingTarget(&enemy));
    EXPECT_FALSE(seeker->IsValidHomingTarget(&ally)) << "not homing eligible";
    // Earlier hits are kept as entity words, not as unit ids.
    seeker->mHitThings.push_back(enemy.mEntity.ToWord());
    EXPECT_FALSE(seeker->IsValidHomingTarget(&enemy)) << "already hit";
    // Makes the enemy valid again, so the refusal below can only come from the missing effect.
    seeker->mProjectileData.mDef.mAllowRepeatedJumpHit = true;
    EXPECT_TRUE(seeker->IsValidHomingTarget(&enemy));
    seeker->mProjectileData.mDef.mRequireTargetsHaveEffect = HashGuid("Marked");
    EXPECT_FALSE(seeker->IsValidHomingTarget(&enemy)) << "lacks the required effect";
}

TEST_F(ProjectileTargetingTest, ASearchWiderThanItsRecordIsReportedAndStillFindsItsTarget)
{
    // Squares of 1024 on a map of 48000: the search bounds hold 47 x 47 cells, and the ring that
    // reaches the target spans them all.
    GridManager::Init(Rectangle(0, 0, 48000, 48000));
    // 23000 px from the projectile, just inside its range of 24000. The grid is set up anew before
    // this spawn.
    Unit& far = SpawnTarget(Vector2(47000.0f, 24000.0f));
    ProjectileData& seeker = AddDart("FarSeeker");
    seeker.mDef.mRange = 24000.0f;
    seeker.mDef.mSpeed = 0.0f;
    Projectile* projectile = Fire("FarSeeker", Vector2(24000.0f, 24000.0f), 0.0f);
    GridManager::Update();
    // Created just before the search, so what it sees comes from the search alone.
    test::AssertRecorder asserts;
    EXPECT_EQ(projectile->FindClosestTarget(nullptr), &far);
    EXPECT_TRUE(asserts.Saw("maxVisitedCells <= ArrayCount( GridManager::sGetClosestRecord.Searches )"));
    const auto& histogram = GridManager::sQuerySizeHistogram;
    // 47 x 47 is 2209 cells, above the 2048 looked for here.
    EXPECT_TRUE(std::any_of(histogram.begin(), histogram.end(), [](const auto& entry) { return entry.first > 2048; }))
        << "the walk visited more cells than the record holds";
    const GridManager::GetClosestRecord& record = GridManager::sGetClosestRecord;
    ASSERT_GT(record.mSearchCount, 0);
    // The overflow must leave the record usable: neither the number of rings nor the end index of
    // a ring may pass its array.
    EXPECT_LE(record.mSearchCount, static_cast<int32_t>(record.mSearchEnds.size()));
    EXPECT_LE(*std::max_element(record.mSearchEnds.begin(), record.mSearchEnds.end()),
              static_cast<int32_t>(record.mSearches.size()));
}

}  // namespace
}  // namespace vel
