/*
 * Sends hits into a unit's life component and checks the returned damage, the script trigger
 * raised, the sounds and sparks made and the counters kept. The fixture puts a victim, an attacker
 * and two projectiles on one line and attaches a recorder that catches the hit and block triggers.
 * A typical test changes coverage, projectile data or status effects, strikes through the shared
 * HitFrom helper, then compares the result with the last recorded trigger. Hit counters, the unit
 * map, the audio channels and the effect cap are global state, so teardown has to put back what
 * the tests change there.
 */
#include "Code/Audio/AudioChannel.h"
#include "Code/Audio/AudioManagerTestSupport.h"
#include "Code/Combat/Effects/Effect.h"
#include "Code/Combat/Projectiles/ArcProjectile.h"
#include "Code/Combat/Projectiles/Projectile.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/ECS/ComponentValues.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Helpers/MathHelpers.h"
#include "Code/Helpers/RandomNumberGenerator.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "Code/Helpers/Value.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Components/LifeComponent.h"
#include "Code/Things/Systems/LifeSystem.h"
#include "Code/Things/ThingTestSupport.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManagerState.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/TriggerRecorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// A unit victim at (0, 0) facing angle 0, hit by projectiles fired from (100, 0) by an attacker at
// (200, 0). A hit "from the front" has impact angle π: it travels toward angle π, so it comes from
// direction 2π, straight ahead.
class LifeComponentTest : public test::ThingFixture
{
protected:
    void SetUp() override
    {
        test::ThingFixture::SetUp();
        MakeLive(mVictim, 1);
        MakeLive(mAttacker, 2);
        MakeLive(mProjectile, 3);
        MakeLive(mArc, 4);
        // The projectiles' owner is found among the units by its id.
        ALL_UNITS[mAttacker.mId] = &mAttacker;
        mAttacker.SetLocation(Vector2(200.0f, 0.0f));
        for (Projectile* projectile : {static_cast<Projectile*>(&mProjectile), static_cast<Projectile*>(&mArc)})
        {
            // Both projectiles were fired from (100, 0) and now stand at (10, 0), which is also
            // the default impact point of HitFrom.
            projectile->mOwnerId = mAttacker.mId;
            projectile->mSpawnLocation = Vector2(100.0f, 0.0f);
            projectile->SetLocation(Vector2(10.0f, 0.0f));
        }
        mAudio.StartReady();
        mLifeData.mHitSound = SoundCue(nullptr, HashGuid::Intern("/SFX/Door/Open"));
        mLifeData.mHitFx = AddAnimationRecord("HitSpark").mName;
        mVictim.mLife = VEL_NEW(LifeComponent, &mVictim);
        mVictim.AddComponent(mVictim.mLife);
        mLife = mVictim.mLife;
        mLife->Init(&mLifeData);
        // Set after Init and still effective, because the component keeps a pointer to mLifeData
        // and not a copy. Tests rely on this when they change the data between hits.
        mLifeData.mTriggerOnHit = true;
        mScripts = std::make_unique<test::TriggerRecorder>(
            std::initializer_list<Trigger>{Trigger::OnHit, Trigger::OnProjectileBlock});
        // Both units need a script table, since triggers pass attacker and victim to scripts as
        // tables.
        mScripts->AttachTable(mVictim);
        mScripts->AttachTable(mAttacker);
    }

