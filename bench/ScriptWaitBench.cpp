// One world step of 499 live script waits (the world reports a full list of 500), of three kinds
// in turn: within distance, outside distance and all dead, over 2,000 things, none of them met.
// Beside it the same conditions read their keys and id lists from the Lua argument table at every
// test through Lua 5.2's C API, as waits that keep no copy of their arguments would.
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptActionArgs.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Script/ScriptQueryGeometry.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Support/ScriptBenchHost.h"

#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>

#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

constexpr int32_t kWaitBenchThings = 2000;
constexpr int32_t kWaitBenchWaits = 499;
constexpr float kWaitBenchStep = 1.0f / 60.0f;
constexpr float kWaitBenchSpacing = 97.0f;

enum class WaitBenchKind
{
    Within,
    Outside,
    AllDead,
};

// The Lua text of wait `index`'s arguments: sources of two things, destinations of two others
// nearby (too far for the within waits, too near for the outside ones), the dead wait's four
// living ids.
std::string WaitBenchArgs(int32_t index)
{
    // Blocks of five in a row of fifty: the four never span two rows.
    const int32_t base = 1 + 5 * (index % (kWaitBenchThings / 5));
    const std::string ids = "Ids = { " + std::to_string(base) + ", " + std::to_string(base + 1) + " }";
    const std::string destinations =
        "DestinationIds = { " + std::to_string(base + 2) + ", " + std::to_string(base + 3) + " }";
    switch (static_cast<WaitBenchKind>(index % 3))
    {
    case WaitBenchKind::Within:
        return "{ " + ids + ", " + destinations + ", Distance = 50, Notify = 'Near" + std::to_string(index) + "' }";
    case WaitBenchKind::Outside:
        return "{ " + ids + ", " + destinations + ", Distance = 1000, Notify = 'Away" + std::to_string(index) + "' }";
    case WaitBenchKind::AllDead:
        break;
    }
    return "{ Ids = { " + std::to_string(base) + ", " + std::to_string(base + 1) + ", " + std::to_string(base + 2) +
           ", " + std::to_string(base + 3) + " }, Notify = 'Dead" + std::to_string(index) + "' }";
}

// The things on a 50-wide grid, all living, and the Lua tables of the waits' arguments.
class WaitField
{
public:
    WaitField()
    {
        JobSystem::Initialize(1, 3);
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        entities.GetSystemsManager()->Initialize();
        World::Instance()->Init(entities);
        World::Instance()->Clear(true);
        const HashGuid group("Crowd");
        World::Instance()->GetGroupManager()->GetOrCreateGroup(group);
        for (int32_t i = 0; i < kWaitBenchThings; ++i)
        {
            auto thing = std::make_unique<Thing>();
            thing->mId = i + 1;
            thing->mGroupNames.push_back(group);
            thing->mLocation = Vector2(100.0f + static_cast<float>(i % 50) * kWaitBenchSpacing,
                                       100.0f + static_cast<float>(i / 50) * kWaitBenchSpacing);
            World::Instance()->ActivateThing(thing.get());
            mThings.push_back(std::move(thing));
        }
        lua_State* lua = ScriptManager::LuaInterface.GetState();
        for (int32_t i = 0; i < kWaitBenchWaits; ++i)
        {
            luaL_loadstring(lua, ("return " + WaitBenchArgs(i)).c_str());
            lua_pcall(lua, 0, 1, 0);
            mTables.push_back(luaL_ref(lua, LUA_REGISTRYINDEX));
        }
    }

    // The waits and the world let go of their tables and things before they go.
    ~WaitField()
    {
        World::Instance()->ClearGameEvents();
        World::Instance()->Clear(true);
        lua_State* lua = ScriptManager::LuaInterface.GetState();
        for (int table : mTables)
            luaL_unref(lua, LUA_REGISTRYINDEX, table);
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        entities.GetSystemsManager()->CleanUp();
        JobSystem::Cleanup();
    }

    WaitField(const WaitField&) = delete;
    WaitField& operator=(const WaitField&) = delete;

    std::vector<std::unique_ptr<Thing>> mThings;
    std::vector<int> mTables;
};

