/*
 * Fills the registry's static containers with a small set of records and checks what
 * GameDataManager answers about them: lookups by kind and name, property values, parents, source
 * locations, settings, map groups and release. The registry is global state that the fixture tests
 * share, so SetUp writes straight into its containers and TearDown releases them, which keeps one
 * test's records out of the next. Misses are judged twice, by the returned value and by the
 * asserts an AssertRecorder catches, because some kinds report a missing record and others stay
 * silent. The color tests need no records and run without the fixture.
 */
#include "Code/DataStructures/GameDataManager.h"

#include "Code/DataStructures/AnimationData.h"
#include "Code/DataStructures/BloomData.h"
#include "Code/DataStructures/ColorGradingData.h"
#include "Code/DataStructures/MapGroupData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ProjectileData.h"
#include "Code/DataStructures/TextData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/DataStructures/WeaponData.h"
#include "Code/Debug/AssetRecorder.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/Value.h"
#include "Platform/Os/Memory.h"
#include "Support/AssertRecorder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// Puts a new record into one of the registry's maps and hands back the same pointer, so a test can
// compare addresses. The map holds the raw pointer from then on and the caller does not free it.
template <typename T>
T* Add(GameDataMap<T>& map, const char* name, const char* inheritFrom = "")
{
    T* record = VEL_NEW(T);
    record->mName = HashGuid(name);
    record->mInheritFrom = HashGuid(inheritFrom);
    // The key comes from the record itself, so a lookup by HashGuid(name) finds it. Names must be
    // unique within one map: a second Add under the same name would replace the pointer to the
    // first record.
    map[record->mName] = record;
    return record;
}

// A record whose kind is out of the registry's range.
class StrayKindData : public GameData
{
public:
    // Count fails the registry's range check on the kind, which lets SourceLocations reach the
    // rejecting path without a cast.
    GameDataType GetType() const override { return GameDataType::Count; }
};

// Builds the same records before each test. Some tests call Release themselves, and TearDown then
// calls it again, so Release has to cope with a registry that is already empty.
class GameDataManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mBoss = Add(GameDataManager::sUnitDataMap, "Boss");
        // The parent is written in lower case on purpose: ChildrenOfAUnit expects BossB among the
        // children of "Boss" all the same.
        Add(GameDataManager::sUnitDataMap, "BossB", "boss");
        Add(GameDataManager::sUnitDataMap, "BossC", "Boss");
        // Grunt is a grandchild of Boss by way of BossB, so a search that followed the chain would
        // wrongly list it among the children of Boss.
        Add(GameDataManager::sUnitDataMap, "Grunt", "BossB");
        Add(GameDataManager::sWeaponDataMap, "Sword");
        Add(GameDataManager::sProjectileDataMap, "Arrow");
        Add(GameDataManager::sObstacleDataMap, "Crate");
        Add(GameDataManager::sAnimationDataMap, "BossIdle");
        // A real record under this name proves that a lookup refuses the name itself, and does not
        // merely fail to find a record.
        Add(GameDataManager::sAnimationDataMap, "null");
        Add(GameDataManager::sLaunchAnimationDataMap, "Logo");
        // The text map is keyed by the plain string, so Add does not fit here. The name is set as
        // well, to match the id that GetData is given for texts.
        TextData* text = VEL_NEW(TextData);
        text->mName = HashGuid("Menu_Play");
        text->DisplayName = "Play";
        GameDataManager::sTextDataMap["Menu_Play"] = text;

        // Bloom, color grading and map group entries live by value in vectors. The tests compare
        // addresses of elements, so these vectors must keep their size once filled.
        GameDataManager::sBloomData.resize(2);
        GameDataManager::sBloomData[0].mName = HashGuid("Off");
        GameDataManager::sBloomData[1].mName = HashGuid("Bright");
        GameDataManager::sColorGradingData.resize(1);
        GameDataManager::sColorGradingData[0].mName = HashGuid("Dusk");
        GameDataManager::sMapGroupData.resize(2);
        GameDataManager::sMapGroupData[0].Name = "Caves";
        GameDataManager::sMapGroupData[0].Maps = {"Cave01", "Cave02"};
        GameDataManager::sMapGroupData[1].Name = "Town";
        // Cave02 sits in both groups, so the search for the group of a map has to choose between
        // them.
        GameDataManager::sMapGroupData[1].Maps = {"Town01", "Cave02"};
        // Only Boss gets a package. BossB inherits from Boss but has no entry, and its lookup must
        // come back empty rather than fall back to the parent.
        GameDataManager::sUnitPackageMap[HashGuid("Boss")] = HashGuid("Boss.pkg");
    }

    void TearDown() override { GameDataManager::Release(); }

    // The record held by sUnitDataMap, not a copy. The tests leave it alone once they have called
    // Release.
    UnitData* mBoss = nullptr;
};