    void TearDown() override
    {
        // The global map must lose its pointer before the attacker is destroyed below.
        ALL_UNITS.erase(mAttacker.mId);
        // The tables are let go while the recorder that attached them still exists.
        mVictim.mScriptTable.Release();
        mAttacker.mScriptTable.Release();
        mScripts.reset();
        ConfigOptions::VfxManagerCapMultiplier = 4.0f;
        // These counters are static and would otherwise carry one test's hits and effects into the
        // next.
        LifeComponent::sHitFrame = LifeComponent::sHitsThisFrame = LifeComponent::sMaxHitsPerFrame = 0;
        LifeComponent::sHitFxFrame = LifeComponent::sHitFxThisFrame = 0;
        // The effects were locals of the test body and are gone by now. Their pointers are dropped
        // unread, so the units' destructors cannot follow them.
        mVictim.mStatus.mEffects.clear();
        mAttacker.mStatus.mEffects.clear();
        // Destroys the units and projectiles while the base fixture's world is still up. The
        // references to them are dead from here on.
        mOwnedThings.reset();
        test::ThingFixture::TearDown();
    }

    // The default impact lies off the victim's own location on purpose: a hit at exactly (0, 0)
    // falls outside the coverage and armour arcs whatever its angle.
    HitResult HitFrom(float impactAngle, float damage = 10.0f, Projectile* projectile = nullptr,
                      Vector2 impact = Vector2(10.0f, 0.0f), bool vulnerabilityFlag = false, Weapon* weapon = nullptr)
    {
        return mLife->Hit(damage, &mAttacker, vulnerabilityFlag, weapon, projectile, nullptr, 0, impact, 0.0f,
                          impactAngle);
    }

    // The cues of the live channels, in the order they started.
    // The cues playing besides the mixing control.
    static std::vector<std::string> Sounds()
    {
        std::vector<std::string> cues;
        for (const AudioChannel* channel : AudioManager::mChannels)
        {
            if (channel->mId != AudioManager::GetMixingChannelId())
                cues.push_back(channel->mCue.mName.c_str());
        }
        return cues;
    }

    std::vector<test::TriggerCall> Triggers() const { return mScripts->Calls(); }

    test::TriggerCall LastHit() const
    {
        // Without a recorded call an empty one is returned, so a trigger that never came fails as
        // a mismatch instead of reading the back of an empty vector. Blocks count as well as hits.
        const std::vector<test::TriggerCall> calls = Triggers();
        return calls.empty() ? test::TriggerCall() : calls.back();
    }

    test::AudioSession mAudio;

    // Held on the heap as one group so that TearDown can destroy them at a chosen moment, before
    // the world goes; plain members would live until after it.
    struct Things
    {
        Unit mVictim;
        Unit mAttacker;
        Projectile mProjectile;
        ArcProjectile mArc;
    };
    // Must stay above the references below: members are initialized in order of declaration, and
    // the references bind into this object.
    std::unique_ptr<Things> mOwnedThings = std::make_unique<Things>();
    Unit& mVictim = mOwnedThings->mVictim;
    Unit& mAttacker = mOwnedThings->mAttacker;
    Projectile& mProjectile = mOwnedThings->mProjectile;
    ArcProjectile& mArc = mOwnedThings->mArc;
    // The data of the plain projectile alone; the arc projectile has its own, reached through
    // mArc.
    ProjectileData& mProjectileData = mProjectile.mProjectileData;
    // The life component points at this. As a member it outlives the units, which go in TearDown.
    LifeData mLifeData;
    LifeComponent* mLife = nullptr;
    std::unique_ptr<test::TriggerRecorder> mScripts;
};

