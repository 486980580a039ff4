// The script host's debug views: the script memory report and the helpers of the watch views.
#include "Code/Debug/ConfigOptions.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Log.h"

#include <lua.h>

#include <cstdio>
#include <string>
#include <unordered_set>

namespace vel
{

namespace
{

// Logs the size of the Lua heap and one line for each string-named global that is not in
// sSkippedGlobals, then totals. LogScriptDebugInfo walks the globals and hands each value to
// LogTableVariable, which measures tables through CountTableEntries and this recursive walk. The
// two counters are passed by reference all the way down, so nested tables add to the same sums.
// lua_next reads tables raw, so the walks run no metamethods.
void CountTableEntriesOnce(lua_State* state, int tableIndex, int32_t& entries, uint64_t& bytes,
                           std::unordered_set<const void*>& counted)
{
    const int table = lua_absindex(state, tableIndex);
    // The table is marked before its entries are read, so a table that contains itself, directly
    // or through others, ends the recursion here.
    if (!counted.insert(lua_topointer(state, table)).second)
        return;
    lua_pushnil(state);
    while (lua_next(state, table) != 0)
    {
        ++entries;
        // The type test must come first: lua_tostring turns a number key into a string in place,
        // and lua_next would then lose its position.
        const bool skipped =
            lua_type(state, -2) == LUA_TSTRING && ScriptManager::sSkippedGlobals.count(lua_tostring(state, -2)) != 0;
        if (!skipped)
        {
            // Only string values add bytes: {a = "abc", b = {c = "de"}} gives 3 entries and 5
            // bytes.
            if (lua_type(state, -1) == LUA_TSTRING)
                bytes += lua_rawlen(state, -1);
            else if (lua_type(state, -1) == LUA_TTABLE)
                CountTableEntriesOnce(state, -1, entries, bytes, counted);
        }
        lua_pop(state, 1);
    }
}

}  // namespace

void ScriptManager::CountTableEntries(int tableIndex, int32_t& entries, uint64_t& bytes)
{
    lua_State* state = LuaInterface.GetState();
    if (state == nullptr || lua_type(state, tableIndex) != LUA_TTABLE)
        return;
    // The set lasts for one call, so a table reachable from two globals is counted under both.
    std::unordered_set<const void*> counted;
    CountTableEntriesOnce(state, tableIndex, entries, bytes, counted);
}

void ScriptManager::LogTableVariable(const char* name, int valueIndex, int32_t& entries, uint64_t& bytes)
{
    lua_State* state = LuaInterface.GetState();
    if (state == nullptr)
        return;
    const int kind = lua_type(state, valueIndex);
    if (kind == LUA_TNONE || kind == LUA_TNIL || kind == LUA_TFUNCTION)
        return;

    std::string line = std::string(name) + " = ";
    if (kind == LUA_TTABLE)
    {
        int32_t tableEntries = 0;
        uint64_t tableBytes = 0;
        CountTableEntries(valueIndex, tableEntries, tableBytes);
        entries += tableEntries;
        bytes += tableBytes;
        line += "{{ entries: " + std::to_string(tableEntries) + ", strLen:" + std::to_string(tableBytes) + " }";
    }
    else if (kind == LUA_TSTRING)
    {
        line += std::to_string(static_cast<unsigned long long>(lua_rawlen(state, valueIndex))) + "b";
    }
    else
    {
        // lua_tolstring converts a number in place, so it gets a copy. It returns null for types
        // without a string form, and the type name is logged instead.
        lua_pushvalue(state, valueIndex);
        const char* text =
            kind == LUA_TBOOLEAN ? (lua_toboolean(state, -1) ? "true" : "false") : lua_tolstring(state, -1, nullptr);
        line += text != nullptr ? text : lua_typename(state, kind);
        lua_pop(state, 1);
    }
    // Names and values are logged as plain text, never as formats.
    VEL_LOG(kLogInfo, "%s", line.c_str());
}

void ScriptManager::LogScriptDebugInfo()
{
    const World* world = World::Instance();
    lua_State* state = LuaInterface.GetState();
    if (!ConfigOptions::LogLuaMemoryDump || !LuaInterface.IsValid() || state == nullptr ||
        sLoadInProgress.load() != 0 || world == nullptr || world->mFrameCount <= 0)
        return;

    VEL_LOG(kLogInfo, "%s", "");
    VEL_LOG(kLogInfo, "%s", "==== Script Debug Info ==== ");
    // LUA_GCCOUNT gives whole kilobytes and LUA_GCCOUNTB the remaining bytes: 2048 and 512 print
    // as 2048.50.
    VEL_LOG(kLogInfo, "Lua Memory: {%.2f} kb",
            static_cast<double>(lua_gc(state, LUA_GCCOUNT, 0)) +
                static_cast<double>(lua_gc(state, LUA_GCCOUNTB, 0)) / 1024.0);
    VEL_LOG(kLogInfo, "%s", "Lua Variables:");
    int32_t entries = 0;
    uint64_t bytes = 0;
    const int top = lua_gettop(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushnil(state);
    while (lua_next(state, -2) != 0)
    {
        if (lua_type(state, -2) == LUA_TSTRING)
        {
            const char* name = lua_tostring(state, -2);
            if (sSkippedGlobals.count(name) == 0)
                LogTableVariable(name, -1, entries, bytes);
        }
        lua_pop(state, 1);
    }
    // Drops the globals table; the finished walk has already popped its last key.
    lua_settop(state, top);
    VEL_LOG(kLogInfo, "Total Entries: %d, Total Str Len: %f", entries, static_cast<double>(bytes) / 1024.0);
    VEL_LOG(kLogInfo, "%s", "==== End Script Debug Info ==== ");
    VEL_LOG(kLogInfo, "%s", "");
}

}  // namespace vel
