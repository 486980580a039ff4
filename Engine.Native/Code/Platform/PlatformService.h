#pragma once
// The platform service: the engine's permanent background threads apart from the job system's
// workers, and the save folder root.
//
// Three task schedulers run queued work items on named threads (WorkerManager.h), each given its
// threads by Initialize (at most 16, at most the processor count minus one, at least 1):
// - RenderTaskScheduler, 1 thread: the render thread's loop, submitted once as one long item.
// - LoadTaskScheduler, 2 threads: loads, saves and other long file work, started in submission
//   order, two at a time.
// - BinkPreloadTaskScheduler, 2 threads: started and stopped with the others; movie work goes to
//   the loading scheduler.
// Before Initialize and after CleanUp a scheduler has no threads, and work submitted to it runs at
// once on the calling thread. A full task ring never drops an item either: the item then runs on
// the submitting thread. CleanUp lets every item already queued on the loading scheduler finish
// (saves among them) before it stops the threads.
//
// Initialize also starts the job system with min(MaxWorkerThreads, processors - 1) workers (none
// on one processor) and two more queues, for the main thread and the render thread.
// Initialize and CleanUp: main thread only; a second Initialize before CleanUp, or a CleanUp of a
// stopped service, does nothing.
#include "Code/Helpers/WorkerManager.h"

#include <cstdint>
#include <string>

namespace vel
{

// The resource directory of the save folder root: profiles, settings and saves.
constexpr uint32_t kUserDataResourceDirectory = 26;

// Constructed before the process entry in this order and destroyed after it in the reverse one.
extern WorkerManager LoadTaskScheduler;
extern WorkerManager RenderTaskScheduler;
extern WorkerManager BinkPreloadTaskScheduler;

class PlatformService
{
public:
    static void Initialize();
    static void CleanUp();
    // Lets every queued item of the loading and movie-preload schedulers finish, then ends their
    // threads, so that the GL contexts those threads took go back before the renderer goes. Work
    // submitted to them afterwards runs on the calling thread; CleanUp later stops the rest.
    static void StopLoadingThreads();

    // The folder of kUserDataResourceDirectory; empty, after an error line and an assertion report,
    // when the start-up has not bound it yet.
    static std::string GetUserDataPath();

    // The job system's worker threads for the option and processor count, compared as signed
    // numbers: 0 when there is only one processor.
    static uint32_t GetJobWorkerCount(int32_t maxWorkerThreads, uint32_t processorCount);
};

}  // namespace vel