TEST_F(LifeComponentTest, CoverageBlocksProjectilesWithinItsArcOnly)
{
    // The coverage is the full width of the arc, centred on the facing, so π/2 reaches π/4 to
    // either side. The edge cases below sit 0.01 radians within and beyond that limit.
    mLife->mInvulnerableCoverage = kPi / 2.0f;
    struct Case
    {
        const char* name;
        float impactAngle;
        Vector2 impact;
        bool ignoreCoverage;
        bool blocked;
    };
    const Case cases[] = {
        {"from the front", kPi, Vector2(10.0f, 0.0f), false, true},
        {"just inside the arc's edge", kPi + kPi / 4.0f - 0.01f, Vector2(10.0f, 0.0f), false, true},
        {"just outside the arc's edge", kPi + kPi / 4.0f + 0.01f, Vector2(10.0f, 0.0f), false, false},
        {"from behind", 0.0f, Vector2(10.0f, 0.0f), false, false},
        {"striking the victim's own location", kPi, Vector2(), false, false},
        {"a projectile that ignores coverage", kPi, Vector2(10.0f, 0.0f), true, false},
    };
    for (const Case& c : cases)
    {
        // The recorder gathers calls across hits; clearing it lets a case demand exactly one
        // trigger of its own.
        mScripts->Clear();
        mProjectileData.mDef.mIgnoreCoverageAngles = c.ignoreCoverage;
        const HitResult result = HitFrom(c.impactAngle, 10.0f, &mProjectile, c.impact);
        ASSERT_EQ(Triggers().size(), 1u) << c.name;
        if (c.blocked)
        {
            EXPECT_EQ(result.mDamage, 0.0f) << c.name;
            // A block sets the multiplier to 0 as well, which sets it apart from a hit that merely
            // had no damage and keeps 1.
            EXPECT_EQ(result.mDamageMultiplier, 0.0f) << c.name;
            EXPECT_EQ(Triggers()[0].mTrigger, "OnProjectileBlock") << c.name;
        }
        else
        {
            EXPECT_EQ(result.mDamage, 10.0f) << c.name;
            EXPECT_EQ(Triggers()[0].mTrigger, "OnHit") << c.name;
        }
    }
}

TEST_F(LifeComponentTest, BlockNamesTheCoveringEffectOrTheWeapon)
{
    mLife->mInvulnerableCoverage = kPi / 2.0f;
    GunWeapon gun;
    gun.GetWeaponData().mName = HashGuid::Intern("Rifle");
    HitFrom(kPi, 10.0f, &mProjectile, Vector2(10.0f, 0.0f), false, &gun);

    Effect shield;
    shield.mData.mName = HashGuid::Intern("ShieldUp");
    shield.mData.mDef.mType = EffectType::INVULNERABLE;
    shield.mData.mDef.mAngleCoverage = kPi / 2.0f;
    mVictim.mStatus.mEffects.push_back(&shield);
    HitFrom(kPi, 10.0f, &mProjectile, Vector2(10.0f, 0.0f), false, &gun);

    // Once the effect is in force its name replaces the weapon's, although the life's own coverage
    // still applies, and the angle is given as 0 instead of 180. The distance runs from the
    // attacker to the victim's location, 200 * 200 = 40000, not to the impact point as in the hit
    // trigger.
    EXPECT_EQ(mScripts->Texts(),
              (std::vector<std::string>{"OnProjectileBlock Attacker=table Blocker=table BlockingProjectileName= "
                                        "DistanceSquared=40000 ImpactAngle=180 ProjectileX=10 ProjectileY=0 "
                                        "WeaponName=Rifle",
                                        "OnProjectileBlock Attacker=table Blocker=table BlockingProjectileName= "
                                        "DistanceSquared=40000 ImpactAngle=0 ProjectileX=10 ProjectileY=0 "
                                        "WeaponName=ShieldUp"}));
}

TEST_F(LifeComponentTest, SweepingProjectilesStrikeFromTheSideTheySweepToward)
{
    // A quarter-circle arc facing 0: a sweep from the front is blocked only when the side offset
    // does not turn it away.
    mLife->mInvulnerableCoverage = kPi / 2.0f;
    // Sweeping from 0 to 1 shifts the angle used for coverage by more than the arc's half-width of
    // π/4, so a frontal hit gets through. The flag set further down drops the shift, and the same
    // hit is blocked.
    mArc.mProjectileData.mDef.mArcStart = 0.0f;
    mArc.mProjectileData.mDef.mArcEnd = 1.0f;
    HitFrom(kPi, 10.0f, &mArc);
    EXPECT_EQ(LastHit().mTrigger, "OnHit");

    mArc.mProjectileData.mDef.mIgnoreCoverageAngleAdjustment = true;
    HitFrom(kPi, 10.0f, &mArc);
    EXPECT_EQ(LastHit().mTrigger, "OnProjectileBlock");
}