TEST_F(GameDataManagerTest, LookupsByKindAndName)
{
    EXPECT_EQ(GameDataManager::GetUnitData(HashGuid("Boss")), mBoss);
    // The generic lookup must give the very record the typed one gives, so both lines compare with
    // the same pointer.
    EXPECT_EQ(GameDataManager::GetData(GameDataType::Unit, HashGuid("Boss")), mBoss);
    EXPECT_EQ(GameDataManager::GetData(GameDataType::Weapon, HashGuid("Sword"))->mName, HashGuid("Sword"));
    EXPECT_EQ(GameDataManager::GetData(GameDataType::Projectile, HashGuid("Arrow"))->GetType(),
              GameDataType::Projectile);
    EXPECT_EQ(GameDataManager::GetData(GameDataType::Obstacle, HashGuid("Crate"))->GetType(), GameDataType::Obstacle);
    EXPECT_EQ(GameDataManager::GetData(GameDataType::Animation, HashGuid("BossIdle"))->GetType(),
              GameDataType::Animation);
    GameData* text = GameDataManager::GetData(GameDataType::Text, HashGuid("Menu_Play"));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<TextData*>(text)->DisplayName, "Play");
    // Boss exists as a unit only, so asking for the same name under another kind must not find it.
    EXPECT_EQ(GameDataManager::GetData(GameDataType::Component, HashGuid("Boss")), nullptr);
    EXPECT_EQ(GameDataManager::GetData(GameDataType::Sound, HashGuid("Boss")), nullptr);
    EXPECT_EQ(GameDataManager::GetData(GameDataType::Unit, HashGuid()), nullptr);
    EXPECT_EQ(GameDataManager::GetTextData(nullptr), nullptr);
    EXPECT_EQ(GameDataManager::GetTextData(""), nullptr);
    EXPECT_EQ(GameDataManager::GetLaunchAnimationData(HashGuid("Logo"))->mName, HashGuid("Logo"));
    EXPECT_EQ(GameDataManager::FindObstacleData("Crate"), GameDataManager::GetObstacleData(HashGuid("Crate")));
    // The Find lookup takes a plain string and matches letter case exactly, unlike the bloom and
    // color grading lookups further down.
    EXPECT_EQ(GameDataManager::FindObstacleData("crate"), nullptr);
    EXPECT_EQ(GameDataManager::GetUnitPackage(HashGuid("Boss")), HashGuid("Boss.pkg"));
    EXPECT_TRUE(GameDataManager::GetUnitPackage(HashGuid("BossB")).empty());
}

