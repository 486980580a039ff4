/*
 * Books wall time to (target, shader) pairs by draining the GL queue at each section change, so
 * that one section's work is done before the next one's clock starts. Section and EndSection both
 * go through CloseRunning, which adds the elapsed time to a table shared with the reading threads
 * under sLock. EndFrame counts the frames that GetTimings divides by.
 */
#include "Platform/Gpu/GpuPassTimer.h"

#include "Platform/Gpu/GlFunctions.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <utility>

namespace vel
{
namespace
{
using PassClock = std::chrono::steady_clock;

// Sums since the last Reset, turned into means only on reading: 0.030 s and 20 sections over 10
// frames read as 3 ms and 2 sections per frame.
struct Totals
{
    double mSeconds = 0.0;
    uint64_t mSections = 0;
};

std::mutex sLock;
std::map<std::pair<std::string, std::string>, Totals> sTotals;
uint32_t sFrames = 0;
// Bumped by every Reset: a section begun before it is dropped, not counted into the new table.
uint64_t sGeneration = 0;

// The running section: the render context's thread alone touches it.
struct RunningSection
{
    bool mRunning = false;
    uint64_t mGeneration = 0;
    std::string mTarget;
    std::string mShader;
    PassClock::time_point mStart;
};
RunningSection sRunning;

// Finishes the queue and books the running section's time; the finish's own moment is returned as
// the next section's start.
PassClock::time_point CloseRunning()
{
    // Runs even with no section open, so work queued earlier is not billed to the section that
    // starts next.
    gl::Finish();
    const PassClock::time_point now = PassClock::now();
    if (!sRunning.mRunning)
        return now;
    sRunning.mRunning = false;
    std::lock_guard<std::mutex> lock(sLock);
    if (sRunning.mGeneration != sGeneration)
        return now;
    Totals& totals = sTotals[{sRunning.mTarget, sRunning.mShader}];
    totals.mSeconds += std::chrono::duration<double>(now - sRunning.mStart).count();
    ++totals.mSections;
    return now;
}
}  // namespace

std::atomic<bool> GpuPassTimer::sEnabled{false};

void GpuPassTimer::SetEnabled(bool enabled)
{
    // Only the switch from off to on clears the table; enabling twice keeps the figures gathered
    // so far.
    if (enabled && !IsEnabled())
        Reset();
    sEnabled.store(enabled, std::memory_order_relaxed);
}

void GpuPassTimer::Reset()
{
    std::lock_guard<std::mutex> lock(sLock);
    sTotals.clear();
    sFrames = 0;
    ++sGeneration;
}

void GpuPassTimer::Section(const std::string& target, const std::string& shader)
{
    if (sRunning.mRunning && sRunning.mTarget == target && sRunning.mShader == shader)
        return;
    // CloseRunning takes sLock itself and the mutex is not recursive, so the lock below is taken
    // only after it returns.
    const PassClock::time_point start = CloseRunning();
    sRunning.mRunning = true;
    sRunning.mTarget = target;
    sRunning.mShader = shader;
    sRunning.mStart = start;
    std::lock_guard<std::mutex> lock(sLock);
    sRunning.mGeneration = sGeneration;
}

void GpuPassTimer::EndSection()
{
    CloseRunning();
}

void GpuPassTimer::EndFrame()
{
    std::lock_guard<std::mutex> lock(sLock);
    ++sFrames;
}

std::vector<GpuPassTiming> GpuPassTimer::GetTimings()
{
    std::lock_guard<std::mutex> lock(sLock);
    std::vector<GpuPassTiming> timings;
    // Before the first EndFrame the divisor is 1, which gives plain totals instead of a division
    // by zero.
    const double frames = sFrames > 0 ? static_cast<double>(sFrames) : 1.0;
    for (const auto& [key, totals] : sTotals)
        timings.push_back({key.first, key.second, totals.mSeconds * 1000.0 / frames,
                           static_cast<double>(totals.mSections) / frames});
    std::sort(timings.begin(), timings.end(),
              [](const GpuPassTiming& a, const GpuPassTiming& b) { return a.mMilliseconds > b.mMilliseconds; });
    return timings;
}

uint32_t GpuPassTimer::GetFrameCount()
{
    std::lock_guard<std::mutex> lock(sLock);
    return sFrames;
}

}  // namespace vel
