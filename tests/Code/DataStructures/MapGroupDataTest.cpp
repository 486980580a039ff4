/*
 * Reads map group files through MapGroupData::ReadFile and checks which map names the patterns
 * pick from the maps folder, then the GameDataManager lookups that rest on the list read. One test
 * writes its own group file; another looks up the fields of a group by name.
 */
#include "Code/DataStructures/MapGroupData.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/Helpers/ReflectionHelper.h"
#include "MapData/MapDataFixture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
using MapGroupDataTest = test::MapDataFixture;
using Names = std::vector<std::string>;

TEST_F(MapGroupDataTest, PatternsSelectMapsOfTheMapsFolder)
{
    test::AssertRecorder recorder;
    // The manager's own static list and not a local one, since the lookups further down search it.
    std::vector<MapGroupData>& groups = GameDataManager::sMapGroupData;
    MapGroupData::ReadFile(groups, "MapGroups.sjson");
    ASSERT_EQ(groups.size(), 4u);

    EXPECT_EQ(groups[0].Name, "Crypts");
    EXPECT_EQ(groups[0].Maps, (Names{"Crypt01", "crypt02"})) << "a prefix pattern, any letter case";
    ASSERT_EQ(groups[0].Using.size(), 2u);
    EXPECT_EQ(groups[0].Using[1].Name, "Bat");
    EXPECT_EQ(groups[0].Using[1].Type, GameDataType::Unit);

    EXPECT_EQ(groups[1].Maps, Names{"Tower"}) << "\"Map\" and \"Maps\" both add; a path is refused";
    // The whole file has been read by now, so this single record also shows that the string given
    // for an array in the third group passes without a report.
    EXPECT_EQ(recorder.Count(), 1u);
    EXPECT_TRUE(recorder.Saw("Map group pattern \"../Maps/TestMap\" refused"));
    ASSERT_EQ(groups[1].Using.size(), 1u);
    EXPECT_EQ(groups[1].Using[0].Name, "");
    EXPECT_EQ(groups[1].Using[0].Type, GameDataType::Animation);

    EXPECT_TRUE(groups[2].Maps.empty()) << "a single string where an array belongs";
    EXPECT_EQ(groups[3].Name, "");
    EXPECT_EQ(groups[3].Maps, (Names{"TestMap", "Tower"}));

    EXPECT_STREQ(GameDataManager::GetMapGroupName("crypt02"), "Crypts");
    EXPECT_STREQ(GameDataManager::GetMapGroupName("Tower"), "Towers") << "the first group that holds it";
    // A map in no group answers with its own name.
    EXPECT_STREQ(GameDataManager::GetMapGroupName("Single"), "Single");
    EXPECT_EQ(GameDataManager::GetMapGroupData("Crypts"), &groups[0]);

    // A hot load reads over the list: names are replaced, maps found again are added after.
    groups[0].Name = "Renamed";
    // Entries are reused by position, not looked up by name: "Renamed" becomes "Crypts" again and
    // no fifth group appears.
    MapGroupData::ReadFile(groups, "MapGroups.sjson");
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].Name, "Crypts");
    EXPECT_EQ(groups[0].Maps, (Names{"Crypt01", "crypt02", "Crypt01", "crypt02"}));
    EXPECT_EQ(groups[0].Using.size(), 2u);
}

// An empty pattern is a prefix of any name. The game directory must point at the written file
// before ReadFile runs. The names come in an order that ignores letter case, or "crypt02" would
// stand last.
TEST_F(MapGroupDataTest, AnEmptyPatternSelectsEveryMap)
{
    mTemp.Write("Game/Groups.sjson", "MapGroup = { Name = \"All\" Maps = [ \"\" ] }");
    FileSystem::SetResourceDirectory(kResourceGame, mTemp.File("Game"));
    std::vector<MapGroupData> groups;
    MapGroupData::ReadFile(groups, "Groups.sjson");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].Maps, (Names{"Broken", "Crypt01", "crypt02", "Single", "TestMap", "Tower"}));
}

TEST_F(MapGroupDataTest, FieldLookup)
{
    MapGroupData group;
    PropertyInfo name = group.GetFieldByName("Name");
    EXPECT_EQ(name.mType, TypeId::String);
    EXPECT_EQ(name.mAddress, &group.Name);
    // Lookup does not expose the list: it gives None and a null address, so check mType before
    // using mAddress.
    EXPECT_EQ(group.GetFieldByName("Maps").mType, TypeId::None);
    EXPECT_EQ(group.GetFieldByName("Maps").mAddress, nullptr);
    EXPECT_FALSE(group.SetEnumFieldFromString("Name", "x"));
}
}  // namespace
}  // namespace vel
