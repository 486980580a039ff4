/*
 * Fires a gun on a turret at (500, 500) and checks which projectiles come out, where, when and
 * with what scaling. MakeGun edits the "Scatter" record, arms a new unit and sets mOwner, which
 * Along needs. Fire releases the shots that are due at once, and StepGun then lets queued shots
 * and later waves follow. Shots collects the results sorted by fire index, so that expectations
 * can be listed shot by shot. Charge and multiplier tests set the gun's fields directly instead of
 * playing a charge through.
 */
#include "Code/Combat/Weapons/BlinkWeapon.h"
#include "Code/Combat/Weapons/FanPlacement.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Support/AssertRecorder.h"

#include <algorithm>
#include <set>
#include <vector>

namespace vel
{
namespace
{

class GunWeaponTest : public test::WeaponFixture
{
protected:
    void SetUp() override
    {
        WeaponFixture::SetUp();
        ProjectileData* pellet = VEL_NEW(ProjectileData);
        pellet->mName = HashGuid("Pellet");
        // Range 400 and damage 5 are the base values that later expectations scale or compare
        // with.
        pellet->mDef.mRange = 400.0f;
        pellet->mDef.mDamage = 5.0f;
        pellet->GetThingData()->mDef.mSize = Vector2(8.0f, 8.0f);
        GameDataManager::sProjectileDataMap[pellet->mName] = pellet;
        WeaponData& gun = AddWeaponData("Scatter");
        gun.mDef.mProjectile = pellet->mName;
        gun.mDef.mReloadOnCreation = false;
    }

    // The "Scatter" gun on a turret at (500, 500), its record first changed by `edit`.
    template <typename Edit>
    GunWeapon& MakeGun(Edit edit)
    {
        // Edited before the unit is armed. The record outlives the call, so tests that loop over
        // cases set each differing field again.
        edit(GameDataManager::GetWeaponData(HashGuid("Scatter"))->mDef);
        Unit& unit = ArmedUnit({"Scatter"});
        mOwner = &unit;
        return *WeaponOf(unit, "Scatter").cast<GunWeapon>();
    }

    // mOwner must be set by now. Tests that arm their own unit assign it themselves.
    FireRequest Along(float angle) const
    {
        FireRequest request;
        request.OwnerId = mOwner->mId;
        request.Angle = angle;
        return request;
    }

    // Every projectile the weapon has out, pending or active, in fire-index order.
    static std::vector<Projectile*> Shots(const Weapon& weapon)
    {
        ProjectileManager::ProjectileSet set;
        // Both calls fill the same set, so a shot is counted whether or not it has left the
        // pending list yet.
        ProjectileManager::GetProjectilesFromWeapon(&weapon, set);
        ProjectileManager::GetPendingProjectilesFromWeapon(&weapon, set);
        std::vector<Projectile*> shots(set.begin(), set.end());
        // The set has no useful order of its own. Fire indices can be negative: an extra wave
        // starts below 0 and so sorts to the front.
        std::sort(shots.begin(), shots.end(),
                  [](const Projectile* a, const Projectile* b) { return a->mFireIndex < b->mFireIndex; });
        return shots;
    }

    // Steps the gun alone (its queue and waves) and the projectile manager, advancing the clock.
    void StepGun(GunWeapon& gun, int32_t steps = 1)
    {
        for (int32_t i = 0; i < steps; ++i)
        {
            mWorld->mWorldTime += kStep;
            // The gun goes before the manager, so a shot it releases in this step is already there
            // for the manager's update.
            gun.Update(kStep);
            mWorld->mThingManagers[1]->Update(kStep);
        }
    }

