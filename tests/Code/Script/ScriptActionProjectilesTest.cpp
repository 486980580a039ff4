/*
 * Fires projectiles into a live test world, runs the script actions that select, expire, detonate,
 * scale, refresh and attach them, and checks the fields those actions leave behind. A fired
 * projectile waits until StepProjectiles makes it live; lookups by id already find it while it
 * waits, but a search without an id does not. Tests that search by name, range or weapon therefore
 * step first, and many of the others skip the step. Call builds the Lua arguments and swaps
 * placeholder words for the ids known only at run time.
 */
#include "Code/Script/ScriptAction.h"

#include "Code/Combat/Projectiles/ProjectileManager.h"
#include "Code/Combat/Weapons/GunWeapon.h"
#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Components/BodyComponent.h"

#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <map>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// An owner turret carrying a pistol and still projectiles around it (speed 0, so a step only makes
// them live): "Mine" and "Spark" of no weapon, "Tether" dying with its owner, "Bomb" with a blast.
class ScriptActionProjectilesTest : public test::WeaponFixture
{
protected:
    inline static const Vector2 kOwnerAt = Vector2(1000.0f, 1000.0f);

    void SetUp() override
    {
        // Other tests of this program may have cleaned up the world manager's systems.
        EntityManager::InitializeSystems();
        test::WeaponFixture::SetUp();
        // The records must be in the map before Record can look them up and change them below.
        for (const char* name : {"Mine", "Spark", "Tether", "Bomb"})
            AddStillProjectile(name);
        Record("Tether").mDef.mDieWithOwner = true;
        ProjectileData& bomb = Record("Bomb");
        // Later tests count on these numbers: the radius of 40 gives a glow of 80 at a multiplier
        // of 2, and the fuse of 3 is what a restarted bomb shows.
        bomb.mDef.mDamageRadius = 40.0f;
        bomb.mDef.mBlastStartRadius = 5.0f;
        bomb.mDef.mFuse = 3.0f;
        AddAnimationData("Glow");
        mOwner = &ArmedUnit({"Pistol"}, kOwnerAt);
    }

    // The new record is reachable through the data map under its name's hash, so use each name
    // once: a second record of the same name takes over the entry.
    static ProjectileData& AddStillProjectile(const char* name)
    {
        ProjectileData* record = VEL_NEW(ProjectileData);
        record->mName = HashGuid(name);
        record->GetThingData()->mDef.mSize = Vector2(8.0f, 8.0f);
        GameDataManager::sProjectileDataMap[record->mName] = record;
        return *record;
    }

    // The name must already have a record, because the result is dereferenced at once. The
    // reference is to the shared record, so a change applies to what is fired from it later.
    static ProjectileData& Record(const char* name) { return *GameDataManager::GetProjectileData(HashGuid(name)); }

    // Fires the record at the location for the owner (none for null), from the weapon when given;
    // the projectile waits for the next step to be live.
    Projectile& Fire(const char* name, Vector2 location, Thing* owner, Weapon* weapon = nullptr)
    {
        Projectile* projectile = ProjectileManager::CreateProjectile(Record(name));
        EXPECT_NE(projectile, nullptr);
        FireRequest request;
        // An owner id of -1 means that nobody owns the projectile.
        request.OwnerId = owner != nullptr ? owner->mId : -1;
        EXPECT_TRUE(ProjectileManager::FireProjectile(projectile, weapon, location, request, 0, 0, nullptr));
        return *projectile;
    }

    // Makes the fired projectiles live.
    void StepProjectiles()
    {
        // Updates one thing manager and then the grid, not the whole world, so the owner's weapons
        // do not run along. Each call advances time by kStep, which matters to tests that measure
        // an ease.
        mWorld->mThingManagers[1]->Update(kStep);
        GridManager::Update();
    }

