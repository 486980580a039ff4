/*
 * Checks what a launch sets up on a projectile and what the steps after it change: turning back,
 * pauses, speed and spin taken from the owner, attachment, animations, flashing, vacuum pull and
 * start effects. What a launch reads, such as the record and the shooter's velocity or body, is
 * set before firing. Launch results are then read without a step. Timed behaviour is checked
 * shortly before and shortly after the step where it is due, with 30 steps to half a second.
 */
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/Components/ComponentRecords.h"
#include "Code/ECS/Components/Immunities.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Components/PhysicsComponent.h"
#include "Code/Things/Units/UnitStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

class ProjectileUpdateTest : public test::ProjectileFixture
{
protected:
    // Reads the freeze from the component on the animation's entity; an entity without a manager
    // counts as not frozen.
    static bool HasSkipUpdate(const Animation* animation)
    {
        EntityManager* manager = EntityManager::ForEntity(animation->mEntity);
        return manager != nullptr && manager->HasComponent(animation->mEntity, ComponentManager::SkipUpdate);
    }

    // A dart that passes through the victims and turns back after half a second.
    ProjectileData& AddBoomerang(bool repeatHitOnReturn)
    {
        // One test fires both kinds, and a shared name would replace the first record in the
        // registry.
        ProjectileData& boomerang = AddDart(repeatHitOnReturn ? "Boomerang" : "Outbound");
        // Out and back is longer than a dart's range of 300 px, so the range is switched off.
        boomerang.mDef.mRange = 0.0f;
        boomerang.mDef.mUnlimitedUnitPenetration = true;
        boomerang.mDef.mReverseAfterDuration = 0.5f;
        boomerang.mDef.mRepeatHitOnReturn = repeatHitOnReturn;
        return boomerang;
    }
};

TEST_F(ProjectileUpdateTest, AReversingProjectileTurnsAtItsTimeAndMayHitAgainOnTheWayBack)
{
    SpawnVictim(Vector2(300.0f, 500.0f));
    Projectile* boomerang = Fire(AddBoomerang(true).mName.c_str(), Vector2(200.0f, 500.0f), 0.0f);
    Step(29);
    EXPECT_GT(boomerang->mDirection.x, 0.0f) << "still on the way out";
    Step(2);
    EXPECT_LT(boomerang->mDirection.x, 0.0f) << "turned by half a circle once half a second has passed";
    // The turn comes near x 500, and 30 steps back lead past the victim at 300 again.
    Step(30);
    EXPECT_EQ(HitDamages().size(), 2u) << "once out, once back";

    // Forgets the two hits so far, so the count below belongs to the second projectile.
    mScripts->Clear();
    Projectile* outbound = Fire(AddBoomerang(false).mName.c_str(), Vector2(200.0f, 500.0f), 0.0f);
    // As many steps as the first one had in all, so it had the same time to turn.
    Step(61);
    EXPECT_GT(outbound->mDirection.x, 0.0f) << "without repeat hits it keeps its course";
    EXPECT_EQ(HitDamages().size(), 1u);
}

TEST_F(ProjectileUpdateTest, TheTurnBackClosesTheImmunityWindowsTheFlightOpened)
{
    Unit& victim = SpawnVictim(Vector2(300.0f, 500.0f));
    ProjectileData& boomerang = AddBoomerang(true);
    // Far longer than the whole test, so a window at zero can only have been closed by the turn.
    boomerang.mDef.mImmunityDuration = 10.0f;
    Fire(boomerang.mName.c_str(), Vector2(200.0f, 500.0f), 0.0f);
    // 200 px of flight: past the victim at x 300, but before the turn at half a second.
    Step(20);
    EntityManager* manager = EntityManager::ForEntity(victim.mEntity);
    auto* immunities =
        static_cast<Immunities*>(manager->GetComponent(victim.mEntity, ComponentManager::Immunities, nullptr));
    ASSERT_NE(immunities, nullptr);
    ASSERT_EQ(immunities->mValue.Size(), 1u);
    // At most a third of a second has gone from the 10 s.
    EXPECT_GT(immunities->mValue[0].mRemaining, 9.0f);
    // Brings the total to 31 steps, just past the turn and well before the projectile is back at
    // the victim.
    Step(11);
    // The entry stays in the list with no time left, so the way back can hit again.
    EXPECT_EQ(immunities->mValue[0].mRemaining, 0.0f);
}

