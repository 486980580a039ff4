/*
 * Covers color grading records, from file to lookup by name, and the path cleaning seen in their
 * FilePath. The first test reads a file into GameDataManager's list and checks the organization
 * and path of records found there; the second runs CleanDataPath directly on small inputs.
 */
#include "Code/DataStructures/ColorGradingData.h"

#include "Code/DataStructures/GameDataManager.h"
#include "MapData/MapDataFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
using ColorGradingDataTest = test::MapDataFixture;

TEST_F(ColorGradingDataTest, RecordsTakeTheFileAsOrganizationAndCleanPaths)
{
    ColorGradingData::ReadFile(GameDataManager::sColorGradingData, "ColorGrading.sjson");
    ASSERT_EQ(GameDataManager::sColorGradingData.size(), 3u);
    const ColorGradingData* crypt = GameDataManager::GetColorGradingData("Crypt");
    ASSERT_NE(crypt, nullptr);
    // The organization is the file's name without its extension: ColorGrading.sjson gives
    // ColorGrading.
    EXPECT_EQ(crypt->mOrganization, HashGuid("ColorGrading"));
    EXPECT_EQ(crypt->FilePath, "Textures/Grading/Crypt.png");
    const ColorGradingData* tower = GameDataManager::GetColorGradingData("Tower");
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->mOrganization, HashGuid("Grading/Towers"));
    EXPECT_EQ(tower->FilePath, "Textures/Grading/Tower.png");
    EXPECT_EQ(GameDataManager::GetColorGradingData("None")->FilePath, "");
    EXPECT_TRUE(ColorGradingData::sCurrentOrganization.empty()) << "set only while a file is read";

    ColorGradingData copy(*tower);
    EXPECT_EQ(copy.mName, tower->mName);
    EXPECT_EQ(copy.mOrganization, tower->mOrganization);
    EXPECT_EQ(copy.FilePath, tower->FilePath);
}

TEST_F(ColorGradingDataTest, CleanDataPath)
{
    // Backslashes become slashes and a run of separators shrinks to one, even when mixed: the
    // third literal is a\/\b once its escapes are resolved, and gives a/b.
    const std::pair<const char*, const char*> cases[] = {
        {"Textures\\Crypt.png", "Textures/Crypt.png"},
        {"Textures///Crypt.png", "Textures/Crypt.png"},
        {"a\\/\\b", "a/b"},
        {"", ""},
        {"plain", "plain"},
    };
    for (const auto& [path, clean] : cases)
        EXPECT_EQ(CleanDataPath(path), clean) << path;
}
}  // namespace
}  // namespace vel
