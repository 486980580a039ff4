/*
 * Exercises the engine's Lua state wrapper against real Lua states: opening and closing them,
 * compiling and running chunks, moving values over the stack, closures, and the text of script
 * error reports. Most tests act on the fixture's own state through two helpers, one that runs a
 * chunk for its effect and one that returns a chunk's boolean, so many facts are checked from
 * inside Lua. Failures are observed through an assert recorder, a log capture and the static
 * last-error fields of ScriptManager, which keep their values until the next report. Allocation
 * failures come from a process-wide hook that is set just around the calls under test.
 */
#include "Code/Script/LuaInterface.h"

#include "Code/Debug/ConfigOptions.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/LogCapture.h"
#include "Platform/Os/Memory.h"

#include "Support/AssertRecorder.h"

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Rewritten error positions begin with this folder, as in "/scripts\Main.lua:5:", so the expected
// report texts further down depend on it.
constexpr const char* kTestScriptsFolder = "/scripts";

// One owning interface per test, with the scripts folder at a fixed path; every test ends with the
// stack as the interface made it.
class LuaInterfaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The resource directory is process-wide, so the old value is kept for TearDown to put
        // back.
        mSavedScriptsFolder = FileSystem::GetResourceDirectory(kResourceScripts);
        FileSystem::SetResourceDirectory(kResourceScripts, kTestScriptsFolder);
    }
    void TearDown() override
    {
        // The height has to be read before Close, while there is still a state to ask.
        EXPECT_EQ(mLua.Top(), 0);
        // Only a verbose state closes on destruction; the host closes its own.
        mLua.Close();
        FileSystem::SetResourceDirectory(kResourceScripts, mSavedScriptsFolder);
    }

    // A fatal assertion leaves only this helper, so the calling test carries on after a chunk that
    // failed.
    void Run(const char* chunk) { ASSERT_EQ(mLua.RunString(chunk, "Test"), 0) << chunk; }

    // The boolean a chunk returns.
    bool Holds(const char* chunk)
    {
        // The chunk is called with no arguments and one result. A failed call leaves its error
        // value in the place of the result, so the single Pop balances the stack either way.
        const LuaFunction function = mLua.CompileString(chunk, "Test");
        mLua.Push(function);
        EXPECT_EQ(mLua.PCall(0, 1), 0);
        const bool holds = mLua.ToBool(-1);
        mLua.Pop(1);
        return holds;
    }

    // Constructed before SetUp runs, so the state opens before the scripts folder is replaced.
    LuaInterface mLua;
    std::string mSavedScriptsFolder;
};

TEST_F(LuaInterfaceTest, AFreshStateHoldsExactlyTheEngineLibraries)
{
    ASSERT_TRUE(mLua.IsValid());
    EXPECT_FALSE(mLua.closed);
    EXPECT_EQ(mLua.handlerIndex, 0);
    // Next with an unset key gives the first global, and an unset key coming back ends the walk.
    // Comparing whole sets makes an extra library fail the test as well as a missing one.
    std::set<std::string> tables;
    const LuaTable globals = mLua.GetGlobals();
    for (LuaKey key = globals.Next(LuaKey()); key.IsSet(); key = globals.Next(key))
    {
        if (globals.GetType(key) == LuaValueType::Table)
            tables.insert(key.toString());
    }
    // "_G" belongs here because the globals table holds itself under that name.
    const std::set<std::string> expected = {"_G",   "coroutine", "table",   "string", "bit32",
                                            "math", "debug",     "luabins", "utf8"};
    EXPECT_EQ(tables, expected);
    EXPECT_TRUE(Holds("return require == nil and package == nil and io == nil and os == nil"));
    // The registry keeps its preload table although the package library is absent, and nothing is
    // registered in it.
    EXPECT_TRUE(Holds("local preload = debug.getregistry()._PRELOAD return type(preload) == 'table' and "
                      "next(preload) == nil"));
    EXPECT_TRUE(Holds("return luabins._VERSION == 'Luabins 0.3' and "
                      "luabins._DESCRIPTION == 'Trivial Lua Binary Serialization Library'"));
    EXPECT_TRUE(Holds("return type(utf8.len) == 'function'"));
}

