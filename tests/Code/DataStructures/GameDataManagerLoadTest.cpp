// The registry's load steps over the fixture content folder (tests/data/GameData/Content).
#include "Code/DataStructures/GameDataManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/TextData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/Controls.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/Localization/Language.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"
#include "Support/FakeP4.h"
#include "Support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// The load steps work on static registries, resource directories and flags, which outlive a single
// test. SetUp therefore points the directories at the fixture content and TearDown puts the shared
// state back, so that the tests can run in any order within one process.
class GameDataManagerLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Taken before anything is read, because reading the broken fixture files turns the flag
        // on.
        mSavedInvalidData = ConfigOptions::InvalidData;
        mSavedLanguage = Language::sCurrent.mCode;
        Language::sCurrent = Language(Language::kEnglish);
        // Saves each directory before replacing it, in the order of kFolders. TearDown pairs the
        // two lists by index alone.
        for (const Folder& folder : kFolders)
        {
            mSavedFolders.push_back(FileSystem::GetResourceDirectory(folder.mDirectory));
            FileSystem::SetResourceDirectory(folder.mDirectory, test::DataPath(folder.mFixture));
        }
    }

    void TearDown() override
    {
        // The registries are emptied first, including records that a test put into them by hand.
        // The lines after it reset state held elsewhere or in separate statics, and a test that
        // touches another static has to add it here.
        GameDataManager::Release();
        TextData::ResetStringsBuffer();
        GameDataManager::sDataPackageVersion.clear();
        GameDataManager::sHaveMarkedCaches = false;
        // Tests point this at a local GameAssetManager, which is already destroyed when TearDown
        // runs. Clearing it keeps the next test from finding a dead object.
        GameAssetManager::sInstance = nullptr;
        Granny3D::Dispose();
        Language::sCurrent = Language(mSavedLanguage);
        // Bounded by what was saved, not by the length of kFolders, so only directories with a
        // saved value are written. It also undoes the redirections that single tests make to
        // temporary folders.
        for (size_t i = 0; i < mSavedFolders.size(); ++i)
            FileSystem::SetResourceDirectory(kFolders[i].mDirectory, mSavedFolders[i]);
        ConfigOptions::InvalidData = mSavedInvalidData;
        // Syntax errors in the fixture set this flag. It goes back to false outright, unlike the
        // values above that were saved.
        ScriptManager::HasCrashed = false;
    }

    // The optimized model files asked for, in order: those missing and those that failed to expand.
    static std::vector<std::string> ModelFilesAskedFor(const LogCapture& log)
    {
        // Names are collected line by line, so their order is the order of the requests and a file
        // asked for twice appears twice. Tests rely on both.
        std::vector<std::string> names;
        for (const std::string& line : log.Lines())
        {
            for (const std::string mark : {"Could not open optimized Granny file: ", "Error decompressing file: "})
            {
                // The mark's position is kept because the cut is measured from it: the name starts
                // right after the mark and ends before the next comma or line break. With neither
                // present the length comes out huge, and substr clamps it to the end of the line.
                const size_t at = line.find(mark);
                if (at != std::string::npos)
                    names.push_back(line.substr(at + mark.size(), line.find_first_of(",\n", at) - at - mark.size()));
            }
        }
        return names;
    }

    static UnitData* Unit(const char* name) { return GameDataManager::GetUnitData(HashGuid(name)); }

    static WeaponData* Weapon(const char* name) { return GameDataManager::GetWeaponData(HashGuid(name)); }

    static ProjectileData* Projectile(const char* name) { return GameDataManager::GetProjectileData(HashGuid(name)); }

    // Pairs a resource directory with the fixture path that replaces it, relative to the test data
    // folder.
    struct Folder
    {
        uint32_t mDirectory;
        const char* mFixture;
    };
    // Nested folders have entries of their own, because each directory is set separately. That
    // lets a test redirect one of them, such as the units, while the others stay on the fixture.
    // Any directory a load step reads needs an entry, or the step would use whatever was set
    // before.
    static constexpr Folder kFolders[] = {
        {kResourceGame, "GameData/Content/Game"},
        {kResourceUnits, "GameData/Content/Game/Units"},
        {kResourceProjectiles, "GameData/Content/Game/Projectiles"},
        {kResourceWeapons, "GameData/Content/Game/Weapons"},
        {kResourceObstacles, "GameData/Content/Game/Obstacles"},
        {kResourceText, "GameData/Content/Game/Text"},
        {kResourceAnimations, "GameData/Content/Game/Animations"},
        {kResourceModelAnimations, "GameData/Content/Game/Animations/Model"},
        {kResourceOptimisedModels, "GameData/Content/GR2/_Optimized"},
        {kResourceModels, "GameData/Content/GR2"},
        {kResourceContent, "GameData/Content"},
        {kResourcePackages1080, "GameData/Content/Packages/1080p"},
    };

    // Runs parallel to kFolders: element i is the earlier value of kFolders[i].mDirectory.
    std::vector<std::string> mSavedFolders;
    bool mSavedInvalidData = false;
    HashGuid mSavedLanguage;
};

