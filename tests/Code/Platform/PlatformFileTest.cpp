/*
 * Runs PlatformFile's reads, copies and queries on real files in a temp folder, and its path
 * helpers on plain strings. The file tests share a fixture that hooks RecordSleep into the waits
 * between open attempts, so a retry that would take seconds finishes at once. The hook works
 * through file-level variables: it records each slice, and can write a file or raise a quit signal
 * during a chosen one. Tests compare the record with what Slices computes. Because those variables
 * and the hook outlive a test, SetUp resets them and TearDown takes the hook off.
 */
#include "Code/Platform/PlatformFile.h"

#include "Linux/Code/QuitSignals.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Thread.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace vel
{
namespace
{
constexpr uint32_t kDir = 13;
constexpr uint32_t kOtherDir = 14;

std::vector<uint32_t> sSleeps;                     // the slices of the waits, in order
const test::TempDir* sAppearingFileDir = nullptr;  // "late.txt" appears there during the third slice
size_t sQuitOnSleep = 0;                           // a quit signal comes during this slice (1 the first)

void RecordSleep(uint32_t milliseconds)
{
    // Recorded first, so that the size is the number of the current slice, counted from 1. An
    // sQuitOnSleep of 0 therefore never matches.
    sSleeps.push_back(milliseconds);
    if (sAppearingFileDir && sSleeps.size() == 3)
        sAppearingFileDir->Write("late.txt", "late");
    // The raise returns after the signal's handler has run, so the request is already pending when
    // the hook returns to the wait.
    if (sSleeps.size() == sQuitOnSleep)
        std::raise(SIGINT);
}

// The slices whole waits of these lengths are slept in.
std::vector<uint32_t> Slices(std::initializer_list<uint32_t> waits)
{
    std::vector<uint32_t> slices;
    for (uint32_t left : waits)
    {
        // The strict comparison leaves the last slice between 1 and a full slice. With slices of
        // 10 ms, a wait of 20 gives 10, 10 and not 10, 10, 0, and a wait of 5 gives just 5.
        for (; left > Thread::kSleepSliceMs; left -= Thread::kSleepSliceMs)
            slices.push_back(Thread::kSleepSliceMs);
        slices.push_back(left);
    }
    return slices;
}

// Every test runs the real waits between attempts, their slices recorded instead of slept.
class PlatformFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // These variables keep their values from the test before.
        sSleeps.clear();
        sAppearingFileDir = nullptr;
        sQuitOnSleep = 0;
        PlatformFile::SetRetrySleepHook(&RecordSleep);
        FileSystem::SetResourceDirectory(kDir, mDir.Path());
        // This only names the folder. It does not exist until a test writes something into it.
        FileSystem::SetResourceDirectory(kOtherDir, mDir.File("other"));
    }
    void TearDown() override
    {
        // A null hook takes RecordSleep off again, so later tests are not recorded.
        PlatformFile::SetRetrySleepHook(nullptr);
        // Runs after every test, also when no handler was installed or the test has already
        // uninstalled it.
        QuitSignals::Uninstall();
    }

    test::TempDir mDir;
};

TEST_F(PlatformFileTest, ReadAllTextSkipsEachByteOrderMark)
{
    struct Case
    {
        std::string mBytes;
        std::string mText;
    };
    // Strings with null bytes are given a length, since a plain literal would end at the first
    // null. Order matters for the marks: FF FE 00 00 also starts with the UTF-16 mark FF FE, and
    // testing that first would leave two null bytes before "hi". The literal "\xFE\xFF" is kept
    // apart from "ab" because the hex escape would otherwise take the letters as further digits.
    const Case cases[] = {
        {"\xEF\xBB\xBFhello", "hello"},
        {std::string("\xFF\xFE\x00\x00hi", 6), "hi"},       // UTF-32 LE is tested before UTF-16 LE
        {std::string("\x00\x00\xFE\xFFhi", 6), "hi"},
        {std::string("\xFF\xFEh\x00", 4), std::string("h\x00", 2)},
        {"\xFE\xFF" "ab", "ab"},
        {"plain", "plain"},
        {"ab", "ab"},                                        // shorter than a mark
        {"\xEF\xBB", "\xEF\xBB"},                            // a cut-off mark is text
        {"", ""},
    };
    for (const Case& c : cases)
    {
        mDir.Write("bom.txt", c.mBytes);
        EXPECT_EQ(PlatformFile::ReadAllText(kDir, "bom.txt"), c.mText) << "bytes: " << c.mBytes;
    }
}

