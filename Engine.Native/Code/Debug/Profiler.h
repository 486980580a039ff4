#pragma once
// The profiler: its runtime (an optional library, Platform/Telemetry) and its captures. Zones
// (ProfileZone.h) mark the timed regions; sProfilerMask (there) says which reach the runtime.
//
// Three states: no runtime (the table is null: zones, ticks, opens and closes do nothing, and
// opening answers kRuntimeMissing); a runtime without a capture (bit 0 clear: zones and ticks do
// nothing); capturing (bit 0 set: zones whose categories are on reach the runtime, and the render
// thread ticks it once per frame). Whoever starts a capture sets bit 0 right after OpenCapture,
// whatever it answered, and whoever stops one clears bit 0 right before CloseCapture. Main thread,
// but Tick (render thread) and the zones (any thread).
#include "Code/Debug/ProfileZone.h"

#include <cstddef>
#include <cstdint>

namespace vel
{

class Profiler
{
public:
    // The result when no profiler runtime is loaded.
    static constexpr int32_t kRuntimeMissing = 3;
    static constexpr size_t kTelemetryArenaSize = 0x400000;
    static constexpr const char* kApplicationName = "Orvane II";
    static constexpr const char* kCaptureFileName = "capture.tmcap";

    // Loads the runtime when it is present and initialises its context with the arena; 0 on
    // success. A missing runtime counts as kRuntimeMissing, logged as information; a present runtime's
    // failure is logged at error level.
    static int32_t Init();
    // Names the calling thread (the main thread, at start-up) "Main" in the runtime, when loaded.
    static void NameMainThread();
    // Opens a capture to the target of the option TelemetryServer ("file": capture.tmcap in the
    // save root); 0 on success. A failure is logged ("tmOpen::%d") and not retried.
    static int32_t OpenCapture();
    // Closes the capture OpenCapture opened, when the runtime is loaded.
    static void CloseCapture();
    // Releases the runtime's context, when loaded. The shut-down leaves the runtime as it is.
    static void Shutdown();
    // The end of a rendered frame: ticks the runtime while a capture runs (render thread).
    static void Tick();
    // The name of a category bit (2, 4, 8 or 16); any other value is reported and gives "".
    static const char* GetZoneName(uint32_t category);
    static bool IsRuntimeLoaded() { return sTelemetryApi.load() != nullptr; }

    // Puts a table of the test's own in place of the runtime's (null removes it): the one seam
    // through which tests see the calls the profiler and the zones make.
    static void SetApiForTesting(TelemetryApi* api) { sTelemetryApi.store(api); }
};

}  // namespace vel
