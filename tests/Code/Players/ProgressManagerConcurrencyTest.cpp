#include "Code/Players/ProgressManager.h"

#include "Code/App.h"
#include "Code/AppTestSupport.h"
#include "Code/Debug/ConfigOptionTestSupport.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/GUI/Input/InputFrames.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Serialization/BinaryLoadData.h"
#include "Code/Helpers/Serialization/SaveHelper.h"
#include "Code/Platform/PlatformService.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/CloudCacheManager.h"
#include "Code/Players/ProfileManager.h"
#include "Code/RenderThread.h"
#include "Code/Rendering/DrawManager.h"
#include "Code/Rendering/RenderCommands.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Store/ScriptedRemoteSaveDevice.h"
#include "Support/ScriptTestHost.h"
#include "Support/SmallRenderRing.h"
#include "Support/TempDir.h"
#include "Support/TestEvent.h"
#include "tools/Common/PassThroughSaveDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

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
class ForwardingSaveDevice : public PassThroughSaveDevice
{
public:
    ForwardingSaveDevice() : PassThroughSaveDevice(mDevice) {}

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

// Records the order in which the device is asked to write a file and writes nothing, so that many
// rounds stay quick.
class WriteOrderDevice final : public ForwardingSaveDevice
{
public:
    uint8_t Save(const std::string&, const std::string&, const std::string&, const std::string& displayText,
                 const SaveWriter&) override
    {
        std::lock_guard<std::mutex> lock(mLock);
        mWrites += displayText;
        return kSaveResultOk;
    }
    std::string TakeWrites()
    {
        std::lock_guard<std::mutex> lock(mLock);
        return std::exchange(mWrites, std::string());
    }

private:
    std::mutex mLock;
    std::string mWrites;
};

// Quick enough in every build, the ThreadSanitizer one included (a few seconds there).
constexpr int kWriteOrderRounds = 20000;

// Two writes of one file queued while both worker threads are held, then let go together: whichever
// item takes the file first, both writes land, the older first.
TEST(ProgressManagerConcurrencyTest, EveryQueuedWriteOfAFileLandsOldestFirstWhicheverItemRunsFirst)
{
    WriteOrderDevice device;
    SaveWorkerScope scope(device);
    ASSERT_TRUE(scope.mDeviceReady);
    const SaveFileEntry older{"Profile1", "", "Profile1.sav", "A", "", "", ""};
    SaveFileEntry newer = older;
    newer.mDisplayText = "B";
    const SaveWriter writer = [](FileStream&) { return true; };
    for (int round = 0; round < kWriteOrderRounds; ++round)
    {
        WorkerGate gate;
        gate.Hold(LoadTaskScheduler.GetThreadCount());
        ASSERT_EQ(ProgressManager::QueueDeviceSave(&device, older, SaveInfo(), writer), 3);
        ASSERT_EQ(ProgressManager::QueueDeviceSave(&device, newer, SaveInfo(), writer), 3);
        gate.Open();
        LoadTaskScheduler.WaitIdle();
        ASSERT_EQ(device.TakeWrites(), "AB") << "round " << round;
    }
}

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
    // the second save must not rebuild the container under the seal, and the retry must not send
    // anything ahead of the saves still to be written.
    WorkerGate gate;
    gate.Hold(LoadTaskScheduler.GetThreadCount());
    sNowMs += 1000;
    EXPECT_EQ(ProgressManager::Save("Profile1", "", false, false), 3);
    EXPECT_FALSE(device.Exists("", "", "Profile1.sav")) << "the save answers before anything is written";

    ASSERT_TRUE(host.Run("GameState.LocationName = 'Second' GameState.CompletedRunsCache = 6"));
    sNowMs += 1000;
    EXPECT_EQ(ProgressManager::Save("Profile1", "", false, false), 3);
    EXPECT_EQ(ProgressManager::RetrySave(), 3) << "the saves still to be written need no retry";
    EXPECT_FALSE(device.Exists("", "", "Profile1.sav"));
    gate.Open();
    LoadTaskScheduler.WaitIdle();

