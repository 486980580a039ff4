/*
 * Checks a tagged value that can hold numbers, text, colours, vectors, sound cues and Lua
 * references. One table of rows, one per payload type, runs through the strict conversions, which
 * report a refused type and fall back to a default, and through the Try forms, which return false
 * and report nothing. Other tests cover number ranges, display text, equality, and what copying
 * and moving do to the payload. Tests with Lua payloads use a state that the fixture opens before
 * and closes after each test.
 */
#include "Code/Helpers/Value.h"

#include "Code/Audio/SoundCue.h"
#include "Support/AssertRecorder.h"
#include "Support/LuaTestState.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vel
{
namespace
{

// Opens a fresh Lua state for each test, so registry numbers handed out in one test do not affect
// another.
class ValueTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mState = test::OpenLuaTestState();
        luaL_openlibs(mState);
    }
    void TearDown() override
    {
        // Nothing may stay on the Lua stack. This holds only if the LuaTable and LuaFunction
        // constructors and the conversions take off whatever they push.
        EXPECT_EQ(lua_gettop(mState), 0);
        test::CloseLuaTestState(mState);
    }

    // The chunk must return a table: luaL_dostring leaves it on the stack and LuaTable takes it
    // from there. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    LuaTable Table(const char* chunk)
    {
        EXPECT_EQ(luaL_dostring(mState, chunk), 0);
        return LuaTable(mState);
    }
    LuaFunction Function()
    {
        EXPECT_EQ(luaL_dostring(mState, "return function() end"), 0);
        return LuaFunction(mState);
    }
    // The number luaL_ref hands out next: a released number comes back first.
    int NextFreeNumber()
    {
        // luaL_ref pops the new table and luaL_unref puts its number at the head of the free list.
        // Asking therefore changes neither the stack nor the number that comes next.
        lua_newtable(mState);
        const int number = luaL_ref(mState, LUA_REGISTRYINDEX);
        luaL_unref(mState, LUA_REGISTRYINDEX, number);
        return number;
    }

    lua_State* mState = nullptr;
};

// One row per payload type: what every conversion gives, nullopt where the type is refused.
struct ConversionRow
{
    const char* name;
    // A factory and not a stored value, so each test gets a fresh one, and the Lua rows build
    // their payload only when called.
    std::function<Value()> make;
    std::optional<bool> toBool;
    std::optional<int64_t> toInt;  // ToInt32 takes the low 32 bits
    std::optional<double> toReal;  // ToDouble; ToFloat narrows
    // Shared by the C string, string and HashGuid conversions, which accept the same types. None
    // is the exception: its text is empty but its C string is null.
    std::optional<std::string> text;
    std::optional<std::string> display;
};

// Adds the table of rows to the Lua fixture. The Lua rows capture this fixture and use its state,
// so they can only be called while the test runs.
class ValueConversionTest : public ValueTest
{
protected:
    std::vector<ConversionRow> Rows()
    {
        // An empty pair of braces means refused, while "" is an accepted empty text. None converts
        // to everything as zero or empty. Text converts to bool by its content, so "TRUE" is true
        // and "yes" is false without being refused, but numbers do not convert to bool. Enum32
        // gives integers but no floating-point values.
        return {
            {"None", [] { return Value(); }, false, 0, 0.0, "", ""},
            {"Bool", [] { return Value(true); }, true, {}, {}, {}, "true"},
            {"Int32", [] { return Value(-7); }, {}, -7, -7.0, {}, "-7"},
            {"Int64",
             [] { return Value(int64_t{(1LL << 32) + 2}); },
             {},
             (1LL << 32) + 2,
             4294967298.0,
             {},
             "4294967298"},
            {"Float", [] { return Value(2.5f); }, {}, 2, 2.5, {}, "2.5"},
            {"Double", [] { return Value(-2.9); }, {}, -2, -2.9, {}, "-2.9"},
            {"CString", [] { return Value("TRUE"); }, true, {}, {}, "TRUE", "TRUE"},
            {"String", [] { return Value(std::string("yes")); }, false, {}, {}, "yes", "yes"},
            {"StringId", [] { return Value(HashGuid::Intern("true")); }, true, {}, {}, "true", "true"},
            {"Color", [] { return Value(Color::FromPacked(255)); }, {}, {}, {}, {}, "0xff"},
            {"SoundCue", [] { return Value(SoundCue(nullptr, HashGuid::Intern("/SFX/Hit"))); }, {}, {}, {}, {}, {}},
            {"Enum32", [] { return Value::MakeEnum32(3); }, {}, 3, {}, {}, "3"},
            {"Vector2", [] { return Value(Vector2(1, 2)); }, {}, {}, {}, {}, "1.000000,2.000000"},
            {"LuaTable", [this] { return Value(Table("return { 5 }")); }, {}, {}, {}, {}, "{ 1 = 5 }"},
            {"LuaFunction", [this] { return Value(Function()); }, {}, {}, {}, {}, "function"},
        };
    }
};

