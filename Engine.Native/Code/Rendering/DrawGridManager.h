#pragma once
// DrawGridManager: the spatial index through which the world finds the obstacles and units worth
// drawing in a frame. Every filed thing sits, per map group, in the 1024-unit squares of one
// SpatialHash32 laid over the map that its filing rectangle covers. Each frame the gather fills the
// World's per-group draw lists with the things of the squares under the camera's view: one worker
// job per visible group, the group with the most filed things first.
//
// Moves and group changes arrive as queued requests (sets: a thing queued many times is filed
// once) that Update applies; Remove takes a thing out at once. Handles are told apart by their
// entity word only.
//
// Threads: everything but the gather jobs runs on the main thread; Clear, Update, Remove and the
// queue operations hold the draw grid's single-thread check (it reports a second thread and never
// waits). Between GatherThingsToDraw and the World's wait for the returned job, only the pending
// sets may change. A gather job collects into its group grid's own lists and appends them to its
// group's World lists afterwards, so no append races another producer of that group.
//
// Capacity: the job records live in the application's frame allocator; when it runs out (reported
// by the allocator) they go to heap memory. The gather itself needs no scratch memory.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Rendering/GroupGrid.h"
#include "Code/Things/ThingHandle.h"
#include "Code/World/GroupDrawMap.h"

#include <cstdint>
#include <vector>

namespace vel
{

struct Job;
class SpatialHash32;

// One visible group's gather in one frame. The first three fields take the gather's result.
struct GatherJobData
{
    uint32_t mThingCount = 0;  // the group's filed things, then the things gathered
    uint32_t mMapThingCount = 0;
    uint32_t mMaxInSquare = 0;
    uint32_t mGroupId = 0;
    GroupGrid* mGrid = nullptr;
    std::vector<IRenderComponent*>* mDrawList = nullptr;
    std::vector<IRenderComponent*>* mTextList = nullptr;
    std::vector<IRenderComponent*>* mModelList = nullptr;
};

class DrawGridManager
{
public:
    static constexpr int32_t kSquareSize = 1024;

    // Lays the squares over the map's area (world pixels) and destroys every group grid.
    static void Init(const Rectangle& area);
    // Empties the pending sets and every group grid, which then receive nothing until Init.
    static void Clear();
    // Applies the pending removals (out of every group, then filed again), then the re-files.
    static void Update();
    // Takes the thing out at once: out of every group when it was queued for removal or is gone,
    // else out of its group; it is not filed again.
    static void Remove(ThingHandle handle);
    // Queues a re-file; a thing that is neither an obstacle nor a unit is reported, and queued.
    static void QueueRefile(ThingHandle handle);
    // Queues a full re-file after the thing's groups changed (visible, world-placed things only).
    static void QueueRemove(ThingHandle handle);
    // Every group grid forgets the thing's kept visible rectangle at once (see GroupGrid.h).
    static void ForgetVisibleRect(ThingHandle handle);
    // Prepares the frame's gather into the three maps (one job per visible group); returns the job
    // to parent under the caller's root and run, created but not run: it starts the gather jobs
    // when it runs and completes after the totals are in.
    static Job* GatherThingsToDraw(GroupDrawMap& drawLists, GroupDrawMap& textLists, GroupDrawMap& modelLists);
    // Frees everything the draw grid holds.
    static void Shutdown();

    // The debug view (main thread, after the frame's gather): the counts in the "Debug DrawGrid"
    // window (option UseNewDebugDisplays) or one text line, and the squares of the group named by
    // DebugSortGroupName over the world; returns the position moved 20 pixels down.
    static Vector2 DrawDebug(Vector2 position);
    // The budgets (DrawGridBudgets.cpp) report through the assertion hook and never limit drawing.
    // One check per gathered square, on the gather's thread: 200 things first gathered in it are
    // too many, named by the square's most common thing name.
    static void CheckSquareBudget(uint32_t count, int32_t x, int32_t y, const ThingSquare& square);
    // Main thread, before the gather: reads what the frame check needs of the scripts (their state
    // has one owning thread), for the finish job.
    static void PrepareBudgetCheck();
    // One check per frame, on the finish job's thread: more than 900 things or 800 map things
    // drawn (both 1.25 times as many while the first player's input is blocked or at most 2 combat
    // units are active, outside editing mode) are reported with the most common display name.
    static void CheckBudgets(const GatherJobData* records, uint32_t count);
    // The largest drawn count the debug view has seen.
    static int32_t GetMaxDrawnThings();
    // The squares every group grid lies on.
    static const SpatialHash32& GetGrid();

    // Totals of the last gather, complete once its job has run.
    static uint32_t GetDrawnThings();
    static uint32_t GetDrawnMapThings();

    // Read access for the debug view and tests.
    static GroupGrid* FindGroupGrid(HashGuid group);
    static uint32_t GetGroupGridCount();
    static bool IsRefilePending(ThingHandle handle);
    static bool IsRemovalPending(ThingHandle handle);

private:
    // Frees the debug view's text (Shutdown).
    static void ReleaseDebugView();
};

}  // namespace vel