// Runs one table of misses through GetData, then tries the typed getters directly. The result is
// null in each case, and what differs is whether an assert is raised: a missing weapon "Axe" gives
// one report, while a weapon with an empty name gives none.
TEST_F(GameDataManagerTest, MissingRecords)
{
    test::AssertRecorder recorder;
    struct Case
    {
        GameDataType mType;
        const char* mName;
        const char* mReport;  // null: answered silently
    };
    const Case cases[] = {
        {GameDataType::Unit, "Nobody", nullptr},
        {GameDataType::Unit, "", nullptr},
        {GameDataType::Weapon, "Axe", "WeaponData does not exist: Axe"},
        {GameDataType::Weapon, "", nullptr},
        {GameDataType::Projectile, "Bolt", "ProjectileData does not exist: Bolt"},
        {GameDataType::Animation, "Walk", nullptr},
        {GameDataType::Animation, "null", nullptr},
        {GameDataType::Text, "Menu_Quit", nullptr},
        {GameDataType::Obstacle, "Barrel", "ObstacleData does not exist: Barrel"},
    };
    for (const Case& c : cases)
    {
        // Without this the count would add up over the cases, and a silent case after a reported
        // one would fail.
        recorder.Clear();
        EXPECT_EQ(GameDataManager::GetData(c.mType, HashGuid(c.mName)), nullptr) << c.mName;
        EXPECT_EQ(recorder.Count(), c.mReport ? 1u : 0u) << c.mName;
        if (c.mReport)
        {
            EXPECT_TRUE(recorder.Saw(c.mReport)) << c.mName;
        }
    }

    recorder.Clear();
    // The obstacle getter differs from the weapon path above: an empty name counts as a miss and
    // is reported, with nothing after the colon.
    EXPECT_EQ(GameDataManager::GetObstacleData(HashGuid()), nullptr);
    ASSERT_EQ(recorder.Count(), 1u) << "an empty obstacle name is reported too";
    EXPECT_EQ(recorder.Records()[0].mMessage, "ObstacleData does not exist: ");
    recorder.Clear();
    EXPECT_EQ(GameDataManager::GetUnitData(HashGuid()), nullptr);
    EXPECT_EQ(GameDataManager::GetLaunchAnimationData(HashGuid("Intro")), nullptr);
    EXPECT_TRUE(recorder.Saw("LaunchAnimationData does not exist: Intro"));
    EXPECT_EQ(GameDataManager::GetAnimationData(HashGuid("null")), nullptr)
        << "the id of null never names an animation, even one named null";
}

// Recording has to start before the lookups, since only uses made while it runs are expected to be
// noted. Both the typed getter and GetData leave a mark.
TEST_F(GameDataManagerTest, UsesAreRecorded)
{
    AssetRecorder::Start();
    GameDataManager::GetUnitData(HashGuid("Boss"));
    GameDataManager::GetData(GameDataType::Text, HashGuid("Menu_Play"));
    GameDataManager::GetLaunchAnimationData(HashGuid("Logo"));
    GameDataManager::FindObstacleData("Crate");
    EXPECT_TRUE(AssetRecorder::WasUsed(AssetCategory::UnitData, HashGuid("Boss")));
    EXPECT_TRUE(AssetRecorder::WasUsed(AssetCategory::TextData, HashGuid("Menu_Play")));
    // Neither a launch animation nor an obstacle reached through the Find lookup is noted under
    // these categories.
    EXPECT_FALSE(AssetRecorder::WasUsed(AssetCategory::AnimationData, HashGuid("Logo")));
    EXPECT_FALSE(AssetRecorder::WasUsed(AssetCategory::ObstacleData, HashGuid("Crate")));
    GameDataManager::Release();
    EXPECT_FALSE(AssetRecorder::IsRecording()) << "releasing the registry stops the recorder";
    EXPECT_FALSE(AssetRecorder::WasUsed(AssetCategory::UnitData, HashGuid("Boss")));
}

