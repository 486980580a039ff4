// Script zones while the script profiler family stands in: the zone keeps the script mask, its
// name reaches the zone recorder and the call is reported with its source position.
#include "Code/Debug/Profiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

std::vector<std::string> sScriptZoneNames;

void RecordScriptZoneName(const char* name)
{
    sScriptZoneNames.emplace_back(name);
}

TEST(ProfileZoneScriptTest, KeepsTheScriptMaskAndReportsTheZone)
{
    std::vector<std::string> calls;
    sProfileScriptZoneCallRecorder = [&calls](const std::string& call) { calls.push_back(call); };
    sScriptZoneNames.clear();
    sProfileZoneRecorder = &RecordScriptZoneName;
    {
        ProfileZone zone;
        EXPECT_EQ(&ProfileZone::BeginScript(zone, "SpawnThing", "Room.lua", 12), &zone);
        EXPECT_EQ(zone.GetZoneMask(), ProfileZone::kScriptZoneMask);
    }
    sProfileZoneRecorder = nullptr;
    sProfileScriptZoneCallRecorder = nullptr;
    EXPECT_EQ(sScriptZoneNames, std::vector<std::string>{"SpawnThing"});
    EXPECT_EQ(calls, std::vector<std::string>{"BeginScript SpawnThing Room.lua:12"});
}

}  // namespace
}  // namespace vel
