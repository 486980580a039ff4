// A whole progress save beside the physical limit of putting its bytes on disk. The save gathers
// the header from the scripts, serialises about 2 MiB of script state through luabins, copies it
// off the script state and hands it to the save worker, which compresses it with LZ4, seals the
// container and writes it through the save device (temporary file, fsync, backup copy, rename,
// folder fsync). BM_SaveMainThread times what the caller waits for (the save returns once the
// seal is handed over) beside the scripts' serialisation alone, which has to run where the script
// state lives: counter "share_x_serialise" is the one over the other, from the same iterations.
// BM_SaveWhole waits for the write as well, beside the limit measured in the same iterations: one
// write of the same sealed bytes to a new file with an fsync of the file and of its folder
// (counter "whole_x_limit"). BM_WriteAndSync times that limit on its own.
#include "Code/Platform/PlatformService.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Players/ProgressManager.h"
#include "Code/Script/ScriptManager.h"
#include "Linux/Code/PCSaveDevice.h"
#include "Platform/Os/CrashSafeFile.h"
#include "Platform/Os/FileSystem.h"

#include <benchmark/benchmark.h>
#include <lua.h>

#include <chrono>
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

double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The scripts' "Save" on its own: the luabins serialisation of the whole state.
double SerialiseMilliseconds()
{
    lua_State* lua = ScriptManager::LuaInterface.GetState();
    const auto start = std::chrono::steady_clock::now();
    lua_getglobal(lua, "Save");
    ScriptManager::LuaInterface.PCall(0, 0);
    return MillisecondsSince(start);
}

std::string ReadWhole(const std::string& path)
{
    FileStream file;
    file.OpenPath(path, kFileRead | kFileBinary);
    std::string bytes(static_cast<size_t>(file.GetSize()), '\0');
    file.Read(bytes.data(), bytes.size());
    file.Close();
    return bytes;
}

// One write of `bytes` to a new file, fsync of the file and of its folder: the physical limit.
void WriteAndSync(const std::string& folder, const std::string& path, const std::string& bytes)
{
    FileStream file;
    file.OpenPath(path, kFileWrite | kFileBinary);
    file.Write(bytes.data(), bytes.size());
    file.Sync();
    file.Close();
    SyncFolder(folder);
}

void BM_SaveMainThread(benchmark::State& state)
{
    SaveSetup setup;
    double shareMs = 0.0;
    double serialiseMs = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ProgressManager::Save("Profile1", "", false, false));
        shareMs += MillisecondsSince(start);
        state.PauseTiming();
        LoadTaskScheduler.WaitIdle();
        serialiseMs += SerialiseMilliseconds();
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["serialise_ms"] = serialiseMs / iterations;
    state.counters["share_x_serialise"] = shareMs / serialiseMs;
}

void BM_SaveWhole(benchmark::State& state)
{
    SaveSetup setup;
    const std::string savePath = setup.mFolder + "/Profile1.sav";
    const std::string plainPath = setup.mFolder + "/Plain";
    double wholeMs = 0.0;
    double limitMs = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ProgressManager::Save("Profile1", "", false, false));
        LoadTaskScheduler.WaitIdle();
        wholeMs += MillisecondsSince(start);
        state.PauseTiming();
        const std::string bytes = ReadWhole(savePath);
        const auto limitStart = std::chrono::steady_clock::now();
        WriteAndSync(setup.mFolder, plainPath, bytes);
        limitMs += MillisecondsSince(limitStart);
        unlink(plainPath.c_str());
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(savePath));
    state.counters["limit_ms"] = limitMs / static_cast<double>(state.iterations());
    state.counters["whole_x_limit"] = wholeMs / limitMs;
}

void BM_WriteAndSync(benchmark::State& state)
{
    SaveSetup setup;
    ProgressManager::Save("Profile1", "", false, false);
    LoadTaskScheduler.WaitIdle();
    const std::string bytes = ReadWhole(setup.mFolder + "/Profile1.sav");
    int counter = 0;
    for (auto _ : state)
    {
        const std::string path = setup.mFolder + "/Plain" + std::to_string(counter++);
        WriteAndSync(setup.mFolder, path, bytes);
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
