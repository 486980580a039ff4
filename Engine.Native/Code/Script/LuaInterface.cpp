/*
 * Owns or wraps a Lua state, compiles and runs text chunks in it, and moves values between C++ and
 * the Lua stack. Calls push the function and its arguments, then go through PCall, which sets
 * LuaErrorHandler beneath them. That handler passes errors to ReportScriptError, which rewrites
 * the chunk positions, picks a file to blame and fills ScriptManager's last-error fields. Those
 * fields, the error text buffer and the table of void functions are shared by all LuaInterface
 * objects. Loading, running and creating return an empty or error result on a null state, while
 * PCall, the stack readers and the Push overloads need a live one.
 */
#include "Code/Script/LuaInterface.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Helpers/LuaStates.h"
#include "Code/Helpers/NumberText.h"
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Players/Luabins.h"
#include "Code/Script/ScriptCallTracing.h"
#include "Code/Script/ScriptManager.h"
#include "Platform/Os/FileSystem.h"
#include "Platform/Os/Log.h"
#include "Platform/Os/Memory.h"
#include "ThirdParty/LuaUtf8/LuaUtf8.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

namespace vel
{
namespace
{

// Chunks are compiled from text only: Lua does not verify precompiled chunks, and a damaged one
// corrupts the state.
constexpr const char* kTextChunksOnly = "t";

constexpr const char* kPartiallyCreated = "Lua interface only partially created";
constexpr const char* kOwnerName = "The Lua interface";

// The script error report: its cleaned text, and the chunk positions it may blame.
constexpr size_t kScriptErrorTextSize = 1024;
// Positions after the eighth are still rewritten in the text, but cannot be blamed.
constexpr int kMaxScriptErrorFrames = 8;
// A frame's file name is at most 58 characters of the chunk name and ".lua".
constexpr size_t kMaxFrameChunkChars = 58;
// The 5 extra bytes hold ".lua" and its terminator, 63 in all.
constexpr size_t kFrameFileNameSize = kMaxFrameChunkChars + 5;
constexpr size_t kMaxLineDigits = 15;
// Errors passing through the script framework's main file blame the first other file.
constexpr const char* kMainScriptFile = "Main.lua";

// One buffer for all states, overwritten by each report; ScriptManager keeps its own copy of the
// text.
char sScriptErrorText[kScriptErrorTextSize];

struct LuaLibrary
{
    const char* mName;
    lua_CFunction mOpen;
};

// The libraries of every state, in their order; package, io and os are left out.
constexpr LuaLibrary kLuaLibraries[] = {
    {"_G", &luaopen_base},       {"coroutine", &luaopen_coroutine}, {"table", &luaopen_table},
    {"string", &luaopen_string}, {"bit32", &luaopen_bit32},         {"math", &luaopen_math},
    {"debug", &luaopen_debug},   {"luabins", &OpenLuabinsLibrary},  {"utf8", &OpenLuaUtf8Library},
};

// Runs as a protected call, so that a state that cannot hold its libraries is refused rather than
// ending the process.
int OpenEngineLibraries(lua_State* state)
{
    for (const LuaLibrary& library : kLuaLibraries)
    {
        // The last argument also stores the library as a global. The call leaves the library on
        // the stack, hence the pop.
        luaL_requiref(state, library.mName, library.mOpen, 1);
        lua_pop(state, 1);
    }
    // The package library, which is not opened, would normally create this registry table.
    // luaL_getsubtable creates it when absent, and the pop removes only the stack's reference.
    luaL_getsubtable(state, LUA_REGISTRYINDEX, "_PRELOAD");
    lua_pop(state, 1);
    return 0;
}

// The functions PushVoidFunction has put into closures: a closure calls only one of these, so a
// script that swaps its upvalue (debug.setupvalue) cannot make it call anything else.
struct VoidFunctionTable
{
    std::mutex mMutex;
    std::vector<void*> mFunctions;
};

VoidFunctionTable& PushedVoidFunctions()
{
    static VoidFunctionTable sTable;
    return sTable;
}

void* VoidFunctionAddress(LuaVoidFunction function)
{
    return reinterpret_cast<void*>(function);
}

// Adds an address once, however many closures are made for it. Entries are not removed, since a
// closure may live as long as its state.
void RememberVoidFunction(LuaVoidFunction function)
{
    VoidFunctionTable& table = PushedVoidFunctions();
    const std::lock_guard<std::mutex> lock(table.mMutex);
    if (std::find(table.mFunctions.begin(), table.mFunctions.end(), VoidFunctionAddress(function)) ==
        table.mFunctions.end())
        table.mFunctions.push_back(VoidFunctionAddress(function));
}

bool IsPushedVoidFunction(const void* address)
{
    VoidFunctionTable& table = PushedVoidFunctions();
    const std::lock_guard<std::mutex> lock(table.mMutex);
    return std::find(table.mFunctions.begin(), table.mFunctions.end(), address) != table.mFunctions.end();
}

// The text of the error value on top: a string or number as itself; any other value gets a text
// naming its type, pushed above it.
const char* ErrorValueText(lua_State* state, size_t& length)
{
    // lua_isstring accepts numbers too, and lua_tolstring then turns the number into a string in
    // its stack slot.
    if (lua_isstring(state, -1))
        return lua_tolstring(state, -1, &length);
    // A length of 0 makes ScriptErrorMessage find no ':' and return the whole text.
    length = 0;
    return lua_pushfstring(state, "(error object is a %s value)", luaL_typename(state, -1));
}

// May leave an extra string on the stack, so callers restore the top afterwards.
void ReportErrorValue(lua_State* state)
{
    size_t length = 0;
    const char* text = ErrorValueText(state, length);
    ReportScriptError(state, text, length);
}

// Appends to the error text while it has room besides the terminator.
class ScriptErrorTextWriter
{
public:
    explicit ScriptErrorTextWriter(char* buffer) : mBuffer(buffer) {}

