/*
 * Checks obstacle records built by hand in memory and records read from .sjson text into
 * GameDataManager::sObstacleDataMap. The fixture points the obstacle resource folder at a
 * temporary directory; Read writes a file there and passes its name to ObstacleData::ReadFile, and
 * Obstacle fetches the resulting record by hashed name. Reports raised while reading are caught by
 * an AssertRecorder, which has to exist before the read. The map, the folder setting and two error
 * flags are global, so the fixture puts them back after each test.
 */
#include "Code/DataStructures/ObstacleData.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/LifeData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
// Obstacle files in a temporary obstacle folder, read into the registry's map.
class ObstacleDataTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedFolder = FileSystem::GetResourceDirectory(kResourceObstacles);
        mSavedInvalidData = ConfigOptions::InvalidData;
        FileSystem::SetResourceDirectory(kResourceObstacles, mFolder.Path());
        // Replaces the wait between read retries with nothing, so a read that is retried costs no
        // real time.
        PlatformFile::SetRetrySleepHook([](uint32_t) {});
    }

    void TearDown() override
    {
        // The registry outlives the test object, so its records are dropped here; the size checks
        // in other tests count from an empty map.
        GameDataManager::Release();
        PlatformFile::SetRetrySleepHook(nullptr);
        FileSystem::SetResourceDirectory(kResourceObstacles, mSavedFolder);
        ConfigOptions::InvalidData = mSavedInvalidData;
        ScriptManager::HasCrashed = false;
    }

    // Only the bare file name goes to ReadFile, which finds it through the folder set in SetUp.
    // The name matters beyond that: its stem shows up in the inheritance report, as in "Bad: B
    // trying to inherit".
    void Read(const std::string& file, const std::string& text)
    {
        mFolder.Write(file, text);
        ObstacleData::ReadFile(GameDataManager::sObstacleDataMap, file);
    }

    static ObstacleData* Obstacle(const char* name)
    {
        // find is used because operator[] would insert a null entry for a missing name and so
        // change the map sizes the tests compare.
        auto found = GameDataManager::sObstacleDataMap.find(HashGuid(name));
        return found != GameDataManager::sObstacleDataMap.end() ? found->second : nullptr;
    }

    test::TempDir mFolder;
    std::string mSavedFolder;
    bool mSavedInvalidData = false;
};

TEST(ObstacleDataRecordTest, DefaultsBlocksAndCopies)
{
    ObstacleData obstacle;
    EXPECT_TRUE(obstacle.mDef.mDisplayInEditor);
    EXPECT_TRUE(obstacle.mDef.mAllowStoppingImpacts);
    EXPECT_FALSE(obstacle.mDef.mRequiresUsable);
    EXPECT_EQ(obstacle.mDef.mCollisionVelocityRetention, 1.0f);
    EXPECT_EQ(obstacle.mDef.mMaxCollisionZ, 150.0f);
    EXPECT_EQ(obstacle.mDef.mMagnetismWhileBlockedDistance, 2000.0f);
    EXPECT_EQ(obstacle.mDef.mMagnetismSpeedMax, 700.0f);
    EXPECT_EQ(obstacle.mDef.mMaxMagnetismZ, 20.0f);
    ASSERT_NE(obstacle.GetThingData(), nullptr);
    ASSERT_NE(obstacle.GetLifeData(), nullptr);
    EXPECT_EQ(obstacle.GetType(), GameDataType::Obstacle);

    obstacle.mName = HashGuid("Crate");
    // Moved off its default of true, so the copies below show whether the field was taken over
    // (copy has false) or left alone (child has true).
    obstacle.mDef.mDisplayInEditor = false;
    obstacle.mDef.mMagnetism = 3.0f;
    obstacle.GetThingData()->mDef.mGraphic = HashGuid("CrateArt");
    obstacle.GetLifeData()->mInvulnerable = true;
    EXPECT_EQ(obstacle.GetGraphic(), HashGuid("CrateArt"));
    EXPECT_EQ(obstacle.GetDebugName(), "CrateObstacleData");

    ObstacleData copy(obstacle);
    EXPECT_EQ(copy.mName, HashGuid("Crate"));
    EXPECT_FALSE(copy.mDef.mDisplayInEditor);
    // Equal contents behind different pointers: the copy has blocks of its own, so a change to one
    // record's block does not reach the other.
    EXPECT_NE(copy.GetThingData(), obstacle.GetThingData());
    EXPECT_NE(copy.GetLifeData(), obstacle.GetLifeData());
    EXPECT_EQ(copy.GetGraphic(), HashGuid("CrateArt"));
    EXPECT_TRUE(copy.GetLifeData()->mInvulnerable);

    ObstacleData child;
    child.mName = HashGuid("SmallCrate");
    // CopyFromParent is narrower than the copy constructor: the child keeps its name and its own
    // DisplayInEditor, while Magnetism arrives as 3.
    child.CopyFromParent(obstacle);
    EXPECT_EQ(child.mName, HashGuid("SmallCrate"));
    EXPECT_TRUE(child.mDef.mDisplayInEditor) << "never inherited";
    EXPECT_EQ(child.mDef.mMagnetism, 3.0f);

    // A released record gets blocks again when it is copied into.
    child.Release();
    child.Release();
    EXPECT_EQ(child.GetThingData(), nullptr);
    EXPECT_EQ(child.GetGraphic(), HashGuid());
    child.Copy(obstacle);
    ASSERT_NE(child.GetLifeData(), nullptr);
    EXPECT_TRUE(child.GetLifeData()->mInvulnerable);
}