TEST_F(PlatformFileTest, OnlyReadOnlyOpensSkipTheMark)
{
    mDir.Write("bom.txt", "\xEF\xBB\xBFx");
    FileStream stream;
    ASSERT_TRUE(PlatformFile::Open(kDir, "bom.txt", PlatformFile::kModeReadBinary, stream));
    // The read position is already past the mark's three bytes.
    EXPECT_EQ(stream.Tell(), 3);
    // The stream is still open from the call above, so Open has to take over one in use. With
    // write access the position stays at the start, mark included.
    ASSERT_TRUE(PlatformFile::Open(kDir, "bom.txt", kFileRead | kFileWrite | kFileBinary, stream));
    EXPECT_EQ(stream.Tell(), 0);
    EXPECT_FALSE(PlatformFile::Open(kDir, "missing.txt", PlatformFile::kModeReadBinary, stream));
}

TEST_F(PlatformFileTest, OpenWithRetryGivesUpAfterTenAttempts)
{
    FileStream stream;
    EXPECT_FALSE(PlatformFile::OpenWithRetry(kDir, "missing.txt", PlatformFile::kModeReadBinary, stream));
    // Each wait is twice the one before, and the tenth failure is waited after as well: ten waits,
    // 5 * (2^10 - 1) = 5115 ms in all.
    EXPECT_EQ(sSleeps, Slices({5, 10, 20, 40, 80, 160, 320, 640, 1280, 2560}));
    uint32_t total = 0;
    for (uint32_t sleep : sSleeps)
        total += sleep;
    EXPECT_EQ(total, 5115u);
}

// A quit signal before the first attempt or during a wait: the wait ends with the slice it came
// in, and the attempts stop after the one that follows, however many were left.
TEST_F(PlatformFileTest, AQuitRequestEndsTheRetries)
{
    struct Case
    {
        bool mQuitFirst;
        size_t mQuitOnSleep;
        std::vector<uint32_t> mSleeps;
    };
    // Slices are 10 ms, so the third one is the first half of the 20 ms wait and the fifth is the
    // first quarter of the 40 ms wait. With the quit raised before the first attempt, nothing is
    // slept at all.
    const Case cases[] = {
        {true, 0, {}},
        {false, 1, {5}},
        {false, 3, {5, 10, 10}},              // the 20 ms wait's second slice is not slept
        {false, 5, {5, 10, 10, 10, 10}},      // nor the last three of the 40 ms one
    };
    for (const Case& c : cases)
    {
        sSleeps.clear();
        // Has to come before any raise, because the default action of SIGINT ends the process.
        QuitSignals::Install();
        if (c.mQuitFirst)
            std::raise(SIGINT);
        sQuitOnSleep = c.mQuitOnSleep;
        FileStream stream;
        EXPECT_FALSE(PlatformFile::OpenWithRetry(kDir, "missing.txt", PlatformFile::kModeReadBinary, stream));
        EXPECT_EQ(sSleeps, c.mSleeps) << "quit during slice " << c.mQuitOnSleep;
        // Drops the pending request as well. If it stayed, the next case would end without
        // sleeping.
        QuitSignals::Uninstall();
    }
}