TEST_F(ValueConversionTest, TypeNames)
{
    const std::vector<ConversionRow> rows = Rows();
    for (const ConversionRow& row : rows)
    {
        EXPECT_STREQ(GetTypeIdName(row.make().GetType()), row.name);
    }
    // Enum8 has a name although no row makes one, and 16 stands for a number that names no type.
    EXPECT_STREQ(GetTypeIdName(TypeId::Enum8), "Enum8");
    EXPECT_STREQ(GetTypeIdName(static_cast<TypeId>(16)), "Unknown");
}

TEST_F(ValueConversionTest, StrictConversionsReportRefusedTypes)
{
    for (const ConversionRow& row : Rows())
    {
        SCOPED_TRACE(row.name);
        const Value value = row.make();
        // Created after the value, so that only the conversions below are counted, and anew for
        // each row.
        test::AssertRecorder recorder;
        // Demands exactly one report and then clears the recorder for the next conversion. A
        // report from an accepted conversion is not cleared, so it makes the next count 2 or
        // reaches the final check of the row.
        auto expectReport = [&](const std::string& message) {
            ASSERT_EQ(recorder.Count(), 1u) << message;
            // A copy, since Clear empties the recorder while the test still goes on.
            const test::AssertRecord record = recorder.Records()[0];
            EXPECT_EQ(record.mExpression, "false");
            EXPECT_EQ(record.mMessage, message);
            EXPECT_TRUE(record.mHadOwner);
            recorder.Clear();
        };
        const std::string type = row.name;

        EXPECT_EQ(value.ToBool(), row.toBool.value_or(false));
        if (!row.toBool)
            expectReport("can't convert non-boolean type (" + type + ") to bool");
        // The Int64 row holds 2^32 + 2, whose low 32 bits are 2. A refused type gives 0.
        EXPECT_EQ(value.ToInt32(), static_cast<int32_t>(row.toInt.value_or(0)));
        if (!row.toInt)
            expectReport("can't convert non-numeric type (" + type + ") to int32_t");
        EXPECT_EQ(value.ToInt64(), row.toInt.value_or(0));
        if (!row.toInt)
            expectReport("can't convert non-numeric type (" + type + ") to int64_t");
        EXPECT_EQ(value.ToFloat(), static_cast<float>(row.toReal.value_or(0.0)));
        if (!row.toReal)
            expectReport("can't convert non-numeric type (" + type + ") to float");
        EXPECT_EQ(value.ToDouble(), row.toReal.value_or(0.0));
        if (!row.toReal)
            expectReport("can't convert non-numeric type (" + type + ") to double");

        // The C string has three outcomes: null for None, the text for text types, and an empty
        // string, never null, for refused types.
        const bool isNone = value.GetType() == TypeId::None;
        const bool isText = row.text.has_value() && !isNone;
        const char* cString = value.ToCString();
        if (isNone)
            EXPECT_EQ(cString, nullptr);
        else
            EXPECT_STREQ(cString, isText ? row.text->c_str() : "");
        if (!row.text)
            expectReport("can't convert non-string type (" + type + ") to const char*");
        EXPECT_EQ(value.ToString(), row.text.value_or(""));
        if (!row.text)
            expectReport("can't convert non-string type (" + type + ") to eastl::string");
        EXPECT_EQ(value.ToHashGuid(), HashGuid::InternString(row.text.value_or("")));
        if (!row.text)
            expectReport("can't convert non-string type (" + type + ") to HashGuid");

        // Display text is far wider than ToString: numbers, colours, vectors and Lua values have
        // one too. Of the rows, only SoundCue is refused.
        EXPECT_EQ(value.ToDisplayString(), row.display.value_or(""));
        if (!row.display)
            expectReport("unhandled TypeId: " + type);
        EXPECT_EQ(recorder.Count(), 0u);
    }
}

