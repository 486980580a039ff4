#pragma once
// The performance dashboard. Present so far: its start with a history length and its release, the
// current sample of each recording thread (counts and timings added during a frame), closing a
// thread's frame, and the per-frame calls of the application (Update, CheckPixelBudgets and the
// two overlays, which have nothing to gather or draw until the debug tools come), and the running
// average of the main loop's frame time over the history length. The rings of history, memory
// sampling, budgets and the window come with the debug tools.
//
// Thread index 0 is the main thread, 1 the render thread; each index is closed by its own thread
// only. A count may be added to from a worker while its thread waits for that worker (the draw
// grid's finish job): counts are atomic. Ids outside their tables are reported and ignored.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>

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
    AnimVfxDrawn = 8,
    AnimsUpdated = 9,
    ThingsDrawn = 10,
    MapThingsDrawn = 11,
    StaticDrawnInSquare = 12,  // the largest value of the frame
    SortedGroupThings = 13,    // components and text things of the world's sorted group lists
    ObstaclesUpdated = 14,
    CauseOcclusion = 15,
    SpawnersUpdated = 16,
    AppUpdates = 17,
    BlendLayersDrawn = 18,     // the world's blend layers, drawn into a layer target
    RenderMeshCache = 23,  // static meshes reused by the render commands (render thread)
    UncachedMeshes = 24,   // meshes the render commands built (render thread)
    Count = 26,
};

// A map group the dashboard reports on: its name as text and as id.
struct PerfMapGroup
{
    const char* mName = nullptr;
    HashGuid mId;
};

class PerfDash
{
public:
    static constexpr uint32_t kThreadCount = 2;
    static constexpr uint32_t kPerfMapGroupsMax = 128;

    // The map groups of the running map, filled from index 0; the world empties the table (count 0)
    // when a map begins. A group past the last entry is reported and not added.
    static void AddMapGroup(HashGuid name);
    static PerfMapGroup sMapGroups[kPerfMapGroupsMax];
    static uint32_t sMapGroupCount;

    // Sets up a history of `bufferLength` frames and zeroes both threads' samples and frames.
    static void Initialize(uint32_t bufferLength);
    static void Shutdown();
    static uint32_t GetBufferLength();
    // Zeroes the 26 counters of the current and the last frame (a game reset).
    static void ResetCounters();

    // Recording into the calling thread's current sample.
    static void AddToCounter(uint32_t thread, PerfCountId id, int32_t delta);
    // Raises the count to at least `value`.
    static void MaxToCounter(uint32_t thread, PerfCountId id, uint32_t value);
    static void AddToTime(uint32_t thread, PerfTimeId id, float seconds);

    // Once per main-thread frame after drawing: the counts the dashboard gathers itself.
    static void Update();
    // Closes the thread's sample: the sample's values become the last frame's, the next starts at 0.
    static void EndFrame(uint32_t thread);
    // Once per drawn frame: the map's static art against its pixel budget.
    static void CheckPixelBudgets();
    // The warning overlay and the window at a point of the 1920 x 1080 design space.
    static void DrawWarnings(Vector2 designPoint);
    static void DrawWindow(Vector2 designPoint);

    // Main thread: one pass of the main loop took `seconds`; the oldest of the history length's
    // samples makes way. Ignored before Initialize.
    static void AddFrameTime(float seconds);
    // The mean of the frame times kept, in seconds; 0 before the first.
    static float GetAverageFrameTime();

    // Closed frames of a thread, and the last closed frame's values.
    static uint32_t GetFrameCount(uint32_t thread);
    static uint32_t GetLastCount(PerfCountId id);
    static float GetLastTime(PerfTimeId id);
};

}  // namespace vel