TEST_F(PlatformFileTest, OpenWithRetryFindsAFileThatAppears)
{
    // The third slice is the first half of the 20 ms wait (5, 10, then 10 of 20). The file is
    // there from then on, but it is not looked for until the second half has been slept.
    sAppearingFileDir = &mDir;
    EXPECT_EQ(PlatformFile::ReadAllText(kDir, "late.txt"), "late");
    EXPECT_EQ(sSleeps, Slices({5, 10, 20})) << "the wait it appeared in ran out, the attempt after found it";
}

TEST_F(PlatformFileTest, ReadFailuresAreLoggedAndEmpty)
{
    LogCapture capture;
    EXPECT_EQ(PlatformFile::ReadAllText(kDir, "gone.txt"), "");
    EXPECT_TRUE(capture.Contains("failed to open File :gone.txt"));
    char buffer[8];
    EXPECT_EQ(PlatformFile::ReadIntoBuffer(kDir, "gone.txt", buffer, sizeof(buffer)), 0u);
    // One line from each of the two readers: the final failure is logged, not every attempt.
    EXPECT_EQ(capture.Count("failed to open File :gone.txt"), 2u);
    EXPECT_EQ(PlatformFile::GetFileSize(kDir, "gone.txt"), 0u);
    EXPECT_TRUE(capture.Contains("faied to open File :gone.txt"));
}

TEST_F(PlatformFileTest, ReadIntoBufferCutsAtTheBufferAndSkipsTheMark)
{
    mDir.Write("data.txt", "\xEF\xBB\xBF" "abcdef");
    char buffer[4] = {};
    // A null buffer gives 0 even though the file exists and has content.
    EXPECT_EQ(PlatformFile::ReadIntoBuffer(kDir, "data.txt", nullptr, 4), 0u);
    // The mark takes no room in the buffer, and all four bytes are text. No terminator is added,
    // so the check below passes the length.
    EXPECT_EQ(PlatformFile::ReadIntoBuffer(kDir, "data.txt", buffer, sizeof(buffer)), 4u);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // Neither the null buffer nor the cut text counts as a failed open, so nothing was retried.
    EXPECT_TRUE(sSleeps.empty());
}

TEST_F(PlatformFileTest, ReadLinesSplitsOnBreaks)
{
    struct Case
    {
        std::string mText;
        std::vector<std::string> mLines;
    };
    // The two break characters differ. A '\r' ends a line even when it is empty, so "\r\r" gives
    // two empty lines. A '\n' ends a line only if it has text, so it adds nothing after a '\r' and
    // blank lines between '\n's vanish. Text after the last break is a line too, but a break at
    // the very end does not start another.
    const Case cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\n\nb", {"a", "b"}},
        {"\r\r", {"", ""}},
        {"one", {"one"}},
        {"a\r", {"a"}},
        {"\n\nx\n", {"x"}},
        {"\xEF\xBB\xBF" "first\nsecond\n", {"first", "second"}},
    };
    // Shared by all cases, so text left from a longer file must not show up in the next result.
    char buffer[64];
    for (const Case& c : cases)
    {
        mDir.Write("lines.txt", c.mText);
        EXPECT_EQ(PlatformFile::ReadLines(kDir, "lines.txt", buffer, sizeof(buffer)), c.mLines) << c.mText;
    }
}

TEST_F(PlatformFileTest, ReadLineViewsPointIntoTheBuffer)
{
    // The bytes are a at 0, \r at 1, \n at 2 and 3, bb at 4 and 5, \n at 6, cc at 7. A view is
    // made when a break ends the line, so "cc" gets none, whereas ReadLines also returns unended
    // text.
    mDir.Write("cues.txt", "a\r\n\nbb\ncc");
    char buffer[64];
    std::vector<std::string_view> views = PlatformFile::ReadLineViews(kDir, "cues.txt", buffer, sizeof(buffer));
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0], "a");
    EXPECT_EQ(views[1], "bb");
    // The views are not copies: they hold only as long as the buffer lives and is not refilled.
    // Breaks are overwritten with nulls, so a view's data can also be used as a C string.
    EXPECT_EQ(views[0].data(), buffer);
    EXPECT_EQ(buffer[1], '\0');
    EXPECT_EQ(buffer[2], '\0');
    EXPECT_EQ(views[1].data(), buffer + 4);
}