TEST_F(ValueConversionTest, TryConversionsReportNothingAndKeepTheOutput)
{
    // One recorder spans all rows, so the single count at the end covers every Try call.
    test::AssertRecorder recorder;
    for (const ConversionRow& row : Rows())
    {
        SCOPED_TRACE(row.name);
        const Value value = row.make();
        const bool isNone = value.GetType() == TypeId::None;

        bool flag = true;
        EXPECT_EQ(value.TryGetBool(flag), row.toBool.has_value());
        EXPECT_EQ(flag, row.toBool.value_or(true));

        // No row converts to 99, so finding it afterwards proves that a refused conversion did not
        // write.
        int32_t int32 = 99;
        EXPECT_EQ(value.TryGetInt32(int32), row.toInt.has_value());
        EXPECT_EQ(int32, row.toInt ? static_cast<int32_t>(*row.toInt) : 99);
        int64_t int64 = 99;
        EXPECT_EQ(value.TryGetInt64(int64), row.toInt.has_value());
        EXPECT_EQ(int64, row.toInt.value_or(99));

        float real = 99.0f;
        EXPECT_EQ(value.TryGetFloat(real), row.toReal.has_value());
        EXPECT_EQ(real, row.toReal ? static_cast<float>(*row.toReal) : 99.0f);

        // The C string form breaks the pattern of the others: on refusal it sets the output to
        // null. It also refuses None, which TryGetString accepts as empty text.
        const char* cString = "untouched";
        EXPECT_EQ(value.TryGetCString(cString), row.text.has_value() && !isNone);
        if (row.text && !isNone)
            EXPECT_STREQ(cString, row.text->c_str());
        else
            EXPECT_EQ(cString, nullptr);

        std::string text = "untouched";
        EXPECT_EQ(value.TryGetString(text), row.text.has_value());
        EXPECT_EQ(text, row.text.value_or("untouched"));

        HashGuid id = HashGuid::Intern("untouched");
        EXPECT_EQ(value.TryGetHashGuid(id), row.text.has_value());
        EXPECT_EQ(id, HashGuid::InternString(row.text.value_or("untouched")));

        std::string display = "untouched";
        EXPECT_EQ(value.TryToDisplayString(display), row.display.has_value());
        EXPECT_EQ(display, row.display.value_or("untouched"));

        // Colours, sound cues and vectors come only from their own type; nothing converts to them.
        // The starting values differ from those in the rows, so both a missing and an unwanted
        // write show.
        const TypeId type = value.GetType();
        Color colour(0x12345678u);
        EXPECT_EQ(value.TryGetColor(colour), type == TypeId::Color);
        EXPECT_EQ(colour, type == TypeId::Color ? Color::FromPacked(255) : Color(0x12345678u));
        SoundCue cue;
        EXPECT_EQ(value.TryGetSoundCue(cue), type == TypeId::SoundCue);
        EXPECT_EQ(cue.mName.empty(), type != TypeId::SoundCue);
        Vector2 vector(7, 7);
        EXPECT_EQ(value.TryGetVector2(vector), type == TypeId::Vector2);
        EXPECT_EQ(vector, type == TypeId::Vector2 ? Vector2(1, 2) : Vector2(7, 7));
    }
    EXPECT_EQ(recorder.Count(), 0u);
}

