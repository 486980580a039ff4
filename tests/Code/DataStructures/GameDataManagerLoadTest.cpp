// The registry's load steps over the fixture content folder (tests/data/GameData/Content).
#include "Code/DataStructures/GameDataManager.h"

#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
class GameDataManagerLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedInvalidData = ConfigOptions::InvalidData;
        for (const Folder& folder : kFolders)
        {
            mSavedFolders.push_back(FileSystem::GetResourceDirectory(folder.mDirectory));
            FileSystem::SetResourceDirectory(folder.mDirectory, test::DataPath(folder.mFixture));
        }
    }

    void TearDown() override
    {
        GameDataManager::Release();
        for (size_t i = 0; i < mSavedFolders.size(); ++i)
            FileSystem::SetResourceDirectory(kFolders[i].mDirectory, mSavedFolders[i]);
        ConfigOptions::InvalidData = mSavedInvalidData;
        ScriptManager::HasCrashed = false;
    }

    static UnitData* Unit(const char* name) { return GameDataManager::GetUnitData(HashGuid(name)); }

    static WeaponData* Weapon(const char* name) { return GameDataManager::GetWeaponData(HashGuid(name)); }

    static ProjectileData* Projectile(const char* name)
    {
        return GameDataManager::GetProjectileData(HashGuid(name));
    }

    struct Folder
    {
        uint32_t mDirectory;
        const char* mFixture;
    };
    static constexpr Folder kFolders[] = {
        {kResourceGame, "GameData/Content/Game"},
        {kResourceUnits, "GameData/Content/Game/Units"},
        {kResourceProjectiles, "GameData/Content/Game/Projectiles"},
        {kResourceWeapons, "GameData/Content/Game/Weapons"},
    };

    std::vector<std::string> mSavedFolders;
    bool mSavedInvalidData = false;
};

TEST_F(GameDataManagerLoadTest, UnitFilesAreReadInByteOrder)
{
    GameDataManager::sUnitPackageMap[HashGuid("Boss")] = HashGuid("Boss");
    test::AssertRecorder recorder;
    LogCapture capture(kLogInfo);
    GameDataManager::ReadAllUnitData();
    EXPECT_EQ(capture.Count("Reading game data from " + test::DataPath("GameData/Content/Game")), 1u);

    std::vector<std::string> names;
    for (const auto& entry : GameDataManager::sUnitDataMap)
        names.push_back(entry.first.c_str());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Boss", "BossB", "Early", "Grunt", "Late", "Odd", "Zed", "alpha"}));

    // "Zed.sjson" sorts before "alpha.sjson" only byte-wise.
    EXPECT_EQ(Unit("alpha")->mInheritFrom, HashGuid("Zed"));
    EXPECT_EQ(Unit("alpha")->mDef.mSpeed, 11.0f);
    // Across files: the child refines the parent's blocks.
    UnitData* child = Unit("BossB");
    EXPECT_EQ(child->mDef.mThing->mDef.mTallness, 90.0f);
    EXPECT_EQ(child->mDef.mThing->mDef.mMeshType, MeshType::Sprite);
    EXPECT_EQ(child->mDef.mThing->mDef.mAmbient, 0.7f);
    EXPECT_EQ(child->mDef.mLife->mArmorCoverage, 3.1415927f);
    EXPECT_EQ(child->mDef.mMoveAI->mDef.mOnFailBehavior, MoveAIFailBehavior::GOTO_NEAREST_TO_GOAL);
    EXPECT_TRUE(child->mDef.mDisplayInEditor);
    EXPECT_FALSE(Unit("Boss")->mDef.mDisplayInEditor);
    EXPECT_EQ(Unit("Grunt")->mDef.mSpeed, 250.0f) << "the later duplicate";
    EXPECT_EQ(Unit("Odd")->mDef.mThing->mDef.mMeshType, MeshType::Vertical);
    EXPECT_EQ(Unit("Odd")->mDef.mThing->mDef.mPoints.size(), 2u);

    const std::vector<std::string> reports = {
        "[SyntaxError][UnitData]  Game is NOT playable, Syntax error in ", "Duplicate UnitData Name: Grunt ",
        "Forward: Early trying to inherit from Late which does not exist",
        "[JsonReader][TypeError] Expected String. ", "[JsonReader][TypeError] Expected Object. ",
        "[SyntaxError][UnitData] should start with \"Units\" key "};
    std::vector<test::AssertRecord> records = recorder.Records();
    ASSERT_EQ(records.size(), reports.size());
    for (size_t i = 0; i < reports.size(); ++i)
        EXPECT_EQ(records[i].mMessage.rfind(reports[i], 0), 0u) << records[i].mMessage;
    EXPECT_TRUE(ScriptManager::HasCrashed);
    EXPECT_TRUE(ConfigOptions::InvalidData);
    EXPECT_TRUE(GameDataManager::sUnitPackageMap.empty());
}

