// The version-control commands against a client of the tests' own on PATH.
#include "Code/Helpers/Perforce.h"

#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"
#include "Support/FakeP4.h"
#include "Support/ScopedEnv.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vel
{
namespace
{

// GoogleTest builds a new fixture for each test, so the answers and recorded calls held in mP4
// belong to one test and do not carry over to the next.
class PerforceTest : public testing::Test
{
protected:
    // Runs one command whose client prints `answer` into a buffer of `size` bytes.
    std::pair<uint32_t, std::string> Run(const std::string& answer, uint32_t size)
    {
        mP4.Answer("", answer);
        // The buffer starts full of 'x', so the string built from it below ends in the right place
        // only if the command writes its own terminator. A missing one would show up as trailing
        // 'x' characters.
        std::vector<char> buffer(size, 'x');
        const char* const arguments[] = {"info"};
        const uint32_t read = RunP4Command(arguments, 1, buffer.data(), size);
        return {read, std::string(buffer.data())};
    }

    test::FakeP4 mP4;
};

TEST_F(PerforceTest, OutputIsCutToTheBufferAndLosesItsTrailingLineEnds)
{
    // The returned count covers the bytes read, before the line end is trimmed: "abcde" plus
    // "\r\n" is 7, while the text left in the buffer has 5.
    EXPECT_EQ(Run("abcde\r\n", 64), std::make_pair(7u, std::string("abcde")));
    EXPECT_EQ(Run("\n", 64), std::make_pair(1u, std::string("\n"))) << "the first byte is never removed";
    // One byte of the 16 is kept for the terminator, so 15 of the 100 bytes arrive and the rest
    // are dropped.
    EXPECT_EQ(Run(std::string(100, 'a'), 16), std::make_pair(15u, std::string(15, 'a')));
    EXPECT_EQ(Run("", 16), std::make_pair(0u, std::string()));
}

TEST_F(PerforceTest, EachArgumentReachesTheClientWholeAndUnread)
{
    mP4.Answer("", "ok\n");
    // Quotes, blanks and shell marks stay inside their argument: no shell reads them.
    const char* const arguments[] = {"-zTag", "-F", "%user%", "info", "a b", "\"q\"", "$(false);`x`", "*"};
    char output[16] = {};
    // The count passed must match the array's eight entries. The 3 returned is "ok" and its line
    // end.
    EXPECT_EQ(RunP4Command(arguments, 8, output, sizeof(output)), 3u);
    // One recorded call with eight elements shows that nothing was split at a blank, expanded or
    // joined on the way.
    EXPECT_EQ(mP4.Calls(), (std::vector<std::vector<std::string>>{
                               {"-zTag", "-F", "%user%", "info", "a b", "\"q\"", "$(false);`x`", "*"}}));
}

TEST_F(PerforceTest, TheUserAndTheClientAreAskedInSeparateWordsAndLogged)
{
    // Both queries run the info command and differ in the format argument, so this one answer
    // serves the two of them. That is why the client name below is logged as "alice" too.
    mP4.Answer("info", "alice\r\n");
    LogCapture log;
    char user[64] = {};
    GetThisP4User(user, sizeof(user));
    char client[64] = {};
    GetThisP4Client(client, sizeof(client));
    EXPECT_STREQ(user, "alice");
    // The calls are compared as a whole list, which also fixes their order and shows that each
    // query starts the client once.
    EXPECT_EQ(mP4.Calls(), (std::vector<std::vector<std::string>>{{"-zTag", "-F", "%user%", "info"},
                                                                  {"-zTag", "-F", "%client%", "info"}}));
    EXPECT_TRUE(log.Contains("vel::GetThisP4User: alice"));
    EXPECT_TRUE(log.Contains("vel::GetThisP4Client: alice"));
}

TEST_F(PerforceTest, AnEmptyAnswerIsNotLogged)
{
    LogCapture log;
    char user[64] = {};
    GetThisP4User(user, sizeof(user));
    EXPECT_STREQ(user, "");
    EXPECT_FALSE(log.Contains("GetThisP4User"));
}

TEST_F(PerforceTest, AClientThatDoesNotEndIsStoppedWithWhatItPrinted)
{
    // The script prints its answer, then waits far longer than the command may take.
    test::TempDir folder;
    // PATH will hold nothing but this folder, so sleep is named by its full path. With exec the
    // sleep takes over the shell's process, so stopping that process ends the wait as well and
    // leaves no child behind to hold the output open.
    folder.Write("p4", "#!/bin/sh\nprintf 'partial\\n'\nexec /bin/sleep 600\n");
    std::filesystem::permissions(folder.File("p4"), std::filesystem::perms::owner_all);
    // Set after the fixture has put its own client on PATH, so this script is the one found.
    test::ScopedEnv path("PATH", folder.Path().c_str());
    const char* const arguments[] = {"sync"};
    char output[32] = {};
    // The last argument is the time limit. Output printed before the stop is kept and counted:
    // "partial" and its line end make 8 bytes, and the trimming still applies.
    EXPECT_EQ(RunP4CommandFor(arguments, 1, output, sizeof(output), 200), 8u);
    EXPECT_STREQ(output, "partial");
}

// Stands outside the fixture, because the fixture's member would provide a client and this test
// needs a PATH without one.
TEST(PerforceMissingClientTest, WithoutTheClientInstalledAQueryAnswersNothingAndLogsNoError)
{
    test::TempDir empty;
    test::ScopedEnv path("PATH", empty.Path().c_str());
    LogCapture log;
    // Old content in the buffer shows that a failed start still empties it, so a caller never
    // reads an earlier answer as a new one.
    char output[16] = "stale";
    const char* const arguments[] = {"info"};
    EXPECT_EQ(RunP4Command(arguments, 1, output, sizeof(output)), 0u);
    // The second call checks that the notice about the missing client is not repeated. The count
    // below is bounded by one instead of fixed at one, so the test also passes when the notice
    // does not appear during this capture.
    EXPECT_EQ(RunP4Command(arguments, 1, output, sizeof(output)), 0u);
    EXPECT_STREQ(output, "");
    EXPECT_FALSE(log.Contains("Could not start"));
    EXPECT_LE(log.Count("is not installed"), 1u);
}

TEST_F(PerforceTest, WithoutATemporaryFileTheArgumentsAreJoinedAndReported)
{
    // A directory that does not exist makes creating the temporary file fail before the client is
    // started, as the empty call list at the end confirms.
    test::ScopedEnv temporary("TMPDIR", "/nonexistent/orvane-temp");
    test::AssertRecorder asserts;
    LogCapture log;
    const char* const arguments[] = {"a", "b"};
    char output[16] = {};
    EXPECT_EQ(RunP4Command(arguments, 2, output, sizeof(output)), 0u);
    // On this path the buffer holds the joined arguments although the return value is 0, so a
    // caller has to go by the count and not by the text.
    EXPECT_STREQ(output, "a b");
    EXPECT_TRUE(log.Contains("Unable to run 'p4 a b'. GetTempPathA or GetTempFileNameA failed, check log"));
    EXPECT_TRUE(asserts.Saw("Unable to run 'p4 a b'. GetTempPathA or GetTempFileNameA failed, check log"));
    EXPECT_TRUE(mP4.Calls().empty());
}

TEST_F(PerforceTest, OnlyPlainNamesAndDatesGoBackIntoCommands)
{
    // The characters refused here include blanks, control characters and the marks @ , # * and %.
    // The length limit lies between 63 and 64, and 63 characters with a terminator fill the
    // 64-byte buffers used above.
    const std::pair<std::string, bool> names[] = {
        {"dev_box-01", true},
        {"bad name", false},
        {"", false},
        {std::string(63, 'c'), true},
        {std::string(64, 'c'), false},
        {"tab\tname", false},
        {"at@now", false},
        {"a,b", false},
        {"hash#1", false},
        {"star*", false},
        {"pct%x", false},
        {"del\x7f", false},
    };
    for (const auto& [name, usable] : names)
        EXPECT_EQ(IsUsableP4ClientName(name), usable) << name;
    // A date must be ten characters of digits and slashes with month and day padded to two places.
    // Trailing text is refused even when the first ten characters form a valid date.
    const std::pair<const char*, bool> dates[] = {
        {"2026/12/01", true}, {"2026-12-01", false},    {"2026/12/1", false},
        {"", false},          {"2026/12/01,@x", false}, {"abcd/ef/gh", false},
    };
    for (const auto& [date, valid] : dates)
        EXPECT_EQ(IsP4Date(date), valid) << date;
}

}  // namespace
}  // namespace vel
