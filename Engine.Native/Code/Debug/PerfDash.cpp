#include "Code/Debug/PerfDash.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/HashGuid.h"

#include <atomic>
#include <vector>

namespace vel
{

PerfMapGroup PerfDash::sMapGroups[PerfDash::kPerfMapGroupsMax];
uint32_t PerfDash::sMapGroupCount = 0;

void PerfDash::AddMapGroup(HashGuid name)
{
    VEL_CHECK(sMapGroupCount < kPerfMapGroupsMax, "sMapGroupCount < kPerfMapGroupsMax", nullptr,
              "Exceeded kPerfMapGroupsMax: %d > %d", static_cast<int32_t>(sMapGroupCount),
              static_cast<int32_t>(kPerfMapGroupsMax));
    // The table must not be written past its end.
    if (sMapGroupCount >= kPerfMapGroupsMax)
        return;
    sMapGroups[sMapGroupCount++] = {name.c_str(), name};
}
namespace
{
constexpr uint32_t kCountIds = static_cast<uint32_t>(PerfCountId::Count);
constexpr uint32_t kTimeIds = static_cast<uint32_t>(PerfTimeId::Count);
// The render thread records these two counts (the render commands' mesh caches); all others the
// main thread.
constexpr uint32_t kFirstRenderCount = 23;
constexpr uint32_t kLastRenderCount = 24;

// The render thread writes its values while the main thread may read them: relaxed atomics, so a
// reader sees the old or the new value.
struct Values
{
    std::atomic<uint32_t> mCounts[kCountIds] = {};
    std::atomic<float> mTimes[kTimeIds] = {};
};

uint32_t sBufferLength = 0;
// The frame-time ring: sFrameTimeCount samples, the next written at sFrameTimeNext. The sum is a
// double so that a long run of adds and removals does not drift.
std::vector<float> sFrameTimes;
uint32_t sFrameTimeNext = 0;
uint32_t sFrameTimeCount = 0;
double sFrameTimeSum = 0.0;
Values sCurrent;
Values sLast;
std::atomic<uint32_t> sFrameCounts[PerfDash::kThreadCount] = {};

uint32_t CountThread(uint32_t id)
{
    return id >= kFirstRenderCount && id <= kLastRenderCount ? 1 : 0;
}

uint32_t TimeThread(uint32_t id)
{
    return id == static_cast<uint32_t>(PerfTimeId::Rendering) ? 1 : 0;
}

bool IsCountId(PerfCountId id)
{
    VEL_ASSERT_MSG(static_cast<uint32_t>(id) < kCountIds, "Unhandled perf count id");
    return static_cast<uint32_t>(id) < kCountIds;
}

bool IsTimeId(PerfTimeId id)
{
    VEL_ASSERT_MSG(static_cast<uint32_t>(id) < kTimeIds, "Unhandled perf time id");
    return static_cast<uint32_t>(id) < kTimeIds;
}

void Zero(Values& values)
{
    for (std::atomic<uint32_t>& count : values.mCounts)
        count.store(0, std::memory_order_relaxed);
    for (std::atomic<float>& time : values.mTimes)
        time.store(0.0f, std::memory_order_relaxed);
}
}  // namespace

void PerfDash::Initialize(uint32_t bufferLength)
{
    sBufferLength = bufferLength;
    sFrameTimes.assign(bufferLength, 0.0f);
    sFrameTimeNext = 0;
    sFrameTimeCount = 0;
    sFrameTimeSum = 0.0;
    Zero(sCurrent);
    Zero(sLast);
    for (std::atomic<uint32_t>& frames : sFrameCounts)
        frames.store(0, std::memory_order_relaxed);
}

void PerfDash::Shutdown()
{
    sBufferLength = 0;
    std::vector<float>().swap(sFrameTimes);
    sFrameTimeNext = 0;
    sFrameTimeCount = 0;
    sFrameTimeSum = 0.0;
}

void PerfDash::AddFrameTime(float seconds)
{
    if (sFrameTimes.empty())
        return;
    float& slot = sFrameTimes[sFrameTimeNext];
    if (sFrameTimeCount == sFrameTimes.size())
        sFrameTimeSum -= static_cast<double>(slot);
    else
        ++sFrameTimeCount;
    slot = seconds;
    sFrameTimeSum += static_cast<double>(seconds);
    sFrameTimeNext = (sFrameTimeNext + 1) % static_cast<uint32_t>(sFrameTimes.size());
}

float PerfDash::GetAverageFrameTime()
{
    return sFrameTimeCount != 0 ? static_cast<float>(sFrameTimeSum / sFrameTimeCount) : 0.0f;
}

void PerfDash::ResetCounters()
{
    for (Values* values : {&sCurrent, &sLast})
        for (std::atomic<uint32_t>& count : values->mCounts)
            count.store(0, std::memory_order_relaxed);
}

uint32_t PerfDash::GetBufferLength()
{
    return sBufferLength;
}

void PerfDash::AddToCounter(uint32_t thread, PerfCountId id, int32_t delta)
{
    if (IsCountId(id))
        sCurrent.mCounts[static_cast<uint32_t>(id)].fetch_add(static_cast<uint32_t>(delta), std::memory_order_relaxed);
}

void PerfDash::MaxToCounter(uint32_t thread, PerfCountId id, uint32_t value)
{
    if (!IsCountId(id))
        return;
    std::atomic<uint32_t>& count = sCurrent.mCounts[static_cast<uint32_t>(id)];
    uint32_t current = count.load(std::memory_order_relaxed);
    while (current < value && !count.compare_exchange_weak(current, value, std::memory_order_relaxed))
    {
    }
}

void PerfDash::AddToTime(uint32_t thread, PerfTimeId id, float seconds)
{
    if (!IsTimeId(id))
        return;
    std::atomic<float>& time = sCurrent.mTimes[static_cast<uint32_t>(id)];
    time.store(time.load(std::memory_order_relaxed) + seconds, std::memory_order_relaxed);
}

void PerfDash::Update()
{
}

void PerfDash::EndFrame(uint32_t thread)
{
    if (thread >= kThreadCount)
        return;
    sFrameCounts[thread].fetch_add(1, std::memory_order_relaxed);
    for (uint32_t id = 0; id < kCountIds; ++id)
    {
        if (CountThread(id) == thread)
            sLast.mCounts[id].store(sCurrent.mCounts[id].exchange(0, std::memory_order_relaxed),
                                    std::memory_order_relaxed);
    }
    for (uint32_t id = 0; id < kTimeIds; ++id)
    {
        if (TimeThread(id) == thread)
            sLast.mTimes[id].store(sCurrent.mTimes[id].exchange(0.0f, std::memory_order_relaxed),
                                   std::memory_order_relaxed);
    }
}

void PerfDash::CheckPixelBudgets()
{
}

void PerfDash::DrawWarnings(Vector2 designPoint)
{
}

void PerfDash::DrawWindow(Vector2 designPoint)
{
}

uint32_t PerfDash::GetFrameCount(uint32_t thread)
{
    return thread < kThreadCount ? sFrameCounts[thread].load(std::memory_order_relaxed) : 0;
}

uint32_t PerfDash::GetLastCount(PerfCountId id)
{
    return IsCountId(id) ? sLast.mCounts[static_cast<uint32_t>(id)].load(std::memory_order_relaxed) : 0;
}

float PerfDash::GetLastTime(PerfTimeId id)
{
    return IsTimeId(id) ? sLast.mTimes[static_cast<uint32_t>(id)].load(std::memory_order_relaxed) : 0.0f;
}

}  // namespace vel
