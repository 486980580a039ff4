/*
 * Finds the profiler runtime beside the program, opens it and fetches its table, answering null at
 * each step that fails.
 */
#include "Platform/Telemetry/TelemetryRuntime.h"

#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/ProgramPath.h"

#include <dlfcn.h>

namespace vel
{

std::string GetTelemetryRuntimePath()
{
    return FileSystem::JoinPath(ProgramPath::GetProgramFolder(), kTelemetryRuntimeFileName);
}

TelemetryApi* LoadTelemetryRuntime()
{
    const std::string path = GetTelemetryRuntimePath();
    // A missing file returns null silently; the warnings below are for one that exists but cannot
    // be used.
    if (path.empty() || path.front() != '/' || !FileSystem::Exists(path))
        return nullptr;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        VEL_LOG(kLogWarning, "The profiler runtime %s could not be loaded: %s", path.c_str(), dlerror());
        return nullptr;
    }
    auto getApi = reinterpret_cast<TelemetryGetApiFn>(dlsym(library, "tmGetApi"));
    if (getApi == nullptr)
    {
        VEL_LOG(kLogWarning, "The profiler runtime %s has no tmGetApi", path.c_str());
        dlclose(library);
        return nullptr;
    }
    // The handle is not closed here, as that could unmap the table.
    return getApi();
}

}  // namespace vel