TEST_F(LifeComponentTest, DamageRoundsHalvesAwayFromZeroOrDownOnRequest)
{
    struct Case
    {
        float damage;
        float bonus;
        bool roundDown;
        float expected;
    };
    // The bonus is added before rounding: 2 + 0.6 = 2.6 gives 3, while 2 + 0.9 rounded down gives
    // 2. The pair 2.5 and 3.5 tells this rounding from rounding to even, which would turn 2.5 into
    // 2.
    const Case cases[] = {
        {2.5f, 0.0f, false, 3.0f}, {2.5f, 0.0f, true, 2.0f}, {3.5f, 0.0f, false, 4.0f},
        {2.0f, 0.4f, false, 2.0f}, {2.0f, 0.6f, false, 3.0f}, {2.0f, 0.9f, true, 2.0f},
    };
    for (const Case& c : cases)
    {
        mProjectile.mProjectileData.mDef.mDamageAddition = c.bonus;
        mProjectileData.mDef.mRoundDamageDown = c.roundDown;
        const HitResult result = HitFrom(0.0f, c.damage, &mProjectile);
        EXPECT_EQ(result.mDamage, c.expected) << c.damage << " + " << c.bonus;
        EXPECT_EQ(result.mDamageMultiplier, 1.0f);
    }
}

