// The shipped-content check: "checksums.txt" lines against the files' XXH64 hashes.
#include "Code/Platform/ContentChecksums.h"

#include "Platform/Os/FileSystem.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/TempDir.h"

#include <cinttypes>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <xxhash.h>

namespace vel
{
namespace
{
// SetUp binds this directory slot to the test's own temp folder, so the list and the files it
// names are both looked up there.
constexpr uint32_t kChecksumDir = 14;

// A checksum line in the form xxhsum writes: hash digits, two spaces, the path.
std::string Line(const std::string& content, const std::string& path)
{
    // Sixteen hex digits and the terminating null.
    char digits[17];
    // Zero padding keeps the hash at 16 digits, so the path starts at index 18 whatever the value
    // is.
    snprintf(digits, sizeof(digits), "%016" PRIx64, static_cast<uint64_t>(XXH64(content.data(), content.size(), 0)));
    return std::string(digits) + "  " + path + "\n";
}

class ContentChecksumsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        FileSystem::SetResourceDirectory(kChecksumDir, mDir.Path());
        mDir.Write("Main.lua", "print('hello')\n");
        mDir.Write("Sub/Room.lua", "return {}\n");
        mDir.Write("Empty.lua", "");
    }

    test::TempDir mDir;
};

TEST_F(ContentChecksumsTest, HexDigits)
{
    EXPECT_EQ(HexDigitValue('0'), 0);
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    EXPECT_EQ(HexDigitValue('g'), -1);
    EXPECT_EQ(HexDigitValue(' '), -1);

    uint8_t bytes[4] = {};
    // Each pair of digits makes one byte, the first pair going to bytes[0]: "De" gives 0xDE. Both
    // letter cases are accepted.
    ASSERT_TRUE(ParseHexBytes(bytes, 4, "DeadBEEF"));
    EXPECT_EQ(bytes[0], 0xDE);
    EXPECT_EQ(bytes[3], 0xEF);
    // One bad digit fails the whole parse, even as the last of eight.
    EXPECT_FALSE(ParseHexBytes(bytes, 4, "DeadBEEX"));
}

TEST_F(ContentChecksumsTest, MissingOrEmptyListGivesTheDefault)
{
    // With no list to check, the result is simply the second argument, and the log names the list.
    LogCapture capture;
    EXPECT_FALSE(IsContentFolderModified(kChecksumDir, false));
    EXPECT_TRUE(IsContentFolderModified(kChecksumDir, true));
    EXPECT_TRUE(capture.Contains("checksums.txt"));
    mDir.Write("checksums.txt", "");
    EXPECT_TRUE(IsContentFolderModified(kChecksumDir, true));
}

TEST_F(ContentChecksumsTest, MatchingListIsNotModified)
{
    // The empty file's hash is the library's published value, written most significant byte first.
    mDir.Write("checksums.txt", "ef46db3751d8e999  Empty.lua\n" + Line("print('hello')\n", "Main.lua") +
                                    Line("return {}\n", "Sub\\Room.lua"));
    // The default passed below is true, so a result of false can come only from having checked the
    // lines. The backslash in the list's second path still has to find the file written as
    // Sub/Room.lua.
    LogCapture capture;
    EXPECT_FALSE(IsContentFolderModified(kChecksumDir, true));
    EXPECT_FALSE(capture.Contains("mismatched"));
    EXPECT_FALSE(capture.Contains("Could not open"));
}

TEST_F(ContentChecksumsTest, FirstMismatchIsLoggedAndEndsTheCheck)
{
    // The second and third lines carry hashes of other contents, so both would mismatch. With
    // Empty.lua absent from the log, the check must have stopped at Sub/Room.lua.
    mDir.Write("checksums.txt", Line("print('hello')\n", "Main.lua") + Line("changed", "Sub/Room.lua") +
                                    Line("changed too", "Empty.lua"));
    LogCapture capture;
    EXPECT_TRUE(IsContentFolderModified(kChecksumDir, false));
    EXPECT_EQ(capture.Count("mismatched file Sub/Room.lua"), 1u);
    EXPECT_FALSE(capture.Contains("Empty.lua"));
}

TEST_F(ContentChecksumsTest, UpperCaseDigitsAndSkippedLines)
{
    std::string upper = Line("print('hello')\n", "Main.lua");
    // Covers the 16 digits and leaves the path in its own case.
    for (size_t i = 0; i < 16; ++i)
        upper[i] = static_cast<char>(toupper(upper[i]));
    // The first four lines each break the form: no digits, no spaces after the hash, a 'g' among
    // the digits, too few digits. Had the second been taken for an entry, its hash would not match
    // Main.lua and the result would be true.
    mDir.Write("checksums.txt", "# a comment without the form\r\n"
                                "0123456789abcdefMain.lua\n"
                                "0123456789abcdeg  Main.lua\n"
                                "short Main.lua\n" +
                                    upper);
    EXPECT_FALSE(IsContentFolderModified(kChecksumDir, true));
}

TEST_F(ContentChecksumsTest, MissingListedFileIsNotAModification)
{
    // The absent file is logged and passed over. The line after it is still checked, which is why
    // the default of true does not come back.
    mDir.Write("checksums.txt", Line("gone", "Gone.lua") + Line("print('hello')\n", "Main.lua"));
    LogCapture capture;
    EXPECT_FALSE(IsContentFolderModified(kChecksumDir, true));
    EXPECT_TRUE(capture.Contains("Could not open file: Gone.lua"));
}

TEST_F(ContentChecksumsTest, ListSizeLimit)
{
    // Padding lines that are not checksum lines, then one real line: exactly the block's size is
    // accepted, one byte more is reported.
    std::string line = Line("print('hello')\n", "Main.lua");
    // One byte is left for the newline, so padding, newline and line add up to exactly
    // kChecksumBlockSize.
    std::string padding(kChecksumBlockSize - line.size() - 1, 'x');
    mDir.Write("checksums.txt", padding + "\n" + line);
    EXPECT_FALSE(IsContentFolderModified(kChecksumDir, true));

    mDir.Write("checksums.txt", padding + "x\n" + line);
    test::AssertRecorder recorder;
    // The result does not matter here, just the assert it sets off.
    IsContentFolderModified(kChecksumDir, true);
    EXPECT_TRUE(recorder.Saw("blockSize >= (size_t)checksumFileSize"));
}
}  // namespace
}  // namespace vel
