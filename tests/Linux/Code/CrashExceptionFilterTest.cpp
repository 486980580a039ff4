// A fault is reported from the crashed thread (text, raw frames, the reporter's dialog, a dump and
// a bug report when asked for) and still ends the process with its signal; the handler's own
// stack is given to the main thread and reports the stack it replaced.
#include "Linux/Code/CrashExceptionFilter.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Linux/Code/BugReportInfo.h"
#include "Linux/Code/CrashReport.h"
#include "Linux/Code/ErrorDialog.h"
#include "Linux/Code/ReporterTestSupport.h"
#include "Platform/Os/FileSystem.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace vel
{
namespace
{
// The folder a crashing child writes into: the parent's, handed down through the environment
// (the child runs the test body again and would otherwise make a folder of its own).
constexpr const char* kCrashFolderVariable = "VEL_CRASH_TEST_FOLDER";

class CrashExceptionFilterDeathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        const char* inherited = getenv(kCrashFolderVariable);
        mFolder = inherited ? inherited : mTemp.Path();
        mFolderEnv.emplace(kCrashFolderVariable, mFolder.c_str());
        mTempEnv.emplace("TMPDIR", mFolder.c_str());
        mRecordPath = mFolder + "/record.txt";
        mRecordEnv.emplace("REPORTIX_RECORD", mRecordPath.c_str());
    }

    // In the child: the fault handlers a sanitizer installed give way to the defaults, so the
    // signal ends the process as it does in the game.
    static void InstallInChild()
    {
        for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
            ::signal(signal, SIG_DFL);
        size_t previousSize = 0;
        SetCrashStackGuarantee(previousSize);
        FileSystem::SetResourceDirectory(kResourceDebug, test::ReporterFolder());
        PrepareCrashReport();
        InstallCrashExceptionFilter();
    }

    std::vector<std::string> Dumps() const
    {
        std::vector<std::string> dumps;
        for (const auto& entry : std::filesystem::directory_iterator(mFolder))
            if (entry.path().filename().string().rfind("OC_", 0) == 0)
                dumps.push_back(entry.path().string());
        return dumps;
    }

    test::TempDir mTemp;
    std::string mFolder;
    std::string mRecordPath;
    std::optional<test::ScopedEnv> mFolderEnv;
    std::optional<test::ScopedEnv> mTempEnv;
    std::optional<test::ScopedEnv> mRecordEnv;
};

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
int Recurse(int depth)
{
    volatile char frame[256];
    frame[0] = static_cast<char>(depth);
    return Recurse(depth + 1) + frame[0];
}
#pragma GCC diagnostic pop

// The fault the handler is tested on: a write to an address no mapping covers. Deliberate, so the
// optimiser's warning about a write through a constant bad pointer is silenced here alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
void WriteToUnmappedAddress()
{
    *reinterpret_cast<volatile int*>(16) = 1;
}
#pragma GCC diagnostic pop

TEST_F(CrashExceptionFilterDeathTest, DialogOnlyWithoutAReportRequest)
{
    test::ScopedEnv exitCode("REPORTIX_EXIT", "0");
    EXPECT_EXIT(
        {
            InstallInChild();
            InstallCrashExceptionFilter();
            raise(SIGILL);
        },
        testing::KilledBySignal(SIGILL), "FATAL EXCEPTION at 0x[0-9a-f]+\r?\nIllegal instruction\r?\nCode: 0x4");
    auto seen = test::ReadReporterRecord(mRecordPath);
    EXPECT_EQ(seen["mode"], "report-assert");
    EXPECT_EQ(seen["StackTrace"].rfind("Exception\r\n\r\nStack Trace:\r\n at 0x", 0), 0u) << seen["StackTrace"];
    EXPECT_TRUE(Dumps().empty());
}

