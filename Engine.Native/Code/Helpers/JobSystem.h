#pragma once
// The job system: small units of work (jobs) that must finish within a frame, run on a fixed set of
// worker threads and on every thread that waits for them.
//
// Every thread that creates, runs, waits for or executes jobs must be registered (RegisterThread;
// the initialising thread and the workers are registered already). It owns one work-stealing queue
// and a slice of kJobsPerThread job records, taken in cyclic order: a record comes round again
// after 2048 further creations by the same thread, and a job should have completed by then (a
// long-lived parent and thousands of jobs created by the same thread meanwhile break this).
// Nothing is allocated per job and the job path takes no lock (the wake-up of a sleeping worker
// takes one briefly).
//
// Workers that find nothing look again, further apart each time, for a quarter of a millisecond,
// then sleep. Queuing a job wakes a sleeper only when no awake worker is looking for work; a worker
// that finds work while it was the last one looking wakes the next. A worker that steals takes up
// to half of the jobs left in that queue (16 at most) onto its own queue, so a burst of short jobs
// is shared out in a few steals. Steals of jobs much shorter than a steal are paced: when a
// queue's owner gets through several of its own jobs while a worker runs one it stole, the worker
// leaves the queues alone for a few of the owner's jobs, as the owner runs such jobs faster itself
// than their steals would cost it. Jobs are counted for that, no clock is read.
//
// A job completes when its function has returned and all its children have completed; completion
// finishes the parent, then runs the continuations. A worker or a waiter that runs several
// children of one parent in a row takes their completions off the parent's count together, before
// it runs a job of another parent or finds no job; a wait returns with none of them left to count.
// Wait never blocks: the waiting thread executes other jobs meanwhile, and yields its processor
// while there are none. A job pointer stays readable until its record is reused; a caller keeps
// it only until it has seen the job complete.
//
// At capacity: a full queue runs the job at once on the calling thread; a creation that comes
// round to a record still in use reports it (error log and assertion), then takes the next free
// record of the slice, helping with other jobs while none is free: a live job is never
// overwritten. Inline data of more than kDataSize bytes is refused. Initialize and
// Cleanup run on the main thread, once each per run of the system; Cleanup needs every other
// registered thread to have ended (its workers it joins itself).
#include <atomic>
#include <cstdint>

namespace vel
{

struct Job;
using JobFunction = void (*)(Job* job);

struct alignas(64) Job
{
    static constexpr uint32_t kDataSize = 56;
    static constexpr uint32_t kMaxContinuations = 6;

    JobFunction Function;
    Job* Parent;
    // 1 for the job itself plus 1 per child not yet completed; 0 once completed (or never used).
    std::atomic<int32_t> UnfinishedJobs;
    std::atomic<int32_t> ContinuationCount;
    alignas(8) unsigned char Data[kDataSize];
    Job* Continuations[kMaxContinuations];
};
static_assert(sizeof(Job) == 128, "a job record is two cache lines");

namespace JobSystem
{
constexpr uint32_t kJobsPerThread = 2048;
constexpr uint32_t kJobNameSize = 64;

// Starts `numThreads` workers with `maxNumWorkers` queues (the workers plus the other threads that
// will register: the main thread, the render thread). Registers the calling thread first.
void Initialize(uint32_t numThreads, uint32_t maxNumWorkers);
// Stops and joins the workers (queued jobs are abandoned) and frees all state.
void Cleanup();
// Gives the calling thread its queue; nothing when it already has one.
void RegisterThread();

// The number of queues, for sizing per-thread arrays.
uint32_t GetWorkerCount();
// The number of worker threads started.
uint32_t GetWorkerThreadCount();
// The workers that found no job and went to sleep (or are about to, under the sleep lock).
uint32_t GetSleepingWorkerCount();
// The calling thread's queue index, -1 when not registered.
int32_t GetThreadQueueIndex();

Job* CreateJob(JobFunction function, const char* nameFormat, ...) __attribute__((format(printf, 2, 3)));
Job* CreateJobAsChild(Job* parent, JobFunction function, const char* nameFormat, ...)
    __attribute__((format(printf, 3, 4)));
// Makes a job that has no parent and has not completed a child of `parent`.
void AddChild(Job* parent, Job* child);
// Before `job` runs: `continuation` is run when `job` completes. At most kMaxContinuations.
void AddContinuation(Job* job, Job* continuation);
// Copies `size` bytes (below kDataSize) into the job's inline data.
void SetData(Job* job, const void* source, uint64_t size);
inline void* GetData(Job* job)
{
    return job->Data;
}
const char* GetJobName(const Job* job);

// Queues the job on the calling thread's queue and wakes one sleeping worker.
void Run(Job* job);
// Returns once the job has completed, executing other jobs meanwhile.
void Wait(Job* job);
inline bool HasJobCompleted(const Job* job)
{
    return job->UnfinishedJobs.load(std::memory_order_acquire) == 0;
}
// Executes one queued job (own queue first, else stolen); false when there was none.
bool ExecuteOneJob();

// The function of jobs that only group children or continuations.
void EmptyJob(Job* job);
}  // namespace JobSystem

}  // namespace vel