TEST_F(PlatformFileTest, LineReadersReportMissingAndEmptyFiles)
{
    mDir.Write("empty.txt", "");
    char buffer[16];
    test::AssertRecorder recorder;
    LogCapture capture;
    // An empty file is reported like a missing one, because the assert tests for a text size above
    // zero.
    EXPECT_TRUE(PlatformFile::ReadLines(kDir, "empty.txt", buffer, sizeof(buffer)).empty());
    EXPECT_TRUE(PlatformFile::ReadLineViews(kDir, "missing.txt", buffer, sizeof(buffer)).empty());
    std::vector<test::AssertRecord> records = recorder.Records();
    // Stops the test here if a record is missing, since the lines below index both. They come in
    // call order: ReadLines on the empty file, then ReadLineViews on the missing one.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].mExpression, "textSize && textSize <= size");
    EXPECT_EQ(records[0].mMessage, "empty.txt not found.  Content path is likely not set properly.");
    EXPECT_EQ(records[1].mMessage, "missing.txt not found. Content path is likely not set properly.");
    EXPECT_TRUE(capture.Contains("empty.txt not found.  Content path is likely not set properly."));
}

TEST_F(PlatformFileTest, SizesAndExistence)
{
    // The size is that of the file on disk, 3 bytes of mark and 2 of text, so it can be more than
    // a read returns.
    mDir.Write("five.bin", "\xEF\xBB\xBF" "ab");
    EXPECT_EQ(PlatformFile::GetFileSize(kDir, "five.bin"), 5u);
    EXPECT_TRUE(PlatformFile::FileExists(kDir, "five.bin"));
    // The lookup ignores case.
    EXPECT_TRUE(PlatformFile::FileExists(kDir, "FIVE.BIN"));
    EXPECT_FALSE(PlatformFile::FileExists(kDir, "nothing.bin"));
    mDir.Write("folder/inside.txt", "x");
    // A folder of that name does not count as a file.
    EXPECT_FALSE(PlatformFile::FileExists(kDir, "folder"));
}

TEST_F(PlatformFileTest, CopyFileCopiesBytesExactly)
{
    mDir.Write("source.txt", "\xEF\xBB\xBF" "text");
    // Creates the folder "other", which the copy would not do by itself.
    mDir.Write("other/.keep", "");
    EXPECT_TRUE(PlatformFile::CopyFile(kDir, "source.txt", kOtherDir, "copy.txt", false));
    // The mark is copied with the rest, although the read functions skip it.
    EXPECT_EQ(mDir.Read("other/copy.txt"), "\xEF\xBB\xBF" "text");
}

TEST_F(PlatformFileTest, CopyFileOfAnEmptySourceCreatesAnEmptyTarget)
{
    mDir.Write("empty.txt", "");
    // Zero bytes to copy is a success, and the target must still be created.
    EXPECT_TRUE(PlatformFile::CopyFile(kDir, "empty.txt", kDir, "empty copy.txt", false));
    EXPECT_TRUE(FileSystem::Exists(mDir.File("empty copy.txt")));
    EXPECT_EQ(mDir.Read("empty copy.txt"), "");
}