TEST_F(LuaInterfaceTest, TheSerialiserRoundTripsThroughTheOpenedLibrary)
{
    // This test opens a second state beside the fixture's, so it has to close that one itself. In
    // the chunk, load returns a success flag ahead of the saved values, which is why three names
    // take the result of saving two.
    LuaInterface lua;
    EXPECT_EQ(lua.RunString("local ok, a, b = luabins.load(luabins.save(1, 'two')) "
                            "assert(ok == true and a == 1 and b == 'two')",
                            "Test"),
              0);
    lua.Close();
}

TEST_F(LuaInterfaceTest, AVerboseStateKeepsTheHandlerAtIndexOneAndDestroyCloses)
{
    // The flag is global and is read during construction, so it is raised for this one constructor
    // and lowered again before any other state can open.
    ConfigOptions::VerboseScriptLogging = true;
    LuaInterface verbose;
    ConfigOptions::VerboseScriptLogging = false;
    ASSERT_TRUE(verbose.IsValid());
    // The handler stays on the stack for the life of the state, so an idle verbose state has
    // height 1 where others have 0.
    EXPECT_EQ(verbose.handlerIndex, 1);
    EXPECT_EQ(verbose.Top(), 1);
    EXPECT_TRUE(lua_iscfunction(verbose.state, 1));
    LogCapture log(kLogInfo);
    verbose.Destroy();
    EXPECT_FALSE(verbose.IsValid());
    EXPECT_TRUE(verbose.closed);
    EXPECT_EQ(verbose.handlerIndex, 0);
    EXPECT_TRUE(log.Contains("Lua interface destroyed"));
}

TEST_F(LuaInterfaceTest, DestroyLeavesANonVerboseStateOpenAndCloseAlwaysCloses)
{
    // Destroy marks a non-verbose interface closed but leaves its state usable, so the closed flag
    // and IsValid answer different questions.
    LuaInterface lua;
    lua.Destroy();
    EXPECT_TRUE(lua.IsValid());
    EXPECT_TRUE(lua.closed);
    // The capture starts after Destroy, so the one line counted comes from Close. The count still
    // being 1 after the second Close shows that a repeated call does nothing.
    LogCapture log(kLogInfo);
    lua.Close();
    EXPECT_FALSE(lua.IsValid());
    EXPECT_EQ(log.Count("Lua interface destroyed"), 1u);
    lua.Close();  // nothing left to close
    EXPECT_EQ(log.Count("Lua interface destroyed"), 1u);
}

TEST_F(LuaInterfaceTest, AWrapperNeverClosesItsState)
{
    {
        // The inner scope ends the wrapper's life before the shared state is used again. The chunk
        // run afterwards shows that the state outlived it.
        LuaInterface wrapper(mLua.state);
        EXPECT_TRUE(wrapper.IsValid());
        EXPECT_FALSE(wrapper.closed);
        EXPECT_EQ(wrapper.handlerIndex, 0);
    }
    EXPECT_TRUE(Holds("return true"));
    // A wrapper around null starts out closed, unlike one around a live state.
    const LuaInterface none(nullptr);
    EXPECT_FALSE(none.IsValid());
    EXPECT_TRUE(none.closed);
}

TEST_F(LuaInterfaceTest, ResetStartsAFreshState)
{
    // The global serves as a marker: it can only be missing afterwards if Reset put a new state in
    // place of the old one.
    Run("kept = 1");
    mLua.Reset();
    ASSERT_TRUE(mLua.IsValid());
    EXPECT_TRUE(Holds("return kept == nil"));
}

// A hook that returns true makes the allocation fail. Selecting by source file limits the failures
// to allocations made in LuaInterface.cpp, Lua's own allocator among them, so strings and
// recorders in the tests keep working.
bool FailLuaAllocations(size_t, const char* file, int)
{
    return strstr(file, "LuaInterface.cpp") != nullptr;
}

// How many more matching allocations may succeed. It has to be set before the counting hook is
// installed.
int sLuaAllocationsLeft = 0;

bool FailLuaAllocationsAfterSome(size_t, const char* file, int)
{
    // The file test comes first, so only matching allocations use up the count. With 10 left, the
    // first ten calls see 10 down to 1 and succeed; the eleventh sees 0 and fails, and so do those
    // after it.
    return strstr(file, "LuaInterface.cpp") != nullptr && sLuaAllocationsLeft-- <= 0;
}

