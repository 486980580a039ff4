/*
 * Checks the path of a failed check from the entry points, macros and AssertOrvane helpers to the
 * installed handler, and the way the handler's answer decides whether the program breaks. The
 * fixture swaps in a handler that stores its arguments in sCalls and answers with sAnswer, so
 * tests set the answer first and read the calls afterwards. The handler is process-wide state and
 * is put back after each fixture test. The last test uses an AssertRecorder instead of the
 * fixture.
 */
#include "Code/Debug/Assert.h"
#include "Code/Debug/AssertOrvane.h"
#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{
struct Call
{
    std::string mExpression;
    // Kept to tell a null message from an empty one. The characters behind it may be overwritten
    // by a later report, which is why the text is copied into mMessageText.
    const char* mMessage;
    std::string mMessageText;
    std::string mFile;
    uint32_t mLine;
    // Held as a bare pointer, which works because the tests pass string literals or null.
    const char* mOwner;
};

// The handler is a plain function with no room for a context argument, so its record and its
// answer live at file scope.
std::vector<Call> sCalls;
bool sAnswer = true;

bool RecordingHandler(const char* expression, const char* message, const char* file, uint32_t line, const char* owner)
{
    // A null message becomes an empty text, since a std::string must not be built from a null
    // pointer.
    sCalls.push_back({expression, message, message ? message : "", file, line, owner});
    return sAnswer;
}

// Installs the recording handler for one test and puts the test programs' handler back after.
class AssertTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the new handler is set, or TearDown would put the recording one back.
        mSaved = GetAssertHandler();
        sCalls.clear();
        sAnswer = true;
        SetAssertHandler(&RecordingHandler);
    }
    void TearDown() override { SetAssertHandler(mSaved); }
    AssertHandler mSaved = nullptr;
};

TEST_F(AssertTest, EntryPointsPassTheirArgumentsInOrder)
{
    // The entry points take file and line first and the owner before the expression, while the
    // handler takes the expression first. Distinct values in each place make a swap visible.
    EXPECT_TRUE(AssertFailed("a.cpp", 10, "x > 0"));
    EXPECT_TRUE(AssertFailedMessage("b.cpp", 20, "y", "unhandled TypeId: %s", "Color"));
    EXPECT_TRUE(AssertFailedOwner("c.cpp", 30, "audio", "z"));
    EXPECT_TRUE(AssertFailedOwnerMessage("d.cpp", 40, "gfx", "w", "%d items", 3));
    ASSERT_EQ(sCalls.size(), 4u);
    EXPECT_EQ(sCalls[0].mExpression, "x > 0");
    EXPECT_EQ(sCalls[0].mMessage, nullptr);
    EXPECT_EQ(sCalls[0].mOwner, nullptr);
    EXPECT_EQ(sCalls[0].mFile, "a.cpp");
    EXPECT_EQ(sCalls[0].mLine, 10u);
    EXPECT_EQ(sCalls[1].mMessageText, "unhandled TypeId: Color");
    EXPECT_EQ(sCalls[1].mOwner, nullptr);
    EXPECT_EQ(sCalls[2].mMessage, nullptr);
    EXPECT_STREQ(sCalls[2].mOwner, "audio");
    EXPECT_EQ(sCalls[3].mMessageText, "3 items");
    EXPECT_STREQ(sCalls[3].mOwner, "gfx");
}

TEST_F(AssertTest, HandlerAnswerIsReturnedAndNullRestoresTheDefault)
{
    sAnswer = false;
    EXPECT_FALSE(AssertFailed("a.cpp", 1, "false"));
    SetAssertHandler(nullptr);
    // Null does not leave the program without a handler; the default one takes over.
    EXPECT_EQ(GetAssertHandler(), &DefaultAssertHandler);
    // sAnswer has no part in this any more: the false now comes from the default handler.
    EXPECT_FALSE(AssertFailed("a.cpp", 1, "false"));
    EXPECT_FALSE(AssertFailedOwnerMessage("a.cpp", 1, "o", "false", "m"));
}