TEST_F(GameDataManagerTest, PropertyValues)
{
    // The kind is given as "unit" here and "Unit" below, and both must reach the same map.
    Value name = GameDataManager::GetPropertyValue("unit", "Boss", "Name");
    EXPECT_EQ(name.GetType(), TypeId::StringId);
    EXPECT_EQ(name.ToHashGuid(), HashGuid("Boss"));
    EXPECT_EQ(GameDataManager::GetPropertyValue("Unit", "BossB", "InheritFrom").ToHashGuid(), HashGuid("boss"));
    // Only the type is checked, as SetUp gives the unit no speed.
    EXPECT_EQ(GameDataManager::GetPropertyValue("Unit", "Boss", "Speed").GetType(), TypeId::Float);
    EXPECT_EQ(GameDataManager::GetPropertyValue("Unit", "Boss", "Tallness").GetType(), TypeId::None)
        << "the unit's blocks are not searched";
    // An unknown record and an unknown kind both yield a value of type None, so callers can test
    // the type instead of catching a failure.
    EXPECT_EQ(GameDataManager::GetPropertyValue("Unit", "Nobody", "Name").GetType(), TypeId::None);
    EXPECT_EQ(GameDataManager::GetPropertyValue("Text", "Menu_Play", "DisplayName").ToString(), "Play");
    EXPECT_EQ(GameDataManager::GetPropertyValue("Gadget", "Boss", "Name").GetType(), TypeId::None);
}

TEST_F(GameDataManagerTest, ChildrenOfAUnit)
{
    // Starts with an entry in the list. Boss is missing from the expected names, so the search
    // must drop what the caller passed in before it adds the children.
    std::vector<UnitData*> children = {mBoss};
    GameDataManager::FindUnitsInheritingFrom(children, HashGuid("Boss"));
    std::vector<std::string> names;
    for (UnitData* child : children)
        names.push_back(child->mName.c_str());
    // Sorting frees the comparison from the order in which the map is walked.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BossB", "BossC"})) << "direct children, in any letter case";
}

TEST_F(GameDataManagerTest, SourceLocations)
{
    GameDataManager::SetSourceLocation(*mBoss, "Units/Bosses.sjson", 12);
    GameDataManager::SetSourceLocation(*mBoss, "Units/Bosses.sjson", 40);
    GameDataSourceLocation location = GameDataManager::GetSourceLocation(*mBoss);
    EXPECT_EQ(location.file, "Units/Bosses.sjson");
    EXPECT_EQ(location.line, 40) << "a later entry replaces the earlier";

    WeaponData* sword = GameDataManager::GetWeaponData(HashGuid("Sword"));
    EXPECT_EQ(GameDataManager::GetSourceLocation(*sword).file, "");
    EXPECT_EQ(GameDataManager::GetSourceLocation(*sword).line, 0);

    StrayKindData stray;
    stray.mName = HashGuid("Boss");
    test::AssertRecorder recorder;
    GameDataManager::SetSourceLocation(stray, "x.sjson", 1);
    EXPECT_EQ(GameDataManager::GetSourceLocation(stray).line, 0);
    // One assert comes from setting the location and one from getting it.
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_TRUE(recorder.Saw("type < GameDataType::Count"));

    // Clearing drops the locations but leaves the records, so mBoss can still be asked about.
    GameDataManager::ClearSourceLocations();
    EXPECT_EQ(GameDataManager::GetSourceLocation(*mBoss).line, 0);
}

TEST_F(GameDataManagerTest, SettingsAndMapGroups)
{
    // Bloom and color grading names match in any letter case, while the map group names below must
    // match exactly. The result points into the registry's vector.
    EXPECT_EQ(GameDataManager::GetBloomData("bright"), &GameDataManager::sBloomData[1]);
    EXPECT_EQ(GameDataManager::GetBloomData("OFF"), &GameDataManager::sBloomData[0]);
    EXPECT_EQ(GameDataManager::GetBloomData(""), nullptr);
    EXPECT_EQ(GameDataManager::GetBloomData(nullptr), nullptr);
    EXPECT_EQ(GameDataManager::GetColorGradingData("DUSK"), &GameDataManager::sColorGradingData[0]);
    EXPECT_EQ(GameDataManager::GetColorGradingData("Dawn"), nullptr);

    EXPECT_EQ(GameDataManager::GetMapGroupData("Town"), &GameDataManager::sMapGroupData[1]);
    EXPECT_EQ(GameDataManager::GetMapGroupData("town"), nullptr);
    EXPECT_EQ(GameDataManager::FindMapGroupContaining("Cave02"), &GameDataManager::sMapGroupData[0])
        << "the first group in file order";
    EXPECT_STREQ(GameDataManager::GetMapGroupName("Town01"), "Town");
    const char* lonely = "Island01";
    // EXPECT_EQ on two char pointers compares addresses, not letters. A map outside any group gets
    // its own argument back, so that result lives only as long as the caller's string.
    EXPECT_EQ(GameDataManager::GetMapGroupName(lonely), lonely) << "the same pointer comes back";
    EXPECT_EQ(GameDataManager::GetMapGroupName(nullptr), nullptr);
}