TEST_F(LuaInterfaceTest, AStateThatCannotBeAllocatedStaysInvalid)
{
    test::AssertRecorder recorder;
    LogCapture log(kLogError);
    // The hook covers both ways of opening a state, the constructor and Reset on an empty wrapper.
    // It is removed before the checks.
    Memory::SetFailureHook(&FailLuaAllocations);
    LuaInterface failed;
    LuaInterface reset(nullptr);
    reset.Reset();
    Memory::SetFailureHook(nullptr);
    EXPECT_FALSE(failed.IsValid());
    EXPECT_TRUE(failed.closed);
    EXPECT_FALSE(reset.IsValid());
    // Two openings fail here, yet the message is expected once in the log and once as an assert.
    EXPECT_EQ(log.Count("Lua interface only partially created"), 1u);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "Lua interface only partially created");

    // Running out while the libraries open refuses the state instead of ending the process.
    for (int allocations : {10, 60, 120})
    {
        // A larger budget lets the opening get further before its first refusal, so the three
        // values stop it at different depths. The outcome has to be the same for each: no valid
        // state.
        sLuaAllocationsLeft = allocations;
        Memory::SetFailureHook(&FailLuaAllocationsAfterSome);
        LuaInterface partial(nullptr);
        partial.Reset();
        Memory::SetFailureHook(nullptr);
        EXPECT_FALSE(partial.IsValid()) << allocations;
    }
}

// Lua shrinks its stack after an error outside any protection and relies on that never failing.
TEST_F(LuaInterfaceTest, TheAllocatorNeverFailsToShrink)
{
    // With no old block, Lua passes the kind of object in place of the old size, hence the type
    // tag as the third argument.
    void* block = l_alloc(nullptr, nullptr, LUA_TSTRING, 64);
    ASSERT_NE(block, nullptr);
    Memory::SetFailureHook(&FailLuaAllocations);
    // A refused growth returns null and must leave the old block as it was, since Lua goes on
    // using it. The next line relies on that by shrinking the same block.
    void* grown = l_alloc(nullptr, block, 64, 128);
    void* shrunk = l_alloc(nullptr, block, 64, 16);
    Memory::SetFailureHook(nullptr);
    EXPECT_EQ(grown, nullptr);
    // With allocations still refused, shrinking from 64 to 16 bytes hands back the same block.
    EXPECT_EQ(shrunk, block);
    // A new size of 0 frees the block, and null is then the normal answer.
    EXPECT_EQ(l_alloc(nullptr, shrunk, 16, 0), nullptr);
}

TEST_F(LuaInterfaceTest, AFailedAllocationInACallGivesStatusFour)
{
    // The function is defined, fetched and pushed before the hook is set, so the only allocations
    // that can fail are those of the call. Its loop makes new strings and grows a table, so it
    // cannot finish without memory.
    Run("function grow() local t = {} for i = 1, 100000 do t[i] = i .. 'x' end end");
    const LuaFunction grow = mLua.GetGlobals().GetFunction("grow");
    test::AssertRecorder recorder;
    mLua.Push(grow);
    Memory::SetFailureHook(&FailLuaAllocations);
    const int status = mLua.PCall(0, 0);
    Memory::SetFailureHook(nullptr);
    EXPECT_EQ(status, LUA_ERRMEM);
    // No results were asked for, but a failed call leaves one value all the same, and the caller
    // has to pop it.
    EXPECT_EQ(mLua.Top(), 1);  // the error value
    mLua.Pop(1);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "lua_pcall returned error code: 4");
    // The state has to remain usable after running out of memory.
    EXPECT_TRUE(Holds("return true"));
}

TEST_F(LuaInterfaceTest, RunStringReportsCompileAndRunErrorsOnce)
{
    struct Case
    {
        const char* mChunk;
        const char* mLogLine;
        const char* mMessage;
    };
    // The first chunk fails in the compiler and the second while running. Both return 6 and report
    // once, and the log line tells them apart.
    const Case cases[] = {
        {"x = = 1", "Failed to compile string", " unexpected symbol near '='"},
        {"error('boom')", "Can't execute string", " boom"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mChunk);
        test::AssertRecorder recorder;
        LogCapture log(kLogError);
        EXPECT_EQ(mLua.RunString(c.mChunk, "Room"), 6);
        EXPECT_EQ(mLua.Top(), 0);
        EXPECT_TRUE(log.Contains(c.mLogLine));
        EXPECT_EQ(log.Count("Script error: "), 1u);
        ASSERT_EQ(recorder.Count(), 1u);
        EXPECT_EQ(recorder.Records()[0].mExpression, "Script Error");
        // The reported file is the chunk name with ".lua" added.
        EXPECT_EQ(recorder.Records()[0].mFile, "Room.lua");
        EXPECT_EQ(recorder.Records()[0].mLine, 1u);
        // A result of 0 from rfind at position 0 means the message starts with the text. The
        // leading space is the one that follows the position's last colon, which is cut off with
        // the position.
        EXPECT_EQ(ScriptManager::LastErrorMessage.rfind(c.mMessage, 0), 0u) << ScriptManager::LastErrorMessage;
    }
    EXPECT_EQ(mLua.RunString("x = 1", "Room"), 0);
}

