/*
 * Keeps obstacles and units filed in one grid per map group and turns those grids into a frame's
 * draw lists through a small tree of jobs. Moves and group changes only put handles into two
 * pending sets; Update drains the removals first, because each of them becomes a re-file, and then
 * files handles by the group and visibility their things have at that moment. GatherThingsToDraw
 * fills one record per visible group and returns a wrapper job, which starts a gather job per
 * record and a finish job that sums them. Records point into the group grids, so no grid may be
 * added, emptied or destroyed until that wrapper has completed.
 */
#include "Code/Rendering/DrawGridManager.h"

#include "Code/App.h"
#include "Code/Debug/Assert.h"
#include "Code/DataStructures/MapData/MapThingGroup.h"
#include "Code/Debug/PerfDash.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/SingleThreadGuard.h"
#include "Code/Helpers/SpatialHash32.h"
#include "Code/Things/Obstacles/Obstacle.h"
#include "Code/Things/Thing.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/Camera.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace vel
{
namespace
{

// Group grids are constructed with this object's address, so it has to stay in place for as long
// as any of them exists.
SpatialHash32 sGrid;
// Grids are held by pointer: the frame's job records point at them while the map may grow.
tsl::robin_map<uint32_t, std::unique_ptr<GroupGrid>> sGroupGrids;
ThingHandleSet sPendingRefiles;
ThingHandleSet sPendingRemovals;
// One word serves all the guarded operations, so a QueueRefile on one thread and an Update on
// another count as a conflict too.
ThreadOwnerWord sOwner{0};
// Written by the finish job on a worker, read on the main thread once the gather has completed.
std::atomic<uint32_t> sDrawnThings{0};
std::atomic<uint32_t> sDrawnMapThings{0};
// The job records when the frame allocator cannot supply them; kept until the next gather.
std::vector<GatherJobData> sHeapRecords;

// Travels through the job data of the wrapper and then of the finish job. It only points at the
// records, so their memory must last until the finish job has run.
struct FinishData
{
    GatherJobData* mRecords;
    uint32_t mCount;
};

// Lookup only: a group without a grid gives null, while the map's operator[] in Update would add
// an entry.
GroupGrid* FindGrid(HashGuid group)
{
    const auto it = sGroupGrids.find(group.GetId());
    return it != sGroupGrids.end() ? it->second.get() : nullptr;
}

// Works from the handle alone, so it also serves when the thing is gone or its current group no
// longer tells where it was filed.
void RemoveFromEveryGroup(ThingHandle handle)
{
    for (auto& entry : sGroupGrids)
        entry.second->RemoveThing(handle);
}

bool IsFiledKind(const Thing& thing)
{
    return thing.is<Obstacle>() || thing.is<Unit>();
}

// The world does not own its group manager yet, so no group counts as visible until it does.
bool IsGroupVisible(HashGuid group)
{
    const World* world = World::Instance();
    return world != nullptr && world->GetGroupManager() != nullptr && world->GetGroupManager()->IsGroupVisible(group);
}

// Read when the gather runs: the main thread, which moves the camera, waits for the gather.
Rectangle VisibleWorldRect()
{
    return Camera::Instance().mViewRect;
}

// Appends a gather's finds to its group's lists under the world's draw-list lock, so they never
// race another producer of the same group.
void AppendGathered(const GatherJobData& record, const GroupGrid& grid)
{
    World::AppendToDrawList(*record.mDrawList, grid.mDrawn);
    World::AppendToDrawList(*record.mTextList, grid.mTexts);
    World::AppendToDrawList(*record.mModelList, grid.mModels);
}

// Gives `count` default records, from the frame allocator when there is an application with room
// left, else from the heap vector, whose earlier records are overwritten.
GatherJobData* AllocateRecords(uint32_t count)
{
    void* memory = nullptr;
    if (App::Exists())
        memory = App::Instance()->mFrameAllocator.Alloc(sizeof(GatherJobData) * count, alignof(GatherJobData));
    if (memory == nullptr)
    {
        sHeapRecords.assign(count, GatherJobData{});
        return sHeapRecords.data();
    }
    GatherJobData* records = static_cast<GatherJobData*>(memory);
    // The allocator hands out raw memory, so the records are constructed in it. They hold only
    // integers and pointers, so nobody has to destroy them.
    std::uninitialized_fill_n(records, count, GatherJobData{});
    return records;
}

void GatherJob(Job* job)
{
    GatherJobData* record = nullptr;
    std::memcpy(&record, JobSystem::GetData(job), sizeof(record));
    const GatherResult result = record->mGrid->Gather(VisibleWorldRect());
    AppendGathered(*record, *record->mGrid);
    // Until here this field held the filed count that the records were sorted by; from here on it
    // is what FinishJob adds up.
    record->mThingCount = result.mDrawn;
    record->mMapThingCount = result.mMapThings;
    record->mMaxInSquare = result.mMaxInSquare;
}

// Runs after every gather job under the root, so it reads their records without a lock. Two groups
// that gathered 12 and 5 things give a total of 17.
void FinishJob(Job* job)
{
    FinishData data;
    std::memcpy(&data, JobSystem::GetData(job), sizeof(data));
    uint32_t drawn = 0;
    uint32_t mapThings = 0;
    for (uint32_t i = 0; i < data.mCount; ++i)
    {
        const GatherJobData& record = data.mRecords[i];
        drawn += record.mThingCount;
        mapThings += record.mMapThingCount;
        PerfDash::MaxToCounter(0, PerfCountId::StaticDrawnInSquare, record.mMaxInSquare);
    }
    sDrawnThings.store(drawn, std::memory_order_relaxed);
    sDrawnMapThings.store(mapThings, std::memory_order_relaxed);
    PerfDash::AddToCounter(0, PerfCountId::ThingsDrawn, static_cast<int32_t>(drawn));
    PerfDash::AddToCounter(0, PerfCountId::MapThingsDrawn, static_cast<int32_t>(mapThings));
    // Comes last because the budget check takes the records with their gathered counts already in
    // place.
    DrawGridManager::CheckBudgets(data.mRecords, data.mCount);
}

// Under the wrapper: the root with one gather job per record, and the finish job, which runs as
// the root's continuation. Every link to the root is made before its first gather job starts.
void WrapperJob(Job* wrapper)
{
    FinishData data;
    std::memcpy(&data, JobSystem::GetData(wrapper), sizeof(data));
    // Root and finish job are both children of the wrapper, so the wrapper does not count as
    // complete before the totals are stored.
    Job* root = JobSystem::CreateJobAsChild(wrapper, JobSystem::EmptyJob, "GatherThingsToDraw Root");
    Job* finish = JobSystem::CreateJobAsChild(wrapper, FinishJob, "DrawGrid finishJob");
    JobSystem::SetData(finish, &data, sizeof(data));
    JobSystem::AddContinuation(root, finish);
    for (uint32_t i = 0; i < data.mCount; ++i)
    {
        Job* gather = JobSystem::CreateJobAsChild(root, GatherJob, "Gather %s",
                                                  HashGuid::FromId(data.mRecords[i].mGroupId).c_str());
        // The job carries the pointer, not a copy of the record: its results must land in the
        // array the finish job walks.
        GatherJobData* record = &data.mRecords[i];
        JobSystem::SetData(gather, &record, sizeof(record));
        JobSystem::Run(gather);
    }
    // The root is started last, so it cannot complete, and release the finish job, while gather
    // jobs are still being added.
    JobSystem::Run(root);
}

}  // namespace

// Grids filed under the old squares are useless once the layout changes, so they go. The pending
// sets are left alone, and their handles are filed into new grids by the next Update.
void DrawGridManager::Init(const Rectangle& area)
{
    sGrid.Init(area, kSquareSize);
    sGroupGrids.clear();
}

void DrawGridManager::Clear()
{
    VEL_SINGLE_THREAD_GUARD(sOwner);
    sPendingRefiles.clear();
    sPendingRemovals.clear();
    // The grids are emptied but stay in the map, so pointers from FindGroupGrid remain valid and
    // GetGroupGridCount does not change.
    for (auto& entry : sGroupGrids)
        entry.second->Clear();
}

void DrawGridManager::Update()
{
    VEL_SINGLE_THREAD_GUARD(sOwner);
    // A thing filed under group A that now reports group B has to leave A first; a re-file alone
    // goes only to B's grid and would leave it in both.
    for (const ThingHandle& handle : sPendingRemovals)
    {
        RemoveFromEveryGroup(handle);
        sPendingRefiles.insert(handle);
    }
    sPendingRemovals.clear();

    // A handle whose thing no longer exists is dropped here without touching a grid.
    for (const ThingHandle& handle : sPendingRefiles)
    {
        const Thing* thing = handle.Get();
        if (thing == nullptr)
            continue;
        const HashGuid group = thing->GetGroup();
        if (thing->IsDrawGridVisible())
        {
            // The first visible thing of a group creates its grid. The reference into the map is
            // used before anything else can be inserted.
            auto& grid = sGroupGrids[group.GetId()];
            if (grid == nullptr)
                grid = std::make_unique<GroupGrid>(&sGrid);
            grid->Refile(handle);
        }
        else if (GroupGrid* grid = FindGrid(group))
        {
            grid->RemoveThing(handle);
        }
    }
    sPendingRefiles.clear();
}

void DrawGridManager::Remove(ThingHandle handle)
{
    VEL_SINGLE_THREAD_GUARD(sOwner);
    // Erasing also tells whether a group change was pending; in that case the thing's current
    // group may not be the one it is filed in.
    const bool wasQueued = sPendingRemovals.erase(handle) != 0;
    const Thing* thing = handle.Get();
    if (wasQueued || thing == nullptr)
        RemoveFromEveryGroup(handle);
    else if (GroupGrid* grid = FindGrid(thing->GetGroup()))
        grid->RemoveThing(handle);
    // Without this the next Update would file the thing again.
    sPendingRefiles.erase(handle);
}

void DrawGridManager::QueueRefile(ThingHandle handle)
{
    const Thing* thing = handle.Get();
    VEL_CHECK(thing == nullptr || IsFiledKind(*thing),
              "!handle.Get() || handle.Get()->is<Obstacle>() || handle.Get()->is<Unit>()", nullptr,
              "Unknown type %u in draw grid, %s", thing != nullptr ? thing->GetType() : 0u,
              thing != nullptr ? thing->GetName().c_str() : "");
    VEL_SINGLE_THREAD_GUARD(sOwner);
    sPendingRefiles.insert(handle);
}

void DrawGridManager::QueueRemove(ThingHandle handle)
{
    const Thing* thing = handle.Get();
    if (thing == nullptr)
    {
        VEL_LOG(kLogError, "Invalid ThingHandle %d", static_cast<int32_t>(handle.mEntity.ToWord()));
        return;
    }
    // Returns before the kind check, so things placed on the screen or not visible are neither
    // reported nor queued, whatever their kind.
    if (thing->mUseScreenLocation || !thing->IsVisible())
        return;
    VEL_CHECK(IsFiledKind(*thing), "thing->is<Obstacle>() || thing->is<Unit>()", nullptr,
              "Unknown type %u in draw grid, %s", thing->GetType(), thing->GetName().c_str());
    VEL_SINGLE_THREAD_GUARD(sOwner);
    sPendingRemovals.insert(handle);
}

void DrawGridManager::ForgetVisibleRect(ThingHandle handle)
{
    VEL_SINGLE_THREAD_GUARD(sOwner);
    for (auto& entry : sGroupGrids)
        entry.second->ForgetVisibleRect(handle);
}

Job* DrawGridManager::GatherThingsToDraw(GroupDrawMap& drawLists, GroupDrawMap& textLists, GroupDrawMap& modelLists)
{
    // Comes before both early returns, so it runs for each call even when there is nothing to
    // gather.
    PrepareBudgetCheck();
    if (sGroupGrids.empty())
        return JobSystem::CreateJob(JobSystem::EmptyJob, "GatherThingsToDraw Root");

    // Sized for every grid, visible or not; only the first `count` records are filled and handed
    // on.
    GatherJobData* records = AllocateRecords(static_cast<uint32_t>(sGroupGrids.size()));
    sDrawnThings.store(0, std::memory_order_relaxed);
    sDrawnMapThings.store(0, std::memory_order_relaxed);

    uint32_t count = 0;
    for (const auto& [id, grid] : sGroupGrids)
    {
        const HashGuid group = HashGuid::FromId(id);
        if (!IsGroupVisible(group))
            continue;
        GatherJobData& record = records[count++];
        record.mThingCount = grid->GetThingCount();
        record.mGroupId = id;
        record.mGrid = grid.get();
        // The maps keep their lists in place as they grow, so the records may point at them.
        record.mDrawList = &drawLists[group];
        record.mTextList = &textLists[group];
        record.mModelList = &modelLists[group];
    }
    if (count == 0)
        return JobSystem::CreateJob(JobSystem::EmptyJob, "GatherThingsToDraw Root");

    // Filed counts of 40, 900 and 120 become 900, 120, 40, so the longest gathers tend to start
    // first. Whole records move here, so this must precede the wrapper, which takes their
    // addresses.
    std::sort(records, records + count,
              [](const GatherJobData& a, const GatherJobData& b) { return a.mThingCount > b.mThingCount; });
    // The wrapper starts the gather when it runs, so the caller parents it before any gather job
    // can finish into it.
    Job* wrapper = JobSystem::CreateJob(WrapperJob, "DrawGrid wrapperJob");
    const FinishData data{records, count};
    JobSystem::SetData(wrapper, &data, sizeof(data));
    return wrapper;
}

void DrawGridManager::Shutdown()
{
    // Swapping with an empty temporary gives the storage back as well, which clearing alone need
    // not do.
    ThingHandleSet().swap(sPendingRefiles);
    ThingHandleSet().swap(sPendingRemovals);
    tsl::robin_map<uint32_t, std::unique_ptr<GroupGrid>>().swap(sGroupGrids);
    std::vector<GatherJobData>().swap(sHeapRecords);
    ReleaseDebugView();
}

uint32_t DrawGridManager::GetDrawnThings()
{
    return sDrawnThings.load(std::memory_order_relaxed);
}

uint32_t DrawGridManager::GetDrawnMapThings()
{
    return sDrawnMapThings.load(std::memory_order_relaxed);
}

const SpatialHash32& DrawGridManager::GetGrid()
{
    return sGrid;
}

GroupGrid* DrawGridManager::FindGroupGrid(HashGuid group)
{
    return FindGrid(group);
}

uint32_t DrawGridManager::GetGroupGridCount()
{
    return static_cast<uint32_t>(sGroupGrids.size());
}

// Looks at the re-file set only: a handle queued just through QueueRemove is not pending here.
bool DrawGridManager::IsRefilePending(ThingHandle handle)
{
    return sPendingRefiles.contains(handle);
}

bool DrawGridManager::IsRemovalPending(ThingHandle handle)
{
    return sPendingRemovals.contains(handle);
}

}  // namespace vel
