/*
 * Checks the queries, copying and name lookup of projectile records built in memory, and the
 * reading of .sjson text into GameDataManager::sProjectileDataMap. In the reading tests Read
 * writes text into a temporary folder and runs ProjectileData::ReadFile on it, Projectile finds
 * the record by hashed name, and EffectNames flattens its effect list for comparison. Files read
 * in one test land in the same map, which is how a child in one file inherits from a parent in
 * another. An AssertRecorder sees only reports raised during its lifetime, so where it is declared
 * decides what is counted.
 */
#include "Code/DataStructures/ProjectileData.h"

#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/Value.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Projectile files in a temporary projectile folder, read into the registry's map.
class ProjectileDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedFolder = FileSystem::GetResourceDirectory(kResourceProjectiles);
        mSavedInvalidData = ConfigOptions::InvalidData;
        FileSystem::SetResourceDirectory(kResourceProjectiles, mFolder.Path());
        PlatformFile::SetRetrySleepHook([](uint32_t) {});
    }

    void TearDown() override
    {
        // Registry contents are global, and the duplicate test expects exactly one entry in
        // sRetiredData, so records must not carry over from one test to the next.
        GameDataManager::Release();
        PlatformFile::SetRetrySleepHook(nullptr);
        FileSystem::SetResourceDirectory(kResourceProjectiles, mSavedFolder);
        ConfigOptions::InvalidData = mSavedInvalidData;
        ScriptManager::HasCrashed = false;
    }

    void Read(const std::string& file, const std::string& text)
    {
        mFolder.Write(file, text);
        ProjectileData::ReadFile(GameDataManager::sProjectileDataMap, file);
    }

    static ProjectileData* Projectile(const char* name)
    {
        auto found = GameDataManager::sProjectileDataMap.find(HashGuid(name));
        return found != GameDataManager::sProjectileDataMap.end() ? found->second : nullptr;
    }

    // Names in list order, so a comparison covers position and repeated names as well as presence.
    static std::vector<std::string> EffectNames(const ProjectileData& projectile)
    {
        std::vector<std::string> names;
        for (const EffectData& effect : projectile.mDef.mEffects)
            names.push_back(effect.mName.c_str());
        return names;
    }

    test::TempDir mFolder;
    std::string mSavedFolder;
    bool mSavedInvalidData = false;
};

TEST(ProjectileDataRecordTest, DefaultsAndQueries)
{
    ProjectileData projectile;
    EXPECT_EQ(projectile.mDef.mMaxSpeed, std::numeric_limits<float>::max());
    EXPECT_EQ(projectile.mDef.mHomingAllegiance, ProjectileAllegiance::ANY);
    EXPECT_EQ(projectile.mDef.mUnitCollisionCheck, CollisionCheckType::Polygon);
    EXPECT_EQ(projectile.mDef.mObstacleCollisionCheck, CollisionCheckType::Polygon);
    EXPECT_EQ(projectile.mDef.mType, ProjectileType::STRAIGHT);
    EXPECT_EQ(projectile.mDef.mJumpType, ProjectileJumpType::UNIT_ONLY);
    EXPECT_EQ(projectile.mDef.mSpawnType, GameDataType::Unknown);
    EXPECT_EQ(projectile.mDef.mSpawnCount, 1);
    EXPECT_EQ(projectile.mDef.mFlashBeforeExpireMax, 0.8f);
    EXPECT_EQ(projectile.mDef.mGravity, 1024.0f);
    EXPECT_EQ(projectile.mDef.mFuseStart, -1.0f);
    EXPECT_NE(projectile.mDef.mThing, nullptr);

    // A fuse of -1 means none, while 0 is a real fuse: HasFuse turns true at 0, HasPositiveFuse
    // not until the value is above it, as with 0.5.
    EXPECT_EQ(projectile.GetFuse(), -1.0f);
    EXPECT_FALSE(projectile.HasFuse());
    projectile.mDef.mFuse = 0.0f;
    EXPECT_TRUE(projectile.HasFuse());
    EXPECT_FALSE(projectile.HasPositiveFuse());
    projectile.mDef.mFuse = 0.5f;
    EXPECT_TRUE(projectile.HasPositiveFuse());

    // GetJumpRange falls back to Range unless the jump range is positive: with Range at 300, a
    // jump range of -5 still gives 300 and one of 120 gives 120.
    projectile.mDef.mRange = 300.0f;
    EXPECT_EQ(projectile.GetJumpRange(), 300.0f) << "no jump range of its own";
    projectile.mDef.mJumpRange = -5.0f;
    EXPECT_EQ(projectile.GetJumpRange(), 300.0f);
    projectile.mDef.mJumpRange = 120.0f;
    EXPECT_EQ(projectile.GetJumpRange(), 120.0f);
}