// The engine's waits, registered as the scripts register them, then stepped once more (the first
// step makes them live).
void BM_WorldStepWithCachedWaits(benchmark::State& state)
{
    bench::ScriptBenchHost host;
    WaitField field;
    lua_State* lua = ScriptManager::LuaInterface.GetState();
    for (int32_t i = 0; i < kWaitBenchWaits; ++i)
    {
        lua_rawgeti(lua, LUA_REGISTRYINDEX, field.mTables[static_cast<size_t>(i)]);
        ScriptActionArgs args{LuaTable(lua), lua};
        switch (static_cast<WaitBenchKind>(i % 3))
        {
        case WaitBenchKind::Within:
            ScriptAction::NotifyWithinDistance(args);
            break;
        case WaitBenchKind::Outside:
            ScriptAction::NotifyOutsideDistance(args);
            break;
        case WaitBenchKind::AllDead:
            ScriptAction::NotifyOnAllDead(args);
            break;
        }
    }
    World& world = *World::Instance();
    world.UpdateGameEvents(kWaitBenchStep);
    for (auto _ : state)
        world.UpdateGameEvents(kWaitBenchStep);
    state.counters["waits"] = static_cast<double>(world.GetGameEventCount());
    state.SetItemsProcessed(state.iterations() * kWaitBenchWaits);
}
BENCHMARK(BM_WorldStepWithCachedWaits);

float RawWaitFloat(lua_State* lua, const char* key, float defaultValue)
{
    lua_getfield(lua, -1, key);
    const float value = lua_isnumber(lua, -1) ? static_cast<float>(lua_tonumber(lua, -1)) : defaultValue;
    lua_pop(lua, 1);
    return value;
}

bool RawWaitBool(lua_State* lua, const char* key, bool defaultValue)
{
    lua_getfield(lua, -1, key);
    const bool value = lua_isboolean(lua, -1) ? lua_toboolean(lua, -1) != 0 : defaultValue;
    lua_pop(lua, 1);
    return value;
}

void RawWaitIds(lua_State* lua, const char* key, std::vector<int32_t>& ids)
{
    ids.clear();
    lua_getfield(lua, -1, key);
    if (lua_istable(lua, -1))
    {
        for (int index = 1;; ++index)
        {
            lua_rawgeti(lua, -1, index);
            if (!lua_isnumber(lua, -1))
            {
                lua_pop(lua, 1);
                break;
            }
            ids.push_back(static_cast<int32_t>(lua_tointeger(lua, -1)));
            lua_pop(lua, 1);
        }
    }
    lua_pop(lua, 1);
}

// The same three conditions on the table in place (the table at the top of the stack).
bool RawWaitCondition(lua_State* lua, WaitBenchKind kind, std::vector<int32_t>& ids, std::vector<int32_t>& targets)
{
    RawWaitIds(lua, "Ids", ids);
    if (kind == WaitBenchKind::AllDead)
    {
        for (int32_t id : ids)
        {
            const Thing* thing = World::FindThing(id);
            if (thing != nullptr && !thing->mDead)
                return false;
        }
        return true;
    }
    const bool useLocationZ = RawWaitBool(lua, "UseLocationZ", false);
    RawWaitIds(lua, "DestinationIds", targets);
    Vector2 source;
    Vector2 target;
    if (!ScriptQueryCentreOfIds(ids, useLocationZ, false, source) ||
        !ScriptQueryCentreOfIds(targets, useLocationZ, false, target))
        return true;
    const float distance = RawWaitFloat(lua, "Distance", 0.0f);
    const float scaleY = RawWaitFloat(lua, "ScaleY", 1.0f);
    bool within = false;
    if (scaleY != 1.0f)
        within = IsInScriptQueryEllipse(target, source, distance, scaleY);
    else
        within = Vector2LengthSquared(target - source) <= distance * distance;
    if (kind == WaitBenchKind::Outside)
        return !within;
    return within && !RawWaitBool(lua, "StopsProjectiles", false) && !RawWaitBool(lua, "StopsUnits", false);
}

void BM_RawLuaTableConditions(benchmark::State& state)
{
    bench::ScriptBenchHost host;
    WaitField field;
    lua_State* lua = ScriptManager::LuaInterface.GetState();
    std::vector<int32_t> ids;
    std::vector<int32_t> targets;
    int32_t met = 0;
    for (auto _ : state)
    {
        met = 0;
        for (int32_t i = 0; i < kWaitBenchWaits; ++i)
        {
            lua_rawgeti(lua, LUA_REGISTRYINDEX, field.mTables[static_cast<size_t>(i)]);
            lua_getfield(lua, -1, "TimeModifierFraction");
            lua_pop(lua, 1);
            if (RawWaitCondition(lua, static_cast<WaitBenchKind>(i % 3), ids, targets))
                ++met;
            lua_pop(lua, 1);
        }
        benchmark::DoNotOptimize(met);
    }
    state.counters["met"] = met;
    state.SetItemsProcessed(state.iterations() * kWaitBenchWaits);
}
BENCHMARK(BM_RawLuaTableConditions);

}  // namespace
}  // namespace vel
