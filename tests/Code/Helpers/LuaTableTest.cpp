/*
 * Checks LuaTable and LuaFunction, which hold Lua values through numbers in the Lua registry, and
 * the reads, writes, walks and texts built on them. The fixture opens a state for each test, makes
 * tables from small chunks and checks at the end that the stack is level, so a test must pop
 * whatever it pushes itself. Writes are verified from the Lua side through Holds, while asserts
 * and log lines are captured by scoped recorders. The cases also fix what happens with empty
 * references, values that are not tables, and failing metamethods.
 */
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaFunction.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Value.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"

#include "Support/AssertRecorder.h"
#include "Support/LuaTestState.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace vel
{
namespace
{

// One Lua state per test; every test ends with the stack as it began.
class LuaTableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mState = test::OpenLuaTestState();
        luaL_openlibs(mState);
    }
    void TearDown() override
    {
        // A leftover value means that some call in the test pushed without popping. The check must
        // come before the state is closed.
        EXPECT_EQ(lua_gettop(mState), 0);
        test::CloseLuaTestState(mState);
    }

    // Runs a chunk that returns one value and references it.
    LuaTable TableFrom(const char* chunk)
    {
        // luaL_dostring gives 0 on success. On failure the error message is on top of the stack,
        // which is what gets printed.
        EXPECT_EQ(luaL_dostring(mState, chunk), 0) << lua_tostring(mState, -1);
        return LuaTable(mState);
    }

    // The boolean a chunk returns; `table` is its global "t".
    bool Holds(const LuaTable& table, const char* chunk)
    {
        // Fetches the value by its registry number rather than through LuaTable, so the result
        // does not rest on the methods under test.
        lua_rawgeti(mState, LUA_REGISTRYINDEX, table.ref);
        lua_setglobal(mState, "t");
        EXPECT_EQ(luaL_dostring(mState, chunk), 0) << lua_tostring(mState, -1);
        const bool holds = lua_toboolean(mState, -1) != 0;
        // Clears the whole stack, not just the result, so a test must not keep values of its own
        // there across a call to Holds.
        lua_settop(mState, 0);
        return holds;
    }

    // True when both references name the same Lua value.
    bool SameValue(const LuaReference& a, const LuaReference& b)
    {
        lua_rawgeti(mState, LUA_REGISTRYINDEX, a.ref);
        lua_rawgeti(mState, LUA_REGISTRYINDEX, b.ref);
        // The raw comparison skips any __eq metamethod, so only identity counts for tables and
        // functions.
        const bool same = lua_rawequal(mState, -1, -2) != 0;
        lua_pop(mState, 2);
        return same;
    }

    // The number luaL_ref hands out next: a released number comes back first.
    int NextFreeNumber()
    {
        lua_newtable(mState);
        // The probe takes a number and gives it straight back, which leaves the same number first
        // in line for the next luaL_ref.
        const int number = luaL_ref(mState, LUA_REGISTRYINDEX);
        luaL_unref(mState, LUA_REGISTRYINDEX, number);
        return number;
    }

    lua_State* mState = nullptr;
};

TEST_F(LuaTableTest, EmptyReferencesTouchNothing)
{
    const LuaTable table;
    // A null state must give the same empty reference as the default constructor: no state and
    // number 0.
    const LuaTable fromNull(nullptr);
    const LuaFunction function;
    EXPECT_FALSE(table.IsValid());
    EXPECT_FALSE(fromNull.IsValid());
    EXPECT_EQ(fromNull.state, nullptr);
    EXPECT_EQ(fromNull.ref, 0);
    EXPECT_EQ(table.ToString(), "invalid table");
    EXPECT_FALSE(table.Next(LuaKey()).IsSet());
    EXPECT_EQ(function.ToString(), "invalid function");
    EXPECT_FALSE(table == table);  // an empty reference equals nothing
    EXPECT_FALSE(function == function);
    // Copying an empty reference has no state to take a number from, and must simply give another
    // empty one.
    const LuaTable copy(table);
    EXPECT_FALSE(copy.IsValid());
}

TEST_F(LuaTableTest, TakingAReferencePopsTheValue)
{
    lua_newtable(mState);
    const LuaTable table(mState);
    EXPECT_EQ(lua_gettop(mState), 0);
    EXPECT_TRUE(table.IsValid());
    EXPECT_EQ(table.state, mState);
    // luaL_ref gives positive numbers for real values, which keeps them apart from the 0 of an
    // empty reference.
    EXPECT_GT(table.ref, 0);
    EXPECT_TRUE(table == table);

    luaL_dostring(mState, "return function() end");
    const LuaFunction function(mState);
    EXPECT_TRUE(function.IsValid());
    EXPECT_EQ(function.ToString(), "function");

    // nil is referenced as LUA_REFNIL (-1), which counts as non-empty.
    lua_pushnil(mState);
    // For nil, luaL_ref pops the value and stores nothing, so the stack is level here too.
    const LuaTable nil(mState);
    EXPECT_EQ(nil.ref, LUA_REFNIL);
    EXPECT_TRUE(nil.IsValid());
}

TEST_F(LuaTableTest, CopiesTakeTheirOwnNumberToTheSameValue)
{
    const LuaTable original = TableFrom("return {}");
    const LuaTable copy(original);
    EXPECT_TRUE(copy.IsValid());
    EXPECT_NE(copy.ref, original.ref);
    EXPECT_TRUE(SameValue(copy, original));
    EXPECT_FALSE(copy == original);  // equality is of references, not values

    lua_newtable(mState);
    // Duplicates the stack slot, not the table, so the two constructors below each pop one slot
    // and take separate numbers for one table.
    lua_pushvalue(mState, -1);
    const LuaTable first(mState);
    const LuaTable second(mState);
    EXPECT_FALSE(first == second);
    EXPECT_TRUE(SameValue(first, second));
}