    struct Expected
    {
        const char* mFile;
        const char* mLocation;
        int32_t mRuns;
    };
    // Both saves were written in their order; the retry sent nothing between them.
    for (const Expected& e : {Expected{"Profile1.sav", "Second", 6}, Expected{"Profile1.sav.bak", "First", 5}})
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

// With the worker's one thread hanging in a write, the next save's seal cannot run: the save after
// it waits behind it, and the one after that is refused at once with the save error. None of them,
// nor the retry, waits for the worker (a wait would never end: only this thread lets the write go).
// Once the disk answers again, the newest accepted save is the file.
TEST(ProgressManagerConcurrencyTest, SavesWhileAWriteHangsNeverWaitAndTheNewestAcceptedOneLands)
{
    GatedSaveDevice device;
    SaveWorkerScope scope(device);
    ASSERT_TRUE(scope.mDeviceReady);
    // One thread runs the items in their order: the first save's seal has ended before its write.
    LoadTaskScheduler.Initialize(1, ~0ull, "LoadTaskScheduler", true, -1.0f);
    test::ScriptTestHost host;
    ASSERT_TRUE(host.Run("GameState = { LocationName = 'Save', CompletedRunsCache = 0 } "
                         "function Save() _saveData = luabins.save(GameState) end"));
    int32_t runs = 0;
    const auto save = [&host, &runs] {
        EXPECT_TRUE(host.Run("GameState.CompletedRunsCache = " + std::to_string(++runs)));
        sNowMs += 1000;
        return ProgressManager::Save("Profile1", "", false, false);
    };

    ASSERT_EQ(save(), 3);
    device.WaitUntilStopped();
    // The thread is gone into the write: one save's seal is queued behind it, the next waits.
    EXPECT_EQ(save(), 3);
    EXPECT_EQ(save(), 3);
    const int32_t newest = runs;
    {
        LogCapture log(kLogError);
        EXPECT_EQ(save(), 0);
        EXPECT_TRUE(log.Contains("The last saves are still being written; Profile1.sav is not saved"));
        EXPECT_TRUE(log.Contains("SaveErrorGeneric")) << "reported as the save error";
    }
    EXPECT_EQ(ProgressManager::RetrySave(), 3);

    device.Release();
    LoadTaskScheduler.WaitIdle();
    SaveInfo info;
    DateTime time;
    ASSERT_EQ(ProgressManager::GetSaveInfo("Profile1", "Profile1.sav", &device, info, time), 3);
    EXPECT_EQ(info.mCompletedRuns, newest);
    // Both containers are free again: the next save goes through.
    EXPECT_EQ(save(), 3);
    LoadTaskScheduler.WaitIdle();
    ASSERT_EQ(ProgressManager::GetSaveInfo("Profile1", "Profile1.sav", &device, info, time), 3);
    EXPECT_EQ(info.mCompletedRuns, runs);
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

// An App drawing through the render thread, as the running game has; the platform service starts
// the save worker again with the game's threads.
class DrawingAppScope
{
public:
    DrawingAppScope()
    {
        GameAssetManager::sPackagePath = kResourcePackages1080;
        PlatformService::Initialize();
        RenderCommands::CreateSyncObjects();
        RenderCommands::Initialize(test::SmallRingCapacities());
        mApp = App::Instance();
        mApp->mInitialized = true;
        mApp->mFixedStep = true;
        SetFrameRenderer(&CountingFrameRenderer);
        App* app = mApp;
        RenderTaskScheduler.Submit([app] { RenderThreadMain(app); });
    }
    ~DrawingAppScope()
    {
        mApp->Quit();
        RenderTaskScheduler.WaitIdle();
        SetFrameRenderer(nullptr);
        HandleRenderThreadEvents();
        mApp->mInitialized = false;
        test::DestroyTestApp();
        PlatformService::CleanUp();
        RenderCommands::Exit();
    }
    DrawingAppScope(const DrawingAppScope&) = delete;
    DrawingAppScope& operator=(const DrawingAppScope&) = delete;

    App* mApp = nullptr;

private:
    test::InputSystemScope mInput;
};

// Opens the gate once the render thread replayed a frame drawn from now on: the main thread draws
// only while it waits for the save worker, so what it queued before that wait is queued by then.
std::thread OpenOnceTheMainThreadDraws(WorkerGate& gate)
{
    uint32_t framesBefore = 0;
    {
        std::lock_guard<std::mutex> lock(sFramesLock);
        framesBefore = sFramesRendered;
    }
    return std::thread([&gate, framesBefore] {
        {
            std::unique_lock<std::mutex> lock(sFramesLock);
            // Bounded so a main thread that stopped drawing fails the test instead of hanging it.
            sFramesChanged.wait_for(lock, std::chrono::seconds(60),
                                    [framesBefore] { return sFramesRendered > framesBefore; });
        }
        gate.Open();
    });
}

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

    DrawingAppScope drawing;
    App* app = drawing.mApp;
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
}

// The restore roads (the checkpoint load, the gameplay screen's restore) load the save the game
// has just made while its seal job and writes are still queued. Both worker threads are held
// until the load is queued behind them: it is queued once the main thread draws, which it does
// only while it waits for the load. Every round loads the save made just before it, told apart by
// the next map its header names.
TEST(ProgressManagerConcurrencyTest, ALoadRightAfterASaveReadsThatSave)
{
    ForwardingSaveDevice device;
    SaveWorkerScope scope(device);
    ASSERT_TRUE(scope.mDeviceReady);
    sNowMs += 1000;
    ASSERT_EQ(ProgressManager::Save("Profile1", "Round0", false, false), 3);
    LoadTaskScheduler.WaitIdle();

    DrawingAppScope drawing;
    for (int round = 1; round <= 20; ++round)
    {
        const std::string nextMap = "Round" + std::to_string(round);
        WorkerGate gate;
        gate.Hold(LoadTaskScheduler.GetThreadCount());
        sNowMs += 1000;
        ASSERT_EQ(ProgressManager::Save("Profile1", nextMap, false, false), 3);
        std::thread opener = OpenOnceTheMainThreadDraws(gate);
        std::unique_ptr<BinaryLoadData> loaded;
        const uint8_t result = ProgressManager::LoadAsync("Profile1", "Profile1.sav", &device, true, loaded);
        opener.join();
        LoadTaskScheduler.WaitIdle();
        ASSERT_EQ(result, 3) << "round " << round;
        SaveInfo summary;
        DateTime time;
        std::string mapName;
        std::string loadedNextMap;
        ASSERT_TRUE(ProgressManager::ReadSaveInfo("Profile1.sav", &device, *loaded, summary, time));
        ASSERT_TRUE(loaded->ReadString(mapName) && loaded->ReadString(loadedNextMap));
        ASSERT_EQ(loadedNextMap, nextMap) << "the load read an older save";
    }
}

std::string ReadSaveFile(const std::string& name)
{
    std::ifstream in(FileSystem::GetResourceDirectory(PCSaveDevice::kSaveResourceDirectory) + "/" + name,
                     std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteSaveFile(const std::string& name, const std::string& bytes)
{
    std::ofstream out(FileSystem::GetResourceDirectory(PCSaveDevice::kSaveResourceDirectory) + "/" + name,
                      std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Two saves of the profile, so that the older one is the backup; `backup` and `newer` receive the
// bytes of each.
void SaveABackupAndANewerSave(std::string& backup, std::string& newer)
{
    for (const char* nextMap : {"Backup", "Newer"})
    {
        sNowMs += 1000;
        ASSERT_EQ(ProgressManager::Save("Profile1", nextMap, false, false), 3);
        LoadTaskScheduler.WaitIdle();
    }
    backup = ReadSaveFile("Profile1.sav.bak");
    newer = ReadSaveFile("Profile1.sav");
}

// Queues a write of `bytes` as the profile's save; the bytes must outlive the write.
uint8_t QueueWriteOfTheSave(ForwardingSaveDevice& device, const std::string& bytes)
{
    const SaveFileEntry entry{"Profile1", "", "Profile1.sav", "", "", "", ""};
    return ProgressManager::QueueDeviceSave(&device, entry, SaveInfo(), [&bytes](FileStream& stream) {
        return stream.Write(bytes.data(), bytes.size()) == bytes.size();
    });
}

// The damaged-save road: the player restores the backup while a save of the file is still with
// the worker, its seal job not yet run (odd rounds) or its write queued (even rounds). Both worker
// threads are held until the restore is queued behind them, as in the load test above. The save
// lands first (the damaged file is not rotated into the backup), and the restore over it: the file
// holds the backup's bytes every round.
TEST(ProgressManagerConcurrencyTest, ARestoreOfTheBackupLandsAfterTheSavesQueuedBeforeIt)
{
    ForwardingSaveDevice device;
    SaveWorkerScope scope(device);
    ASSERT_TRUE(scope.mDeviceReady);
    std::string backup;
    std::string newer;
    ASSERT_NO_FATAL_FAILURE(SaveABackupAndANewerSave(backup, newer));
    ASSERT_FALSE(backup.empty());
    ASSERT_NE(backup, newer);

    DrawingAppScope drawing;
    for (int round = 1; round <= 50; ++round)
    {
        WriteSaveFile("Profile1.sav", "damaged");
        WorkerGate gate;
        gate.Hold(LoadTaskScheduler.GetThreadCount());
        if (round % 2 == 1)
        {
            sNowMs += 1000;
            ASSERT_EQ(ProgressManager::Save("Profile1", "Round" + std::to_string(round), false, false), 3);
        }
        else
        {
            ASSERT_EQ(QueueWriteOfTheSave(device, newer), 3);
        }
        std::thread opener = OpenOnceTheMainThreadDraws(gate);
        const uint8_t result = ProgressManager::RestoreBackup("Profile1", "", "Profile1.sav", &device);
        opener.join();
        LoadTaskScheduler.WaitIdle();
        ASSERT_EQ(result, kSaveResultOk) << "round " << round;
        ASSERT_EQ(ReadSaveFile("Profile1.sav"), backup) << "a save landed over the restored backup, round " << round;
        ASSERT_EQ(ReadSaveFile("Profile1.sav.bak"), backup) << "round " << round;
    }
}

// A restore asked inside an item of the save worker, whose only thread runs it: it cannot wait for
// the items queued behind (a save's seal job among them), so it makes the writes of the file
// already queued and restores at once. The files tell the order apart: the write queued before
// lands first and is the save the restore replaces (kept as a numbered backup), and the save
// queued behind lands over the restored backup, which becomes its ".bak". A restore made out of
// order would replace the damaged file and be replaced by the queued write.
TEST(ProgressManagerConcurrencyTest, ARestoreAskedOnTheSaveWorkerMakesTheQueuedWritesAndWaitsForNothingBehind)
{
    ForwardingSaveDevice device;
    SaveWorkerScope scope(device);
    ASSERT_TRUE(scope.mDeviceReady);
    LoadTaskScheduler.Initialize(1, ~0ull, "LoadTaskScheduler", true, -1.0f);
    std::string backup;
    std::string newer;
    ASSERT_NO_FATAL_FAILURE(SaveABackupAndANewerSave(backup, newer));
    WriteSaveFile("Profile1.sav", "damaged");

    test::TestEvent open;
    uint8_t result = 0;
    LoadTaskScheduler.Submit([&open, &result, &device] {
        EXPECT_TRUE(open.Wait());
        result = ProgressManager::RestoreBackup("Profile1", "", "Profile1.sav", &device);
    });
    ASSERT_EQ(QueueWriteOfTheSave(device, newer), 3);
    sNowMs += 1000;
    ASSERT_EQ(ProgressManager::Save("Profile1", "Behind", false, false), 3);
    open.Set();
    LoadTaskScheduler.WaitIdle();
    EXPECT_EQ(result, kSaveResultOk);
    EXPECT_EQ(ReadSaveFile("Profile1.sav.bak"), backup) << "the restore was not made between the writes";
    EXPECT_EQ(ReadSaveFile("Profile1.sav.bak" + std::to_string(ConfigOptions::BackupSaveCount)), newer)
        << "the restore did not replace the write queued before it";
}

// The cloud's copies come in over local files whose writes are still queued: a plain write of the
// save, the give-up's marker (the cloud's valid marker copied over it) and a save accepted but not
// yet sealed. Both worker threads are held until the copy is queued behind them, as in the load
// test above. The queued write lands first and the copy over it, every round: the file holds the
// cloud's bytes.
TEST(ProgressManagerConcurrencyTest, ACloudCopyLandsAfterTheWritesOfTheFileQueuedBeforeIt)
{
    ForwardingSaveDevice device;
    SaveWorkerScope scope(device);
    ASSERT_TRUE(scope.mDeviceReady);
    test::TempDir cloudFolder;
    ScriptedRemoteSaveDevice cloud(cloudFolder.Path(),
                                   FileSystem::GetResourceDirectory(PCSaveDevice::kSaveResourceDirectory));
    const std::string queued = "the local write queued before the copy";

    DrawingAppScope drawing;
    for (int round = 1; round <= 30; ++round)
    {
        const bool marker = round % 3 == 1;
        const std::string file = marker ? "Profile1.v.sav" : "Profile1.sav";
        const std::string fromCloud =
            marker ? std::string("VKB1\x11\0\0\0\x01", 9) : "the cloud's save of round " + std::to_string(round);
        cloudFolder.Write(file, fromCloud);
        WorkerGate gate;
        gate.Hold(LoadTaskScheduler.GetThreadCount());
        if (marker)
        {
            ASSERT_EQ(ProgressManager::SaveValidCheckpoint("Profile1", false), 3);
        }
        else if (round % 3 == 2)
        {
            ASSERT_EQ(QueueWriteOfTheSave(device, queued), 3);
        }
        else
        {
            sNowMs += 1000;
            ASSERT_EQ(ProgressManager::Save("Profile1", "Round" + std::to_string(round), false, false), 3);
        }
        std::thread opener = OpenOnceTheMainThreadDraws(gate);
        const bool copied = SaveHelper::CopySaveBetweenDevices(file, &cloud, &device);
        opener.join();
        LoadTaskScheduler.WaitIdle();
        ASSERT_TRUE(copied) << "round " << round;
        ASSERT_EQ(ReadSaveFile(file), fromCloud) << "a write queued before the copy landed over it, round " << round;
    }
}

// The checksum of a file read while its save is still queued (both worker threads held until the
// read is queued behind them) is the checksum of that save, not of the file before it.
TEST(ProgressManagerConcurrencyTest, AChecksumReadSeesTheSaveQueuedBeforeIt)
{
    ForwardingSaveDevice device;
    SaveWorkerScope scope(device);
    ASSERT_TRUE(scope.mDeviceReady);
    WriteSaveFile("Profile1.sav", std::string("VKB1\0\0\0\0", 8));

    DrawingAppScope drawing;
    for (uint32_t round = 1; round <= 30; ++round)
    {
        std::string bytes = "VKB1";
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(round >> (8 * i));
        bytes += "round";
        WorkerGate gate;
        gate.Hold(LoadTaskScheduler.GetThreadCount());
        ASSERT_EQ(QueueWriteOfTheSave(device, bytes), 3);
        std::thread opener = OpenOnceTheMainThreadDraws(gate);
        const uint32_t checksum = CloudCacheManager::ReadDeviceChecksum(&device, "Profile1.sav");
        opener.join();
        LoadTaskScheduler.WaitIdle();
        ASSERT_EQ(checksum, round) << "the checksum of the file before the queued save";
    }
}

}  // namespace
}  // namespace vel
