/*
 * Checks that text is interned into a process-wide table and handed back as small ids that can be
 * compared, searched and read as text. The tests go through the static interning and lookup calls,
 * then the comparisons on an id, and finally the table's statistics, dump, intern scopes and
 * shutdown. The table outlives each test, so a test that needs a text to be new uses one that no
 * earlier test interns, and counts are compared with readings taken just before. The test that
 * shuts the table down has to open it again for the tests after it.
 */
#include "Code/Helpers/HashGuid.h"

#include "Platform/Os/LogCapture.h"
#include "Support/AssertRecorder.h"

#include <gtest/gtest.h>
#include <string>

// The process-wide table is shared with every other test of this program, so these tests compare
// ids with each other; exact ids are tested on a table of their own (StringInternTableTest).
namespace vel
{
namespace
{
// Id 0 stands for the empty text in each direction: interning, finding and default construction
// agree on it. Code that holds a default-made id can therefore read it as "" without a check for
// null.
TEST(HashGuidTest, EmptyAndNullTextsAreIdZero)
{
    EXPECT_EQ(HashGuid::Intern("").GetId(), 0u);
    EXPECT_EQ(HashGuid::Intern(nullptr).GetId(), 0u);
    EXPECT_EQ(HashGuid::InternString("").GetId(), 0u);
    EXPECT_EQ(HashGuid::Find("").GetId(), 0u);
    EXPECT_EQ(HashGuid::Find(nullptr).GetId(), 0u);
    EXPECT_TRUE(HashGuid().empty());
    EXPECT_STREQ(HashGuid().c_str(), "");
}

// Equality of ids stands in for equality of texts, so each way of interning the same characters
// must land on the same id, whether through a C string, the constructor or a std::string.
TEST(HashGuidTest, EqualTextsGiveEqualIdsAndTheTextReadsBack)
{
    HashGuid first = HashGuid::Intern("HashGuidTest.Unit");
    HashGuid again = HashGuid::Intern("HashGuidTest.Unit");
    HashGuid other = HashGuid::Intern("HashGuidTest.Obstacle");
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_STREQ(first.c_str(), "HashGuidTest.Unit");
    EXPECT_STREQ(other.c_str(), "HashGuidTest.Obstacle");
    EXPECT_EQ(HashGuid("HashGuidTest.Unit"), first);
    EXPECT_EQ(HashGuid::InternString(std::string("HashGuidTest.Unit")), first);
}

// "HashGuidTest." has 13 characters, so a length of 16 stops right after "abc", and the longer
// texts here must give the id of the short one.
TEST(HashGuidTest, LengthTakesAPrefixAndTheTextEndsAtItsFirstNul)
{
    HashGuid abc = HashGuid::Intern("HashGuidTest.abc");
    EXPECT_EQ(HashGuid::Intern("HashGuidTest.abcdef", 16), abc);
    EXPECT_EQ(HashGuid::InternString(std::string_view("HashGuidTest.abcdef").substr(0, 16)), abc);
    EXPECT_EQ(HashGuid::FindString(std::string_view("HashGuidTest.abcXYZ").substr(0, 16)), abc);
    // The array holds 16 characters, a NUL, "tail" and the closing NUL. The length passed below is
    // 21, yet the text stops at the inner NUL, because a stored text is read back as a C string
    // and could not show what follows.
    const char withNul[] = "HashGuidTest.abc\0tail";
    EXPECT_EQ(HashGuid::Intern(withNul, sizeof(withNul) - 1), abc);
    EXPECT_EQ(HashGuid::InternString(std::string(withNul, sizeof(withNul) - 1)), abc);
    EXPECT_EQ(HashGuid::FindString(std::string_view(withNul, sizeof(withNul) - 1)), abc);
}

TEST(HashGuidTest, EmptyViewsAreNotMeasuredPastTheirEnd)
{
    // The characters after an empty view are not part of it.
    std::string_view none = std::string_view("HashGuidTest.NotMeant").substr(0, 0);
    // A length of 0 must mean no characters, not "measure the text yourself". The view still
    // points at "HashGuidTest.NotMeant", so measuring would intern that text, and the Find below
    // would then return its id.
    EXPECT_TRUE(HashGuid::InternString(none).empty());
    EXPECT_TRUE(HashGuid::FindString(none).empty());
    EXPECT_TRUE(HashGuid::Find("HashGuidTest.NotMeant").empty());
}

// A lookup of an unknown text gives the empty id and leaves both the text count and the byte count
// as they were. Asking about a name therefore uses up no room in the table.
TEST(HashGuidTest, FindNeverInserts)
{
    uint32_t countBefore = 0;
    uint32_t bytesBefore = 0;
    HashGuid::GetInternTableStats(countBefore, bytesBefore);
    EXPECT_TRUE(HashGuid::Find("HashGuidTest.NeverInterned").empty());
    EXPECT_TRUE(HashGuid::FindString("HashGuidTest.NeverInterned").empty());
    uint32_t count = 0;
    uint32_t bytes = 0;
    HashGuid::GetInternTableStats(count, bytes);
    EXPECT_EQ(count, countBefore);
    EXPECT_EQ(bytes, bytesBefore);

    HashGuid interned = HashGuid::Intern("HashGuidTest.FoundLater");
    EXPECT_EQ(HashGuid::Find("HashGuidTest.FoundLater"), interned);
}

// An id is the offset of its text in the buffer. "HashGuidTest.StatsNew" takes 21 characters and a
// NUL, so the bytes grow by 22, and the id plus 22 is the new end. Interning it a second time
// changes neither figure, which is why the count rises by one and not by two.
TEST(HashGuidTest, StatsCountEachNewTextAndItsBytes)
{
    HashGuid::Intern("HashGuidTest.Stats");  // opens the table when this test runs alone
    uint32_t countBefore = 0;
    uint32_t bytesBefore = 0;
    HashGuid::GetInternTableStats(countBefore, bytesBefore);
    HashGuid id = HashGuid::Intern("HashGuidTest.StatsNew");
    HashGuid::Intern("HashGuidTest.StatsNew");
    uint32_t count = 0;
    uint32_t bytes = 0;
    HashGuid::GetInternTableStats(count, bytes);
    EXPECT_EQ(count, countBefore + 1);
    EXPECT_EQ(bytes, bytesBefore + sizeof("HashGuidTest.StatsNew"));
    // Ids are handed out in order: the newest text ends at the bytes used.
    EXPECT_EQ(id.GetId() + sizeof("HashGuidTest.StatsNew"), bytes);
}

// One text held against the interned "Content/Game/Units", with the result expected of each kind
// of comparison. The pointer and the string view variants share a column because they must agree.
struct ComparisonCase
{
    const char* mText;
    bool mEquals;
    bool mEqualsNoCase;
    bool mContains;
};

TEST(HashGuidTest, TextComparisons)
{
    HashGuid id = HashGuid::Intern("Content/Game/Units");
    const ComparisonCase cases[] = {
        {"Content/Game/Units", true, true, true},
        {"content/game/UNITS", false, true, false},
        {"Game", false, false, true},
        {"Content/Game/Units/", false, false, false},
        {"Content/Game/Unit", false, false, true},
        {"", false, false, true},
    };
    for (const ComparisonCase& c : cases)
    {
        SCOPED_TRACE(c.mText);
        EXPECT_EQ(id.Equals(c.mText), c.mEquals);
        EXPECT_EQ(id.EqualsString(c.mText), c.mEquals);
        EXPECT_EQ(id.NotEqualsString(c.mText), !c.mEquals);
        EXPECT_EQ(id.EqualsNoCase(c.mText), c.mEqualsNoCase);
        EXPECT_EQ(id.EqualsNoCaseString(c.mText), c.mEqualsNoCase);
        EXPECT_EQ(id.Contains(c.mText), c.mContains);
        EXPECT_EQ(id.ContainsString(c.mText), c.mContains);
    }
    // Containment between two ids follows the same rules as for plain texts: a text contains
    // itself and the empty text, while the empty text contains no named one.
    EXPECT_TRUE(id.ContainsHashGuid(id));
    EXPECT_TRUE(id.ContainsHashGuid(HashGuid()));
    EXPECT_TRUE(id.ContainsHashGuid(HashGuid::Intern("Game/")));
    EXPECT_FALSE(HashGuid().ContainsHashGuid(id));
    // A view with a NUL inside never equals a text, which cannot hold one.
    EXPECT_FALSE(id.EqualsString(std::string_view("Content/Game/Units\0x", 20)));
    EXPECT_FALSE(id.EqualsNoCaseString(std::string_view("Content/Game/Units\0x", 20)));
}

TEST(HashGuidTest, CaseIsFoldedForAsciiLettersOnly)
{
    // The literal is split because a hex escape takes every hex digit that follows it, and the
    // "be" of "ber" would become part of \x9C. The bytes 0x9C and 0xBC lie 32 apart, like an ASCII
    // letter and its other case, so folding by that bit alone would wrongly match the two umlauts.
    HashGuid id = HashGuid::Intern("\xC3\x9C" "ber_Item");  // "Über_Item" in UTF-8
    EXPECT_TRUE(id.EqualsNoCase("\xC3\x9C" "BER_item"));
    EXPECT_FALSE(id.EqualsNoCase("\xC3\xBC" "ber_Item"));  // "über_Item"
    EXPECT_FALSE(id.EqualsNoCaseString("\xC3\xBC" "ber_Item"));
    EXPECT_FALSE(HashGuid::Intern("a[").EqualsNoCase("A{"));  // '[' and '{' are 32 apart but not letters
}

TEST(HashGuidTest, NullTextsCountAsEmpty)
{
    HashGuid empty;
    HashGuid named = HashGuid::Intern("HashGuidTest.Named");
    EXPECT_TRUE(empty.Equals(nullptr));
    EXPECT_TRUE(empty.EqualsNoCase(nullptr));
    EXPECT_FALSE(named.Equals(nullptr));
    EXPECT_TRUE(named.Contains(nullptr));
}

// A forged id reads as "" but equals nothing, not even the empty text, and contains nothing. Each
// call on it reports exactly once: one for the first IsValid, seven for the calls that follow and
// one for the largest id, nine in all.
TEST(HashGuidTest, AnIdOutsideTheBufferReportsAndReadsAsNothing)
{
    test::AssertRecorder recorder;
    HashGuid forged = HashGuid::FromId(kInternBufferSize);
    EXPECT_FALSE(forged.IsValid());
    // An ASSERT stops the test here when nothing was recorded, before the next lines index the
    // first record.
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "mId >= 0 && mId < kInternBufferSize");
    EXPECT_EQ(recorder.Records()[0].mMessage, "HashGuid out of bounds");

