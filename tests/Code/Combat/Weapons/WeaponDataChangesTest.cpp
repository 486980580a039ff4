/*
 * Checks how changes at run time reach the private copies a weapon holds of its own data, of its
 * projectile and of the projectile that one spawns. The property setters write to these copies and
 * leave the shared records alone, while RefreshProjectileData and HotLoad copy from the records
 * again. SetUp builds the chain from "Mortar" over "Shell" to "Shard" and arms two units with it,
 * so that a change to one weapon can be compared with the record and with the other weapon.
 */
#include "Code/Combat/Weapons/Weapon.h"

#include "Code/Combat/Weapons/WeaponTestSupport.h"
#include "Code/DataStructures/EffectData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Helpers/Value.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{

// "Mortar" fires a "Shell" that spawns a "Shard" on its death; both deal 10 and carry a "Burn".
class WeaponDataChangesTest : public test::WeaponFixture
{
protected:
    void SetUp() override
    {
        test::WeaponFixture::SetUp();
        ProjectileData& shard = AddProjectile("Shard");
        // Each record of the chain gets a data group of its own, so that a hot load path can pick
        // out one of them.
        shard.mOrganization = HashGuid("Data\\Shards");
        ProjectileData& shell = AddProjectile("Shell");
        shell.mOrganization = HashGuid("Data\\Shells");
        shell.mDef.mSpawnOnDeath = shard.mName;
        shell.mDef.mSpawnType = GameDataType::Projectile;
        // "Splinter" spawns nothing and belongs to no chain; the tests swap it in as a
        // replacement.
        AddProjectile("Splinter");
        WeaponData& mortar = AddWeaponData("Mortar");
        mortar.mOrganization = HashGuid("Data\\Mortars");
        mortar.mDef.mProjectile = shell.mName;
        mortar.mDef.mClipSize = 2;
        mortar.mDef.mReloadOnCreation = false;
        mortar.mDef.mEffects.push_back(Burn());
        // The units are armed last, since their weapons copy the records as they stand at that
        // moment.
        mUnit = &ArmedUnit({"Mortar"});
        mOther = &ArmedUnit({"Mortar"}, Vector2(900, 900));
        mWeapon = &WeaponOf(*mUnit, "Mortar");
    }

    static EffectData Burn()
    {
        EffectData burn;
        burn.mName = HashGuid("Burn");
        burn.mDef.mAmount = 1.0f;
        return burn;
    }

    // The map holds the pointer, so the returned reference is the registered record and can still
    // be edited after this call, as SetUp does.
    static ProjectileData& AddProjectile(const char* name)
    {
        ProjectileData* record = VEL_NEW(ProjectileData);
        record->mName = HashGuid(name);
        record->mDef.mDamage = 10.0f;
        record->mDef.mEffects.push_back(Burn());
        GameDataManager::sProjectileDataMap[record->mName] = record;
        return *record;
    }

    // Both helpers read the weapon's copies and need them to exist; the getters can return null.
    float MainDamage() const { return mWeapon->GetProjectileData()->mDef.mDamage; }
    float SpawnedDamage() const { return mWeapon->GetSpawnedProjectileData()->mDef.mDamage; }

    Unit* mUnit = nullptr;
    Unit* mOther = nullptr;
    Weapon* mWeapon = nullptr;
};

TEST_F(WeaponDataChangesTest, ProjectileChangesReachTheFilteredCopiesOfThisWeaponOnly)
{
    ASSERT_NE(mWeapon->GetSpawnedProjectileData(), nullptr);
    mWeapon->SetProjectileProperty("Damage", Value(2.0f), ValueChangeType::Multiply, "", "");
    EXPECT_EQ(MainDamage(), 20.0f);
    EXPECT_EQ(SpawnedDamage(), 20.0f);
    EXPECT_EQ(GameDataManager::GetProjectileData(HashGuid("Shell"))->mDef.mDamage, 10.0f);
    EXPECT_EQ(WeaponOf(*mOther, "Mortar").GetProjectileData()->mDef.mDamage, 10.0f);

    // The fourth argument picks the copy by projectile name, the fifth leaves the named copy out.
    // The main copy goes 20, 21, 22 and the spawned one stays at 21 after this first addition.
    mWeapon->SetProjectileProperty("Damage", Value(1.0f), ValueChangeType::Add, "shard", "");
    EXPECT_EQ(MainDamage(), 20.0f);
    EXPECT_EQ(SpawnedDamage(), 21.0f) << "the spawned name ignores letter case";
    mWeapon->SetProjectileProperty("Damage", Value(1.0f), ValueChangeType::Add, "Shell", "");
    mWeapon->SetProjectileProperty("Damage", Value(1.0f), ValueChangeType::Add, "", "Shard");
    EXPECT_EQ(MainDamage(), 22.0f);
    EXPECT_EQ(SpawnedDamage(), 21.0f);

    // A thing key goes to the copy's thing block; "Type" is set by its text.
    mWeapon->SetProjectilePropertyAll("Type", Value("LOB"), ValueChangeType::Absolute);
    // "Type" reaches only the main copy, although the same call with "Damage" changes both, as the
    // hot load test relies on.
    EXPECT_EQ(mWeapon->GetProjectileData()->mDef.mType, ProjectileType::LOB);
    EXPECT_EQ(mWeapon->GetSpawnedProjectileData()->mDef.mType, ProjectileType::STRAIGHT);
    test::AssertRecorder asserts;
    mWeapon->SetProjectilePropertyAll("Wobble", Value(1.0f), ValueChangeType::Absolute);
    EXPECT_TRUE(asserts.Saw("No such property Wobble on projectile Shell"));
}