TEST_F(LuaInterfaceTest, RunBytesReportsTheBareMessage)
{
    test::AssertRecorder recorder;
    LogCapture log(kLogError);
    const char chunk[] = "local x = 1\nerror('deep')";
    // The length leaves out the terminating zero of the array, which would otherwise be part of
    // the chunk.
    EXPECT_EQ(mLua.RunBytes(chunk, sizeof(chunk) - 1, "Room"), 6);
    // This chunk compiles and fails on its second line when run, so the log line also covers
    // run-time errors.
    EXPECT_TRUE(log.Contains("Failed to compile bytes"));
    EXPECT_TRUE(log.Contains("[string \"Room\"]:2: deep"));
    EXPECT_EQ(ScriptManager::LastErrorFile, "Room.lua");
    EXPECT_EQ(ScriptManager::LastErrorLine, 2);
    EXPECT_EQ(ScriptManager::LastErrorMessage.find("stack traceback"), std::string::npos);
    EXPECT_EQ(recorder.Count(), 1u);
    // The length 14 is that of the text without its terminator. The chunk returns three values,
    // and the empty stack required at teardown shows that they are dropped.
    EXPECT_EQ(mLua.RunBytes("return 1, 2, 3", 14, "Room"), 0);
}

// Lua does not verify precompiled chunks; every way into the state takes text only.
TEST_F(LuaInterfaceTest, APrecompiledChunkFailsLikeASyntaxError)
{
    Run("dumped = string.dump(function() return 1 end)");
    size_t length = 0;
    const LuaTable globals = mLua.GetGlobals();
    const char* dumped = globals.GetStringWithLength("dumped", length);
    // Bytecode can contain zero bytes, so the length travels with the pointer, and the copy no
    // longer depends on the string that Lua owns.
    const std::string bytes(dumped, length);
    // A binary chunk opens with a four-byte signature, so a longer dump has more than its marker.
    ASSERT_GT(length, 4u);
    test::AssertRecorder recorder;
    LogCapture log(kLogError);
    EXPECT_EQ(mLua.RunBytes(bytes.data(), bytes.size(), "Dumped"), 6);
    EXPECT_FALSE(mLua.LoadBytes(bytes.data(), bytes.size(), "Dumped").IsValid());
    EXPECT_TRUE(log.Contains("Failed to load bytes"));
    EXPECT_TRUE(log.Contains("attempt to load a binary chunk"));
    // One report for each of the two refused loads.
    EXPECT_EQ(recorder.Count(), 2u);
}

TEST_F(LuaInterfaceTest, CompiledChunksRunLater)
{
    const LuaFunction compiled = mLua.CompileString("answer = 42", "Test");
    // The 9 is the length of the text "other = 7".
    const LuaFunction loaded = mLua.LoadBytes("other = 7", 9, "Test");
    ASSERT_TRUE(compiled.IsValid());
    ASSERT_TRUE(loaded.IsValid());
    // Compiling only yields a function; the assignments happen when it is called below.
    EXPECT_FALSE(Holds("return answer == 42"));
    mLua.Call(compiled);
    mLua.Call(loaded);
    EXPECT_TRUE(Holds("return answer == 42 and other == 7"));

    test::AssertRecorder recorder;
    LogCapture log(kLogError);
    // An unfinished statement gives an invalid function and one report instead of a status.
    EXPECT_FALSE(mLua.CompileString("if", "Test").IsValid());
    EXPECT_TRUE(log.Contains("Failed to compile string"));
    EXPECT_EQ(recorder.Count(), 1u);
}