TEST(ProjectileDataRecordTest, HitWidth)
{
    ProjectileData projectile;
    projectile.mDef.mDamageRadius = 24.0f;
    EXPECT_EQ(projectile.GetHitWidth(), 24.0f) << "no points";
    // The width is the extent of the points along Y: from -50 to -10 gives 40. The X extent would
    // be 9, and the damage radius of 24 counts only while there are no points.
    projectile.mDef.mThing->mDef.mPoints = {Vector2(0.0f, -10.0f), Vector2(5.0f, -50.0f), Vector2(9.0f, -30.0f)};
    EXPECT_EQ(projectile.GetHitWidth(), 40.0f);
    projectile.Release();
    EXPECT_EQ(projectile.GetHitWidth(), 0.0f) << "no thing block";
}

TEST(ProjectileDataRecordTest, EffectsByName)
{
    ProjectileData projectile;
    EffectData slow;
    slow.mName = HashGuid("Slow");
    slow.mDef.mActive = false;
    // Two entries share the name, which the list allows; FindEffect has to stop at the first. It
    // returns a pointer into the vector, so the pointer lasts only until the list is reallocated
    // or replaced.
    projectile.mDef.mEffects = {slow, slow};
    projectile.mDef.mEffects[1].mDef.mModifier = 2.0f;
    EXPECT_EQ(projectile.FindEffect(HashGuid("Slow")), &projectile.mDef.mEffects[0]) << "the first of the name";
    EXPECT_EQ(projectile.FindEffect(HashGuid("Fast")), nullptr);
    projectile.ActivateEffect(HashGuid("Slow"));
    EXPECT_TRUE(projectile.mDef.mEffects[0].mDef.mActive);
    projectile.ActivateEffect(HashGuid("Fast"));
}

TEST(ProjectileDataRecordTest, CopiesShareNothing)
{
    ProjectileData parent;
    parent.mName = HashGuid("Arrow");
    parent.mDef.mDamage = 10.0f;
    parent.mDef.mThing->mDef.mTallness = 12.0f;
    parent.mDef.mEffects.emplace_back();
    ProjectileData child;
    child.mName = HashGuid("FireArrow");
    child.mOrganization = HashGuid("Bolts");
    // Released first, so that CopyFromParent has to create a thing block and cannot rely on one
    // being there.
    child.Release();
    child.CopyFromParent(parent);
    // Name and organization identify the child and survive CopyFromParent, unlike with the copy
    // constructor, which takes the parent's name below.
    EXPECT_EQ(child.mName, HashGuid("FireArrow"));
    EXPECT_EQ(child.mOrganization, HashGuid("Bolts"));
    EXPECT_EQ(child.mDef.mDamage, 10.0f);
    ASSERT_NE(child.mDef.mThing, nullptr) << "a released record gets its block back";
    EXPECT_NE(child.mDef.mThing, parent.mDef.mThing);
    EXPECT_EQ(child.mDef.mThing->mDef.mTallness, 12.0f);
    child.mDef.mEffects[0].mDef.mModifier = 9.0f;
    EXPECT_EQ(parent.mDef.mEffects[0].mDef.mModifier, 0.0f);
    ProjectileData copy(parent);
    EXPECT_EQ(copy.mName, HashGuid("Arrow"));
    EXPECT_NE(copy.mDef.mThing, parent.mDef.mThing);
}