TEST_F(ProjectileUpdateTest, APauseHoldsTheProjectileHiddenWithItsAnimationsFrozen)
{
    Record("Dart").mDef.mRange = 0.0f;
    Projectile* dart = Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    Step();
    ASSERT_NE(dart->mAnimation, nullptr);
    const float x = dart->GetLocation().x;
    dart->Pause(0.5f);
    // The pause takes effect inside the call, before any step is run.
    EXPECT_FALSE(dart->mVisible);
    EXPECT_TRUE(HasSkipUpdate(dart->mAnimation));
    // The pause lasts 30 steps; 29 of them must not move the projectile at all.
    Step(29);
    EXPECT_FLOAT_EQ(dart->GetLocation().x, x);
    Step(2);
    EXPECT_TRUE(dart->mVisible);
    EXPECT_FALSE(HasSkipUpdate(dart->mAnimation));
    EXPECT_GT(dart->GetLocation().x, x);

    // A zero pause is begun and ended within this call, so the freeze is already gone without a
    // step.
    dart->Pause(0.0f);
    EXPECT_FALSE(HasSkipUpdate(dart->mAnimation)) << "a pause of nothing ends at once";
    const float before = dart->GetLocation().x;
    Step();
    EXPECT_GT(dart->GetLocation().x, before);
}

TEST_F(ProjectileUpdateTest, TheOwnersMovementAddsSpeedAndTurnsTheFlight)
{
    ProjectileData& thrown = AddDart("Thrown");
    // The added speed would otherwise meet the dart's maximum of 600.
    thrown.mDef.mMaxSpeed = 10000.0f;
    thrown.mDef.mInheritOwnerVelocityMultiplier = 1.0f;
    thrown.mDef.mSpinFromOwnerVelocityMultiplier = 2.0f;
    // None of the cases expects this rate, not even the one with a resting owner: the spin from
    // the owner's movement takes its place.
    thrown.mDef.mSpinRate = 5.0f;
    const struct
    {
        Vector2 velocity;
        float angle;
        float speed;
        // The share of the owner's velocity along the flight is added: at 45 degrees 600 + 70.7 =
        // 670.7, at 135 degrees 600 - 70.7 = 529.3. The spin is twice the angle between flight and
        // movement, so a quarter of pi gives half of pi, but at 135 degrees it stops at pi instead
        // of going on to one and a half.
        float spin;
    } cases[] = {{Vector2(100.0f, 0.0f), 0.0f, kDartSpeed + 100.0f, 0.0f},
                 {Vector2(100.0f, 0.0f), kPi * 0.25f, kDartSpeed + 100.0f * std::cos(kPi * 0.25f), kPi * 0.5f},
                 {Vector2(100.0f, 0.0f), kPi * 0.75f, kDartSpeed - 100.0f * std::cos(kPi * 0.25f), kPi},
                 {Vector2(), kPi * 0.5f, kDartSpeed, 0.0f}};
    for (const auto& c : cases)
    {
        SetVelocity(*mShooter, c.velocity);
        Projectile* projectile = Fire("Thrown", Vector2(100.0f, 500.0f), c.angle);
        EXPECT_NEAR(projectile->mCurrentSpeed, c.speed, 0.01f) << c.angle;
        EXPECT_NEAR(projectile->mCurrentSpinRate, c.spin, 0.001f) << c.angle;
    }
}

TEST_F(ProjectileUpdateTest, ALaunchClearsTheOwnersOnAttackEffectsWhenTheDataAsks)
{
    EffectData hidden;
    hidden.mName = HashGuid("Hidden");
    hidden.mDef.mType = EffectType::TAG;
    // No step is run in this test, so the effect cannot run out; if it is gone, the launch cleared
    // it.
    hidden.mDef.mDuration = 5.0f;
    hidden.mDef.mClearOnAttack = true;
    ASSERT_NE(mShooter->mStatus.ApplyEffect(hidden, nullptr, 0.0f), nullptr);
    Record("Dart").mDef.mClearOnAttackEffects = false;
    Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    EXPECT_TRUE(mShooter->mStatus.HasEffect(hidden.mName));
    Record("Dart").mDef.mClearOnAttackEffects = true;
    Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    EXPECT_FALSE(mShooter->mStatus.HasEffect(hidden.mName));
}

