#include "Linux/Code/WindowsService.h"

#include "Code/Debug/DebugKeys.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Thread.h"

#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>
#include <vector>

namespace vel
{
namespace
{
std::string WorkingDirectory()
{
    char buffer[4096];
    return getcwd(buffer, sizeof(buffer)) ? buffer : "";
}

TEST(WindowsServiceTest, GetFullPath)
{
    std::string cwd = WorkingDirectory();
    EXPECT_EQ(GetFullPath("/x/./y/../z/"), "/x/z");
    EXPECT_EQ(GetFullPath("a/../b"), cwd + "/b");
    EXPECT_EQ(GetFullPath("a\\b"), cwd + "/a/b");
    EXPECT_EQ(GetFullPath("/"), "/");
    EXPECT_EQ(GetFullPath(""), "");
    std::string tooLong = "/" + std::string(5000, 'x');
    EXPECT_EQ(GetFullPath(tooLong), tooLong);
}

TEST(WindowsServiceTest, LogLastWin32ErrorNamesTheError)
{
    LogCapture capture;
    errno = ENOENT;
    LogLastWin32Error();
    EXPECT_TRUE(capture.Contains("Win32 GetLastError code: 0x00000002, message: No such file or directory"));
}

// The figures agree with what the process can observe itself: the peak grows when it touches more
// memory and fits in the machine's memory, and it may run on no more processors than there are.
TEST(WindowsServiceTest, SystemFigures)
{
    constexpr size_t kTouchedBytes = 64u << 20;
    const uint64_t peakBefore = GetProcessPeakCommitMB();
    std::vector<char> block(kTouchedBytes, 1);
    const uint64_t peakAfter = GetProcessPeakCommitMB();
    EXPECT_GE(peakAfter, kTouchedBytes >> 20);
    EXPECT_GE(peakAfter, peakBefore);
    EXPECT_GE(GetTotalPhysicalMemory(), peakAfter << 20);
    EXPECT_EQ(block.back(), 1);

    // At least the processors this process may run on.
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    EXPECT_GE(GetProcessorCount(), static_cast<uint32_t>(std::max(1, CPU_COUNT(&allowed))));
}

TEST(WindowsServiceTest, RecordsWindowStoreAndStartTime)
{
    InitWindowsService(nullptr, kLaunchPlatformEpic);
    EXPECT_EQ(GetStoreKind(), kLaunchPlatformEpic);
    EXPECT_EQ(GetServiceWindow(), nullptr);
    float first = GetSecondsSinceStart();
    EXPECT_GE(first, 0.0f);
    EXPECT_LT(first, 1.0f);
    Thread::Sleep(20);
    EXPECT_GE(GetSecondsSinceStart() - first, 0.015f);
    InitWindowsService(nullptr, kLaunchPlatformNone);
}

TEST(WindowsServiceTest, BindsF9ToTheTrimmedLogOnce)
{
    // Started twice in one process, the service keeps its single binding without a report.
    InitWindowsService(nullptr, kLaunchPlatformNone);
    InitWindowsService(nullptr, kLaunchPlatformNone);
    const DebugActionMap& actions = Debug::sKeyActions[DebugKeyModifier::None];
    auto bound = actions.find(9);
    ASSERT_NE(bound, actions.end());
    EXPECT_EQ(bound->second.mName, "Open and Trim DebugLog");
    EXPECT_EQ(bound->second.mSafe, 1);
    EXPECT_EQ(bound->second.mRepeat, 0);
    EXPECT_EQ(bound->second.mFrom, DebugAction::Source::Code);
    Debug::UnregisterDebugKey(DebugKeyModifier::None, 9, DebugAction::Source::Code);
}
}  // namespace
}  // namespace vel