// Reads the whole unit folder, broken files included, and checks the surviving records, their
// inheritance and the reports. A parent must already have been read when its child is, so the file
// order decides which inheritance succeeds: "Early" names "Late", which comes too late, and is
// reported.
TEST_F(GameDataManagerLoadTest, UnitFilesAreReadInByteOrder)
{
    // A leftover entry, planted so that the last check can show that reading the units empties the
    // package map.
    GameDataManager::sUnitPackageMap[HashGuid("Boss")] = HashGuid("Boss");
    test::AssertRecorder recorder;
    LogCapture capture(kLogInfo);
    GameDataManager::ReadAllUnitData();
    EXPECT_EQ(capture.Count("Reading game data from " + test::DataPath("GameData/Content/Game")), 1u);

    std::vector<std::string> names;
    for (const auto& entry : GameDataManager::sUnitDataMap)
        names.push_back(entry.first.c_str());
    // Sorted so the comparison does not depend on the map's order. The sort is by byte, which is
    // why "alpha" comes after the capitalised names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"Boss", "BossB", "BossC", "Early", "Grunt", "Late", "Odd", "Zed", "alpha"}));

    // "Zed.sjson" sorts before "alpha.sjson" only byte-wise.
    EXPECT_EQ(Unit("alpha")->mInheritFrom, HashGuid("Zed"));
    // Byte order puts 'Z' (0x5A) before 'a' (0x61), so Zed is in the registry by the time alpha
    // asks for it.
    EXPECT_EQ(Unit("alpha")->mDef.mSpeed, 11.0f);
    // Across files: the child refines the parent's blocks.
    UnitData* child = Unit("BossB");
    // Values reach the child through nested blocks, thing, life and move AI, each of which has to
    // be merged field by field. Replacing a whole block with the child's would lose the fields
    // that only the parent sets.
    EXPECT_EQ(child->mDef.mThing->mDef.mTallness, 90.0f);
    EXPECT_EQ(child->mDef.mThing->mDef.mMeshType, MeshType::Sprite);
    EXPECT_EQ(child->mDef.mThing->mDef.mAmbient, 0.7f);
    EXPECT_EQ(child->mDef.mLife->mArmorCoverage, 3.1415927f);
    EXPECT_EQ(child->mDef.mMoveAI->mDef.mOnFailBehavior, MoveAIFailBehavior::GOTO_NEAREST_TO_GOAL);
    EXPECT_TRUE(child->mDef.mDisplayInEditor);
    // The child's flag is on while the parent's is off, so a child's value does not write back
    // into the record it inherits from.
    EXPECT_FALSE(Unit("Boss")->mDef.mDisplayInEditor);
    EXPECT_EQ(Unit("Grunt")->mDef.mSpeed, 250.0f) << "the later duplicate";
    EXPECT_EQ(Unit("Odd")->mDef.mThing->mDef.mMeshType, MeshType::Vertical);
    EXPECT_EQ(Unit("Odd")->mDef.mThing->mDef.mPoints.size(), 2u);

    // Listed in the order in which the files raise them, so renaming or adding a fixture file can
    // reorder this list. Only the beginnings are given, because the messages go on with details
    // that vary.
    const std::vector<std::string> reports = {"[SyntaxError][UnitData]  Game is NOT playable, Syntax error in ",
                                              "Duplicate UnitData Name: Grunt ",
                                              "Forward: Early trying to inherit from Late which does not exist",
                                              "[JsonReader][TypeError] Expected String. ",
                                              "[JsonReader][TypeError] Expected Object. ",
                                              "[SyntaxError][UnitData] should start with \"Units\" key "};
    std::vector<test::AssertRecord> records = recorder.Records();
    // Fatal, since the loop indexes the records by the position of the expected reports.
    ASSERT_EQ(records.size(), reports.size());
    for (size_t i = 0; i < reports.size(); ++i)
        EXPECT_EQ(records[i].mMessage.rfind(reports[i], 0), 0u) << records[i].mMessage;
    // Reading goes on after a syntax error, as the records above show, but the error leaves both
    // of these flags set for the rest of the program to see.
    EXPECT_TRUE(ScriptManager::HasCrashed);
    EXPECT_TRUE(ConfigOptions::InvalidData);
    EXPECT_TRUE(GameDataManager::sUnitPackageMap.empty());
}