    // Arguments of a Lua table expression whose words in `ids` stand for those ids.
    ScriptActionArgs Call(std::string expression, const std::map<std::string, int32_t>& ids = {})
    {
        // The search is case sensitive, so MINE is replaced while the name 'Mine' stays. It also
        // matches inside longer words, so a placeholder must not be part of a key or of another
        // placeholder.
        for (const auto& [word, id] : ids)
        {
            // Starting over from the front is sure to end, because the inserted number never
            // contains the word.
            for (size_t at = expression.find(word); at != std::string::npos; at = expression.find(word))
                expression.replace(at, word.size(), std::to_string(id));
        }
        // The chunk returns the table, which luaL_dostring leaves on the Lua stack for LuaTable to
        // pick up.
        EXPECT_EQ(luaL_dostring(mLua, ("return " + expression).c_str()), 0) << expression;
        return ScriptActionArgs(LuaTable(mLua));
    }

    Unit* mOwner = nullptr;
};

struct SelectionCase
{
    const char* mTable;
    std::vector<std::string> mExpired;  // of "near", "far", "tether", "spark", "bullet"
};

// Each selector is tried alone and combined. Explicit projectile ids override the name filter,
// ExcludeNames takes matches away, and an owner's Id alone selects nothing.
TEST_F(ScriptActionProjectilesTest, ExpireProjectilesSelectsByNameRangeOwnerAndExclusion)
{
    Weapon& pistol = WeaponOf(*mOwner, "Pistol");
    // The distances decide the range cases: near is 50 and spark 20 from the owner, inside the
    // range of 100, while far, tether and bullet are 600 or more away. Spark has no owner, which
    // shows that a range picks by distance and not by ownership.
    const std::map<std::string, Projectile*> projectiles = {
        {"near", &Fire("Mine", kOwnerAt + Vector2(50.0f, 0.0f), mOwner)},
        {"far", &Fire("Mine", kOwnerAt + Vector2(600.0f, 0.0f), mOwner)},
        {"tether", &Fire("Tether", kOwnerAt + Vector2(600.0f, 100.0f), mOwner)},
        {"spark", &Fire("Spark", kOwnerAt + Vector2(0.0f, 20.0f), nullptr)},
        {"bullet", &Fire("Bullet", kOwnerAt + Vector2(900.0f, 0.0f), mOwner, &pistol)},
    };
    StepProjectiles();
    const std::map<std::string, int32_t> ids = {
        {"OWNER", mOwner->mId}, {"NEAR", projectiles.at("near")->mId}, {"SPARK", projectiles.at("spark")->mId}};

    // DieWithOwner finds the tether about 608 pixels away because that case sets no range. The id
    // 424242 belongs to no projectile and is passed over without spoiling the rest of its list.
    const SelectionCase cases[] = {
        {"{ Names = { 'Mine' } }", {"near", "far"}},  // no group of that name: no owners
        {"{ Id = OWNER }", {}},
        {"{ Id = OWNER, Range = 100 }", {"near", "spark"}},
        {"{ Id = OWNER, DieWithOwner = true }", {"tether"}},
        {"{ Id = OWNER, Range = 100, ExcludeNames = { 'Spark' } }", {"near"}},
        {"{ WeaponName = 'Pistol' }", {"bullet"}},
        {"{ WeaponName = 'Pistol', ExcludeNames = { 'Bullet' } }", {}},
        {"{ ProjectileId = NEAR, Names = { 'Spark' } }", {"near"}},
        {"{ ProjectileIds = { NEAR, SPARK, 424242 } }", {"near", "spark"}},
        {"{ ProjectileId = 424242 }", {}},
    };
    for (const SelectionCase& selection : cases)
    {
        SCOPED_TRACE(selection.mTable);
        // Expiring only raises a request and the world is not stepped between cases, so all five
        // projectiles stay and clearing the flag is enough to start over.
        for (const auto& [name, projectile] : projectiles)
            projectile->mDeathRequested = false;
        ScriptActionArgs args = Call(selection.mTable, ids);
        ScriptAction::ExpireProjectiles(args);
        std::vector<std::string> expired;
        for (const auto& [name, projectile] : projectiles)
        {
            if (projectile->mDeathRequested)
                expired.push_back(name);
        }
        std::vector<std::string> expected = selection.mExpired;
        // The map is walked in the order of its names, so the expected list is sorted to match:
        // near, far becomes far, near.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expired, expected);
    }
}

