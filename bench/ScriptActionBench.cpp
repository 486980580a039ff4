// Script action calls from a Lua loop through the whole bridge (the action global, the argument
// object, the dispatcher with its zone, switch, log test and release) beside a plain lua_CFunction
// that reads the same fields of the same table with the raw Lua C API, the floor any binding stands
// on. Each iteration runs 100 calls inside one Lua loop:
// - no result: AdjustSimulationSpeed, whose body reads "MinFraction", "MaxFraction", "Fraction",
//   "LerpTime" and "Duration" and hands them to the world;
// - number: GetTime, which reads nothing and answers the seconds since start.
#include "Code/Platform/ResourceDirectories.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Linux/Code/WindowsService.h"
#include "Platform/Os/FileSystem.h"

#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace vel
{
namespace
{

constexpr int kCallsPerIteration = 100;

// The host started on a scripts folder of its own, with a world for the speed modifier; all is
// taken down at the end.
class ActionBenchHost
{
public:
    ActionBenchHost()
    {
        char folderTemplate[] = "/tmp/orvane-bench-XXXXXX";
        mFolder = mkdtemp(folderTemplate);
        std::ofstream(mFolder + "/Main.lua") << "";
        std::ofstream(mFolder + "/RoomLogic.lua") << "function update() end\n"
                                                     "function dispatch( handler, args ) return handler( args ) end\n";
        FileSystem::SetResourceDirectory(kResourceScripts, mFolder);
        World::Init();
        ScriptManager::Reset();
        lua_State* lua = ScriptManager::LuaInterface.GetState();
        lua_register(lua, "RawAdjustSimulationSpeed", &RawAdjustSimulationSpeed);
        lua_register(lua, "RawGetTime", &RawGetTime);
    }
    ~ActionBenchHost()
    {
        ScriptManager::ClearState();
        ScriptManager::LuaInterface.Close();
        World::Exit();
        std::filesystem::remove_all(mFolder);
    }

    // The loop, compiled once: `call` is the body of `for i = 1, kCallsPerIteration`.
    int Compile(const std::string& call) const
    {
        lua_State* lua = ScriptManager::LuaInterface.GetState();
        const std::string chunk =
            "local args = { Fraction = 1, LerpTime = 0, Duration = 4 } return function() local sum = 0 for i = 1, " +
            std::to_string(kCallsPerIteration) + " do " + call + " end return sum end";
        luaL_loadstring(lua, chunk.c_str());
        lua_pcall(lua, 0, 1, 0);
        return luaL_ref(lua, LUA_REGISTRYINDEX);
    }

    static void RunLoop(int loop)
    {
        lua_State* lua = ScriptManager::LuaInterface.GetState();
        lua_rawgeti(lua, LUA_REGISTRYINDEX, loop);
        lua_pcall(lua, 0, 1, 0);
        lua_pop(lua, 1);
    }

private:
    static float RawFloatField(lua_State* lua, const char* key, float defaultValue)
    {
        lua_getfield(lua, 1, key);
        const float value = lua_isnumber(lua, -1) ? static_cast<float>(lua_tonumber(lua, -1)) : defaultValue;
        lua_pop(lua, 1);
        return value;
    }

    static int RawAdjustSimulationSpeed(lua_State* lua)
    {
        RawFloatField(lua, "MinFraction", 0.0f);
        RawFloatField(lua, "MaxFraction", 0.0f);
        const float fraction = RawFloatField(lua, "Fraction", 0.0f);
        const float lerpTime = RawFloatField(lua, "LerpTime", 0.0f);
        const float duration = RawFloatField(lua, "Duration", 4.0f);
        World::Instance()->SetSpeedModifier(fraction, lerpTime, duration);
        return 1;
    }

    static int RawGetTime(lua_State* lua)
    {
        lua_pushnumber(lua, static_cast<double>(GetSecondsSinceStart()));
        return 1;
    }

    std::string mFolder;
};

void RunCalls(benchmark::State& state, const char* call)
{
    ActionBenchHost host;
    const int loop = host.Compile(call);
    for (auto _ : state)
        ActionBenchHost::RunLoop(loop);
    state.SetItemsProcessed(state.iterations() * kCallsPerIteration);
}

void BM_NoResultActionThroughTheBridge(benchmark::State& state)
{
    RunCalls(state, "AdjustSimulationSpeed( args )");
}
BENCHMARK(BM_NoResultActionThroughTheBridge);

void BM_NoResultRawCFunction(benchmark::State& state)
{
    RunCalls(state, "RawAdjustSimulationSpeed( args )");
}
BENCHMARK(BM_NoResultRawCFunction);

void BM_NumberActionThroughTheBridge(benchmark::State& state)
{
    RunCalls(state, "sum = sum + GetTime( args )");
}
BENCHMARK(BM_NumberActionThroughTheBridge);

void BM_NumberRawCFunction(benchmark::State& state)
{
    RunCalls(state, "sum = sum + RawGetTime( args )");
}
BENCHMARK(BM_NumberRawCFunction);

}  // namespace
}  // namespace vel