// Replaced records are kept in sRetiredData and not deleted at once, so pointers handed out
// earlier stay valid until the release.
TEST_F(GameDataManagerLoadTest, ReadingAgainRetiresTheRecordsRead)
{
    test::AssertRecorder recorder;
    GameDataManager::ReadAllUnitData();
    UnitData* first = Unit("Boss");
    // The first read already retires some records, for instance a duplicate that a later one
    // replaces. That number is needed for the sum at the end.
    size_t retired = GameDataManager::sRetiredData.size();
    size_t count = GameDataManager::sUnitDataMap.size();
    GameDataManager::ReadAllUnitData();
    EXPECT_EQ(GameDataManager::sUnitDataMap.size(), count);
    // The old record is still allocated, so the new one cannot have been given the same address
    // and the comparison is reliable.
    EXPECT_NE(Unit("Boss"), first);
    // The second read retires the records that were live, count of them, and then the same in-file
    // replacements as the first read. With nine live units and r earlier retirements this gives r
    // + 9 + r.
    EXPECT_EQ(GameDataManager::sRetiredData.size(), 2 * retired + count);
}

// A folder with no files still counts as a read: the old contents go, instead of being kept for
// lack of new ones.
TEST_F(GameDataManagerLoadTest, AnEmptyUnitFolderLeavesNoUnits)
{
    test::TempDir empty;
    FileSystem::SetResourceDirectory(kResourceUnits, empty.Path());
    // The registry takes over the allocated record. It must end up among the retired, not just
    // vanish from the map, since the map held the only pointer to it.
    GameDataManager::sUnitDataMap[HashGuid("Old")] = VEL_NEW(UnitData);
    GameDataManager::ReadAllUnitData();
    EXPECT_TRUE(GameDataManager::sUnitDataMap.empty());
    EXPECT_EQ(GameDataManager::sRetiredData.size(), 1u);
}

// Plain byte order would read "Bolts.sjson" before "Projectiles.sjson" and leave its records
// without a parent. The main file is therefore taken out of the order and read ahead of the
// others.
TEST_F(GameDataManagerLoadTest, TheMainProjectileFileIsReadFirst)
{
    GameDataManager::ReadAllProjectileData();
    EXPECT_EQ(GameDataManager::sProjectileDataMap.size(), 9u);
    // "Bolts.sjson" sorts first, yet its records find their parent in "Projectiles.sjson".
    ProjectileData* fire = Projectile("FireArrow");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->mInheritFrom, HashGuid("Arrow"));
    EXPECT_EQ(fire->mDef.mArcStart, 1.5707964f);
    // The effects are a list on the record, checked by size to show that the inheriting record
    // ends up with two and not with a doubled or empty list.
    EXPECT_EQ(fire->mDef.mEffects.size(), 2u);
    EXPECT_EQ(Projectile("Zap")->mDef.mType, ProjectileType::INSTANT);
    EXPECT_EQ(GameDataManager::GetSourceLocation(*fire).line, 6) << "the line of its first key";
}

