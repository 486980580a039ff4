/*
 * Collects counts, times, memory use and the logging rate in ring buffers and condenses them into
 * records that hold a current value, a maximum and often a budget. The main thread (0) and the
 * render thread (1) each have a frame count and a slot: the AddTo, MaxTo and SetCounter calls
 * write to the open slot, and EndFrame opens the next one and publishes the one just closed.
 * Memory and bandwidth share a slower slot that Update moves on. While the world is frozen the
 * frame rings stand still, and the render thread shows the viewed frame. Samples are kept only
 * between Initialize and Shutdown.
 */
#include "Code/Debug/PerfDash.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/Bink.h"
#include "Code/Helpers/GameAssetManager.h"
#include "Code/Helpers/Granny3D.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Resolution.h"
#include "Code/Helpers/SingleThreadGuard.h"
#include "Code/Rendering/ForgeRenderer.h"
#include "Code/Rendering/RenderMesh.h"
#include "Code/Rendering/TextureHandleManager.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <memory>

namespace vel
{

PerfMapGroup PerfDash::sMapGroups[PerfDash::kPerfMapGroupsMax];
uint32_t PerfDash::sMapGroupCount = 0;
bool PerfDash::sCaptureRequested = false;
// Slots to step forward from the render thread's current one while frozen. The ring wraps, so 0 is
// the newest sample and 1 the oldest. A running frame sets it back to 0.
std::atomic<int32_t> PerfDash::sViewOffset{0};
std::atomic<int32_t> PerfDash::sLockedViewOffset{0};
// Both limits are in milliseconds and are set by Initialize: 16.667, and 1.2 times that, about 20.
float PerfDash::sOrangeMilliseconds = 0.0f;
float PerfDash::sRedMilliseconds = 0.0f;

namespace
{
constexpr uint32_t kCountIds = static_cast<uint32_t>(PerfCountId::Count);
constexpr uint32_t kTimeIds = static_cast<uint32_t>(PerfTimeId::Count);
constexpr uint32_t kMemoryIds = static_cast<uint32_t>(PerfMemoryId::Count);
constexpr uint32_t kBandwidthIds = static_cast<uint32_t>(PerfBandwidthId::Count);
constexpr uint32_t kTotalMemory = static_cast<uint32_t>(PerfMemoryId::TotalMemory);
constexpr float kFixedStepMilliseconds = 16.667f;
constexpr float kRedStepFactor = 1.2f;
constexpr uint64_t kMegabyte = 1024 * 1024;
constexpr uint64_t kLoggingBudget = 3 * 1024;
constexpr uint64_t kVerboseLoggingFactor = 100;
// In seconds. Samples closer together than this give no rate, as the division would blow up.
constexpr float kMinSampleGap = 1e-4f;
constexpr int32_t kGrannyAnimationSlots = 100;
constexpr float kSmoothing = 0.1f;

const char* const kCategoryNames[] = {"Timings", "Memory", "Objects", "Bandwidth", "GPULoad"};
// The name tables are indexed by the number of the id, so their order must follow the enums. A
// name left out at the end of a sized table would leave a null pointer there.
const char* const kTimeNames[kTimeIds] = {"Simulation", "Draw Logic", "Rendering"};
const char* const kCountNames[kCountIds] = {
    "TextureHandles",         "Texture2Ds",       "Texture3Ds",        "SpriteFonts",
    "MovieTextures",          "RenderTargets",    "BinkFiles",         "BinkCacheHitPercent",
    "Anim/Vfx Drawn",         "Anims Updated",    "Things Drawn",      "MapThings Drawn",
    "Static Drawn In Square", "Worst Sort Group", "Obstacles Updated", "Cause Occlusion",
    "Spawners Updated",       "App Updates",      "Fancy Blend Modes", "Active Binks",
    "Model Triangles",        "Model Bones",      "Granny Animations", "RenderMeshCache",
    "UncachedMeshes",         "Interned Strings"};
const char* const kMemoryNames[kMemoryIds] = {"Texture",
                                              "Fonts",
                                              "Audio",
                                              "Lua",
                                              "Bink Stream",
                                              "Bink Texture Cache",
                                              "Bink Buffer",
                                              "EASTL",
                                              "new/malloc/calloc",
                                              "RenderTargets",
                                              "GPUBuffers",
                                              "RenderMeshCacheVB",
                                              "RenderMeshCacheIB",
                                              "String Intern Buffer",
                                              "Total"};
const char* const kBandwidthNames[kBandwidthIds] = {"Logging"};

// One sample of a ring: the owning thread's frame, the time since start and the value (a count, a
// float's bits for seconds, or bytes). Written by one thread, possibly read by the other.
struct Sample
{
    std::atomic<uint32_t> mFrame{0};
    std::atomic<float> mTime{0.0f};
    std::atomic<uint64_t> mValue{0};

    // Prepares a slot for reuse. The value has to be zeroed because the slot still holds data from
    // one turn of the ring ago, and most writers add to it.
    void Reset(uint32_t frame, float time)
    {
        mFrame.store(frame, std::memory_order_relaxed);
        mTime.store(time, std::memory_order_relaxed);
        mValue.store(0, std::memory_order_relaxed);
    }
    // Times are stored as float bits in the low 32 bits. All bits zero is 0.0f, so Reset serves
    // counts and times alike.
    float Seconds() const
    {
        return std::bit_cast<float>(static_cast<uint32_t>(mValue.load(std::memory_order_relaxed)));
    }
};

using Ring = std::unique_ptr<Sample[]>;

// A display record: current, maximum and budget (0: none).
struct Record
{
    std::atomic<uint64_t> mCurrent{0};
    std::atomic<uint64_t> mMax{0};
    uint64_t mBudget = 0;

