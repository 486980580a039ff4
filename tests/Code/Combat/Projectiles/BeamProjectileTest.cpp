/*
 * Checks where a beam ends, whom it hits and when, how it turns, and how it is drawn. Beams start
 * at a fixed point and point right along the x axis, so most expected tips are simple sums on x.
 * Tests that need blockers or victims spawn them, update the grid and then scan, either directly
 * through HitScan or by stepping the projectiles. They pass true to HitScan where damage is read
 * and false where the tip is what matters.
 */
#include "Code/Combat/Projectiles/BeamProjectile.h"

#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/EntityManager.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationDrawFrame.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/World/GridManager.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vel
{
namespace
{

class BeamProjectileTest : public test::ProjectileFixture
{
protected:
    // A still line of range 500 that ticks every 0.25 s for as long as it lives.
    static ProjectileData& AddBeam(const char* name)
    {
        ProjectileData& beam = AddDart(name);
        beam.mDef.mType = ProjectileType::BEAM;
        beam.mDef.mSpeed = 0.0f;
        beam.mDef.mRange = 500.0f;
        beam.mDef.mFuse = 0.25f;
        // Lets the beam outlive its fuse, so that the fuse becomes the time between ticks and not
        // the end of the beam.
        beam.mDef.mMultiDetonate = true;
        return beam;
    }

    // Null when nothing was fired; the tests assert on this before they touch the beam.
    BeamProjectile* FireBeam(const ProjectileData& record, Vector2 location)
    {
        Projectile* projectile = Fire(record.mName.c_str(), location, 0.0f);
        return projectile != nullptr ? projectile->cast<BeamProjectile>() : nullptr;
    }
};

TEST_F(BeamProjectileTest, ABeamEndsAtItsRangeOrExactlyAtTheNearestBlocker)
{
    BeamProjectile* open = FireBeam(AddBeam("Ray"), Vector2(1000.0f, 1000.0f));
    ASSERT_NE(open, nullptr);
    open->HitScan(false);
    EXPECT_EQ(open->mTip, Vector2(1500.0f, 1000.0f));

    AddObstacleData("Pillar", true, true, 64.0f);
    Spawn("Pillar", Vector2(1300.0f, 1000.0f));
    SpawnVictim(Vector2(1400.0f, 1000.0f));
    // Follows the spawns so that the grid holds the new things before the next scan looks for
    // them.
    GridManager::Update();
    open->HitScan(false);
    // The pillar is 64 wide and centred on 1300, so its near face is at 1300 - 32 = 1268.
    EXPECT_NEAR(open->mTip.x, 1268.0f, 0.01f) << "the near face of the pillar, before the unit behind it";
    EXPECT_EQ(open->mTip.y, 1000.0f);
    EXPECT_EQ(open->GetTipLocation(), open->mTip);
    EXPECT_EQ(open->GetHitLocation(), open->mTip);
}

TEST_F(BeamProjectileTest, TheBeamTicksEveryFuse)
{
    SpawnVictim(Vector2(1200.0f, 1000.0f));
    ASSERT_NE(FireBeam(AddBeam("Pulse"), Vector2(1000.0f, 1000.0f)), nullptr);
    GridManager::Update();
    // A fuse of 0.25 s is 15 steps. After 14 steps there is no hit, after 20 there is one, and
    // after 35 the second tick at step 30 has passed as well.
    Step(14);
    EXPECT_TRUE(HitDamages().empty()) << "the first tick comes a fuse after the launch";
    Step(6);
    EXPECT_EQ(HitDamages().size(), 1u);
    Step(15);
    EXPECT_EQ(HitDamages().size(), 2u) << "the detonation lets the same victim be hit again";
}

TEST_F(BeamProjectileTest, UnlimitedPenetrationHitsEveryUnitBeforeTheWallOnly)
{
    AddObstacleData("Wall", true, true, 64.0f);
    Spawn("Wall", Vector2(1400.0f, 1000.0f));
    // The wall's near face is at 1400 - 32 = 1368, so the first two units stand before it and the
    // third behind it.
    for (const float x : {1150.0f, 1250.0f, 1480.0f})
        SpawnVictim(Vector2(x, 1000.0f));
    GridManager::Update();
    ProjectileData& record = AddBeam("Lance");
    record.mDef.mUnlimitedUnitPenetration = true;
    BeamProjectile* beam = FireBeam(record, Vector2(1000.0f, 1000.0f));
    ASSERT_NE(beam, nullptr);
    beam->HitScan(true);
    EXPECT_EQ(HitDamages().size(), 2u);
    // No detonation happens between the two scans, so the victims already hit are remembered and
    // the count stays at two.
    beam->HitScan(true);
    EXPECT_EQ(HitDamages().size(), 2u) << "each once per detonation";
    EXPECT_NEAR(beam->mTip.x, 1368.0f, 0.01f);
}

TEST_F(BeamProjectileTest, AReflectingVictimTakesNoDamageAndTheBeamGoesOn)
{
    Unit& mirror = SpawnVictim(Vector2(1200.0f, 1000.0f));
    // Full reflection turns the damage away, but unlike a shot that is sent back, the beam keeps
    // its angle and is not marked as reflected.
    mirror.mLife->mReflection = 1.0f;
    GridManager::Update();
    BeamProjectile* beam = FireBeam(AddBeam("Glare"), Vector2(1000.0f, 1000.0f));
    ASSERT_NE(beam, nullptr);
    beam->HitScan(true);
    EXPECT_TRUE(HitDamages().empty());
    EXPECT_FALSE(beam->IsReflected());
    EXPECT_EQ(beam->GetAngle(), 0.0f);
}

TEST_F(BeamProjectileTest, TheDrawRectSpansLocationAndTipInWholePixels)
{
    // Fractions are cut from the corners before the size is taken: 1000 - 900 = 100 wide and 1200
    // - 1000 = 200 high. Cutting the differences, 99.6 and 199.5, would give 99 and 199. The tip
    // lies to the left, so the corner must come from the smaller x.
    BeamProjectile* beam = FireBeam(AddBeam("Box"), Vector2(1000.5f, 1000.7f));
    ASSERT_NE(beam, nullptr);
    beam->mTip = Vector2(900.9f, 1200.2f);
    const Rectangle rect = beam->GetDrawRect();
    EXPECT_EQ(rect.x, 900);
    EXPECT_EQ(rect.y, 1000);
    EXPECT_EQ(rect.width, 100);
    EXPECT_EQ(rect.height, 200);
}

TEST_F(BeamProjectileTest, ATrackingBeamTurnsTowardItsTargetAndMayEndWhenItIsLost)
{
    struct Case
    {
        const char* mName;
        float mAcceleration;
        float mAngleAfterOneStep;
    };
    // 60 degrees a second: one step turns 1 degree, or, accelerating at 60 degrees a second
    // squared, a sixtieth of that.
    const float rate = kPi / 3.0f;
    // The target is straight above the beam's start, a quarter turn away, so a single step cannot
    // reach it and the full turning rate shows.
    Unit& target = SpawnVictim(Vector2(1000.0f, 500.0f));
    for (const Case& c : {Case{"Tracker", 0.0f, rate * kStep}, Case{"Swinger", rate, rate * kStep * kStep}})
    {
        ProjectileData& record = AddBeam(c.mName);
        record.mDef.mAutoAdjustForTarget = true;
        record.mDef.mMaxAdjustRate = rate;
        record.mDef.mAdjustRateAcceleration = c.mAcceleration;
        record.mDef.mBeamDieOnTargetLost = true;
        BeamProjectile* beam = FireBeam(record, Vector2(1000.0f, 1000.0f));
        ASSERT_NE(beam, nullptr);
        beam->mTargetId = target.mId;
        // Update returns true when the beam is finished, so false here means that it lives on
        // while its target does.
        EXPECT_FALSE(beam->Update(kStep));
        EXPECT_NEAR(beam->GetAngle(), c.mAngleAfterOneStep, 1e-6f) << c.mName;
        // The spawn angle has to follow the turn, or the two would drift apart while the beam
        // tracks.
        EXPECT_EQ(beam->mSpawnAngle, beam->GetAngle());
        target.mDead = true;
        EXPECT_TRUE(beam->Update(kStep)) << c.mName << ": the beam ends with its target";
        // The target is revived for the second case, and the finished beam is killed so that it
        // does not stay on beside the next one.
        target.mDead = false;
        beam->Kill(true);
    }
}

TEST_F(BeamProjectileTest, ATipAnimationWhoseEntityDiedIsNeverMoved)
{
    ProjectileData& record = AddBeam("Tipped");
    record.mDef.mTipFx = AddAnimationData("BeamTip").mName;
    BeamProjectile* beam = FireBeam(record, Vector2(1000.0f, 1000.0f));
    ASSERT_NE(beam, nullptr);
    Animation* tip = beam->GetTipAnimation();
    ASSERT_NE(tip, nullptr);
    beam->Update(kStep);
    EXPECT_EQ(tip->mLocation, beam->mTip);
    const Vector2 before = tip->mLocation;
    // Destroys the entity behind the animation while the beam still refers to it. The lookup has
    // to notice this and give null.
    EntityManager::ForEntity(tip->mEntity)->DestroyEntity(tip->mEntity);
    EXPECT_EQ(beam->GetTipAnimation(), nullptr);
    // Turning the beam around moves its tip to the other side of the start, so an animation still
    // being moved could not keep its old location by chance.
    beam->SetAngle(kPi);
    beam->Update(kStep);
    EXPECT_EQ(tip->mLocation, before);
}

// The beam's attached animations are drawn stretched over its length and width.
TEST_F(BeamProjectileTest, PreparingTheBeamStretchesItsAttachedAnimations)
{
    test::AnimationDrawFrame frame;
    ProjectileData& record = AddBeam("Stretched");
    record.mDef.mArcSize = 20.0f;
    BeamProjectile* beam = FireBeam(record, Vector2(1000.0f, 1000.0f));
    ASSERT_NE(beam, nullptr);
    beam->HitScan(false);
    ASSERT_EQ(beam->mTip, Vector2(1500.0f, 1000.0f));

    struct Case
    {
        const char* name;
        float scaleLength;
        float scaleWidth;
        Vector2 expected;
    };
    // The beam is 500 long and 20 wide, and each scale is that size divided by the record's value:
    // 500 / 100 = 5 and 20 / 10 = 2 for the first, 500 / 250 = 2 for the second. A value of zero
    // leaves its axis at 1 instead of dividing by it.
    const Case cases[] = {
        {"BeamCore", 100.0f, 10.0f, Vector2(5.0f, 2.0f)},
        {"BeamGlow", 250.0f, 0.0f, Vector2(2.0f, 1.0f)},
        {"BeamSpark", 0.0f, 0.0f, Vector2(1.0f, 1.0f)},
    };
    std::vector<Animation*> attached;
    for (const Case& c : cases)
    {
        AnimationData* data = VEL_NEW(AnimationData);
        data->mName = HashGuid(c.name);
        data->mDef.mScaleLength = c.scaleLength;
        data->mDef.mScaleWidth = c.scaleWidth;
        GameDataManager::sAnimationDataMap[data->mName] = data;
        attached.push_back(AnimationManager::sManagers[0]->CreateFromData(data, Vector2(), nullptr, true, nullptr));
        ASSERT_NE(attached.back(), nullptr);
    }
    // One animation goes to the back list and two to the front list, so a stretch applied to just
    // one of the lists would fail.
    beam->mAttachedAnimsBack.push_back(attached[0]);
    beam->mAttachedAnimsFront.push_back(attached[1]);
    beam->mAttachedAnimsFront.push_back(attached[2]);
    // The records name no texture, so drawing them reports the blank stand-in texture as missing.
    test::AssertRecorder reports;
    beam->PrepareDraw();
    for (size_t i = 0; i < attached.size(); ++i)
    {
        // The scale must reach the drawable as well as the animation, since both are compared.
        EXPECT_EQ(attached[i]->GetDrawScaleVector(), cases[i].expected) << cases[i].name;
        EXPECT_EQ(attached[i]->GetDrawable()->mScale, cases[i].expected) << cases[i].name;
    }
    // A beam without width keeps the y scale.
    beam->mProjectileData.mDef.mArcSize = 0.0f;
    // Undoes the earlier y scale of 2. With the width at zero, 0 / 10 would flatten the animation,
    // so y must be left at 1 while x is still set to 5.
    attached[0]->mBody.SetScaleY(1.0f);
    beam->Draw(0.0f);
    beam->PrepareDraw();
    EXPECT_EQ(attached[0]->GetDrawScaleVector(), Vector2(5.0f, 1.0f));
    beam->Draw(0.0f);
    EXPECT_TRUE(reports.Saw("null texture for Blank"));
    // The animations were attached by hand and are detached the same way, which leaves the beam no
    // pointers to them.
    beam->mAttachedAnimsBack.clear();
    beam->mAttachedAnimsFront.clear();
}

TEST_F(BeamProjectileTest, TheDebugViewDrawsTheLineItsBandAndTheBlastAtTheTip)
{
    ProjectileData& record = AddBeam("Shown");
    record.mDef.mArcSize = 10.0f;
    record.mDef.mDamageRadius = 30.0f;
    BeamProjectile* beam = FireBeam(record, Vector2(1000.0f, 1000.0f));
    ASSERT_NE(beam, nullptr);
    beam->HitScan(false);
    std::vector<DrawRequest> requests;
    // The recorder is static and holds a reference to the local vector, so it must be reset before
    // the vector goes away. That happens ahead of ASSERT_EQ, which leaves the test at once when it
    // fails.
    DrawManager::sRecorder = [&requests](const DrawRequest& request) { requests.push_back(request); };
    beam->DrawDebug();
    EXPECT_TRUE(requests.empty()) << "nothing without the option";
    ConfigOptions::DrawExtents = true;
    beam->DrawDebug();
    ConfigOptions::DrawExtents = false;
    DrawManager::sRecorder = nullptr;
    ASSERT_EQ(requests.size(), 6u) << "the line, the band's four edges and the ellipse";
    // The indices rely on the drawing order: the line is request 0, the band's edges are 1 to 4
    // and the ellipse is 5.
    EXPECT_EQ(requests[0].mEnd, Vector2(1500.0f, 1000.0f));
    EXPECT_EQ(requests[0].mThickness, BeamProjectile::kDebugThickness);
    EXPECT_EQ(requests[5].mKind, DrawRequest::Kind::Ellipse);
    EXPECT_EQ(requests[5].mStart, beam->mTip);
}

}  // namespace
}  // namespace vel