TEST_F(GameDataManagerLoadTest, WeaponFilesAreReadMainFileFirstThenInByteOrder)
{
    test::AssertRecorder recorder;
    GameDataManager::ReadAllWeaponData();
    // An unknown parent raises an assert, as the unit test shows, so a silent recorder is the
    // proof that the order suits the whole folder.
    EXPECT_EQ(recorder.Count(), 0u) << "every parent is found";
    EXPECT_EQ(GameDataManager::sWeaponDataMap.size(), 5u);
    // "Z.sjson" comes before "b.sjson" only byte-wise.
    EXPECT_EQ(Weapon("bigRammer")->mInheritFrom, HashGuid("Rammer"));
    EXPECT_EQ(Weapon("bigRammer")->mDef.mType, WeaponType::RAM);
    WeaponData* shock = Weapon("ShockRifle");
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(shock->mDef.mEffects.size(), 1u);
    EXPECT_EQ(shock->mDef.mEffects[0].mDef.mTrigger, EffectTrigger::Fire);
    EXPECT_EQ(shock->mDef.mChargeTime, 0.75f) << "the inherited frame count";
    EXPECT_EQ(Weapon("Blinker")->mDef.mDisableOwnerForDuration, 0.5f);
    EXPECT_EQ(Weapon("Blinker")->mDef.mType, WeaponType::BLINK);
    EXPECT_EQ(Weapon("Rifle")->mDef.mEffects[1].mDef.mTrigger, EffectTrigger::Charging);

    WeaponData* first = Weapon("Rifle");
    GameDataManager::ReadAllWeaponData();
    EXPECT_NE(Weapon("Rifle"), first);
    // Five live weapons give exactly five retired ones, so this folder, unlike the units, replaces
    // no record within a single read.
    EXPECT_EQ(GameDataManager::sRetiredData.size(), 5u) << "the records read before are retired";
}

// A weapon naming a control that is not registered is an error of the load, with the weapon's
// name and the control's; one naming a registered control is not, and neither is any weapon when
// the program registered no controls at all.
TEST_F(GameDataManagerLoadTest, AWeaponNamingNoRegisteredControlIsAnErrorOfTheLoad)
{
    {
        // The first read happens before Controls::Initialize, when no control is registered. The
        // block ends this capture before the second one starts, so the two sets of lines stay
        // apart.
        LogCapture errors(kLogError);
        GameDataManager::ReadAllWeaponData();
        // The message after the check is evaluated only on failure, when there is at least one
        // line, so calling front() on an empty list does not arise.
        EXPECT_TRUE(errors.Lines().empty()) << errors.Lines().front();
    }
    Controls::Initialize();
    LogCapture errors(kLogError);
    GameDataManager::ReadAllWeaponData();
    // Called before the checks, because TearDown does not shut the controls down and registered
    // controls would change the errors later tests see.
    Controls::Shutdown();
    EXPECT_EQ(errors.Count("Weapon Rammer names the control \"Dash\", which does not exist"), 1u);
    EXPECT_EQ(errors.Count("Weapon bigRammer names the control \"Dash\", which does not exist"), 1u);
    // "bigRammer" is reported along with its parent, since the inherited control name is checked
    // on each record. The total of two shows that the remaining weapons raised nothing.
    EXPECT_EQ(errors.Lines().size(), 2u) << "Rifle's Attack1 is a control";
}

// Two different situations: a folder that does not exist is passed over in silence, while one that
// exists without "Projectiles.sjson" is an error.
TEST_F(GameDataManagerLoadTest, AMissingProjectileFolderReadsNothing)
{
    test::AssertRecorder recorder;
    test::TempDir empty;
    // The temporary folder is real but "Missing" was never created in it, so this path leads
    // nowhere.
    FileSystem::SetResourceDirectory(kResourceProjectiles, empty.File("Missing"));
    GameDataManager::ReadAllProjectileData();
    EXPECT_TRUE(GameDataManager::sProjectileDataMap.empty());
    EXPECT_EQ(recorder.Count(), 0u);
    FileSystem::SetResourceDirectory(kResourceProjectiles, empty.Path());
    // Opening a file that is not there is retried with pauses in between. The empty hook takes the
    // place of the sleep so the test does not wait, and it is removed straight after the read
    // because it is global.
    PlatformFile::SetRetrySleepHook([](uint32_t) {});
    GameDataManager::ReadAllProjectileData();
    PlatformFile::SetRetrySleepHook(nullptr);
    EXPECT_TRUE(recorder.Saw("ProjectileData Projectiles.sjson Create Stream Had Errors."))
        << "a folder without its main file";
    EXPECT_TRUE(ScriptManager::HasCrashed);
}