TEST_F(ProjectileDataTest, ValuesByKind)
{
    test::AssertRecorder recorder;
    Read("Projectiles.sjson", R"(Projectiles = [{
        Name = "Arrow", ArcStart = 90, LaunchAngle = 45, DetonateArcStart = 30, SpinRate = 180
        ReturnToOwnerAcceleration = 3000, ReturnToOwnerSpeed = 900, TimeThreshold = 0.5
        Type = "instant", HomingAllegiance = "player", ObstacleCollisionCheck = "pointinpolygon"
        SpawnType = "PROJECTILE", SpawnOnDetonate = "Shard", IgnoreTargetsWithEffect = "null"
        RequireTargetsHaveEffect = "null", NumJumps = 2.7, gXfGxd = true, tIfBeT = "Marker"
    }, {Name = "Mortar", Type = "Lob", SpawnType = "Crate"}])");
    EXPECT_EQ(recorder.Count(), 0u);
    ProjectileData* arrow = Projectile("Arrow");
    ASSERT_NE(arrow, nullptr);
    // Conversion from degrees to radians is decided per field: 90 becomes 1.5707964 for ArcStart
    // and 180 becomes 3.1415927 for SpinRate, but LaunchAngle and DetonateArcStart stay in the
    // unit of the file.
    EXPECT_EQ(arrow->mDef.mArcStart, 1.5707964f);
    EXPECT_EQ(arrow->mDef.mSpinRate, 3.1415927f);
    EXPECT_EQ(arrow->mDef.mLaunchAngle, 45.0f) << "kept as given";
    EXPECT_EQ(arrow->mDef.mDetonateArcStart, 30.0f) << "kept as given";
    EXPECT_EQ(arrow->mDef.mReturnToOwnerSpeed, 900.0f);
    EXPECT_EQ(arrow->mDef.mReturnToOwnerAcceleration, 3000.0f);
    EXPECT_EQ(arrow->mDef.mTimeThreshold, 0.5f);
    EXPECT_EQ(arrow->mDef.mFuse, -1.0f);
    EXPECT_EQ(arrow->mDef.mType, ProjectileType::INSTANT);
    EXPECT_EQ(arrow->mDef.mHomingAllegiance, ProjectileAllegiance::PLAYER);
    EXPECT_EQ(arrow->mDef.mObstacleCollisionCheck, CollisionCheckType::PointInPolygon);
    EXPECT_EQ(arrow->mDef.mSpawnType, GameDataType::Projectile);
    EXPECT_EQ(arrow->mDef.mSpawnOnDetonate, HashGuid("Shard"));
    // The text null is special for some name fields only. This one stores it as a name, while
    // RequireTargetsHaveEffect, given the same text, ends up empty.
    EXPECT_EQ(arrow->mDef.mIgnoreTargetsWithEffect, HashGuid("null")) << "a plain name keeps the text null";
    EXPECT_TRUE(arrow->mDef.mRequireTargetsHaveEffect.empty());
    // The fraction is cut off, not rounded: 2.7 gives 2.
    EXPECT_EQ(arrow->mDef.mNumJumps, 2);
    EXPECT_TRUE(arrow->mDef.mHashedFlagA82200A5) << "a key known by its hash";
    EXPECT_EQ(arrow->mDef.mHashedName53B6EA6F, HashGuid("Marker"));
    ProjectileData* mortar = Projectile("Mortar");
    ASSERT_NE(mortar, nullptr);
    EXPECT_EQ(mortar->mDef.mType, ProjectileType::LOB);
    // Crate names no data kind, so the field becomes Unknown. SpawnType is lenient here, whereas a
    // bad word for Type is reported; the zero report count above covers this record too.
    EXPECT_EQ(mortar->mDef.mSpawnType, GameDataType::Unknown) << "an unknown kind, without a report";
}