    EXPECT_STREQ(forged.c_str(), "");
    EXPECT_FALSE(forged.Equals(""));
    EXPECT_FALSE(forged.EqualsString(""));
    EXPECT_FALSE(forged.EqualsNoCase(""));
    EXPECT_FALSE(forged.Contains(""));
    EXPECT_FALSE(forged.ContainsHashGuid(HashGuid()));
    EXPECT_FALSE(HashGuid().ContainsHashGuid(forged));
    EXPECT_FALSE(HashGuid::FromId(0xFFFFFFFFu).IsValid());
    EXPECT_EQ(recorder.Count(), 9u);

    // The last byte of the buffer is inside it: no report.
    recorder.Clear();
    EXPECT_TRUE(HashGuid::FromId(kInternBufferSize - 1).IsValid());
    EXPECT_EQ(recorder.Count(), 0u);
}

// Entries are numbered from 0 in the order of interning, and entry 0 is the empty text at id 0.
// The newest text is thus entry count - 1, and the log has one line more than the count because of
// the heading. Nothing may be interned between reading the statistics and the dump.
TEST(HashGuidTest, DumpListsEveryTextUpToTheNewest)
{
    HashGuid newest = HashGuid::Intern("HashGuidTest.DumpNewest");
    uint32_t count = 0;
    uint32_t bytes = 0;
    HashGuid::GetInternTableStats(count, bytes);
    LogCapture capture;
    DumpStringInternTable();
    EXPECT_TRUE(capture.Contains("DumpStringInternTable() " + std::to_string(count) + " / 262144:"));
    EXPECT_TRUE(capture.Contains("0 0 ''\n"));
    EXPECT_TRUE(capture.Contains(std::to_string(count - 1) + " " + std::to_string(newest.GetId()) +
                                 " 'HashGuidTest.DumpNewest'\n"));
    EXPECT_EQ(capture.Lines().size(), count + 1);
}
TEST(HashGuidTest, AnInternScopeBoundsTheNewTextsOfItsThread)
{
    const HashGuid known("ScopeKnownText");
    {
        // Room for two new texts and 1024 bytes. The third new text is refused by the count long
        // before the bytes run out, and a refused text yields the empty id.
        HashGuid::InternScope scope(2, 1024);
        EXPECT_EQ(HashGuid("ScopeKnownText"), known) << "a known text is never counted";
        EXPECT_FALSE(HashGuid("ScopeNewText1").empty());
        EXPECT_FALSE(HashGuid("ScopeNewText2").empty());
        EXPECT_FALSE(scope.IsExceeded());
        EXPECT_TRUE(HashGuid("ScopeNewText3").empty());
        EXPECT_TRUE(HashGuid("ScopeNewText4").empty());
        // A text interned earlier is still found after the limit is reached, since only new texts
        // are held against it.
        EXPECT_EQ(HashGuid("ScopeNewText1").c_str(), std::string("ScopeNewText1"));
        EXPECT_TRUE(scope.IsExceeded());
        EXPECT_FALSE(scope.IsTableFull());
        EXPECT_EQ(scope.GetNewTexts(), 2u);
        // "ScopeNewText1" takes 13 characters and a NUL, so two such texts make 28 bytes. The
        // refused ones add nothing here.
        EXPECT_EQ(scope.GetNewBytes(), 28u);
        EXPECT_EQ(scope.GetRefusedTexts(), 2u);
        {
            // The innermost scope counts; leaving it hands the count back to the outer one.
            HashGuid::InternScope inner(10, 20);
            EXPECT_FALSE(HashGuid("ScopeInner").empty());
            EXPECT_TRUE(HashGuid("ScopeInnerButTooLong").empty()) << "11 + 21 bytes is past 20";
            EXPECT_EQ(inner.GetNewTexts(), 1u);
        }
        // The outer scope is still at its limit of two: the room left in the inner scope did not
        // carry over.
        EXPECT_TRUE(HashGuid("ScopeNewText5").empty());
    }
    // A refusal leaves no trace in the table, so the same text can be interned normally once the
    // scope has ended.
    EXPECT_TRUE(HashGuid::Find("ScopeNewText3").empty());
    EXPECT_FALSE(HashGuid("ScopeNewText3").empty()) << "without a scope nothing is bounded";
}

// A table that is shut down refuses for a reason other than the scope's own limits, so IsTableFull
// is set while IsExceeded stays false. Two refusals leave a single message in the log.
TEST(HashGuidTest, AScopeNotesATableThatRefusesAndHearsItOnce)
{
    HashGuid::ShutdownInternTable();
    LogCapture log;
    bool full = false;
    {
        HashGuid::InternScope scope(100, 4096);
        EXPECT_TRUE(HashGuid("ScopeWhileShut1").empty());
        EXPECT_TRUE(HashGuid("ScopeWhileShut2").empty());
        full = scope.IsTableFull();
        EXPECT_FALSE(scope.IsExceeded());
    }
    // A table that was shut down stays closed until this call; the refused texts above show that
    // interning does not reopen it.
    HashGuid::InitInternTable();
    EXPECT_TRUE(full);
    EXPECT_EQ(log.Count("String intern table is shut down"), 1u);
    EXPECT_FALSE(HashGuid("ScopeWhileShut2").empty());
}

TEST(HashGuidTest, StartsWithComparesTheLeadingBytes)
{
    const HashGuid line = HashGuid::Intern("/VO/Tessaly_0001");
    EXPECT_TRUE(line.StartsWith("/VO/"));
    EXPECT_TRUE(line.StartsWith(""));
    EXPECT_TRUE(line.StartsWith("/VO/Tessaly_0001"));
    // The prefix is one byte longer than the text and agrees with it up to there, so the
    // comparison must also notice where the text ends.
    EXPECT_FALSE(line.StartsWith("/VO/Tessaly_00012"));
    EXPECT_FALSE(line.StartsWith("/vo/"));
    EXPECT_FALSE(HashGuid().StartsWith("/")) << "the empty name starts with nothing but the empty text";
    EXPECT_TRUE(HashGuid().StartsWith(""));
}

}  // namespace
}  // namespace vel
