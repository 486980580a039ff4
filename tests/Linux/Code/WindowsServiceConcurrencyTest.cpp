// The trimmed log copy ends by starting the file manager, whose exit a thread collects.
#include "Linux/Code/WindowsService.h"

#include "FakeOpener.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace vel
{
namespace
{
class CopyLogFileAndTrimTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mPreviousLogDirectory = FileSystem::GetResourceDirectory(kLogResourceDirectory);
        FileSystem::SetResourceDirectory(kLogResourceDirectory, mDir.Path());
    }
    void TearDown() override { FileSystem::SetResourceDirectory(kLogResourceDirectory, mPreviousLogDirectory); }

    std::string Trimmed() const { return mDir.Read(kTrimmedLogFileName); }

    test::TempDir mDir;
    test::FakeOpener mOpener;
    std::string mPreviousLogDirectory;
};

TEST_F(CopyLogFileAndTrimTest, KeepsTheTailAfterItsFirstLineBreak)
{
    mDir.Write(kLogFileName, "first line\nsecond\nthird\n");
    CopyLogFileAndTrim();
    EXPECT_EQ(Trimmed(), kTrimmedLogHeader + std::string("second\nthird\n"));
    EXPECT_EQ(mOpener.WaitForLines(1), mDir.Path() + "\n");
}

TEST_F(CopyLogFileAndTrimTest, ALogWithoutLineBreaksIsCopiedWhole)
{
    mDir.Write(kLogFileName, "no breaks at all");
    CopyLogFileAndTrim();
    EXPECT_EQ(Trimmed(), kTrimmedLogHeader + std::string("no breaks at all"));
    mDir.Write(kLogFileName, "only at the end\n");
    CopyLogFileAndTrim();
    EXPECT_EQ(Trimmed(), kTrimmedLogHeader + std::string("only at the end\n"));
}

TEST_F(CopyLogFileAndTrimTest, ReadsAtMostTheLastFourMebibytes)
{
    // Exactly 4 MiB: read from offset 0, so the first break is the one after "a".
    std::string log = "a\n" + std::string(kTrimmedLogTailBytes - 4, 'x') + "\nb";
    ASSERT_EQ(log.size(), kTrimmedLogTailBytes);
    std::string expected = std::string(kTrimmedLogHeader) + log.substr(2);
    mDir.Write(kLogFileName, log);
    CopyLogFileAndTrim();
    EXPECT_TRUE(Trimmed() == expected);

    // One byte more: that first byte, a line break itself, is not read, so the cut is the same.
    mDir.Write(kLogFileName, "\n" + log);
    CopyLogFileAndTrim();
    EXPECT_TRUE(Trimmed() == expected);
}

TEST_F(CopyLogFileAndTrimTest, AMissingLogIsReportedAndTheFolderStillOpens)
{
    test::AssertRecorder recorder;
    LogCapture capture;
    CopyLogFileAndTrim();
    std::string expected = "Error opening file: " + mDir.File(kLogFileName) + " (error: No such file or directory)";
    EXPECT_TRUE(capture.Contains(expected));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "false");
    EXPECT_EQ(recorder.Records()[0].mMessage, expected);
    EXPECT_FALSE(FileSystem::Exists(mDir.File(kTrimmedLogFileName)));
    EXPECT_EQ(mOpener.WaitForLines(1), mDir.Path() + "\n");
}
}  // namespace
}  // namespace vel