TEST_F(LifeComponentTest, HitsWithoutDamageNeedTheDataOrTheProjectileToAllowThem)
{
    // With neither permission set, a hit of no damage is dropped early: no trigger, and the
    // multiplier stays at 1.
    const HitResult ignored = HitFrom(0.0f, 0.0f, &mProjectile);
    EXPECT_EQ(ignored.mDamage, 0.0f);
    EXPECT_EQ(ignored.mDamageMultiplier, 1.0f);
    EXPECT_TRUE(Triggers().empty());

    mProjectileData.mDef.mCanHitWithoutDamage = true;
    HitFrom(0.0f, 0.0f, &mProjectile);
    // Taken back first, so that the second hit gets through on the life data's permission alone.
    mProjectileData.mDef.mCanHitWithoutDamage = false;
    mLifeData.mAlwaysTakeHitsWithoutDamage = true;
    HitFrom(0.0f, 0.0f, &mProjectile);
    ASSERT_EQ(Triggers().size(), 2u);
    EXPECT_EQ(Triggers()[0].Field("DamageAmount"), "0");
    // No damage, no hit sound.
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(LifeComponentTest, ArmourCoversItsArcAroundTheFacing)
{
    // A coverage of π is the front half: up to π/2 on either side of the facing.
    mLife->mArmorCoverage = kPi;
    struct Case
    {
        const char* name;
        float impactAngle;
        Vector2 impact;
        bool withProjectile;
        bool armor;
        bool vulnerability;
    };
    const Case cases[] = {
        {"from the front", kPi, Vector2(10.0f, 0.0f), true, true, false},
        {"from behind", 0.0f, Vector2(10.0f, 0.0f), true, false, true},
        {"at the victim's location", kPi, Vector2(), true, false, true},
        {"without a projectile", kPi, Vector2(10.0f, 0.0f), false, false, false},
    };
    for (const Case& c : cases)
    {
        // The vulnerability flag is passed as true in all of these cases, so the result shows when
        // it counts: a projectile that misses the armour arc strikes the vulnerability, one that
        // meets the arc does not, and without a projectile neither is set.
        const HitResult result =
            HitFrom(c.impactAngle, 10.0f, c.withProjectile ? &mProjectile : nullptr, c.impact, true);
        EXPECT_EQ(result.mHitArmor != 0, c.armor) << c.name;
        EXPECT_EQ(result.mHitVulnerability != 0, c.vulnerability) << c.name;
        // A false flag reads back from the trigger as empty text, not as "false".
        EXPECT_EQ(LastHit().Field("HitArmor"), c.armor ? "true" : "") << c.name;
    }

    // The full circle is the default and means there is no arc to judge: neither armour nor
    // vulnerability is reported, even from straight ahead.
    mLife->mArmorCoverage = LifeComponent::kFullCircle;
    const HitResult full = HitFrom(kPi, 10.0f, &mProjectile, Vector2(10.0f, 0.0f), true);
    EXPECT_EQ(full.mHitArmor, 0);
    EXPECT_EQ(full.mHitVulnerability, 0);
}

TEST_F(LifeComponentTest, OnlyTheFirstHitOfAGunVolleyDealsDamage)
{
    GunWeapon gun;
    gun.GetWeaponData().mName = HashGuid::Intern("Rifle");
    mProjectile.mVolley = 5;
    HitFrom(0.0f, 10.0f, &mProjectile, Vector2(10.0f, 0.0f), false, &gun);
    // Same gun and same volley as the hit before: the trigger still fires, but without the mark
    // for dealing damage. The new volley number after it earns the mark again.
    HitFrom(0.0f, 10.0f, &mProjectile, Vector2(10.0f, 0.0f), false, &gun);
    mProjectile.mVolley = 6;
    HitFrom(0.0f, 10.0f, &mProjectile, Vector2(10.0f, 0.0f), false, &gun);
    ASSERT_EQ(Triggers().size(), 3u);
    EXPECT_EQ(Triggers()[0].Field("DealsDamageOrControlEffect"), "true");
    EXPECT_EQ(Triggers()[1].Field("DealsDamageOrControlEffect"), "");
    EXPECT_EQ(Triggers()[2].Field("DealsDamageOrControlEffect"), "true");
    EXPECT_EQ(Triggers()[0].Field("SourceWeapon"), "Rifle");

    // Weapons whose data treats every projectile as its own volley, and projectiles of no volley,
    // always deal damage.
    gun.GetWeaponData().mDef.mTreatProjectilesAsUniqueVolleys = true;
    // Volley 6 has already struck, so by the normal rule this hit would deal nothing; the weapon's
    // setting overrides that. The -1 further down stands for no volley and is never matched with
    // an earlier hit.
    mProjectile.mVolley = 6;
    HitFrom(0.0f, 10.0f, &mProjectile, Vector2(10.0f, 0.0f), false, &gun);
    gun.GetWeaponData().mDef.mTreatProjectilesAsUniqueVolleys = false;
    mProjectile.mVolley = -1;
    HitFrom(0.0f, 10.0f, &mProjectile, Vector2(10.0f, 0.0f), false, &gun);
    EXPECT_EQ(Triggers()[3].Field("DealsDamageOrControlEffect"), "true");
    EXPECT_EQ(Triggers()[4].Field("DealsDamageOrControlEffect"), "true");
}

TEST_F(LifeComponentTest, TheHitTriggerCarriesDistanceInvulnerabilityAndTheSound)
{
    HitFrom(0.0f, 10.0f, &mProjectile);
    test::TriggerCall hit = LastHit();
    EXPECT_EQ(hit.Field("DistanceSquared"), "36100");  // attacker (200, 0) to impact (10, 0)
    EXPECT_EQ(hit.Field("IsInvulnerable"), "");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"/SFX/Door/Open"}));

    // Removes the first hit's sound, so the check below sees what the invulnerable hit adds.
    AudioManager::ResetAll();
    mLife->SetInvulnerable();
    HitFrom(0.0f, 10.0f, nullptr, Vector2());
    hit = LastHit();
    // This hit has no projectile and a zero impact point, and reports -1, a value no squared
    // distance can take.
    EXPECT_EQ(hit.Field("DistanceSquared"), "-1");
    EXPECT_EQ(hit.Field("IsInvulnerable"), "true");
    EXPECT_TRUE(Sounds().empty());

    // Within coverage the trigger says so, and an invulnerable victim's coverage blocks nothing.
    mLife->mInvulnerableCoverage = kPi / 2.0f;
    // The same frontal hit would be blocked on a vulnerable victim. Here it stays an OnHit, and
    // the coverage shows up as a field of the trigger.
    HitFrom(kPi, 10.0f, &mProjectile);
    hit = LastHit();
    EXPECT_EQ(hit.mTrigger, "OnHit");
    EXPECT_EQ(hit.Field("InvulnerableFromCoverage"), "true");
}

