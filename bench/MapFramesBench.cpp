// One crypt frame against one yard frame: the game itself (GameRun beside the benchmarks, headless
// on SDL's offscreen driver and the software rasteriser) loads each demo map at 1280 x 720 and
// reports its frames ("frames N mean <ms> p95 <ms> render <ms>"). The machine is shared and its
// load changes from one second to the next, so the figure is the ratio of the two maps taken in
// one iteration, one map right after the other; the absolute times are only what that moment gave.
// LP_NUM_THREADS, when set, sets the rasteriser's threads (GameRun's default: none beside the
// render thread).
#include "Platform/Os/ProgramPath.h"
#include "Platform/Os/Process.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using namespace vel;

constexpr const char* kSize = "1280x720";
constexpr int kFrames = 60;
constexpr uint32_t kRunTimeoutMs = 600000;

struct MapFrames
{
    bool mValid = false;
    double mMeanMs = 0.0;
    double mRenderMs = 0.0;
};

class MapRun
{
public:
    MapRun()
    {
        char pattern[] = "/tmp/map-frames-XXXXXX";
        const char* folder = mkdtemp(pattern);
        mFolder = folder != nullptr ? folder : "";
        if (!mFolder.empty())
        {
            setenv("XDG_DATA_HOME", (mFolder / "data").c_str(), 1);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        }
    }
    ~MapRun()
    {
        std::error_code ignored;
        if (!mFolder.empty())
            std::filesystem::remove_all(mFolder, ignored);
    }
    MapRun(const MapRun&) = delete;
    MapRun& operator=(const MapRun&) = delete;

    // The map's frames after it has run for a second, from a fresh per-user folder.
    MapFrames Run(const std::string& map) const
    {
        MapFrames frames;
        if (mFolder.empty())
            return frames;
        const std::filesystem::path script = mFolder / "script.txt";
        const std::filesystem::path output = mFolder / "output.txt";
        std::ofstream(script) << "wait map " << map << " 3000\nstep 60\nframes " << kFrames << "\n";
        std::error_code ignored;
        std::filesystem::remove_all(mFolder / "data", ignored);
        const std::string tool =
            (std::filesystem::path(ProgramPath::GetProgramFolder()).parent_path() / "tools" / "GameRun").string();
        const std::string directLoad = "-DirectLoad=" + map;
        const std::string scriptPath = script.string();
        const char* arguments[] = {"--script", scriptPath.c_str(), "--size", kSize, "--", "-DirectLoadShell=false",
                                   directLoad.c_str()};
        if (Process::RunProcessFor(tool.c_str(), arguments, std::size(arguments), output.c_str(), kRunTimeoutMs) != 0)
            return frames;
        std::ifstream lines(output);
        for (std::string line; std::getline(lines, line);)
        {
            double p95 = 0.0;
            int count = 0;
            if (std::sscanf(line.c_str(), "frames %d mean %lf p95 %lf render %lf", &count, &frames.mMeanMs, &p95,
                            &frames.mRenderMs) == 4)
                frames.mValid = count == kFrames && frames.mMeanMs > 0.0 && frames.mRenderMs > 0.0;
        }
        return frames;
    }

private:
    std::filesystem::path mFolder;
};

// Counters: each map's main-loop frame and render-thread frame in milliseconds, and the crypt's over
// the yard's for both.
void BM_CryptFrameOverYardFrame(benchmark::State& state)
{
    const MapRun run;
    for (auto _ : state)
    {
        const MapFrames yard = run.Run("F_Opening01");
        const MapFrames crypt = run.Run("Crypt01");
        if (!yard.mValid || !crypt.mValid)
        {
            state.SkipWithError("GameRun gave no frames line");
            return;
        }
        state.counters["yard_ms"] = yard.mMeanMs;
        state.counters["crypt_ms"] = crypt.mMeanMs;
        state.counters["yard_render_ms"] = yard.mRenderMs;
        state.counters["crypt_render_ms"] = crypt.mRenderMs;
        state.counters["frame_ratio"] = crypt.mMeanMs / yard.mMeanMs;
        state.counters["render_ratio"] = crypt.mRenderMs / yard.mRenderMs;
    }
}
BENCHMARK(BM_CryptFrameOverYardFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
