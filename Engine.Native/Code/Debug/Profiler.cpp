#include "Code/Debug/Profiler.h"

#include "Platform/Os/Log.h"

namespace vel
{

int32_t Profiler::Init()
{
    // There is no profiler runtime to load on this platform.
    const int32_t result = kRuntimeMissing;
    VEL_LOG(kLogError, "tmInitializeContext:: %d", result);
    return result;
}

}  // namespace vel
