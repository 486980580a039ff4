#include "Code/Helpers/JobSystem.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/JobQueue.h"
#include "Code/Helpers/Pcg32Random.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/ConditionVariable.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Mutex.h"
#include "Platform/Os/Thread.h"
#include "Platform/Os/ThreadFence.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vel
{
namespace
{
struct WorkerThreadData
{
    int32_t mQueueIndex = -1;
    std::atomic<uint32_t> mRunning{0};
};

constexpr uint32_t kJobSlotMask = JobSystem::kJobsPerThread - 1;
constexpr uint32_t kWorkerNameSize = 31;
// A worker that finds nothing keeps looking for kIdleNanoseconds before it goes to sleep: a
// wake-up, and the process-wide fence before a sleep, cost far more than a short wait, and a frame
// hands out its jobs in bursts separated by short stretches of work on one thread. Before the first
// kIdleBackoffLimit looks it pauses twice as long each time, so that an idle worker does not pull
// the queues' lines away from the thread that is filling them; before the others it yields the
// processor, which a thread sharing it (the one queuing the jobs, on a busy machine) can use. The
// clock is read only on those later looks.
constexpr uint64_t kIdleNanoseconds = 250000;
constexpr uint32_t kIdleBackoffLimit = 7;
// A worker that steals a job takes up to half of what is left in that queue with it, at most this
// many jobs in all, onto its own queue: a run of short jobs then costs the owner's and the thief's
// shared lines once rather than once a job, and the owner can still steal them back.
constexpr uint32_t kStealBatch = 16;
// A waiter that finds no job pauses this many times before it starts yielding its processor.
constexpr uint32_t kWaitPauseLooks = 64;
// Steal pacing (see StealPacing): a worker pauses after a stolen job during which the victim's owner
// took kOutpacedBy or more jobs from its own end, until the owner has taken kPausedJobs more per
// worker or has left its queue alone for kPausePollSpins pauses, and at most kMaxPausePolls looks.
constexpr int32_t kOutpacedBy = 4;
constexpr int32_t kPausedJobs = 4;
constexpr uint32_t kPausePollSpins = 32;
constexpr uint32_t kMaxPausePolls = 64;

uint32_t gMaxWorkerCount = 0;
uint32_t gWorkerThreadCount = 0;
std::atomic<int32_t> gRegisteredThreadCount{0};
JobQueue** gJobQueues = nullptr;
Job* gJobPool = nullptr;
char (*gJobNames)[JobSystem::kJobNameSize] = nullptr;
uint32_t* gAllocatedJobCounts = nullptr;

char** gWorkerNames = nullptr;
ThreadDesc* gWorkerDescs = nullptr;
ThreadHandle* gWorkerHandles = nullptr;
WorkerThreadData* gWorkerData = nullptr;

ConditionVariable gWorkerSleepCondition;
Mutex gWorkerSleepMutex;
// Workers inside the sleep protocol (announced under the sleep mutex before their last look for
// work). Run reads it after every push, and it changes only when a worker goes to sleep or is
// woken, so it has a cache line of its own that stays shared while everyone works.
alignas(64) std::atomic<uint32_t> gSleepingWorkers{0};
// Awake workers that are looking for work and have not found any yet. While one is, a new job will
// be found without waking anybody. Workers change it often: Run reads it only when someone sleeps.
alignas(64) std::atomic<uint32_t> gSearchingWorkers{0};
// Wake-ups issued and not yet taken by a sleeper; guarded by the sleep mutex. A sleeper leaves its
// wait only by taking one (or when the system stops), so a spurious wake-up changes no count.
uint32_t gWakeTokens = 0;

thread_local int32_t tJobQueueIdx = -1;
constinit thread_local Pcg32Random tStealRandom{0, 0, 0.0, false};

// Completions of jobs that this thread counted towards their common parent and has not yet taken
// off the parent's count (see ExecuteDeferring).
struct DeferredFinish
{
    Job* mParent = nullptr;
    int32_t mCount = 0;
};
constinit thread_local DeferredFinish tDeferredFinish;

JobQueue* GetThreadQueue()
{
    return gJobQueues[tJobQueueIdx];
}

// Threads past the queue count were refused at registration and own no queue.
uint32_t RegisteredQueueCount()
{
    const int32_t registered = gRegisteredThreadCount.load(std::memory_order_relaxed);
    return std::min(static_cast<uint32_t>(std::max(registered, 0)), gMaxWorkerCount);
}

// One job from another thread's queue, from a random start; `victim` names the queue it came from.
Job* StealJob(JobQueue*& victim)
{
    const uint32_t own = static_cast<uint32_t>(tJobQueueIdx);
    const uint32_t count = RegisteredQueueCount();
    if (count == 0)
        return nullptr;
    uint32_t index = tStealRandom.Bounded(count);
    for (uint32_t tries = 0; tries < count; ++tries)
    {
        if (index != own)
        {
            if (Job* job = gJobQueues[index]->Steal())
            {
                victim = gJobQueues[index];
                return job;
            }
        }
        index = (index + 1) % std::max(RegisteredQueueCount(), 1u);
    }
    return nullptr;
}

Job* GetJob()
{
    if (Job* job = GetThreadQueue()->Pop())
        return job;
    JobQueue* victim = nullptr;
    return StealJob(victim);
}

void Finish(Job* job, int32_t completions = 1);

void Execute(Job* job)
{
    job->Function(job);
    Finish(job);
}

// After a steal from `victim`: takes up to half of the jobs left there onto the calling thread's
// own queue, kStealBatch jobs at most with the one stolen. They were announced when they were
// queued, so nobody is woken for them again.
void StealMore(JobQueue& victim)
{
    const uint32_t left = static_cast<uint32_t>(victim.GetBottom()) - static_cast<uint32_t>(victim.GetTop());
    if (left >= JobQueue::kCapacity)
        return;
    JobQueue* own = GetThreadQueue();
    for (uint32_t more = std::min(left / 2, kStealBatch - 1); more > 0; --more)
    {
        Job* job = victim.Steal();
        if (!job)
            return;
        if (!own->Push(job))
        {
            Execute(job);
            return;
        }
    }
}

// Takes this thread's deferred completions off their parent's count.
void FlushDeferredFinish()
{
    DeferredFinish& deferred = tDeferredFinish;
    if (deferred.mParent == nullptr)
        return;
    Job* parent = deferred.mParent;
    const int32_t count = deferred.mCount;
    deferred = DeferredFinish{};
    Finish(parent, count);
}

// Executes a job inside a loop that looks for more (a worker's, or a waiter's). When the job
// completes at once and has a parent but no continuation, its completion is counted towards the
// parent here and taken off the parent's count later, together with those of its siblings that
// this thread runs next: before a job of another parent, and before the loop stops finding jobs.
// The parent cannot complete before the sibling this thread runs next anyway, so nothing completes
// later than it would; but the parent's count, which every thread running its children would
// otherwise change once a job, is changed once a run of siblings.
void ExecuteDeferring(Job* job)
{
    DeferredFinish& deferred = tDeferredFinish;
    if (deferred.mParent != nullptr && job->Parent != deferred.mParent)
        FlushDeferredFinish();
    job->Function(job);
    Job* parent = job->Parent;
    if (parent == nullptr || job->ContinuationCount.load(std::memory_order_relaxed) != 0)
    {
        // Continuations are run after the parent has been finished.
        Finish(job);
        return;
    }
    if (job->UnfinishedJobs.fetch_sub(1, std::memory_order_seq_cst) != 1)
        return;
    if (deferred.mParent != parent)
    {
        FlushDeferredFinish();
        deferred.mParent = parent;
    }
    ++deferred.mCount;
}

// Wakes one sleeper when there is one and no awake worker is looking for work. The woken worker
// counts as searching from here on, so the next job queued meanwhile wakes nobody else: workers
// are woken one at a time, each by the one before it finding work (see FoundWork).
void WakeOneWorker()
{
    MutexLock lock(gWorkerSleepMutex);
    if (gSleepingWorkers.load(std::memory_order_seq_cst) == 0 ||
        gSearchingWorkers.load(std::memory_order_seq_cst) != 0)
        return;
    gSleepingWorkers.fetch_sub(1, std::memory_order_seq_cst);
    gSearchingWorkers.fetch_add(1, std::memory_order_seq_cst);
    ++gWakeTokens;
    gWorkerSleepCondition.WakeOne();
}

// After a job was queued. The light fence pairs with the heavy one a worker passes between
// announcing its sleep and its last look at the queues: either that look sees the job, or these
// loads see the sleeper. A searcher seen here either finds the job or, before it sleeps, looks
// again and sees it. Queuing a job thus costs no full fence: a producer whose queue thieves read
// would otherwise stall on every job until its stores reached them.
void WakeWorkerForNewJob()
{
    LightThreadFence();
    if (gSleepingWorkers.load(std::memory_order_seq_cst) == 0 ||
        gSearchingWorkers.load(std::memory_order_seq_cst) != 0)
        return;
    WakeOneWorker();
}

// Counts `completions` completions of the job's own function or of its children.
void Finish(Job* job, int32_t completions)
{
    // Everything needed is read before the decrement: once the count reaches 0 the owning thread
    // may reuse the record.
    Job* parent = job->Parent;
    const int32_t stored = job->ContinuationCount.load(std::memory_order_relaxed);
    const uint32_t continuationCount =
        static_cast<uint32_t>(std::clamp<int32_t>(stored, 0, static_cast<int32_t>(Job::kMaxContinuations)));
    Job* continuations[Job::kMaxContinuations];
    for (uint32_t i = 0; i < continuationCount; ++i)
        continuations[i] = job->Continuations[i];

    if (job->UnfinishedJobs.fetch_sub(completions, std::memory_order_seq_cst) != completions)
        return;
    if (parent)
        Finish(parent);
    for (uint32_t i = 0; i < continuationCount; ++i)
        JobSystem::Run(continuations[i]);
}

void ReportRecordInUse(uint32_t queueIndex, uint32_t slot)
{
    const char(*names)[JobSystem::kJobNameSize] =
        gJobNames + static_cast<size_t>(queueIndex) * JobSystem::kJobsPerThread;
    std::map<std::string, int> counts;
    for (uint32_t i = 0; i < JobSystem::kJobsPerThread; ++i)
        ++counts[std::string(names[i])];
    std::vector<std::pair<std::string, int>> ranked(counts.begin(), counts.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    const std::pair<std::string, int>& worst = ranked.front();
#define VEL_ALLOCATE_JOB_FAILED                                                                             \
    "AllocateJob failed, Job (%s) still active. Either a missed call to Finish() or too many jobs allocated at " \
    "once, worst offender %s (%d / %lu)"
    const unsigned long capacity = JobSystem::kJobsPerThread;
    VEL_LOG(kLogError, VEL_ALLOCATE_JOB_FAILED, names[slot], worst.first.c_str(), worst.second, capacity);
    VEL_ASSERT_FAIL_MSG(VEL_ALLOCATE_JOB_FAILED, names[slot], worst.first.c_str(), worst.second, capacity);
#undef VEL_ALLOCATE_JOB_FAILED
}

// The next record of the calling thread's slice that is not in use. Reusing a live record would
// corrupt a job someone may wait for, so when every record is in use the thread helps with other
// jobs until one completes.
Job* FindFreeRecord(Job* slice, uint32_t& counter)
{
    for (;;)
    {
        for (uint32_t tries = 0; tries < JobSystem::kJobsPerThread; ++tries)
        {
            Job* job = slice + (counter++ & kJobSlotMask);
            if (job->UnfinishedJobs.load(std::memory_order_acquire) == 0)
                return job;
        }
        if (!JobSystem::ExecuteOneJob())
            Thread::Pause();
    }
}

Job* AllocateJob()
{
    const uint32_t queueIndex = static_cast<uint32_t>(tJobQueueIdx);
    uint32_t& counter = gAllocatedJobCounts[queueIndex];
    Job* slice = gJobPool + static_cast<size_t>(queueIndex) * JobSystem::kJobsPerThread;
    const uint32_t slot = counter++ & kJobSlotMask;
    Job* job = slice + slot;
    // Acquire: whoever finished the record's last job read it before its decrement; those reads
    // must come before the writes below.
    if (job->UnfinishedJobs.load(std::memory_order_acquire) != 0)
    {
        ReportRecordInUse(queueIndex, slot);
        job = FindFreeRecord(slice, counter);
    }
    job->Function = nullptr;
    job->Parent = nullptr;
    job->UnfinishedJobs.store(0, std::memory_order_relaxed);
    job->ContinuationCount.store(0, std::memory_order_relaxed);
    // The data and the continuations, adjacent, are cleared by copying zeros: a fixed-size copy
    // becomes a few vector stores, where a fill of this size becomes a string instruction that is
    // slow to start.
    static_assert(offsetof(Job, Continuations) == offsetof(Job, Data) + sizeof(Job::Data));
    static constexpr unsigned char kZeros[sizeof(Job) - offsetof(Job, Data)] = {};
    std::memcpy(static_cast<void*>(job->Data), kZeros, sizeof(kZeros));
    return job;
}

constexpr uint32_t kLastNameByte = JobSystem::kJobNameSize - 1;

// Appends `text` to the name being written at `length`, as far as it fits. Names are short: a
// byte loop costs less than the calls that would measure and copy them.
void AppendToName(char* name, uint32_t& length, const char* text)
{
    while (*text != '\0' && length < kLastNameByte)
        name[length++] = *text++;
}

void AppendNumberToName(char* name, uint32_t& length, int value)
{
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char digits[12];
    uint32_t count = 0;
    do
    {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[count++] = '-';
    while (count > 0 && length < kLastNameByte)
        name[length++] = digits[--count];
}

// What vsnprintf makes of a format whose conversions are bare %s and %d (a null text reads
// "(null)"), in one pass and without the general formatter: most jobs are named so, and a system
// step creates hundreds of them. False at the first other conversion, with the name unfinished;
// a conversion past the 63rd byte changes nothing and is not looked at.
bool FormatSimpleName(char* name, const char* format, va_list arguments)
{
    uint32_t length = 0;
    for (const char* c = format; *c != '\0' && length < kLastNameByte; ++c)
    {
        if (*c != '%')
        {
            name[length++] = *c;
            continue;
        }
        ++c;
        if (*c == 's')
        {
            const char* text = va_arg(arguments, const char*);
            AppendToName(name, length, text != nullptr ? text : "(null)");
        }
        else if (*c == 'd')
        {
            AppendNumberToName(name, length, va_arg(arguments, int));
        }
        else
        {
            return false;
        }
    }
    name[length] = '\0';
    return true;
}

void FormatName(const Job* job, const char* format, va_list arguments)
{
    char* name = gJobNames[job - gJobPool];
    if (!format)
    {
        name[0] = '\0';
        return;
    }
    va_list simple;
    va_copy(simple, arguments);
    const bool formatted = FormatSimpleName(name, format, simple);
    va_end(simple);
    if (!formatted)
        vsnprintf(name, JobSystem::kJobNameSize, format, arguments);
}

// Relaxed stores suffice for a new record: it reaches other threads only through a queue (or a
// continuation list filled before its job runs), which publishes it.
Job* CreateJobWith(Job* parent, JobFunction function, const char* format, va_list arguments)
{
    Job* job = AllocateJob();
    job->Function = function;
    job->Parent = parent;
    job->UnfinishedJobs.store(1, std::memory_order_relaxed);
    job->ContinuationCount.store(0, std::memory_order_relaxed);
    FormatName(job, format, arguments);
    return job;
}

// How a worker paces its steals, counting jobs rather than reading a clock. A steal pulls the
// victim queue's lines and the job's record away from the thread emptying that queue. When the
// owner gets through kOutpacedBy or more of its own jobs while the thief runs one stolen job, the
// jobs are too short to be worth that, and the owner, which runs its own jobs while it waits, is
// better left to run them: the worker leaves every queue alone until the owner has taken
// kPausedJobs more jobs per worker, or has not touched its queue between two looks (an owner busy
// with one long job, or gone on to other work, will not take the rest soon). Jobs as long as a
// steal, and those of an owner that only queues them, are stolen without pause. The owner's end of
// the queue is looked at once before and once after the stolen job, and every kPausePollSpins
// pauses while pausing.
struct StealPacing
{
    const JobQueue* mVictim = nullptr;  // null: no pause pending
    int32_t mVictimBottom = 0;

    void AfterStolenJob(const JobQueue* victim, int32_t bottomBefore)
    {
        const int32_t bottom = victim->GetBottom();
        if (JobsTakenBetween(bottomBefore, bottom) < kOutpacedBy)
            return;
        mVictim = victim;
        mVictimBottom = bottom;
    }

    bool MustPause() const { return mVictim != nullptr; }

    void Pause()
    {
        const int32_t enough = kPausedJobs * static_cast<int32_t>(std::max(gWorkerThreadCount, 1u));
        int32_t seen = mVictimBottom;
        for (uint32_t poll = 0; poll < kMaxPausePolls; ++poll)
        {
            for (uint32_t spin = 0; spin < kPausePollSpins; ++spin)
                Thread::Pause();
            const int32_t bottom = mVictim->GetBottom();
            if (bottom == seen || JobsTakenBetween(mVictimBottom, bottom) >= enough)
                break;
            seen = bottom;
        }
        mVictim = nullptr;
    }

    // The jobs the owner popped between two looks at its bottom index (which wraps, and grows
    // with its pushes: those are not counted).
    static int32_t JobsTakenBetween(int32_t before, int32_t after)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(before) - static_cast<uint32_t>(after));
    }
};

// A searching worker found a job. When it was the last one searching, jobs queued meanwhile woke
// nobody (they saw it searching): hand the search on to a sleeper, who looks for the rest.
void FoundWork(bool& searching)
{
    if (!searching)
        return;
    searching = false;
    if (gSearchingWorkers.fetch_sub(1, std::memory_order_seq_cst) == 1 &&
        gSleepingWorkers.load(std::memory_order_seq_cst) != 0)
        WakeOneWorker();
}

// Sleeps until woken or stopped, unless a last look, made after announcing the sleep, finds a job.
Job* SleepUntilWoken(WorkerThreadData& data, bool& searching)
{
    MutexLock lock(gWorkerSleepMutex);
    gSleepingWorkers.fetch_add(1, std::memory_order_seq_cst);
    if (searching)
    {
        searching = false;
        gSearchingWorkers.fetch_sub(1, std::memory_order_seq_cst);
    }
    HeavyThreadFence();
    Job* job = nullptr;
    if (data.mRunning.load(std::memory_order_relaxed) != 0)
        job = GetJob();
    if (job)
    {
        gSleepingWorkers.fetch_sub(1, std::memory_order_seq_cst);
        return job;
    }
    while (gWakeTokens == 0 && data.mRunning.load(std::memory_order_relaxed) != 0)
        gWorkerSleepCondition.Wait(gWorkerSleepMutex);
    if (gWakeTokens > 0)
    {
        // The waker has moved this worker from the sleeping to the searching count.
        --gWakeTokens;
        searching = true;
    }
    else
    {
        gSleepingWorkers.fetch_sub(1, std::memory_order_seq_cst);
    }
    return nullptr;
}

void WorkerThreadMain(void* argument)
{
    auto* data = static_cast<WorkerThreadData*>(argument);
    JobSystem::RegisterThread();
    data->mQueueIndex = tJobQueueIdx;
    if (tJobQueueIdx < 0)
        return;  // refused: more threads registered than there are queues
    bool searching = false;
    uint32_t idleLooks = 0;
    uint64_t idleSince = 0;
    StealPacing pacing;
    while (data->mRunning.load(std::memory_order_relaxed) != 0)
    {
        Job* job = GetThreadQueue()->Pop();
        JobQueue* victim = nullptr;
        if (!job)
        {
            if (pacing.MustPause())
            {
                // Pausing, the worker still counts as looking for work: it will find what is queued.
                if (!searching)
                {
                    searching = true;
                    gSearchingWorkers.fetch_add(1, std::memory_order_seq_cst);
                }
                pacing.Pause();
            }
            job = StealJob(victim);
            if (job)
                StealMore(*victim);
        }
        if (!job)
        {
            if (tDeferredFinish.mParent != nullptr)
            {
                // Completing the parent may queue its continuations: look again after.
                FlushDeferredFinish();
                continue;
            }
            if (!searching)
            {
                searching = true;
                gSearchingWorkers.fetch_add(1, std::memory_order_seq_cst);
            }
            if (idleLooks < kIdleBackoffLimit)
            {
                for (uint32_t pause = 1u << idleLooks; pause > 0; --pause)
                    Thread::Pause();
                ++idleLooks;
                continue;
            }
            const uint64_t now = Clock::GetTimeNs();
            if (idleLooks == kIdleBackoffLimit)
                idleSince = now;
            if (now - idleSince < kIdleNanoseconds)
            {
                Thread::Yield();
                ++idleLooks;
                continue;
            }
            job = SleepUntilWoken(*data, searching);
            idleLooks = 0;
            if (!job)
                continue;
        }
        FoundWork(searching);
        idleLooks = 0;
        if (!victim)
        {
            ExecuteDeferring(job);
            continue;
        }
        const int32_t victimBottom = victim->GetBottom();
        ExecuteDeferring(job);
        pacing.AfterStolenJob(victim, victimBottom);
    }
    FlushDeferredFinish();
}

template <typename T>
T* AllocateArray(size_t count)
{
    void* block = VEL_MEMALIGN(alignof(T) < 64 ? 64 : alignof(T), sizeof(T) * count);
    return static_cast<T*>(block);
}
}  // namespace

void JobSystem::Initialize(uint32_t numThreads, uint32_t maxNumWorkers)
{
    VEL_ASSERT_MSG(numThreads < maxNumWorkers, "Number of workers (%d) must be > number of threads (%d)",
                   static_cast<int>(maxNumWorkers), static_cast<int>(numThreads));
    VEL_ASSERT_MSG(Thread::IsMainThread(), "JobSystem must be initialized from the main thread");
    if (gJobPool)
    {
        VEL_ASSERT_FAIL_MSG("JobSystem is already initialized");
        return;
    }
    // Every worker needs a queue, and so does the calling thread.
    maxNumWorkers = std::max(maxNumWorkers, 1u);
    numThreads = std::min(numThreads, maxNumWorkers - 1);

    gMaxWorkerCount = maxNumWorkers;
    gJobQueues = AllocateArray<JobQueue*>(maxNumWorkers);
    for (uint32_t i = 0; i < maxNumWorkers; ++i)
        gJobQueues[i] = VEL_NEW(JobQueue);

    gWorkerThreadCount = numThreads;
    gWorkerHandles = AllocateArray<ThreadHandle>(numThreads + 1);
    gWorkerDescs = AllocateArray<ThreadDesc>(numThreads + 1);
    gWorkerData = AllocateArray<WorkerThreadData>(numThreads + 1);
    gWorkerNames = AllocateArray<char*>(numThreads + 1);
    for (uint32_t i = 0; i < numThreads; ++i)
    {
        new (&gWorkerDescs[i]) ThreadDesc();
        new (&gWorkerData[i]) WorkerThreadData();
    }

    gWorkerSleepCondition.Init();
    gWorkerSleepMutex.Init(Mutex::kDefaultSpinCount, "JobSystem worker sleep");
    gSleepingWorkers.store(0, std::memory_order_relaxed);
    gSearchingWorkers.store(0, std::memory_order_relaxed);
    gWakeTokens = 0;
    // Before any worker starts, so that every worker's heavy fence is one the light fences of the
    // threads queuing jobs can rely on.
    EnableAsymmetricThreadFences();

    const size_t jobCount = static_cast<size_t>(maxNumWorkers) * kJobsPerThread;
    gJobPool = AllocateArray<Job>(jobCount);
    for (size_t i = 0; i < jobCount; ++i)
        new (&gJobPool[i]) Job();
    gAllocatedJobCounts = static_cast<uint32_t*>(VEL_CALLOC(maxNumWorkers, sizeof(uint32_t)));
    gJobNames = static_cast<char(*)[kJobNameSize]>(VEL_CALLOC(jobCount, kJobNameSize));

    RegisterThread();

    for (uint32_t i = 0; i < numThreads; ++i)
    {
        gWorkerNames[i] = static_cast<char*>(VEL_CALLOC(1, kWorkerNameSize));
        snprintf(gWorkerNames[i], kWorkerNameSize, "JobSystemThread%u", i);
        gWorkerData[i].mRunning.store(1, std::memory_order_relaxed);
        ThreadDesc& desc = gWorkerDescs[i];
        desc.mName = gWorkerNames[i];
        desc.mPriority = -1.0f;
        desc.mAffinityMask = ~0ull;
        desc.mEntry = &WorkerThreadMain;
        desc.mArgument = &gWorkerData[i];
        gWorkerHandles[i] = Thread::Create(desc);
        VEL_ASSERT(gWorkerHandles[i] != nullptr);
    }
}

void JobSystem::Cleanup()
{
    if (!gJobPool)
        return;
    {
        MutexLock lock(gWorkerSleepMutex);
        for (uint32_t i = 0; i < gWorkerThreadCount; ++i)
            gWorkerData[i].mRunning.exchange(0, std::memory_order_seq_cst);
        gWorkerSleepCondition.WakeAll();
    }
    for (uint32_t i = 0; i < gWorkerThreadCount; ++i)
    {
        VEL_FREE(gWorkerNames[i]);
        Thread::Join(gWorkerHandles[i]);
    }
    for (uint32_t i = 0; i < gMaxWorkerCount; ++i)
        VEL_DELETE(gJobQueues[i]);
    VEL_FREE(gJobQueues);
    for (uint32_t i = 0; i < gWorkerThreadCount; ++i)
        gWorkerData[i].~WorkerThreadData();
    VEL_FREE(gWorkerHandles);
    VEL_FREE(gWorkerDescs);
    VEL_FREE(gWorkerData);
    VEL_FREE(gWorkerNames);
    gWorkerSleepCondition.Destroy();
    gWorkerSleepMutex.Destroy();
    VEL_FREE(gJobPool);
    VEL_FREE(gAllocatedJobCounts);
    VEL_FREE(gJobNames);
    gJobQueues = nullptr;
    gJobPool = nullptr;
    gJobNames = nullptr;
    gAllocatedJobCounts = nullptr;
    gWorkerHandles = nullptr;
    gWorkerDescs = nullptr;
    gWorkerData = nullptr;
    gWorkerNames = nullptr;
    gWorkerThreadCount = 0;
    gMaxWorkerCount = 0;
    // Every other registered thread has ended; the caller may start the system again.
    gRegisteredThreadCount.store(0, std::memory_order_relaxed);
    tJobQueueIdx = -1;
}

void JobSystem::RegisterThread()
{
    if (tJobQueueIdx != -1)
        return;
    const int32_t index = gRegisteredThreadCount.fetch_add(1, std::memory_order_seq_cst);
    tJobQueueIdx = index;
    if (index < 0 || index >= static_cast<int32_t>(gMaxWorkerCount))
    {
        VEL_REPORT("tJobQueueIdx >= 0 && tJobQueueIdx < gMaxWorkerCount", nullptr,
                   "index out of bounds: %d >= 0 && %d < %d", index, index, static_cast<int>(gMaxWorkerCount));
        // No queue or slice exists for this thread: it stays unregistered.
        tJobQueueIdx = -1;
        return;
    }
    tStealRandom.Seed(reinterpret_cast<uintptr_t>(gJobQueues[index]), static_cast<uint64_t>(index));
}

uint32_t JobSystem::GetWorkerCount()
{
    return gMaxWorkerCount;
}

uint32_t JobSystem::GetWorkerThreadCount()
{
    return gWorkerThreadCount;
}

uint32_t JobSystem::GetSleepingWorkerCount()
{
    return gSleepingWorkers.load(std::memory_order_relaxed);
}

int32_t JobSystem::GetThreadQueueIndex()
{
    return tJobQueueIdx;
}

Job* JobSystem::CreateJob(JobFunction function, const char* nameFormat, ...)
{
    va_list arguments;
    va_start(arguments, nameFormat);
    Job* job = CreateJobWith(nullptr, function, nameFormat, arguments);
    va_end(arguments);
    return job;
}

Job* JobSystem::CreateJobAsChild(Job* parent, JobFunction function, const char* nameFormat, ...)
{
    parent->UnfinishedJobs.fetch_add(1, std::memory_order_seq_cst);
    va_list arguments;
    va_start(arguments, nameFormat);
    Job* job = CreateJobWith(parent, function, nameFormat, arguments);
    va_end(arguments);
    return job;
}

void JobSystem::AddChild(Job* parent, Job* child)
{
    if (child->Parent != nullptr)
    {
        // Taking the child from its first parent would leave that parent waiting forever.
        VEL_ASSERT_MSG(child->Parent == nullptr, "child job already has a parent");
        return;
    }
    const bool completedBefore = HasJobCompleted(child);
    if (!completedBefore)
        child->Parent = parent;
    parent->UnfinishedJobs.fetch_add(1, std::memory_order_seq_cst);
    if (completedBefore || HasJobCompleted(child))
    {
        VEL_ASSERT_MSG(!HasJobCompleted( child ),
                       "Can't add completed job as a child, will cause infinite wait on parent. Check that child "
                       "job isn't already running.");
        // A child that had completed before it was attached will never finish the parent: take
        // its count back so the parent can still complete.
        if (completedBefore)
            parent->UnfinishedJobs.fetch_sub(1, std::memory_order_seq_cst);
    }
}

void JobSystem::AddContinuation(Job* job, Job* continuation)
{
    const int32_t count = job->ContinuationCount.fetch_add(1, std::memory_order_seq_cst);
    if (count < 0 || count >= static_cast<int32_t>(Job::kMaxContinuations))
    {
        VEL_LOG(kLogError, "Continuation count overflow: %d", count);
        VEL_REPORT("count >= 0 && count < Job::kMaxContinuations", "JobSystem", "Continuation count overflow: %d",
                   count);
        return;
    }
    job->Continuations[count] = continuation;
}

void JobSystem::SetData(Job* job, const void* source, uint64_t size)
{
    VEL_ASSERT(size < Job::kDataSize);
    if (size > Job::kDataSize)
        return;  // refused: it would overwrite the record past its data
    memcpy(job->Data, source, size);
}

const char* JobSystem::GetJobName(const Job* job)
{
    return gJobNames[job - gJobPool];
}

void JobSystem::Run(Job* job)
{
    if (!GetThreadQueue()->Push(job))
    {
        // The queue is full: running the job here loses nothing and frees the thread's hands.
        Execute(job);
        return;
    }
    WakeWorkerForNewJob();
}

void JobSystem::Wait(Job* job)
{
    uint32_t idleLooks = 0;
    while (!HasJobCompleted(job))
    {
        if (Job* next = GetJob())
        {
            ExecuteDeferring(next);
            idleLooks = 0;
            continue;
        }
        if (tDeferredFinish.mParent != nullptr)
        {
            FlushDeferredFinish();
            continue;
        }
        // Nothing left to take: what the job still waits for runs on other threads, which may
        // share this thread's processor. Past a few short pauses the waiter yields it to them.
        if (idleLooks < kWaitPauseLooks)
        {
            Thread::Pause();
            ++idleLooks;
        }
        else
        {
            Thread::Yield();
        }
    }
    // Completions counted towards other parents are not left behind: the caller may now wait for
    // them by other means.
    FlushDeferredFinish();
}

bool JobSystem::ExecuteOneJob()
{
    Job* job = GetJob();
    if (!job)
        return false;
    Execute(job);
    return true;
}

void JobSystem::EmptyJob(Job*)
{
}

}  // namespace vel