TEST_F(LuaInterfaceTest, ATableErrorObjectIsReportedByItsType)
{
    Run("function raise(v) error(v) end");
    const LuaFunction raise = mLua.GetGlobals().GetFunction("raise");
    test::AssertRecorder recorder;
    // The function goes on the stack before its argument, the order PCall expects.
    mLua.Push(raise);
    mLua.Push(mLua.NewTable());
    EXPECT_EQ(mLua.PCall(1, 1), LUA_ERRRUN);
    ASSERT_EQ(mLua.Top(), 1);
    const std::string traceback = mLua.ToString(-1);
    mLua.Pop(1);
    // A table has no text of its own, so the value left on the stack names its type and is
    // followed by the traceback.
    EXPECT_EQ(traceback.rfind("(error object is a table value)\nstack traceback:", 0), 0u) << traceback;
    EXPECT_EQ(recorder.Count(), 1u);
    // The stored message keeps only the part before the traceback, then adds its own heading.
    EXPECT_EQ(ScriptManager::LastErrorMessage.rfind("(error object is a table value)\n\nStack Trace:\n", 0), 0u);
}

TEST_F(LuaInterfaceTest, AnErrorObjectWithItsOwnTextIsNotReported)
{
    // The error value has a __tostring, so its text comes back without a traceback. The call still
    // returns the run-error status, but nothing is logged.
    Run("function raise() error(setmetatable({}, { __tostring = function() return 'custom' end })) end");
    LogCapture log(kLogError);
    mLua.Push(mLua.GetGlobals().GetFunction("raise"));
    EXPECT_EQ(mLua.PCall(0, 1), LUA_ERRRUN);
    EXPECT_STREQ(mLua.ToString(-1), "custom");
    mLua.Pop(1);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(LuaInterfaceTest, CallsLeaveTheStackAsTheyFoundIt)
{
    Run("function fail() error('x') end "
        "function len(s) return #s end "
        "function dispatch(f, t) f(t) return 'done' end "
        "function handler(t) seen = t.x end");
    const LuaTable globals = mLua.GetGlobals();
    {
        test::AssertRecorder recorder;
        // Call reports the error and removes the error value, so the caller has nothing to pop.
        mLua.Call(globals.GetFunction("fail"));
        EXPECT_EQ(recorder.Count(), 1u);
    }
    EXPECT_EQ(mLua.Top(), 0);

    // The explicit length carries the text past its embedded zero: Lua counts 3 characters where a
    // C string would end after 1. The result stays on the stack for the caller.
    EXPECT_EQ(mLua.CallWithString(globals.GetFunction("len"), "a\0b", 3), 0);
    ASSERT_EQ(mLua.Top(), 1);
    EXPECT_EQ(mLua.ToInt(-1), 3);
    mLua.Pop(1);

    const LuaTable arguments = mLua.NewTable();
    arguments.SetInt("x", 5);
    // The function and the table arrive as the two arguments of dispatch. Its return value 'done'
    // is discarded, unlike the result of CallWithString.
    EXPECT_EQ(
        mLua.CallWithFunctionsAndTable(globals.GetFunction("dispatch"), globals.GetFunction("handler"), arguments), 0);
    EXPECT_EQ(mLua.Top(), 0);
    EXPECT_EQ(globals.GetInt("seen", 0), 5);
}

TEST_F(LuaInterfaceTest, SingleValueReads)
{
    mLua.Push("12");
    mLua.Push(3);
    mLua.Push(1);
    mLua.Push(mLua.GetGlobals().GetFunction("print"));
    mLua.Push(true);
    // Number texts convert, so "12" reads as 12. A value of an unsuitable type gives an empty
    // answer: the function in slot 4 reads as 0, the boolean in slot 5 as "", and the number 1 in
    // slot 3 is not taken for true.
    EXPECT_EQ(mLua.ToInt(1), 12);
    EXPECT_EQ(mLua.ToDouble(1), 12.0);
    EXPECT_STREQ(mLua.ToString(2), "3");
    EXPECT_FALSE(mLua.ToBool(3));
    EXPECT_TRUE(mLua.ToBool(5));
    EXPECT_FALSE(mLua.ToTable(4).IsValid());
    EXPECT_TRUE(mLua.ToFunction(4).IsValid());
    EXPECT_FALSE(mLua.ToFunction(1).IsValid());
    EXPECT_EQ(mLua.ToInt(4), 0);
    EXPECT_STREQ(mLua.ToString(5), "");
    // None of the reads may push or remove a value.
    EXPECT_EQ(mLua.Top(), 5);
    mLua.Pop(5);
}

TEST_F(LuaInterfaceTest, PushOverloads)
{
    mLua.Push(false);
    mLua.Push(-5);
    // 2 to the power 40 needs more than 32 bits, so an overload that narrowed it would show up in
    // the read below.
    mLua.Push(uint64_t{1} << 40);
    mLua.Push(0.25);
    mLua.Push(1.5f);
    mLua.Push("text");
    // The string has nine bytes with a zero in the middle, and the raw length checked below shows
    // that none is lost.
    mLua.Push(std::string("with\0zero", 9));
    // The cast selects the text overload, where null becomes nil.
    mLua.Push(static_cast<const char*>(nullptr));
    ASSERT_EQ(mLua.Top(), 8);
    EXPECT_EQ(lua_type(mLua.state, 1), LUA_TBOOLEAN);
    EXPECT_EQ(mLua.ToInt(2), -5);
    EXPECT_EQ(mLua.ToInt(3), int64_t{1} << 40);
    EXPECT_EQ(mLua.ToDouble(4), 0.25);
    EXPECT_EQ(mLua.ToDouble(5), 1.5);
    EXPECT_STREQ(mLua.ToString(6), "text");
    EXPECT_EQ(lua_rawlen(mLua.state, 7), 9u);
    EXPECT_TRUE(lua_isnil(mLua.state, 8));
    mLua.Pop(8);
}

// An empty reference has registry number 0, the head of the registry's free list: it pushes nil.
TEST_F(LuaInterfaceTest, PushingAnEmptyReferencePushesNil)
{
    test::AssertRecorder recorder;
    mLua.Push(LuaTable());
    mLua.Push(LuaFunction());
    mLua.Push(mLua.NewTable());
    ASSERT_EQ(mLua.Top(), 3);
    EXPECT_TRUE(lua_isnil(mLua.state, 1));
    EXPECT_TRUE(lua_isnil(mLua.state, 2));
    EXPECT_TRUE(lua_istable(mLua.state, 3));
    mLua.Pop(3);
    ASSERT_EQ(recorder.Count(), 2u);
    // Each push checks the type of what it has put on top: 5 is Lua's number for a table and 6 for
    // a function. The nil is reported and stays on the stack.
    EXPECT_EQ(recorder.Records()[0].mExpression, "(lua_type(state, (-1)) == 5)");
    EXPECT_EQ(recorder.Records()[1].mExpression, "(lua_type(state, (-1)) == 6) || lua_iscfunction(state, -1)");
}

// Only the addresses of these two matter; they are the values the closures carry.
int sFirstUpvalue = 0;
int sSecondUpvalue = 0;

int UpvaluesMatch(lua_State* state)
{
    // An absent second upvalue counts as a match, so the function serves closures with one upvalue
    // or two. A plain C function has none, so the first comparison sees null and the answer is
    // false.
    lua_pushboolean(state, lua_touserdata(state, lua_upvalueindex(1)) == &sFirstUpvalue &&
                               (lua_isnone(state, lua_upvalueindex(2)) ||
                                lua_touserdata(state, lua_upvalueindex(2)) == &sSecondUpvalue));
    return 1;
}

TEST_F(LuaInterfaceTest, ClosuresCarryTheirUpvalues)
{
    const LuaTable globals = mLua.GetGlobals();
    // Each Push call here returns a reference and leaves nothing on the stack, as the height check
    // shows.
    globals.SetFunction("one", mLua.PushCClosure(&sFirstUpvalue, &UpvaluesMatch));
    globals.SetFunction("two", mLua.PushCClosure2(&sFirstUpvalue, &sSecondUpvalue, &UpvaluesMatch));
    globals.SetFunction("plain", mLua.PushCFunction(&UpvaluesMatch));
    EXPECT_EQ(mLua.Top(), 0);
    EXPECT_TRUE(Holds("return one() and two() and not plain()"));
}

int sVoidCalls = 0;

void CountVoidCall()
{
    ++sVoidCalls;
}

TEST_F(LuaInterfaceTest, AVoidFunctionClosureCallsOnlyItsFunction)
{
    // The counter is static and would otherwise carry over when the test is repeated in one
    // process.
    sVoidCalls = 0;
    const LuaTable globals = mLua.GetGlobals();
    globals.SetFunction("count", mLua.PushVoidFunction(&CountVoidCall));
    // This closure is there to supply a pointer that does not stand for a void function.
    globals.SetFunction("other", mLua.PushCClosure(&sFirstUpvalue, &UpvaluesMatch));
    Run("count() count()");
    EXPECT_EQ(sVoidCalls, 2);

    // A script that swaps the upvalue gets a Lua error, not a call through the foreign pointer.
    test::AssertRecorder recorder;
    // getupvalue returns a name and a value, so select(2, ...) picks the value alone. The failed
    // call leaves the counter at 2.
    EXPECT_EQ(mLua.RunString("debug.setupvalue(count, 1, select(2, debug.getupvalue(other, 1))) count()", "Swap"), 6);
    EXPECT_EQ(sVoidCalls, 2);
    EXPECT_NE(ScriptManager::LastErrorMessage.find("names no function"), std::string::npos);
}

TEST_F(LuaInterfaceTest, CallTrackingStoresTheTracer)
{
    mLua.EnableCallTracking();
    // The script calls the installed tracer itself. The whole chunk is one line, so the recorded
    // current line is 1.
    Run("function Traced() newFunctionCall('call') end Traced()");
    EXPECT_TRUE(Holds("return type( newFunctionCall ) == 'function' and lastGoodThreadInfo.currentline == 1"));

    test::AssertRecorder recorder;
    LuaInterface(nullptr).EnableCallTracking();
    EXPECT_TRUE(recorder.Saw("IsValid()"));
}

TEST_F(LuaInterfaceTest, TablesAndGlobals)
{
    const LuaTable ids = mLua.CreateGlobalTable("IdsTable");
    // The write goes through the returned reference and is read back under the global name, so
    // both mean the same table.
    ids.SetInt(1, 9);
    EXPECT_TRUE(Holds("return IdsTable[1] == 9"));
    const LuaTable fresh = mLua.NewTable();
    EXPECT_TRUE(fresh.IsValid());
    EXPECT_EQ(fresh.Count(), 0);
    // LUA_GCCOUNT asks for the memory in use, in kilobytes.
    EXPECT_GT(mLua.Gc(LUA_GCCOUNT, 0), 0);
    EXPECT_EQ(LuaInterface(nullptr).GetGlobals().IsValid(), false);
}

TEST_F(LuaInterfaceTest, PanicLogsAndAsserts)
{
    test::AssertRecorder recorder;
    LogCapture log(kLogError);
    mLua.Push("out of protection");
    // The handler is called directly, because Lua ends the process once a real panic handler
    // returns. It reads the message from the top of the stack and leaves it there for the test to
    // pop.
    EXPECT_EQ(LuaPanic(mLua.state), 0);
    mLua.Pop(1);
    EXPECT_TRUE(log.Contains("PANIC: LUA error (out of protection)"));
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mMessage, "PANIC: LUA error (out of protection)");
}