TEST_F(LuaTableTest, MovesTransferTheNumber)
{
    LuaTable source = TableFrom("return {}");
    const int number = source.ref;
    // Moving takes no new registry number. The source must end up empty, or both objects would
    // release the same number.
    LuaTable moved(std::move(source));
    EXPECT_EQ(moved.ref, number);
    EXPECT_EQ(moved.state, mState);
    EXPECT_FALSE(source.IsValid());
    EXPECT_EQ(source.state, nullptr);
    EXPECT_EQ(source.ref, 0);

    LuaTable target = TableFrom("return {}");
    const int oldNumber = target.ref;
    // The target frees its own number and adopts the other one unchanged.
    target = std::move(moved);
    EXPECT_EQ(target.ref, number);
    EXPECT_FALSE(moved.IsValid());
    EXPECT_EQ(NextFreeNumber(), oldNumber);  // the overwritten reference was released
}

TEST_F(LuaTableTest, ReleaseAndDestructionFreeTheNumber)
{
    int number = 0;
    {
        const LuaTable table = TableFrom("return {}");
        number = table.ref;
    }
    // The closing brace destroyed the table, so its number must be the next one handed out.
    EXPECT_EQ(NextFreeNumber(), number);

    LuaFunction function;
    luaL_dostring(mState, "return print");
    // The temporary's number moves into the empty function, and the destroyed temporary then has
    // nothing left to release.
    function = LuaFunction(mState);
    number = function.ref;
    function.Release();
    EXPECT_FALSE(function.IsValid());
    EXPECT_EQ(NextFreeNumber(), number);
    function.Release();  // releasing an empty reference does nothing
}

TEST_F(LuaTableTest, CopyAssignment)
{
    const LuaTable source = TableFrom("return {}");
    LuaTable target = TableFrom("return {}");
    const int oldNumber = target.ref;
    // The new number is taken before the old one is freed. In the other order luaL_ref would hand
    // the old number straight back to target, and the probe below would find a different one.
    target = source;
    EXPECT_TRUE(SameValue(target, source));
    EXPECT_NE(target.ref, source.ref);
    EXPECT_EQ(NextFreeNumber(), oldNumber);

    LuaTable& alias = target;
    const int kept = target.ref;
    // Assigning a reference to itself must keep the number it has, because releasing first would
    // lose the only hold on the table.
    target = alias;
    EXPECT_EQ(target.ref, kept);
    EXPECT_TRUE(target.IsValid());

    LuaFunction function;
    luaL_dostring(mState, "return print");
    function = LuaFunction(mState);
    // Assigning an empty reference acts as a release.
    function = LuaFunction();
    EXPECT_FALSE(function.IsValid());
}

TEST_F(LuaTableTest, WalkVisitsIntegerAndStringKeys)
{
    const LuaTable table = TableFrom("return { 10, 20, a = 'x' }");
    int ints = 0, strings = 0;
    LuaKey key = table.Next(LuaKey());
    // The guard bounds the loop at ten steps, so a walk that failed to advance would show up as
    // wrong counts instead of hanging. The table has three entries.
    for (int guard = 0; key.IsSet() && guard < 10; ++guard, key = table.Next(key))
    {
        if (key.type == LuaKeyInt)
        {
            ++ints;
            EXPECT_TRUE(key.intVal == 1 || key.intVal == 2);
        }
        else
        {
            ++strings;
            EXPECT_STREQ(key.strVal, "a");
        }
    }
    EXPECT_EQ(ints, 2);
    EXPECT_EQ(strings, 1);
    // The end of a walk is an unset key, the same value that starts one.
    EXPECT_EQ(key.type, LuaKeyNone);
}

TEST_F(LuaTableTest, WalkEndsAtKeysItCannotName)
{
    // The only key is a boolean, which LuaKey cannot express, so the walk gives nothing although
    // the table is not empty.
    const LuaTable withBoolean = TableFrom("return { [true] = 1 }");
    EXPECT_FALSE(withBoolean.Next(LuaKey()).IsSet());

    // A fractional key cannot be named again by a LuaKey and is stepped over; a numeric string key
    // stays a string key, so the walk resumes from exactly that key.
    const LuaTable mixed = TableFrom("return { [1.5] = 'f', ['10'] = 's', [2^40] = 'big' }");
    // Lua does not promise an order for these keys, yet the result is fixed: '10' is the only one
    // given out, as neither 1.5 nor 2^40 can be named by a LuaKey.
    LuaKey key = mixed.Next(LuaKey());
    ASSERT_EQ(key.type, LuaKeyStr);
    EXPECT_STREQ(key.strVal, "10");
    EXPECT_EQ(key.toString(), "10");
    EXPECT_FALSE(mixed.Next(key).IsSet());
}

// The type field decides which of intVal and strVal is read, so it has to be set along with the
// value.
TEST_F(LuaTableTest, KeyText)
{
    LuaKey key;
    EXPECT_FALSE(key.IsSet());
    key.type = LuaKeyInt;
    key.intVal = -42;
    EXPECT_TRUE(key.IsSet());
    EXPECT_EQ(key.toString(), "-42");
    key.type = LuaKeyStr;
    key.strVal = "name";
    EXPECT_EQ(key.toString(), "name");
}

TEST_F(LuaTableTest, TableText)
{
    struct Case
    {
        const char* chunk;
        const char* text;
    };
    // A boolean has no text here, which leaves nothing between "flag = " and the closing " }". A
    // table met again inside itself prints as { ... }, which ends what would otherwise be endless
    // recursion.
    const Case cases[] = {
        {"return {}", "{  }"},
        {"return { 10, 20.5 }", "{ 1 = 10, 2 = 20.5 }"},
        {"return { name = 'x' }", "{ name = x }"},
        {"return { flag = true }", "{ flag =  }"},
        {"return { f = print }", "{ f = function }"},
        {"return { inner = { 5 } }", "{ inner = { 1 = 5 } }"},
        {"local t = { 1 }; t[2] = t; return t", "{ 1 = 1, 2 = { ... } }"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chunk);
        EXPECT_EQ(TableFrom(c.chunk).ToString(), c.text);
    }
}

