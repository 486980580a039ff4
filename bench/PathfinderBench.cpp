// The unit path search across an open field and round a wall, beside Boost.Graph's A* search on
// the same six-direction lattice with the same blocked cells. The lattice graph of the peer is
// built once outside the timing, its blocked cells found with the walker's own location test;
// our search tests every cell it reaches while it runs, which is part of its cost. The peer
// cannot keep our tie rules, so the two may return different paths of equal standing.
#include "Code/DataStructures/GameDataManager.h"
#include "Code/DataStructures/MapData/MapThing.h"
#include "Code/DataStructures/MoveAIData.h"
#include "Code/DataStructures/ObstacleData.h"
#include "Code/DataStructures/ThingData.h"
#include "Code/DataStructures/UnitData.h"
#include "Code/Debug/LiveEditor.h"
#include "Code/ECS/EntityManager.h"
#include "Code/ECS/Systems/SystemsManager.h"
#include "Code/Helpers/JobSystem.h"
#include "Code/Helpers/Rectangle.h"
#include "Code/Things/Animations/AnimationManager.h"
#include "Code/Things/Obstacles/ObstacleManager.h"
#include "Code/Things/Units/AI/Pathfinder.h"
#include "Code/Things/Units/Unit.h"
#include "Code/Things/Units/UnitManager.h"
#include "Code/World/CollisionParameters.h"
#include "Code/World/GridManager.h"
#include "Code/World/GroupManager.h"
#include "Code/World/World.h"
#include "Platform/Os/Memory.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <cmath>
#include <optional>
#include <vector>

