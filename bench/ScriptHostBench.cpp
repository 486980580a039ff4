// The script host's per-step work and its calls into script globals, against the plain Lua C API
// on the same functions (lua_getglobal and lua_pcall), the floor any host stands on:
// - a step: ScriptManager::Update with an "update" that does nothing and 100 delayed actions that
//   are not yet due, beside calling that "update" with the two world times;
// - a hook: ScriptManager::CallFunction of a one-argument global, beside calling it with the text.
// Both sides run in a state opened as the engine opens it, with the same scripts.
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Support/ScriptBenchHost.h"

#include <benchmark/benchmark.h>
#include <lua.h>

#include <string>

namespace vel
{
namespace
{

constexpr const char* kBenchRoomLogic = "function update( worldTime, unmodifiedTime ) end\n"
                                        "function dispatch( handler, args ) return handler( args ) end\n"
                                        "function hook( text ) end\n";
constexpr int kWaitingDelayedActions = 100;

// The host started on a scripts folder of its own, with a world for the clocks; all is taken down
// at the end.
class BenchScriptHost : public bench::ScriptBenchHost
{
public:
    BenchScriptHost() : ScriptBenchHost(kBenchRoomLogic) {}
};

void BM_HostUpdate(benchmark::State& state)
{
    BenchScriptHost host;
    for (int i = 0; i < kWaitingDelayedActions; ++i)
    {
        DelayedScriptAction action;
        action.action = ScriptActionType::Destroy;
        action.dueTime = 1.0e9f;
        ScriptManager::QueueDelayedAction(action);
    }
    World& world = *World::Instance();
    for (auto _ : state)
    {
        ++world.mFrameCount;
        world.mWorldTime += 1.0f / 60.0f;
        world.mRealTime += 1.0f / 60.0f;
        ScriptManager::Update(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HostUpdate);

void BM_RawUpdate(benchmark::State& state)
{
    BenchScriptHost host;
    lua_State* lua = ScriptManager::LuaInterface.GetState();
    double worldTime = 0.0;
    for (auto _ : state)
    {
        worldTime += 1.0 / 60.0;
        lua_getglobal(lua, "update");
        lua_pushnumber(lua, worldTime);
        lua_pushnumber(lua, worldTime);
        lua_pcall(lua, 2, 1, 0);
        lua_pop(lua, 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawUpdate);

void BM_HostCallFunction(benchmark::State& state)
{
    BenchScriptHost host;
    for (auto _ : state)
        ScriptManager::CallFunction("hook", "Door01");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HostCallFunction);

void BM_RawCallFunction(benchmark::State& state)
{
    BenchScriptHost host;
    lua_State* lua = ScriptManager::LuaInterface.GetState();
    for (auto _ : state)
    {
        lua_getglobal(lua, "hook");
        lua_pushstring(lua, "Door01");
        lua_pcall(lua, 1, 0, 0);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawCallFunction);

}  // namespace
}  // namespace vel