TEST_F(GameDataManagerTest, ReleaseEmptiesEverything)
{
    // The cached list now points to the same record as the animation map, so Release has to empty
    // both.
    GameDataManager::sCachedAnimations.push_back(GameDataManager::GetAnimationData(HashGuid("BossIdle")));
    GameDataManager::SetSourceLocation(*mBoss, "Units/Bosses.sjson", 3);
    GameDataManager::Release();
    EXPECT_TRUE(GameDataManager::sUnitDataMap.empty());
    EXPECT_TRUE(GameDataManager::sAnimationDataMap.empty());
    EXPECT_TRUE(GameDataManager::sLaunchAnimationDataMap.empty());
    EXPECT_TRUE(GameDataManager::sTextDataMap.empty());
    EXPECT_TRUE(GameDataManager::sCachedAnimations.empty());
    EXPECT_TRUE(GameDataManager::sBloomData.empty());
    EXPECT_TRUE(GameDataManager::sMapGroupData.empty());
    EXPECT_TRUE(GameDataManager::sUnitPackageMap.empty());
    // Locations are kept in one container per kind, indexed by the kind's number. The unit slot is
    // the one filled above.
    EXPECT_TRUE(GameDataManager::sSourceLocations[static_cast<size_t>(GameDataType::Unit)].empty());
    EXPECT_STREQ(GameDataManager::GetDataPackageVersion(), "");
}

TEST(GameDataManagerColorTest, NamedColors)
{
    struct Case
    {
        const char* mName;
        Color mExpected;
    };
    // Holds pairs that are easily mixed up: Green has 128 in its green channel where Lime has 255,
    // and DarkGray at 169 is lighter than Gray at 128. The transparent names differ in their color
    // channels although alpha is 0 in all three.
    const Case cases[] = {
        {"Gray", Color(128, 128, 128, 255)},
        {"DarkGray", Color(169, 169, 169, 255)},
        {"CornflowerBlue", Color(100, 149, 237, 255)},
        {"Firebrick", Color(178, 34, 34, 255)},
        {"LightGoldenrodYellow", Color(250, 250, 210, 255)},
        {"Aqua", Color(0, 255, 255, 255)},
        {"Cyan", Color(0, 255, 255, 255)},
        {"Fuchsia", Color(255, 0, 255, 255)},
        {"Green", Color(0, 128, 0, 255)},
        {"Lime", Color(0, 255, 0, 255)},
        {"YellowGreen", Color(154, 205, 50, 255)},
        {"AliceBlue", Color(240, 248, 255, 255)},
        {"Transparent", Color(0, 0, 0, 0)},
        {"TransparentBlack", Color(0, 0, 0, 0)},
        {"TransparentWhite", Color(255, 255, 255, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameDataManager::GetNamedColor(c.mName), c.mExpected) << c.mName;
}

TEST(GameDataManagerColorTest, UnknownNamesGiveOpaqueWhite)
{
    // The match is exact, so a different capital ("FireBrick" against "Firebrick") or a trailing
    // space is enough to miss.
    for (const char* name : {"gray", "Grey", "RebeccaPurple", "FireBrick", "", "Gray "})
    {
        test::AssertRecorder recorder;
        EXPECT_EQ(GameDataManager::GetNamedColor(name), Color(255, 255, 255, 255)) << name;
        // The name goes into the message unchanged. For the empty name that leaves two spaces in a
        // row, "Color  not found!".
        EXPECT_TRUE(recorder.Saw(std::string("Color ") + name + " not found!")) << name;
    }
}
}  // namespace
}  // namespace vel