// Runs the complete load and reads the order of its steps from the log. The order matters: unit
// packages need the units, and the animation step works with the model paths gathered just before
// it.
TEST_F(GameDataManagerLoadTest, TheFullLoadRunsEveryStepInOrder)
{
    GameAssetManager assets;
    GameAssetManager::Initialize(&assets, kResourcePackages1080);
    GameAssetManager::sInstance = &assets;
    // Set beforehand so that the later check can see the load clear it. Otherwise marking the
    // caches after a reload would assert.
    GameDataManager::sHaveMarkedCaches = true;
    test::AssertRecorder recorder;
    LogCapture capture(kLogInfo);
    GameDataManager::ReadGameData();

    const std::vector<std::string> steps = {
        "Data package version: 12345",
        "Reading game data from ",
        "ReadUnitData took ",
        "Preparing to load packages from " + test::DataPath("GameData/Content/Packages/1080p"),
        "ReadWeaponData took ",
        "Projectile took ",
        "ReadObstacleData took ",
        "Other Data took ",
        "ReadAllGrannyFilePaths took ",
        "WARNING: 1 / 3 Unused granny files",
        "ReadAnimationData took ",
        "ReadTextData took ",
        "ReadGameData took ",
    };
    std::vector<std::string> lines = capture.Lines();
    auto line = lines.begin();
    for (const std::string& step : steps)
    {
        // The search resumes where the previous step was found, so a step logged earlier than its
        // predecessor is not found. Lines of no interest may stand between two steps.
        line = std::find_if(line, lines.end(), [&](const std::string& l) { return l.find(step) != std::string::npos; });
        // Stops at the first step that is missing, because searching on from the end would report
        // the steps after it as missing too.
        ASSERT_NE(line, lines.end()) << "missing or out of order: " << step;
    }
    // Unused models are listed one to a line with a leading tab. Crate is absent from that list
    // and Spare is in it, which agrees with the count of one in the warning.
    EXPECT_FALSE(capture.Contains("\tCrate\n")) << "the hero's model";
    EXPECT_TRUE(capture.Contains("\tSpare\n"));
    EXPECT_FALSE(GameDataManager::sHaveMarkedCaches);
    EXPECT_EQ(GameDataManager::sObstacleDataMap.size(), 4u);
    EXPECT_STREQ(GameDataManager::GetDisplayName("Menu_Play"), "Play");
    EXPECT_TRUE(ConfigOptions::InvalidData) << "the fixture tree holds broken files";
}

// A unit gets the package of its own name if there is one, and otherwise that of the unit it
// inherits from.
TEST_F(GameDataManagerLoadTest, UnitPackagesFollowInheritance)
{
    test::AssertRecorder recorder;
    GameDataManager::ReadAllUnitData();
    // No GameAssetManager is set yet, and the call has to cope with that by leaving the map empty.
    GameDataManager::ReadUnitPackages();
    EXPECT_TRUE(GameDataManager::sUnitPackageMap.empty()) << "nothing without an asset manager";

    GameAssetManager assets;
    GameAssetManager::Initialize(&assets, kResourcePackages1080);
    GameAssetManager::sInstance = &assets;
    LogCapture capture(kLogInfo);
    GameDataManager::ReadUnitPackages();
    EXPECT_EQ(GameDataManager::GetUnitPackage(HashGuid("Boss")), HashGuid("Boss"));
    // BossB has no package of its own and falls back on its parent's, whereas BossC below has one
    // and keeps it.
    EXPECT_EQ(GameDataManager::GetUnitPackage(HashGuid("BossB")), HashGuid("Boss"));
    EXPECT_EQ(GameDataManager::GetUnitPackage(HashGuid("BossC")), HashGuid("BossC"));
    EXPECT_EQ(GameDataManager::GetUnitPackage(HashGuid("Grunt")), HashGuid());
    // Grunt finds no package and is not stored at all; the empty result above comes from the
    // lookup. Hence three entries for Boss, BossB and BossC.
    EXPECT_EQ(GameDataManager::sUnitPackageMap.size(), 3u);

    // Reading the units empties the map without refilling it, so ReadUnitPackages has to be called
    // again after each such read.
    GameDataManager::ReadAllUnitData();
    EXPECT_EQ(GameDataManager::GetUnitPackage(HashGuid("Boss")), HashGuid()) << "only the full load fills them";
}

