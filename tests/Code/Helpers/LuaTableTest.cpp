#include "Code/Helpers/LuaFunction.h"
#include "Code/Helpers/LuaTable.h"

#include "Support/AssertRecorder.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <gtest/gtest.h>
#include <string>
#include <utility>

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
        mState = luaL_newstate();
        luaL_openlibs(mState);
    }
    void TearDown() override
    {
        EXPECT_EQ(lua_gettop(mState), 0);
        lua_close(mState);
    }

    // Runs a chunk that returns one value and references it.
    LuaTable TableFrom(const char* chunk)
    {
        EXPECT_EQ(luaL_dostring(mState, chunk), 0) << lua_tostring(mState, -1);
        return LuaTable(mState);
    }

    // True when both references name the same Lua value.
    bool SameValue(const LuaReference& a, const LuaReference& b)
    {
        lua_rawgeti(mState, LUA_REGISTRYINDEX, a.ref);
        lua_rawgeti(mState, LUA_REGISTRYINDEX, b.ref);
        const bool same = lua_rawequal(mState, -1, -2) != 0;
        lua_pop(mState, 2);
        return same;
    }

    // The number luaL_ref hands out next: a released number comes back first.
    int NextFreeNumber()
    {
        lua_newtable(mState);
        const int number = luaL_ref(mState, LUA_REGISTRYINDEX);
        luaL_unref(mState, LUA_REGISTRYINDEX, number);
        return number;
    }

    lua_State* mState = nullptr;
};

TEST_F(LuaTableTest, EmptyReferencesTouchNothing)
{
    const LuaTable table;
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
    EXPECT_GT(table.ref, 0);
    EXPECT_TRUE(table == table);

    luaL_dostring(mState, "return function() end");
    const LuaFunction function(mState);
    EXPECT_TRUE(function.IsValid());
    EXPECT_EQ(function.ToString(), "function");

    // nil is referenced as LUA_REFNIL (-1), which counts as non-empty.
    lua_pushnil(mState);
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
    LuaTable moved(std::move(source));
    EXPECT_EQ(moved.ref, number);
    EXPECT_EQ(moved.state, mState);
    EXPECT_FALSE(source.IsValid());
    EXPECT_EQ(source.state, nullptr);
    EXPECT_EQ(source.ref, 0);

    LuaTable target = TableFrom("return {}");
    const int oldNumber = target.ref;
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
    EXPECT_EQ(NextFreeNumber(), number);

    LuaFunction function;
    luaL_dostring(mState, "return print");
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
    target = source;
    EXPECT_TRUE(SameValue(target, source));
    EXPECT_NE(target.ref, source.ref);
    EXPECT_EQ(NextFreeNumber(), oldNumber);

    LuaTable& alias = target;
    const int kept = target.ref;
    target = alias;
    EXPECT_EQ(target.ref, kept);
    EXPECT_TRUE(target.IsValid());

    LuaFunction function;
    luaL_dostring(mState, "return print");
    function = LuaFunction(mState);
    function = LuaFunction();
    EXPECT_FALSE(function.IsValid());
}

TEST_F(LuaTableTest, WalkVisitsIntegerAndStringKeys)
{
    const LuaTable table = TableFrom("return { 10, 20, a = 'x' }");
    int ints = 0, strings = 0;
    LuaKey key = table.Next(LuaKey());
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
    EXPECT_EQ(key.type, LuaKeyNone);
}

TEST_F(LuaTableTest, WalkEndsAtKeysItCannotName)
{
    const LuaTable withBoolean = TableFrom("return { [true] = 1 }");
    EXPECT_FALSE(withBoolean.Next(LuaKey()).IsSet());

    // A fractional key cannot be named again by a LuaKey and is stepped over; a numeric string key
    // stays a string key, so the walk resumes from exactly that key.
    const LuaTable mixed = TableFrom("return { [1.5] = 'f', ['10'] = 's', [2^40] = 'big' }");
    LuaKey key = mixed.Next(LuaKey());
    ASSERT_EQ(key.type, LuaKeyStr);
    EXPECT_STREQ(key.strVal, "10");
    EXPECT_EQ(key.toString(), "10");
    EXPECT_FALSE(mixed.Next(key).IsSet());
}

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
    for (int i = 1; i <= 120; ++i)
        exactly += (i > 1 ? ", " : "") + std::to_string(i) + " = " + std::to_string(i);
    EXPECT_EQ(TableFrom("local t = {}; for i = 1, 120 do t[i] = i end; return t").ToString(),
              "{ " + exactly + " }");
    EXPECT_EQ(TableFrom("local t = {}; for i = 1, 121 do t[i] = i end; return t").ToString(),
              "{ " + exactly + ", ... [truncated] }");
}

TEST_F(LuaTableTest, DeepNestingIsCutShort)
{
    const LuaTable deep = TableFrom("local t = {}; for i = 1, 500 do t = { t } end; return t");
    const std::string text = deep.ToString();
    EXPECT_NE(text.find("{ ... }"), std::string::npos);
    EXPECT_LT(text.size(), 1000u);
}

TEST_F(LuaTableTest, AReferenceToSomethingElseIsReportedNotWalked)
{
    luaL_dostring(mState, "return print");
    const LuaTable notATable(mState);
    test::AssertRecorder recorder;
    EXPECT_FALSE(notATable.Next(LuaKey()).IsSet());
    EXPECT_EQ(notATable.ToString(), "{  }");
    EXPECT_TRUE(recorder.Saw("(lua_type(state, (-1)) == 5)"));
}

}  // namespace
}  // namespace vel