TEST_F(ProjectileDataTest, AChildRefinesItsParentAndMergesEffects)
{
    Read("Projectiles.sjson", R"(Projectiles = [{
        Name = "Arrow", Damage = 10, Thing = {Graphic = "Arrow", Tallness = 12}
        Effects = [{Name = "Slow", Modifier = 0.5}, {Name = "Burn", Amount = 2, Type = "DAMAGE_OVER_TIME"}]
    }])");
    // FireArrow gives InheritFrom last, after Damage, Thing and Effect, yet its own values win.
    // The parent therefore has to be copied in before the other keys are applied, wherever
    // InheritFrom stands in the item.
    Read("Bolts.sjson", R"(Projectiles = [
        {Name = "FireArrow", Damage = 15, Thing = {Tallness = 30}, Effect = {Name = "Burn", Amount = 5}
         InheritFrom = "Arrow"}
        {Name = "Extra", InheritFrom = "Arrow", Effects = {Name = "Stun"}}
        {Name = "Clean", InheritFrom = "Arrow", ClearEffects = true, Effects = [{Name = "Freeze"}]}
        {Name = "Bare", InheritFrom = "Arrow", Effects = [{Name = "Stun"}], ClearEffects = true}
        {Name = "Kept", InheritFrom = "Arrow", ClearEffects = false, Effects = 5}
    ])");
    ProjectileData* fire = Projectile("FireArrow");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->mInheritFrom, HashGuid("Arrow"));
    EXPECT_EQ(fire->mOrganization, HashGuid("Bolts"));
    EXPECT_EQ(fire->mDef.mDamage, 15.0f);
    // Thing is refined key by key: Tallness goes from 12 to 30, and Graphic, which the child does
    // not mention, stays Arrow.
    EXPECT_EQ(fire->mDef.mThing->mDef.mTallness, 30.0f);
    EXPECT_EQ(fire->mDef.mThing->mDef.mGraphic, HashGuid("Arrow"));
    // Effects are merged by name. The child's Burn takes the place of the parent's Burn, so the
    // list keeps its length and order.
    EXPECT_EQ(EffectNames(*fire), (std::vector<std::string>{"Slow", "Burn"}));
    EXPECT_EQ(fire->mDef.mEffects[1].mDef.mAmount, 5.0f);
    EXPECT_EQ(fire->mDef.mEffects[1].mDef.mType, EffectType::UNKNOWN) << "replaced whole, not refined";
    EXPECT_EQ(fire->mDef.mEffects[0].mDef.mModifier, 0.5f);
    // Stun matches no inherited name and is appended. The file gives a single object where others
    // give a list, and both forms are read.
    EXPECT_EQ(EffectNames(*Projectile("Extra")), (std::vector<std::string>{"Slow", "Burn", "Stun"}));
    // ClearEffects acts where it stands in the item. Clean clears first and then adds Freeze; Bare
    // adds Stun first, so clearing afterwards leaves nothing.
    EXPECT_EQ(EffectNames(*Projectile("Clean")), (std::vector<std::string>{"Freeze"}));
    EXPECT_TRUE(Projectile("Bare")->mDef.mEffects.empty());
    EXPECT_EQ(EffectNames(*Projectile("Kept")), (std::vector<std::string>{"Slow", "Burn"}))
        << "a value of another kind changes nothing";
    EXPECT_EQ(Projectile("Arrow")->mDef.mThing->mDef.mTallness, 12.0f);
    EXPECT_EQ(Projectile("Arrow")->mDef.mEffects[1].mDef.mAmount, 2.0f);
}

TEST_F(ProjectileDataTest, EffectListItemsThatAreNoObjects)
{
    test::AssertRecorder recorder;
    // The 3 and the null are both skipped and reading goes on to Burn, but only one of the two
    // raises a report.
    Read("Projectiles.sjson", R"(Projectiles = [{Name = "Arrow", Effects = [{Name = "Slow"}, 3, null, {Name = "Burn"}]}])");
    EXPECT_EQ(EffectNames(*Projectile("Arrow")), (std::vector<std::string>{"Slow", "Burn"}));
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_TRUE(recorder.Saw("[JsonReader][TypeError] Expected Object."));
}

TEST_F(ProjectileDataTest, ReportsNameTheProjectileFiles)
{
    struct Case
    {
        const char* mFile;
        const char* mText;
        const char* mReport;
    };
    const Case cases[] = {
        {"Broken.sjson", "Projectiles = [ {", "[SyntaxError][ProjectileData]  Game is NOT playable, Syntax error in "},
        {"Units.sjson", "Units = []", "[SyntaxError][ProjectileData] should start with \"Projectiles\" key "},
        {"Object.sjson", "Projectiles = {}", "[SyntaxError][ProjectileData] expected [ in "},
        {"Keys.sjson", "Projectiles = [{Name = \"A\", Effect = {}, Hue = 3}]",
         "Unknown ProjectileData attribute: Hue in A"},
        {"Enum.sjson", "Projectiles = [{Type = \"Sideways\"}]", "Unknown ProjectileData enum value: Sideways"},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each case, so that a report from an earlier file cannot satisfy this
        // one.
        test::AssertRecorder recorder;
        Read(c.mFile, c.mText);
        EXPECT_TRUE(recorder.Saw(c.mReport)) << c.mFile;
    }
    test::AssertRecorder recorder;
    // Calls ReadFile directly, since Read would first create the file that has to be missing.
    ProjectileData::ReadFile(GameDataManager::sProjectileDataMap, "Missing.sjson");
    EXPECT_TRUE(recorder.Saw("ProjectileData Missing.sjson Create Stream Had Errors."));
    EXPECT_TRUE(ScriptManager::HasCrashed);
    EXPECT_TRUE(ConfigOptions::InvalidData);
}

