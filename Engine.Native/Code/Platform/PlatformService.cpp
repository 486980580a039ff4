#include "Platform/PlatformService.h"

#include "Platform/Os/FileSystem.h"

namespace vel
{

WorkerManager LoadTaskScheduler;

std::string PlatformService::GetUserDataPath()
{
    return FileSystem::GetResourceDirectory(kUserDataResourceDirectory);
}

}  // namespace vel
