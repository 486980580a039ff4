/*
 * Drives the optional profiler library through a table of entry points. Init loads the table,
 * publishes it in sTelemetryApi and starts a context over the static arena; the capture, tick and
 * shut-down calls then read that pointer afresh. Each also checks the entry it wants, so a missing
 * table or entry skips the work. GetZoneName stands apart and only turns a mask into text.
 */
#include "Code/Debug/Profiler.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Telemetry/TelemetryRuntime.h"

#include <ctime>
#include <string>

namespace vel
{
namespace
{
// The runtime owns the arena's contents for the life of the process.
alignas(16) uint8_t sTelemetryArena[Profiler::kTelemetryArenaSize];

// asctime_r takes no buffer size and writes 26 bytes for a four-digit year, line break and
// terminator included, so the array must not shrink below that.
constexpr size_t kAscTimeBytes = 32;

// "<UserName>_<asctime of UTC now>", asctime's line break included.
std::string BuildInfo()
{
    const time_t now = time(nullptr);
    struct tm utc = {};
    // The _r forms write into these locals, not into the C library's shared static buffers, so a
    // time call on another thread cannot change the stamp.
    gmtime_r(&now, &utc);
    char stamp[kAscTimeBytes] = "";
    asctime_r(&utc, stamp);
    return ConfigOptions::UserName + "_" + stamp;
}
}  // namespace

int32_t Profiler::Init()
{
    TelemetryApi* api = LoadTelemetryRuntime();
    sTelemetryApi.store(api);
    // Also stands when the table is loaded but lacks the initialise entry; as api is not null
    // then, that case is logged as an error with code 3.
    int32_t result = kRuntimeMissing;
    if (api != nullptr)
    {
        if (auto initialize = api->Get<TelemetryInitializeContextFn>(kTelemetryInitializeContext))
            result = initialize(kTelemetryArenaSize, sTelemetryArena);
    }
    // Most runs have no runtime: that is no fault, only the reason captures stay off.
    if (api == nullptr)
        VEL_LOG(kLogInfo, "No profiler runtime is installed: profiler captures are off");
    else if (result != 0)
        VEL_LOG(kLogError, "The profiler runtime could not start (code %d): profiler captures are off", result);
    return result;
}

void Profiler::NameMainThread()
{
    if (const TelemetryApi* api = sTelemetryApi.load())
    {
        if (auto name = api->Get<TelemetryThreadNameFn>(kTelemetryThreadName))
            name(0, 0, "Main");
    }
}

int32_t Profiler::OpenCapture()
{
    std::string target = ConfigOptions::TelemetryServer;
    int32_t connection = kTelemetryConnectNetwork;
    // Only the exact text "file" selects a file capture; any other text goes to the runtime
    // unchanged as the network target.
    if (target == "file")
    {
        target = FileSystem::JoinPath(FileSystem::GetResourceDirectory(kResourceSaveRoot), kCaptureFileName);
        connection = kTelemetryConnectFile;
    }
    const std::string buildInfo = BuildInfo();

    TelemetryApi* api = sTelemetryApi.load();
    int32_t result = kRuntimeMissing;
    if (api != nullptr)
    {
        VEL_LOG(kLogInfo, "Opening a profiler capture to %s", target.c_str());
        if (auto open = api->Get<TelemetryOpenFn>(kTelemetryOpen))
            result = open(0, kApplicationName, buildInfo.c_str(), target.c_str(), connection, kTelemetryPort,
                          kTelemetryOpenFlags, kTelemetryWaitForever);
        // The table keeps the raw code and a flag: result 0 gives mIsOpen 1, result 3 gives 0.
        api->mOpenResult = result;
        api->mIsOpen = result == 0 ? 1 : 0;
    }
    // A null api leaves result at kRuntimeMissing, which is not 0, so this return also guards the
    // uses of api below.
    if (result != 0)
    {
        VEL_LOG(kLogError, "tmOpen::%d", result);
        return result;
    }
    // The three settings that follow are optional: an entry the table lacks is skipped and the
    // open still counts as a success.
    if (auto mask = api->Get<TelemetrySetCaptureMaskFn>(kTelemetrySetCaptureMask))
        mask(0);
    if (auto tracing = api->Get<TelemetryStartEventTracingFn>(kTelemetryStartEventTracing))
        tracing(0, 0, 0);
    if (auto sampling = api->Get<TelemetrySetSamplingIntervalFn>(kTelemetrySetSamplingInterval))
        sampling(kTelemetrySamplingMicroseconds);
    return result;
}

void Profiler::CloseCapture()
{
    if (const TelemetryApi* api = sTelemetryApi.load())
    {
        if (auto close = api->Get<TelemetryContextFn>(kTelemetryClose))
            close(0);
    }
}

void Profiler::Shutdown()
{
    if (const TelemetryApi* api = sTelemetryApi.load())
    {
        if (auto release = api->Get<TelemetryShutdownContextFn>(kTelemetryShutdownContext))
            release();
    }
}

void Profiler::Tick()
{
    // Without a capture, a frame costs one relaxed load. The table pointer is loaded with acquire,
    // so the render thread sees the contents written before it was published.
    if ((sProfilerMask.load(std::memory_order_relaxed) & ProfileZone::kCaptureBit) == 0)
        return;
    if (const TelemetryApi* api = sTelemetryApi.load(std::memory_order_acquire))
    {
        if (auto tick = api->Get<TelemetryContextFn>(kTelemetryTick))
            tick(0);
    }
}

const char* Profiler::GetZoneName(uint32_t category)
{
    // The match is on the whole value, not on single bits: 8 gives "PROFILE_SCRIPT", but 24 (8 and
    // 16 together) lands in the default.
    switch (category)
    {
    case ProfileZone::kHeavyZoneMask:
        return "PROFILE_HEAVY";
    case ProfileZone::kRenderZoneMask:
        return "PROFILE_RENDER";
    case ProfileZone::kScriptZoneMask:
        return "PROFILE_SCRIPT";
    case ProfileZone::kAudioZoneMask:
        return "PROFILE_AUDIO";
    default:
        VEL_REPORT("false", nullptr);
        return "";
    }
}

}  // namespace vel
