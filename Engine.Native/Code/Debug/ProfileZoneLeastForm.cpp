// Stand-in of the script zones until the script profiler family is built: a script zone records
// its name and mask like the other zones and reports "BeginScript <name> <file>:<line>".
#include "Code/Debug/Profiler.h"

#include <string>

namespace vel
{

LeastFormCallRecorder sProfileScriptZoneCallRecorder;

ProfileZone& ProfileZone::BeginScript(ProfileZone& zone, const char* name, const char* file, uint32_t line)
{
    Record(zone, name);
    zone.mZoneMask = kScriptZoneMask;
    ReportLeastFormCall(sProfileScriptZoneCallRecorder, "The script profiler zones",
                        std::string("BeginScript ") + (name ? name : "") + " " + (file ? file : "") + ":" +
                            std::to_string(line));
    return zone;
}

}  // namespace vel
