// A whole progress save beside the physical limit of putting its bytes on disk. The save gathers
// the header from the scripts, serialises about 2 MiB of script state through luabins, compresses
// it with LZ4, seals the container and writes it through the save device (temporary file, fsync,
// backup copy, rename, folder fsync). BM_SaveMainThread times what the caller waits for (the save
// returns once the device write is queued); BM_SaveWhole waits for the write as well. The limit,
// BM_WriteAndSync, is one write of the same sealed bytes to a new file with an fsync of the file
// and of its folder.
#include "Code/Platform/PlatformService.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace vel
{
namespace
{
constexpr const char kGameState[] = R"(
GameState = { LocationName = "Shrine Hall", CompletedRunsCache = 42, Runs = {} }
for i = 1, 2600 do
    local run = { Id = i, Name = "Run" .. i, Cleared = i % 2 == 0, Depth = i * 0.5, Rooms = {} }
    for r = 1, 6 do run.Rooms[r] = { Name = "Room" .. r, Reward = "Gold", Count = r * 10, Visited = true } end
    GameState.Runs[i] = run
end
function Save() _saveData = luabins.save(GameState) end
)";

int64_t sNowMs = 0;
int64_t AdvancingClock()
{
    sNowMs += 1000;
    return sNowMs;
}

// A save folder, a device on it and the script state, for one benchmark.
class SaveSetup
{
public:
    SaveSetup()
    {
        char pattern[] = "/tmp/orvane-save-bench-XXXXXX";
        mFolder = mkdtemp(pattern);
        FileSystem::SetResourceDirectory(PCSaveDevice::kSaveResourceDirectory, mFolder);
        mDevice.Init();
        sLocalSaveDevice = &mDevice;
        ProfileManager::sCurrentProfileName = "Profile1";
        ProgressManager::sMonotonicClock = &AdvancingClock;
        LoadTaskScheduler.Initialize(2, ~0ull, "LoadTaskScheduler", true, -1.0f);
        ScriptManager::LuaInterface.Reset();
        ScriptManager::LuaInterface.RunString(kGameState, "Bench");
    }
    ~SaveSetup()
    {
        LoadTaskScheduler.WaitIdle();
        LoadTaskScheduler.Shutdown();
        ScriptManager::LuaInterface.Close();
        sLocalSaveDevice = nullptr;
        mDevice.Shutdown();
        std::error_code error;
        std::filesystem::remove_all(mFolder, error);
    }

    std::string mFolder;
    PCSaveDevice mDevice;
};

void BM_SaveMainThread(benchmark::State& state)
{
    SaveSetup setup;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ProgressManager::Save("Profile1", "", false, false));
        state.PauseTiming();
        LoadTaskScheduler.WaitIdle();
        state.ResumeTiming();
    }
}

void BM_SaveWhole(benchmark::State& state)
{
    SaveSetup setup;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ProgressManager::Save("Profile1", "", false, false));
        LoadTaskScheduler.WaitIdle();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(setup.mFolder + "/Profile1.sav"));
}

void BM_WriteAndSync(benchmark::State& state)
{
    SaveSetup setup;
    ProgressManager::Save("Profile1", "", false, false);
    LoadTaskScheduler.WaitIdle();
    FileStream saved;
    saved.OpenPath(setup.mFolder + "/Profile1.sav", kFileRead | kFileBinary);
    std::string bytes(static_cast<size_t>(saved.GetSize()), '\0');
    saved.Read(bytes.data(), bytes.size());
    saved.Close();
    int counter = 0;
    for (auto _ : state)
    {
        const std::string path = setup.mFolder + "/Plain" + std::to_string(counter++);
        FileStream file;
        file.OpenPath(path, kFileWrite | kFileBinary);
        file.Write(bytes.data(), bytes.size());
        file.Sync();
        file.Close();
        SyncFolder(setup.mFolder);
        state.PauseTiming();
        unlink(path.c_str());
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

BENCHMARK(BM_SaveMainThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveWhole)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteAndSync)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace vel