TEST_F(ValueTest, LuaConversionsGiveNewReferences)
{
    const Value table(Table("return {}"));
    const LuaTable taken = table.ToLuaTable();
    EXPECT_TRUE(taken.IsValid());
    // Each call makes another registry reference to the same Lua table, and handles with different
    // references compare unequal.
    EXPECT_NE(taken, table.ToLuaTable());

    const Value function(Function());
    EXPECT_TRUE(function.ToLuaFunction().IsValid());

    test::AssertRecorder recorder;
    // A refused Lua conversion gives an invalid handle and one report. Here the reported
    // expression is the type check itself, not "false" as in the other conversions.
    EXPECT_FALSE(Value(3).ToLuaTable().IsValid());
    EXPECT_FALSE(table.ToLuaFunction().IsValid());
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "mType == TypeId::LuaTable");
    EXPECT_EQ(recorder.Records()[0].mMessage, "can't convert Int32 to LuaTable");
    EXPECT_EQ(recorder.Records()[1].mExpression, "mType == TypeId::LuaFunction");
    EXPECT_EQ(recorder.Records()[1].mMessage, "can't convert LuaTable to LuaFunction");
}

TEST(ValueNumberTest, FloatsTruncateTowardZeroWithDefinedRangeEnds)
{
    struct Case
    {
        Value value;
        int32_t int32;
        int64_t int64;
    };
    // A floating-point value outside the integer's range gives the minimum whatever its sign, and
    // so does NaN: 1e10 becomes INT32_MIN, not INT32_MAX. An Int64 source follows another rule and
    // keeps its low 32 bits, so 2^32 + 2 becomes 2.
    const Case cases[] = {
        {Value(2.9f), 2, 2},
        {Value(-2.9f), -2, -2},
        {Value(1e10f), INT32_MIN, 10000000000LL},
        {Value(-1e10), INT32_MIN, -10000000000LL},
        {Value(1e300), INT32_MIN, INT64_MIN},
        {Value(static_cast<float>(NAN)), INT32_MIN, INT64_MIN},
        {Value(-INFINITY), INT32_MIN, INT64_MIN},
        {Value(2147483647.0), INT32_MAX, INT32_MAX},
        {Value(int64_t{(1LL << 32) + 2}), 2, (1LL << 32) + 2},
        {Value(int64_t{-1}), -1, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value.ToDisplayString());
        EXPECT_EQ(c.value.ToInt32(), c.int32);
        EXPECT_EQ(c.value.ToInt64(), c.int64);
    }
    // 0.5 has an exact form in both float and double, so an exact comparison is right here.
    EXPECT_EQ(Value(0.5).ToFloat(), 0.5f);
    float narrowed = 0.0f;
    EXPECT_TRUE(Value(0.5).TryGetFloat(narrowed));
    EXPECT_EQ(narrowed, 0.5f);
    EXPECT_EQ(Value(int64_t{1} << 40).ToDouble(), 1099511627776.0);
}

