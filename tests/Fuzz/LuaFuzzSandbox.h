#pragma once
// The engine's Lua state made safe to run fuzzed chunks in: what would let a chunk step outside
// the test (files, hooks, binary chunks, finalizers, the slowest string functions) is removed, an
// instruction budget and a memory ceiling end runaway chunks with a Lua error, and the state's
// own allocations above 1 MiB fail as an exhausted machine's would.
#include "FuzzSupport.h"

#include "Code/Script/LuaInterface.h"
#include "Platform/Os/Memory.h"

#include <lauxlib.h>
#include <lua.h>

#include <cstring>

namespace vel::fuzz
{

constexpr int kLuaHookInstructions = 1000;
constexpr int kLuaHookBudget = 200;  // 200 000 instructions per refill
constexpr int kLuaMaxStateKilobytes = 64 * 1024;
constexpr size_t kLuaMaxAllocation = 1 << 20;

constexpr const char kLuaSandbox[] = R"(
string.rep, string.find, string.match, string.gmatch, string.gsub, string.dump = nil
debug.sethook, debug.debug, debug.setmetatable = nil
print, dofile, loadfile, loadstring = function() end
local rawload, rawsetmetatable, rawtype, rawfield, raise = load, setmetatable, type, rawget, error
load = function(chunk, name, mode, env) return rawload(chunk, name, 't', env) end
setmetatable = function(t, mt)
    if rawtype(mt) == 'table' and rawfield(mt, '__gc') ~= nil then raise('no finalizers here') end
    return rawsetmetatable(t, mt)
end
)";

inline int sLuaHookCallsLeft = 0;

inline void LuaBudgetHook(lua_State* state, lua_Debug*)
{
    if (--sLuaHookCallsLeft < 0 || lua_gc(state, LUA_GCCOUNT, 0) > kLuaMaxStateKilobytes)
        luaL_error(state, "fuzz budget exhausted");
}

inline bool RefuseLargeLuaAllocations(size_t size, const char* file, int)
{
    return size > kLuaMaxAllocation && strstr(file, "LuaInterface.cpp") != nullptr;
}

// A full instruction budget for the next call.
inline void RefillLuaBudget()
{
    sLuaHookCallsLeft = kLuaHookBudget;
}

// Runs the sandbox in the state, then starts the budget and the allocation ceiling.
inline void EnterLuaSandbox(LuaInterface& lua)
{
    Check(lua.RunString(kLuaSandbox, "Sandbox") == 0, "the sandbox runs");
    lua_sethook(lua.state, &LuaBudgetHook, LUA_MASKCOUNT, kLuaHookInstructions);
    RefillLuaBudget();
    Memory::SetFailureHook(&RefuseLargeLuaAllocations);
}

// Lifts the allocation ceiling again (the state may still be used and closed).
inline void LeaveLuaSandbox()
{
    Memory::SetFailureHook(nullptr);
}

}  // namespace vel::fuzz
