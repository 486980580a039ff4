#pragma once
// RankWorstOffenders: counts the items of a span by a key (a HashGuid the key function gives) and
// ranks the keys by count, largest first; equal counts by the key's id number, smaller first. The
// first pair names the worst offender of a budget message. Any thread; allocates its result.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/Span.h"

#include <tsl/robin_map.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vel
{

// A key and its count in one 64-bit word.
struct WorstOffender
{
    HashGuid mKey;
    uint32_t mCount = 0;
};
static_assert(sizeof(WorstOffender) == 8);

template <typename T, typename KeyFunction>
std::vector<WorstOffender> RankWorstOffenders(Span<T> items, KeyFunction key)
{
    tsl::robin_map<uint32_t, uint32_t> counts;
    for (uint64_t i = 0; i < items.Size(); ++i)
        ++counts[key(items[i]).GetId()];
    std::vector<WorstOffender> ranking;
    ranking.reserve(counts.size());
    for (const auto& [id, count] : counts)
        ranking.push_back({HashGuid::FromId(id), count});
    std::sort(ranking.begin(), ranking.end(), [](const WorstOffender& a, const WorstOffender& b) {
        return a.mCount != b.mCount ? a.mCount > b.mCount : a.mKey.GetId() < b.mKey.GetId();
    });
    return ranking;
}

}  // namespace vel