TEST_F(LuaTableTest, TableTextStopsAfter120Entries)
{
    std::string exactly;
    // Builds "1 = 1, 2 = 2" and so on up to "120 = 120", with the separator before each entry but
    // the first.
    for (int i = 1; i <= 120; ++i)
        exactly += (i > 1 ? ", " : "") + std::to_string(i) + " = " + std::to_string(i);
    // Exactly 120 entries print in full. With 121, the last one gives way to the truncation mark.
    EXPECT_EQ(TableFrom("local t = {}; for i = 1, 120 do t[i] = i end; return t").ToString(), "{ " + exactly + " }");
    EXPECT_EQ(TableFrom("local t = {}; for i = 1, 121 do t[i] = i end; return t").ToString(),
              "{ " + exactly + ", ... [truncated] }");
}

TEST_F(LuaTableTest, DeepNestingIsCutShort)
{
    // Each level adds eight characters, "{ 1 = " and " }", so 500 levels would take about 4000. A
    // text below 1000 shows that the descent stopped well before the bottom.
    const LuaTable deep = TableFrom("local t = {}; for i = 1, 500 do t = { t } end; return t");
    const std::string text = deep.ToString();
    EXPECT_NE(text.find("{ ... }"), std::string::npos);
    EXPECT_LT(text.size(), 1000u);
}

// Ten references to the same sub-table on each of 30 levels name 10^30 paths.
TEST_F(LuaTableTest, SharedSubTablesDoNotMultiplyTheText)
{
    const LuaTable shared = TableFrom("local t = { 'leaf' } "
                                      "for depth = 1, 30 do local n = {} for i = 1, 10 do n[i] = t end t = n end "
                                      "return t");
    const std::string text = shared.ToString();
    // The cycle mark cannot help here, since no table contains itself; only a limit on the total
    // length keeps the text small. The extra 1024 allows for what is still added once the limit is
    // reached.
    EXPECT_LE(text.size(), LuaTable::kMaxTextLength + 1024);
    EXPECT_NE(text.find(", ... [truncated]"), std::string::npos);
    // One text is returned for each entry of the outermost table, so the sharing below does not
    // raise the number.
    EXPECT_EQ(shared.GetValuesAsStrings().size(), 10u);
}

TEST_F(LuaTableTest, AReferenceToSomethingElseIsReportedNotWalked)
{
    luaL_dostring(mState, "return print");
    // The constructor references whatever is on top of the stack and does not check its kind. The
    // check comes with each access.
    const LuaTable notATable(mState);
    test::AssertRecorder recorder;
    EXPECT_FALSE(notATable.Next(LuaKey()).IsSet());
    EXPECT_EQ(notATable.ToString(), "{  }");
    // This is lua_istable after macro expansion, where 5 is LUA_TTABLE.
    EXPECT_TRUE(recorder.Saw("(lua_type(state, (-1)) == 5)"));
}

TEST_F(LuaTableTest, NameGettersTakeOnlyTheirKinds)
{
    const LuaTable table = TableFrom("return { b = true, n = 42, digits = '42', half = 3.5, s = 'text', t = {}, "
                                     "f = print, big = 2^32 + 5, huge = 1e300, neg = -7.9 }");
    // Each row gives the expected result of every getter for one field, so a row shows both what
    // converts and what falls back to the default.
    struct Case
    {
        const char* mName;
        bool mBool;
        int64_t mInt;
        double mDouble;
        const char* mString;
        bool mIsTable;
        bool mIsFunction;
    };
    // Defaults: false, -1, -1.0, "default".
    const Case cases[] = {
        {"b", true, -1, -1.0, "default", false, false},       {"n", false, 42, 42.0, "42", false, false},
        {"digits", false, 42, 42.0, "42", false, false},      {"half", false, 3, 3.5, "3.5", false, false},
        {"s", false, -1, -1.0, "text", false, false},         {"t", false, -1, -1.0, "default", true, false},
        {"f", false, -1, -1.0, "default", false, true},       {"neg", false, -7, -7.9, "-7.9", false, false},
        {"absent", false, -1, -1.0, "default", false, false}, {nullptr, false, -1, -1.0, "default", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName ? c.mName : "(null)");
        EXPECT_EQ(table.GetBool(c.mName, false), c.mBool);
        // A string of digits is read as a number, and fractions are cut toward zero: 3.5 gives 3
        // and -7.9 gives -7.
        EXPECT_EQ(table.GetInt(c.mName, int64_t{-1}), c.mInt);
        EXPECT_EQ(table.GetDouble(c.mName, -1.0), c.mDouble);
        // The expected value is narrowed in the same way, because -7.9 has no exact float and
        // would not equal the double.
        EXPECT_EQ(table.GetFloat(c.mName, -1.0f), static_cast<float>(c.mDouble));
        EXPECT_STREQ(table.GetString(c.mName, "default"), c.mString);
        EXPECT_EQ(table.GetTable(c.mName).IsValid(), c.mIsTable);
        EXPECT_EQ(table.GetFunction(c.mName).IsValid(), c.mIsFunction);
    }
    // The 32-bit forms keep the low 32 bits; a double beyond the float range narrows to infinity.
    EXPECT_EQ(table.GetInt("big", int64_t{0}), (int64_t{1} << 32) + 5);
    // The type of the default picks the overload. A plain 0 reads 32 bits, so 2^32 + 5 comes back
    // as 5.
    EXPECT_EQ(table.GetInt("big", 0), 5);
    EXPECT_EQ(table.GetFloat("huge", 0.0f), std::numeric_limits<float>::infinity());
    // A default table is handed back (as a copy) when the field has another kind.
    const LuaTable fallback = TableFrom("return {}");
    // The default has its own registry number, so the result is compared by the Lua value and not
    // with ==.
    EXPECT_TRUE(SameValue(table.GetTable("s", fallback), fallback));
}