TEST_F(CrashExceptionFilterDeathTest, SegmentationFaultWritesItsTextDumpAndReport)
{
    test::ScopedEnv exitCode("REPORTIX_EXIT", "3");
    EXPECT_EXIT(
        {
            InstallInChild();
            WriteToUnmappedAddress();
        },
        testing::KilledBySignal(SIGSEGV), "Violation when writing address 0x10");
    auto seen = test::ReadReporterRecord(mRecordPath);
    EXPECT_EQ(seen["mode"], "report-bug");
    EXPECT_EQ(seen["IsAssertionFailure"], "1");
    EXPECT_EQ(seen["BasecampProject"], ConfigOptions::AssertContextBasecampProject);
    EXPECT_EQ(seen.count("DefaultAssignee"), 0u);
    EXPECT_EQ(seen["Message"].rfind("FATAL EXCEPTION at 0x", 0), 0u) << seen["Message"];
    const std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(seen["MiniDumpPath"], dumps[0]);
    const std::string dump = ReadWholeFile(dumps[0]);
    EXPECT_NE(dump.find("Violation when writing address 0x10"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Frames:\n"), std::string::npos) << dump;
    // The frames start at the faulting instruction, which the raw symbol lines show by module.
    const std::string instruction = seen["Message"].substr(21, seen["Message"].find('\r') - 21);
    EXPECT_NE(dump.find("Stack Trace:\n at 0x" + std::string(16 - instruction.size(), '0') + instruction),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("test_Linux_Code(+0x"), std::string::npos) << dump;
    EXPECT_NE(dump.find("[0x" + instruction + "]"), std::string::npos) << dump;
}

TEST_F(CrashExceptionFilterDeathTest, StackOverflowWritesNoDump)
{
    test::ScopedEnv exitCode("REPORTIX_EXIT", "3");
    EXPECT_EXIT(
        {
            InstallInChild();
            Recurse(0);
        },
        testing::KilledBySignal(SIGSEGV), "STACK OVERFLOW EXCEPTION");
    auto seen = test::ReadReporterRecord(mRecordPath);
    EXPECT_EQ(seen["mode"], "report-bug");
    EXPECT_EQ(seen["MiniDumpPath"], "");
    EXPECT_TRUE(Dumps().empty());
}

TEST(CrashReportTest, TextsByFault)
{
    struct Case
    {
        CrashSignal mCrash;
        const char* mText;
    };
    const Case cases[] = {
        {{SIGSEGV, SEGV_MAPERR, 0x401000, 0x7ff000, 0x10, true},
         "FATAL EXCEPTION at 0x401000\r\nViolation when writing address 0x10\r\nCode: 0xb"},
        {{SIGSEGV, SEGV_MAPERR, 0x401000, 0x7ff000, 0x10, false},
         "FATAL EXCEPTION at 0x401000\r\nViolation when reading address 0x10\r\nCode: 0xb"},
        {{SIGBUS, BUS_ADRERR, 0x401000, 0x7ff000, 0x20, false},
         "FATAL EXCEPTION at 0x401000\r\nViolation when reading address 0x20\r\nCode: 0x7"},
        {{SIGFPE, FPE_INTDIV, 0x401000, 0x7ff000, 0x401000, false}, "DIVIDE-BY-ZERO EXCEPTION at 0x401000\r\nCode: 0x8"},
        // A fault just below the stack pointer is the stack's guard.
        {{SIGSEGV, SEGV_ACCERR, 0x401000, 0x7ff000, 0x7feff8, true}, "STACK OVERFLOW EXCEPTION"},
        {{SIGILL, ILL_ILLOPN, 0x401000, 0x7ff000, 0, false},
         "FATAL EXCEPTION at 0x401000\r\nIllegal instruction\r\nCode: 0x4"},
    };
    for (const Case& entry : cases)
    {
        BugReportInfo report;
        BuildCrashReport(entry.mCrash, report);
        EXPECT_STREQ(report.Message, entry.mText);
        EXPECT_STREQ(report.AppTitle, "Orvane II");
    }
}

TEST(CrashExceptionFilterTest, StackGuaranteeReportsTheStackItReplaced)
{
    stack_t original = {};
    ASSERT_EQ(sigaltstack(nullptr, &original), 0);

    stack_t none = {};
    none.ss_flags = SS_DISABLE;
    ASSERT_EQ(sigaltstack(&none, nullptr), 0);
    size_t previousSize = 1;
    EXPECT_TRUE(SetCrashStackGuarantee(previousSize));
    EXPECT_EQ(previousSize, 0u);

    stack_t current = {};
    ASSERT_EQ(sigaltstack(nullptr, &current), 0);
    EXPECT_EQ(current.ss_size, kCrashStackSize);
    EXPECT_EQ(current.ss_flags & SS_DISABLE, 0);
    EXPECT_TRUE(SetCrashStackGuarantee(previousSize));
    EXPECT_EQ(previousSize, kCrashStackSize);

    sigaltstack(&original, nullptr);
}

TEST(CrashReportTest, CurrentCallStackNamesTheCaller)
{
    std::vector<std::string> frames;
    GetCurrentCallStack(frames);
    bool found = false;
    for (const std::string& frame : frames)
        found = found || frame.find("CrashReportTest_CurrentCallStackNamesTheCaller_Test::TestBody") != std::string::npos;
    EXPECT_TRUE(found);
}
}  // namespace
}  // namespace vel
