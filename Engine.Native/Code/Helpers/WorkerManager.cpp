#include "Code/Helpers/WorkerManager.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ProfileZone.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Memory.h"
#include "Platform/Os/Thread.h"
#include "Platform/Os/ThreadSystem.h"

#include <algorithm>
#include <vector>

namespace vel
{

namespace
{
// The items this thread runs, innermost first: an item may run another one, of its own scheduler
// or of another, by assisting.
struct RunningItem
{
    const WorkerManager* mManager;
    const RunningItem* mOuter;
};
thread_local const RunningItem* tRunningItem = nullptr;
}  // namespace

WorkerManager::~WorkerManager()
{
    Shutdown();
    mHandleManager.Destroy();
}

void WorkerManager::Initialize(uint32_t threadCount, uint64_t affinityMask, const char* name, bool flag,
                               float priority)
{
    Shutdown();
    // A table destroyed by an earlier Shutdown starts afresh, so the scheduler can run again.
    mHandleManager.Reset();
    mMutex.Init(Mutex::kDefaultSpinCount, name);
    mCondition.Init();

    ThreadSystemDesc desc;
    desc.mThreadCount = threadCount;
    desc.mAffinityMask = affinityMask;
    desc.mName = name;
    desc.mPriority = priority;
    ThreadSystem* system = VEL_NEW(ThreadSystem);
    if (system && system->Init(desc))
    {
        mThreadSystem = system;
        mThreadCount = system->GetThreadCount();
        return;
    }
    VEL_DELETE(system);
    mCondition.Destroy();
    mMutex.Destroy();
}

void WorkerManager::Shutdown()
{
    if (!mThreadSystem)
        return;
    mThreadSystem->Shutdown();
    VEL_DELETE(mThreadSystem);
    mThreadSystem = nullptr;
    mThreadCount = 0;
    mMutex.Destroy();
    mCondition.Destroy();
    mHandleManager.Destroy();
}

uint32_t WorkerManager::Submit(WorkItem work)
{
    uint32_t handle = 0;
    SubmitInternal(work, handle);
    if (handle == 0 && work)
        work();
    return handle;
}

void WorkerManager::SubmitInternal(WorkItem& work, uint32_t& outHandle)
{
    outHandle = 0;
    if (!mThreadSystem || !work)
        return;
    MutexLock lock(mMutex);
    const uint32_t handle = mHandleManager.Add();
    if (handle == 0)
        return;
    *mHandleManager.Get(handle) = std::move(work);
    if (!mThreadSystem->AddTask(&WorkerManager::RunWork, this, handle, 1))
    {
        // The ring is full: hand the item back rather than lose it.
        work = std::move(*mHandleManager.Get(handle));
        mHandleManager.Remove(handle);
        return;
    }
    outHandle = handle;
}

void WorkerManager::RunWork(void* user, uint64_t workIndex)
{
    auto* manager = static_cast<WorkerManager*>(user);
    const uint32_t work = static_cast<uint32_t>(workIndex);
    WorkItem* item = nullptr;
    {
        MutexLock lock(manager->mMutex);
        item = manager->mHandleManager.Get(work);
    }
    // Items keep their addresses in the table, and only this call removes this one.
    if (item && *item)
    {
        const RunningItem running{manager, tRunningItem};
        tRunningItem = &running;
        (*item)();
        tRunningItem = running.mOuter;
    }
    {
        MutexLock lock(manager->mMutex);
        manager->mHandleManager.Remove(work);
        VEL_ASSERT(!manager->mHandleManager.IsValid(work));
    }
    manager->mCondition.WakeAll();
}

bool WorkerManager::IsInWorkItem() const
{
    for (const RunningItem* running = tRunningItem; running != nullptr; running = running->mOuter)
        if (running->mManager == this)
            return true;
    return false;
}

bool WorkerManager::IsDone(uint32_t handle)
{
    if (!mThreadSystem)
        return true;
    MutexLock lock(mMutex);
    return !mHandleManager.IsValid(handle);
}

bool WorkerManager::AreAllDone(const uint32_t* handles, uint32_t count)
{
    if (!mThreadSystem)
        return true;
    MutexLock lock(mMutex);
    return std::none_of(handles, handles + count, [this](uint32_t handle) { return mHandleManager.IsValid(handle); });
}

bool WorkerManager::Wait(uint32_t handle, uint32_t timeoutMs)
{
    if (!mThreadSystem)
        return true;
    MutexLock lock(mMutex);
    const uint32_t start = Clock::GetTimeMs();
    uint32_t elapsed = 0;
    while (mHandleManager.IsValid(handle) && elapsed < timeoutMs)
    {
        // An endless wait re-checks every 10 ms at the latest.
        const uint32_t slice = timeoutMs == kNoTimeout ? 10u : timeoutMs - std::min(elapsed, timeoutMs);
        mCondition.Wait(mMutex, slice);
        elapsed = Clock::GetTimeMs() - start;
    }
    return !mHandleManager.IsValid(handle);
}

void WorkerManager::WaitAll(const uint32_t* handles, uint32_t count)
{
    ProfileZone zone;
    ProfileZone::BeginStall(zone, "vel::WorkerManager::WaitAll", __FILE__, __LINE__);
    for (uint32_t i = 0; i < count; ++i)
        Wait(handles[i], kNoTimeout);
}

void WorkerManager::AssistUntilDone(const uint64_t* list, uint32_t listCount, const uint32_t* handles,
                                    uint32_t count)
{
    while (!AreAllDone(handles, count))
    {
        if (!mThreadSystem->Assist(list, listCount))
            Thread::Pause();
    }
}

void WorkerManager::WaitAndAssist(uint32_t handle)
{
    if (!mThreadSystem)
        return;
    ProfileZone zone;
    ProfileZone::BeginStall(zone, "vel::WorkerManager::WaitAndAssist", __FILE__, __LINE__);
    uint64_t list[1];
    {
        MutexLock lock(mMutex);
        list[0] = handle;
    }
    AssistUntilDone(list, 1, &handle, 1);
}

void WorkerManager::WaitAllAndAssist(const uint32_t* handles, uint32_t count)
{
    if (!mThreadSystem)
        return;
    ProfileZone zone;
    ProfileZone::BeginStall(zone, "vel::WorkerManager::WaitAllAndAssist", __FILE__, __LINE__);
    std::vector<uint64_t> list;
    {
        MutexLock lock(mMutex);
        for (uint32_t i = 0; i < count; ++i)
            if (handles[i] != 0)
                list.push_back(handles[i]);
    }
    AssistUntilDone(list.data(), static_cast<uint32_t>(list.size()), handles, count);
}

void WorkerManager::WaitIdle()
{
    if (mThreadSystem)
        mThreadSystem->WaitIdle();
}

bool WorkerManager::IsIdle()
{
    return mThreadSystem ? mThreadSystem->IsIdle() : true;
}

}  // namespace vel
