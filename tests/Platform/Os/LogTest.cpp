#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Thread.h"
#include "Support/Pattern.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace vel
{
namespace
{
class LogTest : public testing::Test
{
protected:
    void SetUp() override { mSavedFlags = Log::GetPrefixFlags(); }
    void TearDown() override { Log::SetPrefixFlags(mSavedFlags); }
    uint32_t mSavedFlags = 0;
};

TEST_F(LogTest, LineCarriesEveryEnabledPrefix)
{
    LogCapture capture;
    Log::SetPrefixFlags(kLogPrefixAll);
    Log::Write(kLogWarning, "/a/very/long/path/to/the/source/File.cpp", 42, "value %d", 7);
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    // Time stamp, thread name padded to 16, the last 22 characters of the path, line, tag.
    const test::Pattern expected(
        R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d \[MainThread      \] to/the/source/File.cpp:42    WARN\| value 7\n$)");
    EXPECT_TRUE(expected.Matches(lines[0])) << lines[0];
}

TEST_F(LogTest, LevelTagsAndPrefixSelection)
{
    LogCapture capture;
    Log::SetPrefixFlags(kLogPrefixLevel);
    Log::Write(kLogDebug, "f.cpp", 1, "d");
    Log::Write(kLogInfo, "f.cpp", 1, "i");
    Log::Write(kLogWarning, "f.cpp", 1, "w");
    Log::Write(kLogError, "f.cpp", 1, "e");
    Log::WriteRaw(kLogInfo, "raw %s\n", "line");
    std::vector<std::string> expected = {" DBG| d\n", "INFO| i\n", "WARN| w\n", " ERR| e\n", "raw line\n"};
    EXPECT_EQ(capture.Lines(), expected);
}

TEST_F(LogTest, OverlongLineIsCutAtTheBufferEnd)
{
    LogCapture capture;
    Log::SetPrefixFlags(0);
    std::string longText(3000, 'x');
    Log::Write(kLogInfo, "f.cpp", 1, "%s", longText.c_str());
    auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].size(), kLogLineBufferSize - 1);
    EXPECT_EQ(lines[0].back(), '\n');
}

TEST_F(LogTest, CaptureFiltersLevelsAndFileSinkReceivesLines)
{
    test::TempDir dir;
    std::string path = dir.File("out.log");
    ASSERT_TRUE(Log::Init(path.c_str(), 0));
    {
        LogCapture errorsOnly(kLogError);
        VEL_LOG(kLogInfo, "not captured");
        VEL_LOG(kLogError, "captured");
        EXPECT_FALSE(errorsOnly.Contains("not captured"));
        EXPECT_EQ(errorsOnly.Count("captured"), 1u);
    }
    Log::Shutdown();
    EXPECT_EQ(dir.Read("out.log"), "not captured\ncaptured\n");
}

// Every start keeps the logs of the last two runs beside its own (a crashed run's log outlives the
// next starts); the oldest goes, and a start after no log moves nothing.
TEST_F(LogTest, AStartKeepsTheLogsOfTheLastTwoRuns)
{
    test::TempDir dir;
    const std::string path = dir.File("Some Game.log");
    dir.Write("Some Game.2.log", "older");
    EXPECT_TRUE(Log::KeepPreviousLogs(path, 2));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"Some Game.2.log"});
    for (int run = 1; run <= 4; ++run)
    {
        EXPECT_TRUE(Log::KeepPreviousLogs(path, 2));
        ASSERT_TRUE(Log::Init(path.c_str(), 0));
        VEL_LOG(kLogInfo, "run %d", run);
        Log::Shutdown();
    }
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Some Game.1.log", "Some Game.2.log", "Some Game.log"}));
    EXPECT_EQ(dir.Read("Some Game.log"), "run 4\n");
    EXPECT_EQ(dir.Read("Some Game.1.log"), "run 3\n");
    EXPECT_EQ(dir.Read("Some Game.2.log"), "run 2\n");
}

// Where a log cannot be moved aside (a folder stands in its way), the moves stop there and replace
// nothing: the last run's log is kept whole and the new run's lines follow it in the same file.
TEST_F(LogTest, AFailedMoveKeepsTheLastRunsLogAndTheRunAppendsToIt)
{
    const struct
    {
        const char* mWhat;
        const char* mBlocked;  // a folder with a file in it, where a log would move
        std::vector<std::string> mNames;
    } cases[] = {
        {"the last run's log cannot move", "Some Game.1.log", {"Some Game.1.log", "Some Game.2.log", "Some Game.log"}},
        {"the one before cannot move", "Some Game.2.log", {"Some Game.1.log", "Some Game.2.log", "Some Game.log"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mWhat);
        test::TempDir dir;
        const std::string path = dir.File("Some Game.log");
        dir.Write(std::string(c.mBlocked) + "/keep", "in the way");
        for (const char* name : {"Some Game.1.log", "Some Game.2.log"})
            if (std::string(name) != c.mBlocked)
                dir.Write(name, std::string("kept ") + name);
        dir.Write("Some Game.log", "crashed run\n");
        EXPECT_FALSE(Log::KeepPreviousLogs(path, 2));
        ASSERT_TRUE(Log::Init(path.c_str(), 0, true));
        VEL_LOG(kLogInfo, "next run");
        Log::Shutdown();
        EXPECT_EQ(dir.Names(), c.mNames);
        EXPECT_EQ(dir.Read("Some Game.log"), "crashed run\nnext run\n");
        for (const char* name : {"Some Game.1.log", "Some Game.2.log"})
        {
            if (std::string(name) != c.mBlocked)
            {
                EXPECT_EQ(dir.Read(name), std::string("kept ") + name);
            }
        }
    }
}

// On a full disk the log file takes no line: the failure is told once, with the system's reason,
// and the next start keeps the readable logs of the runs before in place of the empty one.
TEST_F(LogTest, AFullDiskIsToldOnceAndTheNextStartKeepsTheReadableLogs)
{
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "this machine has no /dev/full";
    ASSERT_TRUE(Log::Init("/dev/full", 0));
    {
        LogCapture errors(kLogError);
        for (int line = 0; line < 3; ++line)
            VEL_LOG(kLogInfo, "line %d", line);
        EXPECT_EQ(errors.Count("The log file /dev/full cannot be written: No space left on device"), 1u);
    }
    Log::Shutdown();

    test::TempDir dir;
    const std::string path = dir.File("Some Game.log");
    dir.Write("Some Game.2.log", "run 1\n");
    dir.Write("Some Game.1.log", "run 2\n");
    dir.Write("Some Game.log", "");
    EXPECT_TRUE(Log::KeepPreviousLogs(path, 2));
    EXPECT_EQ(dir.Read("Some Game.1.log"), "run 2\n");
    EXPECT_EQ(dir.Read("Some Game.2.log"), "run 1\n");
}

TEST_F(LogTest, ThreadNameIsKeptWholeForTheLog)
{
    std::string seen;
    ThreadDesc desc;
    desc.mName = "JobSystemThread12";
    desc.mArgument = &seen;
    desc.mEntry = [](void* argument) { *static_cast<std::string*>(argument) = Thread::GetCurrentThreadName(); };
    ThreadHandle thread = Thread::Create(desc);
    ASSERT_NE(thread, nullptr);
    Thread::Join(thread);
    EXPECT_EQ(seen, "JobSystemThread12");
}
}  // namespace
}  // namespace vel
