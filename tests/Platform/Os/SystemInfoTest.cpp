/*
 * Checks the system's memory figures against /proc/meminfo and a buffer of known size, and the
 * user names for their form.
 */
#include "Platform/Os/SystemInfo.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
// "MemTotal:       24681234 kB" from /proc/meminfo, in bytes.
uint64_t MemTotalFromProc()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kib = 0;
    std::string unit;
    // Takes name, number and unit per line, which holds up to MemTotal, the first line.
    while (in >> key >> kib >> unit)
        if (key == "MemTotal:")
            return kib * 1024;
    return 0;
}

TEST(SystemInfoTest, MemoryFigures)
{
    uint64_t total = SystemInfo::GetTotalPhysicalMemory();
    EXPECT_EQ(total, MemTotalFromProc());
    // Writing ones touches the pages, so the 8 MiB count as resident.
    std::vector<char> touched(8 * 1024 * 1024, 1);
    uint64_t peak = SystemInfo::GetPeakResidentBytes();
    EXPECT_GE(peak, touched.size());
    EXPECT_LT(peak, total);
}

TEST(SystemInfoTest, UserNames)
{
    EXPECT_FALSE(SystemInfo::GetUserLoginName().empty());
    EXPECT_EQ(SystemInfo::GetUserDisplayName().find(','), std::string::npos);
}
}  // namespace
}  // namespace vel