TEST_F(ProjectileDataTest, ADuplicateIsReportedAndReplacesTheFirst)
{
    Read("Projectiles.sjson", R"(Projectiles = [{Name = "Arrow", Damage = 1}])");
    // Declared after the first read, so that the count of 1 covers B.sjson alone.
    test::AssertRecorder recorder;
    Read("B.sjson", "Projectiles = [\n{\nName = \"Arrow\"\nDamage = 2\n}\n]");
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "projectileDataMap.count( projectileData->mName ) == 0");
    EXPECT_EQ(recorder.Records()[0].mMessage, "Duplicate ProjectileData Name: Arrow " + mFolder.Path() + "/B.sjson:3");
    EXPECT_EQ(Projectile("Arrow")->mDef.mDamage, 2.0f);
    EXPECT_EQ(GameDataManager::sRetiredData.size(), 1u);
}

TEST(ProjectileDataRecordTest, TheLookupOffersItsTableByType)
{
    const FieldTable& table = ProjectileData::GetFieldTable();
    std::map<TypeId, int> byType;
    std::map<GameDataType, int> byReference;
    for (uint32_t i = 0; i < table.mCount; ++i)
    {
        const FieldInfo& row = table.mRows[i];
        if (row.mReflectedType == TypeId::None)
            continue;
        ++byType[row.mReflectedType];
        ++byReference[row.mReference];
    }
    // Each counted row adds one to both maps, so the two lists have the same total, 244. A new row
    // with a reflected type changes one number in each.
    EXPECT_EQ(byType, (std::map<TypeId, int>{{TypeId::Float, 100},
                                             {TypeId::Bool, 87},
                                             {TypeId::StringId, 38},
                                             {TypeId::Int32, 7},
                                             {TypeId::SoundCue, 6},
                                             {TypeId::Enum32, 3},
                                             {TypeId::Enum8, 3}}));
    EXPECT_EQ(byReference, (std::map<GameDataType, int>{{GameDataType::Animation, 21},
                                                        {GameDataType::Sound, 6},
                                                        {GameDataType::Unknown, 3},
                                                        {GameDataType::Count, 214}}));
}

TEST(ProjectileDataRecordTest, LookupByName)
{
    ProjectileData projectile;
    PropertyInfo damage = projectile.GetFieldByName("Damage");
    EXPECT_EQ(damage.mType, TypeId::Float);
    EXPECT_EQ(damage.mAddress, &projectile.mDef.mDamage);
    EXPECT_FALSE(damage.mIsDataReference);
    EXPECT_EQ(damage.mDataType, GameDataType::Count);
    PropertyInfo threshold = projectile.GetFieldByName("DamageTimeThresholdMultiplier");
    EXPECT_EQ(threshold.mType, TypeId::Float) << "set by name only";
    PropertyInfo graphic = projectile.GetFieldByName("DeathFx");
    EXPECT_TRUE(graphic.mIsDataReference);
    EXPECT_EQ(graphic.mDataType, GameDataType::Animation);
    EXPECT_EQ(projectile.GetFieldByName("DetonateSound").mDataType, GameDataType::Sound);
    EXPECT_EQ(projectile.GetFieldByName("SpawnType").mType, TypeId::Enum8);
    EXPECT_EQ(projectile.GetFieldByName("Type").mType, TypeId::Enum32);
    EXPECT_EQ(projectile.GetFieldByName("Name").mAddress, &projectile.mName) << "the base lookup";
    EXPECT_EQ(projectile.GetFieldByName("InheritFrom").mAddress, &projectile.mInheritFrom);

    // The kind that SpawnOnDeath refers to is not fixed; it is taken from mSpawnType at the time
    // of the lookup. An info fetched earlier does not follow a later change.
    projectile.mDef.mSpawnType = GameDataType::Unit;
    PropertyInfo spawn = projectile.GetFieldByName("SpawnOnDeath");
    EXPECT_EQ(spawn.mType, TypeId::StringId);
    EXPECT_TRUE(spawn.mIsDataReference);
    EXPECT_EQ(spawn.mDataType, GameDataType::Unit);
    projectile.mDef.mSpawnType = GameDataType::Projectile;
    EXPECT_EQ(projectile.GetFieldByName("SpawnOnDissipate").mDataType, GameDataType::Projectile);

    // Names that must get no answer: wrong case, fields kept out of the lookup, names belonging to
    // the hashed fields, the keys for the thing block and the effect list, and the empty name.
    for (const char* missing : {"damage", "HangTime", "SpeedScaleY", "ArcScaleY", "DetonateAnimation",
                                "ProjectileDefenseCooldown", "HashedFlagA82200A5", "HashedName53B6EA6F", "gXfGxd",
                                "Thing", "Effects", "Effect", "ClearEffects", ""})
    {
        PropertyInfo info = projectile.GetFieldByName(missing);
        EXPECT_EQ(info.mType, TypeId::None) << missing;
        EXPECT_EQ(info.mAddress, nullptr) << missing;
    }
}