TEST_F(AssertTest, LongMessagesAreDeliveredWholeUpTo1023Characters)
{
    // 1023 characters and the terminator make 1024 bytes, so this is the longest text that arrives
    // whole. The 5000 characters below are cut to the same length, and through the owner entry
    // point, so both are covered.
    std::string exact(1023, 'm');
    AssertFailedMessage("a.cpp", 1, "e", "%s", exact.c_str());
    std::string longer(5000, 'n');
    AssertFailedOwnerMessage("a.cpp", 1, "o", "e", "%s", longer.c_str());
    ASSERT_EQ(sCalls.size(), 2u);
    EXPECT_EQ(sCalls[0].mMessageText, exact);
    EXPECT_EQ(sCalls[1].mMessageText, std::string(1023, 'n'));
}

bool sNestedReportKeptMessage = false;

bool NestingHandler(const char*, const char* message, const char*, uint32_t, const char* owner)
{
    // The owner tells the two levels apart: the outer report has none, the nested one has "inner".
    // Without this test the handler would call itself without end.
    if (!owner)
    {
        std::string before = message;
        AssertFailedOwnerMessage("n.cpp", 2, "inner", "inner", "other text");
        // The pointer still refers to the outer message, so a buffer shared by the two entry
        // points would now read "other text".
        sNestedReportKeptMessage = before == message;
    }
    return true;
}

TEST_F(AssertTest, OwnerEntryPointDoesNotOverwriteTheMessageBeingHandled)
{
    SetAssertHandler(&NestingHandler);
    AssertFailedMessage("a.cpp", 1, "outer", "outer text");
    EXPECT_TRUE(sNestedReportKeptMessage);
}

TEST_F(AssertTest, AssertOrvaneChecksLogAndReport)
{
    LogCapture capture;
    // IsFalse reports when its condition is true. The caller's text arrives as the expression, and
    // the message stays null.
    EXPECT_FALSE(AssertOrvane::IsFalse(false, "Null entity", "ecs"));
    EXPECT_TRUE(sCalls.empty());
    EXPECT_TRUE(capture.Lines().empty());

    EXPECT_TRUE(AssertOrvane::IsFalse(true, "Null entity", "ecs"));
    ASSERT_EQ(sCalls.size(), 1u);
    EXPECT_EQ(sCalls[0].mExpression, "Null entity");
    EXPECT_EQ(sCalls[0].mMessage, nullptr);
    EXPECT_STREQ(sCalls[0].mOwner, "ecs");
    // The file is that of the helper, where the report is made, not that of the caller.
    EXPECT_NE(sCalls[0].mFile.find("AssertOrvane"), std::string::npos);
    EXPECT_TRUE(capture.Contains(" ERR| Null entity"));

    AssertOrvane::IsTrue(true, "fine", "o");
    EXPECT_EQ(sCalls.size(), 1u);
    AssertOrvane::IsTrue(false, "Failed to attach unhandled ex handler", "o");
    EXPECT_EQ(sCalls.size(), 2u);
}

TEST_F(AssertTest, IsInRangeReportsOutsideZeroToCount)
{
    struct Case
    {
        int32_t mIndex;
        int32_t mCount;
        bool mReports;
    };
    // Valid indices run from 0 to count - 1: 4 of 5 passes and 5 of 5 is reported. With a count of
    // 0 not even index 0 is valid.
    const Case cases[] = {{0, 1, false}, {4, 5, false}, {5, 5, true}, {-1, 5, true}, {0, 0, true}};
    for (const Case& c : cases)
    {
        sCalls.clear();
        AssertOrvane::IsInRange(c.mIndex, c.mCount, "owner");
        ASSERT_EQ(sCalls.size(), c.mReports ? 1u : 0u) << c.mIndex << " of " << c.mCount;
        if (c.mReports)
        {
            EXPECT_EQ(sCalls[0].mExpression, "index of out range");
        }
    }
}