namespace
{
using namespace vel;

// Sets the engine's path search and Boost's A* to the same trip and times each. A PathBenchWorld
// starts the engine's global managers, adds a walker and an optional wall, then probes the lattice
// cells with that walker to build a graph; its destructor takes the managers down again, so only
// one such world may live at a time. Search works on the live world, while SearchPeer walks the
// prepared graph, guided by PathBenchHeuristic and stopped by PathBenchGoalVisitor. Both benchmark
// functions build their world before the timed loop and check after it that a path is found.
constexpr float kPathBenchNode = 32.0f;
// The lattice around the start: cell (a, b) lies at start + a (64, 32) + b (0, 64).
constexpr int32_t kPathBenchAMin = -4;
constexpr int32_t kPathBenchAMax = 28;
// The range of b must leave a way round the wall: at a = 10, where the wall stands, the column of
// cells runs from y = 284 to y = 2588, far beyond the wall's 640 pixels.
constexpr int32_t kPathBenchBMin = -24;
constexpr int32_t kPathBenchBMax = 12;
const Vector2 kPathBenchStart(1000.0f, 1500.0f);

using PathBenchGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::undirectedS, boost::no_property,
                                             boost::property<boost::edge_weight_t, int32_t>>;
using PathBenchVertex = PathBenchGraph::vertex_descriptor;

// Thrown to leave boost::astar_search early, which has no other way to stop at a goal. It carries
// no data, as the predecessor and distance maps belong to the caller.
struct PathBenchFound
{
};

class PathBenchGoalVisitor : public boost::default_astar_visitor
{
public:
    explicit PathBenchGoalVisitor(PathBenchVertex goal) : mGoal(goal) {}
    // Boost calls this when a vertex leaves the queue, not when it is first seen. As the heuristic
    // is consistent, the goal's distance is final by then, so stopping here still gives a shortest
    // path.
    void examine_vertex(PathBenchVertex vertex, const PathBenchGraph&) const
    {
        if (vertex == mGoal)
            throw PathBenchFound();
    }

private:
    PathBenchVertex mGoal;
};

class PathBenchHeuristic : public boost::astar_heuristic<PathBenchGraph, int32_t>
{
public:
    PathBenchHeuristic(const std::vector<Vector2>* places, Vector2 goal) : mPlaces(places), mGoal(goal) {}
    // Straight distance to the goal, cut down to a whole number. It must not exceed the true
    // remaining cost or the result may stop being shortest: a diagonal step is 71.55 long but
    // costs 72, and from the start the estimate is 1280 against a cheapest open route of 20 * 72 =
    // 1440.
    int32_t operator()(PathBenchVertex vertex) const
    {
        const Vector2 d = (*mPlaces)[vertex] - mGoal;
        return static_cast<int32_t>(std::sqrt(d.x * d.x + d.y * d.y));
    }

private:
    // A pointer, because Boost takes the heuristic by value and would otherwise copy the whole
    // list. The list must outlive the search and be indexed by vertex number.
    const std::vector<Vector2>* mPlaces;
    Vector2 mGoal;
};

// Cell (20, -10) lies at (1000 + 1280, 1500 + 640 - 640) = (2280, 1500), level with the start. The
// 64 and 32 are written out here and do not follow kPathBenchNode, so a change of node distance
// needs a change here and in the step costs too.
Vector2 PathBenchPlace(int32_t a, int32_t b)
{
    return kPathBenchStart + Vector2(64.0f * static_cast<float>(a), 32.0f * static_cast<float>(a) + 64.0f * b);
}

// A world with one walker at the start and, when asked, a wall across its way.
class PathBenchWorld
{
public:
    explicit PathBenchWorld(bool wall)
    {
        // The managers are global state and come up in this order; the destructor begins with the
        // world and ends with the job system, which was started first.
        JobSystem::Initialize(1, 3);
        mEntities.GetSystemsManager()->Initialize();
        AnimationManager::Init();
        World::Init();
        World::Instance()->Init(mEntities);
        World::Instance()->Clear(true);
        GridManager::Init(Rectangle(0, 0, 4000, 3000));
        LiveEditor::INITIALIZED = true;
        const HashGuid group("BenchPathThings");
        World::Instance()->GetGroupManager()->GetOrCreateGroup(group);
        if (wall)
        {
            ObstacleData* record = VEL_NEW(ObstacleData);
            record->mName = HashGuid("BenchPathWall");
            record->GetThingData()->mDef.mSize = Vector2(96.0f, 640.0f);
            record->GetThingData()->mDef.mStopsUnits = true;
            GameDataManager::sObstacleDataMap[record->mName] = record;
            uint32_t handle = 0;
            // Cell (10, -5) is (1640, 1500), the midpoint of the straight line from start to goal,
            // so the direct route is cut.
            ObstacleManager::Instance()->Create(handle, record->mName, PathBenchPlace(10, -5), {group}, HashGuid(),
                                                false);
        }
        UnitData* walker = VEL_NEW(UnitData);
        walker->mName = HashGuid("BenchPathWalker");
        walker->GetThingData()->mDef.mSize = Vector2(32.0f, 32.0f);
        GameDataManager::sUnitDataMap[walker->mName] = walker;
        // The unit is given a pointer to this record, so the record sits in a member that outlasts
        // the world's shutdown in the destructor body, and it must not be emplaced again while the
        // unit lives.
        mMapThing.emplace(GameDataType::Unit, walker->mName, kPathBenchStart, group, 101);
        mUnit = static_cast<Unit*>(
            UnitManager::CreateEnemyUnit(walker, kPathBenchStart, &*mMapThing, {}, HashGuid(), false, nullptr));
        // Runs after the wall and the walker are created and before BuildLattice, whose location
        // tests depend on the state of the world.
        GridManager::Update();
        mData.mDef.mNodeDistance = kPathBenchNode;
        mData.mDef.mLookAheadDistance = 8192.0f;
        mData.mDef.mSkippedNodeLimit = 0;
        BuildLattice();
    }

    ~PathBenchWorld()
    {
        World::Exit();
        AnimationManager::Exit();
        mEntities.GetSystemsManager()->CleanUp();
        mEntities.mCommandBuffer.Clear();
        mEntities.Update(0.0f);
        GameDataManager::Release();
        Pathfinder::FreeBuffers();
        LiveEditor::INITIALIZED = false;
        JobSystem::Cleanup();
    }
    PathBenchWorld(const PathBenchWorld&) = delete;
    PathBenchWorld& operator=(const PathBenchWorld&) = delete;

    Vector2 Goal() const { return PathBenchPlace(20, -10); }

    PathResult Search(std::vector<PathNode>& path)
    {
        return Pathfinder::CalcPath(*mUnit, Goal(), nullptr, 0.0f, 1.0f, mData, path);
    }