// Silent and BlockSpawns are separate marks on the projectile that stay off unless asked for. Both
// projectiles are still waiting to go live, which does not hinder a lookup by id.
TEST_F(ScriptActionProjectilesTest, ExpiringSilentlyAndBlockingSpawnsMarksTheProjectile)
{
    Projectile& mine = Fire("Mine", kOwnerAt, mOwner);
    Projectile& spark = Fire("Spark", kOwnerAt, mOwner);
    ScriptActionArgs loud = Call("{ ProjectileId = MINE }", {{"MINE", mine.mId}});
    ScriptAction::ExpireProjectiles(loud);
    EXPECT_TRUE(mine.mDeathRequested);
    EXPECT_FALSE(mine.mSilent);
    EXPECT_FALSE(mine.mBlockSpawns);

    ScriptActionArgs quiet =
        Call("{ ProjectileId = SPARK, Silent = true, BlockSpawns = true }", {{"SPARK", spark.mId}});
    ScriptAction::ExpireProjectiles(quiet);
    EXPECT_TRUE(spark.mSilent);
    EXPECT_TRUE(spark.mBlockSpawns);
}

TEST_F(ScriptActionProjectilesTest, QueuedGunShotsAreCancelledUnlessTheirProjectileIsExcluded)
{
    WeaponData& burst = AddWeaponData("Burst");
    burst.mDef.mProjectile = HashGuid("Bullet");
    // Four shots 0.2 seconds apart cannot all leave in one step, so the rest wait in the gun,
    // where the action can cancel them.
    burst.mDef.mNumProjectiles = 4;
    burst.mDef.mProjectileInterval = 0.2f;
    burst.mDef.mReloadOnCreation = false;
    auto* gun = mOwner->mWeapons.AddWeaponByName(burst.mName)->cast<GunWeapon>();
    ASSERT_NE(gun, nullptr);
    // A failed ASSERT in here leaves only the lambda and not the test, so the checks after the
    // call still run.
    auto queue = [&] {
        ASSERT_TRUE(Request(*gun));
        // The cooldown is cleared by hand so that the next step can start the burst at once.
        gun->mCooldownTimeRemaining = 0.0f;
        Step(*mOwner);
        ASSERT_GT(gun->mProjectilesPerWave, 0) << "shots wait in the gun's queue";
    };
    const std::map<std::string, int32_t> ids = {{"OWNER", mOwner->mId}};

    // The gun is filled once for all three calls. The two that must not cancel come first, and the
    // one that empties the queue has to stay last.
    queue();
    ScriptActionArgs excluded = Call("{ CancelQueuedProjectilesOnId = OWNER, ExcludeNames = { 'Bullet' } }", ids);
    ScriptAction::ExpireProjectiles(excluded);
    EXPECT_GT(gun->mProjectilesPerWave, 0);

    // The queued shots are of 'Bullet', so asking for 'Mine' leaves them alone even though the
    // owner matches.
    ScriptActionArgs otherName = Call("{ CancelQueuedProjectilesOnId = OWNER, Names = { 'Mine' } }", ids);
    ScriptAction::ExpireProjectiles(otherName);
    EXPECT_GT(gun->mProjectilesPerWave, 0);

    ScriptActionArgs byWeapon = Call("{ CancelQueuedProjectilesOnId = OWNER, WeaponName = 'Burst' }", ids);
    ScriptAction::ExpireProjectiles(byWeapon);
    // Both counters must reach zero, otherwise a later wave could still fire.
    EXPECT_EQ(gun->mProjectilesPerWave, 0);
    EXPECT_EQ(gun->mWavesRemaining, 0);
}

