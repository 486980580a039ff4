/*
 * Checks what a projectile does when it meets something: which things a blast reaches, which
 * effects pass to the victim, how defences and reflections answer, and where the impact lies. Most
 * tests place a victim 50 units along the x axis, fire at angle 0 and step until the dart has
 * arrived; the geometry tests call the projectile's methods without stepping. Results are read
 * from the recorded script damages, the effects on the unit, the hit list and the animations in
 * the world layer. These outlive a single shot, so tests that loop over cases clear what would
 * carry over.
 */
#include "Code/Combat/Projectiles/Projectile.h"

#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/ProjectileTestSupport.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"
#include "Code/Things/Units/UnitStatus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace vel
{
namespace
{

class ProjectileCollisionTest : public test::ProjectileFixture
{
protected:
    // The World manager's animations of the record on the owner.
    static int32_t EffectsOn(const char* name, const Thing* owner)
    {
        const AnimationManager& world = *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
        return static_cast<int32_t>(
            std::count_if(world.GetAnimations().begin(), world.GetAnimations().end(), [&](const Animation* animation) {
                // Both the name and the owner must match, so the same animation shown on another
                // thing is not counted.
                return animation->mName == HashGuid(name) && animation->mOwner == owner;
            }));
    }

    static EffectData OnHitEffect(const char* name)
    {
        EffectData effect;
        effect.mName = HashGuid(name);
        effect.mDef.mType = EffectType::SPEED;
        // Five seconds is meant to outlast the few steps between the hit and the check.
        effect.mDef.mDuration = 5.0f;
        return effect;
    }

    // Names keep the order of the unit's effect list, so the comparisons check the order of
    // application as well.
    static std::vector<std::string> EffectNames(const Unit& unit)
    {
        std::vector<std::string> names;
        for (const Effect* effect : unit.mStatus.mEffects)
            names.emplace_back(effect->GetName().c_str());
        return names;
    }

};

TEST_F(ProjectileCollisionTest, ABlastReachesThingsAsTheHitCentreRuleSays)
{
    ProjectileData& bomb = AddDart("Bomb");
    bomb.mDef.mSpeed = 0.0f;
    Projectile* projectile = Fire("Bomb", Vector2(1000.0f, 1000.0f), 0.0f);
    // Setting the radius directly lets IsInBlast be asked without a detonation.
    projectile->mBlastRadius = 100.0f;
    // Units are squares of 32: the outline of one whose centre lies 110 away comes within 94.
    Unit& atNinety = SpawnVictim(Vector2(1090.0f, 1000.0f));
    Unit& atFifty = SpawnVictim(Vector2(1000.0f, 1050.0f));
    Unit& beyond = SpawnVictim(Vector2(890.0f, 1000.0f));
    const struct
    {
        bool requireHitCenter;
        float band;
        bool ninety;
        bool fifty;
        // A band of 20 leaves a ring from 80 to 100: the centre at 90 is inside and the one at 50
        // is not. A band of 0 fills the disc. Without the centre rule the outline counts, so the
        // unit at 110 is reached through its edge at 94.
        bool beyond;
    } cases[] = {{true, 20.0f, true, false, false}, {true, 0.0f, true, true, false}, {false, 0.0f, true, true, true}};
    for (const auto& c : cases)
    {
        projectile->mProjectileData.mDef.mRequireHitCenter = c.requireHitCenter;
        projectile->mProjectileData.mDef.mHollowBlastRadiusBand = c.band;
        EXPECT_EQ(projectile->IsInBlast(&atNinety), c.ninety) << c.requireHitCenter << " " << c.band;
        EXPECT_EQ(projectile->IsInBlast(&atFifty), c.fifty) << c.requireHitCenter << " " << c.band;
        EXPECT_EQ(projectile->IsInBlast(&beyond), c.beyond) << c.requireHitCenter << " " << c.band;
    }
}

TEST_F(ProjectileCollisionTest, OnHitEffectsPassTheirFiltersAndCoverageLetsOnlyThoseThatIgnoreIt)
{
    Unit& victim = SpawnVictim(Vector2(200.0f, 500.0f));
    ProjectileData& stinger = AddDart("Stinger");
    // A reference into the record, so each push_back followed by a change to back() edits the
    // effect just added.
    std::vector<EffectData>& effects = stinger.mDef.mEffects;
    effects.push_back(OnHitEffect("Plain"));
    effects.push_back(OnHitEffect("Idle"));
    effects.back().mDef.mActive = false;
    effects.push_back(OnHitEffect("ForTurrets"));
    // The victim is a Turret. This filter and the next match any part of the name: "Turr" admits
    // the effect and "urre", from the middle, rejects it. mIgnoreExactName compares the whole
    // name.
    effects.back().mDef.mOnlyAffectName = HashGuid("Turr");
    effects.push_back(OnHitEffect("NotForTurrets"));
    effects.back().mDef.mIgnoreName = HashGuid("urre");
    effects.push_back(OnHitEffect("NotForExactTurrets"));
    effects.back().mDef.mIgnoreExactName = HashGuid("Turret");
    effects.push_back(OnHitEffect("AfterAnother"));
    // The victim carries no such effect, so this one is withheld.
    effects.back().mDef.mRequireExistingEffect = HashGuid("Missing");
    effects.push_back(OnHitEffect("Through"));
    effects.back().mDef.mCanAffectInvulnerable = true;

    Fire("Stinger", Vector2(150.0f, 500.0f), 0.0f);
    Step(10);
    EXPECT_EQ(EffectNames(victim), (std::vector<std::string>{"Plain", "ForTurrets", "Through"}));

    // Facing the shot with a full invulnerable arc: the hit is covered.
    victim.mStatus.ClearAllEffects();
    // Clearing leaves the removals pending; flushing them takes the first shot's effects off the
    // list before the second shot.
    victim.mStatus.FlushRemovals();
    // An arc of 7 radians exceeds a full turn of about 6.28, so it covers every direction.
    victim.mLife->mInvulnerableCoverage = 7.0f;
    victim.SetAngle(kPi);
    Fire("Stinger", Vector2(150.0f, 500.0f), 0.0f);
    Step(10);
    EXPECT_EQ(EffectNames(victim), std::vector<std::string>{"Through"});
}

TEST_F(ProjectileCollisionTest, TheVictimsEffectsAreAskedToDefendAndATriggerEffectIsConsumed)
{
    Unit& victim = SpawnVictim(Vector2(200.0f, 500.0f));
    AddAnimationData("Embers");
    ProjectileData& igniter = AddDart("Igniter");
    igniter.mDef.mCanBeReflected = true;
    igniter.mDef.mCanBeProjectileDefenseDestroyed = true;
    igniter.mDef.mTriggerEffect = HashGuid("Burn");
    igniter.mDef.mConsumeTriggerEffect = true;
    // A guard out of reach stays ready and the dart strikes, consuming the burn; one in reach
    // blocks the dart, which then strikes nothing, and waits out its cooldown.
    const struct
    {
        // A range of 0 can't reach the dart, while 500 covers its whole path of 50.
        float guardRange;
        float cooldownAfter;
        std::vector<std::string> damages;
    } cases[] = {{0.0f, 0.0f, {"10", "3"}}, {500.0f, 30.0f, {}}};
    for (const auto& c : cases)
    {
        mScripts->Clear();
        // Both effects are locals of this pass, and the unit's list points straight at them.
        Effect guard;
        guard.mData.mName = HashGuid("Guard");
        guard.mData.mDef.mType = EffectType::PROJECTILE_DEFENSE;
        guard.mData.mDef.mRange = c.guardRange;
        guard.mData.mDef.mCooldown = 30.0f;
        guard.mUnitId = victim.mId;
        Effect burn;
        burn.mData.mName = HashGuid("Burn");
        burn.mData.mDef.mType = EffectType::DAMAGE_OVER_TIME;
        burn.mData.mDef.mAmount = 3.0f;
        burn.mData.mDef.mConsumedFx = HashGuid("Embers");
        burn.mUnitId = victim.mId;
        // The list is replaced directly, without the usual application of an effect, so the unit
        // holds exactly these two.
        victim.mStatus.mEffects = {&guard, &burn};
        Fire("Igniter", Vector2(150.0f, 500.0f), 0.0f);
        Step(10);
        // A dart that strikes deals 10 and the consumed burn adds its amount of 3. A blocked dart
        // deals nothing and leaves the burn in place.
        EXPECT_EQ(burn.IsCleared(), !c.damages.empty()) << "the burn is consumed by a strike only";
        // Both lists must be emptied before the pass ends, or the unit would keep pointers to
        // destroyed locals.
        victim.mStatus.mEffects.clear();
        victim.mStatus.mPendingRemovals.clear();
        // The timer takes the full cooldown when the guard acts and stays 0 when it does not.
        EXPECT_EQ(guard.mTimer, c.cooldownAfter) << c.guardRange;
        EXPECT_EQ(HitDamages(), c.damages) << "the dart, then the consumed burn";
    }
    EXPECT_TRUE(std::any_of(victim.mAttachedAnimsFront.begin(), victim.mAttachedAnimsFront.end(),
                            [](const Animation* animation) { return animation->mName == HashGuid("Embers"); }));
}

TEST_F(ProjectileCollisionTest, AReflectionShowsItsEffectAndTheReflectorsAnimation)
{
    Unit& shield = SpawnVictim(Vector2(200.0f, 500.0f));
    // Full reflection, an arc beyond a full turn and a chance of 1 leave nothing to luck, so the
    // shot must be turned back.
    shield.mLife->mReflection = 1.0f;
    shield.mLife->mArmorCoverage = 7.0f;
    shield.mLife->GetData()->mReflectionChance = 1.0f;
    shield.mLife->GetData()->mReflectionAnimation = AddAnimationData("ShieldFlare").mName;
    Record("Mirror").mDef.mReflectFx = AddAnimationData("Sparks").mName;
    Projectile* mirror = Fire("Mirror", Vector2(150.0f, 500.0f), 0.0f);
    Step(8);
    ASSERT_TRUE(mirror->mReflected);
    // The sparks belong to the projectile, whereas the flare replaces the reflector's own
    // animation.
    EXPECT_EQ(EffectsOn("Sparks", mirror), 1);
    EXPECT_EQ(shield.GetAnimationName(), HashGuid("ShieldFlare"));
}

TEST_F(ProjectileCollisionTest, AWallBetweenTheOwnerAndTheVictimSparesItWhenTheOwnerMustSee)
{
    AddObstacleData("Wall", true, true);
    // The wall stands at the midpoint between owner (100, 100) and victim (600, 500). The dart
    // starts 50 from the victim with a clear path, so only a sight check from the owner is
    // blocked.
    Spawn("Wall", Vector2(350.0f, 300.0f));
    Unit& owner = SpawnUnitNamed("Walker", Vector2(100.0f, 100.0f));
    SpawnVictim(Vector2(600.0f, 500.0f));
    const struct
    {
        bool fromOwner;
        bool fromProjectile;
        size_t hits;
    } cases[] = {{true, false, 0u}, {false, true, 1u}, {false, false, 1u}};
    for (const auto& c : cases)
    {
        mScripts->Clear();
        Record("Dart").mDef.mImpactLineOfSightFromOwner = c.fromOwner;
        Record("Dart").mDef.mImpactLineOfSight = c.fromProjectile;
        Fire("Dart", Vector2(550.0f, 500.0f), 0.0f, &owner);
        Step(10);
        EXPECT_EQ(HitDamages().size(), c.hits) << c.fromOwner << " " << c.fromProjectile;
        // Removes what the shot left behind before the next case fires.
        mWorld->mThingManagers[1]->Clear();
    }
}

TEST_F(ProjectileCollisionTest, TheImpactPointIsWhereTheOutlinesCross)
{
    Unit& victim = SpawnVictim(Vector2(200.0f, 500.0f));
    Projectile* dart = Fire("Dart", Vector2(185.0f, 500.0f), 0.0f);
    // The dart's 8-pixel square straddles the victim's left edge at x 184.
    const Vector2 point = dart->ComputeImpactPoint(&victim);
    // The dart spans x 181 to 189 and the victim begins at 184, so the outlines cross there. No
    // step has run, so the overlap is exactly as placed.
    EXPECT_NEAR(point.x, 184.0f, 0.01f);
    EXPECT_NEAR(point.y, 500.0f, 0.01f);
    Projectile* apart = Fire("Dart", Vector2(100.0f, 500.0f), 0.0f);
    // Outlines that do not cross have no such point, and the projectile's own location is returned
    // instead.
    EXPECT_EQ(apart->ComputeImpactPoint(&victim), apart->GetLocation());
}

TEST_F(ProjectileCollisionTest, AnUnmovedBlastStrikesTheVictimsOutlineNearestItsStart)
{
    Unit& victim = SpawnVictim(Vector2(300.0f, 500.0f));
    ProjectileData& bomb = AddDart("StillBomb");
    bomb.mDef.mSpeed = 0.0f;
    bomb.mDef.mDamageRadius = 200.0f;
    Projectile* projectile = Fire("StillBomb", Vector2(200.0f, 500.0f), 0.0f);
    const Vector2 point = projectile->GetTargetLocation(&victim);
    // The victim's near edge is 300 - 16 = 284, which is expected instead of its centre.
    EXPECT_NEAR(point.x, 284.0f, 0.01f);
    EXPECT_NEAR(point.y, 500.0f, 0.01f);
}

TEST_F(ProjectileCollisionTest, ABlastHitsTheObstaclesItReachesOnceWhenTheDataAsks)
{
    AddObstacleData("Crate", false, true, 32.0f);
    // The near crate is 60 from the blast, within its radius of 100; the other is 400 away.
    const uint32_t crate = Spawn("Crate", Vector2(1060.0f, 1000.0f));
    Spawn("Crate", Vector2(1400.0f, 1000.0f));
    ProjectileData& shell = AddDart("Shell");
    shell.mDef.mSpeed = 0.0f;
    shell.mDef.mDamageRadius = 100.0f;
    shell.mDef.mBlastDuration = 0.5f;
    for (bool checksObstacles : {false, true})
    {
        shell.mDef.mCheckObstacleImpactOnDetonation = checksObstacles;
        Projectile* projectile = Fire("Shell", Vector2(1000.0f, 1000.0f), 0.0f);
        projectile->Detonate();
        // The blast is applied at the detonation and updated once more, so a missing check for
        // repeats would list the crate twice.
        projectile->UpdateBlast(kStep);
        if (!checksObstacles)
        {
            EXPECT_TRUE(projectile->mHitThings.empty());
            continue;
        }
        EXPECT_EQ(projectile->mHitThings, (std::vector<uint32_t>{ObstacleOf(crate).mEntity.ToWord()}))
            << "the near crate once, the far one not at all";
    }
}

TEST_F(ProjectileCollisionTest, AJumpTakesTheJumpScale)
{
    SpawnVictim(Vector2(200.0f, 500.0f));
    // The second victim gives the projectile somewhere to jump after the first hit.
    SpawnVictim(Vector2(200.0f, 700.0f));
    Record("Hopper").mDef.mJumpScaleMultiplier = 2.0f;
    Projectile* hopper = Fire("Hopper", Vector2(150.0f, 500.0f), 0.0f);
    // Read before any step, while the scale is still the original one.
    const float side = static_cast<float>(hopper->mBounds.width);
    Step(10);
    // No jumps left shows that the jump took place; without it the scale checks would say nothing.
    ASSERT_EQ(hopper->mJumpsRemaining, 0);
    EXPECT_FLOAT_EQ(hopper->mBody->GetScale(), 2.0f);
    EXPECT_NEAR(static_cast<float>(hopper->mBounds.width), 2.0f * side, 1.0f) << "the outline grew with it";
}

TEST_F(ProjectileCollisionTest, AHitShowsTheImpactAndInflictedDamageEffectsUnlessTheVictimIsSilent)
{
    Unit& victim = SpawnVictim(Vector2(200.0f, 500.0f));
    Record("Dart").mDef.mImpactFx = AddAnimationData("Spark").mName;
    Record("Dart").mDef.mInflictedDamageFx = AddAnimationData("Gore").mName;
    for (bool silent : {false, true})
    {
        // Emptying the layer makes the counts below belong to this shot alone.
        AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)]->Clear();
        victim.mLife->GetData()->mSilentImpact = silent;
        Fire("Dart", Vector2(150.0f, 500.0f), 0.0f);
        Step(10);
        // Silence suppresses the impact effect but not the one for inflicted damage, and both are
        // attached to the victim.
        EXPECT_EQ(EffectsOn("Spark", &victim), silent ? 0 : 1) << silent;
        EXPECT_EQ(EffectsOn("Gore", &victim), 1) << silent;
    }
}

