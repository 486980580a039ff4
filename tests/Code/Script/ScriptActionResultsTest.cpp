/*
 * Checks how native values arrive on the Lua stack when an action answers with them. Each test
 * pushes through PushActionValue or PushActionIdTable onto the fixture's own Lua state and
 * inspects the top slot: scalars by type and text, tables by identity. A test has to pop whatever
 * it pushed, since the tear-down counts the slots before it closes the state.
 */
#include "Code/Script/ScriptActionResults.h"

#include "Code/Helpers/Color.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Value.h"
#include "Code/Helpers/Vector2.h"
#include "Code/Script/LuaInterface.h"

#include "Support/AssertRecorder.h"

#include <lua.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace vel
{
namespace
{

class ScriptActionResultsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // A slot left behind fails the test that left it; the count has to be taken before Close
        // ends the state.
        EXPECT_EQ(mLua.Top(), 0);
        mLua.Close();
    }

    // What Lua sees of a pushed value: its type name and, for a scalar, its value.
    std::string Seen(const Value& value)
    {
        // The height before the push tells a value that pushes nothing from one that pushes nil,
        // and later says how many slots to drop.
        const int top = mLua.Top();
        PushActionValue(mLua.state, value);
        if (mLua.Top() == top)
            return "nothing";
        std::string seen = lua_typename(mLua.state, lua_type(mLua.state, -1));
        char number[32];
        switch (lua_type(mLua.state, -1))
        {
        case LUA_TBOOLEAN:
            seen += lua_toboolean(mLua.state, -1) ? " true" : " false";
            break;
        case LUA_TNUMBER:
            // Seventeen digits tell any two doubles apart, so 0.1f shows as 0.10000000149011612
            // after widening and is not mistaken for 0.1.
            std::snprintf(number, sizeof(number), " %.17g", lua_tonumberx(mLua.state, -1, nullptr));
            seen += number;
            break;
        case LUA_TSTRING:
            seen += std::string(" ") + lua_tolstring(mLua.state, -1, nullptr);
            break;
        default:
            break;
        }
        mLua.Pop(mLua.Top() - top);
        return seen;
    }

    LuaInterface mLua;
};

TEST_F(ScriptActionResultsTest, ValuesReachLuaByTheirType)
{
    struct ValueCase
    {
        Value mValue;
        const char* mSeen;
    };
    const ValueCase cases[] = {
        {Value(), "nothing"},
        {Value(true), "boolean true"},
        {Value(int32_t{-7}), "number -7"},
        {Value(int64_t{1} << 40), "number 1099511627776"},
        {Value(0.1f), "number 0.10000000149011612"},
        {Value(0.1), "number 0.10000000000000001"},
        {Value("Door01"), "string Door01"},
        {Value(std::string("Gate")), "string Gate"},
        {Value(HashGuid("Hall")), "string Hall"},
    };
    for (const ValueCase& test : cases)
        EXPECT_EQ(Seen(test.mValue), test.mSeen) << GetTypeIdName(test.mValue.GetType());
}

TEST_F(ScriptActionResultsTest, ValuesWithoutALuaFormGiveNilAfterAReport)
{
    for (const Value& value : {Value(Vector2{1.0f, 2.0f}), Value(Color{}), Value::MakeEnum32(3)})
    {
        test::AssertRecorder asserts;
        EXPECT_EQ(Seen(value), "nil") << GetTypeIdName(value.GetType());
        EXPECT_TRUE(asserts.Saw("Type Unknown"));
    }
}

TEST_F(ScriptActionResultsTest, TablesReachLuaAsThemselves)
{
    lua_newtable(mLua.state);
    // The LuaTable built next takes the top slot, so a copy is pushed and the original stays below
    // for the identity checks.
    lua_pushvalue(mLua.state, -1);
    const LuaTable table(mLua.state);
    PushActionValue(mLua.state, Value(table));
    EXPECT_TRUE(lua_rawequal(mLua.state, -1, -2));
    lua_pop(mLua.state, 1);

    LuaTable answer = table;
    PushActionIdTable(mLua.state, answer);
    EXPECT_TRUE(lua_rawequal(mLua.state, -1, -2));
    // The push leaves the caller's handle without a reference, so pushing it again would give nil,
    // as for none below.
    EXPECT_FALSE(answer.IsValid());
    lua_pop(mLua.state, 2);

    // An answer without a reference is nil, never registry slot 0.
    LuaTable none;
    PushActionIdTable(mLua.state, none);
    EXPECT_TRUE(lua_isnil(mLua.state, -1));
    lua_pop(mLua.state, 1);
}

}  // namespace
}  // namespace vel
