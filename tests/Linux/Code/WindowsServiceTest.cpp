#include "Linux/Code/WindowsService.h"

#include "Code/Debug/DebugKeys.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/SystemInfo.h"
#include "Platform/Os/Thread.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <unistd.h>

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

TEST(WindowsServiceTest, SystemFigures)
{
    EXPECT_EQ(GetTotalPhysicalMemory(), SystemInfo::GetTotalPhysicalMemory());
    EXPECT_GT(GetProcessPeakCommitMB(), 0u);
    EXPECT_EQ(GetProcessorCount(), Thread::GetProcessorCount());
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
