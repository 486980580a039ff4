/*
 * Reads bloom settings files into the list held by GameDataManager and looks the records up by
 * name. The test reads two files in turn, and the second read replaces what the first one left, so
 * pointers taken from the first must not be used after it.
 */
#include "Code/DataStructures/BloomData.h"

#include "Code/DataStructures/GameDataManager.h"
#include "MapData/MapDataFixture.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
using BloomDataTest = test::MapDataFixture;

TEST_F(BloomDataTest, RecordsAreReadInOrderAndFoundByName)
{
    BloomData::ReadFile(GameDataManager::sBloomData, "BloomSettings.sjson");
    ASSERT_EQ(GameDataManager::sBloomData.size(), 2u);
    const BloomData* off = GameDataManager::GetBloomData("Off");
    // Comparing addresses shows that the lookup hands out the stored record itself and that file
    // order is kept.
    ASSERT_EQ(off, &GameDataManager::sBloomData[0]);
    EXPECT_EQ(off->BloomThreshold, 0.0f);
    EXPECT_EQ(off->BaseSaturation, 0.0f);
    const BloomData* dungeon = GameDataManager::GetBloomData("Dungeon");
    ASSERT_EQ(dungeon, &GameDataManager::sBloomData[1]);
    EXPECT_EQ(dungeon->BloomThreshold, 0.6f);
    EXPECT_EQ(dungeon->BlurAmount, 2.0f);
    EXPECT_EQ(dungeon->BloomIntensity, 1.25f);
    EXPECT_EQ(dungeon->BaseIntensity, 1.0f);
    EXPECT_EQ(dungeon->BloomSaturation, 0.8f);
    EXPECT_EQ(dungeon->BaseSaturation, 0.9f);
    EXPECT_TRUE(dungeon->mOrganization.empty()) << "bloom records read no organization";

    // The singular key with a single record makes a list of one.
    BloomData::ReadFile(GameDataManager::sBloomData, "SingleBloom.sjson");
    ASSERT_EQ(GameDataManager::sBloomData.size(), 1u);
    EXPECT_EQ(GameDataManager::sBloomData[0].mName, HashGuid("Single"));
    EXPECT_EQ(GameDataManager::sBloomData[0].BloomThreshold, 0.5f);
    // "Off" came from the first file, so its absence proves the list was replaced, not extended.
    EXPECT_EQ(GameDataManager::GetBloomData("Off"), nullptr);
}
}  // namespace
}  // namespace vel