    // Keeps one byte back, so at most 1023 characters are stored and Terminate has room for the
    // zero. Further characters are dropped silently.
    bool IsFull() const { return mUsed + 1 >= kScriptErrorTextSize; }
    void Put(char c)
    {
        if (!IsFull())
            mBuffer[mUsed++] = c;
    }
    void Put(const char* text, size_t length)
    {
        for (size_t i = 0; i < length; ++i)
            Put(text[i]);
    }
    void Put(const char* text) { Put(text, strlen(text)); }
    void Terminate() { mBuffer[mUsed] = '\0'; }

private:
    char* mBuffer;
    size_t mUsed = 0;
};

struct ScriptErrorFrame
{
    char mFile[kFrameFileNameSize] = {};
    int32_t mLine = 0;
};

// The message of an error text: what follows its last ':' within `length` bytes, or all of it.
const char* ScriptErrorMessage(const char* text, size_t length)
{
    // For '[string "Door"]:12: bad value' this returns " bad value", leading space included. A ':'
    // inside the message itself cuts the text there instead.
    for (size_t i = length; i > 0; --i)
    {
        if (text[i - 1] == ':')
            return text + i;
    }
    return text;
}

}  // namespace

LuaInterface::LuaInterface()
{
    CreateState(true);
}

// Wraps a state opened elsewhere. With handlerIndex at 0, Destroy returns before lua_close, so the
// wrapper's destructor leaves the state open. A null state counts as closed from the start.
LuaInterface::LuaInterface(lua_State* wrapped) : state(wrapped), handlerIndex(0), closed(wrapped == nullptr)
{
}

LuaInterface::~LuaInterface()
{
    if (!closed)
        Destroy();
}

// Stays marked closed until the libraries are open. After a failure the state is null again, which
// is what the other methods test before they work.
void LuaInterface::CreateState(bool reportFailure)
{
    closed = true;
    state = lua_newstate(&l_alloc, nullptr);
    handlerIndex = 0;
    if (state != nullptr)
    {
        LuaStates::Opened(state);
        lua_atpanic(state, &LuaPanic);
        LuaTable::SetAccessErrorHandler(&LuaErrorHandler);
        if (ConfigOptions::VerboseScriptLogging)
        {
            lua_pushcfunction(state, &LuaErrorHandler);
            // The stack is still empty here, so the handler takes slot 1 and stays there for the
            // life of the state. Later code must restore the stack to its earlier top, not to 0.
            handlerIndex = lua_gettop(state);
        }
        lua_pushcfunction(state, &OpenEngineLibraries);
        if (lua_pcall(state, 0, 0, 0) == LUA_OK)
        {
            closed = false;
            return;
        }
        // LuaStates is told before lua_close, while the state still exists; the other closing
        // paths keep the same order.
        LuaStates::Closing(state, kOwnerName);
        lua_close(state);
        state = nullptr;
        handlerIndex = 0;
    }
    if (reportFailure)
    {
        VEL_LOG(kLogError, "%s", kPartiallyCreated);
        VEL_REPORT("false", nullptr, "%s", kPartiallyCreated);
    }
}

// Values held from the old state do not carry over to the new one. A failed creation is not
// reported here and shows only in the null state.
void LuaInterface::Reset()
{
    Close();
    CreateState(false);
}

// Closes whatever state is held, a wrapped one included, and may be called again because the
// pointer is cleared.
void LuaInterface::Close()
{
    closed = true;
    if (state != nullptr)
    {
        LuaStates::Closing(state, kOwnerName);
        lua_close(state);
        VEL_LOG(kLogInfo, "Lua interface destroyed");
    }
    handlerIndex = 0;
    state = nullptr;
}

void LuaInterface::Destroy()
{
    closed = true;
    if (state == nullptr || handlerIndex == 0 || !lua_iscfunction(state, handlerIndex))
        return;
    LuaStates::Closing(state, kOwnerName);
    lua_close(state);
    handlerIndex = 0;
    state = nullptr;
    VEL_LOG(kLogInfo, "Lua interface destroyed");
}

int LuaInterface::Top() const
{
    return lua_gettop(state);
}

void LuaInterface::Pop(int n) const
{
    // A negative index counts from the top: Pop(2) sets the top to -3, which removes two values.
    lua_settop(state, -n - 1);
}

int LuaInterface::Gc(int what, int data) const
{
    return lua_gc(state, what, data);
}

// Null text gives an empty function, since strlen needs a real string. On success the result is
// built from the compiled chunk on top of the stack; on failure the error is reported and the old
// top restored.
LuaFunction LuaInterface::CompileString(const char* text, const char* chunkName) const
{
    if (state == nullptr || text == nullptr)
        return LuaFunction();
    const int top = lua_gettop(state);
    if (luaL_loadbufferx(state, text, strlen(text), chunkName, kTextChunksOnly) == LUA_OK)
        return LuaFunction(state);
    VEL_LOG(kLogError, "Failed to compile string\n");
    ReportErrorValue(state);
    lua_settop(state, top);
    return LuaFunction();
}

// Takes an explicit size, so the data needs no terminator and may contain zero bytes.
LuaFunction LuaInterface::LoadBytes(const char* data, size_t size, const char* chunkName) const
{
    if (state == nullptr)
        return LuaFunction();
    const int top = lua_gettop(state);
    if (luaL_loadbufferx(state, data, size, chunkName, kTextChunksOnly) == LUA_OK)
        return LuaFunction(state);
    VEL_LOG(kLogError, "Failed to load bytes\n");
    ReportErrorValue(state);
    lua_settop(state, top);
    return LuaFunction();
}

// Returns 0 on success and 6 for a null argument, a compile error or a run error. Whatever the
// chunk returns is thrown away with the stack.
int LuaInterface::RunString(const char* text, const char* chunkName) const
{
    if (state == nullptr || text == nullptr)
        return 6;
    const int top = lua_gettop(state);
    int result = 0;
    if (luaL_loadbufferx(state, text, strlen(text), chunkName, kTextChunksOnly) != LUA_OK)
    {
        VEL_LOG(kLogError, "Failed to compile string\n");
        ReportErrorValue(state);
        result = 6;
    }
    else
    {
        // The compiled chunk is on top, so this is its slot. If it is 4, the handler is pushed at
        // 5 and inserted at 4, which moves the chunk to 5, directly above its handler as lua_pcall
        // needs it.
        const int handlerSlot = lua_gettop(state);
        lua_pushcfunction(state, &LuaErrorHandler);
        lua_insert(state, handlerSlot);
        VEL_CHECK(lua_iscfunction(state, handlerSlot), "lua_iscfunction(state, hpos)", nullptr);
        if (lua_pcall(state, 0, LUA_MULTRET, handlerSlot) != LUA_OK)
        {
            // The text of the error is not reported here, because LuaErrorHandler has already run
            // for it.
            VEL_LOG(kLogError, "Can't execute string\n");
            result = 6;
        }
    }
    lua_settop(state, top);
    return result;
}

int LuaInterface::RunBytes(const char* data, size_t size, const char* chunkName) const
{
    if (state == nullptr)
        return 6;
    const int top = lua_gettop(state);
    int status = luaL_loadbufferx(state, data, size, chunkName, kTextChunksOnly);
    // Runs without a message handler, so compile and run errors both arrive as a plain error value
    // and are reported once below, without a traceback.
    if (status == LUA_OK)
        status = lua_pcall(state, 0, LUA_MULTRET, 0);
    int result = 0;
    if (status != LUA_OK)
    {
        VEL_LOG(kLogError, "Failed to compile bytes\n");
        size_t length = 0;
        const char* message = ErrorValueText(state, length);
        VEL_LOG(kLogError, "%s", message);
        ReportScriptError(state, message, length);
        result = 6;
    }
    lua_settop(state, top);
    return result;
}

LuaTable LuaInterface::GetGlobals() const
{
    if (state == nullptr)
        return LuaTable();
    // The globals table is read from its fixed place in the registry, so no name lookup is
    // involved.
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    return LuaTable(state);
}

LuaTable LuaInterface::NewTable() const
{
    if (state == nullptr)
        return LuaTable();
    lua_createtable(state, 0, 0);
    return LuaTable(state);
}

// The global and the returned LuaTable refer to the same table, so fields set through the result
// are visible to scripts.
LuaTable LuaInterface::CreateGlobalTable(const char* name) const
{
    LuaTable table = NewTable();
    GetGlobals().SetTable(name, table);
    return table;
}

LuaFunction LuaInterface::PushCFunction(LuaNativeFunction function) const
{
    if (state == nullptr)
        return LuaFunction();
    lua_pushcfunction(state, function);
    return LuaFunction(state);
}

// The upvalue is a light userdata: Lua stores the bare pointer and neither copies nor frees what
// it points to, so that object must outlive the closure.
LuaFunction LuaInterface::PushCClosure(void* upvalue, LuaNativeFunction function) const
{
    if (state == nullptr)
        return LuaFunction();
    lua_pushlightuserdata(state, upvalue);
    lua_pushcclosure(state, function, 1);
    return LuaFunction(state);
}

// The function finds the pointers in push order, upvalue1 at index 1 and upvalue2 at index 2.
LuaFunction LuaInterface::PushCClosure2(void* upvalue1, void* upvalue2, LuaNativeFunction function) const
{
    if (state == nullptr)
        return LuaFunction();
    lua_pushlightuserdata(state, upvalue1);
    lua_pushlightuserdata(state, upvalue2);
    lua_pushcclosure(state, function, 2);
    return LuaFunction(state);
}

LuaFunction LuaInterface::PushVoidFunction(LuaVoidFunction function) const
{
    if (state == nullptr)
        return LuaFunction();
    // The address must be in the table before a script can call the closure, because
    // CallVoidFunction refuses addresses it does not find there.
    RememberVoidFunction(function);
    return PushCClosure(VoidFunctionAddress(function), &CallVoidFunction);
}

void LuaInterface::EnableCallTracking() const
{
    VEL_CHECK(IsValid(), "IsValid()", nullptr);
    if (IsValid())
        GetGlobals().SetFunction("newFunctionCall", PushCFunction(&newFunctionCall));
}

// Expects the function on the stack with its nargs arguments above it and replaces them with
// nresults results. After a failure a single error value stands there instead, whatever nresults
// is.
int LuaInterface::PCall(int nargs, int nresults) const
{
    // With the function at 5 and two arguments at 6 and 7, the top is 7 and this gives 5. The
    // handler is inserted there and pushes the call up by one; removing it afterwards moves the
    // results back down to 5.
    const int functionSlot = lua_gettop(state) - nargs;
    lua_pushcfunction(state, &LuaErrorHandler);
    lua_insert(state, functionSlot);
    const int status = lua_pcall(state, nargs, nresults, functionSlot);
    lua_remove(state, functionSlot);
    // Run errors were already reported by LuaErrorHandler. Others, such as running out of memory,
    // do not pass through it, so they are raised here.
    if (status != LUA_OK && status != LUA_ERRRUN)
        VEL_ASSERT_FAIL_MSG("lua_pcall returned error code: %d", status);
    return status;
}

// An invalid function is pushed as nil, so calling it ends as a reported script error rather than
// a crash.
void LuaInterface::Call(LuaFunction function) const
{
    if (state == nullptr)
        return;
    const int top = lua_gettop(state);
    Push(std::move(function));
    PCall(0, 0);
    lua_settop(state, top);
}

// Leaves one value on the stack, the result or the error, for the caller to read and pop. On a
// null state nothing is pushed although LUA_ERRRUN is returned. Null text or a length of 0 or less
// passes an empty string.
int LuaInterface::CallWithString(LuaFunction function, const char* text, int length) const
{
    if (state == nullptr)
        return LUA_ERRRUN;
    Push(std::move(function));
    lua_pushlstring(state, text != nullptr ? text : "",
                    text != nullptr && length > 0 ? static_cast<size_t>(length) : 0);
    return PCall(1, 1);
}

int LuaInterface::CallWithFunctionsAndTable(LuaFunction function, LuaFunction argument, LuaTable table) const
{
    if (state == nullptr)
        return LUA_ERRRUN;
    Push(std::move(function));
    Push(std::move(argument));
    Push(std::move(table));
    const int status = PCall(2, 1);
    // One value is there after success and failure alike, so a single pop balances the stack.
    lua_pop(state, 1);
    return status;
}

LuaFunction LuaInterface::ToFunction(int index) const
{
    if (lua_type(state, index) != LUA_TFUNCTION)
        return LuaFunction();
    // The reference is made from a copy, so the value at index stays where the caller has it.
    lua_pushvalue(state, index);
    return LuaFunction(state);
}

LuaTable LuaInterface::ToTable(int index) const
{
    if (lua_type(state, index) != LUA_TTABLE)
        return LuaTable();
    lua_pushvalue(state, index);
    return LuaTable(state);
}

// Accepts real booleans only: the number 1, which Lua itself treats as true, gives false.
bool LuaInterface::ToBool(int index) const
{
    return lua_type(state, index) == LUA_TBOOLEAN && lua_toboolean(state, index) != 0;
}

// Strings that read as numbers count as well, so "12" gives 12; anything else gives 0.
int64_t LuaInterface::ToInt(int index) const
{
    return lua_isnumber(state, index) ? lua_tointegerx(state, index, nullptr) : 0;
}

double LuaInterface::ToDouble(int index) const
{
    return lua_isnumber(state, index) ? lua_tonumberx(state, index, nullptr) : 0.0;
}

// A number is converted to a string in its stack slot, which would confuse lua_next if the slot
// held a key being traversed. The pointer is good only while the value remains in the state.
const char* LuaInterface::ToString(int index) const
{
    return lua_isstring(state, index) ? lua_tolstring(state, index, nullptr) : "";
}

// A reference pushes its value; registry slot 0 (the free list of references) is never pushed.
void LuaInterface::Push(LuaTable table) const
{
    if (table.IsValid())
        lua_rawgeti(state, LUA_REGISTRYINDEX, table.ref);
    else
        lua_pushnil(state);
    // Tests what the reference really produced. In each case exactly one value is left, nil if it
    // is no table, so the argument counts given to PCall stay right.
    if (lua_type(state, -1) == LUA_TTABLE)
        return;
    VEL_REPORT("(lua_type(state, (-1)) == 5)", nullptr);
    lua_pop(state, 1);
    lua_pushnil(state);
}

void LuaInterface::Push(LuaFunction function) const
{
    if (function.IsValid())
        lua_rawgeti(state, LUA_REGISTRYINDEX, function.ref);
    else
        lua_pushnil(state);
    if (lua_type(state, -1) == LUA_TFUNCTION)
        return;
    VEL_REPORT("(lua_type(state, (-1)) == 6) || lua_iscfunction(state, -1)", nullptr);
    lua_pop(state, 1);
    lua_pushnil(state);
}

void LuaInterface::Push(bool value) const
{
    lua_pushboolean(state, value ? 1 : 0);
}

void LuaInterface::Push(int value) const
{
    lua_pushinteger(state, value);
}

void LuaInterface::Push(uint64_t value) const
{
    lua_pushinteger(state, static_cast<lua_Integer>(value));
}

void LuaInterface::Push(double value) const
{
    lua_pushnumber(state, value);
}

void LuaInterface::Push(float value) const
{
    lua_pushnumber(state, static_cast<double>(value));
}

// Reads up to the first zero byte, and a null pointer pushes nil. The std::string overload passes
// the length and so keeps embedded zeros.
void LuaInterface::Push(const char* text) const
{
    lua_pushstring(state, text);
}

void LuaInterface::Push(const std::string& text) const
{
    lua_pushlstring(state, text.data(), text.size());
}

// Lua's single entry point for memory: a new size of 0 frees the block, a null block allocates,
// and anything else resizes.
void* l_alloc(void* userData, void* block, size_t oldSize, size_t newSize)
{
    if (newSize == 0)
    {
        TaggedFree(block, __FILE__, __LINE__, "l_alloc");
        return nullptr;
    }
    void* resized = TaggedRealloc(block, newSize, __FILE__, __LINE__, "l_alloc");
    // Lua relies on shrinking never failing (it shrinks stacks after an error, outside any
    // protection): a block that cannot be given back in part is kept whole.
    if (resized == nullptr && block != nullptr && newSize <= oldSize)
        return block;
    return resized;
}

// Called for errors outside any protected call. Lua aborts the process once this returns, so the
// log and the report are the last chance to record the message.
int LuaPanic(lua_State* state)
{
    const char* message = lua_tolstring(state, -1, nullptr);
    if (message == nullptr)
        message = "(error object is not a string)";
    VEL_LOG(kLogError, "PANIC: LUA error (%s)", message);
    VEL_REPORT("false", nullptr, "PANIC: LUA error (%s)", message);
    return 0;
}

// Runs inside lua_pcall before the failing stack is unwound, which is why the traceback can still
// see the calls. Its return value becomes the error value of the lua_pcall.
int LuaErrorHandler(lua_State* state)
{
    size_t length = 0;
    const char* message = lua_tolstring(state, 1, &length);
    if (message == nullptr)
    {
        if (luaL_callmeta(state, 1, "__tostring"))
        {
            // An error object that can describe itself is returned as that text, with no traceback
            // and no report from here.
            if (lua_type(state, -1) == LUA_TSTRING)
                return 1;
            lua_pop(state, 1);
        }
        message = lua_pushfstring(state, "(error object is a %s value)", luaL_typename(state, 1));
        length = 0;
    }
    // Level 1 leaves this handler out of the trace. The new string goes on top and is what the
    // handler returns, while message still points to the text lower on the stack.
    luaL_traceback(state, state, message, 1);
    ReportScriptError(state, message, length);
    return 1;
}

int CallVoidFunction(lua_State* state)
{
    const int upvalue = lua_upvalueindex(1);
    void* address = lua_touserdata(state, upvalue);
    // The type is tested as well as the address, because lua_touserdata also returns a pointer for
    // full userdata. luaL_error does not return, so the call below is reached only with a known
    // function.
    if (lua_type(state, upvalue) != LUA_TLIGHTUSERDATA || !IsPushedVoidFunction(address))
        return luaL_error(state, "the upvalue of a native function closure names no function");
    reinterpret_cast<LuaVoidFunction>(address)();
    return 0;
}

void ReportScriptError(lua_State* state, const char* text, size_t length)
{
    if (text == nullptr)
        text = "";
    const char* message = ScriptErrorMessage(text, length);
    const std::string scriptsFolder = FileSystem::GetResourceDirectory(kResourceScripts);

    ScriptErrorFrame frames[kMaxScriptErrorFrames];
    int frameCount = 0;
    ScriptErrorTextWriter out(sScriptErrorText);
    const char* scan = text;
    while (*scan != '\0' && !out.IsFull())
    {
        if (*scan != '[')
        {
            out.Put(*scan++);
            continue;
        }
        // A chunk position: [string "Chunk"]:line:
        ScriptErrorFrame* frame = frameCount < kMaxScriptErrorFrames ? &frames[frameCount++] : nullptr;
        out.Put("\r\n");
        if (!scriptsFolder.empty())
        {
            out.Put(scriptsFolder.c_str(), scriptsFolder.size());
            out.Put('\\');
        }
        while (*scan != '\0' && *scan != '"')
            ++scan;
        if (*scan == '"')
            ++scan;
        const char* chunk = scan;
        while (*scan != '\0' && *scan != '"')
            ++scan;
        const size_t chunkLength = static_cast<size_t>(scan - chunk);
        out.Put(chunk, chunkLength);
        out.Put(".lua");
        // Steps over the closing quote and the ']' after it, without running past the end of a
        // text that was cut short.
        if (*scan == '"' && *++scan != '\0')
            ++scan;
        // Without a free frame the ":line" part is not parsed; the main loop copies it as ordinary
        // text.
        if (frame == nullptr)
            continue;
        const size_t nameLength = std::min(chunkLength, kMaxFrameChunkChars);
        memcpy(frame->mFile, chunk, nameLength);
        // Copies five bytes, so the terminator comes along with ".lua".
        memcpy(frame->mFile + nameLength, ".lua", 5);
        if (*scan == ':')
        {
            ++scan;
            char digits[kMaxLineDigits + 1];
            size_t digitCount = 0;
            // Stops at the next ':', at the end of the text or after 15 characters. The second ':'
            // is left for the main loop to copy.
            while (digitCount < kMaxLineDigits && scan[digitCount] != '\0' && scan[digitCount] != ':')
            {
                digits[digitCount] = scan[digitCount];
                ++digitCount;
            }
            digits[digitCount] = '\0';
            out.Put(':');
            out.Put(digits, digitCount);
            frame->mLine = NumberText::ParseInt32(digits);
            scan += digitCount;
        }
    }
    out.Terminate();

    VEL_LOG(kLogError, "Script error: %s\n", sScriptErrorText);

    const ScriptErrorFrame* blamed = nullptr;
    for (int i = 0; i < frameCount && blamed == nullptr; ++i)
    {
        if (strcmp(frames[i].mFile, kMainScriptFile) != 0)
            blamed = &frames[i];
    }
    if (blamed == nullptr && frameCount > 0)
        blamed = &frames[frameCount - 1];
    const char* file = blamed != nullptr ? blamed->mFile : "";
    const int32_t line = blamed != nullptr ? blamed->mLine : 0;

    ScriptManager::LastErrorMessage = std::string(message) + "\n\nStack Trace:\n" + sScriptErrorText;
    ScriptManager::LastErrorFile = file;
    ScriptManager::LastErrorLine = line;
    VEL_REPORT_AT(file, static_cast<uint32_t>(line), "Script Error", nullptr, "%s\r\n\r\nLua Stack Trace: %s", message,
                  sScriptErrorText);
}

}  // namespace vel
