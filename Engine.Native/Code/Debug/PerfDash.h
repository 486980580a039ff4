#pragma once
// The performance dashboard: per-frame statistics of the running game in rings of the history
// length (128 from App::Initialize): the frame times, three phase timings of the main and render
// threads, 26 object counts, 15 memory sizes, the logging bandwidth and the pixel fill of up to 128
// static-art groups of the map. Each statistic has a current value, a maximum and, where set, a
// budget. Engine code records into the current sample of its thread; once per frame each recording
// thread closes its sample (EndFrame). Memory is sampled every 60 main-thread frames. While the
// world is paused and not stepping ("frozen") no ring advances and the current values follow the
// frame the window views. The window (PerfDashWindow.cpp) shows it all.
//
// Thread index 0 is the main thread, 1 the render thread. Every recording of an index takes that
// index's guard word, which reports (never waits) when two threads record under one index. A count
// may be added to from a worker while its thread waits for that worker (the draw grid's finish
// job): counts are atomic, and so is every value one thread writes while the other reads it. Ids
// outside their tables are reported and ignored.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace vel
{

enum class PerfTimeId : uint8_t
{
    Simulation = 0,
    DrawLogic = 1,
    Rendering = 2,
    Count = 3,
};

enum class PerfCountId : uint8_t
{
    TextureHandles = 0,
    Texture2Ds = 1,
    Texture3Ds = 2,
    SpriteFonts = 3,
    MovieTextures = 4,
    RenderTargets = 5,
    BinkFiles = 6,
    BinkCacheHitPercent = 7,
    AnimVfxDrawn = 8,
    AnimsUpdated = 9,
    ThingsDrawn = 10,
    MapThingsDrawn = 11,
    StaticDrawnInSquare = 12,  // the largest value of the frame
    SortedGroupThings = 13,    // "Worst Sort Group": components and text things of the sorted groups
    ObstaclesUpdated = 14,
    CauseOcclusion = 15,
    SpawnersUpdated = 16,
    AppUpdates = 17,
    BlendLayersDrawn = 18,  // "Fancy Blend Modes": the world's blend layers drawn into a target
    ActiveBinks = 19,
    ModelTriangles = 20,
    ModelBones = 21,
    GrannyAnimations = 22,
    RenderMeshCache = 23,  // static meshes reused by the render commands (render thread)
    UncachedMeshes = 24,   // meshes the render commands built (render thread)
    InternedStrings = 25,
    Count = 26,
};

enum class PerfMemoryId : uint8_t
{
    Texture = 0,
    Fonts = 1,
    Audio = 2,
    Lua = 3,
    BinkStream = 4,
    BinkTextureCache = 5,
    BinkBuffer = 6,
    Eastl = 7,   // not recorded
    Malloc = 8,  // not recorded
    RenderTargets = 9,
    GpuBuffers = 10,
    RenderMeshCacheVB = 11,
    RenderMeshCacheIB = 12,
    StringInternBuffer = 13,
    TotalMemory = 14,  // the sum of every other id
    Count = 15,
};

enum class PerfBandwidthId : uint8_t
{
    Logging = 0,
    Count = 1,
};

enum class PerfCategoryId : uint8_t
{
    Timings = 0,
    Memory = 1,
    Objects = 2,
    Bandwidth = 3,
    GpuLoad = 4,
    Count = 5,
};

// One statistic as the window shows it. Timings keep seconds in mSeconds/mMaxSeconds/mSmoothed.
struct PerfStat
{
    const char* mName = "";
    uint32_t mId = 0;
    uint64_t mCurrent = 0;
    uint64_t mMax = 0;
    uint64_t mBudget = 0;  // 0: none
    float mSeconds = 0.0f;
    float mMaxSeconds = 0.0f;
    float mSmoothed = 0.0f;
    uint32_t mThread = 0;
};

// A map group the dashboard reports on: its name as text and as id, the pixels of the last closed
// frame, their maximum, the budget and the pixels of the frame being drawn.
struct PerfMapGroup
{
    const char* mName = nullptr;
    HashGuid mId;
    uint32_t mPixels = 0;
    uint32_t mMax = 0;
    uint32_t mBudget = 0;
    uint32_t mAccumulator = 0;
};

struct PerfFrameStats
{
    float mCurrent = 0.0f;
    float mAverage = 0.0f;
    float mMax = 0.0f;
};

// Frame times summed up: their mean and their 95th percentile (the nearest rank: the smallest time
// that at least 95 in 100 frames keep to), in seconds; zeros for no frames.
struct PerfFrameSummary
{
    float mMean = 0.0f;
    float mP95 = 0.0f;
};

class PerfDash
{
public:
    static constexpr uint32_t kThreadCount = 2;
    static constexpr uint32_t kPerfMapGroupsMax = 128;
    static constexpr uint32_t kMapGroupPixelBudget = 270000;
    static constexpr uint32_t kMemorySampleFrames = 60;

    // The map groups of the running map, filled from index 0; the world empties the table (count 0)
    // when a map begins. A group past the last entry is reported and not added.
    static void AddMapGroup(HashGuid name);
    // Adds to the frame's pixels of the first group with that id; an unknown id is ignored.
    static void AddMapGroupPixels(HashGuid name, uint32_t pixels);
    static PerfMapGroup sMapGroups[kPerfMapGroupsMax];
    static uint32_t sMapGroupCount;

    // Sets up rings of `bufferLength` samples (zeroed), both threads' frames and slots, the display
    // records with their names and budgets, the 128 group records ("Unused group") and the frame
    // colour thresholds.
    static void Initialize(uint32_t bufferLength);
    // Releases the rings; afterwards (as before Initialize) every read answers 0.
    static void Shutdown();
    static uint32_t GetBufferLength();
    // The maxima of the counts back to 0 (a game reset); other maxima stay.
    static void ResetMaxima();

    // Recording into the thread's current sample.
    static void AddToCounter(uint32_t thread, PerfCountId id, int32_t delta);
    // Raises the count to at least `value`.
    static void MaxToCounter(uint32_t thread, PerfCountId id, uint32_t value);
    static void SetCounter(uint32_t thread, PerfCountId id, uint32_t value);
    static void AddToTime(uint32_t thread, PerfTimeId id, float seconds);
    // Main thread, into the current memory sample; TotalMemory itself is refused (it is the sum).
    static void AddToMemory(PerfMemoryId id, uint64_t bytes);
    static void AddToBandwidth(PerfBandwidthId id, uint64_t bytes);

    // Once per main-thread frame after drawing: the counts the dashboard gathers itself and, every
    // 60 frames, the memory sample, the bandwidth and the out-of-memory assertions. Nothing while
    // frozen.
    static void Update();
    // Closes the thread's sample (see the file comment).
    static void EndFrame(uint32_t thread);
    // Once per drawn frame: the map's static art against its pixel budget.
    static void CheckPixelBudgets();
    // The warning overlay and the window at a point of the 1920 x 1080 design space
    // (PerfDashWindow.cpp).
    static void DrawWarnings(Vector2 designPoint);
    static void DrawWindow(Vector2 designPoint);
    // The colour of a frame time (0xAARRGGBB): red above the red threshold, orange above the
    // orange one, else light; a time of 0 or less is no value (light).
    static uint32_t GetFrameTimeColor(float seconds);
    // A four-column table of the window; false when it does not open.
    static bool BeginPerfTable(const char* id);
    // The formatted text right-aligned in the current cell.
    static void TextRightAligned(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // Main thread: one pass of the main loop took `seconds`; the oldest of the history length's
    // samples makes way. Ignored before Initialize. The script action GetAvgFps reads its mean.
    static void AddFrameTime(float seconds);
    // The mean of the frame times kept, in seconds; 0 before the first.
    static float GetAverageFrameTime();
    // The frame times kept, summed up (main thread).
    static PerfFrameSummary GetFrameSummary();
    static PerfFrameSummary SummarizeFrameTimes(std::vector<float> seconds);

    // Closed frames of a thread, and the last closed frame's values.
    static uint32_t GetFrameCount(uint32_t thread);
    static uint32_t GetLastCount(PerfCountId id);
    static float GetLastTime(PerfTimeId id);

    // The display records.
    static PerfStat GetCount(PerfCountId id);
    static PerfStat GetTime(PerfTimeId id);
    static PerfStat GetMemory(PerfMemoryId id);
    static PerfStat GetBandwidth(PerfBandwidthId id);
    static PerfFrameStats GetFrameStats();
    static uint32_t GetMemorySampleCount();
    // The frame ring of the render thread: duration of the sample at `index` (mod the length), and
    // thread `thread`'s current slot.
    static float GetFrameDuration(uint32_t index);
    static uint32_t GetSlot(uint32_t thread);

    // Names; an id outside its table is reported and named "" ("Unknown" for bandwidth).
    static const char* GetCategoryName(PerfCategoryId id);
    static const char* GetCountName(PerfCountId id);
    static const char* GetTimeName(PerfTimeId id);
    static const char* GetMemoryName(PerfMemoryId id);
    static const char* GetBandwidthName(PerfBandwidthId id);

    // The window's state that the frame closing reads: a capture asked for, and the frame offsets
    // the window views (reset to 0 by every EndFrame of a running world, on either thread, while
    // the main thread's window writes them: atomic).
    static bool sCaptureRequested;
    static std::atomic<int32_t> sViewOffset;
    static std::atomic<int32_t> sLockedViewOffset;
    // The frame colour thresholds in milliseconds: orange above the step, red above 1.2 steps.
    static float sOrangeMilliseconds;
    static float sRedMilliseconds;
};

// Adds the seconds from its construction to its end to the timing.
class PerfTimeScope
{
public:
    PerfTimeScope(uint8_t thread, PerfTimeId id);
    ~PerfTimeScope();
    PerfTimeScope(const PerfTimeScope&) = delete;
    PerfTimeScope& operator=(const PerfTimeScope&) = delete;

private:
    uint8_t mThread;
    PerfTimeId mId;
    float mStart;
};

}  // namespace vel
