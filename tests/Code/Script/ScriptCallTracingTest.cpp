/*
 * Checks the trace lines written when a Lua script calls newFunctionCall, and the text helpers
 * that build them. The fixture opens a Lua state with call tracking, and a print recorder keeps
 * the lines that carry the trace prefix. Scripts run through Run place calls on known lines, so
 * the expected line numbers follow from the newlines in the chunk. The position of the last traced
 * call is read separately, from the Lua global lastGoodThreadInfo, by Holds.
 */
#include "Code/Script/ScriptCallTracing.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Script/LuaInterface.h"
#include "Code/Script/ScriptManager.h"

#include "Support/AssertRecorder.h"

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr const char* kTracePrefix = "DebugPrintf 4 ";

// A state with call tracking on and verbose logging on; every trace line written is kept.
class ScriptCallTracingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mSavedVerbose = ConfigOptions::VerboseScriptLogging;
        ConfigOptions::VerboseScriptLogging = true;
        mLua.EnableCallTracking();
        // The recorder captures this fixture, which is why TearDown removes it before anything
        // else. Searching backwards from position 0 makes rfind a plain starts-with test, and the
        // prefix is cut off before the line is stored.
        sDebugPrintRecorder = [this](const std::string& print) {
            if (print.rfind(kTracePrefix, 0) == 0)
                mLines.push_back(print.substr(std::strlen(kTracePrefix)));
        };
    }
    void TearDown() override
    {
        sDebugPrintRecorder = nullptr;
        ConfigOptions::VerboseScriptLogging = mSavedVerbose;
        // A test or helper that leaves a value on the Lua stack fails here, before the state is
        // closed.
        EXPECT_EQ(mLua.Top(), 0);
        mLua.Close();
        ClearDebugLines();
    }

    void Run(const std::string& chunk) { ASSERT_EQ(mLua.RunString(chunk.c_str(), "Test"), 0) << chunk; }
    bool Holds(const std::string& chunk)
    {
        const LuaFunction function = mLua.CompileString(chunk.c_str(), "Test");
        mLua.Push(function);
        EXPECT_EQ(mLua.PCall(0, 1), 0);
        const bool holds = mLua.ToBool(-1);
        mLua.Pop(1);
        return holds;
    }
    lua_State* L() const { return mLua.GetState(); }

    LuaInterface mLua;
    std::vector<std::string> mLines;
    bool mSavedVerbose = false;
};

// Puts `call` on line `line` of a chunk that first defines `definition`.
std::string OnLine(const std::string& definition, const std::string& call, int line)
{
    std::string chunk = definition;
    for (int lines = 1 + static_cast<int>(std::count(definition.begin(), definition.end(), '\n')); lines < line;
         ++lines)
        chunk += "\n";
    return chunk + call;
}

TEST_F(ScriptCallTracingTest, CallLineNamesArgumentsAndCallSite)
{
    Run(OnLine("function OpenDoor( door, instant ) newFunctionCall( 'call' ) end",
               "OpenDoor( { Name = 'Door01' }, false )", 40));
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_EQ(mLines[0], "OpenDoor( door = { Name = Door01, }, instant = false ) [Test, Ln 40]");
    EXPECT_TRUE(Holds("return lastGoodThreadInfo.currentline == 40 and lastGoodThreadInfo.source == 'Test'"));

    // Locals of every kind: numbers and strings as text, a global function by name, a function no
    // global holds left out, nil left out, other tables summarised or shown as their address.
    mLines.clear();
    // Mixed is called from Caller, one level above the chunk, hence the four leading spaces in the
    // expected text. The end of the line is checked on its own because a table address differs
    // between runs.
    Run("function Helper() end\n"
        "function Mixed( count, label, fn, anon, none, unit, plain )\n"
        "  local inner = 2 newFunctionCall( 'call' ) end\n"
        "function Caller() Mixed( 3, 'x', Helper, function() end, nil, { ObjectId = 9, Cue = 'Hi' }, {} ) end\n"
        "Caller()");
    ASSERT_EQ(mLines.size(), 1u);
    const std::string& line = mLines[0];
    EXPECT_EQ(
        line.rfind("    Mixed( count = 3, label = x, fn = Helper, unit = { ObjectId = 9, Cue = Hi, }, plain = table: ",
                   0),
        0u)
        << line;
    EXPECT_NE(line.find(", inner = 2 ) [Test, Ln 4]"), std::string::npos) << line;
    EXPECT_TRUE(Holds("return lastGoodThreadInfo.name == 'Caller'"));
}

