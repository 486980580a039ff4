/*
 * Turns one query pass into chunk jobs: it counts the filled chunks, caps the job count at the
 * caller's room and lets CreateChunkJobs spread the chunks over that many jobs.
 */
#include "Code/ECS/Systems/IndependentSystem.h"

#include <algorithm>

namespace vel
{

uint64_t RunIndependentChunkJobs(const ChunkPass& pass, Job* parent, Job** children, uint64_t maxChildCount)
{
    const int32_t filled = CountFilledChunks(pass.mChunks);
    if (static_cast<uint64_t>(filled) > maxChildCount)
        ReportChildJobLimit(static_cast<uint64_t>(filled), maxChildCount, false);
    ChildJobWriter writer(children, maxChildCount);
    // With room 0 and a filled chunk, CreateChunkJobs still makes one job, which the writer starts
    // itself, and 0 is returned.
    const uint64_t jobs = std::min<uint64_t>(static_cast<uint64_t>(filled), maxChildCount);
    CreateChunkJobs(pass, parent, static_cast<int32_t>(jobs), writer);
    return writer.GetWritten();
}

}  // namespace vel
