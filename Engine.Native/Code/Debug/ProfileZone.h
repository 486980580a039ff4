#pragma once
// Profiler zones: a ProfileZone marks a timed region on the caller's stack and ends it in its
// destructor. Zones reach a profiler runtime only while one is loaded and capturing; none is
// loaded in this build, so a zone only records its mask and costs nothing else. The zones live
// apart from the profiler itself (Profiler.h) so that the core runtime can mark its waits.
//
// sProfileZoneRecorder is a test seam: while set, every zone that begins passes its name to it, on
// the thread that begins the zone, so a test can read the order of a step's zones. Likewise
// sProfileZoneEndRecorder receives the name of every zone that ends (once per zone, on the thread
// that ends it), so the two together show which zones lie inside which.
#include <atomic>
#include <cstdint>

namespace vel
{

using ProfileZoneRecorder = void (*)(const char* name);
inline std::atomic<ProfileZoneRecorder> sProfileZoneRecorder{nullptr};
inline std::atomic<ProfileZoneRecorder> sProfileZoneEndRecorder{nullptr};

class ProfileZone
{
public:
    static constexpr uint32_t kScriptZoneMask = 8;
    static constexpr uint32_t kAudioZoneMask = 16;

    ProfileZone() = default;
    ~ProfileZone() { End(*this); }
    ProfileZone(const ProfileZone&) = delete;
    ProfileZone& operator=(const ProfileZone&) = delete;

    // A zone of the general family. `name` is a constant text.
    static ProfileZone& Begin(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        Record(zone, name);
        zone.mZoneMask = 1;
        return zone;
    }
    // A zone flagged as a stall (a wait). `name` is a constant text.
    static ProfileZone& BeginStall(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        Record(zone, name);
        zone.mZoneMask = 1;
        return zone;
    }
    // A zone of the audio family (mask 16). `name` is a constant text.
    static ProfileZone& BeginAudio(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        Record(zone, name);
        zone.mZoneMask = kAudioZoneMask;
        return zone;
    }
    // A zone of the script family (mask 8), named after a script action, at the script's source
    // position. Defined beside the profiler (ProfileZoneLeastForm.cpp), outside the core runtime.
    static ProfileZone& BeginScript(ProfileZone& zone, const char* name, const char* file, uint32_t line);
    // Leaves the runtime zone when one was entered; without a runtime there is none. A zone ends
    // once: the destructor's End after an explicit one does nothing.
    static void End(ProfileZone& zone)
    {
        if (zone.mName == nullptr)
            return;
        if (ProfileZoneRecorder recorder = sProfileZoneEndRecorder.load(std::memory_order_acquire))
            recorder(zone.mName);
        zone.mName = nullptr;
    }

    uint32_t GetZoneMask() const { return mZoneMask; }

private:
    static void Record(ProfileZone& zone, const char* name)
    {
        zone.mName = name;
        if (ProfileZoneRecorder recorder = sProfileZoneRecorder.load(std::memory_order_acquire))
            recorder(name);
    }

    const char* mName = nullptr;
    uint32_t mZoneMask = 0;
};

}  // namespace vel