    // Publishes a closed sample. The maximum is compared and stored in two separate steps, which
    // relies on one thread taking the values of a record.
    void Take(uint64_t value)
    {
        mCurrent.store(value, std::memory_order_relaxed);
        if (value > mMax.load(std::memory_order_relaxed))
            mMax.store(value, std::memory_order_relaxed);
    }
};

// Times of one id in seconds; mSmoothed is a running average that leans towards recent frames.
struct TimeRecord
{
    std::atomic<float> mCurrent{0.0f};
    std::atomic<float> mMax{0.0f};
    std::atomic<float> mSmoothed{0.0f};
};

// Samples in each ring; 0 means the dashboard is off, and it must be tested before it is used as a
// divisor. It and the rings are not atomic, so Initialize and Shutdown must not run while another
// thread is recording.
uint32_t sBufferLength = 0;
Ring sCountRings[kCountIds];
Ring sTimeRings[kTimeIds];
Ring sMemoryRings[kMemoryIds];
Ring sBandwidthRings[kBandwidthIds];
Ring sFrametimeHistory;  // value: the frame's duration (float bits)
Record sCounts[kCountIds];
Record sMemory[kMemoryIds];
// How many budgets a memory id may fill before CheckMemoryBudgets speaks up again.
uint32_t sMemoryMultiple[kMemoryIds];
Record sBandwidth[kBandwidthIds];
TimeRecord sTimes[kTimeIds];
std::atomic<float> sFrameCurrent{0.0f};
std::atomic<float> sFrameAverage{0.0f};
std::atomic<float> sFrameMax{0.0f};
// When the render thread last closed a frame. Frozen frames move it on too, so the first frame
// after a pause does not count the pause as its duration.
float sLastFrameStamp = 0.0f;
std::atomic<uint32_t> sFrameCounts[PerfDash::kThreadCount] = {};
// The ring index each thread is filling now, its frame count modulo the buffer length.
std::atomic<uint32_t> sSlots[PerfDash::kThreadCount] = {};
ThreadOwnerWord sGuards[PerfDash::kThreadCount] = {};
uint32_t sMemorySamples = 0;
// The open slot of the memory and bandwidth rings. SampleMemory moves it, so it runs far slower
// than sSlots.
uint32_t sMemorySlot = 0;
// The bytes the log has written, counted by a sink of the dashboard's own.
std::atomic<uint64_t> sLoggedBytes{0};
// The handle from Log::AddSink, or -1 while no sink is registered.
int sLogSink = -1;
// Whether the main thread's last frame closing found the world frozen.
std::atomic<bool> sFrozenSeen{false};

// The main loop's frame-time ring for the scripts' average: sFrameTimeCount samples, the next
// written at sFrameTimeNext; the sum is a double so that long runs do not drift.
std::unique_ptr<float[]> sFrameTimes;
// Once the ring is full, this is also the place of the oldest sample.
uint32_t sFrameTimeNext = 0;
uint32_t sFrameTimeCount = 0;
double sFrameTimeSum = 0.0;

// Tells which thread's slot indexes a count's ring and which EndFrame call closes it. Callers of
// AddToCounter, MaxToCounter and SetCounter must pass the same thread, or the value goes to a slot
// that the owning thread is not filling.
uint32_t CountThread(uint32_t id)
{
    return id == static_cast<uint32_t>(PerfCountId::RenderMeshCache) ||
                   id == static_cast<uint32_t>(PerfCountId::UncachedMeshes)
               ? 1
               : 0;
}

// The same split for times: Rendering belongs to the render thread, the others to the main thread.
uint32_t TimeThread(uint32_t id)
{
    return id == static_cast<uint32_t>(PerfTimeId::Rendering) ? 1 : 0;
}

// Asserts and also returns the result, so that callers can leave before they index an array with a
// bad id. The checks for the other id types work the same way.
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

bool IsMemoryId(PerfMemoryId id)
{
    VEL_ASSERT_MSG(static_cast<uint32_t>(id) < kMemoryIds, "Unhandled perf memory id");
    return static_cast<uint32_t>(id) < kMemoryIds;
}

bool IsBandwidthId(PerfBandwidthId id)
{
    VEL_CHECK(static_cast<uint32_t>(id) < kBandwidthIds, "false", nullptr, "Unhandled perf memory bandwidth id: %d",
              static_cast<int32_t>(id));
    return static_cast<uint32_t>(id) < kBandwidthIds;
}

bool IsThread(uint32_t thread)
{
    return thread < PerfDash::kThreadCount;
}

// The world is paused and no single step is pending.
bool IsFrozen()
{
    const World* world = World::Instance();
    return world != nullptr && world->mIsPaused && !world->mStepOneFrame;
}

// The sample of the thread's current slot; null before Initialize.
Sample* CurrentSample(Ring& ring, uint32_t thread)
{
    return sBufferLength != 0 && ring ? &ring[sSlots[thread].load(std::memory_order_relaxed)] : nullptr;
}

// Unlike CurrentSample this takes no thread, as all memory and bandwidth rings move together.
Sample* CurrentMemorySample(Ring& ring)
{
    return sBufferLength != 0 && ring ? &ring[sMemorySlot] : nullptr;
}

// Walking back from the sample before `slot`, the first one strictly earlier than `time`; `slot`
// itself when none is.
uint32_t FindSampleBefore(const Ring& ring, float time, uint32_t slot)
{
    for (uint32_t step = 1; step < sBufferLength; ++step)
    {
        // The length is added before the subtraction so that the unsigned index cannot drop below
        // zero. With 4 samples and slot 1 the walk visits 0, 3 and 2.
        const uint32_t index = (slot + sBufferLength - step) % sBufferLength;
        if (ring[index].mTime.load(std::memory_order_relaxed) < time)
            return index;
    }
    return slot;
}

void CountLoggedBytes(void*, uint32_t, const char*, size_t length)
{
    // An atomic add, so that lines logged from different threads are all counted.
    sLoggedBytes.fetch_add(length, std::memory_order_relaxed);
}

void AllocateRing(Ring& ring)
{
    ring = std::make_unique<Sample[]>(sBufferLength);
}

void SetBudgets()
{
    // In the order of kCountNames, two to a row, with 0 for no budget: the 800 belongs to
    // "Anim/Vfx Drawn" and the entry beside it to "Anims Updated". That one rounds the multiplier
    // first, so 1.4 gives 625 and 1.6 gives 1250.
    const uint64_t countBudgets[kCountIds] = {
        0,      0,
        0,      0,
        0,      0,
        0,      0,
        800,    static_cast<uint64_t>(std::roundf(ConfigOptions::VfxManagerCapMultiplier)) * 625,
        900,    800,
        200,    700,
        700,    0,
        0,      0,
        0,      32,
        160000, 1200,
        100,    ConfigOptions::UseRenderMeshCache ? 32768u : 0u,
        524288, 0x40000};
    for (uint32_t id = 0; id < kCountIds; ++id)
        sCounts[id].mBudget = countBudgets[id];
    // Both stay 0 without the mesh cache, which leaves the two cache entries without a budget.
    uint32_t vertexBudget = 0;
    uint32_t indexBudget = 0;
    if (ConfigOptions::UseRenderMeshCache)
        RenderMesh::GetBudget(vertexBudget, indexBudget);
    // In the order of kMemoryNames, in bytes: 0x83400000 is 2100 MB for textures and 0x8000000 is
    // 128 MB for Lua. Signed settings are raised to 0 before the cast, since a negative one would
    // turn into a huge budget.
    const uint64_t memoryBudgets[kMemoryIds] = {0x83400000ull,
                                                0x1E00000,
                                                static_cast<uint64_t>(std::max(AudioManager::sMemoryPoolSize, 0)),
                                                0x8000000,
                                                static_cast<uint64_t>(std::max(ConfigOptions::BinkStreamCacheSize, 0)),
                                                0x2000000,
                                                0,
                                                0,
                                                0,
                                                0,
                                                0,
                                                vertexBudget,
                                                indexBudget,
                                                0x800000,
                                                0};
    for (uint32_t id = 0; id < kMemoryIds; ++id)
        sMemory[id].mBudget = memoryBudgets[id];
    sBandwidth[0].mBudget = kLoggingBudget;
}

// The memory sources, into the current memory sample.
void RecordMemory()
{
    // Each source reports its whole present use, and AddToMemory adds that to a sample that starts
    // at zero. This must therefore run once per memory slot; a second run would double the
    // figures.
    PerfDash::AddToMemory(PerfMemoryId::Texture, ForgeRenderer::GetTextureMemoryUsed());
    if (GameAssetManager::sInstance != nullptr)
        PerfDash::AddToMemory(PerfMemoryId::Fonts, GameAssetManager::sInstance->GetFontTextureMemory());
    PerfDash::AddToMemory(PerfMemoryId::Audio, static_cast<uint64_t>(std::max(AudioManager::GetFmodMemoryUsed(), 0)));
    PerfDash::AddToMemory(PerfMemoryId::Lua, static_cast<uint64_t>(std::max(ScriptManager::GetLuaMemoryBytes(), 0)));
    uint64_t streamUsed = 0;
    uint64_t streamCapacity = 0;
    Bink::GetStreamCacheStats(streamUsed, streamCapacity);
    PerfDash::AddToMemory(PerfMemoryId::BinkStream, streamUsed);
    PerfDash::AddToMemory(PerfMemoryId::BinkTextureCache, Bink::GetTextureCacheBytes());
    int32_t bufferBytes = 0;
    int32_t buffersInUse = 0;
    int32_t bufferCount = 0;
    Bink::GetBufferCacheStats(bufferBytes, buffersInUse, bufferCount);
    PerfDash::AddToMemory(PerfMemoryId::BinkBuffer, static_cast<uint64_t>(std::max(bufferBytes, 0)));
    PerfDash::AddToMemory(PerfMemoryId::RenderTargets, ForgeRenderer::GetRenderTargetMemoryUsed());
    PerfDash::AddToMemory(PerfMemoryId::GpuBuffers, ForgeRenderer::GetUniformBufferMemoryUsed());
    if (ConfigOptions::UseRenderMeshCache)
    {
        uint32_t vertexBytes = 0;
        uint32_t indexBytes = 0;
        RenderMesh::GetUsage(vertexBytes, indexBytes);
        PerfDash::AddToMemory(PerfMemoryId::RenderMeshCacheVB, vertexBytes);
        PerfDash::AddToMemory(PerfMemoryId::RenderMeshCacheIB, indexBytes);
    }
    uint32_t internCount = 0;
    uint32_t internBytes = 0;
    HashGuid::GetInternTableStats(internCount, internBytes);
    PerfDash::AddToMemory(PerfMemoryId::StringInternBuffer, internBytes);
    // This stores the running total of logged bytes, not the bytes of this interval; SampleMemory
    // makes a rate from the difference of two samples.
    PerfDash::AddToBandwidth(PerfBandwidthId::Logging, sLoggedBytes.load(std::memory_order_relaxed));
    // Set anew with every sample, so a change of the option takes effect at the next one: 3 KB per
    // second normally, 300 KB with verbose script logging.
    sBandwidth[0].mBudget =
        ConfigOptions::VerboseScriptLogging ? kLoggingBudget * kVerboseLoggingFactor : kLoggingBudget;
}

// One out-of-memory assertion per passed multiple of a budget; back within it, the multiple is 1.
void CheckMemoryBudgets()
{
    for (uint32_t id = 0; id < kMemoryIds; ++id)
    {
        const Record& record = sMemory[id];
        const uint64_t current = record.mCurrent.load(std::memory_order_relaxed);
        if (record.mBudget == 0)
            continue;
        if (current <= record.mBudget)
        {
            sMemoryMultiple[id] = 1;
            continue;
        }
        // With a budget of 100 and a multiple of 1, a use of 150 is reported and the multiple
        // becomes 2. A further 150 is then silent, as it is within 200, and 250 is reported again.
        // The multiple rises by one per sample, so a jump to 450 is reported on four samples in a
        // row.
        if (current <= static_cast<uint64_t>(sMemoryMultiple[id]) * record.mBudget)
            continue;
        ++sMemoryMultiple[id];
        // Measured in megabytes from the budget itself, not from the multiple that was passed.
        const double over = static_cast<double>(current - record.mBudget) / static_cast<double>(kMegabyte);
        switch (static_cast<PerfMemoryId>(id))
        {
        case PerfMemoryId::Texture:
        {
            const GameAssetManager* assets = GameAssetManager::sInstance;
            if (assets != nullptr)
                assets->LogPackageMemory();
            const size_t hotLoaded = assets != nullptr ? assets->GetHotLoadedTextureCount() : 0;
            // The message is held back while more than five textures are hot-loaded.
            VEL_CHECK(hotLoaded > 5, "App::Instance()->GetAssetManager()->GetHotLoadedTextureCount() > 5", nullptr,
                      "Out of Texture Memory: %1.2fmb over", over);
            break;
        }
        case PerfMemoryId::Audio:
            VEL_LOG(kLogInfo, "Audio memory in use: %d of %d bytes", AudioManager::GetFmodMemoryUsed(),
                    AudioManager::sMemoryPoolSize);
            VEL_CHECK(false, "false", nullptr, "Out of Audio Texture Memory: %1.2fmb over", over);
            break;
        case PerfMemoryId::Lua:
            ScriptManager::LogScriptDebugInfo();
            VEL_CHECK(false, "false", nullptr, "Out of Lua Memory: %1.2fmb over", over);
            break;
        // The other ids have no message, but their multiple has been raised all the same.
        default:
            break;
        }
    }
}

// The memory sample every 60 main-thread frames.
void SampleMemory()
{
    const float now = GetSecondsSinceStart();
    // This has to come before the slot moves on: it fills the open sample, which is then published
    // as oldSlot.
    RecordMemory();
    ++sMemorySamples;
    const uint32_t oldSlot = sMemorySlot;
    sMemorySlot = sMemorySamples % sBufferLength;
    const uint32_t frame = sFrameCounts[0].load(std::memory_order_relaxed);
    for (uint32_t id = 0; id < kMemoryIds; ++id)
    {
        // The new slot is cleared for the next sample while the record takes the one just filled.
        sMemoryRings[id][sMemorySlot].Reset(frame, now);
        sMemory[id].Take(sMemoryRings[id][oldSlot].mValue.load(std::memory_order_relaxed));
    }
    if (sMemorySamples > 2)
    {
        Ring& ring = sBandwidthRings[0];
        ring[sMemorySlot].Reset(frame, now);
        const uint32_t previous = (oldSlot + sBufferLength - 1) % sBufferLength;
        const float dt =
            ring[oldSlot].mTime.load(std::memory_order_relaxed) - ring[previous].mTime.load(std::memory_order_relaxed);
        // Slots that were never reset both carry time 0, so their gap is 0 and no rate is taken
        // from them.
        if (dt >= kMinSampleGap)
        {
            const uint64_t bytes = ring[oldSlot].mValue.load(std::memory_order_relaxed);
            const uint64_t before = ring[previous].mValue.load(std::memory_order_relaxed);
            // Bytes per second; the added 0.5 rounds to the nearest whole number when the fraction
            // is cut off. 6000 bytes more over 2 seconds give 3000.5, stored as 3000. The
            // subtraction is done in doubles because an unsigned one would wrap if the total had
            // fallen.
            const double rate =
                (static_cast<double>(bytes) - static_cast<double>(before)) / static_cast<double>(dt) + 0.5;
            sBandwidth[0].Take(rate > 0.0 ? static_cast<uint64_t>(rate) : 0);
        }
    }
    if (ConfigOptions::EnableOutOfMemoryAsserts)
        CheckMemoryBudgets();
}

// Closes a thread's frame while the world runs: moves the slot on, clears the new samples and
// publishes the old ones of the ids that this thread owns.
void CloseRunningFrame(uint32_t thread, float now)
{
    // While frames are running the view is kept at the newest one, whichever thread closes its
    // frame.
    PerfDash::sViewOffset = 0;
    PerfDash::sLockedViewOffset = 0;
    // fetch_add returns the old count, hence the added 1. With a buffer of 8, frame 9 uses slot 1.
    const uint32_t frame = sFrameCounts[thread].fetch_add(1, std::memory_order_relaxed) + 1;
    const uint32_t oldSlot = sSlots[thread].load(std::memory_order_relaxed);
    const uint32_t newSlot = frame % sBufferLength;
    sSlots[thread].store(newSlot, std::memory_order_relaxed);
    if (thread == 1)
    {
        Sample& sample = sFrametimeHistory[newSlot];
        sample.Reset(frame, now);
        // The duration of the frame that just ended goes into the new slot. The current value
        // below is read from the old slot, so it is the duration measured at the closing before
        // this one.
        sample.mValue.store(std::bit_cast<uint32_t>(now - sLastFrameStamp), std::memory_order_relaxed);
        sLastFrameStamp = now;
        const float current = sFrametimeHistory[oldSlot].Seconds();
        sFrameCurrent.store(current, std::memory_order_relaxed);
        sFrameMax.store(std::max(sFrameMax.load(std::memory_order_relaxed), current), std::memory_order_relaxed);
        double sum = 0.0;
        // The sum covers the whole ring, with empty samples as 0, and is divided by the ring's
        // length; GetAverageFrameTime divides by the number of samples it holds instead.
        for (uint32_t i = 0; i < sBufferLength; ++i)
            sum += static_cast<double>(sFrametimeHistory[i].Seconds());
        sFrameAverage.store(static_cast<float>(sum / sBufferLength), std::memory_order_relaxed);
    }
    for (uint32_t id = 0; id < kCountIds; ++id)
    {
        // The ids of the other thread are left alone, because their rings are indexed by that
        // thread's slot and may be in use at this moment.
        if (CountThread(id) != thread)
            continue;
        sCountRings[id][newSlot].Reset(frame, now);
        sCounts[id].Take(sCountRings[id][oldSlot].mValue.load(std::memory_order_relaxed));
    }
    for (uint32_t id = 0; id < kTimeIds; ++id)
    {
        if (TimeThread(id) != thread)
            continue;
        sTimeRings[id][newSlot].Reset(frame, now);
        const float current = sTimeRings[id][oldSlot].Seconds();
        TimeRecord& record = sTimes[id];
        record.mCurrent.store(current, std::memory_order_relaxed);
        record.mMax.store(std::max(record.mMax.load(std::memory_order_relaxed), current), std::memory_order_relaxed);
        // A tenth of the new value and nine tenths of the old: at a smoothed 10 ms, one frame of
        // 20 ms moves it to 11 ms.
        record.mSmoothed.store(kSmoothing * current +
                                   (1.0f - kSmoothing) * record.mSmoothed.load(std::memory_order_relaxed),
                               std::memory_order_relaxed);
    }
}

// A frozen frame of the render thread: every current value follows the frame the window views.
void ShowViewedFrame(float now)
{
    // Moved on even though nothing is recorded, so that the pause is not measured as one long
    // frame later.
    sLastFrameStamp = now;
    VEL_CHECK(sBufferLength != 0, "sBufferLength && sFrametimeHistory.size() == sBufferLength", nullptr, "%d != %d", 0,
              static_cast<int32_t>(sBufferLength));
    if (sBufferLength == 0)
        return;
    // A negative offset counts as 0, and the remainder wraps the sum round the ring.
    const uint32_t viewed =
        (sSlots[1].load(std::memory_order_relaxed) + static_cast<uint32_t>(std::max(PerfDash::sViewOffset.load(), 0))) %
        sBufferLength;
    sFrameCurrent.store(sFrametimeHistory[viewed].Seconds(), std::memory_order_relaxed);
    const float viewedTime = sFrametimeHistory[viewed].mTime.load(std::memory_order_relaxed);
    const uint32_t mainSlot = sSlots[0].load(std::memory_order_relaxed);
    for (uint32_t id = 0; id < kCountIds; ++id)
    {
        // The two threads close their frames independently, so their slots do not line up. Render
        // counts use the viewed slot directly; main-thread counts are matched by time, with the
        // last sample opened before the viewed frame.
        const uint32_t index = CountThread(id) == 1 ? viewed : FindSampleBefore(sCountRings[id], viewedTime, mainSlot);
        sCounts[id].mCurrent.store(sCountRings[id][index].mValue.load(std::memory_order_relaxed),
                                   std::memory_order_relaxed);
    }
    for (uint32_t id = 0; id < kTimeIds; ++id)
    {
        const uint32_t index = TimeThread(id) == 1 ? viewed : FindSampleBefore(sTimeRings[id], viewedTime, mainSlot);
        sTimes[id].mCurrent.store(sTimeRings[id][index].Seconds(), std::memory_order_relaxed);
    }
}
}  // namespace

void PerfDash::AddMapGroup(HashGuid name)
{
    VEL_CHECK(sMapGroupCount < kPerfMapGroupsMax, "sMapGroupCount < kPerfMapGroupsMax", nullptr,
              "Exceeded kPerfMapGroupsMax: %d > %d", static_cast<int32_t>(sMapGroupCount),
              static_cast<int32_t>(kPerfMapGroupsMax));
    // The table must not be written past its end.
    if (sMapGroupCount >= kPerfMapGroupsMax)
        return;
    PerfMapGroup& group = sMapGroups[sMapGroupCount++];
    // Clears the pixels and the maximum that an earlier use may have left in the entry.
    group = PerfMapGroup();
    group.mName = name.c_str();
    group.mId = name;
    group.mBudget = kMapGroupPixelBudget;
}

// Adds to the group's accumulator, which CheckPixelBudgets turns into the displayed figure. Pixels
// for a name that was not added are dropped.
void PerfDash::AddMapGroupPixels(HashGuid name, uint32_t pixels)
{
    for (uint32_t i = 0; i < sMapGroupCount; ++i)
    {
        if (sMapGroups[i].mId == name)
        {
            sMapGroups[i].mAccumulator += pixels;
            return;
        }
    }
}

void PerfDash::Initialize(uint32_t bufferLength)
{
    // Makes a second Initialize possible: the old log sink is removed, so bytes are not counted
    // twice, and the old rings are freed.
    Shutdown();
    sBufferLength = bufferLength;
    // A length of 0 leaves the dashboard off, with no rings and no log sink.
    if (bufferLength == 0)
        return;
    for (Ring* rings : {sCountRings, sTimeRings, sMemoryRings, sBandwidthRings})
    {
        // The address of the array tells which id count goes with it.
        const uint32_t count = rings == sCountRings    ? kCountIds
                               : rings == sTimeRings   ? kTimeIds
                               : rings == sMemoryRings ? kMemoryIds
                                                       : kBandwidthIds;
        for (uint32_t id = 0; id < count; ++id)
            AllocateRing(rings[id]);
    }
    AllocateRing(sFrametimeHistory);
    for (uint32_t thread = 0; thread < kThreadCount; ++thread)
    {
        sFrameCounts[thread].store(0, std::memory_order_relaxed);
        sSlots[thread].store(0, std::memory_order_relaxed);
        sGuards[thread].store(0, std::memory_order_relaxed);
    }
    for (Record* records : {sCounts, sMemory, sBandwidth})
    {
        const uint32_t count = records == sCounts ? kCountIds : records == sMemory ? kMemoryIds : kBandwidthIds;
        for (uint32_t id = 0; id < count; ++id)
        {
            records[id].mCurrent.store(0, std::memory_order_relaxed);
            records[id].mMax.store(0, std::memory_order_relaxed);
        }
    }
    for (TimeRecord& record : sTimes)
    {
        record.mCurrent.store(0.0f, std::memory_order_relaxed);
        record.mMax.store(0.0f, std::memory_order_relaxed);
        record.mSmoothed.store(0.0f, std::memory_order_relaxed);
    }
    // Starting at 1 lets the first step over a budget be reported.
    std::fill(std::begin(sMemoryMultiple), std::end(sMemoryMultiple), 1u);
    sMemorySamples = 0;
    sMemorySlot = 0;
    sFrozenSeen.store(false, std::memory_order_relaxed);
    sFrameCurrent.store(0.0f, std::memory_order_relaxed);
    sFrameAverage.store(0.0f, std::memory_order_relaxed);
    sFrameMax.store(0.0f, std::memory_order_relaxed);
    // The first frame is measured from here, not from the start of the program.
    sLastFrameStamp = GetSecondsSinceStart();
    SetBudgets();
    for (uint32_t i = 0; i < kPerfMapGroupsMax; ++i)
    {
        PerfMapGroup& group = sMapGroups[i];
        group = PerfMapGroup();
        group.mName = "Unused group";
        group.mId = HashGuid::FromId(i);
        group.mBudget = kMapGroupPixelBudget;
    }
    sOrangeMilliseconds = kFixedStepMilliseconds;
    sRedMilliseconds = kRedStepFactor * kFixedStepMilliseconds;
    sViewOffset = 0;
    sLockedViewOffset = 0;
    sCaptureRequested = false;
    sFrameTimes = std::make_unique<float[]>(bufferLength);
    sFrameTimeNext = 0;
    sFrameTimeCount = 0;
    sFrameTimeSum = 0.0;
    sLoggedBytes.store(0, std::memory_order_relaxed);
    // Registered after the counter is zeroed, so that the count starts with the first line logged
    // from now on.
    sLogSink = Log::AddSink(&CountLoggedBytes, nullptr);
}

// Turns recording off and frees the rings; it can be called repeatedly or before Initialize. The
// display records are not cleared, so the getters go on returning the last published values.
void PerfDash::Shutdown()
{
    // 0 is taken as a valid handle, which is why -1 marks the absence of a sink.
    if (sLogSink >= 0)
        Log::RemoveSink(sLogSink);
    sLogSink = -1;
    sBufferLength = 0;
    for (Ring& ring : sCountRings)
        ring.reset();
    for (Ring& ring : sTimeRings)
        ring.reset();
    for (Ring& ring : sMemoryRings)
        ring.reset();
    for (Ring& ring : sBandwidthRings)
        ring.reset();
    sFrametimeHistory.reset();
    sFrameTimes.reset();
    sFrameTimeNext = 0;
    sFrameTimeCount = 0;
    sFrameTimeSum = 0.0;
}

uint32_t PerfDash::GetBufferLength()
{
    return sBufferLength;
}

// Resets the maxima of the counts alone; those of times, memory, bandwidth and frame duration
// stay.
void PerfDash::ResetMaxima()
{
    for (Record& record : sCounts)
        record.mMax.store(0, std::memory_order_relaxed);
}

void PerfDash::AddToCounter(uint32_t thread, PerfCountId id, int32_t delta)
{
    if (!IsThread(thread) || !IsCountId(id))
        return;
    VEL_SINGLE_THREAD_GUARD(sGuards[thread]);
    if (Sample* sample = CurrentSample(sCountRings[static_cast<uint32_t>(id)], thread))
        sample->mValue.fetch_add(static_cast<uint64_t>(static_cast<uint32_t>(delta)), std::memory_order_relaxed);
}

// Keeps the highest value given during a frame: 3, 7 and 5 leave 7.
void PerfDash::MaxToCounter(uint32_t thread, PerfCountId id, uint32_t value)
{
    if (!IsThread(thread) || !IsCountId(id))
        return;
    VEL_SINGLE_THREAD_GUARD(sGuards[thread]);
    Sample* sample = CurrentSample(sCountRings[static_cast<uint32_t>(id)], thread);
    if (sample == nullptr)
        return;
    uint64_t current = sample->mValue.load(std::memory_order_relaxed);
    // On failure compare_exchange_weak reloads current, so the loop ends once the value is stored
    // or a value at least as high is already there.
    while (current < value && !sample->mValue.compare_exchange_weak(current, value, std::memory_order_relaxed))
    {
    }
}

// Replaces what the sample holds, so the last call in a frame wins. It suits figures that are
// totals already.
void PerfDash::SetCounter(uint32_t thread, PerfCountId id, uint32_t value)
{
    if (!IsThread(thread) || !IsCountId(id))
        return;
    VEL_SINGLE_THREAD_GUARD(sGuards[thread]);
    if (Sample* sample = CurrentSample(sCountRings[static_cast<uint32_t>(id)], thread))
        sample->mValue.store(value, std::memory_order_relaxed);
}

// Several calls in one frame add up. The sum is read and stored in two steps, so one thread at a
// time must write to an id.
void PerfDash::AddToTime(uint32_t thread, PerfTimeId id, float seconds)
{
    if (!IsThread(thread) || !IsTimeId(id))
        return;
    VEL_SINGLE_THREAD_GUARD(sGuards[thread]);
    if (Sample* sample = CurrentSample(sTimeRings[static_cast<uint32_t>(id)], thread))
        sample->mValue.store(std::bit_cast<uint32_t>(sample->Seconds() + seconds), std::memory_order_relaxed);
}

void PerfDash::AddToMemory(PerfMemoryId id, uint64_t bytes)
{
    if (!IsMemoryId(id))
        return;
    // The total is the sum of the other ids and is kept below; adding to it directly would spoil
    // that sum.
    VEL_ASSERT_MSG(id != PerfMemoryId::TotalMemory, "id != PerfMemoryId::TotalMemory");
    if (id == PerfMemoryId::TotalMemory)
        return;
    VEL_SINGLE_THREAD_GUARD(sGuards[0]);
    if (Sample* sample = CurrentMemorySample(sMemoryRings[static_cast<uint32_t>(id)]))
        sample->mValue.fetch_add(bytes, std::memory_order_relaxed);
    // Each amount is entered a second time here, so the total needs no pass over the ids.
    if (Sample* total = CurrentMemorySample(sMemoryRings[kTotalMemory]))
        total->mValue.fetch_add(bytes, std::memory_order_relaxed);
}

void PerfDash::AddToBandwidth(PerfBandwidthId id, uint64_t bytes)
{
    if (!IsBandwidthId(id))
        return;
    VEL_SINGLE_THREAD_GUARD(sGuards[0]);
    if (Sample* sample = CurrentMemorySample(sBandwidthRings[static_cast<uint32_t>(id)]))
        sample->mValue.fetch_add(bytes, std::memory_order_relaxed);
}

// Reads the main thread's sources into its open sample. Most are totals added to a sample that
// starts at zero, so this should run once for each EndFrame(0) and ahead of it; a second run in
// the same frame would double them.
void PerfDash::Update()
{
    // While frozen the slot does not move on, so the totals would pile up in the same sample frame
    // after frame.
    if (sBufferLength == 0 || IsFrozen())
        return;
    AddToCounter(0, PerfCountId::ActiveBinks, static_cast<int32_t>(Bink::GetLiveMovieCount()));
    AddToCounter(0, PerfCountId::ModelTriangles, static_cast<int32_t>(Granny3D::GetActiveTriangleCount()));
    AddToCounter(0, PerfCountId::ModelBones, static_cast<int32_t>(Granny3D::GetActiveBoneCount()));
    AddToCounter(0, PerfCountId::GrannyAnimations, Granny3D::GetUsedAnimationCount());
    AddToCounter(0, PerfCountId::TextureHandles, TextureHandleManager::GetUsedCount());
    const struct
    {
        PerfCountId mId;
        TexturePool mPool;
    } pools[] = {{PerfCountId::Texture2Ds, TexturePool::Texture2D},
                 {PerfCountId::Texture3Ds, TexturePool::Texture3D},
                 {PerfCountId::SpriteFonts, TexturePool::SpriteFont},
                 {PerfCountId::MovieTextures, TexturePool::MovieTexture},
                 {PerfCountId::RenderTargets, TexturePool::RenderTarget2D},
                 {PerfCountId::BinkFiles, TexturePool::BinkFile}};
    for (const auto& pool : pools)
        AddToCounter(0, pool.mId, TextureHandleManager::GetUsedCount(pool.mPool));
    // A negative percentage is raised to 0 first, because it cannot be cast to an unsigned number.
    SetCounter(0, PerfCountId::BinkCacheHitPercent,
               static_cast<uint32_t>(std::max(Bink::GetTextureCacheHitPercent(), 0.0f)));
    uint32_t internCount = 0;
    uint32_t internBytes = 0;
    HashGuid::GetInternTableStats(internCount, internBytes);
    SetCounter(0, PerfCountId::InternedStrings, internCount);
    // Frame count 0 passes as well, so the first Update after Initialize takes a memory sample.
    if (sFrameCounts[0].load(std::memory_order_relaxed) % kMemorySampleFrames != 0)
        return;
    SampleMemory();
}

// Ends a frame for one thread. A running frame moves that thread's slot on; a frozen one leaves
// the rings as they are, and only the render thread then refreshes the displayed values.
void PerfDash::EndFrame(uint32_t thread)
{
    if (!IsThread(thread) || sBufferLength == 0)
        return;
    VEL_SINGLE_THREAD_GUARD(sGuards[thread]);
    // The world is the main thread's: the render thread goes by what the main thread saw last.
    const bool frozen = thread == 0 ? IsFrozen() : sFrozenSeen.load(std::memory_order_relaxed);
    if (thread == 0)
        sFrozenSeen.store(frozen, std::memory_order_relaxed);
    // The capture is opened on the main thread, which owns the profiler's capture and the world.
    if (thread == 0 && sCaptureRequested && (sProfilerMask.load(std::memory_order_relaxed) & 1u) == 0)
    {
        sProfilerMask.store(0xFFFFFFFCu | 1u, std::memory_order_relaxed);
        Profiler::OpenCapture();
        // Bit 0 is set again after OpenCapture, whatever that call left in the mask. The test
        // above looks at this bit, so the capture is not opened again on the next frame while it
        // stays set.
        sProfilerMask.fetch_or(1u, std::memory_order_relaxed);
        // A frozen world is set running for the capture. The instance exists here, since IsFrozen
        // is false without one. The local flag keeps its old value, so this frame is still handled
        // as frozen.
        if (frozen)
            World::Instance()->TogglePause();
    }
    const float now = GetSecondsSinceStart();
    if (!frozen)
        CloseRunningFrame(thread, now);
    else if (thread == 1)
        ShowViewedFrame(now);
}

void PerfDash::CheckPixelBudgets()
{
    for (uint32_t i = 0; i < sMapGroupCount; ++i)
    {
        PerfMapGroup& group = sMapGroups[i];
        // The figures move from the accumulator to the display before the early return below, so
        // they stay current in editing mode as well.
        group.mPixels = group.mAccumulator;
        group.mMax = std::max(group.mMax, group.mPixels);
        group.mAccumulator = 0;
    }
    if (Resolution::sNonUniformScale || ConfigOptions::EditingMode)
        return;
    int32_t total = 0;
    int32_t worst = -1;
    const PerfMapGroup* worstGroup = nullptr;
    for (uint32_t i = 0; i < sMapGroupCount; ++i)
    {
        const PerfMapGroup& group = sMapGroups[i];
        if (group.mPixels == 0)
            continue;
        // The share of the one budget that applies to all groups, cut to whole percent. Groups of
        // 60 and 45 percent make 105, which is over, and the message names the one with 60.
        const auto percent = static_cast<int32_t>(static_cast<double>(group.mPixels) / kMapGroupPixelBudget * 100.0);
        total += percent;
        if (percent > worst)
        {
            worst = percent;
            worstGroup = &group;
        }
    }
    // Up to 99 percent in total nothing is reported; from 100 on the check below fires.
    if (total <= 99 || worstGroup == nullptr)
        return;
    VEL_CHECK(false, "total < 100", nullptr,
              "Static texture pixel budget exceeded for map %s Please refer to PerfDash window(Ctrl+F) -> GpuLoad "
              "section for more details. Worst budget %d for %s",
              World::GetCurrentMapName().c_str(), worst, worstGroup->mName);
}

void PerfDash::AddFrameTime(float seconds)
{
    if (!sFrameTimes || sBufferLength == 0)
        return;
    float& slot = sFrameTimes[sFrameTimeNext];
    // When the ring is full, the slot about to be overwritten holds the oldest sample, so that one
    // leaves the sum first. This keeps the average free of a walk over the ring.
    if (sFrameTimeCount == sBufferLength)
        sFrameTimeSum -= static_cast<double>(slot);
    else
        ++sFrameTimeCount;
    slot = seconds;
    sFrameTimeSum += static_cast<double>(seconds);
    sFrameTimeNext = (sFrameTimeNext + 1) % sBufferLength;
}

float PerfDash::GetAverageFrameTime()
{
    // Divides by the samples held, so the average is right before the ring has filled, and gives 0
    // when there are none.
    return sFrameTimeCount != 0 ? static_cast<float>(sFrameTimeSum / sFrameTimeCount) : 0.0f;
}

PerfFrameSummary PerfDash::GetFrameSummary()
{
    if (!sFrameTimes)
        return {};
    // Until the ring is full its samples fill the front, and afterwards the whole of it, so the
    // first sFrameTimeCount entries are the valid ones. They are copied because the summary
    // reorders its input.
    return SummarizeFrameTimes(std::vector<float>(sFrameTimes.get(), sFrameTimes.get() + sFrameTimeCount));
}

// Returns the mean and the 95th percentile of the durations. The vector is taken by value so that
// the caller's order is left alone.
PerfFrameSummary PerfDash::SummarizeFrameTimes(std::vector<float> seconds)
{
    if (seconds.empty())
        return {};
    double sum = 0.0;
    for (float value : seconds)
        sum += static_cast<double>(value);
    // 95 percent of the count, rounded up: 20 samples give 19, and a single one gives 1. The rank
    // thus stays between 1 and the count, and rank - 1 is a valid index.
    const size_t rank = (seconds.size() * 95 + 99) / 100;
    // nth_element puts just the wanted element in its sorted place, which is cheaper than a full
    // sort.
    std::nth_element(seconds.begin(), seconds.begin() + static_cast<ptrdiff_t>(rank - 1), seconds.end());
    return {static_cast<float>(sum / static_cast<double>(seconds.size())), seconds[rank - 1]};
}

uint32_t PerfDash::GetFrameCount(uint32_t thread)
{
    return IsThread(thread) ? sFrameCounts[thread].load(std::memory_order_relaxed) : 0;
}

// The count of the last closed frame, or of the viewed one while frozen, cut to 32 bits. The frame
// still being filled is not included.
uint32_t PerfDash::GetLastCount(PerfCountId id)
{
    return IsCountId(id)
               ? static_cast<uint32_t>(sCounts[static_cast<uint32_t>(id)].mCurrent.load(std::memory_order_relaxed))
               : 0;
}

float PerfDash::GetLastTime(PerfTimeId id)
{
    return IsTimeId(id) ? sTimes[static_cast<uint32_t>(id)].mCurrent.load(std::memory_order_relaxed) : 0.0f;
}

// Gathers name, values, budget and owning thread for display. A bad id gives a default PerfStat.
// Each value is read on its own, so the current one and the maximum may come from neighbouring
// frames.
PerfStat PerfDash::GetCount(PerfCountId id)
{
    PerfStat stat;
    if (!IsCountId(id))
        return stat;
    const uint32_t index = static_cast<uint32_t>(id);
    stat.mName = kCountNames[index];
    stat.mId = index;
    stat.mCurrent = sCounts[index].mCurrent.load(std::memory_order_relaxed);
    stat.mMax = sCounts[index].mMax.load(std::memory_order_relaxed);
    stat.mBudget = sCounts[index].mBudget;
    stat.mThread = CountThread(index);
    return stat;
}

PerfStat PerfDash::GetTime(PerfTimeId id)
{
    PerfStat stat;
    if (!IsTimeId(id))
        return stat;
    const uint32_t index = static_cast<uint32_t>(id);
    stat.mName = kTimeNames[index];
    stat.mId = index;
    // Times go into the seconds fields, not into mCurrent and mMax, and no budget is set for them.
    stat.mSeconds = sTimes[index].mCurrent.load(std::memory_order_relaxed);
    stat.mMaxSeconds = sTimes[index].mMax.load(std::memory_order_relaxed);
    stat.mSmoothed = sTimes[index].mSmoothed.load(std::memory_order_relaxed);
    stat.mThread = TimeThread(index);
    return stat;
}

PerfStat PerfDash::GetMemory(PerfMemoryId id)
{
    PerfStat stat;
    if (!IsMemoryId(id))
        return stat;
    const uint32_t index = static_cast<uint32_t>(id);
    stat.mName = kMemoryNames[index];
    stat.mId = index;
    stat.mCurrent = sMemory[index].mCurrent.load(std::memory_order_relaxed);
    stat.mMax = sMemory[index].mMax.load(std::memory_order_relaxed);
    stat.mBudget = sMemory[index].mBudget;
    return stat;
}

PerfStat PerfDash::GetBandwidth(PerfBandwidthId id)
{
    PerfStat stat;
    if (!IsBandwidthId(id))
    {
        // Here a bad id still gets a name, unlike in the other getters that return a PerfStat.
        stat.mName = "Unknown";
        return stat;
    }
    const uint32_t index = static_cast<uint32_t>(id);
    stat.mName = kBandwidthNames[index];
    stat.mId = index;
    // Bytes per second, as worked out by SampleMemory, not a byte count.
    stat.mCurrent = sBandwidth[index].mCurrent.load(std::memory_order_relaxed);
    stat.mMax = sBandwidth[index].mMax.load(std::memory_order_relaxed);
    stat.mBudget = sBandwidth[index].mBudget;
    return stat;
}

PerfFrameStats PerfDash::GetFrameStats()
{
    PerfFrameStats stats;
    stats.mCurrent = sFrameCurrent.load(std::memory_order_relaxed);
    stats.mAverage = sFrameAverage.load(std::memory_order_relaxed);
    stats.mMax = sFrameMax.load(std::memory_order_relaxed);
    return stats;
}

uint32_t PerfDash::GetMemorySampleCount()
{
    return sMemorySamples;
}

// The index wraps round the ring, so a caller may add an offset to a slot without taking the
// remainder itself.
float PerfDash::GetFrameDuration(uint32_t index)
{
    return sBufferLength != 0 && sFrametimeHistory ? sFrametimeHistory[index % sBufferLength].Seconds() : 0.0f;
}

uint32_t PerfDash::GetSlot(uint32_t thread)
{
    return IsThread(thread) ? sSlots[thread].load(std::memory_order_relaxed) : 0;
}

const char* PerfDash::GetCategoryName(PerfCategoryId id)
{
    const auto index = static_cast<uint32_t>(id);
    VEL_ASSERT_MSG(index < static_cast<uint32_t>(PerfCategoryId::Count), "Unhandled category id");
    return index < static_cast<uint32_t>(PerfCategoryId::Count) ? kCategoryNames[index] : "";
}

const char* PerfDash::GetCountName(PerfCountId id)
{
    return IsCountId(id) ? kCountNames[static_cast<uint32_t>(id)] : "";
}

const char* PerfDash::GetTimeName(PerfTimeId id)
{
    return IsTimeId(id) ? kTimeNames[static_cast<uint32_t>(id)] : "";
}

const char* PerfDash::GetMemoryName(PerfMemoryId id)
{
    return IsMemoryId(id) ? kMemoryNames[static_cast<uint32_t>(id)] : "";
}

const char* PerfDash::GetBandwidthName(PerfBandwidthId id)
{
    return IsBandwidthId(id) ? kBandwidthNames[static_cast<uint32_t>(id)] : "Unknown";
}

// Times its own lifetime. The thread given must be the one it runs on and the one that owns the
// id, because it selects the slot the time is added to.
PerfTimeScope::PerfTimeScope(uint8_t thread, PerfTimeId id) : mThread(thread), mId(id), mStart(GetSecondsSinceStart())
{
}

PerfTimeScope::~PerfTimeScope()
{
    // Runs on an early return too. The whole time goes to the slot open at this moment, so a scope
    // that outlasts an EndFrame counts entirely towards the later frame.
    PerfDash::AddToTime(mThread, mId, GetSecondsSinceStart() - mStart);
}

}  // namespace vel