TEST_F(ProjectileUpdateTest, AnAttachedProjectileRidesWithItsOwner)
{
    ProjectileData& blade = AddDart("Blade");
    blade.mDef.mAttachToOwner = true;
    blade.mDef.mRange = 0.0f;
    Projectile* projectile = Fire("Blade", Vector2(100.0f, 500.0f), 0.0f);
    // The attachment is already made by the launch, before the first step.
    ASSERT_EQ(projectile->mParent.Get(), mShooter);
    mShooter->SetLocation(Vector2(3000.0f, 2000.0f));
    Step(3);
    // Neither the launch point nor the dart's own speed shows in the result; the owner's location
    // alone decides it.
    EXPECT_EQ(projectile->GetLocation(), Vector2(3000.0f, 2000.0f));
}

TEST_F(ProjectileUpdateTest, AClimbingFlightGainsHeightWithTheGroundItCovers)
{
    Projectile* dart = Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    // Height gained for each pixel of ground: a step of 10 px climbs 5.
    dart->mDirectionZSlope = 0.5f;
    const float z = dart->GetZLocation();
    Step();
    EXPECT_NEAR(dart->GetZLocation() - z, 0.5f * kDartSpeed * kStep, 0.01f);
}

TEST_F(ProjectileUpdateTest, AFinishedMainAnimationGivesWayToItsFollowUp)
{
    AnimationData& spin = AddAnimationData("DartSpin");
    spin.mDef.mNumFrames = 6;
    // The end frame belongs to the animation, so six frames end at start + 5.
    spin.mDef.mEndFrame = spin.mDef.mStartFrame + 5;
    spin.mDef.mType = AnimationType::Book;
    spin.mDef.mChainTo = AddAnimationData("DartGlide").mName;
    Projectile* dart = Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    dart->SetAnimation(spin.mName);
    // The checks after 5 and 7 steps lie on either side of the sixth and last frame.
    Step(5);
    EXPECT_EQ(dart->GetAnimationName(), spin.mName);
    Step(2);
    EXPECT_EQ(dart->GetAnimationName(), HashGuid("DartGlide"));
}

TEST_F(ProjectileUpdateTest, TheLastMomentsOfAFuseFlashTheMainAnimation)
{
    // The fuse lasts 0.5 s, so the flashing is due at 0.3 s, which is step 18; the checks come
    // after 17 and 20.
    Record("Fused").mDef.mFlashBeforeExpireDuration = 0.2f;
    Record("Fused").mDef.mFlashBeforeExpireMax = 0.8f;
    Projectile* fused = Fire("Fused", Vector2(100.0f, 500.0f), 0.0f);
    // Looks the component up on each call, since it may not exist before the flashing begins; a
    // missing one counts as not flashing.
    auto flashing = [fused]() {
        EntityManager* manager = EntityManager::ForEntity(fused->mAnimation->mEntity);
        const void* address = manager != nullptr ? manager->GetComponent(fused->mAnimation->mEntity,
                                                                         ComponentManager::FlasherComponent, nullptr)
                                                 : nullptr;
        return address != nullptr && LoadComponentValue<FlasherComponent>(address).mFlashState.mActive;
    };
    ASSERT_NE(fused->mAnimation, nullptr);
    Step(17);
    EXPECT_FALSE(flashing());
    Step(3);
    ASSERT_TRUE(flashing());
    EntityManager* manager = EntityManager::ForEntity(fused->mAnimation->mEntity);
    const FlasherComponent flasher = LoadComponentValue<FlasherComponent>(
        manager->GetComponent(fused->mAnimation->mEntity, ComponentManager::FlasherComponent, nullptr));
    EXPECT_FLOAT_EQ(flasher.mFlashState.mMaxValue, 0.8f);
    EXPECT_FLOAT_EQ(flasher.mFlashState.mSpeed, 8.0f);
}