TEST_F(WeaponDataChangesTest, SpawnKeysReplaceOrInvalidateTheSpawnedCopy)
{
    const struct
    {
        const char* spawn;
        GameDataType spawnType;
        bool valid;
    } cases[] = {{"Splinter", GameDataType::Projectile, true},
                 {"Splinter", GameDataType::Unit, false},
                 {"Nowhere", GameDataType::Projectile, false}};
    test::AssertRecorder asserts;
    for (const auto& c : cases)
    {
        // Starts each case from the records again, so that an invalid spawn of the case before
        // does not carry over.
        mWeapon->RefreshProjectileData();
        // The type is set before the name, because setting "SpawnOnDeath" looks the name up as the
        // type in force: "Splinter" is found as a projectile but gives no spawned projectile as a
        // unit.
        mWeapon->GetProjectileData()->mDef.mSpawnType = c.spawnType;
        mWeapon->SetProjectilePropertyAll("SpawnOnDeath", Value(c.spawn), ValueChangeType::Absolute);
        EXPECT_EQ(mWeapon->mValidSpawnedProjectileData, c.valid) << c.spawn;
        if (c.valid)
        {
            EXPECT_EQ(mWeapon->GetSpawnedProjectileData()->mName, HashGuid(c.spawn));
        }
    }

    EXPECT_TRUE(asserts.Saw("ProjectileData does not exist: Nowhere"));

    // A projectile that spawns nothing keeps the earlier spawned copy in use.
    mWeapon->RefreshProjectileData();
    mWeapon->SetDataProperty("Projectile", Value("Splinter"), ValueChangeType::Absolute);
    EXPECT_EQ(mWeapon->GetProjectileData()->mName, HashGuid("Splinter"));
    EXPECT_EQ(mWeapon->GetSpawnedProjectileData()->mName, HashGuid("Shard"));
}

TEST_F(WeaponDataChangesTest, DataAndEffectChangesAndAHotLoadByDataGroup)
{
    // An empty clip shows that a new clip size also refills the clip, here from 0 to 5.
    mWeapon->mClipShotsRemaining = 0;
    mWeapon->SetDataProperty("ClipSize", Value(5), ValueChangeType::Absolute);
    EXPECT_EQ(mWeapon->mClipShotsRemaining, 5);

    // "Burn" sits on the weapon, the shell and the shard, and one call changes all three from 1 to
    // 3.
    mWeapon->SetEffectProperty(HashGuid("Burn"), "Amount", Value(3.0f), ValueChangeType::Multiply);
    EXPECT_EQ(mWeapon->GetWeaponData().mDef.mEffects[0].mDef.mAmount, 3.0f);
    EXPECT_EQ(mWeapon->GetProjectileData()->mDef.mEffects[0].mDef.mAmount, 3.0f);
    EXPECT_EQ(mWeapon->GetSpawnedProjectileData()->mDef.mEffects[0].mDef.mAmount, 3.0f);
    test::AssertRecorder asserts;
    mWeapon->SetEffectProperty(HashGuid("Burn"), "Glow", Value(1.0f), ValueChangeType::Absolute);
    EXPECT_TRUE(asserts.Saw("Property does not exist: Glow"));

    // Only the copies whose data group the path names are copied again.
    mWeapon->SetProjectilePropertyAll("Damage", Value(50.0f), ValueChangeType::Absolute);
    mWeapon->HotLoad("Content\\Data\\Mortars.sjson");
    // The weapon's data is back to a clip size of 2, but the shots already in the clip are kept,
    // so the count may exceed the size after a hot load.
    EXPECT_EQ(mWeapon->mClipShotsRemaining, 5);
    EXPECT_EQ(mWeapon->GetWeaponData().mDef.mClipSize, 2);
    EXPECT_EQ(MainDamage(), 50.0f);
    mWeapon->HotLoad("Content\\Data\\Shells.sjson");
    EXPECT_EQ(MainDamage(), 10.0f);
    EXPECT_EQ(SpawnedDamage(), 50.0f) << "the spawned copy is not touched";

    mWeapon->GetWeaponData().mOrganization = HashGuid();
    // This edits the shared record, as that is where a hot load reads. With its own group cleared,
    // the weapon takes up the missing projectile name even though the path names the shells.
    GameDataManager::sWeaponDataMap[HashGuid("Mortar")]->mDef.mProjectile = HashGuid("Gone");
    mWeapon->HotLoad("Content\\Data\\Shells.sjson");
    EXPECT_FALSE(mWeapon->mValidProjectileData);
}

}  // namespace
}  // namespace vel
