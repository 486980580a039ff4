#pragma once
// Loading the profiler runtime: an optional shared library beside the program. It is opened by its
// absolute path in the program's own folder, never by a bare name through the library search path,
// so no other folder can put a library in its place.
#include "Platform/Telemetry/TelemetryApi.h"

#include <string>

namespace vel
{

// The runtime's file name in the program's folder.
constexpr const char* kTelemetryRuntimeFileName = "libvel_telemetry.so";

// The absolute path the runtime is loaded from.
std::string GetTelemetryRuntimePath();
// The runtime's table from its export "tmGetApi"; null when the library or the export is missing.
// The library stays loaded until the process ends.
TelemetryApi* LoadTelemetryRuntime();

}  // namespace vel