TEST_F(LifeComponentTest, HitsAreCountedPerWorldFrame)
{
    // Three hits in frame 5 and one in frame 6: the count for the frame starts over at 1, while
    // the highest count stays at 3.
    mWorld->mFrameCount = 5;
    for (int i = 0; i < 3; ++i)
        HitFrom(0.0f);
    ++mWorld->mFrameCount;
    HitFrom(0.0f);
    EXPECT_EQ(LifeComponent::sHitFrame, 6);
    EXPECT_EQ(LifeComponent::sHitsThisFrame, 1);
    EXPECT_EQ(LifeComponent::sMaxHitsPerFrame, 3);
}

TEST_F(LifeComponentTest, DodgeRollsFollowTheUnitAndTheAttackerEffects)
{
    // Fixes the random sequence so that runs repeat; the chances used here are 0 or 1 in total, so
    // no result hangs on a particular roll.
    RandomNumberGenerator::SeedThread(7);
    EXPECT_FALSE(mLife->RollDodge(&mProjectile));  // no chance at all
    mLife->mDodgeChance = 1.0f;
    EXPECT_TRUE(mLife->RollDodge(&mProjectile));
    EXPECT_TRUE(mLife->RollDodge(nullptr));

    // The projectile's flag wins even against a dodge chance of 1.
    mProjectileData.mDef.mIgnoreDodge = true;
    EXPECT_FALSE(mLife->RollDodge(&mProjectile));
    mProjectileData.mDef.mIgnoreDodge = false;

    // The attacker's miss chance counts once per stack.
    mLife->mDodgeChance = 0.0f;
    Effect blur;
    blur.mData.mDef.mMissChance = 0.5f;
    // One extra stack makes two in all: 2 * 0.5 = 1, a certain miss. The effect sits on the
    // attacker, whom the life finds through the projectile's owner id.
    blur.mExtraStacks = 1;
    mAttacker.mStatus.mEffects.push_back(&blur);
    EXPECT_TRUE(mLife->RollDodge(&mProjectile));

    // Only units dodge.
    Thing crate;
    LifeComponent crateLife(&crate);
    // A chance of 1 would dodge for certain on a unit, so a false here can come only from the
    // owner being a plain thing.
    crateLife.mDodgeChance = 1.0f;
    EXPECT_FALSE(crateLife.RollDodge(&mProjectile));
}