// Models are keyed by file name alone, while the value keeps the path below the model folder, with
// backslashes and the ending. Two files of the same name in different folders would share one key.
TEST_F(GameDataManagerLoadTest, ModelPathsAreRecordedBelowTheModelFolder)
{
    test::AssertRecorder recorder;
    GameDataManager::ReadAllGrannyFilePaths();
    EXPECT_EQ(GameDataManager::sGrannyFilePaths,
              (std::unordered_map<HashGuid, std::string, HashGuidHash>{{HashGuid("Crate"), "Props\\Crate.gr2"},
                                                                       {HashGuid("Lamp"), "Props\\Sub\\Lamp.gr2"},
                                                                       {HashGuid("Boss"), "Units\\Boss.gr2"}}))
        << "a model directly in the folder is not recorded";
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.size(), 2u);
    // A file found in the optimized folder starts out as Unused; the animation step later changes
    // the mark if a record names the model.
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.at(HashGuid("Spare")), GrannyFileUsage::Unused)
        << "the ending's case does not matter";
    ASSERT_EQ(recorder.Count(), 1u) << "odd.lz4 is too short for the ending";
    EXPECT_EQ(recorder.Records()[0].mExpression,
              "extensionPos < path.size() && stricmp( path.c_str() + extensionPos, \".gr2.lz4\" ) == 0");

    // A link back up the tree is not followed.
    test::TempDir models;
    models.Write("A/One.gr2", "");
    // The link "A/Loop" leads back to the root of the temporary folder. Following it would find
    // One.gr2 again at ever deeper paths, so a walk that followed links would not yield the single
    // entry expected.
    std::filesystem::create_directory_symlink(models.Path(), models.File("A/Loop"));
    FileSystem::SetResourceDirectory(kResourceModels, models.Path());
    GameDataManager::ReadAllGrannyFilePaths();
    // Crate, Lamp and Boss from the first call are gone, so the paths are rebuilt on each call and
    // not added to.
    EXPECT_EQ(GameDataManager::sGrannyFilePaths,
              (std::unordered_map<HashGuid, std::string, HashGuidHash>{{HashGuid("One"), "A\\One.gr2"}}));
}

