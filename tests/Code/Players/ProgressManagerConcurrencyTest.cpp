#include "Code/Players/ProgressManager.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/ProfileManager.h"
#include "Code/RenderThread.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Support/ScriptTestHost.h"
#include "Support/SmallRenderRing.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vel
{
namespace
{
int64_t sNowMs = 5000000;
int64_t TestClock()
{
    return sNowMs;
}

// The real device behind a forwarding layer, so a test can stand in front of one operation.
class ForwardingSaveDevice : public IPlatformSaveDevice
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
        return mDevice.Save(owner, folder, fileName, displayText, writer);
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

    PCSaveDevice mDevice;
};

// The first write stops inside its writer (the device lock held) until the test lets it go: the
// moment a slow disk would give a later save to rewrite the save buffer.
class GatedSaveDevice final : public ForwardingSaveDevice
{
public:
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

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mStopped = false;
    bool mReleased = false;
};

// For one test: a temporary save folder, `device` published as the local device, the save worker's
// threads and the active profile "Profile1" with the test clock; all undone when it ends.
class SaveWorkerScope
{
public:
    explicit SaveWorkerScope(ForwardingSaveDevice& device) : mDevice(device)
    {
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, mFolder.Path());
        mDeviceReady = device.mDevice.Init();
        sLocalSaveDevice = &device;
        LoadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", true, -1.0f);
        ProfileManager::sCurrentProfileName = "Profile1";
        ProgressManager::sMonotonicClock = &TestClock;
    }
    ~SaveWorkerScope()
    {
        LoadTaskScheduler.Shutdown();
        sLocalSaveDevice = nullptr;
        mDevice.mDevice.Shutdown();
        ProfileManager::sCurrentProfileName.clear();
        ProfileManager::sCurrentSavePath.clear();
        ProgressManager::sCurrentSaveFile = SaveFileEntry();
        test::RestoreEveryOptionDefault();
    }
    SaveWorkerScope(const SaveWorkerScope&) = delete;
    SaveWorkerScope& operator=(const SaveWorkerScope&) = delete;

    bool mDeviceReady = false;

private:
    test::TempDir mFolder;
    ForwardingSaveDevice& mDevice;
};

TEST(ProgressManagerConcurrencyTest, ASaveWhileAnEarlierWriteIsStillRunningLeavesBothWhole)
{
    GatedSaveDevice device;
    SaveWorkerScope scope(device);
    ASSERT_TRUE(scope.mDeviceReady);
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
}

// Holds both save-worker threads until opened, so work queued behind it waits.
class WorkerGate
{
public:
    void Hold(uint32_t threads)
    {
        for (uint32_t i = 0; i < threads; ++i)
            LoadTaskScheduler.Submit([this] {
                std::unique_lock<std::mutex> lock(mLock);
                mChanged.wait(lock, [this] { return mOpen; });
            });
    }
    void Open()
    {
        std::lock_guard<std::mutex> lock(mLock);
        mOpen = true;
        mChanged.notify_all();
    }

private:
    std::mutex mLock;
    std::condition_variable mChanged;
    bool mOpen = false;
};

TEST(ProgressManagerConcurrencyTest, ASaveAndARetryWhileTheWorkerStillSealsTheLastSaveLeaveEveryFileWhole)
{
    ForwardingSaveDevice device;
    SaveWorkerScope scope(device);
    ASSERT_TRUE(scope.mDeviceReady);
    test::ScriptTestHost host;
    // Enough script state that its compression on the worker is real work.
    ASSERT_TRUE(host.Run("GameState = { LocationName = 'First', CompletedRunsCache = 5, Filler = {} } "
                         "for i = 1, 20000 do GameState.Filler[i] = 'room' .. i end "
                         "function Save() _saveData = luabins.save(GameState) end"));

    // The first save's compression and seal are held on the worker while the main thread goes on:
    // the second save and the retry must not rebuild or re-send the container under the seal.
    WorkerGate gate;
    gate.Hold(LoadTaskScheduler.GetThreadCount());
    sNowMs += 1000;
    EXPECT_EQ(ProgressManager::Save("Profile1", "", false, false), 3);
    EXPECT_FALSE(device.Exists("", "", "Profile1.sav")) << "the save answers before anything is written";

    ASSERT_TRUE(host.Run("GameState.LocationName = 'Second' GameState.CompletedRunsCache = 6"));
    std::thread opener([&gate] { gate.Open(); });
    sNowMs += 1000;
    EXPECT_EQ(ProgressManager::Save("Profile1", "", false, false), 3);
    EXPECT_EQ(ProgressManager::RetrySave(), 3) << "the retry finds the second save sealed";
    opener.join();
    LoadTaskScheduler.WaitIdle();

    struct Expected
    {
        const char* mFile;
        const char* mLocation;
        int32_t mRuns;
    };
    // The retry wrote the second save again, so the backup holds it as well.
    for (const Expected& e : {Expected{"Profile1.sav", "Second", 6}, Expected{"Profile1.sav.bak", "Second", 6}})
    {
        SaveInfo info;
        DateTime time;
        EXPECT_EQ(ProgressManager::GetSaveInfo("Profile1", e.mFile, &device, info, time), 3) << e.mFile;
        EXPECT_EQ(info.mLocation, e.mLocation) << e.mFile;
        EXPECT_EQ(info.mCompletedRuns, e.mRuns) << e.mFile;
    }
    std::unique_ptr<BinaryLoadData> loaded;
    ASSERT_EQ(ProgressManager::Load("Profile1", "Profile1.sav", &device, true, loaded), 3);
    // Past the rest of the header (Load took the version word) to the script-state block.
    SaveInfo summary;
    DateTime time;
    std::string mapName;
    ASSERT_TRUE(ProgressManager::ReadSaveInfo("Profile1.sav", &device, *loaded, summary, time));
    ASSERT_TRUE(loaded->ReadString(mapName) && loaded->ReadString(mapName));
    ASSERT_TRUE(host.Run("GameState = nil function Load(bytes) local ok, state = luabins.load(bytes) "
                         "GameState = state end"));
    ASSERT_TRUE(ProgressManager::LoadLua(*loaded));
    EXPECT_TRUE(host.Run("assert(GameState.LocationName == 'Second' and GameState.CompletedRunsCache == 6 and "
                         "GameState.Filler[20000] == 'room20000')"));
}