    bool SearchPeer()
    {
        // Both maps are allocated anew for each search, so their cost is part of the peer's time,
        // as is the throw that ends a successful search.
        std::vector<PathBenchVertex> predecessors(boost::num_vertices(mGraph));
        std::vector<int32_t> distances(boost::num_vertices(mGraph));
        try
        {
            boost::astar_search(mGraph, mStartVertex, PathBenchHeuristic(&mPlaces, Goal()),
                                boost::predecessor_map(predecessors.data())
                                    .distance_map(distances.data())
                                    .visitor(PathBenchGoalVisitor(mGoalVertex)));
        }
        catch (const PathBenchFound&)
        {
            return true;
        }
        // Reached only when the queue runs empty without the goal being examined, which means that
        // no chain of open cells joins start and goal.
        return false;
    }

private:
    // The lattice cells the walker may stand on, joined along the six directions.
    void BuildLattice()
    {
        CollisionParameters parameters = mUnit->MakePathCollisionParameters();
        constexpr int32_t width = kPathBenchBMax - kPathBenchBMin + 1;
        const int32_t count = (kPathBenchAMax - kPathBenchAMin + 1) * width;
        // All cells start closed and are filled in by a full pass of their own, since the edge
        // pass below looks ahead to cells in the next column.
        std::vector<bool> open(static_cast<size_t>(count));
        mGraph = PathBenchGraph(static_cast<size_t>(count));
        mPlaces.resize(static_cast<size_t>(count));
        // Numbers the cells column by column from 0, with 37 values of b to a column: the start
        // (0, 0) becomes 4 * 37 + 24 = 172 and the goal (20, -10) becomes 24 * 37 + 14 = 902.
        // Places, open flags and graph vertices share this number.
        const auto index = [](int32_t a, int32_t b) { return (a - kPathBenchAMin) * width + (b - kPathBenchBMin); };
        for (int32_t a = kPathBenchAMin; a <= kPathBenchAMax; ++a)
        {
            for (int32_t b = kPathBenchBMin; b <= kPathBenchBMax; ++b)
            {
                const Vector2 place = PathBenchPlace(a, b);
                mPlaces[static_cast<size_t>(index(a, b))] = place;
                open[static_cast<size_t>(index(a, b))] =
                    mUnit->TestPathLocation(parameters, place, nullptr) == Unit::kLocationClear;
            }
        }
        // Three of the six directions; the graph is undirected. Costs as the search rounds them.
        const int32_t steps[3][3] = {{1, 0, 72}, {1, -1, 72}, {0, 1, 64}};
        for (int32_t a = kPathBenchAMin; a <= kPathBenchAMax; ++a)
        {
            for (int32_t b = kPathBenchBMin; b <= kPathBenchBMax; ++b)
            {
                for (const auto& step : steps)
                {
                    const int32_t na = a + step[0];
                    const int32_t nb = b + step[1];
                    // No lower check on a is needed, as no step has a negative first part.
                    if (na > kPathBenchAMax || nb < kPathBenchBMin || nb > kPathBenchBMax)
                        continue;
                    // An edge needs both ends open, so a blocked cell stays in the graph without
                    // edges and the numbering has no gaps.
                    if (open[static_cast<size_t>(index(a, b))] && open[static_cast<size_t>(index(na, nb))])
                        boost::add_edge(static_cast<PathBenchVertex>(index(a, b)),
                                        static_cast<PathBenchVertex>(index(na, nb)), step[2], mGraph);
                }
            }
        }
        mStartVertex = static_cast<PathBenchVertex>(index(0, 0));
        mGoalVertex = static_cast<PathBenchVertex>(index(20, -10));
    }

    EntityManager& mEntities = EntityManager::GetManager(ManagerId::World);
    std::optional<MapThing> mMapThing;
    Unit* mUnit = nullptr;
    MoveAIData mData;
    PathBenchGraph mGraph;
    std::vector<Vector2> mPlaces;
    PathBenchVertex mStartVertex = 0;
    PathBenchVertex mGoalVertex = 0;
};

void BM_PathfinderCalcPath(benchmark::State& state)
{
    PathBenchWorld world(state.range(0) != 0);
    std::vector<PathNode> path;
    for (auto _ : state)
    {
        const PathResult result = world.Search(path);
        benchmark::DoNotOptimize(result);
    }
    // An early failure could look like a fast search, so one more untimed search turns a missing
    // path into a reported error.
    if (world.Search(path) != PathResult::Found)
        state.SkipWithError("the search found no path");
}

void BM_BoostAStarSearch(benchmark::State& state)
{
    PathBenchWorld world(state.range(0) != 0);
    for (auto _ : state)
    {
        const bool found = world.SearchPeer();
        benchmark::DoNotOptimize(found);
    }
    if (!world.SearchPeer())
        state.SkipWithError("the peer found no path");
}

}  // namespace

// Argument 0: the open field; 1: round the wall.
BENCHMARK(BM_PathfinderCalcPath)->Arg(0)->Arg(1);
BENCHMARK(BM_BoostAStarSearch)->Arg(0)->Arg(1);