TEST_F(PlatformFileTest, CopyFileRefusals)
{
    mDir.Write("source.txt", "new");
    mDir.Write("target.txt", "old");
    // With the last argument true, an existing target makes the copy fail and keeps its content.
    EXPECT_FALSE(PlatformFile::CopyFile(kDir, "source.txt", kDir, "target.txt", true));
    EXPECT_EQ(mDir.Read("target.txt"), "old");
    EXPECT_TRUE(PlatformFile::CopyFile(kDir, "source.txt", kDir, "target.txt", false));
    EXPECT_EQ(mDir.Read("target.txt"), "new");
    EXPECT_FALSE(PlatformFile::CopyFile(kDir, "absent.txt", kDir, "x.txt", false));
    // A failed copy leaves no empty target behind.
    EXPECT_FALSE(FileSystem::Exists(mDir.File("x.txt")));
    // The target's folder has to exist already.
    EXPECT_FALSE(PlatformFile::CopyFile(kDir, "source.txt", kDir, "no folder/x.txt", false));
}

TEST_F(PlatformFileTest, CopyFileOntoItselfKeepsTheContent)
{
    mDir.Write("self.txt", "keep me");
    EXPECT_TRUE(PlatformFile::CopyFile(kDir, "self.txt", kDir, "self.txt", false));
    // The content is checked as well as the result: opening the target for writing before the
    // source was read would empty the file.
    EXPECT_EQ(mDir.Read("self.txt"), "keep me");
}

TEST_F(PlatformFileTest, ModifiedTime)
{
    mDir.Write("dated.txt", "x");
    int64_t seconds = 0;
    ASSERT_TRUE(FileSystem::GetModifiedTime(mDir.File("dated.txt"), seconds));
    EXPECT_GT(seconds, 1600000000);
    EXPECT_EQ(PlatformFile::GetModifiedTime(kDir, "dated.txt"), seconds);
    // Zero stands for a file that cannot be found, since this call has no separate success flag.
    EXPECT_EQ(PlatformFile::GetModifiedTime(kDir, "absent.txt"), 0);
}

TEST(PlatformFilePathTest, JoinPathReportsOverlongResults)
{
    EXPECT_EQ(PlatformFile::JoinPath("Content\\Game", "Units.sjson"), "Content/Game/Units.sjson");
    std::string folder(500, 'f');
    test::AssertRecorder recorder;
    // 500 + 1 + 5 = 506 characters, still below the limit.
    EXPECT_EQ(PlatformFile::JoinPath(folder, "short"), folder + "/short");
    EXPECT_EQ(recorder.Count(), 0u);
    // 500 + 1 + 11 = 512 characters, the length the message names. The overlong path is reported,
    // yet returned whole and not cut.
    std::string name(11, 'n');
    EXPECT_EQ(PlatformFile::JoinPath(folder, name), folder + "/" + name);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "maxPathLength < FS_MAX_PATH");
    EXPECT_EQ(recorder.Records()[0].mMessage, "Component path length '512' greater than FS_MAX_PATH");
}

TEST(PlatformFilePathTest, FileNames)
{
    // Either slash ends the folder part, and just the last extension is dropped.
    EXPECT_EQ(PlatformFile::GetFileName("dir\\sub/name.tar.gz"), "name.tar");
    EXPECT_EQ(PlatformFile::GetFileName("name"), "name");
    EXPECT_EQ(PlatformFile::GetFileNameWithExtension("a/b\\c.txt"), "c.txt");
    EXPECT_EQ(PlatformFile::GetFileNameWithExtension("c.txt"), "c.txt");
    // The extension is removed and the last separator becomes a backslash, while earlier ones stay
    // as they are.
    EXPECT_EQ(PlatformFile::NormalizePath("a/b/c.png"), "a/b\\c");
    EXPECT_EQ(PlatformFile::NormalizePath("c.png"), "c");
}

