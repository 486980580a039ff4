#pragma once
// The debug module: small developer services that other subsystems call on the main thread.
//   - a fading circle marker that gameplay code drops into the world where something happened;
//   - the per-frame debug draw pass, run by the screen manager after the world and the in-game UI;
//   - a palette of six debug colours;
//   - an id counter and a printer of (name, count) lists;
//   - the deferred run of the developer restart, requested when the restart could not run at once;
//   - a per-thread 1 MiB scratch allocator for the editor's tool windows;
//   - the module's start (content hot loading, Debug/DebugHotLoad.h) and its shut-down.
// Debug keys, debug mouse buttons and the developer text entry are in Debug/DebugKeys.h.
// Only the scratch allocator may be used off the main thread; it belongs to its thread.
#include "Code/Helpers/BumpAllocator.h"
#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Vector2.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vel
{
namespace Debug
{

constexpr uint32_t kDebugColorCount = 6;
constexpr uint64_t kThreadScratchAllocatorSize = 1024 * 1024;

// Red, green, blue, yellow, purple, orange.
extern const Color sDebugColors[kDebugColorCount];
// Id -> count, filled by CountId for the whole run and emptied by Shutdown.
extern std::unordered_map<uint32_t, uint32_t> sIdCounts;
// 0 none; 1 (or 2) a restart waits for UpdateDeferredRestart.
extern uint8_t sDeferredRestart;

// Spawns one "FadingCircle" animation in the Debug animation manager, played 1 / fadeTime times
// its own speed, so a shorter fade is faster. A fade time of 0 or less (or NaN) is reported and the
// circle plays at its own speed. A scale radius of 0 or less leaves the animation's own.
void DrawFadingCircle(Vector2 location, Color colour, float fadeTime, float scale, float scaleRadius);
// The per-frame debug draw pass, while the option DebugDraw is on: the debug overlay (unless the
// text system's category is shown, which the screen manager draws itself), with the option
// DebugDrawPathfinding every unit's move-AI path and then the player input's pathfinding view,
// the grid manager's debug window at the overlay's origin, and with the option DebugBenchmarks
// the benchmarks window.
void Draw();
// Adds 1 to the id's count; id 0 is ignored.
void CountId(uint32_t id);
// Logs "name: count" for each pair from the front while the count is at least `minimum`, and
// stops at the first pair below it: pass lists sorted by falling count.
void PrintCounts(std::vector<std::pair<HashGuid, uint32_t>> counts, uint32_t minimum);
// Runs a pending restart once. The request is cleared before the run, so a restart that defers
// itself again stays pending for a later update.
void UpdateDeferredRestart();
// The calling thread's scratch allocator, made on its first call and destroyed with the thread.
ThreadBumpAllocator& GetThreadScratchAllocator();

// Starts the module with the application (content hot loading, when the option AutoHotLoad is on).
void Initialize();
// Releases all debug state, in this order: the folder watchers (their threads end), the hot-load
// lock, the debug actions (Debug/DebugKeys.h), the counters, the action registries and the hot-load
// sets, then the debug overlay and the debug GUI. No debug action fires afterwards.
void Shutdown();

}  // namespace Debug
}  // namespace vel
