#pragma once
// The profiler: its capture mask and its runtime. Zones (ProfileZone.h) mark the timed regions.
#include "Code/Debug/LeastForm.h"
#include "Code/Debug/ProfileZone.h"

#include <atomic>
#include <cstdint>

namespace vel
{

// Bit 0 while a capture runs; the category bits 2 (heavy), 4 (render), 8 (script) and 16 (audio)
// switch zone families on. Written on the main thread, read by zones on every thread.
inline std::atomic<uint32_t> sProfilerMask{0};

// Sees the calls of the script zones' stand-in (see Debug/LeastForm.h).
extern LeastFormCallRecorder sProfileScriptZoneCallRecorder;

// The profiler runtime's captures.
class Profiler
{
public:
    // The result when no profiler runtime is loaded.
    static constexpr int32_t kRuntimeMissing = 3;

    // Opens a capture named after the application and the user; 0 on success. No runtime is
    // loaded in this build, so nothing opens and the result is kRuntimeMissing.
    static int32_t OpenCapture() { return kRuntimeMissing; }
    // Closes the capture that OpenCapture opened; without a runtime there is none to close.
    static void CloseCapture() {}

    // Loads the profiler runtime and initialises its context; 0 on success. No runtime exists in
    // this build, so the result is kRuntimeMissing, logged at error level.
    static int32_t Init();
    // True once Init found a runtime; never in this build.
    static bool IsRuntimeLoaded() { return false; }
};

}  // namespace vel
