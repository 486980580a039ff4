#pragma once
// A task scheduler for longer background work (file and device input and output, loads, script
// start-up): a small pool of named threads that start submitted work items in submission order.
// Each item is identified by a handle (HandleManager.h) through which any thread tests for
// completion, waits with or without a time-out, or lends itself to the pool (the Assist waits).
// Unrelated to the job system: work items may block.
//
// Handles: 0 means "not queued" and is always done. A handle turns invalid (done) when its item
// completes. The generation in a handle has 8 bits: once its index has been reused 256 times an
// old handle reads as pending again for the item then at that index, so keep a handle only until
// it has been seen done, and never across Shutdown/Initialize.
//
// Without threads (before Initialize, after Shutdown, or when no thread could start) Submit runs
// the item at once on the calling thread and returns 0, and every wait returns at once. When the
// pool's task ring is full, Submit likewise runs the item on the calling thread: work is never
// dropped at submission. Shutdown lets running items finish and drops items not yet started.
//
// Initialize, Shutdown and the destructor must not overlap other calls; everything else may be
// called from any thread, work items included.
#include "Code/Helpers/HandleManager.h"
#include "Platform/Os/ConditionVariable.h"
#include "Platform/Os/Mutex.h"

#include <cstdint>
#include <functional>

namespace vel
{

class ThreadSystem;

class WorkerManager
{
public:
    using WorkItem = std::function<void()>;
    static constexpr uint32_t kNoTimeout = 0xFFFFFFFFu;

    WorkerManager() = default;
    ~WorkerManager();
    WorkerManager(const WorkerManager&) = delete;
    WorkerManager& operator=(const WorkerManager&) = delete;

    // Starts the threads (at most 16, at most the processor count minus one, at least 1), all
    // named `name`. A previous start is shut down first. The thread system has no use for the flag,
    // so it goes no further; a priority above 0.9 asks for the highest thread priority.
    void Initialize(uint32_t threadCount, uint64_t affinityMask, const char* name, bool flag, float priority);
    void Shutdown();

    // Queues the item and returns its handle; returns 0 after running it here when it could not
    // be queued (an empty item is neither queued nor run).
    uint32_t Submit(WorkItem work);
    // Queues the item and sets `outHandle`; on success the item is moved from. 0 means nothing was
    // queued and `work` is left as it was: the caller still holds it.
    void SubmitInternal(WorkItem& work, uint32_t& outHandle);

    bool IsDone(uint32_t handle);
    bool AreAllDone(const uint32_t* handles, uint32_t count);
    // Blocks until the item completes or `timeoutMs` passes; true when completed. kNoTimeout waits
    // without limit; 0 only tests.
    bool Wait(uint32_t handle, uint32_t timeoutMs = kNoTimeout);
    void WaitAll(const uint32_t* handles, uint32_t count);
    // Runs the item on this thread when it is still queued, else spins until it completes.
    void WaitAndAssist(uint32_t handle);
    void WaitAllAndAssist(const uint32_t* handles, uint32_t count);

    // Idle: nothing queued and nothing running.
    void WaitIdle();
    bool IsIdle();

    uint32_t GetThreadCount() const { return mThreadCount; }
    // True while the calling thread runs one of this scheduler's items (on one of its threads or
    // assisting): there, a wait for an item queued later may never end.
    bool IsInWorkItem() const;

private:
    static void RunWork(void* user, uint64_t work);
    void AssistUntilDone(const uint64_t* list, uint32_t listCount, const uint32_t* handles, uint32_t count);

    uint32_t mThreadCount = 0;
    ThreadSystem* mThreadSystem = nullptr;
    HandleManager<WorkItem> mHandleManager;
    Mutex mMutex;
    ConditionVariable mCondition;
};

}  // namespace vel
