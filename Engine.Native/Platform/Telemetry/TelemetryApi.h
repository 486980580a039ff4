#pragma once
// The profiler runtime's table of operations, as its export "tmGetApi" hands it out: pointer-sized
// entries counted from 0, of which the program calls the ones named below, then two 32-bit fields
// the program writes when it opens a capture. The runtime is an optional shared library of its own
// (TelemetryRuntime.h loads it); without it the table pointer stays null and every caller tests it
// first. The runtime owns the thread safety of its calls.
#include <cstdint>

namespace vel
{

// The table's operations, by their entry index.
enum TelemetryEntry : uint32_t
{
    kTelemetryInitializeContext = 3,
    kTelemetryOpen = 4,
    kTelemetryClose = 5,
    kTelemetryShutdownContext = 6,
    kTelemetryTick = 8,
    kTelemetryEnter = 20,
    kTelemetryLeave = 22,
    kTelemetrySetCaptureMask = 30,
    kTelemetryThreadName = 50,
    kTelemetryStartEventTracing = 94,
    kTelemetrySetSamplingInterval = 95,
    kTelemetryEntryCount = 96,
};

// The signatures of the entries above. `context` is always 0: the program keeps one context.
using TelemetryInitializeContextFn = int32_t (*)(uint64_t arenaSize, void* arena);
using TelemetryOpenFn = int32_t (*)(uint64_t context, const char* application, const char* buildInfo,
                                    const char* target, int32_t connection, uint32_t port, uint32_t flags,
                                    int32_t timeoutMs);
using TelemetryContextFn = void (*)(uint64_t context);
using TelemetryShutdownContextFn = void (*)();
using TelemetryEnterFn = void (*)(uint64_t context, uint32_t flags, const char* file, uint64_t* value, uint32_t line,
                                  const char* name, void* cell);
using TelemetrySetCaptureMaskFn = void (*)(uint32_t mask);
using TelemetryThreadNameFn = void (*)(uint64_t context, uint32_t threadId, const char* name);
using TelemetryStartEventTracingFn = void (*)(uint32_t a, uint32_t b, uint32_t c);
using TelemetrySetSamplingIntervalFn = void (*)(uint32_t microseconds);

using TelemetryFunction = void (*)();

struct TelemetryApi
{
    TelemetryFunction mEntries[kTelemetryEntryCount] = {};
    int32_t mIsOpen = 0;
    int32_t mOpenResult = 0;

    // The entry as its own signature; null when the runtime does not fill it.
    template <typename Fn>
    Fn Get(TelemetryEntry entry) const
    {
        return reinterpret_cast<Fn>(mEntries[entry]);
    }
    template <typename Fn>
    void Set(TelemetryEntry entry, Fn function)
    {
        mEntries[entry] = reinterpret_cast<TelemetryFunction>(function);
    }
};

// The runtime's export: the table, or null when it has none to give.
using TelemetryGetApiFn = TelemetryApi* (*)();

// Connection kinds of the open call.
constexpr int32_t kTelemetryConnectNetwork = 0;
constexpr int32_t kTelemetryConnectFile = 2;
constexpr uint32_t kTelemetryPort = 4719;
constexpr uint32_t kTelemetryOpenFlags = 2;
constexpr int32_t kTelemetryWaitForever = -1;
constexpr uint32_t kTelemetrySamplingMicroseconds = 10;

}  // namespace vel
