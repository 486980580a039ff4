// Setting a thing property and reading a unit data value from a Lua loop through the whole bridge
// (the action global, the argument object, the dispatcher, the body's key reads and target lookup,
// the field found by name and the value converted both ways) beside a plain lua_CFunction that reads
// the same keys of the same table with the raw Lua C API and writes or reads the field directly,
// the floor any binding stands on. Each iteration runs 100 calls inside one Lua loop:
// - SetThingProperty of the reflected "ZLocation" of one unit (DataValue false);
// - GetUnitDataValue of the unit's "Speed".
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"
#include "Support/BenchEntities.h"
#include "Support/ScriptBenchHost.h"

#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>

#include <optional>
#include <string>

namespace vel
{
namespace
{

constexpr int kPropertyCallsPerIteration = 100;
constexpr int32_t kPropertyBenchMapSide = 2000;

// The script host with a world holding one unit whose id the loops name; all is taken down at the
// end, the world before the pools and records it drew from.
class PropertyBenchHost
{
public:
    PropertyBenchHost()
    {
        mScripts.emplace();
        JobSystem::Initialize(1, 3);
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        entities.GetSystemsManager()->Initialize();
        AnimationManager::Init();
        World::Instance()->Init(entities);
        World::Instance()->Clear(true);
        GridManager::Init(Rectangle(0, 0, kPropertyBenchMapSide, kPropertyBenchMapSide));
        // The unit needs no script table.
        LiveEditor::INITIALIZED = true;
        const HashGuid group("BenchProperties");
        World::Instance()->GetGroupManager()->GetOrCreateGroup(group);
        UnitData* data = VEL_NEW(UnitData);
        data->mName = HashGuid("BenchPropertyUnit");
        data->GetThingData()->mDef.mSize = Vector2(24.0f, 24.0f);
        data->mDef.mSpeed = 60.0f;
        GameDataManager::sUnitDataMap[data->mName] = data;
        mUnitId =
            UnitManager::CreateEnemyUnitByName(data->mName, Vector2(500.0f, 500.0f), {}, group, false, nullptr)->mId;
        GridManager::Update();
        JobSystem::Cleanup();

        lua_State* lua = mScripts->State();
        lua_register(lua, "RawSetThingProperty", &RawSetThingProperty);
        lua_register(lua, "RawGetUnitDataValue", &RawGetUnitDataValue);
    }

    ~PropertyBenchHost()
    {
        mScripts.reset();
        AnimationManager::Exit();
        ClearBenchEntities();
        GameDataManager::Release();
        LiveEditor::INITIALIZED = false;
    }

    PropertyBenchHost(const PropertyBenchHost&) = delete;
    PropertyBenchHost& operator=(const PropertyBenchHost&) = delete;

    // The loop, compiled once: `call` is the body of `for i = 1, kPropertyCallsPerIteration`, with
    // `set` and `get` the two argument tables.
    int Compile(const std::string& call) const
    {
        lua_State* lua = mScripts->State();
        const std::string id = std::to_string(mUnitId);
        const std::string chunk = "local set = { DestinationId = " + id +
                                  ", Property = 'ZLocation', Value = 5, DataValue = false } "
                                  "local get = { Id = " +
                                  id + ", Property = 'Speed' } return function() local sum = 0 for i = 1, " +
                                  std::to_string(kPropertyCallsPerIteration) + " do " + call + " end return sum end";
        luaL_loadstring(lua, chunk.c_str());
        lua_pcall(lua, 0, 1, 0);
        return luaL_ref(lua, LUA_REGISTRYINDEX);
    }

    void RunLoop(int loop) const
    {
        lua_State* lua = mScripts->State();
        lua_rawgeti(lua, LUA_REGISTRYINDEX, loop);
        lua_pcall(lua, 0, 1, 0);
        lua_pop(lua, 1);
    }

private:
    static bool RawIsKey(lua_State* lua, const char* key)
    {
        lua_getfield(lua, 1, key);
        const bool present = !lua_isnil(lua, -1);
        lua_pop(lua, 1);
        return present;
    }

    static int32_t RawIntField(lua_State* lua, const char* key)
    {
        lua_getfield(lua, 1, key);
        const int32_t value = static_cast<int32_t>(lua_tointegerx(lua, -1, nullptr));
        lua_pop(lua, 1);
        return value;
    }

    static float RawFloatField(lua_State* lua, const char* key)
    {
        lua_getfield(lua, 1, key);
        const float value = static_cast<float>(lua_tonumberx(lua, -1, nullptr));
        lua_pop(lua, 1);
        return value;
    }

    static const char* RawTextField(lua_State* lua, const char* key)
    {
        lua_getfield(lua, 1, key);
        const char* text = lua_tolstring(lua, -1, nullptr);
        lua_pop(lua, 1);
        return text;
    }

    // The keys SetThingProperty reads, then the field written straight.
    static int RawSetThingProperty(lua_State* lua)
    {
        RawTextField(lua, "Property");
        RawTextField(lua, "ValueChangeType");
        RawIsKey(lua, "DataValue");
        const float value = RawFloatField(lua, "Value");
        RawIsKey(lua, "AllProjectiles");
        RawIsKey(lua, "AllNonPlayerProjectiles");
        if (Thing* thing = World::Instance()->GetThing(RawIntField(lua, "DestinationId")))
            thing->mZLocation = value;
        return 1;
    }

    // The keys GetUnitDataValue reads, then the field read straight.
    static int RawGetUnitDataValue(lua_State* lua)
    {
        RawIsKey(lua, "Id");
        RawTextField(lua, "Property");
        Thing* thing = World::Instance()->GetThing(RawIntField(lua, "Id"));
        const Unit* unit = thing != nullptr ? thing->cast<Unit>() : nullptr;
        lua_pushnumber(lua, unit != nullptr ? static_cast<double>(unit->mUnitData->mDef.mSpeed) : 0.0);
        return 1;
    }

    std::optional<bench::ScriptBenchHost> mScripts;
    int32_t mUnitId = 0;
};

void RunPropertyCalls(benchmark::State& state, const char* call)
{
    PropertyBenchHost host;
    const int loop = host.Compile(call);
    for (auto _ : state)
        host.RunLoop(loop);
    state.SetItemsProcessed(state.iterations() * kPropertyCallsPerIteration);
}

void BM_SetThingPropertyThroughTheBridge(benchmark::State& state)
{
    RunPropertyCalls(state, "SetThingProperty( set )");
}
BENCHMARK(BM_SetThingPropertyThroughTheBridge);

void BM_SetThingPropertyRawCFunction(benchmark::State& state)
{
    RunPropertyCalls(state, "RawSetThingProperty( set )");
}
BENCHMARK(BM_SetThingPropertyRawCFunction);

void BM_GetUnitDataValueThroughTheBridge(benchmark::State& state)
{
    RunPropertyCalls(state, "sum = sum + GetUnitDataValue( get )");
}
BENCHMARK(BM_GetUnitDataValueThroughTheBridge);

void BM_GetUnitDataValueRawCFunction(benchmark::State& state)
{
    RunPropertyCalls(state, "sum = sum + RawGetUnitDataValue( get )");
}
BENCHMARK(BM_GetUnitDataValueRawCFunction);

}  // namespace
}  // namespace vel
