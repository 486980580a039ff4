/*
 * Plans and creates the chunk jobs of the system templates. The filled chunks are counted first,
 * SplitChunkJobs divides the room when two passes share it, CreateChunkJobs cuts a pass into
 * consecutive ranges with one job each, and ChildJobWriter stores each job for the caller or
 * starts it. A range is measured in positions of the query result and may span empty chunks, which
 * the job's walk skips; only filled chunks count towards a job's share.
 */
#include "Code/ECS/Systems/SystemJobs.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"

#include <algorithm>

namespace vel
{

namespace
{

constexpr const char* kChildLimitFormat = "Max number of child jobs exceeded: %d > %d";

Job* CreateRangeJob(const ChunkPass& pass, Job* parent, int32_t first, int32_t count)
{
    const ChunkJobData data{pass.mSystem, pass.mChunks.mChunks + first, count, pass.mTime};
    switch (pass.mLabel)
    {
    case ChunkJobLabel::Name:
        break;
    case ChunkJobLabel::ModifiedTime:
        return CreateChunkJob(parent, pass.mFunction, data, "%s ModifiedTime", pass.mName);
    case ChunkJobLabel::ModifiedTimeWithPosition:
    {
        // Built by hand because this label has a second argument, the position, and CreateChunkJob
        // passes only the name.
        Job* job = JobSystem::CreateJobAsChild(parent, pass.mFunction, "%s ModifiedTime %d", pass.mName, first);
        JobSystem::SetData(job, &data, sizeof(data));
        return job;
    }
    }
    return CreateChunkJob(parent, pass.mFunction, data, "%s", pass.mName);
}

}  // namespace

Job* CreateChunkJob(Job* parent, JobFunction function, const ChunkJobData& data, const char* nameFormat, const char* name)
{
    Job* job = JobSystem::CreateJobAsChild(parent, function, nameFormat, name);
    JobSystem::SetData(job, &data, sizeof(data));
    return job;
}

void ChildJobWriter::Add(Job* job)
{
    // A stored job is left for the caller to start. With room for 2, the third job is started here
    // and is not counted in mWritten.
    if (mWritten < mMaxChildCount)
        mChildren[mWritten++] = job;
    else
        JobSystem::Run(job);
}

int32_t CountFilledChunks(const ChunkList& chunks)
{
    int32_t filled = 0;
    for (int32_t i = 0; i < chunks.mCount; ++i)
        filled += chunks.mChunks[i]->mCount > 0 ? 1 : 0;
    return filled;
}

void ReportChildJobLimit(uint64_t needed, uint64_t maxChildCount, bool logError)
{
    // Narrowed to int to match the %d in the shared format.
    const int neededCount = static_cast<int>(needed);
    const int maxCount = static_cast<int>(maxChildCount);
    if (logError)
        VEL_LOG(kLogError, kChildLimitFormat, neededCount, maxCount);
    VEL_REPORT("childCount <= maxChildCount", nullptr, kChildLimitFormat, neededCount, maxCount);
}

void CreateChunkJobs(const ChunkPass& pass, Job* parent, int32_t jobCount, ChildJobWriter& writer)
{
    const int32_t filled = CountFilledChunks(pass.mChunks);
    if (filled == 0)
        return;
    // Needs at least one filled chunk, hence the return above: with 0 the clamp's bounds would be
    // reversed and the divisions below could divide by zero.
    jobCount = std::clamp(jobCount, 1, filled);
    // Filled chunks per job: even shares, the last jobs taking one more where they do not divide.
    const int32_t share = filled / jobCount;
    // Index of the first job that takes one more: 7 filled chunks over 3 jobs give a share of 2
    // and a remainder of 1, so this is 2 and the jobs take 2, 2 and 3.
    const int32_t firstLarger = jobCount - filled % jobCount;
    int32_t position = 0;
    for (int32_t job = 0; job < jobCount; ++job)
    {
        // Starts the range on a filled chunk. The search needs no bound because the shares add up
        // to `filled`, so a filled chunk is still ahead for each job.
        while (pass.mChunks.mChunks[position]->mCount == 0)
            ++position;
        const int32_t first = position;
        int32_t take = share + (job >= firstLarger ? 1 : 0);
        while (take > 0)
        {
            take -= pass.mChunks.mChunks[position]->mCount > 0 ? 1 : 0;
            ++position;
        }
        // The last range runs to the end of the list, over any empty chunks left there. The length
        // passed on counts positions, empty ones included.
        const int32_t end = job + 1 == jobCount ? pass.mChunks.mCount : position;
        writer.Add(CreateRangeJob(pass, parent, first, end - first));
    }
}

// With room 10 and passes of 30 and 10 filled chunks, the first gets 10 * 30 / 40 = 7 jobs and the
// second the other 3. With room 4 and passes of 1 and 99, the first share rounds down to 0, is
// raised to 1, and leaves 3.
void SplitChunkJobs(uint64_t room, int32_t first, int32_t second, int32_t& firstJobs, int32_t& secondJobs)
{
    const uint64_t total = static_cast<uint64_t>(first) + static_cast<uint64_t>(second);
    if (total <= room)
    {
        firstJobs = first;
        secondJobs = second;
        return;
    }
    // Shares in proportion to the chunks, each filled pass keeping one job; jobs past the room
    // are started at once by the writer.
    firstJobs = first == 0 ? 0 : std::max(1, static_cast<int32_t>(room * static_cast<uint64_t>(first) / total));
    if (first > 0 && second > 0 && static_cast<uint64_t>(firstJobs) + 1 > room)
        firstJobs = std::max<int32_t>(1, static_cast<int32_t>(room) - 1);
    secondJobs = second == 0 ? 0 : std::max(1, static_cast<int32_t>(room) - firstJobs);
}

}  // namespace vel