TEST(ProjectileDataRecordTest, EnumsSetByName)
{
    ProjectileData projectile;
    // The value is matched without regard to case, the field name exactly: beam is accepted here,
    // while the field name type is refused further down.
    EXPECT_TRUE(projectile.SetEnumByName("Type", "beam"));
    EXPECT_EQ(projectile.mDef.mType, ProjectileType::BEAM);
    EXPECT_TRUE(projectile.SetEnumByName("JumpType", "Obstacle_Only"));
    EXPECT_EQ(projectile.mDef.mJumpType, ProjectileJumpType::OBSTACLE_ONLY);
    EXPECT_TRUE(projectile.SetEnumByName("UnitCollisionCheck", "CIRCLECIRCLE"));
    EXPECT_EQ(projectile.mDef.mUnitCollisionCheck, CollisionCheckType::CircleCircle);
    EXPECT_TRUE(projectile.SetEnumByName("SpawnType", "weapon"));
    EXPECT_EQ(projectile.mDef.mSpawnType, GameDataType::Weapon);
    // True says that the field is an enum, not that the word was known. Barrel is unknown and
    // still overwrites the Weapon set just before.
    EXPECT_TRUE(projectile.SetEnumByName("SpawnType", "Barrel")) << "no report for an unknown kind";
    EXPECT_EQ(projectile.mDef.mSpawnType, GameDataType::Unknown);
    EXPECT_FALSE(projectile.SetEnumByName("Damage", "3"));
    EXPECT_FALSE(projectile.SetEnumByName("type", "BEAM"));
    EXPECT_EQ(projectile.mDef.mDamage, 0.0f);
    test::AssertRecorder recorder;
    EXPECT_TRUE(projectile.SetEnumByName("ObstacleCollisionCheck", "Square"));
    // An unknown word does not leave the field alone: Polygon, the default, is replaced by
    // Bounding.
    EXPECT_EQ(projectile.mDef.mObstacleCollisionCheck, CollisionCheckType::Bounding);
    EXPECT_TRUE(recorder.Saw("Unknown ProjectileData enum value: Square"));
}

TEST_F(ProjectileDataTest, PropertyValuesByKindName)
{
    Read("Projectiles.sjson", R"(Projectiles = [{Name = "Arrow", Damage = 12, Type = "ARC"}])");
    EXPECT_EQ(GameDataManager::GetPropertyValue("projectile", "Arrow", "Damage").ToFloat(), 12.0f);
    // The enum comes back as its number, so ARC has to keep the value 4.
    EXPECT_EQ(GameDataManager::GetPropertyValue("Projectile", "Arrow", "Type").ToInt32(), 4);
    EXPECT_EQ(GameDataManager::GetPropertyValue("Projectile", "Arrow", "HangTime").GetType(), TypeId::None);
}

}  // namespace
}  // namespace vel
