/*
 * Runs tasks, each a function called once per index of a range, on a set of worker threads fed
 * from a ring. AddTask queues a range; workers in ThreadMain and callers of Assist take one index
 * at a time through TakeIndexLocked, and RunTask calls the function outside the mutex. mMutex
 * guards the ring, the busy count and the running flag, and the system is idle when the ring is
 * empty and no index is running. Init comes first, and Shutdown joins the workers before
 * destroying what they wait on.
 */
#include "Platform/Os/ThreadSystem.h"

#include "Code/Debug/Assert.h"
#include "Platform/Os/Log.h"

#include <algorithm>
#include <cstdio>

namespace vel
{

// Stays one below the processor count but never under 1: a request of 8 on 4 processors gives at
// most 3, and a request of 0 gives 1.
uint32_t ThreadSystem::ClampThreadCount(uint32_t requested, uint32_t processorCount)
{
    const uint32_t processorCap = processorCount < 2 ? 1u : processorCount - 1;
    return std::max(1u, std::min({requested, kMaxThreads, processorCap}));
}

ThreadSystem::~ThreadSystem()
{
    Shutdown();
}

bool ThreadSystem::Init(const ThreadSystemDesc& desc)
{
    // A repeated Init first stops the earlier workers; on a first call this returns at once.
    Shutdown();
    snprintf(mName, sizeof(mName), "%s", desc.mName ? desc.mName : "");
    mMutex.Init(Mutex::kDefaultSpinCount, mName);
    mWorkCondition.Init();
    mIdleCondition.Init();
    mBegin = mEnd = 0;
    mBusyCount = 0;
    mRunning = true;

    const uint32_t wanted = ClampThreadCount(desc.mThreadCount, Thread::GetProcessorCount());
    for (uint32_t i = 0; i < wanted; ++i)
    {
        // Indexed by the threads started, not by i, so a failed start leaves no gap for Shutdown
        // to join.
        Worker& worker = mWorkers[mThreadCount];
        worker.mSystem = this;
        ThreadDesc threadDesc;
        threadDesc.mName = mName;
        threadDesc.mPriority = desc.mPriority;
        threadDesc.mAffinityMask = desc.mAffinityMask;
        threadDesc.mEntry = &ThreadSystem::ThreadMain;
        threadDesc.mArgument = &worker;
        worker.mHandle = Thread::Create(threadDesc);
        VEL_ASSERT(worker.mHandle != nullptr);
        if (worker.mHandle)
            ++mThreadCount;
    }
    if (mThreadCount == 0)
    {
        VEL_LOG(kLogError, "Thread system %s could not start any thread", mName);
        Shutdown();
        return false;
    }
    return true;
}

void ThreadSystem::Shutdown()
{
    if (!mMutex.IsInitialised())
        return;
    uint32_t dropped = 0;
    {
        // Cleared under the mutex, so a worker between testing the flag and waiting cannot miss
        // the wake-up.
        MutexLock lock(mMutex);
        mRunning = false;
        mWorkCondition.WakeAll();
    }
    // Threads leave their loop without taking another task; a running task finishes first.
    for (uint32_t i = 0; i < mThreadCount; ++i)
    {
        // Joined without holding the mutex, which a worker needs to finish its task and to leave
        // its wait.
        Thread::Join(mWorkers[i].mHandle);
        mWorkers[i] = Worker{};
    }
    mThreadCount = 0;
    {
        MutexLock lock(mMutex);
        // A task of 10 indices with 4 already taken adds 6.
        for (uint32_t position = mBegin; position != mEnd; position = Next(position))
            dropped += static_cast<uint32_t>(mTasks[position].mEndIndex - mTasks[position].mNextIndex);
        mBegin = mEnd = 0;
    }
    if (dropped > 0)
        VEL_LOG(kLogWarning, "Thread system %s shut down with %u task indices not started", mName, dropped);
    mIdleCondition.Destroy();
    mWorkCondition.Destroy();
    mMutex.Destroy();
}

bool ThreadSystem::AddTask(ThreadTaskFunction function, void* user, uint64_t firstIndex, uint64_t count)
{
    if (!function || count == 0 || !mMutex.IsInitialised())
        return false;
    MutexLock lock(mMutex);
    if (!mRunning)
        return false;
    // The limit has to stay below the ring size: a completely full ring would have mBegin equal to
    // mEnd, which reads as empty.
    if (QueuedLocked() >= kMaxQueuedTasks)
    {
        VEL_LOG(kLogError, "Maximum amount of thread task reached: mBegin (%d), mEnd(%d), Max(%d)",
                static_cast<int>(mBegin), static_cast<int>(mEnd), static_cast<int>(kTaskRingSize));
        VEL_REPORT("pThreadSystem->mBegin != pThreadSystem->mEnd", nullptr);
        return false;
    }
    // The end is exclusive: first index 5 with count 3 runs 5, 6 and 7, and stores 8.
    mTasks[mEnd] = Task{function, user, firstIndex, firstIndex + count};
    mEnd = Next(mEnd);
    // One index occupies one worker, while a range can be shared by several.
    if (count == 1)
        mWorkCondition.WakeOne();
    else
        mWorkCondition.WakeAll();
    return true;
}

// The caller holds mMutex and passes a position that is in the queue. The copy is made before the
// increment, so its mNextIndex is the index to run; the task leaves the ring when its last index
// is taken.
ThreadSystem::Task ThreadSystem::TakeIndexLocked(uint32_t position)
{
    Task& queued = mTasks[position];
    Task taken = queued;
    ++queued.mNextIndex;
    if (queued.mNextIndex == queued.mEndIndex)
    {
        if (position == mBegin)
        {
            mBegin = Next(mBegin);
        }
        else
        {
            // An assisted task from the middle: close the gap so the others keep their order.
            for (uint32_t at = position; Next(at) != mEnd; at = Next(at))
                mTasks[at] = mTasks[Next(at)];
            // Adding the ring size before subtracting keeps the unsigned value from wrapping below
            // zero when mEnd is 0.
            mEnd = (mEnd + kTaskRingSize - 1) % kTaskRingSize;
        }
    }
    // Raised under the same lock that removes the index, so WaitIdle cannot see an empty ring
    // while that index has yet to run.
    ++mBusyCount;
    return taken;
}

void ThreadSystem::RunTask(const Task& task)
{
    task.mFunction(task.mUser, task.mNextIndex);
    MutexLock lock(mMutex);
    --mBusyCount;
    if (mBusyCount == 0 && mBegin == mEnd)
        mIdleCondition.WakeAll();
}

// Runs at most one index on the calling thread. Only the next index of each queued task is
// compared: a task about to run 3 does not match a list holding just 5.
bool ThreadSystem::Assist(const uint64_t* indices, size_t indexCount)
{
    if (!mMutex.IsInitialised() || indexCount == 0)
        return false;
    Task task;
    {
        MutexLock lock(mMutex);
        uint32_t position = mBegin;
        for (; position != mEnd; position = Next(position))
        {
            const uint64_t next = mTasks[position].mNextIndex;
            if (std::find(indices, indices + indexCount, next) != indices + indexCount)
                break;
        }
        if (position == mEnd)
            return false;
        task = TakeIndexLocked(position);
    }
    RunTask(task);
    return true;
}

bool ThreadSystem::IsIdle()
{
    if (!mMutex.IsInitialised())
        return true;
    MutexLock lock(mMutex);
    return mBegin == mEnd && mBusyCount == 0;
}

void ThreadSystem::WaitIdle()
{
    if (!mMutex.IsInitialised())
        return;
    MutexLock lock(mMutex);
    // Tested again after each wake-up, since new work may have arrived. A task must not call this,
    // as its own index counts as busy.
    while (mBegin != mEnd || mBusyCount != 0)
        mIdleCondition.Wait(mMutex);
}

uint32_t ThreadSystem::GetQueuedTaskCount()
{
    if (!mMutex.IsInitialised())
        return 0;
    MutexLock lock(mMutex);
    return QueuedLocked();
}

void ThreadSystem::ThreadMain(void* argument)
{
    ThreadSystem* system = static_cast<Worker*>(argument)->mSystem;
    for (;;)
    {
        Task task;
        {
            MutexLock lock(system->mMutex);
            while (system->mRunning && system->mBegin == system->mEnd)
                system->mWorkCondition.Wait(system->mMutex);
            // Checked before taking, so indices still queued at shutdown are left for Shutdown to
            // count.
            if (!system->mRunning)
                return;
            task = system->TakeIndexLocked(system->mBegin);
        }
        system->RunTask(task);
    }
}

}  // namespace vel