TEST_F(LifeComponentTest, HitEffectsStayWithinTheFrameCap)
{
    ConfigOptions::VfxManagerCapMultiplier = 1.0f;
    // More calls than one frame allows: with the multiplier at 1, 14 of the 20 make an effect.
    for (int i = 0; i < 20; ++i)
        mLife->PlayHitFx(5.0f, &mProjectile, Vector2(3.0f, 4.0f), 12.0f, 0.5f);
    const AnimationManager& world = *AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    EXPECT_EQ(world.GetAnimationCount(), 14u);
    // Every effect asks for its sound; the audio's cap of sounds started in one step holds the rest.
    EXPECT_EQ(Sounds().size(), static_cast<size_t>(ConfigOptions::SfxFrameCap));
    const Animation& effect = *world.GetAnimations().front();
    EXPECT_EQ(effect.mName, HashGuid::Intern("HitSpark"));
    EXPECT_EQ(effect.mZLocation, 12.0f);
    // The spark is turned half a circle from the angle passed in, so it faces back against the
    // hit.
    EXPECT_FLOAT_EQ(effect.mBody.GetAngle(), 0.5f + kPi);
    // Effects run on world time alone, whatever slows the victim.
    const void* fraction =
        EntityManager::ForEntity(effect.mEntity)->GetComponent(effect.mEntity, ComponentManager::TimeModifierFraction, nullptr);
    ASSERT_NE(fraction, nullptr);
    // A fraction of 0 leaves no part of the victim's time modifier in the effect's own time.
    EXPECT_EQ(LoadComponentValue<TimeModifierFraction>(fraction), 0.0f);
    EXPECT_EQ(effect.mOwner, &mVictim);

    // A new world frame has a fresh count; suppressed effects and harmless hits make nothing.
    ++mWorld->mFrameCount;
    mLife->PlayHitFx(5.0f, &mProjectile, Vector2(), 0.0f, 0.0f);
    mProjectileData.mDef.mSilentImpactOnInvulnerable = true;
    mLife->PlayHitFx(5.0f, &mProjectile, Vector2(), 0.0f, 0.0f);
    mProjectileData.mDef.mSilentImpactOnInvulnerable = false;
    mLife->PlayHitFx(0.0f, &mProjectile, Vector2(), 0.0f, 0.0f);
    // The fresh frame lets one effect through, 14 + 1 = 15. The second call is silenced by the
    // projectile's flag and the third has no damage, so neither adds to the count.
    EXPECT_EQ(world.GetAnimationCount(), 15u);
}

TEST_F(LifeComponentTest, PropertiesByName)
{
    struct Case
    {
        const char* name;
        TypeId type;
        void* address;
    };
    // The address must be that of the component's own field, since a write by name goes straight
    // through it. Names are case-sensitive, so "reflection" finds nothing, and neither does
    // "HitSound", which belongs to the life data. An unknown name gives type None and a null
    // address.
    const Case cases[] = {
        {"Targetable", TypeId::Bool, &mLife->mTargetable},
        {"IsInvulnerable", TypeId::Bool, &mLife->mIsInvulnerable},
        {"ConsecutiveHits", TypeId::Int32, &mLife->mConsecutiveHits},
        {"InvulnerableCoverage", TypeId::Float, &mLife->mInvulnerableCoverage},
        {"DodgeChance", TypeId::Float, &mLife->mDodgeChance},
        {"ArmorCoverage", TypeId::Float, &mLife->mArmorCoverage},
        {"ConsecutiveHitWindow", TypeId::Float, &mLife->mConsecutiveHitWindow},
        {"Reflection", TypeId::Float, &mLife->mReflection},
        {"reflection", TypeId::None, nullptr},
        {"HitSound", TypeId::None, nullptr},
    };
    for (const Case& c : cases)
    {
        const PropertyInfo info = mLife->GetLifeProperty(c.name);
        EXPECT_EQ(info.mType, c.type) << c.name;
        EXPECT_EQ(info.mAddress, c.address) << c.name;
    }

    // Add works on the present value, 0 + 0.25; Absolute replaces it.
    mLife->SetLifeProperty("DodgeChance", Value(0.25f), ValueChangeType::Add);
    mLife->SetLifeProperty("ConsecutiveHits", Value(3), ValueChangeType::Absolute);
    EXPECT_EQ(mLife->mDodgeChance, 0.25f);
    EXPECT_EQ(mLife->mConsecutiveHits, 3);

    test::AssertRecorder asserts;
    // An unknown name is reported and the armour coverage keeps its default.
    mLife->SetLifeProperty("Armour", Value(1.0f), ValueChangeType::Absolute);
    EXPECT_TRUE(asserts.Saw("Property does not exist: Armour"));
    EXPECT_EQ(mLife->mArmorCoverage, LifeComponent::kFullCircle);
}