TEST_F(ScriptActionProjectilesTest, ProjectileExistsByIdNameAndWeapon)
{
    // An empty table asks whether any projectile is live, so the same arguments give false here
    // and true after the step.
    ScriptActionArgs anything = Call("{}");
    EXPECT_FALSE(ScriptAction::ProjectileExists(anything)) << "nothing is alive yet";

    Projectile& bullet = Fire("Bullet", kOwnerAt, mOwner, &WeaponOf(*mOwner, "Pistol"));
    ScriptActionArgs pending = Call("{ Id = BULLET }", {{"BULLET", bullet.mId}});
    EXPECT_TRUE(ScriptAction::ProjectileExists(pending)) << "an id finds a projectile still waiting";
    StepProjectiles();

    // The names in a list are alternatives, and the only projectile is a 'Bullet' fired from the
    // 'Pistol', so any other name or weapon gives false.
    const std::pair<const char*, bool> cases[] = {
        {"{}", true},
        {"{ Id = 424242 }", false},
        {"{ Name = 'Bullet' }", true},
        {"{ Names = { 'Mine', 'Spark' } }", false},
        {"{ WeaponName = 'Pistol' }", true},
        {"{ WeaponName = 'Ram' }", false},
    };
    for (const auto& [table, exists] : cases)
    {
        SCOPED_TRACE(table);
        ScriptActionArgs args = Call(table);
        EXPECT_EQ(ScriptAction::ProjectileExists(args), exists);
    }
}

TEST_F(ScriptActionProjectilesTest, ArmAndDetonateSkipsArmedProjectilesAndScalesAsAsked)
{
    Projectile& first = Fire("Bomb", kOwnerAt, mOwner);
    Projectile& second = Fire("Bomb", kOwnerAt + Vector2(0.0f, 200.0f), mOwner);
    Projectile& armed = Fire("Bomb", kOwnerAt + Vector2(0.0f, 400.0f), mOwner);
    // Set by hand to stand for a bomb armed earlier. It shares the list with an unarmed one, so a
    // single call shows both outcomes.
    armed.mArmed = true;
    const std::map<std::string, int32_t> ids = {{"FIRST", first.mId}, {"SECOND", second.mId}, {"ARMED", armed.mId}};

    ScriptActionArgs listed = Call("{ Ids = { FIRST, ARMED }, BlastMultiplier = 2 }", ids);
    ScriptAction::ArmAndDetonateProjectiles(listed);
    EXPECT_TRUE(first.IsArmed());
    EXPECT_TRUE(first.mDetonated);
    EXPECT_FLOAT_EQ(first.mBlastRadiusModifier, 2.0f);
    EXPECT_FLOAT_EQ(first.mFuseRemaining, 3.0f) << "the data's fuse starts over";
    EXPECT_FALSE(armed.mDetonated);
    EXPECT_FLOAT_EQ(armed.mBlastRadiusModifier, 1.0f);

    // BlastMultiplier counts only for a list of ids. With a single Id the bomb still detonates,
    // but the 3 given here leaves the modifier at 1.
    ScriptActionArgs single = Call("{ Id = SECOND, BlastMultiplier = 3 }", ids);
    ScriptAction::ArmAndDetonateProjectiles(single);
    EXPECT_TRUE(second.mDetonated);
    EXPECT_FLOAT_EQ(second.mBlastRadiusModifier, 1.0f) << "one projectile scales its radius, not the multiplier";

    test::AssertRecorder asserts;
    // 1 / 0 is infinity in Lua, not an error. The second bomb is armed by now, so the report shows
    // that the numbers are checked even when no bomb is left to arm.
    ScriptActionArgs endless = Call("{ Id = SECOND, BlastMultiplier = 1 / 0 }", ids);
    ScriptAction::ArmAndDetonateProjectiles(endless);
    EXPECT_TRUE(asserts.Saw("ArmAndDetonateProjectiles needs finite numbers"));
}

