// The weapon record's lookup by name (the name hashed once, its table's slot of that hash, then one
// comparison; a miss goes on to the base fields with the same hash) beside a
// tsl::robin_map from the same names to the same table rows. Each side answers every name the
// lookup offers, then as many names it does not (unknown names, and offered ones in other letter
// case), and turns a found row into the field's address as the lookup does. Run in a Release
// build, pinned: taskset -c 0,1 build/release/bench/FieldLookupBench
#include "Code/DataStructures/FieldTable.h"
#include "Code/DataStructures/WeaponData.h"

#include <benchmark/benchmark.h>
#include <cctype>
#include <string>
#include <string_view>
#include <tsl/robin_map.h>
#include <vector>

namespace
{
using namespace vel;

const std::vector<const char*>& OfferedNames()
{
    static const std::vector<const char*> sNames = []
    {
        std::vector<const char*> names;
        WeaponData::GetFieldNames(names);
        return names;
    }();
    return sNames;
}

// Half unknown names, half offered names in upper case.
const std::vector<std::string>& MissingNames()
{
    static const std::vector<std::string> sNames = []
    {
        std::vector<std::string> names;
        int i = 0;
        for (const char* offered : OfferedNames())
        {
            std::string name = offered;
            if (i++ % 2 == 0)
                name += "Missing";
            else
                for (char& c : name)
                    c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
            names.push_back(name);
        }
        return names;
    }();
    return sNames;
}

using RowMap = tsl::robin_map<std::string_view, const FieldInfo*>;

RowMap MakeRowMap()
{
    const FieldTable& table = WeaponData::GetFieldTable();
    RowMap map;
    for (uint32_t i = 0; i < table.mCount; ++i)
    {
        if (table.mRows[i].mReflectedType != TypeId::None)
            map.emplace(table.mRows[i].mName, &table.mRows[i]);
    }
    return map;
}

void* FindInMap(const RowMap& map, const char* name, WeaponData& weapon)
{
    auto found = map.find(std::string_view(name));
    return found != map.end() ? found->second->mAddress(&weapon.mDef) : nullptr;
}

void SetItems(benchmark::State& state, size_t perIteration)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * perIteration));
}

void BM_WeaponLookupFound(benchmark::State& state)
{
    WeaponData weapon;
    for (auto _ : state)
        for (const char* name : OfferedNames())
            benchmark::DoNotOptimize(weapon.GetFieldByName(name));
    SetItems(state, OfferedNames().size());
}
BENCHMARK(BM_WeaponLookupFound);

void BM_RobinMapFound(benchmark::State& state)
{
    WeaponData weapon;
    RowMap map = MakeRowMap();
    for (auto _ : state)
        for (const char* name : OfferedNames())
            benchmark::DoNotOptimize(FindInMap(map, name, weapon));
    SetItems(state, OfferedNames().size());
}
BENCHMARK(BM_RobinMapFound);

void BM_WeaponLookupMissing(benchmark::State& state)
{
    WeaponData weapon;
    for (auto _ : state)
        for (const std::string& name : MissingNames())
            benchmark::DoNotOptimize(weapon.GetFieldByName(name.c_str()));
    SetItems(state, MissingNames().size());
}
BENCHMARK(BM_WeaponLookupMissing);

void BM_RobinMapMissing(benchmark::State& state)
{
    WeaponData weapon;
    RowMap map = MakeRowMap();
    for (auto _ : state)
        for (const std::string& name : MissingNames())
            benchmark::DoNotOptimize(FindInMap(map, name.c_str(), weapon));
    SetItems(state, MissingNames().size());
}
BENCHMARK(BM_RobinMapMissing);

}  // namespace
