// Reading the eight number fields of a script action's argument table through the lenient reads
// (LuaTableExtentions::GetFloat on a registry-held LuaTable) against the plain Lua C API on the
// same table held on the stack (lua_getfield and lua_tonumberx), the floor any binding stands on.
// Both run in the same Lua 5.2 state, opened as the engine opens it.
#include "Code/Script/LuaInterface.h"
#include "Code/Script/LuaTableExtentions.h"

#include <benchmark/benchmark.h>
#include <lua.h>

namespace vel
{
namespace
{
constexpr const char* kFieldNames[] = {"Id", "Duration", "Delay", "Angle", "Speed", "Fraction", "Distance", "Scale"};
constexpr const char kArgumentTable[] = "return { Id = 40012, Name = 'Door01', Duration = 0.5, Delay = 0, Angle = 90, "
                                        "Speed = 150, Fraction = 0.25, Distance = 320, Scale = 1.5, Instant = true }";

// An owning interface with the argument table referenced; the state is closed at the end.
class ArgumentTableState
{
public:
    ArgumentTableState()
    {
        mLua.Push(mLua.CompileString(kArgumentTable, "Bench"));
        mLua.PCall(0, 1);
        mTable = mLua.ToTable(-1);
        mLua.Pop(1);
    }
    ~ArgumentTableState()
    {
        mTable.Release();
        mLua.Close();
    }

    LuaInterface mLua;
    LuaTable mTable;
};

void BM_LenientReads(benchmark::State& state)
{
    ArgumentTableState arguments;
    for (auto _ : state)
    {
        float sum = 0.0f;
        for (const char* name : kFieldNames)
            sum += LuaTableExtentions::GetFloat(arguments.mTable, name, 0.0f);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_LenientReads);

void BM_LuaCApi(benchmark::State& state)
{
    ArgumentTableState arguments;
    lua_State* lua = arguments.mLua.state;
    arguments.mLua.Push(arguments.mTable);
    for (auto _ : state)
    {
        double sum = 0.0;
        for (const char* name : kFieldNames)
        {
            lua_getfield(lua, -1, name);
            sum += lua_tonumberx(lua, -1, nullptr);
            lua_pop(lua, 1);
        }
        benchmark::DoNotOptimize(sum);
    }
    arguments.mLua.Pop(1);
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_LuaCApi);

}  // namespace
}  // namespace vel