TEST_F(GameDataManagerLoadTest, ReadingAgainRetiresTheRecordsRead)
{
    test::AssertRecorder recorder;
    GameDataManager::ReadAllUnitData();
    UnitData* first = Unit("Boss");
    size_t retired = GameDataManager::sRetiredData.size();
    size_t count = GameDataManager::sUnitDataMap.size();
    GameDataManager::ReadAllUnitData();
    EXPECT_EQ(GameDataManager::sUnitDataMap.size(), count);
    EXPECT_NE(Unit("Boss"), first);
    EXPECT_EQ(GameDataManager::sRetiredData.size(), 2 * retired + count);
}

TEST_F(GameDataManagerLoadTest, AnEmptyUnitFolderLeavesNoUnits)
{
    test::TempDir empty;
    FileSystem::SetResourceDirectory(kResourceUnits, empty.Path());
    GameDataManager::sUnitDataMap[HashGuid("Old")] = VEL_NEW(UnitData);
    GameDataManager::ReadAllUnitData();
    EXPECT_TRUE(GameDataManager::sUnitDataMap.empty());
    EXPECT_EQ(GameDataManager::sRetiredData.size(), 1u);
}

TEST_F(GameDataManagerLoadTest, TheMainProjectileFileIsReadFirst)
{
    GameDataManager::ReadAllProjectileData();
    EXPECT_EQ(GameDataManager::sProjectileDataMap.size(), 9u);
    // "Bolts.sjson" sorts first, yet its records find their parent in "Projectiles.sjson".
    ProjectileData* fire = Projectile("FireArrow");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->mInheritFrom, HashGuid("Arrow"));
    EXPECT_EQ(fire->mDef.mArcStart, 1.5707964f);
    EXPECT_EQ(fire->mDef.mEffects.size(), 2u);
    EXPECT_EQ(Projectile("Zap")->mDef.mType, ProjectileType::INSTANT);
    EXPECT_EQ(GameDataManager::GetSourceLocation(*fire).line, 6) << "the line of its first key";
}

TEST_F(GameDataManagerLoadTest, WeaponFilesAreReadMainFileFirstThenInByteOrder)
{
    test::AssertRecorder recorder;
    GameDataManager::ReadAllWeaponData();
    EXPECT_EQ(recorder.Count(), 0u) << "every parent is found";
    EXPECT_EQ(GameDataManager::sWeaponDataMap.size(), 5u);
    // "Z.sjson" comes before "b.sjson" only byte-wise.
    EXPECT_EQ(Weapon("bigRammer")->mInheritFrom, HashGuid("Rammer"));
    EXPECT_EQ(Weapon("bigRammer")->mDef.mType, WeaponType::RAM);
    WeaponData* shock = Weapon("ShockRifle");
    ASSERT_EQ(shock->mDef.mEffects.size(), 1u);
    EXPECT_EQ(shock->mDef.mEffects[0].mDef.mTrigger, EffectTrigger::Fire);
    EXPECT_EQ(shock->mDef.mChargeTime, 0.75f) << "the inherited frame count";
    EXPECT_EQ(Weapon("Blinker")->mDef.mDisableOwnerForDuration, 0.5f);
    EXPECT_EQ(Weapon("Blinker")->mDef.mType, WeaponType::BLINK);
    EXPECT_EQ(Weapon("Rifle")->mDef.mEffects[1].mDef.mTrigger, EffectTrigger::Charging);

    WeaponData* first = Weapon("Rifle");
    GameDataManager::ReadAllWeaponData();
    EXPECT_NE(Weapon("Rifle"), first);
    EXPECT_EQ(GameDataManager::sRetiredData.size(), 5u) << "the records read before are retired";
}

TEST_F(GameDataManagerLoadTest, AMissingProjectileFolderReadsNothing)
{
    test::AssertRecorder recorder;
    test::TempDir empty;
    FileSystem::SetResourceDirectory(kResourceProjectiles, empty.File("Missing"));
    GameDataManager::ReadAllProjectileData();
    EXPECT_TRUE(GameDataManager::sProjectileDataMap.empty());
    EXPECT_EQ(recorder.Count(), 0u);
    FileSystem::SetResourceDirectory(kResourceProjectiles, empty.Path());
    PlatformFile::SetRetrySleepHook([](uint32_t) {});
    GameDataManager::ReadAllProjectileData();
    PlatformFile::SetRetrySleepHook(nullptr);
    EXPECT_TRUE(recorder.Saw("ProjectileData Projectiles.sjson Create Stream Had Errors."))
        << "a folder without its main file";
    EXPECT_TRUE(ScriptManager::HasCrashed);
}

}  // namespace
}  // namespace vel