TEST_F(LifeComponentTest, DataValuesTakeTheRegistryDefaultByName)
{
    UnitData* registered = VEL_NEW(UnitData);
    registered->mName = HashGuid::Intern("LifeTestGrunt");
    registered->mDef.mLife->mReflection = 0.75f;
    GameDataManager::sUnitDataMap[registered->mName] = registered;
    // The default is looked up by name, so the victim and its unit data both take the name of the
    // registered record.
    mVictim.mName = registered->mName;
    mVictim.mUnitData->mName = registered->mName;

    // Writes into the shared life data and not into the component's own mReflection.
    mLife->SetLifeDataValue("Reflection", Value(2.0f), ValueChangeType::Absolute);
    EXPECT_EQ(mLifeData.mReflection, 2.0f);
    // The text "default" is not a number to store: it fetches the field of the same name from the
    // registered record, here 0.75.
    mLife->SetLifeDataValue("Reflection", Value("default"), ValueChangeType::Absolute);
    EXPECT_EQ(mLifeData.mReflection, 0.75f);

    // Out of the map before it is deleted, so the registry never holds a dead pointer.
    GameDataManager::sUnitDataMap.erase(registered->mName);
    VEL_DELETE(registered);
}

TEST_F(LifeComponentTest, ReflectionAddsTheUnitsEffects)
{
    mLife->mReflection = 0.5f;
    Effect mirror;
    mirror.mData.mDef.mReflectAddition = 0.25f;
    mVictim.mStatus.mEffects.push_back(&mirror);
    // The component's own share plus the sum from the effects: 0.5 + 0.25.
    EXPECT_EQ(mLife->GetReflection(), 0.75f);
}

TEST_F(LifeComponentTest, ResetKeepsTheCountersAndClearsTheRest)
{
    mLife->mConsecutiveHits = 4;
    mLife->mArmorCoverage = 1.0f;
    mLife->SetInvulnerable();
    mLife->mTargetable = false;
    mLife->Reset();
    // Reset also lets go of the data, so the life needs Init again before it has any.
    EXPECT_EQ(mLife->GetData(), nullptr);
    EXPECT_FALSE(mLife->mIsInvulnerable);
    EXPECT_TRUE(mLife->mTargetable);
    EXPECT_EQ(mLife->mArmorCoverage, LifeComponent::kFullCircle);
    EXPECT_EQ(mLife->mConsecutiveHits, 4);
}

TEST_F(LifeComponentTest, TheSystemClearsConsecutiveHitsWhenTheWindowRunsOut)
{
    LifeSystem system;
    EXPECT_FALSE(system.ShouldAdd(&mVictim));
    mLife->mConsecutiveHits = 3;
    mLife->mConsecutiveHitWindow = 0.25f;
    EXPECT_TRUE(system.ShouldAdd(&mVictim));
    // The window of 0.25 s runs down by 0.1 a step: 0.15, then 0.05, both still open. The third
    // step goes past zero, clears the count and returns false, as the thing no longer needs
    // updating.
    EXPECT_TRUE(system.UpdateThing(&mVictim, 0.1f));
    EXPECT_TRUE(system.UpdateThing(&mVictim, 0.1f));
    EXPECT_EQ(mLife->mConsecutiveHits, 3);
    EXPECT_FALSE(system.UpdateThing(&mVictim, 0.1f));
    EXPECT_EQ(mLife->mConsecutiveHits, 0);

    test::AssertRecorder asserts;
    // The attacker was given no life component; the system reports that and declines the thing.
    EXPECT_FALSE(system.ShouldAdd(&mAttacker));
    EXPECT_TRUE(asserts.Saw("LifeComponent should not be null."));
}

}  // namespace
}  // namespace vel