// The obstacles keep their map things until the world is torn down.
class ProjectileReactionTest : public test::ProjectileFixture
{
protected:
    // Obstacles are given pointers to these elements. A deque does not move its elements when one
    // is appended at the end, as a vector might.
    std::deque<MapThing> mMapThings;
};

TEST_F(ProjectileReactionTest, AnOwnedProjectileSetsOffTheMovementReactionsItPassesOver)
{
    AddObstacleData("Grass", false, false, 16.0f);
    MapThing& mapThing =
        mMapThings.emplace_back(GameDataType::Obstacle, HashGuid("Grass"), Vector2(200.0f, 500.0f), kGroup, 500);
    mapThing.mDef.mAllowMovementReaction = true;
    uint32_t grass = 0;
    mObstacles->CreateFromMapThing(grass, &mapThing, false);
    GridManager::Update();
    const struct
    {
        bool checkObstacles;
        float damageRadius;
        bool owned;
        // A reaction needs all three: the obstacle check on, no damage radius, and an owner. The
        // last three rows each break one of them.
        bool reacts;
    } cases[] = {
        {true, 0.0f, true, true}, {false, 0.0f, true, false}, {true, 50.0f, true, false}, {true, 0.0f, false, false}};
    for (const auto& c : cases)
    {
        // The count keeps growing over the cases, so each is judged by its increase. The old count
        // is also the index of the first new reaction, which is looked up below.
        const uint64_t before = mObstacles->GetMovementReactionCount();
        Record("Dart").mDef.mCheckObstacleImpact = c.checkObstacles;
        Record("Dart").mDef.mDamageRadius = c.damageRadius;
        Fire("Dart", Vector2(150.0f, 500.0f), 0.0f, c.owned ? mShooter : nullptr);
        Step(8);
        EXPECT_EQ(mObstacles->GetMovementReactionCount() > before, c.reacts)
            << c.checkObstacles << " " << c.damageRadius;
        if (c.reacts)
        {
            EXPECT_EQ(mObstacles->GetMovementReactions()[before], grass);
        }
        mWorld->mThingManagers[1]->Clear();
    }
}

}  // namespace
}  // namespace vel
