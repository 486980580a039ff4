#include "Code/Platform/PlatformService.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/JobSystem.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"

namespace vel
{
namespace
{
constexpr uint64_t kNoAffinity = ~0ull;
// The thread system raises only priorities above 0.9: the schedulers run at normal priority.
constexpr float kSchedulerPriority = -1.0f;
// The job system's queues beyond its workers: the main thread and the render thread.
constexpr uint32_t kRegisteredThreads = 2;

bool sRunning = false;
}  // namespace

WorkerManager LoadTaskScheduler;
WorkerManager RenderTaskScheduler;
WorkerManager BinkPreloadTaskScheduler;

void PlatformService::Initialize()
{
    if (sRunning)
        return;
    sRunning = true;
    uint32_t processors = GetProcessorCount();
    VEL_LOG(kLogInfo, "Processor Count : %d", static_cast<int32_t>(processors));
    RenderTaskScheduler.Initialize(1, kNoAffinity, "RenderTaskScheduler", false, kSchedulerPriority);
    LoadTaskScheduler.Initialize(2, kNoAffinity, "LoadTaskScheduler", true, kSchedulerPriority);
    BinkPreloadTaskScheduler.Initialize(2, kNoAffinity, "BinkPreloadTaskScheduler", true, kSchedulerPriority);
    uint32_t workers = GetJobWorkerCount(ConfigOptions::MaxWorkerThreads, processors);
    JobSystem::Initialize(workers, workers + kRegisteredThreads);
}

void PlatformService::CleanUp()
{
    if (!sRunning)
        return;
    sRunning = false;
    StopLoadingThreads();
    RenderTaskScheduler.Shutdown();
    JobSystem::Cleanup();
}

void PlatformService::StopLoadingThreads()
{
    // Stopping a scheduler drops what has not started; on the loading scheduler that can be a save.
    LoadTaskScheduler.WaitIdle();
    LoadTaskScheduler.Shutdown();
    BinkPreloadTaskScheduler.WaitIdle();
    BinkPreloadTaskScheduler.Shutdown();
}

std::string PlatformService::GetUserDataPath()
{
    std::string path = FileSystem::GetResourceDirectory(kUserDataResourceDirectory);
    if (path.empty())
    {
        VEL_LOG(kLogError, "Resource directory %u has no folder", kUserDataResourceDirectory);
        VEL_ASSERT_FAIL_MSG("Resource directory %u has no folder", kUserDataResourceDirectory);
    }
    return path;
}

uint32_t PlatformService::GetJobWorkerCount(int32_t maxWorkerThreads, uint32_t processorCount)
{
    int64_t available = static_cast<int64_t>(processorCount) - 1;
    int64_t workers = maxWorkerThreads < available ? maxWorkerThreads : available;
    return workers > 0 ? static_cast<uint32_t>(workers) : 0;
}

}  // namespace vel
