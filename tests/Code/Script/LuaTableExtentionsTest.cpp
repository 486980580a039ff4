/*
 * Checks the helpers that read typed values, lists, colours, enumerations, property maps and
 * nested tables out of Lua tables. Most tests follow one path: a chunk builds a table in the
 * fixture's state, rows of cases name its fields, and the value read is compared along with the
 * asserts the read raised. The rows separate three outcomes, a converted value, a silent fallback
 * and a fallback or partial value with a report. Output containers are filled beforehand in many
 * tests, to show that a read clears them. The last test works on the script host's global state
 * instead and has to open and close it itself.
 */
#include "Code/Script/LuaTableExtentions.h"

#include "Code/DataStructures/ThingEnums.h"
#include "Code/Helpers/Vector3.h"
#include "Code/Script/LuaInterface.h"
#include "Code/Script/ScriptManager.h"

#include "Support/AssertRecorder.h"

#include <clocale>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// One state per test; every test ends with the stack as it began.
class LuaTableExtentionsTest : public testing::Test
{
protected:
    // Tables held by a test body are gone before this runs, so none of them outlives the state
    // closed here.
    void TearDown() override
    {
        EXPECT_EQ(mLua.Top(), 0);
        mLua.Close();
    }

    LuaTable TableFrom(const char* chunk)
    {
        // The chunk has to return a table. ToTable takes a reference of its own, so the table
        // stays usable after its stack slot is popped, but it must be taken before the Pop.
        mLua.Push(mLua.CompileString(chunk, "Test"));
        EXPECT_EQ(mLua.PCall(0, 1), 0);
        LuaTable table = mLua.ToTable(-1);
        mLua.Pop(1);
        return table;
    }

    LuaInterface mLua;
};

// The reports a read made, as "expression|message".
std::vector<std::string> ReportsOf(const test::AssertRecorder& recorder)
{
    // Joining each report into one text lets a test compare the number, order and wording of all
    // reports at once.
    std::vector<std::string> reports;
    for (const test::AssertRecord& record : recorder.Records())
        reports.push_back(record.mExpression + "|" + record.mMessage);
    return reports;
}

constexpr const char* kNumbersChunk = "return { n = 2.5, s = '0.5', partial = '2.5abc', bad = 'abc', empty = '', "
                                      "spaced = ' 7 ', b = true, t = {}, big = '16777217', neg = -7.9, pos = 7.9, "
                                      "c300 = 300, m1 = -1, hex = '0x10', huge = 1e300 }";

