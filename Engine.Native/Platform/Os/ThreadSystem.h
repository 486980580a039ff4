#pragma once
// A small pool of named threads that run tasks in the order they were added.
//
// A task is a function, a user argument and a range of task indices; a free thread calls the
// function once per index, and tasks start in the order they were added (first in, first out).
// The queue is a ring of kTaskRingSize entries holding at most kMaxQueuedTasks tasks: a task
// that does not fit is refused (logged, reported, AddTask answers false) and never overwrites
// queued work, so the caller can run it itself.
//
// Any thread may lend itself to the pool with Assist, which runs at most one queued task whose
// next index is in a given list. The pool is idle when nothing is queued and no task is running
// (on a pool thread or an assisting thread). Shutdown lets running tasks finish, joins every
// thread and drops tasks that have not started.
//
// Init, Shutdown and destruction must not overlap any other call; everything else may be called
// from any thread, including from inside a task.
#include "Platform/Os/ConditionVariable.h"
#include "Platform/Os/Mutex.h"
#include "Platform/Os/Thread.h"

#include <cstddef>
#include <cstdint>

namespace vel
{

using ThreadTaskFunction = void (*)(void* user, uint64_t index);

struct ThreadSystemDesc
{
    uint32_t mThreadCount = 1;        // clamped by ThreadSystem::ClampThreadCount
    uint64_t mAffinityMask = ~0ull;   // all ones: no affinity
    const char* mName = "ThreadSystem";
    float mPriority = -1.0f;          // above 0.9 asks for the highest priority
};

class ThreadSystem
{
public:
    static constexpr uint32_t kMaxThreads = 16;
    static constexpr uint32_t kTaskRingSize = 128;
    static constexpr uint32_t kMaxQueuedTasks = kTaskRingSize - 1;

    // The threads a request really gets: at most kMaxThreads, at most the processor count minus
    // one (taken as 1 below 2 processors), and at least 1.
    static uint32_t ClampThreadCount(uint32_t requested, uint32_t processorCount);

    ThreadSystem() = default;
    ~ThreadSystem();
    ThreadSystem(const ThreadSystem&) = delete;
    ThreadSystem& operator=(const ThreadSystem&) = delete;

    // Starts the threads. False when not one thread could be started (nothing is left running).
    bool Init(const ThreadSystemDesc& desc);
    void Shutdown();
    bool IsRunning() const { return mThreadCount > 0; }
    uint32_t GetThreadCount() const { return mThreadCount; }

    // Queues `count` calls of `function`, with indices firstIndex .. firstIndex + count - 1.
    // False when the pool is not running, and (after an error log and an assertion) when the ring
    // is full; nothing is queued then.
    bool AddTask(ThreadTaskFunction function, void* user, uint64_t firstIndex, uint64_t count = 1);

    // Runs on the calling thread at most one queued task whose next index is one of `indices`.
    // True when one ran.
    bool Assist(const uint64_t* indices, size_t indexCount);

    bool IsIdle();
    // Blocks until idle; a task of this pool must not call it (it would wait for itself).
    void WaitIdle();

    uint32_t GetQueuedTaskCount();

private:
    struct Task
    {
        ThreadTaskFunction mFunction = nullptr;
        void* mUser = nullptr;
        uint64_t mNextIndex = 0;
        uint64_t mEndIndex = 0;
    };

    struct Worker
    {
        ThreadSystem* mSystem = nullptr;
        ThreadHandle mHandle = nullptr;
    };

    static void ThreadMain(void* argument);
    static uint32_t Next(uint32_t position) { return (position + 1) % kTaskRingSize; }

    uint32_t QueuedLocked() const { return (mEnd + kTaskRingSize - mBegin) % kTaskRingSize; }
    // Takes the next index of the task at ring position `position`; the task leaves the ring
    // when that was its last index. Called under mMutex.
    Task TakeIndexLocked(uint32_t position);
    void RunTask(const Task& task);

    Task mTasks[kTaskRingSize];
    uint32_t mBegin = 0;
    uint32_t mEnd = 0;
    uint32_t mBusyCount = 0;
    bool mRunning = false;
    uint32_t mThreadCount = 0;
    Worker mWorkers[kMaxThreads];
    char mName[Thread::kMaxNameLength + 1] = "";

    Mutex mMutex;
    ConditionVariable mWorkCondition;
    ConditionVariable mIdleCondition;
};

}  // namespace vel