TEST_F(LuaTableTest, ScalarReadsGiveTheKindAndValueAtOnce)
{
    const LuaTable table = TableFrom("return { b = true, n = 2.5, s = '7', t = {} }");
    // ReadScalar reports the kind together with the value, and only the member matching the kind
    // is filled. The others keep their defaults, as the null text and the 0.0 below show.
    const LuaScalarField boolean = table.ReadScalar("b");
    EXPECT_EQ(boolean.type, LuaValueType::Bool);
    EXPECT_TRUE(boolean.boolean);
    const LuaScalarField number = table.ReadScalar("n");
    EXPECT_EQ(number.type, LuaValueType::Number);
    EXPECT_EQ(number.number, 2.5);
    EXPECT_EQ(number.text, nullptr);
    const LuaScalarField text = table.ReadScalar("s");
    EXPECT_EQ(text.type, LuaValueType::String);  // a numeric string stays a String by name
    EXPECT_STREQ(text.text, "7");
    EXPECT_EQ(text.number, 0.0);
    // A table is reported by kind only, since there is no scalar to carry.
    EXPECT_EQ(table.ReadScalar("t").type, LuaValueType::Table);
    EXPECT_EQ(table.ReadScalar("absent").type, LuaValueType::Nil);
    EXPECT_EQ(LuaTable().ReadScalar("b").type, LuaValueType::Nil);
}

TEST_F(LuaTableTest, IntegerAndWalkKeyGetters)
{
    const LuaTable list = TableFrom("return { 10, '20', true, 'x', {}, print, name = 'n' }");
    EXPECT_EQ(list.GetIntAt(1, 0), 10);
    // Entry 2 is the string '20', which the number getters convert.
    EXPECT_EQ(list.GetIntAt(2, int64_t{0}), 20);
    EXPECT_EQ(list.GetDoubleAt(2, 0.0), 20.0);
    EXPECT_EQ(list.GetFloatAt(1, 0.0f), 10.0f);
    EXPECT_TRUE(list.GetBoolAt(3, false));
    // Entry 1 is the number 10. Lua itself would treat it as true, but only a real boolean counts
    // here.
    EXPECT_FALSE(list.GetBoolAt(1, false));
    EXPECT_STREQ(list.GetStringAt(4, nullptr), "x");
    EXPECT_STREQ(list.GetStringAt(1, nullptr), "10");
    // A null default is allowed and comes back as it is, so a caller can tell a missing text from
    // an empty one.
    EXPECT_EQ(list.GetStringAt(3, nullptr), nullptr);
    EXPECT_TRUE(list.GetTableAt(5).IsValid());
    EXPECT_TRUE(list.GetFunctionAt(6).IsValid());
    EXPECT_FALSE(list.GetFunctionAt(5).IsValid());
    EXPECT_EQ(list.GetIntAt(99, -3), -3);

    LuaKey key;
    // A key without a type names no field, so the default is returned.
    EXPECT_STREQ(list.GetString(key, "none"), "none");
    key.type = LuaKeyInt;
    key.intVal = 4;
    EXPECT_STREQ(list.GetString(key, "none"), "x");
    key.intVal = 5;
    EXPECT_TRUE(list.GetTable(key).IsValid());
    key.intVal = 6;
    EXPECT_TRUE(list.GetFunction(key).IsValid());
    key.type = LuaKeyStr;
    key.strVal = "name";
    EXPECT_STREQ(list.GetString(key, "none"), "n");
}