TEST_F(ScriptCallTracingTest, UntracedCallsLeaveTheLastPositionAlone)
{
    Run("function Random() newFunctionCall( 'call' ) end\n"
        "function Known() newFunctionCall( 'call' ) end\n"
        "Known()\n"
        "Random()\n"
        "local t = { f = function() newFunctionCall( 'call' ) end }\n"
        "t.f()");
    // An ignored name writes nothing; a field function is traced by its field name.
    ASSERT_EQ(mLines.size(), 2u);
    EXPECT_EQ(mLines[0], "Known( ) [Test, Ln 3]");
    EXPECT_EQ(mLines[1], "f( ) [Test, Ln 6]");
    // A plain string replaces the position table, so an update by one of the calls below would
    // show up as a lost 'kept'.
    Run("lastGoodThreadInfo = 'kept'\nRandom()");
    EXPECT_TRUE(Holds("return lastGoodThreadInfo == 'kept'"));

    // Called by the engine, the function has no name.
    Run("function Entry() newFunctionCall( 'call' ) end");
    mLua.Push(mLua.GetGlobals().GetFunction("Entry"));
    EXPECT_EQ(mLua.PCall(0, 0), 0);
    EXPECT_TRUE(Holds("return lastGoodThreadInfo == 'kept'"));
    EXPECT_EQ(mLines.size(), 2u);
}

TEST_F(ScriptCallTracingTest, AIWaitReportsItsCaller)
{
    Run("function wait( seconds ) newFunctionCall( 'call' ) end\n"
        "function AIWait( seconds ) wait( seconds ) end\n"
        "function Think() AIWait( 2 ) end\n"
        "Think()\n"
        "function Plain() wait( 1 ) end\n"
        "Plain()");
    ASSERT_EQ(mLines.size(), 2u);
    // Both sit one level above the chunk, so both are indented one step.
    EXPECT_EQ(mLines[0], "    wait( seconds = 2 ) [Test, Ln 3]");
    EXPECT_EQ(mLines[1], "    wait( seconds = 1 ) [Test, Ln 5]");
}

TEST_F(ScriptCallTracingTest, VerboseOffStillKeepsThePosition)
{
    Run("function Known() newFunctionCall( 'call' ) end");
    ConfigOptions::VerboseScriptLogging = false;
    Run("\n\nKnown()");
    EXPECT_TRUE(mLines.empty());
    EXPECT_TRUE(Holds("return lastGoodThreadInfo.currentline == 3"));
}

TEST_F(ScriptCallTracingTest, ArgumentTablesAreDumpedUpToTheStop)
{
    Run("function Fire( args ) newFunctionCall( 'call' ) end\n"
        "Fire( { Flag = true, ['(hidden)'] = 1 } )");
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_EQ(mLines[0], "Fire( args = { Flag = true, } ) [Test, Ln 2]");

    mLines.clear();
    // The 80 fields would need 9 * 12 + 71 * 14 = 1102 characters ('Field1 = 1, ' is 12, 'Field10
    // = 10, ' is 14), well past the 511 a line can hold. Which fields appear is not checked, as
    // Lua gives no order for them.
    Run("local big = {} for i = 1, 80 do big[ 'Field' .. i ] = i end\n"
        "function Trigger( triggerArgs ) newFunctionCall( 'call' ) end\n"
        "Trigger( big )");
    ASSERT_EQ(mLines.size(), 1u);
    const std::string& line = mLines[0];
    EXPECT_LT(line.size(), 512u);
    const size_t close = line.find(" }");
    ASSERT_NE(close, std::string::npos) << line;
    // The dump stopped once the text reached the stop, with its last field whole.
    EXPECT_GE(close, 492u);
    EXPECT_EQ(line[close - 1], ',');
}

