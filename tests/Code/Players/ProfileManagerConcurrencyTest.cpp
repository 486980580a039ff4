#include "Code/Players/ProfileManager.h"

#include "Code/Debug/ConfigOptionSettings.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/IPlatformSaveDevice.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Support/TempDir.h"
#include "Support/TestEvent.h"

#include "Code/Debug/ConfigOptionTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace vel
{
namespace
{
class ProfileManagerConcurrencyTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FileSystem::SetResourceDirectory(kUserDataResourceDirectory, mFolder.Path());
        ASSERT_TRUE(mDevice.Init());
        sLocalSaveDevice = &mDevice;
        LoadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", true, -1.0f);
    }

    void TearDown() override
    {
        LoadTaskScheduler.Shutdown();
        sLocalSaveDevice = nullptr;
        mDevice.Shutdown();
        test::RestoreEveryOptionDefault();
    }

    test::TempDir mFolder;
    PCSaveDevice mDevice;
};

// Writes queued on the loading scheduler write the values of the moment they were queued, while
// the main thread goes on changing the options; overlapping writes of one file each land whole,
// and whatever order the scheduler's two threads run them in, the last one queued is what stays.
TEST_F(ProfileManagerConcurrencyTest, QueuedWritesWriteTheirSnapshotWhileOptionsChange)
{
    std::string last;
    for (int i = 1; i <= 40; ++i)
    {
        ConfigOptions::Language = "language-" + std::to_string(i);
        ConfigOptions::MasterVolume = 1.0f / static_cast<float>(i + 1);
        last = ConfigOptions::BuildSettingsText(ConfigOptions::SettingsFile::Global);
        ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, true), kSaveResultOk);
    }
    ConfigOptions::Language = "changed after the last write";
    LoadTaskScheduler.WaitIdle();

    EXPECT_EQ(mFolder.Read("GlobalSettingsWin.sjson"), last);
    EXPECT_EQ(mFolder.Read("Profile1.sjson"), "{\n}\n");
    EXPECT_EQ(mFolder.Read("DebugSettingsWin.sjson"), "{\n}\n");
}

// A profile read (a profile's activation, the reset's reload) right after an asynchronous settings
// save, with the loading threads busy so that the write is still queued: the read makes the write
// first and gets the new value, and the next save keeps it.
TEST_F(ProfileManagerConcurrencyTest, AProfileReadRightAfterAnAsyncSaveReadsTheSavedValues)
{
    test::TestEvent open;
    for (uint32_t i = 0; i < LoadTaskScheduler.GetThreadCount(); ++i)
        LoadTaskScheduler.Submit([&open] { EXPECT_TRUE(open.Wait()); });
    ConfigOptions::DisplayIndex = 1;
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, true), kSaveResultOk);

    EXPECT_EQ(ProfileManager::Load("Profile1", &mDevice), kSaveResultOk);
    EXPECT_EQ(ConfigOptions::DisplayIndex, 1);
    open.Set();
    LoadTaskScheduler.WaitIdle();

    ConfigOptions::MasterVolume = 0.5f;
    ASSERT_EQ(ProfileManager::SaveProfileLocal("Profile1", false, false), kSaveResultOk);
    const std::string global = mFolder.Read("GlobalSettingsWin.sjson");
    EXPECT_NE(global.find("\n  DisplayIndex = 1\n"), std::string::npos) << global;
    EXPECT_NE(global.find("\n  MasterVolume = 0.500000\n"), std::string::npos) << global;
}

}  // namespace
}  // namespace vel
