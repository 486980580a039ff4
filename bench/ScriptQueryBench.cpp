// Script target queries from a Lua loop over 2,000 things in 50 groups, beside a Boost.Geometry
// R-tree nearest query over the same things' boxes (the tree is built once; the queries walk the
// named groups at every call, as scripts name them):
// - GetClosest: the thing of the 50 groups nearest to one source, default filters;
// - NumAlive: the living things of the 50 groups within 500 of the source;
// - the R-tree's nearest box to the source's point, and its boxes within 500 of it.
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Support/BoxTree.h"
#include "Support/ScriptBenchHost.h"

#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <lua.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace vel
{
namespace
{

// Each benchmark here builds its own host and field, then times repeated queries from one fixed
// source. The Lua pair sends a compiled loop through the script globals, while the tree pair
// queries boxes that point at the same things. Since the layout is fixed, the reported counters
// can be compared from run to run.
constexpr int32_t kQueryBenchThings = 2000;
constexpr int32_t kQueryBenchGroups = 50;
// Id 702 is index 701, which is column 1, row 14, group Pack1. 701 % 7 is 1, so the source is
// alive. Changing the id or the layout can change both facts.
constexpr int32_t kQueryBenchSourceId = 702;
constexpr int kQueryCallsPerIteration = 10;
// With 32-wide boxes, a spacing of 97 leaves a gap of 65 between neighbours, so no two boxes
// overlap.
constexpr float kQueryBenchSpacing = 97.0f;
constexpr int32_t kQueryBenchThingSide = 32;

// The things stand on a 50-wide grid, the thing of index i (id i + 1) in group i % 50, every seventh
// dead; the source is a thing amid them.
class QueryField
{
public:
    // Needs a live World, so a script host must already exist when this runs.
    QueryField()
    {
        JobSystem::Initialize(1, 3);
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        entities.GetSystemsManager()->Initialize();
        World::Instance()->Init(entities);
        World::Instance()->Clear(true);
        std::vector<bench::BoostValue<Thing>> boxes;
        for (int32_t i = 0; i < kQueryBenchThings; ++i)
        {
            auto thing = std::make_unique<Thing>();
            thing->mId = i + 1;
            const HashGuid group(("Pack" + std::to_string(i % kQueryBenchGroups)).c_str());
            World::Instance()->GetGroupManager()->GetOrCreateGroup(group);
            thing->mGroupNames.push_back(group);
            // The grid width equals the group count, so each group is one column of 40 things
            // sharing an x. The last thing, index 1999, stands at (4853, 3883).
            thing->mLocation = Vector2(100.0f + static_cast<float>(i % 50) * kQueryBenchSpacing,
                                       100.0f + static_cast<float>(i / 50) * kQueryBenchSpacing);
            // 7 and 50 share no factor, so the dead are spread over all the groups, 5 or 6 in each
            // column of 40.
            thing->mDead = i % 7 == 0;
            // Activated last, so the world receives a thing whose id, group, location and dead
            // flag are already set.
            World::Instance()->ActivateThing(thing.get());
            const Rectangle box(static_cast<int32_t>(thing->mLocation.x) - kQueryBenchThingSide / 2,
                                static_cast<int32_t>(thing->mLocation.y) - kQueryBenchThingSide / 2,
                                kQueryBenchThingSide, kQueryBenchThingSide);
            boxes.emplace_back(bench::ToBox(box), thing.get());
            mThings.push_back(std::move(thing));
        }
        mTree = bench::BoostTree<Thing>(boxes.begin(), boxes.end());
        // Ids start at 1 and indices at 0, hence the subtraction. The source stands at (197,
        // 1458).
        mSource = mThings[kQueryBenchSourceId - 1]->mLocation;
        std::string names;
        for (int32_t group = 0; group < kQueryBenchGroups; ++group)
            names += "'Pack" + std::to_string(group) + "', ";
        // The list ends in a comma before the brace, which a Lua table constructor accepts.
        mNames = "{ " + names + "}";
    }

    // The world lets go of the things before they go.
    ~QueryField()
    {
        // This body runs before the members are destroyed, so the things still exist while the
        // world is cleared.
        World::Instance()->Clear(true);
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        entities.GetSystemsManager()->CleanUp();
        JobSystem::Cleanup();
    }

    QueryField(const QueryField&) = delete;
    QueryField& operator=(const QueryField&) = delete;

    // The loop, compiled once: `call` is the body of the loop, with `args` in scope.
    int Compile(const std::string& args, const std::string& call) const
    {
        lua_State* lua = ScriptManager::LuaInterface.GetState();
        // The outer chunk runs once and returns the inner function, so the argument table is built
        // outside the timed loop and reused by each call. The sum starts at 0 on each run.
        const std::string chunk = "local args = " + args + " return function() local sum = 0 for i = 1, " +
                                  std::to_string(kQueryCallsPerIteration) + " do " + call + " end return sum end";
        luaL_loadstring(lua, chunk.c_str());
        lua_pcall(lua, 0, 1, 0);
        return luaL_ref(lua, LUA_REGISTRYINDEX);
    }

    // The loop's sum of answers.
    static double RunLoop(int loop)
    {
        lua_State* lua = ScriptManager::LuaInterface.GetState();
        lua_rawgeti(lua, LUA_REGISTRYINDEX, loop);
        lua_pcall(lua, 0, 1, 0);
        // Read before the pop, while the result is still on the stack.
        const double sum = lua_tonumber(lua, -1);
        lua_pop(lua, 1);
        return sum;
    }

    // Owns the things; the world and the tree hold plain pointers to them. Growing the vector
    // moves only the owning pointers, so those addresses stay valid.
    std::vector<std::unique_ptr<Thing>> mThings;
    bench::BoostTree<Thing> mTree;
    Vector2 mSource;
    std::string mNames;
};

void BM_GetClosestOverFiftyGroups(benchmark::State& state)
{
    // Declared before the field, so it is destroyed after it and the field's destructor can still
    // reach the world.
    bench::ScriptBenchHost host;
    QueryField field;
    // The source belongs to Pack1, one of the groups named, hence IgnoreSelf.
    const int loop =
        field.Compile("{ Id = " + std::to_string(kQueryBenchSourceId) + ", DestinationNames = " + field.mNames + ", IgnoreSelf = true }",
                      "sum = sum + GetClosest( args )");
    double sum = 0.0;
    for (auto _ : state)
        sum = QueryField::RunLoop(loop);
    state.SetItemsProcessed(state.iterations() * kQueryCallsPerIteration);
    // The calls are identical, so dividing the sum by 10 gives one call's answer.
    state.counters["closest"] = sum / kQueryCallsPerIteration;
}
BENCHMARK(BM_GetClosestOverFiftyGroups);

void BM_NumAliveOverFiftyGroups(benchmark::State& state)
{
    bench::ScriptBenchHost host;
    QueryField field;
    // The roles are swapped from GetClosest: here Names lists the groups to count and
    // DestinationId is the source.
    const int loop = field.Compile("{ Names = " + field.mNames + ", DestinationId = " +
                                       std::to_string(kQueryBenchSourceId) + ", Distance = 500 }",
                                   "sum = sum + NumAlive( args )");
    double sum = 0.0;
    for (auto _ : state)
        sum = QueryField::RunLoop(loop);
    state.SetItemsProcessed(state.iterations() * kQueryCallsPerIteration);
    state.counters["alive"] = sum / kQueryCallsPerIteration;
}
BENCHMARK(BM_NumAliveOverFiftyGroups);

void BM_BoostRTreeNearest(benchmark::State& state)
{
    bench::ScriptBenchHost host;
    QueryField field;
    const bench::BoostPoint point(static_cast<int32_t>(field.mSource.x), static_cast<int32_t>(field.mSource.y));
    size_t nearest = 0;
    for (auto _ : state)
    {
        for (int call = 0; call < kQueryCallsPerIteration; ++call)
        {
            std::vector<bench::BoostValue<Thing>> found;
            // Asks for two because the source's own box contains the point and takes one place.
            // The tree also holds the dead, so the other may be a dead thing.
            field.mTree.query(bench::bg::index::nearest(point, 2), std::back_inserter(found));
            benchmark::DoNotOptimize(found.data());
            nearest = found.size();
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueryCallsPerIteration);
    state.counters["found"] = static_cast<double>(nearest);
}
BENCHMARK(BM_BoostRTreeNearest);

void BM_BoostRTreeWithinDistance(benchmark::State& state)
{
    bench::ScriptBenchHost host;
    QueryField field;
    const int32_t x = static_cast<int32_t>(field.mSource.x);
    const int32_t y = static_cast<int32_t>(field.mSource.y);
    // A square is only the first cut. It meets 7 columns by 11 rows, 77 boxes, whose corners lie
    // beyond the radius.
    const bench::BoostBox around(bench::BoostPoint(x - 500, y - 500), bench::BoostPoint(x + 500, y + 500));
    int32_t alive = 0;
    for (auto _ : state)
    {
        for (int call = 0; call < kQueryCallsPerIteration; ++call)
        {
            std::vector<bench::BoostValue<Thing>> found;
            field.mTree.query(bench::bg::index::intersects(around), std::back_inserter(found));
            // Reset for each query, so the counter reports one query's count and not a running
            // total.
            alive = 0;
            for (const bench::BoostValue<Thing>& value : found)
            {
                const Vector2 offset = value.second->mLocation - field.mSource;
                // Compares squared distances, 250000 being 500 squared, to avoid a square root. Of
                // the 77 candidates 61 lie within the radius and 10 of those are dead, leaving 51,
                // the source included.
                if (!value.second->mDead && offset.x * offset.x + offset.y * offset.y <= 250000.0f)
                    ++alive;
            }
            benchmark::DoNotOptimize(alive);
        }
    }
    state.SetItemsProcessed(state.iterations() * kQueryCallsPerIteration);
    state.counters["alive"] = alive;
}
BENCHMARK(BM_BoostRTreeWithinDistance);

}  // namespace
}  // namespace vel
