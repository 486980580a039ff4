/*
 * Turns two prepared chunk passes into jobs under one root and hands them back in a bounded array
 * for the caller to start.
 */
#include "Code/ECS/Systems/TimeDependentSystem.h"

namespace vel
{

uint64_t RunTimeDependentChunkJobs(Job* root, const ChunkPass& updatePass, const ChunkPass& modifiedPass,
                                   Job* parent, Job** children, uint64_t maxChildCount, JobFunction checkWorkDone,
                                   void* system, const char* name)
{
    const int32_t updateChunks = CountFilledChunks(updatePass.mChunks);
    const int32_t modifiedChunks = CountFilledChunks(modifiedPass.mChunks);
    // The 1 is the root's own entry: 3 update chunks and 2 modified ones need 6.
    const uint64_t needed = 1 + static_cast<uint64_t>(updateChunks) + static_cast<uint64_t>(modifiedChunks);
    if (needed > maxChildCount)
        ReportChildJobLimit(needed, maxChildCount, true);

    ChildJobWriter writer(children, maxChildCount);
    // The root must not start before all its children exist: without an entry for it, it is
    // started last.
    const bool rootWritten = writer.GetRoom() > 0;
    if (rootWritten)
        writer.Add(root);
    int32_t updateJobs = 0;
    int32_t modifiedJobs = 0;
    SplitChunkJobs(writer.GetRoom(), updateChunks, modifiedChunks, updateJobs, modifiedJobs);
    CreateChunkJobs(updatePass, root, updateJobs, writer);
    CreateChunkJobs(modifiedPass, root, modifiedJobs, writer);

    if (checkWorkDone != nullptr)
    {
        // Made under `parent`, not `root`: it starts after the root completes, yet whoever waits
        // for the parent also waits for it.
        Job* job = JobSystem::CreateJobAsChild(parent, checkWorkDone, "%s CheckWorkDone", name);
        // Stores the pointer itself, which CheckWorkDoneJob reads back through a pointer to
        // pointer.
        JobSystem::SetData(job, &system, sizeof(system));
        JobSystem::AddContinuation(root, job);
    }
    if (!rootWritten)
        JobSystem::Run(root);
    return writer.GetWritten();
}

}  // namespace vel
