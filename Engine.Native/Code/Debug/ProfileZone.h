#pragma once
// Profiler zones: a ProfileZone marks a timed region on the caller's stack and ends it in its
// destructor. A zone reaches the profiler runtime only while the runtime is loaded, a capture runs
// (bit 0 of sProfilerMask) and the zone's category bit is on; otherwise it costs one load, one AND
// and one compare. End tests the mask again when it runs, so a zone begun before a capture and
// ended during it leaves a zone it never entered, and one begun during a capture and ended after
// it is never left: the runtime copes with both. The zones live apart from the profiler itself
// (Profiler.h) so that the core runtime can mark its waits.
//
// sProfileZoneRecorder is a test seam: while set, every zone that begins passes its name to it, on
// the thread that begins the zone, so a test can read the order of a step's zones. Likewise
// sProfileZoneEndRecorder receives the name of every zone that ends (once per zone, on the thread
// that ends it), so the two together show which zones lie inside which.
#include "Platform/Telemetry/TelemetryApi.h"

#include <atomic>
#include <cstdint>

namespace vel
{

// Bit 0 while a capture runs; the category bits 2 (heavy), 4 (render), 8 (script) and 16 (audio)
// switch zone families on. Written on the main thread, read by zones on every thread.
inline std::atomic<uint32_t> sProfilerMask{0};
// The runtime's table; null while no runtime is loaded (Profiler::Init loads it).
inline std::atomic<TelemetryApi*> sTelemetryApi{nullptr};

using ProfileZoneRecorder = void (*)(const char* name);
inline std::atomic<ProfileZoneRecorder> sProfileZoneRecorder{nullptr};
inline std::atomic<ProfileZoneRecorder> sProfileZoneEndRecorder{nullptr};

// A cell the runtime may keep cached identifiers in: one per Begin variant, shared by all of its
// call sites.
struct alignas(8) ProfileZoneCell
{
    uint8_t mBytes[16];
};

class ProfileZone
{
public:
    static constexpr uint32_t kCaptureBit = 1;
    static constexpr uint32_t kHeavyZoneMask = 2;
    static constexpr uint32_t kRenderZoneMask = 4;
    static constexpr uint32_t kScriptZoneMask = 8;
    static constexpr uint32_t kAudioZoneMask = 16;
    // Zone flags handed to the runtime: a stall (a wait), and the runtime's second marking.
    static constexpr uint32_t kStallFlag = 2;
    static constexpr uint32_t kMarkedFlag = 4;

    ProfileZone() = default;
    ~ProfileZone() { End(*this); }
    ProfileZone(const ProfileZone&) = delete;
    ProfileZone& operator=(const ProfileZone&) = delete;

    // `name` is a constant text in every variant; `file` and `line` are the call site's.
    // The general family.
    static ProfileZone& Begin(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        return Enter(zone, kCaptureBit, 0, kCaptureBit, sBeginCell, name, file, line);
    }
    // A wait.
    static ProfileZone& BeginStall(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        return Enter(zone, kCaptureBit, kStallFlag, kCaptureBit, sStallCell, name, file, line);
    }
    // The render thread's frame.
    static ProfileZone& BeginRender(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        return Enter(zone, kCaptureBit | kRenderZoneMask, 0, kRenderZoneMask, sRenderCell, name, file, line);
    }
    // A script action, named after it, at the script's source position.
    static ProfileZone& BeginScript(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        return Enter(zone, kCaptureBit | kScriptZoneMask, 0, kScriptZoneMask, sScriptCell, name, file, line);
    }
    // The audio manager's work.
    static ProfileZone& BeginAudio(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        return Enter(zone, kCaptureBit | kAudioZoneMask, 0, kAudioZoneMask, sAudioCell, name, file, line);
    }
    // The general family with the second marking.
    static ProfileZone& BeginMarked(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        return Enter(zone, kCaptureBit, kMarkedFlag, kCaptureBit, sMarkedCell, name, file, line);
    }
    // The heavy family, off unless a capture switches it on.
    static ProfileZone& BeginHeavy(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        return Enter(zone, kCaptureBit | kHeavyZoneMask, 0, kHeavyZoneMask, sHeavyCell, name, file, line);
    }
    // The render family with the second marking.
    static ProfileZone& BeginRenderMarked(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        return Enter(zone, kCaptureBit | kRenderZoneMask, kMarkedFlag, kRenderZoneMask, sRenderMarkedCell, name, file,
                     line);
    }
    // Heavy render work: both categories must be on.
    static ProfileZone& BeginHeavyRender(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        return Enter(zone, kCaptureBit | kHeavyZoneMask | kRenderZoneMask, 0, kHeavyZoneMask | kRenderZoneMask,
                     sHeavyRenderCell, name, file, line);
    }

    // Leaves the runtime zone when the zone's categories and the capture bit are on now. A zone that
    // was never begun leaves nothing, and a zone ends once: the destructor's End after an explicit
    // one does nothing.
    static void End(ProfileZone& zone)
    {
        if (zone.mName == nullptr)
            return;
        if (ProfileZoneRecorder recorder = sProfileZoneEndRecorder.load(std::memory_order_acquire))
            recorder(zone.mName);
        zone.mName = nullptr;
        const uint32_t required = zone.mZoneMask | kCaptureBit;
        if ((sProfilerMask.load(std::memory_order_relaxed) & required) != required)
            return;
        if (const TelemetryApi* api = sTelemetryApi.load(std::memory_order_acquire))
        {
            if (auto leave = api->Get<TelemetryContextFn>(kTelemetryLeave))
                leave(0);
        }
    }

    uint32_t GetZoneMask() const { return mZoneMask; }

private:
    static ProfileZone& Enter(ProfileZone& zone, uint32_t required, uint32_t flags, uint32_t stored,
                              ProfileZoneCell& cell, const char* name, const char* file, uint32_t line)
    {
        if (ProfileZoneRecorder recorder = sProfileZoneRecorder.load(std::memory_order_acquire))
            recorder(name);
        zone.mName = name;
        zone.mZoneMask = stored;
        if ((sProfilerMask.load(std::memory_order_relaxed) & required) != required)
            return zone;
        if (const TelemetryApi* api = sTelemetryApi.load(std::memory_order_acquire))
        {
            if (auto enter = api->Get<TelemetryEnterFn>(kTelemetryEnter))
            {
                uint64_t value = 0;
                enter(0, flags, file, &value, line, name, &cell);
            }
        }
        return zone;
    }

    static inline ProfileZoneCell sBeginCell{};
    static inline ProfileZoneCell sStallCell{};
    static inline ProfileZoneCell sRenderCell{};
    static inline ProfileZoneCell sScriptCell{};
    static inline ProfileZoneCell sAudioCell{};
    static inline ProfileZoneCell sMarkedCell{};
    static inline ProfileZoneCell sHeavyCell{};
    static inline ProfileZoneCell sRenderMarkedCell{};
    static inline ProfileZoneCell sHeavyRenderCell{};

    // Set while the zone is begun and not ended.
    const char* mName = nullptr;
    uint32_t mZoneMask = 0;
};

}  // namespace vel