TEST_F(LuaTableExtentionsTest, NumbersAndNumberTexts)
{
    const LuaTable table = TableFrom(kNumbersChunk);
    struct Case
    {
        const char* mName;
        float mFloat;
        int32_t mInt;
        const char* mReport;  // the text reported by both reads, or null
    };
    // A text that starts with a number gives that number and reports the rest, so '2.5abc' reads
    // as 2.5. Text without a number gives 0, not the default, and an empty text gives 0 silently.
    // Booleans, tables and absent fields give the default of -1. Integers are cut towards zero, so
    // -7.9 becomes -7. The text 16777217 is 2 to the power 24 plus 1, which a float cannot hold,
    // so both reads give 16777216.
    const Case cases[] = {
        {"n", 2.5f, 2, nullptr},
        {"s", 0.5f, 0, nullptr},
        {"partial", 2.5f, 2, "!( *end )|String \"2.5abc\" Cannot Get Converted to Float"},
        {"bad", 0.0f, 0, "!( *end )|String \"abc\" Cannot Get Converted to Float"},
        {"empty", 0.0f, 0, nullptr},
        {"spaced", 7.0f, 7, "!( *end )|String \" 7 \" Cannot Get Converted to Float"},
        {"b", -1.0f, -1, nullptr},
        {"t", -1.0f, -1, nullptr},
        {"absent", -1.0f, -1, nullptr},
        {"big", 16777216.0f, 16777216, nullptr},
        {"neg", -7.9f, -7, nullptr},
        {"pos", 7.9f, 7, nullptr},
        {"hex", 16.0f, 16, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        test::AssertRecorder recorder;
        EXPECT_EQ(LuaTableExtentions::GetFloat(table, c.mName, -1.0f), c.mFloat);
        EXPECT_EQ(LuaTableExtentions::GetInt(table, c.mName, -1), c.mInt);
        // The float read and the integer read each report, so a faulty text is expected twice.
        std::vector<std::string> expected;
        if (c.mReport != nullptr)
            expected = {c.mReport, c.mReport};
        EXPECT_EQ(ReportsOf(recorder), expected);
    }
    // Only the low eight bits remain: 300 - 256 is 44, and -1 becomes 255.
    EXPECT_EQ(LuaTableExtentions::GetUInt8(table, "c300", 0), 44);
    EXPECT_EQ(LuaTableExtentions::GetUInt8(table, "m1", 0), 255);
    EXPECT_EQ(LuaTableExtentions::GetUInt8(table, "absent", 9), 9);
    // A number far outside the 32-bit range gives INT32_MIN, not the default.
    EXPECT_EQ(LuaTableExtentions::GetInt(table, "huge", 0), INT32_MIN);
    // Reading from an empty table reference is allowed and gives the default.
    EXPECT_EQ(LuaTableExtentions::GetFloat(LuaTable(), "n", 3.0f), 3.0f);
    EXPECT_EQ(LuaTableExtentions::GetInt(LuaTable(), "n", 3), 3);
}

// Number texts read in the "C" form whatever the process locale.
TEST_F(LuaTableExtentionsTest, NumberTextsIgnoreACommaDecimalLocale)
{
    // The table is built before the locale changes, so only the reads run under the comma locale.
    const LuaTable table = TableFrom(kNumbersChunk);
    // The name is copied because later setlocale calls may overwrite the text behind the returned
    // pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
    // A conversion that followed the locale would stop at the point in '0.5' and give 0. The
    // locale belongs to the whole process, so results are only collected here and are compared
    // once it is restored.
    const float text = LuaTableExtentions::GetFloat(table, "s", -1.0f);
    const float number = LuaTableExtentions::GetFloat(table, "n", -1.0f);
    const std::string during = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(text, 0.5f);
    EXPECT_EQ(number, 2.5f);
    EXPECT_EQ(during.rfind("de_DE", 0), 0u);  // the read left the locale alone
}

TEST_F(LuaTableExtentionsTest, BooleansAndBooleanTexts)
{
    const LuaTable table =
        TableFrom("return { yes = true, no = false, t = 'true', f = 'false', caps = 'TRUE', one = 1 }");
    struct Case
    {
        const char* mName;
        bool mDefault;
        bool mExpected;
        bool mReported;
    };
    // For real booleans and for the exact texts 'true' and 'false' the default is the opposite of
    // the expected value, so a fallback cannot pass for a read. 'TRUE' gives false with a report,
    // while the number 1 is not converted and falls back silently.
    const Case cases[] = {
        {"yes", false, true, false},   {"no", true, false, false},   {"t", false, true, false},
        {"f", true, false, false},     {"caps", false, false, true}, {"one", false, false, false},
        {"absent", true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        test::AssertRecorder recorder;
        EXPECT_EQ(LuaTableExtentions::GetBool(table, c.mName, c.mDefault), c.mExpected);
        EXPECT_EQ(recorder.Count(), c.mReported ? 1u : 0u);
    }
    // The loop only counts reports, so the read is repeated with a fresh recorder to check the
    // wording.
    test::AssertRecorder recorder;
    LuaTableExtentions::GetBool(table, "caps", false);
    EXPECT_EQ(recorder.Records()[0].mMessage,
              "String \"TRUE\" Cannot Get Converted to Bool, valid values are 'true' and 'false' (case sensitive)");
}

TEST_F(LuaTableExtentionsTest, StringsTablesAndVectors)
{
    const LuaTable table = TableFrom("return { s = 'text', n = 3, t = { 1, 2 }, strings = { '3', '4' }, short = { 1 }, "
                                     "named = { x = 1, y = 2 } }");
    EXPECT_STREQ(LuaTableExtentions::GetString(table, "s", nullptr), "text");
    // A number is given as its text, while a table falls back to the default, which may be null.
    EXPECT_STREQ(LuaTableExtentions::GetString(table, "n", nullptr), "3");
    EXPECT_EQ(LuaTableExtentions::GetString(table, "t", nullptr), nullptr);
    EXPECT_STREQ(LuaTableExtentions::GetString(table, "absent", "d"), "d");

    const LuaTable fallback = mLua.NewTable();
    EXPECT_EQ(LuaTableExtentions::GetTable(table, "t", fallback).GetIntAt(1, 0), 1);
    // The field is a text, so the fallback comes back, but under a reference of its own rather
    // than the caller's.
    const LuaTable copy = LuaTableExtentions::GetTable(table, "s", fallback);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_NE(copy.ref, fallback.ref);

    const Vector2 fallbackVector(-1.0f, -2.0f);
    struct Case
    {
        const char* mName;
        Vector2 mExpected;
    };
    // Both index 1 and index 2 have to be readable as numbers; number texts count. If one is
    // missing the whole default is returned, so { 1 } does not give a mixed vector. Fields named x
    // and y are not looked at.
    const Case cases[] = {
        {"t", {1.0f, 2.0f}},       {"strings", {3.0f, 4.0f}}, {"short", fallbackVector},
        {"named", fallbackVector}, {"s", fallbackVector},     {"absent", fallbackVector},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LuaTableExtentions::GetVector2(table, c.mName, fallbackVector), c.mExpected) << c.mName;
}

TEST_F(LuaTableExtentionsTest, Colours)
{
    const LuaTable table =
        TableFrom("return { fractions = { 1, 0.5, 0 }, bytes = { 255, 128, 0 }, bytesAlpha = { 255, 128, 0, 255 }, "
                  "clamped = { 0.2, 0.4, 0.6, 2 }, text = 'red', hole = { 1, 'x', 0 } }");
    struct Case
    {
        const char* mName;
        Color mExpected;
        const char* mReport;
    };
    const Color white(255, 255, 255, 255);
    // Components up to 1 are fractions: 0.5 * 255 is 127.5, cut to 127. Larger ones are taken as
    // bytes. A missing alpha counts as 1, which is 255 among fractions but stays 1 among bytes. An
    // alpha of 2 beside fractions does not switch the scale and is limited to 255. An unreadable
    // component becomes 0 with a report and the others are kept. A field that is no table gives
    // white with a report, and an absent one gives white silently.
    const Case cases[] = {
        {"fractions", Color(255, 127, 0, 255), nullptr},
        {"bytes", Color(255, 128, 0, 1), nullptr},
        {"bytesAlpha", Color(255, 128, 0, 255), nullptr},
        {"clamped", Color(51, 102, 153, 255), nullptr},
        {"text", white, "!table.HasKey(name)|Unknown color format: 4"},
        {"hole", Color(255, 0, 0, 255), "false|Cannot get Index 2 Color"},
        {"absent", white, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        test::AssertRecorder recorder;
        EXPECT_EQ(LuaTableExtentions::GetColor(table, c.mName), c.mExpected);
        std::vector<std::string> expected;
        if (c.mReport != nullptr)
            expected = {c.mReport};
        EXPECT_EQ(ReportsOf(recorder), expected);
    }
    // An empty table reference gives white as well.
    EXPECT_EQ(LuaTableExtentions::GetColor(LuaTable(), "fractions"), white);
}

TEST_F(LuaTableExtentionsTest, EnumerationsByName)
{
    const LuaTable table =
        TableFrom("return { center = 'center', left = 'Left', bottom = 'bottom', never = 'neverqueue', "
                  "interrupt = 'Interrupt', nope = 'nope', five = 5 }");
    // Case does not have to match: 'Left' gives LEFT here, and 'neverqueue' gives NeverQueue
    // below. An unknown name or a number returns the caller's default, whichever enumerator that
    // is.
    EXPECT_EQ(LuaTableExtentions::GetJustification(table, "center", Justification::LEFT), Justification::CENTER);
    EXPECT_EQ(LuaTableExtentions::GetJustification(table, "left", Justification::RIGHT), Justification::LEFT);
    EXPECT_EQ(LuaTableExtentions::GetJustification(table, "nope", Justification::RIGHT), Justification::RIGHT);
    EXPECT_EQ(LuaTableExtentions::GetJustification(table, "five", Justification::UNKNOWN), Justification::UNKNOWN);
    EXPECT_EQ(LuaTableExtentions::GetVerticalJustification(table, "bottom", VerticalJustification::TOP),
              VerticalJustification::BOTTOM);
    // The same field 'center' is valid for both kinds of justification, each returning its own
    // enumerator.
    EXPECT_EQ(LuaTableExtentions::GetVerticalJustification(table, "center", VerticalJustification::TOP),
              VerticalJustification::CENTER);
    EXPECT_EQ(LuaTableExtentions::GetQueueMode(table, "never", SpeechQueueMode::Always), SpeechQueueMode::NeverQueue);
    EXPECT_EQ(LuaTableExtentions::GetQueueMode(table, "interrupt", SpeechQueueMode::Always),
              SpeechQueueMode::Interrupt);
    EXPECT_EQ(LuaTableExtentions::GetQueueMode(table, "nope", SpeechQueueMode::Always), SpeechQueueMode::Always);
    EXPECT_EQ(LuaTableExtentions::GetQueueMode(table, "absent", SpeechQueueMode::False), SpeechQueueMode::False);
    // Pins the number behind the enumerator, so that reordering the enumeration is noticed.
    EXPECT_EQ(static_cast<int>(SpeechQueueMode::NeverQueue), 3);
}

// Shared by the three list tests, so the same field can be compared across readers that treat it
// differently.
constexpr const char* kListsChunk = "return { mixed = { 'Alpha', 5, 'Beta' }, broken = { 'Alpha', true, 'Beta' }, "
                                    "single = 'Alpha', number = 5, flag = true, fn = print, ids = { '3', 4 }, "
                                    "idText = '12', idPartial = '12abc', idBad = 'abc', idBroken = { 1, 'x' }, "
                                    "wide = 2^32 + 5 }";

TEST_F(LuaTableExtentionsTest, NameLists)
{
    const LuaTable table = TableFrom(kListsChunk);
    struct Case
    {
        const char* mName;
        std::vector<std::string> mExpected;
        const char* mReport;
    };
    // Entries are read from index 1 up to the first that is not text or a number. If a value is
    // present there, as with true in broken, the read keeps what came before and reports it; a
    // plain end of list is silent. A single text becomes a list of one, while a bare number is
    // refused.
    const Case cases[] = {
        {"mixed", {"Alpha", "5", "Beta"}, nullptr},
        {"broken", {"Alpha"}, "!t.HasKey( i )|"},
        {"single", {"Alpha"}, nullptr},
        {"number", {}, "false|Param number using illegal type Number"},
        {"flag", {}, "false|Param flag using illegal type Boolean"},
        {"fn", {}, "false|fn parameter using illegal type 0 with value function"},
        {"absent", {}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        test::AssertRecorder recorder;
        // The old entry has to vanish even when the field is absent or of an illegal type.
        std::vector<std::string> names = {"left over"};
        LuaTableExtentions::GetNameList(table, c.mName, names);
        EXPECT_EQ(names, c.mExpected);
        std::vector<std::string> expected;
        if (c.mReport != nullptr)
            expected = {c.mReport};
        EXPECT_EQ(ReportsOf(recorder), expected);
    }
}

TEST_F(LuaTableExtentionsTest, IdLists)
{
    const LuaTable table = TableFrom(kListsChunk);
    struct Case
    {
        const char* mName;
        std::vector<int32_t> mExpected;
        const char* mReport;
    };
    // Unlike names, a single number is accepted here. '12abc' gives 12 without a report, while
    // 'abc' is reported and still adds a 0. The wide value is 4294967301, and its low 32 bits are
    // 5.
    const Case cases[] = {
        {"number", {5}, nullptr},
        {"idText", {12}, nullptr},
        {"idPartial", {12}, nullptr},
        {"idBad", {0}, "( !( *end ) || ret )|String \"abc\" Cannot Get Converted to Int"},
        {"ids", {3, 4}, nullptr},
        {"idBroken", {1}, "!t.HasKey( i )|"},
        {"flag", {}, "false|Param flag using illegal type Boolean"},
        {"fn", {}, "false|fn parameter using illegal type 0 with value function"},
        {"wide", {5}, nullptr},
        {"absent", {}, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        test::AssertRecorder recorder;
        // The -1 is a leftover that each read has to clear, as in the name lists.
        std::vector<int32_t> ids = {-1};
        LuaTableExtentions::GetIdList(table, c.mName, ids);
        EXPECT_EQ(ids, c.mExpected);
        std::vector<std::string> expected;
        if (c.mReport != nullptr)
            expected = {c.mReport};
        EXPECT_EQ(ReportsOf(recorder), expected);
    }
}

TEST_F(LuaTableExtentionsTest, StringListsStopSilently)
{
    const LuaTable table = TableFrom(kListsChunk);
    std::vector<std::string> strings = {"left over"};
    LuaTableExtentions::GetStringList(table, "broken", strings);
    EXPECT_EQ(strings, std::vector<std::string>{"Alpha"});
    // A single text does not become a list of one here: the result is empty. The vector is reused
    // across the three reads, so each has to clear what the one before left in it.
    LuaTableExtentions::GetStringList(table, "single", strings);
    EXPECT_TRUE(strings.empty());
    LuaTableExtentions::GetStringList(table, "mixed", strings);
    EXPECT_EQ(strings, (std::vector<std::string>{"Alpha", "5", "Beta"}));
}

// A list read through an "__index" that answers every index has no end of its own.
TEST_F(LuaTableExtentionsTest, AnEndlessListIsCut)
{
    // Lua calls __index with the table and the key, and tostring turns the table into text, so
    // every index holds a valid entry.
    const LuaTable table = TableFrom("return { endless = setmetatable({}, { __index = tostring }) }");
    test::AssertRecorder recorder;
    std::vector<std::string> names;
    LuaTableExtentions::GetNameList(table, "endless", names);
    // The entries read up to the limit are kept, and the cut itself is reported.
    EXPECT_EQ(names.size(), 65536u);
    EXPECT_TRUE(recorder.Saw("List longer than 65536 entries"));
}

TEST_F(LuaTableExtentionsTest, PropertyMaps)
{
    // Numbers and texts are kept as text, while the boolean and the nested table are left out.
    // Integer keys become decimal text. The two eight-digit keys differ only in their last digit,
    // so a key text that was rounded would merge them into one entry.
    const LuaTable table = TableFrom("return { Properties = { Speed = 5, Name = 'x', [3] = 'three', Flag = true, "
                                     "Sub = {}, [12345678] = 'a', [12345679] = 'b' }, Other = 'x' }");
    PropertyMap properties = {{"left", "over"}};
    LuaTableExtentions::GetProperties(table, "Properties", properties);
    const PropertyMap expected = {
        {"Speed", "5"}, {"Name", "x"}, {"3", "three"}, {"12345678", "a"}, {"12345679", "b"},
    };
    EXPECT_EQ(properties, expected);
    // A field that is not a table still clears the map.
    LuaTableExtentions::GetProperties(table, "Other", properties);
    EXPECT_TRUE(properties.empty());
}

TEST_F(LuaTableExtentionsTest, KeyTexts)
{
    char buffer[kMaxLuaIntKeyDigits];
    LuaKey key;
    EXPECT_STREQ(LuaKeyToString(key, buffer), "UNKNOWN");
    key.type = LuaKeyInt;
    // INT32_MIN gives the longest text, eleven characters with its sign, which has to fit the
    // buffer together with the terminator.
    for (int32_t value : {1234567, -123456, 12345678, INT32_MIN, INT32_MAX})
    {
        key.intVal = value;
        EXPECT_EQ(LuaKeyToString(key, buffer), std::to_string(value));
    }
    key.type = LuaKeyStr;
    key.strVal = "Name";
    EXPECT_EQ(LuaKeyToString(key, buffer), key.strVal);

    const LuaTable table = TableFrom("return { 'one', two = 2, flag = true }");
    const char* text = nullptr;
    LuaKey index;
    index.type = LuaKeyInt;
    index.intVal = 1;
    // The lookup follows the key's type, here an integer index. Below, a number value is given as
    // text, while a boolean value or an unset key gives false.
    EXPECT_TRUE(LuaTableExtentions::TryGetStringByKey(table, index, text));
    EXPECT_STREQ(text, "one");
    LuaKey name;
    name.type = LuaKeyStr;
    name.strVal = "two";
    EXPECT_TRUE(LuaTableExtentions::TryGetStringByKey(table, name, text));
    EXPECT_STREQ(text, "2");
    name.strVal = "flag";
    EXPECT_FALSE(LuaTableExtentions::TryGetStringByKey(table, name, text));
    EXPECT_FALSE(LuaTableExtentions::TryGetStringByKey(table, LuaKey(), text));
}

TEST_F(LuaTableExtentionsTest, TablesByKey)
{
    const LuaTable table = TableFrom("return { { id = 1 }, 'two', inner = { id = 3 }, [4] = { id = 4 } }");
    const LuaTable kept = TableFrom("return { id = 0 }");
    const struct
    {
        LuaKeyType mType;
        int32_t mIndex;
        const char* mName;
        int32_t mId;  // the found table's "id"; -1 when none is found
    } cases[] = {
        {LuaKeyInt, 1, nullptr, 1},  {LuaKeyInt, 4, nullptr, 4},   {LuaKeyStr, 0, "inner", 3},
        {LuaKeyInt, 2, nullptr, -1}, {LuaKeyInt, 9, nullptr, -1},  {LuaKeyStr, 0, "missing", -1},
        {LuaKeyStr, 0, "1", -1},     {LuaKeyNone, 1, nullptr, -1},
    };
    for (const auto& test : cases)
    {
        LuaKey key;
        key.type = test.mType;
        if (test.mType == LuaKeyStr)
            key.strVal = test.mName;
        else
            key.intVal = test.mIndex;
        // The output starts as a table whose id is 0, an id none of the other tables has. Reading
        // 0 after a miss therefore shows that the output was left alone.
        LuaTable out = kept;
        EXPECT_EQ(LuaTableGetTable(table, key, out), test.mId >= 0) << key.toString();
        EXPECT_EQ(out.GetInt("id", -1), test.mId >= 0 ? test.mId : 0) << key.toString() << ": a miss leaves out";
    }
}

// This test has no fixture, because the helper builds its tables in ScriptManager's own interface.
TEST(LuaTableExtentionsHostTest, Vector3TablesGoToTheScriptHostsGlobals)
{
    // Before the host has a state the helper returns an invalid table, so this check has to come
    // before Reset.
    EXPECT_FALSE(LuaTableExtentions::MakeVector3Table(Vector3(1.0f, 2.0f, 3.0f)).IsValid());
    ScriptManager::LuaInterface.Reset();
    {
        // The inner scope lets go of the tables before the host's state is closed.
        const LuaTable first = LuaTableExtentions::MakeVector3Table(Vector3(1.0f, 2.0f, 3.0f));
        const LuaTable second = LuaTableExtentions::MakeVector3Table(Vector3(4.0f, 5.0f, 6.5f));
        const LuaTable global = ScriptManager::LuaInterface.GetGlobals().GetTable("Vector3Table");
        // The global name refers to the table made last, with 6.5 as its third value. The first
        // table keeps 1 and 3, so each call makes a new table instead of refilling one.
        EXPECT_EQ(global.GetDoubleAt(3, 0.0), 6.5);
        EXPECT_EQ(first.GetDoubleAt(1, 0.0), 1.0);
        EXPECT_EQ(first.GetDoubleAt(3, 0.0), 3.0);
        EXPECT_EQ(second.GetDoubleAt(2, 0.0), 5.0);
        EXPECT_EQ(ScriptManager::LuaInterface.Top(), 0);
    }
    ScriptManager::LuaInterface.Close();
}

}  // namespace
}  // namespace vel
