/*
 * Sorts the draw lists of many entries in parallel: SortEntries splits the array into jobs, whose
 * body calls World::Sort for each entry, and returns once all of them are done.
 */
#include "Code/Debug/Profiler.h"
#include "Code/Helpers/JobSystemParallelFor.h"
#include "Code/Things/Systems/SortScoreSystem.h"
#include "Code/World/DrawListSort.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"

namespace vel
{
namespace
{

// The loop's body: the world sorts each entry of a piece in index order.
struct SortEntriesBody
{
    World* mWorld = nullptr;
    void operator()(SortEntry* entries, uint64_t first, uint64_t end) const
    {
        for (uint64_t i = first; i < end; ++i)
            mWorld->Sort(&entries[i]);
    }
};

}  // namespace

void World::Sort(SortEntry* entry)
{
    ProfileZone zone;
    ProfileZone::Begin(zone, "vel::World::Sort", __FILE__, __LINE__);
    const HashGuid drawGroup = mGroupManager != nullptr ? mGroupManager->GetDrawGroup(entry->mGroup) : entry->mGroup;
    // Without a sort score system the list is sorted with a null scene graph.
    const IsometricSceneGraph* graph = mSortScoreSystem != nullptr ? mSortScoreSystem->GetSceneGraph(drawGroup) : nullptr;
    DrawListSort::Sort(*entry->mList, graph);
    ProfileZone::End(zone);
}

void World::SortEntries(SortEntry* entries, uint64_t count)
{
    // Pieces may run at the same time, so no two entries may share a list.
    Job* root = JobSystem::ParallelFor(entries, count, SortEntriesBody{this}, kSortEntriesPerJob, "Sort");
    JobSystem::Run(root);
    JobSystem::Wait(root);
}

}  // namespace vel