TEST_F(ScriptActionProjectilesTest, DamageRadiusMultiplierIsSetAtOnceOrEasedAtTheStatedRate)
{
    Projectile& bomb = Fire("Bomb", kOwnerAt, mOwner);
    AnimationManager* animations = AnimationManager::sManagers[static_cast<uint32_t>(AnimationLayer::World)];
    // The glow is attached to the bomb so that the test can see attached animations follow the
    // radius: 40 * 2 = 80.
    Animation* glow = animations->CreateAnimation(HashGuid("Glow"), &bomb, bomb.GetLocation(), nullptr);
    bomb.AttachAnimationFront(glow);
    const std::map<std::string, int32_t> ids = {{"BOMB", bomb.mId}};

    ScriptActionArgs atOnce = Call("{ Id = BOMB, Duration = 0, Fraction = 2 }", ids);
    ScriptAction::SetDamageRadiusMultiplier(atOnce);
    EXPECT_FLOAT_EQ(bomb.mBlastRadiusModifier, 2.0f);
    EXPECT_FLOAT_EQ(glow->GetScaleRadius(), 80.0f) << "twice the damage radius";

    // The ease starts from the current 2 and not from 1, so reaching 3 in one second needs a rate
    // of (3 - 2) / 1 = 1. The modifier itself does not move until the next step.
    ScriptActionArgs eased = Call("{ Ids = { BOMB }, Duration = 1, Fraction = 3 }", ids);
    ScriptAction::SetDamageRadiusMultiplier(eased);
    EXPECT_FLOAT_EQ(bomb.mBlastRadiusModifier, 2.0f);
    EXPECT_FLOAT_EQ(bomb.mBlastModifierTarget, 3.0f);
    EXPECT_FLOAT_EQ(bomb.mBlastModifierRate, 1.0f) << "one unit a second";
    for (int32_t i = 0; i < 30; ++i)
        StepProjectiles();
    // Thirty steps make about half a second, so 2 has grown to about 2.5. The tolerance allows for
    // roughly one step more or less.
    EXPECT_NEAR(bomb.mBlastRadiusModifier, 2.5f, 0.02f);

    ScriptActionArgs back = Call("{ Id = BOMB, Fraction = 0.5 }", ids);
    ScriptAction::SetDamageRadiusMultiplier(back);
    // The step matters: if the ease were still running, it would move the value away from 0.5
    // towards 3.
    StepProjectiles();
    EXPECT_FLOAT_EQ(bomb.mBlastRadiusModifier, 0.5f) << "a value set at once ends a running ease";
}