TEST_F(ScriptCallTracingTest, ReturnsTraceTheirTemporary)
{
    // Of the three returns only the number is traced: a table followed by nil, and the text
    // 'wait', write no line.
    Run("function Three() return 3, newFunctionCall( 'return' ) end\n"
        "function Nothing() return {}, nil, newFunctionCall( 'return' ) end\n"
        "function Waits() return 'wait', newFunctionCall( 'return' ) end\n"
        "Three() Nothing() Waits()");
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_EQ(mLines[0], "Returned: 3 [Test, Ln 1]");
}

TEST_F(ScriptCallTracingTest, AssignmentFormAndArgumentErrors)
{
    Run("local mt = { __newindex = function( t, k, v ) newFunctionCall( 'set', v ) rawset( t, k, v ) end }\n"
        "Watched = setmetatable( {}, mt )\n"
        "Watched.a = 5");
    ASSERT_EQ(mLines.size(), 1u);
    EXPECT_EQ(mLines[0], "5 = 5 [Test, Ln 3]");

    test::AssertRecorder recorder;
    EXPECT_NE(mLua.RunString("newFunctionCall( {} )", "Bad"), 0);
    EXPECT_NE(ScriptManager::LastErrorMessage.find("bad argument #1"), std::string::npos);
}

TEST_F(ScriptCallTracingTest, TextPiecesFitWholeOrNotAtAll)
{
    CallTraceText text;
    // The return value is the total length so far. 500 + 12 = 512 leaves no room for the
    // terminator, so that piece is dropped and 500 is returned; 500 + 11 = 511 just fits.
    EXPECT_EQ(AppendTraceText(&text, "%s", std::string(500, 'a').c_str()), 500);
    EXPECT_EQ(AppendTraceText(&text, "%s", "0123456789ab"), 500);  // would reach 512: dropped
    EXPECT_EQ(AppendTraceText(&text, "%s", "0123456789a"), 511);
    EXPECT_EQ(std::strlen(text.buffer), 511u);

    struct ValueCase
    {
        const char* chunk;
        const char* text;
    };
    // Whole numbers are cut to 32 bits: 2^32 + 5 is 4294967301, whose low 32 bits are 5. A
    // fraction gets six decimals, and nil adds nothing.
    const ValueCase cases[] = {{"return true", "true"},  {"return 1.5", "1.500000"}, {"return -7", "-7"},
                               {"return 2^32 + 5", "5"}, {"return 'word'", "word"},  {"return nil", ""}};
    for (const ValueCase& valueCase : cases)
    {
        ASSERT_EQ(luaL_dostring(L(), valueCase.chunk), 0);
        CallTraceText value;
        AppendValueText(L(), -1, &value);
        EXPECT_STREQ(value.buffer, valueCase.text) << valueCase.chunk;
        lua_pop(L(), 1);
    }
}

TEST_F(ScriptCallTracingTest, GlobalNamesAndDepthLeaveTheStackAlone)
{
    Run("function Named() end");
    // Leaves Named at index -2 and an anonymous function at -1; both stay on the stack until
    // lua_pop so that the height can be compared.
    ASSERT_EQ(luaL_dostring(L(), "return Named, function() end"), 0);
    const int top = lua_gettop(L());
    EXPECT_STREQ(FindGlobalFunctionName(L(), -2), "Named");
    EXPECT_EQ(FindGlobalFunctionName(L(), -1), nullptr);
    EXPECT_EQ(lua_gettop(L()), top);
    lua_pop(L(), 2);

    EXPECT_EQ(GetStackDepth(L(), 0), 0);  // no Lua call is running
    EXPECT_TRUE(IsIgnoredTraceFunction("for iterator"));
    EXPECT_FALSE(IsIgnoredTraceFunction(nullptr));
    EXPECT_TRUE(IsWaitFunctionName("notifyExistingWaiters"));
    EXPECT_FALSE(IsWaitFunctionName("Wait"));
    EXPECT_TRUE(IsAIWaitName("AIWait"));
}

}  // namespace
}  // namespace vel