TEST(ObstacleDataRecordTest, LookupByName)
{
    ObstacleData obstacle;
    struct Case
    {
        const char* mName;
        TypeId mType;
        void* mAddress;
        bool mReference;
        // Compared only when mReference is true; Count in the other rows is a filler.
        GameDataType mDataType;
    };
    const Case cases[] = {
        {"DisplayInEditor", TypeId::Bool, &obstacle.mDef.mDisplayInEditor, false, GameDataType::Count},
        {"CollisionDamage", TypeId::Float, &obstacle.mDef.mCollisionDamage, false, GameDataType::Count},
        {"MaxMagnetismZ", TypeId::Float, &obstacle.mDef.mMaxMagnetismZ, false, GameDataType::Count},
        {"CollisionSound", TypeId::SoundCue, &obstacle.mDef.mCollisionSound, true, GameDataType::Sound},
        {"CollisionFx", TypeId::StringId, &obstacle.mDef.mCollisionFx, true, GameDataType::Animation},
        {"CollisionEndedAnimation", TypeId::StringId, &obstacle.mDef.mCollisionEndedAnimation, true,
         GameDataType::Animation},
        {"CheckUseAnimation", TypeId::StringId, &obstacle.mDef.mCheckUseAnimation, false, GameDataType::Count},
        {"Organization", TypeId::StringId, &obstacle.mOrganization, false, GameDataType::Count},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        PropertyInfo info = obstacle.GetFieldByName(c.mName);
        EXPECT_EQ(info.mType, c.mType);
        EXPECT_EQ(info.mAddress, c.mAddress);
        EXPECT_EQ(info.mIsDataReference, c.mReference);
        if (c.mReference)
        {
            EXPECT_EQ(info.mDataType, c.mDataType);
        }
    }
    // The blocks' fields, wrong case and the block keys themselves are not answered.
    for (const char* name : {"Tallness", "ArmorCoverage", "maxcollisionz", "Thing", "Life", ""})
        EXPECT_EQ(obstacle.GetFieldByName(name).mType, TypeId::None) << name;
    // SetEnumByName refuses a field that is no enum: it returns false and the float keeps its 150.
    EXPECT_FALSE(obstacle.SetEnumByName("MaxCollisionZ", "1"));
    EXPECT_EQ(obstacle.mDef.mMaxCollisionZ, 150.0f);
}

