// The isometric scene graph on scenes of overlapping boxes (a few hundred to several thousand,
// about one in forty an overlay effect over things that draw effects on top, which closes cycles)
// beside Boost.Graph on the same edges:
// - Build: UpdateNodes of every node of a new graph, then Sort (edges found and numbered); its
//   digest counter sums up every edge, edge order and number, so a faster build shows it kept them;
// - Resort: one moved node updated, and Sort when the update asks for one (the per-frame case);
// - Sort: Sort alone on a built graph;
// - BoostScc: strong_components on the graph's edges, then topological_sort of the components'
//   graph: the same numbering work as Sort, without our order rules.
// Run in a Release build, pinned: taskset -c 0,1 build/release/bench/IsometricSceneGraphBench
#include "Code/Helpers/IsometricSceneGraph.h"

#include <benchmark/benchmark.h>
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/strong_components.hpp>
#include <boost/graph/topological_sort.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
using namespace vel;
using Node = IsometricSceneGraph::Node;

const Rectangle kMapBounds(0, 0, 8000, 8000);

Entity BenchEntity(uint32_t index)
{
    Entity entity;
    entity.mIndex = index;
    entity.mGeneration = 1;
    return entity;
}

Rectangle DrawAreaOf(const IsoBox& box)
{
    const RectangleF bounds = IsoBox::GetScreenBounds(box);
    return Rectangle(static_cast<int32_t>(bounds.x), static_cast<int32_t>(bounds.y),
                     static_cast<int32_t>(std::ceil(bounds.width)), static_cast<int32_t>(std::ceil(bounds.height)));
}

// Boxes of 20 to 80 units scattered so that each touches about a dozen others.
std::vector<Node> MakeScene(uint32_t count)
{
    std::mt19937 random(count);
    const float side = 40.0f * std::sqrt(static_cast<float>(count));
    std::uniform_real_distribution<float> position(0.0f, side);
    std::uniform_real_distribution<float> size(20.0f, 80.0f);
    std::uniform_real_distribution<float> height(0.0f, 60.0f);
    std::vector<Node> nodes;
    for (uint32_t i = 1; i <= count; ++i)
    {
        Node node;
        node.Key = BenchEntity(i);
        const float x = position(random);
        const float y = position(random);
        node.Box = IsoBox{x, x + size(random), y, y + size(random), 0.0f, height(random)};
        node.Footprint = IsoBox::GetScreenExtent(node.Box);
        node.DrawArea = DrawAreaOf(node.Box);
        node.TieValue = static_cast<float>(random() % 1000);
        node.OverlayVfx = i % 40 == 0;
        node.DrawVfxOnTop = i % 7 == 0;
        nodes.push_back(node);
    }
    return nodes;
}

IsometricSceneGraph BuildGraph(const std::vector<Node>& nodes)
{
    IsometricSceneGraph graph(kMapBounds);
    graph.UpdateNodes(Span<const Node>(nodes.data(), nodes.size()));
    graph.Sort();
    return graph;
}

// A 32-bit digest of every node's edges, their stored orders and its draw number: a change to the
// graph's internals that alters any of them shows here.
uint32_t Digest(const IsometricSceneGraph& graph, const std::vector<Node>& nodes)
{
    uint32_t digest = 2166136261u;
    const auto mix = [&digest](uint32_t value) { digest = (digest ^ value) * 16777619u; };
    for (const Node& node : nodes)
    {
        mix(static_cast<uint32_t>(graph.FindOrder(node.Key).value_or(-1)));
        if (const IsometricSceneGraph::EntitySet* behind = graph.GetOutgoing(node.Key))
        {
            for (Entity other : *behind)
            {
                mix(other.ToWord());
                mix(static_cast<uint32_t>(graph.GetEdgeOrder(node.Key, other).value_or(SortOrder::DontMatter)));
            }
        }
    }
    return digest;
}

