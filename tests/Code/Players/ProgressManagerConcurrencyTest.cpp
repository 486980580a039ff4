#include "Code/Players/ProgressManager.h"

#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Players/ProfileManager.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Support/ScriptTestHost.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>

namespace vel
{
namespace
{
int64_t sNowMs = 5000000;
int64_t TestClock()
{
    return sNowMs;
}

// The real device, whose first write stops inside its writer (the device lock held) until the
// test lets it go: the moment a slow disk would give a later save to rewrite the save buffer.
class GatedSaveDevice final : public IPlatformSaveDevice
{
public:
    uint8_t Load(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const SaveReader& reader) override
    {
        return mDevice.Load(owner, folder, fileName, reader);
    }
    uint8_t Save(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const std::string& displayText, const SaveWriter& writer) override
    {
        return mDevice.Save(owner, folder, fileName, displayText, [this, &writer](FileStream& stream) {
            std::unique_lock<std::mutex> lock(mLock);
            if (!mStopped)
            {
                mStopped = true;
                mChanged.notify_all();
                mChanged.wait(lock, [this] { return mReleased; });
            }
            lock.unlock();
            return writer(stream);
        });
    }
    bool HasBackup(const std::string& o, const std::string& f, const std::string& n) override
    {
        return mDevice.HasBackup(o, f, n);
    }
    uint8_t RestoreBackup(const std::string& o, const std::string& f, const std::string& n) override
    {
        return mDevice.RestoreBackup(o, f, n);
    }
    bool Delete(const std::string& o, const std::string& f, const std::string& n) override
    {
        return mDevice.Delete(o, f, n);
    }
    bool Exists(const std::string& o, const std::string& f, const std::string& n) override
    {
        return mDevice.Exists(o, f, n);
    }
    std::string GetPath(const std::string& o, const std::string& f, const std::string& n) override
    {
        return mDevice.GetPath(o, f, n);
    }
    DateTime GetModifiedTime(const std::string& o, const std::string& f, const std::string& n) override
    {
        return mDevice.GetModifiedTime(o, f, n);
    }
    std::vector<std::string> ListFiles(const std::string& o, const std::string& f, const std::string& p) override
    {
        return mDevice.ListFiles(o, f, p);
    }

    void WaitUntilStopped()
    {
        std::unique_lock<std::mutex> lock(mLock);
        mChanged.wait(lock, [this] { return mStopped; });
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mLock);
        mReleased = true;
        mChanged.notify_all();
    }

    PCSaveDevice mDevice;

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mStopped = false;
    bool mReleased = false;
};

TEST(ProgressManagerConcurrencyTest, ASaveWhileAnEarlierWriteIsStillRunningLeavesBothWhole)
{
    test::TempDir folder;
    FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, folder.Path());
    GatedSaveDevice device;
    ASSERT_TRUE(device.mDevice.Init());
    sLocalSaveDevice = &device;
    LoadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", true, -1.0f);
    ProfileManager::sCurrentProfileName = "Profile1";
    ProgressManager::sMonotonicClock = &TestClock;
    {
        test::ScriptTestHost host;
        ASSERT_TRUE(host.Run("GameState = { LocationName = 'First', CompletedRunsCache = 5 } "
                             "function Save() _saveData = luabins.save(GameState) end"));
        EXPECT_EQ(ProgressManager::Save("Profile1", "", false, false), 3);
        device.WaitUntilStopped();

        // The second save rebuilds the container while the first write still has to run.
        ASSERT_TRUE(host.Run("GameState = { LocationName = 'Second', CompletedRunsCache = 6 }"));
        sNowMs += 1000;
        EXPECT_EQ(ProgressManager::Save("Profile1", "", false, false), 3);
        device.Release();
        LoadTaskScheduler.WaitIdle();

        struct Expected
        {
            const char* mFile;
            const char* mLocation;
            int32_t mRuns;
        };
        for (const Expected& e : {Expected{"Profile1.sav", "Second", 6}, Expected{"Profile1.sav.bak", "First", 5}})
        {
            SaveInfo info;
            DateTime time;
            EXPECT_EQ(ProgressManager::GetSaveInfo("Profile1", e.mFile, &device, info, time), 3) << e.mFile;
            EXPECT_EQ(info.mLocation, e.mLocation) << e.mFile;
            EXPECT_EQ(info.mCompletedRuns, e.mRuns) << e.mFile;
        }
    }
    LoadTaskScheduler.Shutdown();
    sLocalSaveDevice = nullptr;
    device.mDevice.Shutdown();
    ProfileManager::sCurrentProfileName.clear();
    ProgressManager::sCurrentSaveFile = SaveFileEntry();
    test::RestoreEveryOptionDefault();
}

}  // namespace
}  // namespace vel