TEST(PlatformFilePathTest, IsFileExtension)
{
    struct Case
    {
        const char* mPath;
        const char* mExtension;
        bool mResult;
    };
    // The extension may be given with or without its dot, and its case must match. An empty one
    // matches a name without a dot: "noext" passes, but "a." does not because the dot is there.
    // Dots before the last slash belong to a folder, so "dir./file" has no extension.
    const Case cases[] = {
        {"a.png", ".png", true},   {"a.png", "png", true},  {"a.PNG", "png", false}, {"a.", "", false},
        {"noext", "", true},       {"noext", "png", false}, {"", "", true},          {"", "png", false},
        {"dir./file", "", true},   {"dir.\\file", "", true}, {"a.png", "", false},  {"a.tar.gz", "gz", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlatformFile::IsFileExtension(c.mPath, c.mExtension), c.mResult) << c.mPath << " " << c.mExtension;
}

TEST(PlatformFilePathTest, CombineAndAbsolute)
{
    // An absolute second path replaces the first one entirely.
    EXPECT_EQ(PlatformFile::CombinePath("dir", "D:\\x"), "D:\\x");
    EXPECT_EQ(PlatformFile::CombinePath("dir/", "f"), "dir/f");
    // A backslash is put between the parts unless the first already ends in a slash, a backslash
    // or a colon.
    EXPECT_EQ(PlatformFile::CombinePath("dir", "f"), "dir\\f");
    EXPECT_EQ(PlatformFile::CombinePath("C:", "f"), "C:f");
    EXPECT_EQ(PlatformFile::CombinePath("dir\\", "f"), "dir\\f");
    EXPECT_EQ(PlatformFile::CombinePath("", "f"), "f");
    EXPECT_EQ(PlatformFile::CombinePath("dir", ""), "dir");
    EXPECT_EQ(PlatformFile::CombinePath("dir", "/abs"), "/abs");
    EXPECT_TRUE(PlatformFile::IsAbsolutePath("/x"));
    EXPECT_TRUE(PlatformFile::IsAbsolutePath("\\x"));
    EXPECT_TRUE(PlatformFile::IsAbsolutePath("c:"));
    EXPECT_FALSE(PlatformFile::IsAbsolutePath("x/y"));
    EXPECT_FALSE(PlatformFile::IsAbsolutePath(""));
}

TEST(PlatformFilePathTest, GetFileNameWithoutExtension)
{
    EXPECT_EQ(PlatformFile::GetFileNameWithoutExtension("dir/x.y.z"), "x.y");
    // A leading dot counts as the start of the extension, so nothing is left of the name.
    EXPECT_EQ(PlatformFile::GetFileNameWithoutExtension("dir/.cfg"), "");
    EXPECT_EQ(PlatformFile::GetFileNameWithoutExtension("a.b/name"), "name");  // the dot is the folder's
    EXPECT_EQ(PlatformFile::GetFileNameWithoutExtension("plain"), "plain");
    EXPECT_EQ(PlatformFile::GetFileNameWithoutExtension("file.txt"), "file");
    EXPECT_EQ(PlatformFile::GetFileNameWithoutExtension("dir/file"), "file");
}

TEST(PlatformFilePathTest, ExtensionsAndDirectories)
{
    EXPECT_EQ(PlatformFile::GetExtension("a.b.c"), "c");
    EXPECT_EQ(PlatformFile::GetExtension("abc"), "");
    // The result is what follows the last forward slash. A backslash is not a separator here, so
    // the path below comes back unchanged.
    EXPECT_EQ(PlatformFile::GetDirectory("Content/Scripts/RoomLogic.lua"), "RoomLogic.lua");
    EXPECT_EQ(PlatformFile::GetDirectory("a\\b.lua"), "a\\b.lua");
    EXPECT_EQ(PlatformFile::StripDirectory("Scripts/Sub/Main.lua"), "Main.lua");
    // The new extension may come with or without its dot, and it replaces the last one only. A
    // name without any gets it appended.
    EXPECT_EQ(PlatformFile::ChangeExtension("a.jpeg", "png"), "a.png");
    EXPECT_EQ(PlatformFile::ChangeExtension("a", ".png"), "a.png");
    EXPECT_EQ(PlatformFile::ChangeExtension("a.png", "png"), "a.png");
    EXPECT_EQ(PlatformFile::ChangeExtension("dir/a.b.jpeg", ".png"), "dir/a.b.png");
}
}  // namespace
}  // namespace vel
