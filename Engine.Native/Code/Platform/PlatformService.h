#pragma once
// The platform service. Present so far: the loading task scheduler, on which loads, saves and
// other long file work run (it has no threads until the platform service starts it, and until then
// and after it stops, work submitted to it runs at once on the calling thread), and the save
// folder root. The other schedulers and the job system's start come with the application shell.
#include "Helpers/WorkerManager.h"

#include <cstdint>
#include <string>

namespace vel
{

// The resource directory of the save folder root: profiles, settings and saves.
constexpr uint32_t kUserDataResourceDirectory = 26;

extern WorkerManager LoadTaskScheduler;

class PlatformService
{
public:
    // The folder of kUserDataResourceDirectory.
    static std::string GetUserDataPath();
};

}  // namespace vel