TEST(ValueNumberTest, DisplayTextOfFloatsAndDoubles)
{
    struct Case
    {
        Value value;
        const char* text;
    };
    // A whole float in int32 range prints as an integer, others with six significant digits:
    // -2147483648 prints in full, but 2147483648, one past INT32_MAX, gives 2.14748e+09. Doubles
    // do the same with the int64 range, so 1e18 prints in full and 2^63 does not. Going through an
    // integer also drops the sign of -0. Colours show their packed form, which is not the
    // constructor's number, and a null C string shows as empty text.
    const Case cases[] = {
        {Value(2.5f), "2.5"},
        {Value(3.0f), "3"},
        {Value(-3.0f), "-3"},
        {Value(-0.0f), "0"},
        {Value(1e10f), "1e+10"},
        {Value(-1e10f), "-1e+10"},
        {Value(-2147483648.0f), "-2147483648"},
        {Value(2147483648.0f), "2.14748e+09"},
        {Value(16777216.0f), "16777216"},
        {Value(0.1f), "0.1"},
        {Value(static_cast<float>(INFINITY)), "inf"},
        {Value(static_cast<float>(NAN)), "nan"},
        {Value(4.0), "4"},
        {Value(-2.25), "-2.25"},
        {Value(1e18), "1000000000000000000"},
        {Value(9223372036854775808.0), "9.22337e+18"},
        {Value(-9223372036854775808.0), "-9223372036854775808"},
        {Value(1e300), "1e+300"},
        {Value(int64_t{INT64_MIN}), "-9223372036854775808"},
        {Value(false), "false"},
        {Value(Color(0xFFFF0000u)), "0xff0000ff"},
        {Value(Vector2(-0.5f, 3)), "-0.500000,3.000000"},
        {Value(static_cast<const char*>(nullptr)), ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.value.ToDisplayString(), c.text);
        std::string text;
        // The strict and the Try form must give the same text.
        EXPECT_TRUE(c.value.TryToDisplayString(text));
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(ValueTest, Equality)
{
    const LuaTable table = Table("return {}");
    const Value tableValue(table);
    // Copying a value takes a second reference to the same Lua table, which the row "LuaTable
    // copies" expects to be unequal.
    const Value tableCopy(tableValue);
    struct Case
    {
        const char* name;
        Value a, b;
        bool equal;
    };
    // The types must match before the payloads are compared: 3 as Int32 and as Enum32, 0.5 as
    // float and as double, and "abc" as String and as CString are all unequal. NaN follows the
    // float rule and differs from itself, and two invalid functions are unequal as well.
    const Case cases[] = {
        {"None", Value(), Value(), true},
        {"Int32 vs Enum32", Value(3), Value::MakeEnum32(3), false},
        {"Enum32", Value::MakeEnum32(3), Value::MakeEnum32(3), true},
        {"Bool", Value(true), Value(true), true},
        {"Int64", Value(int64_t{5}), Value(int64_t{6}), false},
        {"Float", Value(0.5f), Value(0.5f), true},
        {"Float NaN", Value(static_cast<float>(NAN)), Value(static_cast<float>(NAN)), false},
        {"Double", Value(0.25), Value(0.25), true},
        {"Float vs Double", Value(0.5f), Value(0.5), false},
        {"CString", Value("abc"), Value("abc"), true},
        {"CString case", Value("abc"), Value("ABC"), false},
        {"String", Value(std::string("abc")), Value(std::string("abc")), true},
        {"String vs CString", Value(std::string("abc")), Value("abc"), false},
        {"StringId", Value(HashGuid::Intern("x")), Value(HashGuid::Intern("x")), true},
        {"Color", Value(Color(0xFF0000FFu)), Value(Color(0xFF0000FEu)), false},
        {"Vector2", Value(Vector2(1, 2)), Value(Vector2(1, 2)), true},
        {"Vector2 y", Value(Vector2(1, 2)), Value(Vector2(1, 3)), false},
        {"LuaTable copies", tableValue, tableCopy, false},
        {"invalid LuaFunction", Value(LuaFunction()), Value(LuaFunction()), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Swapping the sides must not change the answer, which matters most for the rows with two
        // types.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
    EXPECT_TRUE(tableValue == tableValue);  // the same reference

    test::AssertRecorder recorder;
    const Value cue(SoundCue(nullptr, HashGuid::Intern("/SFX/Hit")));
    // Sound cues have no comparison inside Value: the result is false even against itself, with a
    // report.
    EXPECT_FALSE(cue == cue);
    EXPECT_TRUE(recorder.Saw("unhandled TypeId: SoundCue"));
}

TEST_F(ValueTest, StringsCopyAndMove)
{
    // Too long for the string's inline storage, so the text sits in a separate buffer that a copy
    // must duplicate and a move can hand over.
    Value original(std::string("a text longer than the inline capacity of a string"));
    Value copy(original);
    EXPECT_EQ(copy.ToString(), original.ToString());
    // Different addresses prove that the copy has its own buffer.
    EXPECT_NE(copy.ToCString(), original.ToCString());

    Value moved(std::move(original));
    EXPECT_EQ(moved.ToString(), "a text longer than the inline capacity of a string");
    // A moved-from value keeps its type and holds an empty string. Only Clear turns it into None.
    EXPECT_EQ(original.GetType(), TypeId::String);
    EXPECT_EQ(original.ToString(), "");
    original.Clear();
    EXPECT_EQ(original.GetType(), TypeId::None);

    Value assigned(5);
    // The target changes from Int32 to String here, while the next assignment replaces one string
    // with another.
    assigned = copy;
    EXPECT_EQ(assigned.ToString(), copy.ToString());
    assigned = Value(std::string("short"));
    EXPECT_EQ(assigned.ToString(), "short");
    // Assigning a value to itself, by move and by copy, must keep the text. An assignment that
    // cleared the target first would lose it, because source and target are the same object.
    Value& alias = assigned;
    assigned = std::move(alias);
    EXPECT_EQ(assigned.ToString(), "short");
    assigned = alias;
    EXPECT_EQ(assigned.ToString(), "short");
}

TEST_F(ValueTest, LuaPayloadsOwnTheirReferences)
{
    int number = 0;
    {
        LuaTable table = Table("return { 1 }");
        // Read before the move, which leaves the local handle invalid.
        number = table.ref;
        Value value(std::move(table));
        EXPECT_FALSE(table.IsValid());

        const Value copy(value);
        EXPECT_NE(copy.ToLuaTable().ref, number);

        Value moved(std::move(value));
        EXPECT_EQ(value.GetType(), TypeId::LuaTable);
        EXPECT_EQ(value.ToDisplayString(), "invalid table");  // the source keeps its type, empty
        EXPECT_EQ(moved.ToDisplayString(), "{ 1 = 1 }");
        // The moved-from value still has the type LuaTable, so Clear runs its Lua branch. It must
        // not release the reference that moved now owns.
        value.Clear();
        EXPECT_EQ(moved.ToDisplayString(), "{ 1 = 1 }");
        moved.Clear();
        // Lua hands out the most recently released number first, so getting this one back shows
        // that moved.Clear() let go of it. The copy is still alive at this point but holds a
        // number of its own.
        EXPECT_EQ(NextFreeNumber(), number);  // released by its last owner
    }

    Value function(Function());
    const int functionNumber = function.ToLuaFunction().ref;
    EXPECT_NE(functionNumber, 0);
    // Assigning a number over a Lua payload switches the type, so the value must read as an
    // integer afterwards.
    function = Value(2);
    EXPECT_EQ(function.ToInt32(), 2);
}

TEST_F(ValueTest, SoundCuesCopyAndMoveAsPlainData)
{
    test::AssertRecorder recorder;
    const SoundCue cue(nullptr, HashGuid::Intern("/SFX/Door"));
    Value value(cue);
    const Value copy(value);
    Value moved(std::move(value));
    Value assigned;
    assigned = copy;
    // The moved-from value is in this list on purpose: a sound cue is still there after a move,
    // whereas strings and Lua payloads leave their source empty.
    for (const Value* v : std::initializer_list<const Value*>{&copy, &moved, &value, &assigned})
    {
        SoundCue out;
        ASSERT_TRUE(v->TryGetSoundCue(out));
        // Compares the cues directly, since comparing two Values that hold cues gives false and a
        // report, which would also upset the count below.
        EXPECT_EQ(out, cue);
    }
    EXPECT_EQ(recorder.Count(), 0u);
}

}  // namespace
}  // namespace vel
