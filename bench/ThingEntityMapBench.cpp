// The entity-to-thing map at map scale (5000 live things) beside two other hash maps doing the
// same work, each a map from the entity word to the thing that answers only for a live entity:
// - Robin: ThingEntityMap itself (tsl::robin_map);
// - Flat: absl::flat_hash_map;
// - Std: std::unordered_map.
// Work: Find of every thing in a shuffled order; Add of every thing then Remove of every thing.
// Run in a Release build, pinned: taskset -c 4-7 build/release/bench/ThingEntityMapBench
#include "Code/ECS/EntityManager.h"
#include "Code/Things/Thing.h"
#include "Code/Things/ThingEntityMap.h"

#include <absl/container/flat_hash_map.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{
using namespace vel;

constexpr int32_t kMapThings = 5000;

// Live things with entities of manager 0, and their entity words in a shuffled order.
class MapScaleThings
{
public:
    MapScaleThings()
    {
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        for (int32_t i = 0; i < kMapThings; ++i)
        {
            auto thing = std::make_unique<Thing>();
            thing->mId = i;
            thing->mEntity = entities.CreateEntity();
            mWords.push_back(thing->mEntity.ToWord());
            mThings.push_back(std::move(thing));
        }
        std::shuffle(mWords.begin(), mWords.end(), std::mt19937(7));
    }
    ~MapScaleThings()
    {
        EntityManager& entities = EntityManager::GetManager(ManagerId::World);
        for (const std::unique_ptr<Thing>& thing : mThings)
            entities.DestroyEntity(thing->mEntity);
    }

    std::vector<std::unique_ptr<Thing>> mThings;
    std::vector<uint32_t> mWords;
};

MapScaleThings& Things()
{
    static MapScaleThings sThings;
    return sThings;
}

// A peer map used the way ThingEntityMap uses its own.
template <typename Map>
struct PeerMap
{
    void Add(Thing* thing) { mMap.insert_or_assign(thing->mEntity.ToWord(), thing); }
    void Remove(uint32_t entity) { mMap.erase(entity); }
    Thing* Find(uint32_t entity) const
    {
        if (!EntityManager::IsAlive(Entity::FromWord(entity)))
            return nullptr;
        const auto found = mMap.find(entity);
        return found != mMap.end() ? found->second : nullptr;
    }

    Map mMap;
};

using FlatMap = PeerMap<absl::flat_hash_map<uint32_t, Thing*>>;
using StdMap = PeerMap<std::unordered_map<uint32_t, Thing*>>;

void BM_Find_Robin(benchmark::State& state)
{
    MapScaleThings& things = Things();
    for (const auto& thing : things.mThings)
        ThingEntityMap::Add(thing.get());
    for (auto _ : state)
    {
        for (uint32_t word : things.mWords)
            benchmark::DoNotOptimize(ThingEntityMap::Find(word));
    }
    state.SetItemsProcessed(state.iterations() * kMapThings);
    ThingEntityMap::Clear();
}

template <typename Peer>
void BM_Find_Peer(benchmark::State& state)
{
    MapScaleThings& things = Things();
    Peer peer;
    for (const auto& thing : things.mThings)
        peer.Add(thing.get());
    for (auto _ : state)
    {
        for (uint32_t word : things.mWords)
            benchmark::DoNotOptimize(peer.Find(word));
    }
    state.SetItemsProcessed(state.iterations() * kMapThings);
}

void BM_AddRemove_Robin(benchmark::State& state)
{
    MapScaleThings& things = Things();
    for (auto _ : state)
    {
        for (const auto& thing : things.mThings)
            ThingEntityMap::Add(thing.get());
        for (uint32_t word : things.mWords)
            ThingEntityMap::Remove(word);
    }
    state.SetItemsProcessed(state.iterations() * kMapThings * 2);
}

template <typename Peer>
void BM_AddRemove_Peer(benchmark::State& state)
{
    MapScaleThings& things = Things();
    Peer peer;
    for (auto _ : state)
    {
        for (const auto& thing : things.mThings)
            peer.Add(thing.get());
        for (uint32_t word : things.mWords)
            peer.Remove(word);
    }
    state.SetItemsProcessed(state.iterations() * kMapThings * 2);
}

BENCHMARK(BM_Find_Robin);
BENCHMARK_TEMPLATE(BM_Find_Peer, FlatMap)->Name("BM_Find_Flat");
BENCHMARK_TEMPLATE(BM_Find_Peer, StdMap)->Name("BM_Find_Std");
BENCHMARK(BM_AddRemove_Robin);
BENCHMARK_TEMPLATE(BM_AddRemove_Peer, FlatMap)->Name("BM_AddRemove_Flat");
BENCHMARK_TEMPLATE(BM_AddRemove_Peer, StdMap)->Name("BM_AddRemove_Std");

}  // namespace
