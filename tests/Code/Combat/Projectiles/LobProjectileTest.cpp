/*
 * Checks the ballistic flight of a lob from launch to landing. FireLob launches it at a point, and
 * most tests then call Update on the lob itself, which returns true once it has finished, so
 * height, time and position can be read between steps. The expected values come from the
 * projectile formulas on level ground, worked out from the speed and angle the lob chose. Other
 * tests follow the variations: hanging and descending, reflection, bounces, the reticle at the
 * landing point, and data without a usable solution.
 */
#include "Code/Combat/Projectiles/LobProjectile.h"

#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vel
{
namespace
{

// Over the usual distance of 100 at 45 degrees this gives a launch speed of about 316, a flight of
// about 0.447 seconds and an apex of 25.
constexpr float kLobGravity = 1000.0f;
// Bounds the flight loops, so a lob that never finishes fails its test instead of hanging it.
constexpr int32_t kLobStepLimit = 60 * 60;

class LobProjectileTest : public test::ProjectileFixture
{
protected:
    // A lob that takes 45 degrees and the speed that lands it on its target.
    static ProjectileData& AddLob(const char* name)
    {
        ProjectileData& lob = AddProjectileData(name);
        lob.mDef.mType = ProjectileType::LOB;
        lob.mDef.mGravity = kLobGravity;
        // The data holds degrees, while mTheta on the projectile is in radians.
        lob.mDef.mLaunchAngle = 45.0f;
        lob.mDef.mDamage = kDartDamage;
        lob.mDef.mMinVictimZ = 0.0f;
        return lob;
    }

    // The request carries a target point and no target handle, so the lob aims at a place. Null
    // means that the creation or the fire failed.
    LobProjectile* FireLob(const ProjectileData& record, Vector2 from, Vector2 target)
    {
        Projectile* projectile = ProjectileManager::CreateProjectile(record);
        if (projectile == nullptr)
            return nullptr;
        FireRequest request;
        request.OwnerId = mShooter->mId;
        request.Angle = AngleTo(from, target);
        request.TargetLocation = target;
        if (!ProjectileManager::FireProjectile(projectile, nullptr, from, request, 0, 0, nullptr))
            return nullptr;
        return projectile->cast<LobProjectile>();
    }

    // Steps the lob itself until it is finished; the number of steps taken, or -1 past the limit.
    static int32_t FlyToEnd(LobProjectile& lob)
    {
        for (int32_t step = 1; step <= kLobStepLimit; ++step)
        {
            if (lob.Update(kStep))
                return step;
        }
        // Callers expect a result above 0, which turns an endless flight into a failure.
        return -1;
    }
};

TEST_F(LobProjectileTest, TheLaunchReachesTheTargetByAngleOrBySpeed)
{
    struct Case
    {
        const char* mName;
        float mSpeed;
        float mTheta;
        float mLaunchSpeed;
        float mReach;
    };
    // The speed that reaches d at 45 degrees is sqrt(d x g), since sin(2 x 45 degrees) is 1:
    // sqrt(100 x 1000) is about 316.2.
    const float fixedAngleSpeed = std::sqrt(100.0f * kLobGravity);
    // Speed 400 has two angles that reach 100; the higher is taken. Speed 100 cannot reach it.
    const float highAngle = std::atan((400.0f * 400.0f + std::sqrt(std::pow(400.0f, 4.0f) - std::pow(kLobGravity * 100.0f, 2.0f))) /
                                      (kLobGravity * 100.0f));
    // A data speed of 0 keeps the launch angle and solves for the speed; another speed is kept and
    // the angle solved. For 400 the higher angle is atan((160000 + 124900) / 100000), about 1.233
    // radians. A speed of 100 falls back to 45 degrees and covers 100 x 100 / 1000 = 10 of the 100
    // units.
    const Case cases[] = {
        {"ByAngle", 0.0f, kPi / 4.0f, fixedAngleSpeed, 100.0f},
        {"BySpeed", 400.0f, highAngle, 400.0f, 100.0f},
        {"OutOfReach", 100.0f, kPi / 4.0f, 100.0f, 100.0f * 100.0f / kLobGravity},
    };
    for (const Case& c : cases)
    {
        ProjectileData& record = AddLob(c.mName);
        record.mDef.mSpeed = c.mSpeed;
        LobProjectile* lob = FireLob(record, Vector2(1000.0f, 1000.0f), Vector2(1100.0f, 1000.0f));
        ASSERT_NE(lob, nullptr) << c.mName;
        EXPECT_NEAR(lob->mTheta, c.mTheta, 1e-5f) << c.mName;
        EXPECT_NEAR(lob->mCurrentSpeed, c.mLaunchSpeed, 1e-2f) << c.mName;
        // Rising and falling take v x sin(theta) / g each. For the first case that is twice 0.2236
        // seconds.
        EXPECT_NEAR(lob->mFlightDuration, 2.0f * c.mLaunchSpeed * std::sin(c.mTheta) / kLobGravity, 1e-5f) << c.mName;
        EXPECT_NEAR(lob->GetHorizontalSpeed() * lob->mFlightDuration, c.mReach, 0.05f) << c.mName;
        // No step has run yet, so the whole flight remains.
        EXPECT_NEAR(lob->GetTimeRemaining(), lob->mFlightDuration, 1e-6f);
    }
}

TEST_F(LobProjectileTest, ALobFliesItsParabolaLandsOnItsTargetAndFinishes)
{
    ProjectileData& record = AddLob("Lobbed");
    LobProjectile* lob = FireLob(record, Vector2(1000.0f, 1000.0f), Vector2(1100.0f, 1000.0f));
    ASSERT_NE(lob, nullptr);
    float highest = 0.0f;
    int32_t steps = 0;
    // The step that finishes the lob leaves the loop before being counted, which is why the
    // duration below uses steps + 1.
    for (; steps < kLobStepLimit && !lob->Update(kStep); ++steps)
        highest = std::max(highest, lob->GetZLocation());
    // The vertical speed is about 223.6, so the apex is 223.6 squared / 2000 = 25. Heights are
    // sampled once a step, hence the tolerance.
    const float apex = std::pow(lob->mCurrentSpeed * std::sin(lob->mTheta), 2.0f) / (2.0f * kLobGravity);
    EXPECT_NEAR(highest, apex, 1.0f);
    EXPECT_NEAR(static_cast<float>(steps + 1) * kStep, lob->mFlightDuration, kStep * 1.5f);
    EXPECT_NEAR(lob->GetLocation().x, 1100.0f, 5.0f) << "within a step of the target";
    EXPECT_NEAR(lob->GetLocation().y, 1000.0f, 1e-3f);
}

TEST_F(LobProjectileTest, ADescendingLobHangsThenDescendsOntoItsTargetWithoutHittingAnything)
{
    ProjectileData& record = AddLob("Mortar");
    record.mDef.mDescentTime = 0.5f;
    record.mDef.mHangTime = 0.25f;
    // The victim stands under the middle of the path, where an ordinary flight could meet it, so
    // the empty hit list at the end has something to prove.
    SpawnVictim(Vector2(1050.0f, 1000.0f));
    LobProjectile* lob = FireLob(record, Vector2(1000.0f, 1000.0f), Vector2(1100.0f, 1000.0f));
    ASSERT_NE(lob, nullptr);
    const float apexTime = lob->mCurrentSpeed * std::sin(lob->mTheta) / kLobGravity;
    int32_t step = 0;
    // Stops one step short of the apex, at about 0.2236 seconds. The single Update after the loop
    // crosses it and starts the hang.
    while (static_cast<float>(step + 1) * kStep < apexTime)
    {
        ASSERT_FALSE(lob->Update(kStep));
        ++step;
    }
    lob->Update(kStep);
    const float hangZ = lob->GetZLocation();
    const Vector2 hangPoint = lob->GetLocation();
    // These ten steps must fit within the hang time of 0.25 seconds. Nothing moves meanwhile, so
    // height and place are compared exactly.
    for (int32_t i = 0; i < 10; ++i)
        ASSERT_FALSE(lob->Update(kStep));
    EXPECT_EQ(lob->GetZLocation(), hangZ) << "hanging at the apex";
    EXPECT_EQ(lob->GetLocation(), hangPoint);
    EXPECT_GT(FlyToEnd(*lob), 0);
    EXPECT_EQ(lob->GetLocation(), Vector2(1100.0f, 1000.0f)) << "placed exactly on its target";
    EXPECT_TRUE(HitDamages().empty()) << "no collisions on a descending flight";
}

TEST_F(LobProjectileTest, AReflectedLobTurnsAroundAndItsReticleMovesToTheNewLanding)
{
    ProjectileData& record = AddLob("Marked");
    record.mDef.mReticleGraphic = AddAnimationData("LobReticle").mName;
    record.mDef.mDamageRadius = 40.0f;
    LobProjectile* lob = FireLob(record, Vector2(1000.0f, 1000.0f), Vector2(1100.0f, 1000.0f));
    ASSERT_NE(lob, nullptr);
    Animation* reticle = lob->GetReticle();
    ASSERT_NE(reticle, nullptr);
    EXPECT_NEAR(reticle->mLocation.x, 1100.0f, 0.05f) << "the reticle marks the landing point";
    EXPECT_EQ(reticle->GetScaleRadius(), 40.0f);
    // A few steps carry the lob away from its start, so the reflection happens in mid-flight.
    for (int32_t i = 0; i < 5; ++i)
        lob->Update(kStep);
    Unit& wall = SpawnVictim(Vector2(1030.0f, 1000.0f));
    lob->Reflect(&wall, true, Vector2());
    EXPECT_NEAR(lob->GetAngle(), kPi, 1e-5f);
    EXPECT_TRUE(lob->IsReflected());
    // The prediction advances in steps, so its result depends on their size. Using the lob's own
    // reticle step is what allows the exact comparison with the reticle below.
    const Vector2 landing = lob->PredictLanding(LobProjectile::kReticleStep);
    EXPECT_LT(landing.x, lob->GetLocation().x) << "the new landing lies behind";
    EXPECT_EQ(reticle->mLocation, landing);
}

TEST_F(LobProjectileTest, AReticleWhoseAnimationWasReusedIsLeftAlone)
{
    ProjectileData& record = AddLob("Orphan");
    record.mDef.mReticleGraphic = AddAnimationData("LobReticle").mName;
    LobProjectile* lob = FireLob(record, Vector2(1000.0f, 1000.0f), Vector2(1100.0f, 1000.0f));
    ASSERT_NE(lob, nullptr);
    Animation* reticle = lob->GetReticle();
    ASSERT_NE(reticle, nullptr);
    const Vector2 before = reticle->mLocation;
    // Ends the animation behind the lob's back. GetReticle must notice that the entity is gone and
    // return null instead of the old animation.
    EntityManager::ForEntity(reticle->mEntity)->DestroyEntity(reticle->mEntity);
    EXPECT_EQ(lob->GetReticle(), nullptr);
    lob->Reflect(nullptr, false, Vector2(-1.0f, 0.0f));
    EXPECT_EQ(reticle->mLocation, before) << "a dead reticle is never moved";
    // Removing a reticle that no longer exists has to be harmless; there is no result to check.
    lob->RemoveReticle();
}

TEST_F(LobProjectileTest, DegenerateLobDataFliesBounded)
{
    test::AssertRecorder asserts;
    ProjectileData& record = AddLob("Weightless");
    record.mDef.mGravity = 0.0f;
    LobProjectile* first = FireLob(record, Vector2(1000.0f, 1000.0f), Vector2(1100.0f, 1000.0f));
    // The second lob shares the first one's record, so a report for each projectile instead of
    // each record would raise the count to 2.
    LobProjectile* second = FireLob(record, Vector2(1000.0f, 1000.0f), Vector2(1100.0f, 1000.0f));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(asserts.Count(), 1u) << "reported once for the record";
    EXPECT_TRUE(std::isfinite(first->mFlightDuration));
    const Vector2 landing = first->PredictLanding(kStep);
    EXPECT_TRUE(std::isfinite(landing.x));
    EXPECT_GT(FlyToEnd(*first), 0) << "it lands";

    // An angle of 90 degrees needs an infinite speed: the lob takes 45 degrees and its data's speed.
    ProjectileData& steep = AddLob("Steep");
    steep.mDef.mLaunchAngle = 90.0f;
    steep.mDef.mMaxSpeed = FLT_MAX;
    steep.mDef.mSpeed = 0.0f;
    // Drops the report about the weightless record, so the count below belongs to the steep one.
    asserts.Clear();
    LobProjectile* upright = FireLob(steep, Vector2(1000.0f, 1000.0f), Vector2(1100.0f, 1000.0f));
    ASSERT_NE(upright, nullptr);
    EXPECT_GE(asserts.Count(), 1u);
    EXPECT_NEAR(upright->mTheta, kPi / 4.0f, 1e-6f);
    EXPECT_TRUE(std::isfinite(upright->mFlightDuration));
    EXPECT_GT(FlyToEnd(*upright), 0);
}

TEST_F(LobProjectileTest, ALobBouncesWhileJumpsRemainThenLands)
{
    ProjectileData& record = AddLob("Skipper");
    record.mDef.mNumJumps = 2;
    // Each touchdown halves the speed. The first hop covers 100; the next, at about 158, adds 158
    // x 158 / 1000 = 25 if the angle holds, which puts the end beyond x 1100.
    record.mDef.mJumpSpeedMultiplier = 0.5f;
    LobProjectile* lob = FireLob(record, Vector2(1000.0f, 1000.0f), Vector2(1100.0f, 1000.0f));
    ASSERT_NE(lob, nullptr);
    const float launchSpeed = lob->mCurrentSpeed;
    int32_t bounces = 0;
    float lastTime = 0.0f;
    for (int32_t step = 0; step < kLobStepLimit && !lob->Update(kStep); ++step)
    {
        // A bounce restarts the flight time, so a value below that of the previous step marks one.
        bounces += lob->mFlightTime < lastTime ? 1 : 0;
        lastTime = lob->mFlightTime;
    }
    EXPECT_EQ(bounces, 1) << "the second touchdown spends the last jump and lands";
    EXPECT_TRUE(lob->mLanded);
    // Two touchdowns multiply the speed by 0.5 twice, the landing one included.
    EXPECT_FLOAT_EQ(lob->mCurrentSpeed, launchSpeed * 0.25f);
    EXPECT_GT(lob->GetLocation().x, 1100.0f) << "the bounces carry it past the target";
}

TEST_F(LobProjectileTest, ALandingDetonatesAndTakesTheReticleAway)
{
    ProjectileData& record = AddLob("Shell");
    record.mDef.mReticleGraphic = AddAnimationData("LobReticle").mName;
    record.mDef.mDamageRadius = 40.0f;
    SpawnVictim(Vector2(1100.0f, 1000.0f));
    LobProjectile* lob = FireLob(record, Vector2(1000.0f, 1000.0f), Vector2(1100.0f, 1000.0f));
    ASSERT_NE(lob, nullptr);
    ASSERT_NE(lob->GetReticle(), nullptr);
    EXPECT_GT(FlyToEnd(*lob), 0);
    EXPECT_TRUE(lob->mDetonated);
    EXPECT_EQ(lob->GetReticle(), nullptr);
    EXPECT_EQ(HitDamages().size(), 1u) << "the blast at the landing point";
}

TEST_F(LobProjectileTest, ALobWithoutAnOwnerAtItsStartDies)
{
    ProjectileData& record = AddLob("Stray");
    // The delay keeps the lob waiting after the fire, which leaves time to take its owner away
    // before it starts.
    record.mDef.mStartDelay = 0.1f;
    LobProjectile* lob = FireLob(record, Vector2(1000.0f, 1000.0f), Vector2(1100.0f, 1000.0f));
    ASSERT_NE(lob, nullptr);
    // The lob was fired with an owner; -1 stands for none. The next Update must finish it instead
    // of launching it.
    lob->mOwnerId = -1;
    EXPECT_TRUE(lob->Update(kStep));
}

}  // namespace
}  // namespace vel