// A metamethod error in an engine read is a script error: reported at the script's line, and the
// read goes on with its default.
TEST_F(LuaInterfaceTest, AMetamethodErrorInATableAccessIsAScriptError)
{
    Run("strict = setmetatable({}, {\n __index = function(_, k) error('undeclared ' .. k) end })");
    const LuaTable strict = mLua.GetGlobals().GetTable("strict");
    test::AssertRecorder recorder;
    EXPECT_EQ(strict.GetInt("speed", 3), 3);
    ASSERT_EQ(recorder.Count(), 1u);
    EXPECT_EQ(recorder.Records()[0].mExpression, "Script Error");
    EXPECT_EQ(recorder.Records()[0].mFile, "Test.lua");
    EXPECT_EQ(recorder.Records()[0].mLine, 2u);
    EXPECT_EQ(ScriptManager::LastErrorMessage.rfind(" undeclared speed", 0), 0u);
}

// The error report over texts given directly: the rewritten positions and the frame it blames.
TEST_F(LuaInterfaceTest, TheReportRewritesPositionsAndBlamesOneFrame)
{
    std::string nineFrames;
    for (int i = 1; i <= 8; ++i)
        nineFrames += "[string \"Main\"]:" + std::to_string(i) + ":";
    nineFrames += "[string \"Other\"]:9: boom";
    std::string nineCleaned;
    for (int i = 1; i <= 8; ++i)
        nineCleaned += "\r\n/scripts\\Main.lua:" + std::to_string(i) + ":";
    nineCleaned += "\r\n/scripts\\Other.lua:9: boom";
    const std::string longName(70, 'n');

    // A row holds the raw text, the same text with its positions rewritten as paths on new lines,
    // the file and line that take the blame, and the message left after the last position.
    struct Case
    {
        std::string mText;
        std::string mCleaned;
        std::string mFile;
        int32_t mLine;
        std::string mMessage;
    };
    const Case cases[] = {
        {"[string \"RoomLogic\"]:120: attempt to call a nil value",
         "\r\n/scripts\\RoomLogic.lua:120: attempt to call a nil value", "RoomLogic.lua", 120,
         " attempt to call a nil value"},
        {"no position here", "no position here", "", 0, "no position here"},
        {"[string \"Main\"]:5: in [string \"Rooms\"]:7: bad",
         "\r\n/scripts\\Main.lua:5: in \r\n/scripts\\Rooms.lua:7: bad", "Rooms.lua", 7, " bad"},
        {"[string \"Main\"]:5: x [string \"Main\"]:6: y", "\r\n/scripts\\Main.lua:5: x \r\n/scripts\\Main.lua:6: y",
         "Main.lua", 6, " y"},
        {nineFrames, nineCleaned, "Main.lua", 8, " boom"},
        {"[string \"Abc", "\r\n/scripts\\Abc.lua", "Abc.lua", 0, "[string \"Abc"},
        {"[string \"" + longName + "\"]:3: x", "\r\n/scripts\\" + longName + ".lua:3: x", std::string(58, 'n') + ".lua",
         3, " x"},
        {"[string \"Big\"]:12345678901234567890", "\r\n/scripts\\Big.lua:12345678901234567890", "Big.lua", INT32_MAX,
         "12345678901234567890"},
        {"[string \"Empty\"]::x", "\r\n/scripts\\Empty.lua::x", "Empty.lua", 0, "x"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mText);
        test::AssertRecorder recorder;
        LogCapture log(kLogError);
        ReportScriptError(mLua.state, c.mText.c_str(), c.mText.size());
        EXPECT_TRUE(log.Contains("Script error: " + c.mCleaned));
        EXPECT_EQ(ScriptManager::LastErrorFile, c.mFile);
        EXPECT_EQ(ScriptManager::LastErrorLine, c.mLine);
        // The stored message and the assert carry the same two parts, but under different headings
        // and with different line ends.
        EXPECT_EQ(ScriptManager::LastErrorMessage, c.mMessage + "\n\nStack Trace:\n" + c.mCleaned);
        ASSERT_EQ(recorder.Count(), 1u);
        const test::AssertRecord record = recorder.Records()[0];
        EXPECT_EQ(record.mExpression, "Script Error");
        EXPECT_EQ(record.mFile, c.mFile);
        EXPECT_EQ(record.mLine, static_cast<uint32_t>(c.mLine));
        EXPECT_EQ(record.mMessage, c.mMessage + "\r\n\r\nLua Stack Trace: " + c.mCleaned);
    }
}