// The frames the render thread replayed, counted by the frame renderer the load test stands in.
std::mutex sFramesLock;
std::condition_variable sFramesChanged;
uint32_t sFramesRendered = 0;
void CountingFrameRenderer()
{
    DrawManager::Finish();
    std::lock_guard<std::mutex> lock(sFramesLock);
    ++sFramesRendered;
    sFramesChanged.notify_all();
}

// The read finishes only after the render thread replayed three more frames: frames the main thread
// can only have drawn while it waited for the read.
class FrameGatedSaveDevice final : public ForwardingSaveDevice
{
public:
    uint8_t Load(const std::string& owner, const std::string& folder, const std::string& fileName,
                 const SaveReader& reader) override
    {
        {
            std::unique_lock<std::mutex> lock(sFramesLock);
            const uint32_t until = sFramesRendered + 3;
            // Bounded so a main thread that stopped drawing fails the test instead of hanging it.
            mSawFrames =
                sFramesChanged.wait_for(lock, std::chrono::seconds(60), [until] { return sFramesRendered >= until; });
        }
        return mDevice.Load(owner, folder, fileName, reader);
    }

    bool mSawFrames = false;
};

TEST(ProgressManagerConcurrencyTest, AnAsynchronousLoadReadsOnTheWorkerWhileTheMainThreadKeepsDrawing)
{
    FrameGatedSaveDevice device;
    SaveWorkerScope scope(device);
    ASSERT_TRUE(scope.mDeviceReady);
    sNowMs += 1000;
    {
        test::ScriptTestHost host;
        ASSERT_TRUE(host.Run("GameState = { LocationName = 'Hall', CompletedRunsCache = 4 } "
                             "function Save() _saveData = luabins.save(GameState) end"));
        ASSERT_EQ(ProgressManager::Save("Profile1", "", false, false), 3);
        LoadTaskScheduler.WaitIdle();
    }

    // An App drawing through the render thread, as the running game has.
    test::InputSystemScope input;
    GameAssetManager::sPackagePath = kResourcePackages1080;
    PlatformService::Initialize();
    RenderCommands::CreateSyncObjects();
    RenderCommands::Initialize(test::SmallRingCapacities());
    App* app = App::Instance();
    app->mInitialized = true;
    app->mFixedStep = true;
    SetFrameRenderer(&CountingFrameRenderer);
    RenderTaskScheduler.Submit([app] { RenderThreadMain(app); });

    ProfileManager::sCurrentSavePath.clear();
    const uint32_t drawsBefore = app->GetDrawCount();
    std::unique_ptr<BinaryLoadData> loaded;
    EXPECT_EQ(ProgressManager::LoadAsync("Profile1", "Profile1.sav", &device, true, loaded), 3);
    EXPECT_TRUE(device.mSawFrames) << "the main thread drew no frames while the read ran";
    EXPECT_GE(app->GetDrawCount() - drawsBefore, 3u);
    EXPECT_TRUE(RenderCommands::HasNoPendingFrames()) << "the wait ends with every drawn frame replayed";
    EXPECT_NE(loaded, nullptr);
    EXPECT_EQ(loaded ? loaded->mVersion : 0, 17);
    EXPECT_NE(ProfileManager::sCurrentSavePath.find("Profile1.sav"), std::string::npos);

    app->Quit();
    RenderTaskScheduler.WaitIdle();
    SetFrameRenderer(nullptr);
    HandleRenderThreadEvents();
    app->mInitialized = false;
    test::DestroyTestApp();
    PlatformService::CleanUp();
    RenderCommands::Exit();
}

}  // namespace
}  // namespace vel