TEST_F(ObstacleDataTest, FixtureFilesReadWithInheritanceAndReports)
{
    FileSystem::SetResourceDirectory(kResourceObstacles, test::DataPath("GameData/Content/Game/Obstacles"));
    test::AssertRecorder recorder;
    for (const char* file : {"Barrels.sjson", "Crates.sjson", "Wrong.sjson"})
        ObstacleData::ReadFile(GameDataManager::sObstacleDataMap, file);
    // The four are Barrel, BigBarrel, HiddenLamp and Lamp, each fetched below.
    EXPECT_EQ(GameDataManager::sObstacleDataMap.size(), 4u);
    EXPECT_EQ(Obstacle("Stray"), nullptr) << "a file whose first key is another contributes nothing";
    EXPECT_TRUE(ConfigOptions::InvalidData);

    ObstacleData* barrel = Obstacle("Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_FALSE(barrel->mDef.mDisplayInEditor);
    EXPECT_EQ(barrel->mDef.mCollisionFx, HashGuid("BarrelHit"));
    EXPECT_EQ(barrel->mOrganization, HashGuid("Barrels"));

    ObstacleData* child = Obstacle("BigBarrel");
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->mDef.mDisplayInEditor) << "kept unless the child sets it";
    EXPECT_TRUE(child->mDef.mRequiresUsable);
    EXPECT_EQ(child->mDef.mCollisionVelocityRetention, 0.5f);
    EXPECT_EQ(child->mDef.mMaxCollisionZ, 300.0f);
    EXPECT_EQ(child->GetThingData()->mDef.mTallness, 80.0f);
    EXPECT_EQ(child->GetGraphic(), HashGuid("BarrelArt"));
    // The child's "Life" sets its one key; the rest is the parent's (90 degrees in radians).
    EXPECT_TRUE(child->GetLifeData()->mInvulnerable);
    EXPECT_FLOAT_EQ(child->GetLifeData()->mArmorCoverage, barrel->GetLifeData()->mArmorCoverage);
    EXPECT_EQ(child->GetLifeData()->mHitFx, HashGuid("BarrelHit"));
    // The child needs its own life block, or the key it sets would change its parent too.
    EXPECT_NE(child->GetLifeData(), barrel->GetLifeData());

    // File keys and lookup names are separate sets: GetFieldByName answers CollisionDamage as a
    // float, yet in a file the key is reported as unknown and the field stays 0.
    EXPECT_EQ(Obstacle("HiddenLamp")->mDef.mCollisionDamage, 0.0f) << "the field has no data key";
    ASSERT_NE(Obstacle("Lamp"), nullptr) << "a visible light is registered all the same";
    const char* reports[] = {
        "Lamp cannot both be a light and a regular visible asset",
        "Unknown ObstacleData attribute: CollisionDamage in ",
        "[SyntaxError][ObstacleData] should start with \"Obstacles\" key ",
    };
    // An ASSERT, because the loop indexes the recorder by position and would run past its end if
    // fewer reports came in.
    ASSERT_EQ(recorder.Count(), std::size(reports));
    // Reports are compared in the order they were raised. rfind with position 0 matches at the
    // start only, so the rest of a message is ignored.
    for (size_t i = 0; i < std::size(reports); ++i)
        EXPECT_EQ(recorder.Records()[i].mMessage.rfind(reports[i], 0), 0u) << recorder.Records()[i].mMessage;
    // The condition fails for Lamp, which has a light and is not marked invisible; either an empty
    // light or mInvisible would satisfy it.
    EXPECT_EQ(recorder.Records()[0].mExpression,
              "obstacleData->GetThingData()->mDef.mLight.empty() || obstacleData->GetThingData()->mDef.mInvisible");
}

TEST_F(ObstacleDataTest, ReportsOfTheReadingPattern)
{
    test::AssertRecorder recorder;
    // Three items give two records: the second A is a duplicate, and B is registered although its
    // parent does not exist. That is the size of 2 checked at the end.
    Read("Bad.sjson", "Obstacles = [ { Name = \"A\" Effects = [] } { Name = \"A\" } { Name = \"B\" InheritFrom = "
                      "\"Nope\" } ]\n");
    Read("Syntax.sjson", "Obstacles = [ { Name = } ]\n");
    Read("Other.sjson", "Obstacles = { }\n");
    EXPECT_TRUE(recorder.Saw("Unknown ObstacleData attribute: Effects in "));
    EXPECT_TRUE(recorder.Saw("Duplicate ObstacleData Name: A "));
    EXPECT_TRUE(recorder.Saw("Bad: B trying to inherit from Nope which does not exist"));
    EXPECT_TRUE(recorder.Saw("[SyntaxError][ObstacleData] Game is NOT playable, Syntax error in "));
    EXPECT_TRUE(recorder.Saw("[SyntaxError][ObstacleData] expected [ in "));
    EXPECT_TRUE(ScriptManager::HasCrashed);
    EXPECT_EQ(GameDataManager::sObstacleDataMap.size(), 2u);
}

}  // namespace
}  // namespace vel