TEST_F(LuaInterfaceTest, TheReportEndsWhereItsBufferIsFull)
{
    test::AssertRecorder recorder;
    // The rewritten text holds 1023 characters, so the position after 2000 letters is never
    // reached and no file is blamed. The message part is not cut, and it is complete although the
    // length passed is 0.
    std::string longText(2000, 'x');
    longText.append("[string \"Late\"]:4: late");
    ReportScriptError(mLua.state, longText.c_str(), 0);
    std::string expected = longText;
    expected.append("\n\nStack Trace:\n").append(1023, 'x');
    EXPECT_EQ(ScriptManager::LastErrorMessage, expected);
    EXPECT_EQ(ScriptManager::LastErrorFile, "");

    // A second, shorter report leaves nothing of the first.
    ReportScriptError(mLua.state, "short", 5);
    EXPECT_EQ(ScriptManager::LastErrorMessage, "short\n\nStack Trace:\nshort");

    // Without a scripts folder, positions name only the chunk.
    FileSystem::SetResourceDirectory(kResourceScripts, "");
    // The folder and its backslash disappear, but the line break before the position stays.
    // TearDown restores the real folder.
    ReportScriptError(mLua.state, "[string \"Room\"]:2: x", 20);
    EXPECT_EQ(ScriptManager::LastErrorMessage, " x\n\nStack Trace:\n\r\nRoom.lua:2: x");
}

}  // namespace
}  // namespace vel
