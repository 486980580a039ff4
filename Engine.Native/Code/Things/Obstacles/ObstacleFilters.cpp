// The debug windows' filters and the per-name counts of the obstacle budget and dump.
#include "Code/DataStructures/AnimationData.h"
#include "Code/Things/Animations/Animation.h"
#include "Code/Things/Obstacles/ObstacleManager.h"

#include <tsl/robin_map.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace vel
{
namespace
{

// Treats a null pointer as empty text, so callers can hand over any C string.
std::string LowerCaseOf(const char* text)
{
    std::string lower = text != nullptr ? text : "";
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a signed char above 127 would give.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// An empty word is found at position 0 of any text, so it matches everything.
bool Contains(const std::string& text, const std::string& word)
{
    return text.find(word) != std::string::npos;
}

using NameCounts = std::vector<std::pair<HashGuid, uint32_t>>;

// A robin_map has no useful iteration order, so the sort decides the order completely: the larger
// count first, then the smaller id. Counts {id 9: 2, id 4: 5, id 2: 2} come out as 4, 2, 9. As ids
// are unique keys, no two entries compare equal and the result is repeatable.
NameCounts SortedCounts(const tsl::robin_map<uint32_t, uint32_t>& counts)
{
    NameCounts result;
    result.reserve(counts.size());
    for (const auto& [id, count] : counts)
        result.emplace_back(HashGuid::FromId(id), count);
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second)
            return a.second > b.second;
        return a.first.GetId() < b.first.GetId();
    });
    return result;
}

}  // namespace

bool ThingMatchesFilter(const std::vector<std::string>& words, const Thing* thing)
{
    if (words.empty())
        return true;
    if (thing == nullptr)
        return false;
    const std::string name = LowerCaseOf(thing->GetName().c_str());
    const std::string id = std::to_string(thing->mId);
    // Each word may be satisfied by a different field: "door 12" passes for a thing whose name
    // holds "door" and whose id is 3124.
    return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
        if (Contains(name, word) || Contains(id, word))
            return true;
        return std::any_of(thing->mGroupNames.begin(), thing->mGroupNames.end(),
                           [&word](HashGuid group) { return Contains(group.c_str(), word); });
    });
}

std::vector<std::string> SplitFilterWords(const std::string& filter)
{
    std::vector<std::string> words;
    const std::string lower = LowerCaseOf(filter.c_str());
    size_t start = 0;
    while (start < lower.size())
    {
        // find gives npos when no space is left, and min turns that into the text's end, so the
        // last word needs no special case. For "Red  Door", end is 3, 4 and 9: "red" is kept, the
        // empty piece between the two spaces is dropped, "door" is kept, and start becomes 10,
        // which ends the loop.
        const size_t end = std::min(lower.find(' ', start), lower.size());
        if (end > start)
            words.push_back(lower.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

bool MatchesAllFilterWords(const std::vector<std::string>& words, const std::vector<std::string>& strings)
{
    // Neither side is lower-cased here, so words from SplitFilterWords match only strings that are
    // already lower-case where it counts.
    return std::all_of(words.begin(), words.end(), [&strings](const std::string& word) {
        return std::any_of(strings.begin(), strings.end(),
                           [&word](const std::string& text) { return Contains(text, word); });
    });
}

bool AnimationMatchesFilter(const std::vector<std::string>& words, const Animation* animation)
{
    if (words.empty())
        return true;
    if (animation == nullptr)
        return false;
    // An animation without data still goes through the filter, on its draw group alone.
    const char* dataName = animation->pData != nullptr ? animation->pData->mName.c_str() : "";
    const std::string name = LowerCaseOf(dataName);
    const std::string group = LowerCaseOf(animation->GetGroup().c_str());
    return std::all_of(words.begin(), words.end(), [&](const std::string& word) {
        return (!name.empty() && Contains(name, word)) || Contains(group, word);
    });
}

std::vector<std::pair<HashGuid, uint32_t>> CountByName(std::span<Thing* const> things)
{
    // Keyed by the name's id; operator[] starts an unseen name at 0, so the increment also covers
    // its first occurrence.
    tsl::robin_map<uint32_t, uint32_t> counts;
    for (const Thing* thing : things)
    {
        if (thing != nullptr)
            ++counts[thing->GetName().GetId()];
    }
    return SortedCounts(counts);
}

std::vector<std::pair<HashGuid, uint32_t>> CountByName(std::span<const uint32_t> handles)
{
    const ObstacleManager* manager = ObstacleManager::Instance();
    tsl::robin_map<uint32_t, uint32_t> counts;
    for (uint32_t handle : handles)
    {
        const Obstacle* obstacle = manager->GetObstacle(handle);
        ++counts[obstacle != nullptr ? obstacle->GetName().GetId() : 0];
    }
    return SortedCounts(counts);
}

}  // namespace vel
