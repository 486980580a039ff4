// Reading one action call's arguments: the target lists, a duration, a colour and four scalars
// through ScriptActionArgs (built afresh per call, as the call bridge builds it), the same four
// scalars through CachedScriptActionArgs (as a waiting game event reads them on every step after
// the first), beside a plain lua_CFunction reading the same fields with the raw C API (called
// directly, with the table as its argument). All three read one table of a state opened as the
// engine opens it.
#include "Code/Helpers/HashGuid.h"
#include "Code/Script/CachedScriptActionArgs.h"
#include "Code/Script/ScriptManager.h"
#include "Code/World/World.h"
#include "Support/ScriptBenchHost.h"

#include <benchmark/benchmark.h>
#include <lua.h>

#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr const char* kArgsBenchTable = "return { Ids = { 1000001, 1000002, 1000003 }, Names = { 'Door', 'Gate' }, "
                                        "DestinationId = 1000004, MinDuration = 1, MaxDuration = 2, "
                                        "Color = { 1, 0.5, 0, 1 }, Speed = 2.5, Count = 3, On = true, Label = 'Gate' }";

class ArgsBenchHost : public bench::ScriptBenchHost
{
public:
    ArgsBenchHost()
    {
        const LuaInterface& lua = ScriptManager::LuaInterface;
        lua.Push(lua.CompileString(kArgsBenchTable, "Bench"));
        lua.PCall(0, 1);
        mTable = LuaTable(lua.GetState());
    }
    ~ArgsBenchHost() { mTable = LuaTable(); }

    LuaTable mTable;
};

void BM_ArgsRead(benchmark::State& state)
{
    ArgsBenchHost host;
    const HashGuid speed("Speed");
    const HashGuid count("Count");
    const HashGuid on("On");
    const HashGuid label("Label");
    for (auto _ : state)
    {
        ScriptActionArgs args(host.mTable, host.State());
        benchmark::DoNotOptimize(args.GetNames().size() + args.GetIds().size() + args.GetDestinationNames().size() +
                                 args.GetDestinationIds().size());
        benchmark::DoNotOptimize(args.GetDuration());
        benchmark::DoNotOptimize(args.GetColor());
        benchmark::DoNotOptimize(args.GetFloat(speed, 0.0f));
        benchmark::DoNotOptimize(args.GetInt(count, 0));
        benchmark::DoNotOptimize(args.GetBool(on, false));
        benchmark::DoNotOptimize(args.GetString(label, nullptr));
    }
}
BENCHMARK(BM_ArgsRead);

void BM_CachedArgsScalars(benchmark::State& state)
{
    ArgsBenchHost host;
    CachedScriptActionArgs args(ScriptActionArgs(host.mTable, host.State()));
    const HashGuid speed("Speed");
    const HashGuid count("Count");
    const HashGuid on("On");
    const HashGuid label("Label");
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(args.GetFloat(speed, 0.0f));
        benchmark::DoNotOptimize(args.GetInt(count, 0));
        benchmark::DoNotOptimize(args.GetBool(on, false));
        benchmark::DoNotOptimize(args.GetString(label, nullptr));
    }
}
BENCHMARK(BM_CachedArgsScalars);

// The plain C API reads of the same fields, with the argument table at index 1.
std::vector<std::string> sRawNames;
std::vector<int32_t> sRawIds;

void RawList(lua_State* L, const char* singular, const char* plural, bool names)
{
    lua_getfield(L, 1, singular);
    if (lua_isnil(L, -1))
    {
        lua_pop(L, 1);
        lua_getfield(L, 1, plural);
    }
    if (lua_istable(L, -1))
    {
        for (int index = 1;; ++index)
        {
            lua_rawgeti(L, -1, index);
            if (lua_isnil(L, -1))
            {
                lua_pop(L, 1);
                break;
            }
            if (names)
                sRawNames.emplace_back(lua_tostring(L, -1));
            else
                sRawIds.push_back(static_cast<int32_t>(lua_tointeger(L, -1)));
            lua_pop(L, 1);
        }
    }
    else if (!lua_isnil(L, -1))
    {
        if (names)
            sRawNames.emplace_back(lua_tostring(L, -1));
        else
            sRawIds.push_back(static_cast<int32_t>(lua_tointeger(L, -1)));
    }
    lua_pop(L, 1);
}

double RawNumber(lua_State* L, const char* name)
{
    lua_getfield(L, 1, name);
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
}

int RawReadArgs(lua_State* L)
{
    sRawNames.clear();
    sRawIds.clear();
    RawList(L, "Name", "Names", true);
    RawList(L, "Id", "Ids", false);
    RawList(L, "DestinationName", "DestinationNames", true);
    RawList(L, "DestinationId", "DestinationIds", false);
    const double minDuration = RawNumber(L, "MinDuration");
    const double maxDuration = RawNumber(L, "MaxDuration");
    double duration = minDuration + (maxDuration - minDuration) * (std::rand() / (RAND_MAX + 1.0));
    benchmark::DoNotOptimize(duration);
    lua_getfield(L, 1, "Color");
    uint32_t color = 0;
    for (int channel = 1; channel <= 4; ++channel)
    {
        lua_rawgeti(L, -1, channel);
        color = (color << 8) | static_cast<uint32_t>(lua_tonumber(L, -1) * 255.0);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    benchmark::DoNotOptimize(color);
    benchmark::DoNotOptimize(RawNumber(L, "Speed"));
    benchmark::DoNotOptimize(RawNumber(L, "Count"));
    lua_getfield(L, 1, "On");
    benchmark::DoNotOptimize(lua_toboolean(L, -1));
    lua_getfield(L, 1, "Label");
    benchmark::DoNotOptimize(lua_tostring(L, -1));
    lua_pop(L, 2);
    return 0;
}

void BM_RawCApiRead(benchmark::State& state)
{
    ArgsBenchHost host;
    lua_State* L = host.State();
    const LuaInterface& lua = ScriptManager::LuaInterface;
    // Called directly, as the other two read without a Lua call: the table must be argument 1.
    if (lua_gettop(L) != 0)
    {
        state.SkipWithError("the host's stack is not empty");
        return;
    }
    for (auto _ : state)
    {
        lua.Push(host.mTable);
        RawReadArgs(L);
        lua_settop(L, 0);
    }
}
BENCHMARK(BM_RawCApiRead);

}  // namespace
}  // namespace vel