void BM_Build(benchmark::State& state)
{
    const std::vector<Node> nodes = MakeScene(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state)
    {
        IsometricSceneGraph graph = BuildGraph(nodes);
        benchmark::DoNotOptimize(graph.FindOrder(nodes[0].Key));
    }
    const IsometricSceneGraph graph = BuildGraph(nodes);
    uint64_t edges = 0;
    uint64_t cycles = 0;
    for (const Node& node : nodes)
        edges += graph.GetOutgoing(node.Key) != nullptr ? graph.GetOutgoing(node.Key)->size() : 0;
    uint64_t members = 0;
    uint64_t largest = 0;
    for (const std::vector<Entity>& component : graph.GetComponents())
    {
        cycles += component.size() > 1 ? 1 : 0;
        members += component.size() > 1 ? component.size() : 0;
        largest = std::max<uint64_t>(largest, component.size());
    }
    state.counters["members"] = static_cast<double>(members);
    state.counters["largest"] = static_cast<double>(largest);
    state.counters["edges"] = static_cast<double>(edges);
    state.counters["cycles"] = static_cast<double>(cycles);
    state.counters["digest"] = static_cast<double>(Digest(graph, nodes));
}

void BM_Resort(benchmark::State& state)
{
    std::vector<Node> nodes = MakeScene(static_cast<uint32_t>(state.range(0)));
    IsometricSceneGraph graph = BuildGraph(nodes);
    std::mt19937 random(1);
    std::uniform_real_distribution<float> step(-3.0f, 3.0f);
    uint64_t sorts = 0;
    for (auto _ : state)
    {
        Node& moved = nodes[random() % nodes.size()];
        const float dx = step(random);
        const float dy = step(random);
        moved.Box = IsoBox{moved.Box.minX + dx, moved.Box.maxX + dx, moved.Box.minY + dy, moved.Box.maxY + dy,
                           moved.Box.minZ, moved.Box.maxZ};
        moved.Footprint = IsoBox::GetScreenExtent(moved.Box);
        moved.DrawArea = DrawAreaOf(moved.Box);
        if (graph.UpdateNodes(Span<const Node>(&moved, 1)))
        {
            graph.Sort();
            ++sorts;
        }
    }
    state.counters["sorted"] = benchmark::Counter(static_cast<double>(sorts) / static_cast<double>(state.iterations()));
}

void BM_Sort(benchmark::State& state)
{
    const std::vector<Node> nodes = MakeScene(static_cast<uint32_t>(state.range(0)));
    IsometricSceneGraph graph = BuildGraph(nodes);
    for (auto _ : state)
    {
        graph.Sort();
        benchmark::DoNotOptimize(graph.FindOrder(nodes[0].Key));
    }
}

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS>;

void BM_BoostScc(benchmark::State& state)
{
    const std::vector<Node> nodes = MakeScene(static_cast<uint32_t>(state.range(0)));
    const IsometricSceneGraph graph = BuildGraph(nodes);
    // Node i is the entity of index i + 1.
    BoostGraph boostGraph(nodes.size());
    for (uint32_t i = 0; i < nodes.size(); ++i)
    {
        if (const IsometricSceneGraph::EntitySet* behind = graph.GetOutgoing(nodes[i].Key))
        {
            for (Entity other : *behind)
                boost::add_edge(i, other.mIndex - 1, boostGraph);
        }
    }
    std::vector<int> component(nodes.size());
    std::vector<uint32_t> order;
    for (auto _ : state)
    {
        const int count = boost::strong_components(boostGraph, component.data());
        BoostGraph condensed(static_cast<uint64_t>(count));
        for (auto [edge, end] = boost::edges(boostGraph); edge != end; ++edge)
        {
            const int from = component[boost::source(*edge, boostGraph)];
            const int to = component[boost::target(*edge, boostGraph)];
            if (from != to)
                boost::add_edge(static_cast<uint64_t>(from), static_cast<uint64_t>(to), condensed);
        }
        order.clear();
        boost::topological_sort(condensed, std::back_inserter(order));
        benchmark::DoNotOptimize(order.data());
    }
}

BENCHMARK(BM_Build)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Resort)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sort)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoostScc)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

}  // namespace