TEST_F(GameDataManagerLoadTest, AnimationFilesSkippedAndAttachmentsChecked)
{
    // The maps are filled by hand in place of the model path step. Used stands for a model that is
    // already loaded, Crate is known but unused, and Lamp is known only by its path.
    GameDataManager::sGrannyFileUsage[HashGuid("Used")] = GrannyFileUsage::LoadedModel;
    GameDataManager::sGrannyFileUsage[HashGuid("Crate")] = GrannyFileUsage::Unused;
    GameDataManager::sGrannyFilePaths[HashGuid("Lamp")] = "Props\\Sub\\Lamp.gr2";
    test::AssertRecorder recorder;
    // Both levels are captured, because the test needs the closing summary as well as the failed
    // model loads.
    LogCapture capture(kLogInfo | kLogError);
    GameDataManager::ReadAnimationData();

    std::vector<std::string> names;
    for (const auto& entry : GameDataManager::sAnimationDataMap)
        names.push_back(entry.first.c_str());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BarrelHit", "HeroIdle", "LaunchLogo", "Spark"}))
        << "files whose names start with '#' or '.' are skipped in both folders";
    // The model folder is read first, inside the model batch; a record of the plain folder inherits
    // the model and its mask. The fixture's optimized crate is no LZ4 block and the lamp has none,
    // so the model's masks are refused; the crate's second load comes after the batch released the
    // decompression buffer, which is reported and made again.
    EXPECT_EQ(ModelFilesAskedFor(capture),
              (std::vector<std::string>{"Crate.gr2.lz4", "Lamp.gr2.lz4", "Crate.gr2.lz4", "Lamp.gr2.lz4"}));
    EXPECT_TRUE(recorder.Saw("Loading compressed Granny files after calling Granny3D::PostLoad"));
    EXPECT_TRUE(recorder.Saw("Unable to create mask Upper: model Crate is not loaded"));
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.at(HashGuid("Crate")), GrannyFileUsage::LoadedModel);
    // Lamp had no usage entry before. It is named by an animation but has no optimized file to
    // load, so it gets a different mark from Crate.
    EXPECT_EQ(GameDataManager::sGrannyFileUsage.at(HashGuid("Lamp")), GrannyFileUsage::NamedByAnimation);
    EXPECT_EQ(GameDataManager::GetAnimationData(HashGuid("Spark"))->mDef.mType, AnimationType::Model);
    const std::vector<test::AssertRecord> records = recorder.Records();
    // The last record of the whole step: attachments are checked after the files are read, so that
    // an animation may name one that is read after it.
    ASSERT_EQ(records.back().mMessage, "Unknown attachment animation 'Gone' on anim 'Spark'");
    EXPECT_EQ(records.back().mExpression, "GetAnimationData( attachmentData.mDef.mName ) != nullptr");
    // Used, Crate and Lamp are the three entries, and none is left marked as unused.
    EXPECT_TRUE(capture.Contains("WARNING: 0 / 3 Unused granny files"));

    // Read again, the records give way to new ones; the old stay alive until the release.
    AnimationData* old = GameDataManager::GetAnimationData(HashGuid("Spark"));
    size_t retired = GameDataManager::sRetiredData.size();
    GameDataManager::ReadAnimationData();
    EXPECT_NE(GameDataManager::GetAnimationData(HashGuid("Spark")), old);
    // All four records are replaced, each old one being retired once.
    EXPECT_EQ(GameDataManager::sRetiredData.size(), retired + 4u);
}

// The version is the digits of the packagever file; everything else in it is dropped.
TEST_F(GameDataManagerLoadTest, PackageVersionDigits)
{
    // Stands in for the p4 command and records the arguments of each call, so no real one is run.
    test::FakeP4 p4;
    LogCapture capture(kLogInfo);
    GameDataManager::ReadDataPackageVersion();
    EXPECT_EQ(GameDataManager::sDataPackageVersion, "12345") << "the line break is not a digit";
    EXPECT_TRUE(capture.Contains("Data package version: 12345"));
    // Compared argument by argument: the package path and its "...#have" ending have to arrive as
    // one argument.
    EXPECT_EQ(p4.Calls(), (std::vector<std::vector<std::string>>{
                              {"-ztag", "-F", "%change%", "changes", "-m1",
                               FileSystem::GetResourceDirectory(GameAssetManager::sPackagePath) + "...#have"}}));

    test::TempDir content;
    FileSystem::SetResourceDirectory(kResourceContent, content.Path());
    // The content is nothing but digits, so only the length can be the reason for refusing it. The
    // result is empty, which also shows that the earlier "12345" is not kept.
    content.Write("packagever", std::string(1024, '7'));
    GameDataManager::ReadDataPackageVersion();
    EXPECT_EQ(GameDataManager::sDataPackageVersion, "") << "a file of 1024 bytes is no version";
    // Letters, dots, dashes and line breaks are skipped and the digits run together: 1, 2 and 3
    // become "123".
    content.Write("packagever", "v1.2-3\r\n");
    GameDataManager::ReadDataPackageVersion();
    EXPECT_EQ(GameDataManager::sDataPackageVersion, "123");
}

