#pragma once
// Profiler zones: a ProfileZone marks a timed region on the caller's stack and ends it in its
// destructor. Zones reach a profiler runtime only while one is loaded and capturing; none is
// loaded in this build, so a zone only records its mask and costs nothing else.
#include <cstdint>

namespace vel
{

class ProfileZone
{
public:
    ProfileZone() = default;
    ~ProfileZone() { End(*this); }
    ProfileZone(const ProfileZone&) = delete;
    ProfileZone& operator=(const ProfileZone&) = delete;

    // A zone flagged as a stall (a wait). `name` is a constant text.
    static ProfileZone& BeginStall(ProfileZone& zone, const char* name, const char* file, uint32_t line)
    {
        zone.mZoneMask = 1;
        return zone;
    }
    // Leaves the runtime zone when one was entered; without a runtime there is none.
    static void End(ProfileZone& zone) {}

    uint32_t GetZoneMask() const { return mZoneMask; }

private:
    uint32_t mZoneMask = 0;
};

}  // namespace vel
