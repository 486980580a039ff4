#pragma once
// LuaInterface: the engine's handle on one Lua 5.2 state. An owning interface creates its state
// with the engine's allocator, panic handler and libraries; a wrapping interface is a short-lived
// view of the state a native function receives and never closes it. Chunks load as text only.
// Calls are protected and run through the script error report: an error log line, the last-error
// statics of ScriptManager and the assertion "Script Error" placed at the script's file and line.
//
// Stack discipline: every operation leaves the stack as it found it, except PCall and
// CallWithString, which leave their results (or the error value) for the caller, and Push, which
// pushes one value. A state is used by one thread at a time.
//
// Lua is the C++ build: an error raised by Lua unwinds through C++ frames as an exception.
#include "Code/Helpers/LuaFunction.h"
#include "Code/Helpers/LuaTable.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct lua_State;

namespace vel
{

// The type of lua_CFunction.
using LuaNativeFunction = int (*)(lua_State*);
// A native function reached through PushVoidFunction.
using LuaVoidFunction = void (*)();

class LuaInterface
{
public:
    // Owning: creates a state. A failure logs and asserts "Lua interface only partially created"
    // and leaves the interface invalid.
    LuaInterface();
    // Wrapping: a view of `wrapped` (null gives an invalid, closed interface). Reset makes it
    // owning.
    explicit LuaInterface(lua_State* wrapped);
    // Destroy unless closed.
    ~LuaInterface();
    LuaInterface(const LuaInterface&) = delete;
    LuaInterface& operator=(const LuaInterface&) = delete;

    // Close, then a fresh state as the owning constructor makes it; a failure is silent and leaves
    // the interface invalid.
    void Reset();
    // Closes the state when there is one (a wrapped one too); every reference into it must have
    // been released before.
    void Close();
    // Closes only a state whose creation pushed the verbose message handler; leaves any other
    // state open. Either way the destructor does nothing afterwards.
    void Destroy();
    bool IsValid() const { return state != nullptr; }
    lua_State* GetState() const { return state; }

    int Top() const;
    // Removes n values from the top.
    void Pop(int n) const;
    int Gc(int what, int data) const;

    // Text chunks: a chunk that fails to compile (a precompiled chunk included) logs, is reported
    // and gives an empty function or 6. RunString reports run-time errors through the message
    // handler; RunBytes reports the bare message. 0 when the chunk ran.
    LuaFunction CompileString(const char* text, const char* chunkName) const;
    LuaFunction LoadBytes(const char* data, size_t size, const char* chunkName) const;
    int RunString(const char* text, const char* chunkName) const;
    int RunBytes(const char* data, size_t size, const char* chunkName) const;

    // The globals table (registry entry 2).
    LuaTable GetGlobals() const;
    LuaTable NewTable() const;
    // A new table stored as the global `name`.
    LuaTable CreateGlobalTable(const char* name) const;

    LuaFunction PushCFunction(LuaNativeFunction function) const;
    // A closure with one light-userdata upvalue.
    LuaFunction PushCClosure(void* upvalue, LuaNativeFunction function) const;
    LuaFunction PushCClosure2(void* upvalue1, void* upvalue2, LuaNativeFunction function) const;
    // A closure of CallVoidFunction that calls `function`.
    LuaFunction PushVoidFunction(LuaVoidFunction function) const;
    // Stores the call tracer as the global "newFunctionCall".
    void EnableCallTracking() const;

    // The function and its `nargs` arguments are on top: calls it under LuaErrorHandler and leaves
    // its `nresults` results, or the error value, in their place. A status other than 0 and 2 (a
    // memory error, 4, or an error in the handler) asserts "lua_pcall returned error code: %d".
    int PCall(int nargs, int nresults) const;
    // No arguments, no results; the stack is unchanged afterwards, also when the call failed.
    void Call(LuaFunction function) const;
    // One text argument, one result, which (or the error value) stays on top for the caller.
    int CallWithString(LuaFunction function, const char* text, int length) const;
    // f(a, t) with one result, which is popped.
    int CallWithFunctionsAndTable(LuaFunction function, LuaFunction argument, LuaTable table) const;

    // Single stack values at `index`.
    LuaFunction ToFunction(int index) const;
    LuaTable ToTable(int index) const;
    // True only for the boolean true.
    bool ToBool(int index) const;
    // Numbers and numeric strings; 0 otherwise.
    int64_t ToInt(int index) const;
    double ToDouble(int index) const;
    // Strings and numbers (a number on the stack becomes its text); "" otherwise.
    const char* ToString(int index) const;

    // An empty or foreign reference, or one to a value of another kind, asserts and pushes nil.
    void Push(LuaTable table) const;
    void Push(LuaFunction function) const;
    void Push(bool value) const;
    void Push(int value) const;
    void Push(uint64_t value) const;
    void Push(double value) const;
    void Push(float value) const;
    // A null text pushes nil.
    void Push(const char* text) const;
    void Push(const std::string& text) const;

    // The owned or wrapped state; null when there is none.
    lua_State* state = nullptr;
    // Stack index of the message handler pushed at creation in verbose mode; 0 when none.
    int32_t handlerIndex = 0;
    // No live state of its own: during creation until it succeeds, after a close, and for a
    // wrapper of a null state.
    bool closed = true;

private:
    void CreateState(bool reportFailure);
};

// The allocation function (lua_Alloc) of every state: the engine's tagged allocation.
void* l_alloc(void* userData, void* block, size_t oldSize, size_t newSize);
// The panic function of every state: logs and asserts "PANIC: LUA error (%s)"; Lua then ends the
// process.
int LuaPanic(lua_State* state);
// The message handler of every protected call: reports the error and returns its traceback. An
// error object that is no text but has a "__tostring" metamethod giving text is returned as that
// text, without a report.
int LuaErrorHandler(lua_State* state);
// The native function of PushVoidFunction's closures. A closure whose upvalue no longer names a
// function pushed there (debug.setupvalue) raises a Lua error instead of calling it.
int CallVoidFunction(lua_State* state);
// The script error report over an error text of `length` bytes (see ScriptManager's last-error
// statics): rewrites each chunk position into "<scripts dir>\<chunk>.lua:<line>", logs
// "Script error: %s\n", stores the last error and asserts "Script Error" at the blamed file and
// line: the first of up to eight positions that is not "Main.lua", else the last of them.
void ReportScriptError(lua_State* state, const char* text, size_t length);

}  // namespace vel