// The launch step starts from a clean slate, dropping the units already present, and fills only
// its own small animation registry.
TEST_F(GameDataManagerLoadTest, LaunchDataAndObstacles)
{
    GameDataManager::sUnitDataMap[HashGuid("Old")] = VEL_NEW(UnitData);
    GameDataManager::ReadLaunchData();
    EXPECT_TRUE(GameDataManager::sUnitDataMap.empty());
    // Fatal, as the lookup after it means little if the registry has the wrong size.
    ASSERT_EQ(GameDataManager::sLaunchAnimationDataMap.size(), 1u);
    EXPECT_NE(GameDataManager::GetLaunchAnimationData(HashGuid("LaunchLogo")), nullptr);
    EXPECT_TRUE(GameDataManager::sAnimationDataMap.empty()) << "launch records have a registry of their own";

    test::AssertRecorder recorder;
    GameDataManager::ReadAllObstacleData();
    ASSERT_EQ(GameDataManager::sObstacleDataMap.size(), 4u);
    EXPECT_EQ(GameDataManager::GetObstacleData(HashGuid("BigBarrel"))->mInheritFrom, HashGuid("Barrel"));
    size_t retired = GameDataManager::sRetiredData.size();
    GameDataManager::ReadAllObstacleData();
    // The second read retires the four live obstacles and no others.
    EXPECT_EQ(GameDataManager::sRetiredData.size(), retired + 4u);
}

// Sorts records by whether their frame textures are there: Still has its texture, Walk does not,
// and Movie is a video and belongs in neither list.
TEST_F(GameDataManagerLoadTest, CacheListsOfTheAnimations)
{
    // Ties Init and Exit to a scope, so Exit runs even when a fatal check leaves the test early.
    // Declared before the asset manager, it is destroyed after it, and the handle table outlives
    // the manager holding handles.
    struct HandleTable
    {
        HandleTable() { TextureHandleManager::Init(); }
        ~HandleTable() { TextureHandleManager::Exit(); }
    } handles;
    GameAssetManager assets;
    GameAssetManager::sInstance = &assets;
    for (const char* name : {"Walk", "Movie", "Still"})
    {
        // The map takes the record over, and the release in TearDown disposes of it.
        AnimationData* animation = TaggedNew<AnimationData>(__FILE__, __LINE__, "test");
        animation->mName = HashGuid(name);
        // One frame per record, named after it, such as "Walk0001". The textures added further
        // down must use the same names to be found.
        animation->mFrames = {HashGuid((std::string(name) + "0001").c_str())};
        GameDataManager::sAnimationDataMap[animation->mName] = animation;
    }
    GameDataManager::sAnimationDataMap[HashGuid("Movie")]->mDef.mVideoTexture = HashGuid("Intro");
    // The handle is made with a null texture, so finding the handle by name is enough for the
    // record to count as cached.
    assets.AddTexture(HashGuid("Still0001"), TextureHandleManager::CreateHandle(nullptr, HashGuid("Still0001")));
    GameDataManager::MarkCachesPermanent();
    ASSERT_EQ(GameDataManager::sCachedAnimations.size(), 1u);
    EXPECT_EQ(GameDataManager::sCachedAnimations[0]->mName, HashGuid("Still"));
    ASSERT_EQ(GameDataManager::sUncachedAnimations.size(), 1u) << "a video record has no frames to cache";
    EXPECT_EQ(GameDataManager::sUncachedAnimations[0]->mName, HashGuid("Walk"));
    EXPECT_TRUE(GameDataManager::sAnimationDataMap[HashGuid("Movie")]->mFramesCache.empty());

    test::AssertRecorder recorder;
    GameDataManager::MarkCachesPermanent();
    // Marking twice without a reload in between is reported by an assert, but the function carries
    // on. The size of one below shows that the lists are cleared before they are refilled.
    EXPECT_TRUE(recorder.Saw("!sHaveMarkedCaches"));
    EXPECT_EQ(GameDataManager::sUncachedAnimations.size(), 1u) << "the lists are rebuilt all the same";
    // The walk's texture arrives with a later package: a refill finds it, and the record stays in
    // its list.
    const TextureHandle walk = TextureHandleManager::CreateHandle(nullptr, HashGuid("Walk0001"));
    assets.AddTexture(HashGuid("Walk0001"), walk);
    GameDataManager::CacheAnimationTextures();
    // The cache runs parallel to the frames, so slot 0 holds the handle for "Walk0001".
    EXPECT_EQ(GameDataManager::sUncachedAnimations[0]->mFramesCache[0], walk);
    EXPECT_EQ(GameDataManager::sUncachedAnimations.size(), 1u);
}

}  // namespace
}  // namespace vel