TEST_F(ScriptActionProjectilesTest, DamageMultiplierAttachDetachAndRefresh)
{
    Projectile& mine = Fire("Mine", kOwnerAt + Vector2(100.0f, 0.0f), mOwner);
    // The total fuse is set on this projectile's own data with one of its four seconds left, so a
    // refresh has something to restore.
    mine.mProjectileData.mDef.mTotalFuse = 4.0f;
    mine.mTotalFuseRemaining = 1.0f;
    const std::map<std::string, int32_t> ids = {{"MINE", mine.mId}, {"OWNER", mOwner->mId}};

    ScriptActionArgs damage = Call("{ Id = MINE, DamageMultiplier = 2.5 }", ids);
    ScriptAction::SetDamageMultiplier(damage);
    EXPECT_FLOAT_EQ(mine.mDamageScale, 2.5f);

    ScriptActionArgs refresh = Call("{ Ids = { MINE } }", ids);
    ScriptAction::RefreshProjectile(refresh);
    EXPECT_FLOAT_EQ(mine.mTotalFuseRemaining, 4.0f);
    // FLT_MAX stands for no fuse. A refresh must keep it, or a mine without a fuse would begin to
    // burn.
    EXPECT_EQ(mine.mFuseRemaining, FLT_MAX) << "a projectile without a fuse gets none";
    Projectile& bomb = Fire("Bomb", kOwnerAt, mOwner);
    bomb.mFuseRemaining = 0.5f;
    ScriptActionArgs burning = Call("{ Id = BOMB }", {{"BOMB", bomb.mId}});
    ScriptAction::RefreshProjectile(burning);
    EXPECT_FLOAT_EQ(bomb.mFuseRemaining, 3.0f) << "a burning fuse starts over";

    ScriptActionArgs nowhere = Call("{ Id = MINE }", ids);
    ScriptAction::AttachProjectiles(nowhere);
    EXPECT_EQ(mine.mParent.Get(), nullptr) << "no destination, no change";
    ScriptActionArgs attach = Call("{ Id = MINE, DestinationId = OWNER }", ids);
    ScriptAction::AttachProjectiles(attach);
    EXPECT_EQ(mine.mParent.Get(), mOwner);

    Unit& rider = SpawnUnitNamed("Turret", kOwnerAt + Vector2(0.0f, 300.0f));
    // The rider hangs on the mine, so attaching the mine to the rider would make each the parent
    // of the other.
    rider.AttachTo(&mine, Vector2());
    test::AssertRecorder asserts;
    ScriptActionArgs loop = Call("{ Id = MINE, DestinationId = RIDER }", {{"MINE", mine.mId}, {"RIDER", rider.mId}});
    ScriptAction::AttachProjectiles(loop);
    EXPECT_TRUE(asserts.Saw("cannot attach to itself or to a thing attached to it"));
    // A refused attach keeps the former parent and does not detach the projectile first.
    EXPECT_EQ(mine.mParent.Get(), mOwner);
    rider.Detach();

    ScriptActionArgs detach = Call("{ Id = MINE }", ids);
    ScriptAction::DetachProjectiles(detach);
    EXPECT_EQ(mine.mParent.Get(), nullptr);
}

TEST_F(ScriptActionProjectilesTest, ScaleEasesTheBodyAndReportsADeadEntity)
{
    Projectile& mine = Fire("Mine", kOwnerAt, mOwner);
    const std::map<std::string, int32_t> ids = {{"MINE", mine.mId}};
    // With a duration the action only starts a transition from the current scale of 1 to 3. No
    // step is run, so the test reads the plan and not a finished scale.
    ScriptActionArgs eased = Call("{ Id = MINE, Duration = 0.5, Fraction = 3, SmoothStep = true }", ids);
    ScriptAction::SetProjectileScale(eased);
    ASSERT_NE(mine.mBody, nullptr);
    const BodyTransition& scale = mine.mBody->mScaleTransition;
    EXPECT_TRUE(scale.mActive);
    EXPECT_FLOAT_EQ(scale.mStartValue, 1.0f);
    EXPECT_FLOAT_EQ(scale.mEndValue, 3.0f);
    EXPECT_TRUE(scale.mSmoothStep);
    EXPECT_TRUE(scale.mCallback.IsSet()) << "the geometry follows when the scale arrives";

    const Entity entity = mine.mEntity;
    // The projectile can still be found by its id but no longer has a valid entity, which is the
    // state the report is about.
    mine.mEntity = Entity();
    test::AssertRecorder asserts;
    ScriptActionArgs atOnce = Call("{ Id = MINE, Fraction = 2 }", ids);
    ScriptAction::SetProjectileScale(atOnce);
    // The entity is put back right after the call, before the checks, so the rest of the test and
    // the teardown work with the real one.
    mine.mEntity = entity;
    EXPECT_TRUE(asserts.Saw("Invalid projectile id"));
    EXPECT_FLOAT_EQ(mine.mBody->mScaleTransition.mEndValue, 2.0f) << "the scale is applied all the same";
}

}  // namespace
}  // namespace vel