TEST_F(AssertTest, ReportMacrosPassTheFixedTextOwnerAndMessage)
{
    int value = 3;
    // This condition holds, so the five macros lead to four calls. In the failing ones the handler
    // gets the text given as second argument, not the source of the condition.
    VEL_CHECK(value == 3, "never reported", nullptr);
    VEL_CHECK(value > 5, "size < maxBytes", nullptr);
    VEL_CHECK(value > 5, "mType == TypeId::LuaTable", "Value", "can't convert %s to LuaTable", "Int32");
    VEL_REPORT("false", nullptr, "%s Double use: %s", "Channel", "slot 4");
    VEL_REPORT_AT("guard.cpp", 77, "false", nullptr);
    ASSERT_EQ(sCalls.size(), 4u);
    EXPECT_EQ(sCalls[0].mExpression, "size < maxBytes");
    EXPECT_EQ(sCalls[0].mMessage, nullptr);
    EXPECT_EQ(sCalls[0].mOwner, nullptr);
    EXPECT_NE(sCalls[0].mFile.find("AssertTest"), std::string::npos);
    EXPECT_EQ(sCalls[1].mExpression, "mType == TypeId::LuaTable");
    EXPECT_EQ(sCalls[1].mMessageText, "can't convert Int32 to LuaTable");
    EXPECT_STREQ(sCalls[1].mOwner, "Value");
    EXPECT_EQ(sCalls[2].mMessageText, "Channel Double use: slot 4");
    EXPECT_EQ(sCalls[2].mOwner, nullptr);
    EXPECT_EQ(sCalls[3].mFile, "guard.cpp");
    EXPECT_EQ(sCalls[3].mLine, 77u);
}

// The same text in every build folder and clone, with or without the compiler cache, so that a
// report names the file a reader finds in the tree.
TEST_F(AssertTest, ReportsNameTheirSourceFromTheSourceRoot)
{
    int value = 3;
    VEL_CHECK(value > 5, "value > 5", nullptr);
    AssertOrvane::IsFalse(true, "Null entity", "ecs");
    ASSERT_EQ(sCalls.size(), 2u);
    EXPECT_EQ(sCalls[0].mFile, "tests/Code/Debug/AssertTest.cpp");
    // A search limited to position 0 is a test for the start of the text; the file extension is
    // left open.
    EXPECT_EQ(sCalls[1].mFile.rfind("Engine.Native/Code/Debug/AssertOrvane", 0), 0u) << sCalls[1].mFile;
}

// A signal handler writes this, and volatile sig_atomic_t is the type the language allows for
// that.
volatile sig_atomic_t sBreaks = 0;

void CountBreak(int)
{
    sBreaks = sBreaks + 1;
}

// A handler answering false makes a report break, except where the call site never breaks.
TEST_F(AssertTest, AFalseAnswerBreaksUnlessTheReportNeverBreaks)
{
    struct sigaction counting = {};
    counting.sa_handler = &CountBreak;
    struct sigaction saved = {};
    // A break raises SIGTRAP, whose default action ends the process; counting the signal instead
    // lets the test go on.
    ASSERT_EQ(sigaction(SIGTRAP, &counting, &saved), 0);
    sBreaks = 0;
    sAnswer = false;
    VEL_CHECK(false, "breaks", nullptr);
    VEL_ASSERT_FAIL_MSG("breaks with %s", "a message");
    VEL_REPORT_NO_BREAK("index != 0", nullptr, "%s Pool overflow, out of items (%lu)", "Channel", 32ul);
    const int breaks = sBreaks;
    // The earlier action is back in place before the expectations run, so a failed one cannot
    // leave the counting handler installed.
    sigaction(SIGTRAP, &saved, nullptr);
    EXPECT_EQ(sCalls.size(), 3u);
    // All three are reported, but VEL_REPORT_NO_BREAK goes on in spite of the false answer, which
    // leaves two breaks.
    EXPECT_EQ(breaks, 2);
}

TEST(AssertMacroTest, MacrosReportOnlyFailedConditions)
{
    test::AssertRecorder recorder;
    int value = 3;
    VEL_ASSERT(value == 3);
    VEL_ASSERT_MSG(value == 4, "value is %d", value);
    VEL_ASSERT_OWNER(value < 0, "owner");
    VEL_ASSERT_FAIL_MSG("HashGuid out of bounds");
    auto records = recorder.Records();
    // The first condition holds and leaves no record. The failing macros pass the source text of
    // their condition, and the one without a condition passes "false".
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].mExpression, "value == 4");
    EXPECT_EQ(records[0].mMessage, "value is 3");
    EXPECT_EQ(records[1].mOwner, "owner");
    EXPECT_EQ(records[2].mExpression, "false");
}
}  // namespace
}  // namespace vel