TEST_F(ProjectileUpdateTest, AVacuumPullsTheUnitsItMayAffect)
{
    Unit& near = SpawnVictim(Vector2(300.0f, 500.0f));
    Unit& far = SpawnVictim(Vector2(800.0f, 500.0f));
    ProjectileData& vortex = AddDart("Vortex");
    // It stays at x 200, which puts the near unit 100 px away and the far one 600, against a reach
    // of 200.
    vortex.mDef.mSpeed = 0.0f;
    // Without impacts the vortex is not used up by the units it pulls in.
    vortex.mDef.mCheckUnitImpact = false;
    vortex.mDef.mVacuumDistance = 200.0f;
    vortex.mDef.mVacuumStrength = 50.0f;
    Fire("Vortex", Vector2(200.0f, 500.0f), 0.0f);
    Step(2);
    EXPECT_LT(near.mPhysics->mVelocity.x, 0.0f) << "pulled toward the vortex";
    EXPECT_EQ(far.mPhysics->mVelocity, Vector2()) << "out of reach";
}

TEST_F(ProjectileUpdateTest, OnlyTheFirstProjectileOfAFireShowsTheStartEffects)
{
    Record("Dart").mDef.mStartFx = AddAnimationData("Muzzle").mName;
    Record("Dart").mDef.mStartFx2 = AddAnimationData("Smoke").mName;
    Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    // Fired by hand, because the Fire helper passes index 0 and this one has to be the second of
    // its fire.
    Projectile* second = ProjectileManager::CreateProjectile(Record("Dart"));
    FireRequest request;
    request.OwnerId = mShooter->mId;
    ProjectileManager::FireProjectile(second, nullptr, Vector2(100.0f, 600.0f), request, 1, 0, nullptr);
    std::vector<std::pair<HashGuid, Vector2>> effects;
    for (const Animation* animation : AnimationManager::sManagers[0]->GetAnimations())
    {
        // Animations that belong to a projectile have an owner; the start effects have none.
        if (animation->mOwner == nullptr)
            effects.emplace_back(animation->mName, animation->mLocation);
    }
    // Nothing may appear at y 600, where the second projectile started.
    EXPECT_EQ(effects, (std::vector<std::pair<HashGuid, Vector2>>{{HashGuid("Muzzle"), Vector2(100.0f, 500.0f)},
                                                                  {HashGuid("Smoke"), Vector2(100.0f, 500.0f)}}));
}

TEST_F(ProjectileUpdateTest, ALaunchStartsTheGrowthAndTakesTheOwnersBody)
{
    ProjectileData& swelling = AddDart("Swelling");
    swelling.mDef.mMaxSize = 3.0f;
    swelling.mDef.mSizeDuration = 0.5f;
    swelling.mDef.mMatchOwnerBody = true;
    // The body has to exist before the next line uses it, and both have to be set before the
    // launch copies them.
    mShooter->EnsureBody()->SetScale(2.0f);
    mShooter->mBody->SetFlipFlags(BodyComponent::kFlippedHorizontally);
    Projectile* projectile = Fire("Swelling", Vector2(100.0f, 500.0f), 0.0f);
    ASSERT_NE(projectile->mBody, nullptr);
    EXPECT_FLOAT_EQ(projectile->mBody->GetScale(), 2.0f);
    EXPECT_TRUE(projectile->mBody->IsFlippedHorizontally());
    EXPECT_TRUE(projectile->mBody->mScaleTransition.mActive);
    // The maximum is the final scale itself and is not multiplied by the owner's 2. No step has
    // run yet, so the scale above is still the starting one.
    EXPECT_FLOAT_EQ(projectile->mBody->mScaleTransition.mEndValue, 3.0f);
}

