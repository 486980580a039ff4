#include "Code/GUI/ScreenManager/Screens/LaunchScreen.h"

#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/TextData.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/ScreenManager/ScreenManager.h"
#include "Code/Platform/PlatformFile.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Support/AssertRecorder.h"
#include "Support/SettingsFiles.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// The launch screen over a small content tree of its own. Without started threads the loading
// scheduler runs the queued load at once, on this thread.
class LaunchScreenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedInvalidData = ConfigOptions::InvalidData;
        for (const Folder& folder : kFolders)
        {
            mSavedFolders.push_back(FileSystem::GetResourceDirectory(folder.mDirectory));
            FileSystem::SetResourceDirectory(folder.mDirectory, mContent.File(folder.mPath));
        }
        mContent.Write("Game/Weapons/Weapons.sjson", "Weapons = [ { Name = \"Sword\" } ]\n");
        mContent.Write("Game/Projectiles/Projectiles.sjson", "Projectiles = [ ]\n");
        mContent.Write("Game/Obstacles/Rocks.sjson", "Obstacles = [ { Name = \"Rock\" } ]\n");
        test::WriteEmptySettingsFiles(mContent, "Game");
    }

    void TearDown() override
    {
        GameDataManager::Release();
        TextData::ResetStringsBuffer();
        for (size_t i = 0; i < mSavedFolders.size(); ++i)
            FileSystem::SetResourceDirectory(kFolders[i].mDirectory, mSavedFolders[i]);
        ConfigOptions::InvalidData = mSavedInvalidData;
        ScriptManager::HasCrashed = false;
    }

    // Makes a launch screen, which loads the data, and answers the errors queued by then.
    std::vector<SaveLoadError> Launch()
    {
        ScreenManager screens(nullptr, nullptr);
        screens.PushScreen(LaunchScreen::Create(screens));
        EXPECT_TRUE(static_cast<LaunchScreen*>(screens.GetScreenAt(0))->IsDoneLoading());
        return screens.GetQueuedErrors();
    }

    struct Folder
    {
        uint32_t mDirectory;
        const char* mPath;
    };
    static constexpr Folder kFolders[] = {
        {kResourceGame, "Game"},
        {kResourceUnits, "Game/Units"},
        {kResourceWeapons, "Game/Weapons"},
        {kResourceProjectiles, "Game/Projectiles"},
        {kResourceObstacles, "Game/Obstacles"},
        {kResourceText, "Game/Text"},
        {kResourceAnimations, "Game/Animations"},
        {kResourceModelAnimations, "Game/Animations/Model"},
        {kResourceContent, ""},
    };

    test::TempDir mContent;
    std::vector<std::string> mSavedFolders;
    bool mSavedInvalidData = false;
};

TEST_F(LaunchScreenTest, TheScreenLoadsTheGameData)
{
    EXPECT_TRUE(Launch().empty());
    EXPECT_NE(GameDataManager::GetObstacleData(HashGuid("Rock")), nullptr);
    EXPECT_NE(GameDataManager::GetWeaponData(HashGuid("Sword")), nullptr);
    EXPECT_FALSE(ConfigOptions::InvalidData);
}

TEST_F(LaunchScreenTest, BrokenDataQueuesTheCorruptDataErrorAfterTheLoad)
{
    mContent.Write("Game/Obstacles/Wrong.sjson", "Units = [ ]\n");
    test::AssertRecorder recorder;
    std::vector<SaveLoadError> errors = Launch();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].mCode, "DataFileCorrupt");
    EXPECT_TRUE(ConfigOptions::InvalidData);
    EXPECT_NE(GameDataManager::GetObstacleData(HashGuid("Rock")), nullptr) << "the other files still load";

    // A flag set before the load was the start-up's to report.
    EXPECT_TRUE(Launch().empty());
}

}  // namespace
}  // namespace vel