TEST_F(LuaTableTest, TryGettersWriteOnlyOnSuccess)
{
    const LuaTable table = TableFrom("return { b = false, n = 7, s = 'x', t = {}, f = print, [1] = 2.5 }");
    // The outputs start at values that no successful read below would give, so a write on failure
    // would be noticed. The flag starts true because field b is false.
    bool flag = true;
    int64_t wide = -1;
    int32_t narrow = -1;
    double number = -1.0;
    float single = -1.0f;
    const char* text = "untouched";
    LuaTable sub;
    LuaFunction function;

    // A number is not taken as a boolean, and the failed call must leave the flag alone.
    EXPECT_FALSE(table.TryGetBool("n", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(table.TryGetBool("b", flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(table.TryGetInt("s", wide));
    EXPECT_FALSE(table.TryGetInt("s", narrow));
    // A table has no numeric reading, so both floating-point forms fail too.
    EXPECT_FALSE(table.TryGetDouble("t", number));
    EXPECT_FALSE(table.TryGetFloat("t", single));
    EXPECT_FALSE(table.TryGetString("t", text));
    EXPECT_FALSE(table.TryGetTable("n", sub));
    EXPECT_FALSE(table.TryGetFunction("n", function));
    EXPECT_EQ(wide, -1);
    EXPECT_EQ(narrow, -1);
    EXPECT_EQ(number, -1.0);
    EXPECT_EQ(single, -1.0f);
    EXPECT_STREQ(text, "untouched");
    EXPECT_FALSE(sub.IsValid());
    EXPECT_FALSE(function.IsValid());

    EXPECT_TRUE(table.TryGetInt("n", wide));
    EXPECT_TRUE(table.TryGetInt("n", narrow));
    EXPECT_TRUE(table.TryGetDouble("n", number));
    EXPECT_TRUE(table.TryGetFloat("n", single));
    EXPECT_TRUE(table.TryGetString("s", text));
    EXPECT_TRUE(table.TryGetTable("t", sub));
    EXPECT_TRUE(table.TryGetFunction("f", function));
    EXPECT_EQ(wide, 7);
    EXPECT_EQ(narrow, 7);
    EXPECT_EQ(number, 7.0);
    EXPECT_EQ(single, 7.0f);
    EXPECT_STREQ(text, "x");
    EXPECT_TRUE(sub.IsValid());
    EXPECT_TRUE(function.IsValid());

    EXPECT_TRUE(table.TryGetDoubleAt(1, number));
    EXPECT_EQ(number, 2.5);
    EXPECT_TRUE(table.TryGetIntAt(1, narrow));
    // Entry 1 holds 2.5. It still counts as success for an integer read, which cuts it to 2.
    EXPECT_EQ(narrow, 2);
    EXPECT_FALSE(table.TryGetBoolAt(1, flag));
    // On failure the output keeps the sub-table read earlier; it is not emptied.
    EXPECT_FALSE(table.TryGetTableAt(1, sub));
    EXPECT_TRUE(sub.IsValid());
    LuaKey key;
    EXPECT_FALSE(table.TryGetDouble(key, number));
    key.type = LuaKeyStr;
    key.strVal = "n";
    EXPECT_TRUE(table.TryGetDouble(key, number));
    EXPECT_EQ(number, 7.0);
}

TEST_F(LuaTableTest, StringWithLengthKeepsEmbeddedZeros)
{
    // The doubled backslash leaves \0 for Lua to interpret, so the string holds three bytes: a,
    // zero and b.
    const LuaTable table = TableFrom("return { s = 'a\\0b', n = 12 }");
    size_t length = 99;
    const char* text = table.GetStringWithLength("s", length);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(length, 3u);
    // A comparison as a C string would stop at the embedded zero and miss the b.
    EXPECT_EQ(std::memcmp(text, "a\0b", 3), 0);
    // A number is turned into text, and the length is that of the text.
    EXPECT_STREQ(table.GetStringWithLength("n", length), "12");
    EXPECT_EQ(length, 2u);
    EXPECT_EQ(table.GetStringWithLength("absent", length), nullptr);
    // A missing field must reset the length as well, which still held 2 from the call before.
    EXPECT_EQ(length, 0u);
}

TEST_F(LuaTableTest, SettersStoreEachKind)
{
    const LuaTable table = TableFrom("return {}");
    const LuaTable sub = TableFrom("return { 1 }");
    luaL_dostring(mState, "return print");
    const LuaFunction function(mState);

    table.SetBool("b", true);
    // 2^40 does not fit in 32 bits, so a narrowing setter would be caught.
    table.SetInt("i", int64_t{1} << 40);
    table.SetDouble("d", 0.25);
    table.SetString("s", "text");
    // A HashGuid is stored as the text it was made from, as the check on t.id shows.
    table.SetString("id", HashGuid("LuaTableTest.Id"));
    table.SetTable("t", sub);
    table.SetFunction("f", function);
    table.SetBool(1, false);
    table.SetInt(2, 5);
    table.SetDouble(3, -1.5);
    table.SetString(4, "four");
    table.SetString(5, HashGuid("LuaTableTest.Five"));
    table.SetTable(6, sub);
    table.SetFunction(7, function);
    // The functions are compared with print by identity, so the setters must store the very same
    // function and not a wrapper.
    EXPECT_TRUE(Holds(table, "return t.b == true and t.i == 2^40 and t.d == 0.25 and t.s == 'text' and "
                             "t.id == 'LuaTableTest.Id' and t.t[1] == 1 and t.f == print"));
    EXPECT_TRUE(Holds(table, "return t[1] == false and t[2] == 5 and t[3] == -1.5 and t[4] == 'four' and "
                             "t[5] == 'LuaTableTest.Five' and t[6][1] == 1 and t[7] == print"));

    // A null text, an empty table and an empty function remove the field.
    table.SetString("s", nullptr);
    // An empty reference stands for nil, and in Lua assigning nil removes the entry.
    table.SetTable("t", LuaTable());
    table.SetFunction("f", LuaFunction());
    table.SetTable(6, LuaTable());
    table.SetFunction(7, LuaFunction());
    EXPECT_TRUE(Holds(table, "return t.s == nil and t.t == nil and t.f == nil and t[6] == nil and t[7] == nil"));
}

// Registry numbers mean something only within their own state. Storing a foreign one by number
// would pick up an unrelated value, so the setters compare states first.
TEST_F(LuaTableTest, AReferenceOfAnotherStateIsNotStored)
{
    lua_State* other = test::OpenLuaTestState();
    lua_newtable(other);
    LuaTable foreign(other);
    lua_pushcfunction(other, [](lua_State*) { return 0; });
    LuaFunction foreignFunction(other);
    const LuaTable table = TableFrom("return { t = 1, f = 2 }");
    {
        test::AssertRecorder recorder;
        table.SetTable("t", foreign);
        table.SetFunction("f", foreignFunction);
        ASSERT_EQ(recorder.Count(), 2u);
        EXPECT_EQ(recorder.Records()[0].mExpression, "state == value.state");
    }
    // The old values are still there: a refused write neither stores nor clears the field.
    EXPECT_TRUE(Holds(table, "return t.t == 1 and t.f == 2"));
    EXPECT_EQ(lua_gettop(other), 0);
    // Both references belong to the other state and have to be released before it is closed just
    // below.
    foreign.Release();
    foreignFunction.Release();
    test::CloseLuaTestState(other);
}

TEST_F(LuaTableTest, RemoveHasKeyAndKinds)
{
    const LuaTable table = TableFrom("return { 'a', '5', 5, true, {}, print, five = '5', n = 1, flag = false }");
    struct Case
    {
        int32_t mIndex;
        LuaValueType mType;
    };
    // Read by index, the string '5' at position 2 counts as a Number, while by name the same text
    // stays a String, as the check on "five" shows. Position 7 lies past the end of the list and
    // gives Nil.
    const Case byIndex[] = {
        {1, LuaValueType::String}, {2, LuaValueType::Number},   {3, LuaValueType::Number}, {4, LuaValueType::Bool},
        {5, LuaValueType::Table},  {6, LuaValueType::Function}, {7, LuaValueType::Nil},
    };
    for (const Case& c : byIndex)
        EXPECT_EQ(table.GetType(c.mIndex), c.mType) << c.mIndex;
    // By name a numeric string stays a String.
    EXPECT_EQ(table.GetType("five"), LuaValueType::String);
    EXPECT_EQ(table.GetType("n"), LuaValueType::Number);
    EXPECT_EQ(table.GetType("flag"), LuaValueType::Bool);
    EXPECT_EQ(table.GetType("absent"), LuaValueType::Nil);
    LuaKey key;
    EXPECT_EQ(table.GetType(key), LuaValueType::Nil);
    key.type = LuaKeyInt;
    key.intVal = 2;
    // The key forms follow the same split: an integer key behaves like an index and a string key
    // like a name.
    EXPECT_EQ(table.GetType(key), LuaValueType::Number);
    key.type = LuaKeyStr;
    key.strVal = "five";
    EXPECT_EQ(table.GetType(key), LuaValueType::String);

    EXPECT_TRUE(table.HasKey("flag"));  // false is a value
    EXPECT_TRUE(table.HasKey(1));
    EXPECT_TRUE(table.HasKey(key));
    EXPECT_FALSE(table.HasKey(LuaKey()));
    table.Remove("flag");
    table.Remove(1);
    // The key still names "five" here, so this removes a third field. The unset key on the next
    // call removes nothing.
    table.Remove(key);
    table.Remove(LuaKey());
    EXPECT_FALSE(table.HasKey("flag"));
    EXPECT_FALSE(table.HasKey(1));
    EXPECT_FALSE(table.HasKey(key));
    EXPECT_TRUE(table.HasKey("n"));
}

TEST_F(LuaTableTest, CopyFieldCopiesOneValue)
{
    const LuaTable source = TableFrom("return { 'one', name = { 1 }, n = 3 }");
    const LuaTable target = TableFrom("return { n = 9 }");
    // Only the reference is copied for a table value, as with any Lua assignment, so both tables
    // then share the one inner table.
    target.CopyField(source, "name");
    target.CopyField(source, 1);
    LuaKey key;
    target.CopyField(source, key);  // LuaKeyNone copies nothing
    key.type = LuaKeyStr;
    key.strVal = "n";
    target.CopyField(source, key);
    // Neither table has this field, and the copy must not create it.
    target.CopyField(source, "absent");
    EXPECT_TRUE(Holds(target, "return t[1] == 'one' and t.name[1] == 1 and t.n == 3 and t.absent == nil"));
    // An empty target has no state to write into, so the call does nothing.
    LuaTable().CopyField(source, "name");
    test::AssertRecorder recorder;
    target.CopyField(LuaTable(), "name");
    // An empty source trips the table check, which sees a value that is not a table.
    EXPECT_TRUE(recorder.Saw("(lua_type(state, (-1)) == 5)"));
}

TEST_F(LuaTableTest, WalkKeysReadTypedValuesAndOneLineTexts)
{
    const LuaTable table = TableFrom("return { 7, 2.5, true, 'text', function() end, { 1 }, big = 4294967296, "
                                     "off = false }");
    // The type says whether index or name applies, and the other member is only a filler.
    struct Case
    {
        LuaKeyType type;
        int32_t index;
        const char* name;
        const char* text;
    };
    // 7 prints as a whole number, while 2.5 and 4294967296, which is whole but too big for 32
    // bits, get six decimals. Booleans have a text here, unlike in ToString.
    const Case cases[] = {
        {LuaKeyInt, 1, nullptr, "7"},
        {LuaKeyInt, 2, nullptr, "2.500000"},
        {LuaKeyInt, 3, nullptr, "true"},
        {LuaKeyInt, 4, nullptr, "text"},
        {LuaKeyInt, 5, nullptr, "function"},
        {LuaKeyInt, 6, nullptr, "{ 1 = 1 }"},
        {LuaKeyInt, 9, nullptr, "UNDEFINED VALUE TYPE"},
        {LuaKeyStr, 0, "big", "4294967296.000000"},
        {LuaKeyStr, 0, "off", "false"},
        {LuaKeyNone, 0, nullptr, "UNDEFINED VALUE TYPE"},
    };
    for (const Case& c : cases)
    {
        LuaKey key;
        key.type = c.type;
        if (c.type == LuaKeyStr)
            key.strVal = c.name;
        else
            key.intVal = c.index;
        EXPECT_EQ(table.GetValueText(key), c.text) << key.toString();
    }

    LuaKey key;
    key.type = LuaKeyInt;
    key.intVal = 3;
    bool flag = false;
    EXPECT_TRUE(table.TryGetBoolByKey(key, flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(table.GetBoolByKey(key, false));
    LuaFunction function;
    // Entry 3 holds true, so the read as a function fails before the key moves on to entry 5.
    EXPECT_FALSE(table.TryGetFunctionByKey(key, function));
    key.intVal = 5;
    EXPECT_TRUE(table.TryGetFunctionByKey(key, function));
    EXPECT_TRUE(function.IsValid());
    key.intVal = 2;
    EXPECT_EQ(table.GetDoubleByKey(key, 0.0), 2.5);
    // An unset key makes the Try form fail and the Get forms return their default.
    EXPECT_FALSE(table.TryGetBoolByKey(LuaKey(), flag));
    EXPECT_EQ(table.GetDoubleByKey(LuaKey(), -1.0), -1.0);
    EXPECT_TRUE(table.GetBoolByKey(LuaKey(), true));
}

TEST_F(LuaTableTest, CountAndValueTexts)
{
    const LuaTable table = TableFrom("return { 10, 'x', flag = true, f = print, inner = { 2 } }");
    // Two list entries and three named ones: Count covers every key, not only the sequence that
    // Lua's length operator measures.
    EXPECT_EQ(table.Count(), 5);
    std::vector<std::string> values = table.GetValuesAsStrings();
    // Lua gives no fixed order for named keys, so the texts are sorted before comparing. The empty
    // text comes from the boolean and sorts first.
    std::sort(values.begin(), values.end());
    const std::vector<std::string> expected = {"", "10", "function", "x", "{ 1 = 2 }"};
    EXPECT_EQ(values, expected);
    EXPECT_EQ(LuaTable().Count(), 0);
    EXPECT_TRUE(LuaTable().GetValuesAsStrings().empty());
    EXPECT_EQ(TableFrom("return {}").Count(), 0);
}

TEST_F(LuaTableTest, ValuesRoundTrip)
{
    const LuaTable table = TableFrom("return {}");
    const LuaTable sub = TableFrom("return { 4 }");
    luaL_dostring(mState, "return print");
    const LuaFunction function(mState);
    const std::string owned = "owned";
    table.SetValue("bool", Value(true));
    table.SetValue("int32", Value(int32_t{-12}));
    table.SetValue("int64", Value(int64_t{1} << 40));
    table.SetValue("float", Value(0.5f));
    table.SetValue("double", Value(2.25));
    table.SetValue("cstring", Value("text"));
    table.SetValue("string", Value(owned));
    table.SetValue("id", Value(HashGuid("LuaTableTest.Value")));
    table.SetValue("table", Value(sub));
    table.SetValue("function", Value(function));
    // The brackets in t['function'] are needed because function is a reserved word in Lua.
    EXPECT_TRUE(Holds(table, "return t.bool == true and t.int32 == -12 and t.int64 == 2^40 and t.float == 0.5 and "
                             "t.double == 2.25 and t.cstring == 'text' and t.string == 'owned' and "
                             "t.id == 'LuaTableTest.Value' and t.table[1] == 4 and t['function'] == print"));

    struct Case
    {
        const char* mName;
        TypeId mType;
    };
    // The round trip does not keep the number type: int32 and double both come back as Float,
    // because Lua stores just a number.
    const Case cases[] = {
        {"bool", TypeId::Bool},       {"int32", TypeId::Float},    {"double", TypeId::Float},
        {"cstring", TypeId::CString}, {"table", TypeId::LuaTable}, {"function", TypeId::LuaFunction},
        {"absent", TypeId::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.GetValue(c.mName).GetType(), c.mType) << c.mName;
    EXPECT_TRUE(table.GetValue("bool").ToBool());
    EXPECT_EQ(table.GetValue("int32").ToFloat(), -12.0f);
    // 2^40 is a power of two, so a float holds it exactly and the equality is exact.
    EXPECT_EQ(table.GetValue("int64").ToFloat(), 1099511627776.0f);
    EXPECT_STREQ(table.GetValue("cstring").ToCString(), "text");
    EXPECT_EQ(table.GetValue("table").ToLuaTable().GetIntAt(1, 0), 4);
    EXPECT_EQ(sub.GetValue(1).ToFloat(), 4.0f);
    EXPECT_EQ(sub.GetValue(2).GetType(), TypeId::None);

    test::AssertRecorder recorder;
    // A kind that has no Lua form is reported with its type and key, and nothing is stored under
    // that name.
    table.SetValue("colour", Value(Color(1, 2, 3, 4)));
    table.SetValue("none", Value());
    ASSERT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Unhandled TypeId: Color from Key colour");
    EXPECT_EQ(recorder.Records()[1].mMessage, "Unhandled TypeId: None from Key none");
    EXPECT_FALSE(table.HasKey("colour"));
}

TEST_F(LuaTableTest, AnEmptyReferenceReadsDefaultsAndIgnoresWrites)
{
    const LuaTable empty;
    bool flag = true;
    const char* text = "kept";
    EXPECT_EQ(empty.GetInt("a", 3), 3);
    EXPECT_EQ(empty.GetDoubleAt(1, 1.5), 1.5);
    EXPECT_STREQ(empty.GetString("a", "d"), "d");
    EXPECT_FALSE(empty.TryGetBool("a", flag));
    EXPECT_FALSE(empty.TryGetStringAt(1, text));
    EXPECT_TRUE(flag);
    EXPECT_STREQ(text, "kept");
    EXPECT_FALSE(empty.HasKey("a"));
    EXPECT_EQ(empty.GetType("a"), LuaValueType::Nil);
    EXPECT_EQ(empty.GetValue("a").GetType(), TypeId::None);
    // There is no state behind the reference, so the writes have nowhere to go. What is checked is
    // that they return.
    empty.SetInt("a", 1);
    empty.SetString(1, "x");
    empty.Remove("a");
}

TEST_F(LuaTableTest, AReferenceToSomethingElseReportsEveryAccess)
{
    luaL_dostring(mState, "return 'not a table'");
    const LuaTable notATable(mState);
    test::AssertRecorder recorder;
    EXPECT_EQ(notATable.GetInt("a", 4), 4);
    EXPECT_EQ(notATable.GetIntAt(1, 5), 5);
    notATable.SetInt("a", 1);
    notATable.SetInt(1, 1);
    // One record is expected for each of the four calls, in call order, so the indexes below
    // follow the calls above.
    const std::vector<test::AssertRecord> records = recorder.Records();
    ASSERT_EQ(records.size(), 4u);
    // The index in each expression shows where the table should sit on the stack: on top for
    // access by name, under one value for a read at an integer, and under two for a write there.
    // Pushing in a different order changes these texts.
    EXPECT_EQ(records[0].mExpression, "(lua_type(state, (-1)) == 5)");
    EXPECT_EQ(records[1].mExpression, "(lua_type(state, (-2)) == 5)");
    EXPECT_EQ(records[2].mExpression, "(lua_type(state, (-1)) == 5)");
    EXPECT_EQ(records[3].mExpression, "(lua_type(state, (-3)) == 5)");
}

TEST_F(LuaTableTest, MetamethodsAreHonoured)
{
    // The proxy table itself stays empty. Reads are answered by __index, and writes go to a
    // separate store and to the global "stored", where the test can see them.
    const LuaTable proxy = TableFrom("local store = {} "
                                     "return setmetatable({}, { __index = function(_, k) return 'got ' .. k end, "
                                     "__newindex = function(_, k, v) store[k] = v; _G.stored = v end })");
    EXPECT_STREQ(proxy.GetString("name", nullptr), "got name");
    EXPECT_STREQ(proxy.GetStringAt(3, nullptr), "got 3");
    // HasKey follows __index too, so a proxy that answers every name seems to hold every key.
    EXPECT_TRUE(proxy.HasKey("anything"));
    proxy.SetInt("x", 11);
    lua_getglobal(mState, "stored");
    EXPECT_EQ(lua_tointeger(mState, -1), 11);
    lua_pop(mState, 1);
    // rawget bypasses the metatable and shows that the write did not land in the proxy.
    EXPECT_FALSE(Holds(proxy, "return rawget(t, 'x') ~= nil"));
}

// A failing metamethod is script code failing: the access gives its default, stores nothing and
// never lets the error escape into the engine.
TEST_F(LuaTableTest, AFailingMetamethodActsAsAnAbsentField)
{
    const LuaTable strict = TableFrom("return setmetatable({ present = 1 }, { "
                                      "__index = function(_, k) error('undeclared ' .. k) end, "
                                      "__newindex = function(_, k) error('read-only ' .. k) end })");
    LogCapture log(kLogError);
    EXPECT_EQ(strict.GetInt("missing", 7), 7);
    // Lua calls __index only for keys that are absent, so the present field is read without an
    // error.
    EXPECT_EQ(strict.GetInt("present", 7), 1);
    EXPECT_FALSE(strict.HasKey(4));
    EXPECT_EQ(strict.GetType("missing"), LuaValueType::Nil);
    strict.SetString("added", "x");
    // The raw read avoids the strict __index, which would fail on this absent name inside the
    // chunk.
    EXPECT_FALSE(Holds(strict, "return rawget(t, 'added') ~= nil"));
    // The script error is not lost: its message reaches the log at error level.
    EXPECT_TRUE(log.Contains("undeclared missing"));
    EXPECT_TRUE(log.Contains("read-only added"));
}

TEST_F(LuaTableTest, AWalkResumesOnlyFromItsOwnKeys)
{
    const LuaTable table = TableFrom("return { a = 1, b = 2, c = 3 }");
    // Clearing the entry a walk stands on is allowed: the walk goes on from it.
    int visited = 0;
    // Lua allows existing entries to be cleared during a traversal but not new ones to be added.
    // Here each key is removed and then used to find the next.
    for (LuaKey key = table.Next(LuaKey()); key.IsSet(); key = table.Next(key))
    {
        table.Remove(key);
        ++visited;
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(table.Count(), 0);

    const LuaTable other = TableFrom("return { x = 1 }");
    LuaKey stranger;
    stranger.type = LuaKeyStr;
    stranger.strVal = "not there";
    test::AssertRecorder recorder;
    // lua_next raises an error for a key it cannot find. The walk reports it as an assert and ends
    // instead.
    EXPECT_FALSE(other.Next(stranger).IsSet());
    EXPECT_TRUE(recorder.Saw("a table walk resumed from a key the table does not hold"));
}

TEST_F(LuaTableTest, StringKeyReadsGiveTheirDefaultsForOtherKinds)
{
    const LuaTable table = TableFrom("return { flag = true, off = false, count = 7.9, negative = -2.5, text = '12', "
                                     "big = 1e20, small = -1e20, name = 'Hall', id = 40 }");
    EXPECT_TRUE(table.GetBoolByStringKey("flag"));
    EXPECT_FALSE(table.GetBoolByStringKey("off"));
    // 7.9 is not a boolean, so it reads as false even though a number is truthy in Lua.
    EXPECT_FALSE(table.GetBoolByStringKey("count"));
    EXPECT_FALSE(table.GetBoolByStringKey("missing"));
    struct IntCase
    {
        const char* mName;
        int32_t mValue;
    };
    // Fractions are cut toward zero, and '12' converts. Values outside the 32-bit range give
    // INT32_MIN in either direction, so 1e20 comes out negative. Booleans and missing fields give
    // 0.
    for (const IntCase& test :
         {IntCase{"count", 7}, IntCase{"negative", -2}, IntCase{"text", 12}, IntCase{"big", INT32_MIN},
          IntCase{"small", INT32_MIN}, IntCase{"flag", 0}, IntCase{"missing", 0}})
        EXPECT_EQ(table.GetIntByStringKey(test.mName), test.mValue) << test.mName;
    EXPECT_EQ(table.GetStringByStringKey("name"), "Hall");
    // A number is given as its text, while a boolean has none and yields an empty string.
    EXPECT_EQ(table.GetStringByStringKey("id"), "40");
    EXPECT_EQ(table.GetStringByStringKey("flag"), "");
    EXPECT_EQ(LuaTable().GetStringByStringKey("name"), "");
    EXPECT_EQ(LuaTable().GetIntByStringKey("id"), 0);
}

}  // namespace
}  // namespace vel
