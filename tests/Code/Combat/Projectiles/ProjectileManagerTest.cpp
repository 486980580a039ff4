/*
 * Follows projectiles through their manager: taken from a pool, pending after being fired, active
 * from the next step and back in the pool when they end. It also covers what the manager keeps
 * beside them, such as the lookup by id, the zone list, the opacity balance and the budget
 * reports. Containers and pools are static and the tests compare exact counts, so each test relies
 * on finding them empty.
 */
#include "Code/Combat/Projectiles/ProjectileManager.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace vel
{
namespace
{

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class ProjectileManagerTest : public test::ProjectileFixture
{
};

TEST_F(ProjectileManagerTest, AFiredProjectileIsPendingUntilTheNextStepThenActive)
{
    Projectile* dart = Fire("Dart", Vector2(100.0f, 100.0f), 0.0f);
    ASSERT_NE(dart, nullptr);
    EXPECT_GT(dart->mId, 3000000);
    EXPECT_EQ(ProjectileManager::GetProjectile(dart->mId), dart) << "found while pending";
    EXPECT_TRUE(ProjectileManager::GetActiveProjectiles().empty());
    EXPECT_EQ(ProjectileManager::GetProjectile(-1), nullptr);

    // A single step does both: it moves the projectile from the pending to the active ones and
    // already advances it.
    Step();
    ASSERT_EQ(ProjectileManager::GetActiveProjectiles().size(), 1u);
    EXPECT_TRUE(ProjectileManager::sPendingProjectiles.empty());
    EXPECT_EQ(ProjectileManager::CountProjectilesByName(HashGuid("Dart")), 1u);
    EXPECT_GT(dart->GetLocation().x, 100.0f) << "it moved in its first active step";
}

TEST_F(ProjectileManagerTest, EveryKindComesFromAndGoesBackToItsOwnPool)
{
    const ProjectileType types[] = {ProjectileType::STRAIGHT, ProjectileType::HOMING, ProjectileType::BEAM,
                                    ProjectileType::LOB, ProjectileType::ARC, ProjectileType::INSTANT};
    for (ProjectileType type : types)
    {
        const std::string name = "Kind" + std::to_string(static_cast<int>(type));
        ProjectileData& data = AddProjectileData(name.c_str());
        data.mDef.mType = type;
        // At 60 steps a second, 0.05 s are 3 steps, so the 6 steps below outlast every kind.
        data.mDef.mTotalFuse = 0.05f;
        Projectile* projectile = ProjectileManager::CreateProjectile(data);
        ASSERT_NE(projectile, nullptr);
        FireRequest request;
        ASSERT_TRUE(ProjectileManager::FireProjectile(projectile, nullptr, Vector2(50.0f, 50.0f), request, 3, 0, nullptr));
        // Scripts may change the copy's Type: the object still goes home.
        projectile->mProjectileData.mDef.mType = ProjectileType::STRAIGHT;
        Step(6);
        EXPECT_TRUE(ProjectileManager::GetActiveProjectiles().empty()) << static_cast<int>(type);
    }
    // Had the changed Type decided where an object goes back to, the homing and arc pools would
    // still count one in use.
    EXPECT_EQ(ProjectileManager::sHomingProjectilePool.GetNumUsed(), 0u);
    EXPECT_EQ(ProjectileManager::sArcProjectilePool.GetNumUsed(), 0u);
    EXPECT_EQ(ProjectileManager::sProjectilePool.GetNumUsed(), 0u);
}

TEST_F(ProjectileManagerTest, AnArcIsLaunchedAsTheFirstOfItsFire)
{
    ProjectileData& data = AddProjectileData("Sweep");
    data.mDef.mType = ProjectileType::ARC;
    Projectile* arc = ProjectileManager::CreateProjectile(data);
    FireRequest request;
    ASSERT_TRUE(ProjectileManager::FireProjectile(arc, nullptr, Vector2(50.0f, 50.0f), request, 4, 0, nullptr));
    EXPECT_EQ(arc->mFireIndex, 0);
}

TEST_F(ProjectileManagerTest, AnExhaustedPoolGivesNothingAndFiresNothing)
{
    ProjectileData& data = AddProjectileData("Lobbed");
    data.mDef.mType = ProjectileType::LOB;
    test::AssertRecorder asserts;
    // The pool gives out 80 of this kind. None of them is fired or freed, so the next request
    // finds it empty.
    for (int32_t i = 0; i < 80; ++i)
        ASSERT_NE(ProjectileManager::CreateProjectile(data), nullptr) << i;
    EXPECT_EQ(ProjectileManager::CreateProjectile(data), nullptr);
    // Firing nullptr is refused with false, so the result of a failed creation can be passed on
    // without a check.
    EXPECT_FALSE(ProjectileManager::FireProjectile(nullptr, nullptr, Vector2(), FireRequest(), 0, 0, nullptr));
}

TEST_F(ProjectileManagerTest, ClearFreesActiveAndPendingProjectiles)
{
    Fire("Dart", Vector2(100.0f, 100.0f), 0.0f);
    // The step makes the first dart active while the second, fired after it, stays pending, so
    // Clear meets one of each.
    Step();
    Fire("Dart", Vector2(100.0f, 200.0f), 0.0f);
    ASSERT_EQ(ProjectileManager::sProjectilePool.GetNumUsed(), 2u);
    mWorld->mThingManagers[1]->Clear();
    EXPECT_EQ(ProjectileManager::sProjectilePool.GetNumUsed(), 0u);
    EXPECT_TRUE(ProjectileManager::GetActiveProjectiles().empty());
    EXPECT_TRUE(ProjectileManager::sPendingProjectiles.empty());
    EXPECT_TRUE(ProjectileManager::sProjectilesById.empty());
}

TEST_F(ProjectileManagerTest, BudgetsReportEveryStepWhileExceededNamingTheWorstOffender)
{
    // 40 Fused and 26 Dart make 66, one more than the budget of 65, with Fused as the larger group
    // to be named.
    for (int32_t i = 0; i < 66; ++i)
        Fire(i < 40 ? "Fused" : "Dart", Vector2(100.0f + static_cast<float>(i), 1500.0f), kPi / 2.0f);
    test::AssertRecorder asserts;
    Step();
    ASSERT_EQ(asserts.Records().size(), 1u);
    EXPECT_EQ(asserts.Records()[0].mMessage, "Encounter Active Projectile Budget Exceeded (66 / 65). Worst Offender: Fused, (40). ");
    Step();
    EXPECT_EQ(asserts.Records().size(), 2u) << "still exceeded";
}

TEST_F(ProjectileManagerTest, SixtyFiveEncounterProjectilesStayWithinTheBudget)
{
    // Exactly 65 is still allowed; the report starts with one more.
    for (int32_t i = 0; i < 65; ++i)
        Fire("Fused", Vector2(100.0f + static_cast<float>(i), 1500.0f), kPi / 2.0f);
    test::AssertRecorder asserts;
    Step();
    EXPECT_TRUE(asserts.Records().empty());
}

TEST_F(ProjectileManagerTest, OpacityRebalancesOverTheFadingProjectiles)
{
    ProjectileData& faint = AddDart("Faint");
    // The multiplier is applied once, however many fade together: all three aim at 0.5, not at a
    // product such as 0.5 * 0.5 * 0.5 = 0.125.
    faint.mDef.mProjectileNumOpacityMultiplier = 0.5f;
    Fire("Faint", Vector2(100.0f, 100.0f), 0.0f);
    Fire("Faint", Vector2(100.0f, 200.0f), 0.0f);
    Fire("Faint", Vector2(100.0f, 300.0f), 0.0f);
    Step();
    EXPECT_FALSE(ProjectileManager::sOpacityDirty);
    for (const Projectile* projectile : ProjectileManager::GetActiveProjectiles())
    {
        ASSERT_NE(projectile->mBody, nullptr);
        // The end value of the transition is what the rebalancing sets, so there is no need to
        // wait for the fade to finish.
        EXPECT_FLOAT_EQ(projectile->mBody->mAlphaTransition.mEndValue, 0.5f);
    }
}

TEST_F(ProjectileManagerTest, ZoneProjectilesAreListedOnceAndLeaveWhenFreed)
{
    ProjectileData& zone = AddProjectileData("Zone");
    // Two zone properties are set on purpose: either concerns other projectiles inside, yet the
    // projectile must enter the list only once.
    zone.mDef.mIncreaseAdjustRateOfFriendlyProjectilesInside = 1.0f;
    zone.mDef.mSpeedMultiplierOfEnemyProjectilesInside = 0.5f;
    zone.mDef.mTotalFuse = 0.05f;
    Fire("Zone", Vector2(100.0f, 100.0f), 0.0f);
    Step();
    EXPECT_EQ(ProjectileManager::sZoneProjectiles.size(), 1u);
    // Together with the step above this makes 6, past the 3 steps that the fuse of 0.05 s lasts.
    Step(5);
    EXPECT_TRUE(ProjectileManager::sZoneProjectiles.empty());
}

TEST_F(ProjectileManagerTest, TheBarrelOffsetIsIsometricAndWithoutAnOwnerUntested)
{
    const Vector2 right = ProjectileManager::GetBarrelOffset(nullptr, 100.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(right.x, 100.0f);
    EXPECT_NEAR(right.y, 0.0f, 1e-4f);
    const Vector2 up = ProjectileManager::GetBarrelOffset(nullptr, 100.0f, kPi / 2.0f, false);
    // Screen y grows downwards, hence the minus sign, and the vertical part is shortened to 0.65:
    // 100 becomes 65.
    EXPECT_NEAR(up.y, -65.0f, 1e-3f);
    test::AssertRecorder asserts;
    // The last argument asks for the offset to be tested, which takes an owner. Without one the
    // manager reports it and returns the plain offset.
    const Vector2 unchecked = ProjectileManager::GetBarrelOffset(nullptr, 100.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(unchecked.x, 100.0f);
    ASSERT_EQ(asserts.Records().size(), 1u);
    EXPECT_EQ(asserts.Records()[0].mMessage, "[NATIVE] Owner Shouldn't be nullptr.");
}

TEST_F(ProjectileManagerTest, ASecondManagerIsReportedAndTheDestructorLetsGo)
{
    {
        test::AssertRecorder asserts;
        ProjectileManager second(mEntities);
        ASSERT_EQ(asserts.Records().size(), 1u);
        EXPECT_EQ(asserts.Records()[0].mMessage, "ProjectileManager already initialized");
    }
    // The second manager's destructor has reset the shared pointer, although the fixture's own
    // manager still exists. That is why the next one can be constructed without a report.
    EXPECT_EQ(ProjectileManager::sEntityManagerPtr, nullptr);
    test::AssertRecorder asserts;
    ProjectileManager next(mEntities);
    EXPECT_TRUE(asserts.Records().empty());
}

TEST_F(ProjectileManagerTest, AProjectileKeepsItsOwnersPaceWithoutWhatTheOwnersEffectsDoToIt)
{
    Record("Dart").mDef.mInheritOwnerElapsedTimeMultiplier = true;
    // Set directly on the unit with no effect behind it, so this counts as the owner's own pace
    // and is passed on in full.
    mShooter->mElapsedTimeMultiplier = 0.5f;
    Projectile* slowed = Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    Step();
    EXPECT_NEAR(slowed->GetLocation().x, 100.0f + 0.5f * kDartSpeed * kStep, 0.01f) << "the owner's own pace";

    Effect slow;
    slow.mData.mDef.mElapsedTimeMultiplier = 0.5f;
    slow.mElapsedTimeMultiplier = 0.5f;
    // The unit's multiplier of 0.5 is now explained by an effect of 0.5: 0.5 / 0.5 = 1, so the
    // dart flies at full speed.
    mShooter->mStatus.mEffects = {&slow};
    Projectile* dart = Fire("Dart", Vector2(100.0f, 900.0f), 0.0f);
    EXPECT_FLOAT_EQ(dart->mInheritedElapsedTimeMultiplier, 1.0f);
    Step();
    EXPECT_NEAR(dart->GetLocation().x, 100.0f + kDartSpeed * kStep, 0.01f) << "the slowing effect is divided out";

    Effect freeze;
    freeze.mData.mDef.mElapsedTimeMultiplier = 0.0f;
    freeze.mElapsedTimeMultiplier = 0.0f;
    mShooter->mStatus.mEffects = {&slow, &freeze};
    // Dividing by the freeze's 0 is impossible, so it is left out and only the slowing effect
    // counts: 0.5 / 0.5 = 1 again.
    EXPECT_FLOAT_EQ(mShooter->mStatus.GetBaseElapsedTimeMultiplier(), 1.0f) << "a freeze cannot be divided out";
    // The list holds pointers to the two local effects, so it has to be emptied before they go out
    // of scope.
    mShooter->mStatus.mEffects.clear();
}

}  // namespace
}  // namespace vel