TEST_F(ProjectileUpdateTest, AttachedAnimationsTakeTheDamageRadiusUnlessTheBlastGrows)
{
    Record("Dart").mDef.mDamageRadius = 40.0f;
    Projectile* dart = Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    Animation* glow = animations->CreateAnimation(AddAnimationData("Glow").mName, dart, dart->GetLocation(), nullptr);
    ASSERT_NE(glow, nullptr);
    dart->AttachAnimationFront(glow);
    dart->mBlastRadiusModifier = 1.5f;
    dart->ApplyAnimationRadius();
    // 40 x 1.5 = 60.
    EXPECT_FLOAT_EQ(glow->GetScaleRadius(), 60.0f);
    dart->mProjectileData.mDef.mBlastSpeed = 100.0f;
    // A marker value: if the radius were applied again, it would become 60.
    glow->SetScaleRadius(1.0f);
    dart->ApplyAnimationRadius();
    EXPECT_FLOAT_EQ(glow->GetScaleRadius(), 1.0f) << "a growing blast sizes its animations itself";
}

TEST_F(ProjectileUpdateTest, PastItsTimeThresholdTheProjectileShowsTheThresholdGraphicWithoutRestartingIt)
{
    AnimationData& glowing = AddAnimationData("DartGlowing");
    // Long enough that the graphic cannot end during the test.
    glowing.mDef.mNumFrames = 600;
    glowing.mDef.mEndFrame = glowing.mDef.mStartFrame + 599;
    glowing.mDef.mType = AnimationType::Book;
    Record("Dart").mDef.mTimeThreshold = 0.1f;
    Record("Dart").mDef.mThresholdGraphic = glowing.mName;
    Projectile* dart = Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    // The threshold of 0.1 s is 6 steps, checked after 5 and after 8.
    Step(5);
    EXPECT_NE(dart->GetAnimationName(), glowing.mName);
    Step(3);
    ASSERT_EQ(dart->GetAnimationName(), glowing.mName);
    const Animation* shown = dart->mAnimation;
    const int32_t frame = shown->GetFrame();
    Step(3);
    // The same object with a later frame shows that the steps past the threshold do not set the
    // graphic again.
    EXPECT_EQ(dart->mAnimation, shown);
    EXPECT_GT(shown->GetFrame(), frame) << "it plays on";
}

TEST_F(ProjectileUpdateTest, APerfectShotCarriesItsPowershotAndAResetUnpauseReturnsToTheBarrel)
{
    WeaponData* sling = VEL_NEW(WeaponData);
    sling->mName = HashGuid("Sling");
    sling->mDef.mProjectile = HashGuid("Dart");
    // The weapon is added by name below, so its record has to be in the map first.
    GameDataManager::sWeaponDataMap[sling->mName] = sling;
    mShooter->mWeapons.AddWeaponByName(sling->mName);
    Weapon* weapon = mShooter->mWeapons.GetWeapon(sling->mName);
    ASSERT_NE(weapon, nullptr);
    Record("Dart").mDef.mAttachedPowershotAnimation = AddAnimationData("Powershot").mName;
    Record("Dart").mDef.mUnpauseResetLocation = true;
    // Opens the window in which a shot counts as perfect; nothing is stepped before the shot, so
    // it is still open.
    weapon->SetPerfectChargeWindow(1.0f);
    // Fired by hand, because the Fire helper passes no weapon and this launch reads its charge.
    Projectile* dart = ProjectileManager::CreateProjectile(Record("Dart"));
    FireRequest request;
    request.OwnerId = mShooter->mId;
    ASSERT_TRUE(ProjectileManager::FireProjectile(dart, weapon, Vector2(100.0f, 500.0f), request, 0, 0, nullptr));
    EXPECT_TRUE(weapon->mWasLastFirePerfectCharge);
    ASSERT_EQ(dart->mAttachedAnimsFront.size(), 1u);
    EXPECT_EQ(dart->mAttachedAnimsFront[0]->mName, HashGuid("Powershot"));

    // Ends at once, and ending a pause is what triggers the reset of the location.
    dart->Pause(0.0f);
    // The shooter stands thousands of pixels from the launch point, so a dart found here must have
    // been moved.
    const Vector2 barrel = mShooter->GetLocation() + weapon->GetFireOffset(dart->GetAngle());
    EXPECT_NEAR(dart->GetLocation().x, barrel.x, 0.01f);
    EXPECT_NEAR(dart->GetLocation().y, barrel.y, 0.01f);
}

}  // namespace
}  // namespace vel
