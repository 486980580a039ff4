// Raising a trigger: ScriptManager::OnUsed with no handler, one and twenty handlers (a fresh
// argument table per handler, filled with the use's fields and the thing, stored as the global
// "global_triggerArgs" and handed to "dispatch"), beside building the same table and calling
// "dispatch" for each handler through the plain Lua C API, the floor any host stands on. Both
// sides run in the state the engine opens, with the same scripts and handlers.
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/Script.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/World/World.h"
#include "Platform/Os/FileSystem.h"

#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr const char* kTriggerBenchRoomLogic = "function update( worldTime, unmodifiedTime ) end\n"
                                               "function dispatch( handler, args ) return handler( args ) end\n"
                                               "function handler( args ) end\n";

// The host started on a scripts folder of its own, with a used thing and its user, each with a
// script table, and `handlers` handlers of OnUsed; all is taken down at the end.
class TriggerBenchHost
{
public:
    explicit TriggerBenchHost(int handlers)
    {
        char folderTemplate[] = "/tmp/orvane-trigger-bench-XXXXXX";
        mFolder = mkdtemp(folderTemplate);
        std::ofstream(mFolder + "/Main.lua") << "";
        std::ofstream(mFolder + "/RoomLogic.lua") << kTriggerBenchRoomLogic;
        FileSystem::SetResourceDirectory(kResourceScripts, mFolder);
        World::Init();
        ScriptManager::Reset();
        for (int i = 0; i < handlers; ++i)
            ScriptManager::LuaInterface.RunString("OnUsed{ 'Door', handler }", "Bench");
        mDoor.mId = 7;
        mDoor.mName = HashGuid("Door");
        mDoor.mScriptTable = ScriptManager::LuaInterface.NewTable();
        mHero.mId = 3;
        mHero.mScriptTable = ScriptManager::LuaInterface.NewTable();
    }
    ~TriggerBenchHost()
    {
        mDoor.mScriptTable.Release();
        mHero.mScriptTable.Release();
        ScriptManager::ClearState();
        ScriptManager::LuaInterface.Close();
        World::Exit();
        std::filesystem::remove_all(mFolder);
    }

    Thing mDoor;
    Unit mHero;

private:
    std::string mFolder;
};

void BM_RaiseOnUsed(benchmark::State& state)
{
    TriggerBenchHost host(static_cast<int>(state.range(0)));
    for (auto _ : state)
        ScriptManager::OnUsed(&host.mDoor, &host.mHero, true);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaiseOnUsed)->Arg(0)->Arg(1)->Arg(20);

void BM_RawDispatch(benchmark::State& state)
{
    const int handlers = static_cast<int>(state.range(0));
    TriggerBenchHost host(handlers);
    lua_State* lua = ScriptManager::LuaInterface.GetState();
    const int doorTable = host.mDoor.mScriptTable.ref;
    const int heroTable = host.mHero.mScriptTable.ref;
    std::vector<int> handlerRefs;
    for (int i = 0; i < handlers; ++i)
    {
        lua_getglobal(lua, "handler");
        handlerRefs.push_back(luaL_ref(lua, LUA_REGISTRYINDEX));
    }
    for (auto _ : state)
    {
        for (const int handler : handlerRefs)
        {
            lua_createtable(lua, 0, 6);
            lua_pushvalue(lua, -1);
            lua_setglobal(lua, "global_triggerArgs");
            lua_pushinteger(lua, 3);
            lua_setfield(lua, -2, "UserId");
            lua_rawgeti(lua, LUA_REGISTRYINDEX, heroTable);
            lua_setfield(lua, -2, "UserTable");
            lua_pushboolean(lua, 1);
            lua_setfield(lua, -2, "DidAutoActivate");
            lua_pushinteger(lua, 7);
            lua_setfield(lua, -2, "triggeredById");
            lua_rawgeti(lua, LUA_REGISTRYINDEX, doorTable);
            lua_setfield(lua, -2, "TriggeredByTable");
            lua_pushstring(lua, "Door");
            lua_setfield(lua, -2, "name");
            lua_getglobal(lua, "dispatch");
            lua_rawgeti(lua, LUA_REGISTRYINDEX, handler);
            lua_pushvalue(lua, -3);
            if (lua_pcall(lua, 2, 1, 0) != LUA_OK)
                state.SkipWithError("dispatch failed");
            lua_pop(lua, 2);
        }
    }
    for (const int handler : handlerRefs)
        luaL_unref(lua, LUA_REGISTRYINDEX, handler);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawDispatch)->Arg(0)->Arg(1)->Arg(20);

}  // namespace
}  // namespace vel