    // The unit armed last, null until then. The fixture only borrows it.
    Unit* mOwner = nullptr;
};

TEST_F(GunWeaponTest, FanSlotsFollowTheOffsetStart)
{
    struct Case
    {
        Justification start;
        int32_t count;
        // Slot times side for shots 0, 1 and so on; positive values lie to the left of the fire
        // line.
        std::vector<int32_t> signedSlots;
    };
    const std::vector<Case> cases = {
        {Justification::RIGHT, 3, {-1, 0, 1}},
        {Justification::CENTER, 4, {0, -1, 1, -2}},
        {Justification::LEFT, 2, {1, 0}},
        {Justification::UNKNOWN, 3, {1, 0, -1}},
    };
    for (const Case& c : cases)
        for (int32_t i = 0; i < c.count; ++i)
        {
            const FanSlot fan = GetFanSlot(c.start, i, c.count);
            // The product is 0 for slot 0 whatever its side, so the side of the middle shot is
            // left open here.
            EXPECT_EQ(fan.mSlot * fan.mSide, c.signedSlots[static_cast<size_t>(i)])
                << static_cast<int>(c.start) << " shot " << i;
        }
}

TEST_F(GunWeaponTest, SpacingSpreadsAVolleyAcrossTheFireLineWithTheEvenShiftUnmirrored)
{
    constexpr float kSpacing = 20.0f;
    struct Case
    {
        Justification start;
        int32_t count;
        std::vector<float> offsets;  // in spacings, to the left of the fire line
    };
    // An even count moves each slot half a spacing to the left, whichever side the fan starts
    // from. LEFT with 2 has slots 1 and 0, which become 1.5 and 0.5, so the shots stand at y = 470
    // and 490. It is not the mirror image of RIGHT, which gives -0.5 and 0.5.
    const std::vector<Case> cases = {
        {Justification::RIGHT, 2, {-0.5f, 0.5f}},
        {Justification::LEFT, 2, {1.5f, 0.5f}},
        {Justification::CENTER, 3, {0.0f, -1.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        GunWeapon& gun = MakeGun([&](WeaponData::Def& def) {
            def.mNumProjectiles = c.count;
            def.mProjectileSpacing = kSpacing;
            def.mProjectileOffsetStart = c.start;
        });
        FireRequest request = Along(0.0f);
        ASSERT_TRUE(gun.Fire(request));
        const std::vector<Projectile*> shots = Shots(gun);
        ASSERT_EQ(shots.size(), c.offsets.size());
        for (size_t i = 0; i < shots.size(); ++i)
        {
            // Along +x the left of the line is up the screen: y shrinks.
            EXPECT_NEAR(500.0f - shots[i]->GetLocation().y, c.offsets[i] * kSpacing, 0.01f) << "shot " << i;
            // The spread is purely sideways; nothing moves along the fire line.
            EXPECT_NEAR(shots[i]->GetLocation().x, 500.0f, 0.01f);
            EXPECT_EQ(shots[i]->mVolley, gun.mVolley);
        }
    }
}

TEST_F(GunWeaponTest, QueuedShotsComeAtTheirIntervalAfterWhatThePreviousVolleyLeftOnTheTimer)
{
    GunWeapon& gun = MakeGun([](WeaponData::Def& def) {
        def.mNumProjectiles = 3;
        def.mProjectileInterval = 0.1f;
    });
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(gun.Fire(request));
    EXPECT_EQ(Shots(gun).size(), 1u) << "the first is due at once";
    EXPECT_TRUE(gun.mUseStoredData) << "queued shots read the snapshots";
    StepGun(gun);
    EXPECT_EQ(Shots(gun).size(), 2u) << "after a reset the timer stands at 0: the second comes next update";
    // Counted from the second shot on, since only the third waits a full interval: 0.1 s, about 6
    // steps.
    int32_t steps = 0;
    while (Shots(gun).size() < 3u && steps < 60)
    {
        StepGun(gun);
        ++steps;
    }
    EXPECT_NEAR(static_cast<float>(steps) * kStep, 0.1f, kStep);

    ASSERT_TRUE(gun.Fire(request));
    // Taken after the fire, so what it releases at once is not mistaken for the queued second
    // shot.
    const size_t afterSecondFire = Shots(gun).size();
    StepGun(gun);
    EXPECT_EQ(Shots(gun).size(), afterSecondFire) << "the second shot waits for what was left on the timer";
    // Starts at 1 because the step above already belongs to the wait.
    steps = 1;
    while (Shots(gun).size() == afterSecondFire && steps < 60)
    {
        StepGun(gun);
        ++steps;
    }
    EXPECT_NEAR(static_cast<float>(steps) * kStep, 0.1f, kStep);
}

TEST_F(GunWeaponTest, WavesFollowTheirIntervalNumberTheirShotsAndKeepTheSnapshots)
{
    GunWeapon& gun = MakeGun([](WeaponData::Def& def) {
        def.mNumProjectiles = 2;
        def.mNumProjectileWaves = 3;
        def.mProjectileWaveInterval = 0.5f;
        def.mFireEndGraphic = HashGuid("ScatterDone");
    });
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(gun.Fire(request));
    ASSERT_EQ(Shots(gun).size(), 2u);
    // Changed after the first wave is out. A later wave that read the live data would carry 99
    // instead of 5.
    gun.GetProjectileData()->mDef.mDamage = 99.0f;
    int32_t steps = 0;
    while (Shots(gun).size() < 4u && steps < 120)
    {
        StepGun(gun);
        ++steps;
    }
    // 0.5 s is 30 steps, and the wave is expected about one update after that.
    EXPECT_NEAR(static_cast<float>(steps) * kStep, 0.5f + kStep, 1.5f * kStep) << "a wave comes 0.5 s after the last";
    // 40 steps are about 0.67 s, enough for the third wave too.
    StepGun(gun, 40);
    const std::vector<Projectile*> shots = Shots(gun);
    ASSERT_EQ(shots.size(), 6u);
    for (size_t i = 0; i < shots.size(); ++i)
    {
        EXPECT_EQ(shots[i]->mFireIndex, static_cast<int32_t>(i));
        // Two shots to a wave: indices 0 and 1 give wave 0, 2 and 3 give 1, 4 and 5 give 2.
        EXPECT_EQ(shots[i]->mWaveIndex, static_cast<int32_t>(i / 2));
        EXPECT_EQ(shots[i]->mWaveSlot, 2);
        // Only the very last shot of the last wave ends the fire, and it is the one that carries
        // the fire end graphic.
        EXPECT_EQ(shots[i]->mFireEndProjectile, i == 5);
        if (i >= 2)
        {
            EXPECT_FLOAT_EQ(shots[i]->mProjectileData.mDef.mDamage, 5.0f) << "later waves fire the snapshot";
        }
    }
    EXPECT_EQ(shots[5]->mOwnerDeathAnimation, HashGuid("ScatterDone"));
}

TEST_F(GunWeaponTest, TheSpreadScattersTheFireAngleAroundTheRequest)
{
    // The spread is the full width around the requested angle: 1.0 with 0.4 gives 0.8 up to, but
    // not including, 1.2.
    GunWeapon& gun = MakeGun([](WeaponData::Def& def) { def.mSpread = 0.4f; });
    std::set<float> angles;
    for (int32_t i = 0; i < 50; ++i)
    {
        const float angle = gun.GetFireAngle(mOwner, Along(1.0f));
        EXPECT_GE(angle, 0.8f);
        EXPECT_LT(angle, 1.2f);
        angles.insert(angle);
    }
    // Rules out a fixed angle or a handful of repeated ones, while leaving room for a few equal
    // draws.
    EXPECT_GT(angles.size(), 40u);
    // With this on the request's angle no longer matters, and the result may lie anywhere in the
    // full turn.
    gun.GetWeaponData().mDef.mRandomFireAngle = true;
    const float random = gun.GetFireAngle(mOwner, Along(1.0f));
    EXPECT_GE(random, 0.0f);
    EXPECT_LT(random, kTwoPi);
}

TEST_F(GunWeaponTest, AShotStartingInAnInvulnerableObstaclePushesTheOwnerBack)
{
    AddObstacleData("Bastion", false, true);
    AddAnimationData("Ward").mDef.mOwnerInvulnerable = true;
    const uint32_t bastion = Spawn("Bastion", Vector2(570.0f, 500.0f));
    // The point checked is 500 + 50 = 550 on the fire line, 20 px short of the obstacle's centre
    // and inside it.
    GunWeapon& gun = MakeGun([](WeaponData::Def& def) { def.mInvulnerableImpactCheckOffset = 50.0f; });
    gun.GetProjectileData()->mDef.mInvulnerableImpactOwnerVelocity = 200.0f;
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(gun.Fire(request));
    EXPECT_EQ(mOwner->mPhysics->mVelocity, Vector2()) << "a vulnerable obstacle pushes nothing";
    // The obstacle becomes invulnerable through its animation alone. The fire before this is the
    // control with the same geometry.
    ObstacleOf(bastion).SetAnimation(HashGuid("Ward"));
    ASSERT_TRUE(gun.Fire(request));
    // The push goes against the fire direction: a shot along +x gives the owner -200 on x.
    EXPECT_NEAR(mOwner->mPhysics->mVelocity.x, -200.0f, 0.01f);
    EXPECT_NEAR(mOwner->mPhysics->mVelocity.y, 0.0f, 0.01f);
}

TEST_F(GunWeaponTest, CancellingDropsTheQueuedShotsAndTheSnapshots)
{
    GunWeapon& gun = MakeGun([](WeaponData::Def& def) {
        def.mNumProjectiles = 3;
        def.mProjectileInterval = 0.1f;
        // A second wave is planned as well, so the cancel has to drop both the queue and the
        // waves.
        def.mNumProjectileWaves = 2;
    });
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(gun.Fire(request));
    gun.CancelQueuedProjectiles();
    EXPECT_FALSE(gun.mUseStoredData);
    // 60 steps are about a second, far more than the two queued shots would need at 0.1 s each.
    StepGun(gun, 60);
    EXPECT_EQ(Shots(gun).size(), 1u);
}

TEST_F(GunWeaponTest, BonusShotsAndAnExtraWaveComeWithTheirChances)
{
    GunWeapon& gun = MakeGun([](WeaponData::Def& def) {
        def.mNumProjectiles = 1;
        // A chance of 1 always succeeds, which keeps the counts exact: (1 + 1) shots in each of 2
        // + 1 waves make 6.
        def.mBonusProjectileChance = 1.0f;
        def.mNumProjectileWaves = 2;
        def.mAdditionalProjectileWaveChance = 1.0f;
        def.mProjectileWaveInterval = 0.1f;
    });
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(gun.Fire(request));
    StepGun(gun, 30);
    const std::vector<Projectile*> shots = Shots(gun);
    ASSERT_EQ(shots.size(), 6u) << "two shots in each of three waves";
    // The extra wave comes first and is numbered -1; the fire end still goes to the last wave.
    const std::vector<int32_t> waves = {-1, -1, 0, 0, 1, 1};
    for (size_t i = 0; i < shots.size(); ++i)
    {
        EXPECT_EQ(shots[i]->mWaveIndex, waves[i]) << "shot " << i;
        // The flag marks the shots of the extra wave, not the bonus shot added to each wave.
        EXPECT_EQ(shots[i]->mBonusProjectileWave, waves[i] < 0) << "shot " << i;
        EXPECT_EQ(shots[i]->mFireEndProjectile, i == 5) << "shot " << i;
    }
    // Two shots in wave -1 start at -1 * 2 = -2, so the regular waves still count from 0.
    EXPECT_EQ(shots.front()->mFireIndex, -2);
}

TEST_F(GunWeaponTest, FizzlingKillsTheOldestLiveShotsAndStopsWhenNoneIsLeft)
{
    for (const float cap : {5.0f, 0.0f})
    {
        GunWeapon& gun = MakeGun([&](WeaponData::Def& def) {
            def.mNumProjectiles = 1;
            def.mActiveProjectileCap = cap;
            def.mExcludeInProjectileCap = HashGuid("Decoy");
        });
        for (int32_t i = 0; i < 4; ++i)
        {
            FireRequest request = Along(0.0f);
            ASSERT_TRUE(gun.Fire(request));
            // A step between the fires gives each shot its own spawn time, which the sort by age
            // below depends on.
            StepGun(gun);
        }
        std::vector<Projectile*> old = Shots(gun);
        ASSERT_EQ(old.size(), 4u);
        std::sort(old.begin(), old.end(),
                  [](const Projectile* a, const Projectile* b) { return a->mSpawnTime < b->mSpawnTime; });
        // The oldest is exempt from the cap.
        old[0]->mProjectileData.mName = HashGuid("Decoy");
        // Raised only now, so that the four old shots came out singly and without any fizzling.
        gun.GetWeaponData().mDef.mNumProjectiles = 3;
        gun.GetWeaponData().mDef.mFizzleOldSpawns = true;
        FireRequest request = Along(0.0f);
        ASSERT_TRUE(gun.Fire(request));
        // The oldest would be the first to go, but its name matches mExcludeInProjectileCap. With
        // the cap at 0 the sum is 3 + 4 - 0 + 1 = 8 kills for three candidates, so the search must
        // stop when it finds no more.
        EXPECT_FALSE(old[0]->mDeathRequested) << "cap " << cap;
        // 3 + 4 - 5 + 1 = 3 kills with the cap of 5; more than there are with 0.
        for (size_t i = 1; i < old.size(); ++i)
            EXPECT_TRUE(old[i]->mDeathRequested) << "cap " << cap << " shot " << i;
    }
}

TEST_F(GunWeaponTest, ARefreshingGunRestartsItsLiveShotsInsteadOfFiring)
{
    // Set before the gun is made, so that its shots start with a fuse of 1 s.
    GameDataManager::GetProjectileData(HashGuid("Pellet"))->mDef.mTotalFuse = 1.0f;
    GunWeapon& gun = MakeGun([](WeaponData::Def& def) { def.mRefreshProjectileOnFire = true; });
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(gun.Fire(request));
    // Burns about half of the fuse. Without that, a full fuse at the end would prove nothing.
    StepGun(gun, 30);
    ASSERT_EQ(Shots(gun).size(), 1u);
    const int32_t volley = gun.mVolley;
    // The fire counts as successful although it only restarts the live shot.
    ASSERT_TRUE(gun.Fire(request));
    EXPECT_EQ(Shots(gun).size(), 1u);
    EXPECT_EQ(gun.mVolley, volley) << "no new volley";
    EXPECT_FLOAT_EQ(Shots(gun)[0]->mTotalFuseRemaining, 1.0f);
}

TEST_F(GunWeaponTest, VolleysFourApartShareAHitMarkAndNegativeVolleysHaveNone)
{
    GunWeapon& gun = MakeGun([](WeaponData::Def&) {});
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(gun.Fire(request));
    const int32_t volley = gun.mVolley;
    gun.SetVolleyHit(volley, true);
    // Only four marks are kept, so volley and volley + 4 use the same one.
    EXPECT_TRUE(gun.HasVolleyHit(volley + 4));
    // The fourth of these fires reaches volley + 4 and clears the shared mark for its own use.
    for (int32_t i = 0; i < 4; ++i)
        ASSERT_TRUE(gun.Fire(request));
    EXPECT_FALSE(gun.HasVolleyHit(volley)) << "volley + 4 cleared it";
    // Setting a mark for a negative volley has no effect that can be read back.
    gun.SetVolleyHit(-1, true);
    EXPECT_FALSE(gun.HasVolleyHit(-1));
}

TEST_F(GunWeaponTest, AnExhaustedPoolSkipsTheShot)
{
    GunWeapon& gun = MakeGun([](WeaponData::Def& def) { def.mNumProjectiles = 2; });
    std::vector<Projectile*> taken;
    {
        // In place before the pool is drained, so it covers the allocation that finds the pool
        // empty as well as the fire.
        test::AssertRecorder asserts;
        while (Projectile* projectile = ProjectileManager::sProjectilePool.Allocate())
            taken.push_back(projectile);
        FireRequest request = Along(0.0f);
        // The fire still succeeds; only its projectiles are missing.
        EXPECT_TRUE(gun.Fire(request));
        EXPECT_TRUE(asserts.Saw("Pool overflow"));
    }
    EXPECT_TRUE(Shots(gun).empty());
    // The pool is static, so the projectiles go back for the tests that follow.
    for (Projectile* projectile : taken)
        ProjectileManager::sProjectilePool.Free(projectile);
}

TEST_F(GunWeaponTest, ChargeMultipliersFollowTheChargeAndThePerfectWindow)
{
    GunWeapon& gun = MakeGun([](WeaponData::Def& def) {
        def.mChargeTime = 1.0f;
        def.mChargeDamageMultiplier = 3.0f;
        def.mPerfectChargeDamageMultiplier = 2.0f;
        def.mBlastRadiusMultiplier = 1.5f;
        def.mChargeScaleMultiplier = 0.0f;
        def.mProjectileScaleMultiplier = 1.25f;
        def.mSpeedMultiplier = 0.0f;
        def.mChargeSpeedMultiplier = 2.0f;
    });
    // Half of the 1 s charge is left, so the gun is half charged: damage 1 + (3 - 1) * 0.5 = 2,
    // speed 1 + (2 - 1) * 0.5 = 1.5.
    gun.mChargeTimeRemaining = 0.5f;
    EXPECT_FLOAT_EQ(gun.GetDamageMultiplier(), 2.0f) << "half way to 3";
    EXPECT_FLOAT_EQ(gun.GetSpeedMultiplier(), 1.5f) << "a speed multiplier of 0 counts as 1";
    gun.mBlastRadiusModifier = 2.0f;
    EXPECT_FLOAT_EQ(gun.GetBlastRadiusMultiplier(true), 3.0f) << "modifier times the data's multiplier";
    // A charge scale multiplier of 0 does not shrink the shot to nothing; the data's 1.25 stands
    // alone.
    EXPECT_FLOAT_EQ(gun.GetScaleMultiplier(), 1.25f);
    // Inside the perfect window its multiplier comes on top of the charge: 2 * 2 = 4.
    gun.mPerfectChargeWindowTimeRemaining = 0.1f;
    EXPECT_FLOAT_EQ(gun.GetDamageMultiplier(), 4.0f);
}

TEST_F(GunWeaponTest, AShotCarriesTheGunsChargeAndTheBoostOfTheOwnersRunningBlink)
{
    ProjectileData* pellet = GameDataManager::GetProjectileData(HashGuid("Pellet"));
    pellet->mDef.mSpeed = 100.0f;
    pellet->mDef.mMaxSpeed = 200.0f;
    pellet->mDef.mActiveBlinkSpeedMultiplier = 3.0f;
    pellet->mDef.mActiveBlinkRangeMultiplier = 0.5f;
    WeaponData& hop = AddWeaponData("Hop");
    hop.mDef.mType = WeaponType::BLINK;
    hop.mDef.mBlinkDuration = 0.2f;
    hop.mDef.mBlinkMaxRange = 300.0f;
    WeaponData& scatter = *GameDataManager::GetWeaponData(HashGuid("Scatter"));
    scatter.mDef.mChargeTime = 1.0f;
    scatter.mDef.mChargeDamageMultiplier = 3.0f;
    scatter.mDef.mChargeRangeMultiplier = 2.0f;
    scatter.mDef.mSpeedMultiplier = 1.5f;
    scatter.mDef.mProjectileScaleMultiplier = 1.25f;
    // Armed here rather than through MakeGun, because the unit needs the blink weapon beside the
    // gun.
    Unit& unit = ArmedUnit({"Scatter", "Hop"});
    mOwner = &unit;
    GunWeapon& gun = *WeaponOf(unit, "Scatter").cast<GunWeapon>();

    gun.mChargeTimeRemaining = 0.5f;
    FireRequest request = Along(0.0f);
    ASSERT_TRUE(gun.Fire(request));
    std::vector<Projectile*> shots = Shots(gun);
    ASSERT_EQ(shots.size(), 1u);
    const Projectile& plain = *shots[0];
    EXPECT_FLOAT_EQ(plain.mDamageScale, 2.0f) << "half way to a charge of 3";
    // A range multiplier of 2 at half charge gives 1.5, so 600.
    EXPECT_FLOAT_EQ(plain.mRange, 400.0f * 1.5f);
    EXPECT_FLOAT_EQ(plain.mCurrentSpeed, 150.0f);
    // The speed multiplier raises the limit as well as the speed: 200 * 1.5 = 300. The boosted
    // shot below runs into this limit.
    EXPECT_FLOAT_EQ(plain.mCurrentMaxSpeed, 300.0f);
    ASSERT_NE(plain.mBody, nullptr);
    EXPECT_FLOAT_EQ(plain.mBody->GetScale(), 1.25f);
    EXPECT_FALSE(plain.mBlinkBoosted);

    // While the owner's blink runs, the shot is boosted once for it on top of the gun's charge.
    WeaponOf(unit, "Hop").cast<BlinkWeapon>()->mBlinkTimeRemaining = 0.1f;
    // Set again so that both shots leave at the same half charge and differ only by the blink.
    gun.mChargeTimeRemaining = 0.5f;
    request = Along(0.0f);
    ASSERT_TRUE(gun.Fire(request));
    shots = Shots(gun);
    // No step has passed, so the first shot is still out and the new one sorts behind it.
    ASSERT_EQ(shots.size(), 2u);
    const Projectile& boosted = *shots[1];
    EXPECT_TRUE(boosted.mBlinkBoosted);
    EXPECT_FLOAT_EQ(boosted.mCurrentSpeed, 300.0f) << "three times 150, held at the charged maximum";
    // The boost multiplies the charged range: 600 * 0.5 = 300.
    EXPECT_FLOAT_EQ(boosted.mRange, 400.0f * 1.5f * 0.5f);
}

}  // namespace
}  // namespace vel
