/*
 * Answers scalar requests from one map per type and calls the ScriptActionArgs getter of the same
 * name only on a miss. The target lists are padded in place when empty, and the two thing lookups
 * hand the padded lists to World::CollectThings. As the maps are separate, one key can hold a
 * value of each type.
 */
#include "Code/Script/CachedScriptActionArgs.h"

#include "Code/World/World.h"

namespace vel
{

// The placeholder goes into mNames itself, so it stays there for later callers. The returned
// reference is to that member.
const std::vector<std::string>& CachedScriptActionArgs::GetNamesOrDefault()
{
    GetNames();
    if (mNames.empty())
        mNames.emplace_back();
    return mNames;
}

const std::vector<int32_t>& CachedScriptActionArgs::GetIdsOrDefault()
{
    GetIds();
    if (mIds.empty())
        mIds.push_back(-1);
    return mIds;
}

const std::vector<std::string>& CachedScriptActionArgs::GetDestinationNamesOrDefault()
{
    GetDestinationNames();
    if (mDestinationNames.empty())
        mDestinationNames.emplace_back();
    return mDestinationNames;
}

const std::vector<int32_t>& CachedScriptActionArgs::GetDestinationIdsOrDefault()
{
    GetDestinationIds();
    if (mDestinationIds.empty())
        mDestinationIds.push_back(-1);
    return mDestinationIds;
}

// The lists are padded even when there is no world; in that case the set is left as it was.
void CachedScriptActionArgs::GetThingIds(std::unordered_set<Thing*>& things)
{
    const std::vector<std::string>& names = GetNamesOrDefault();
    const std::vector<int32_t>& ids = GetIdsOrDefault();
    if (World* world = World::Instance())
        world->CollectThings(names, ids, things);
}

void CachedScriptActionArgs::GetDestinationThingIds(std::unordered_set<Thing*>& things)
{
    const std::vector<std::string>& names = GetDestinationNamesOrDefault();
    const std::vector<int32_t>& ids = GetDestinationIdsOrDefault();
    if (World* world = World::Instance())
        world->CollectThings(names, ids, things);
}

bool CachedScriptActionArgs::GetBool(HashGuid key, bool defaultValue)
{
    auto it = mBoolCache.find(key);
    if (it == mBoolCache.end())
        it = mBoolCache.emplace(key, ScriptActionArgs::GetBool(key, defaultValue)).first;
    return it->second;
}

float CachedScriptActionArgs::GetFloat(HashGuid key, float defaultValue)
{
    auto it = mFloatCache.find(key);
    if (it == mFloatCache.end())
        it = mFloatCache.emplace(key, ScriptActionArgs::GetFloat(key, defaultValue)).first;
    return it->second;
}

int32_t CachedScriptActionArgs::GetInt(HashGuid key, int32_t defaultValue)
{
    auto it = mIntCache.find(key);
    if (it == mIntCache.end())
        it = mIntCache.emplace(key, ScriptActionArgs::GetInt(key, defaultValue)).first;
    return it->second;
}

const char* CachedScriptActionArgs::GetString(HashGuid key, const char* defaultValue)
{
    auto it = mStringCache.find(key);
    if (it == mStringCache.end())
    {
        const char* text = ScriptActionArgs::GetString(key, defaultValue);
        // A null text is stored as an empty one, because std::string cannot be built from a null
        // pointer.
        it = mStringCache.emplace(key, text == nullptr ? "" : text).first;
    }
    // Adding other keys may rehash the map but does not move its elements, so pointers returned
    // earlier stay valid.
    return it->second.c_str();
}

HashGuid CachedScriptActionArgs::GetHashGuid(HashGuid key, HashGuid defaultValue)
{
    // An invalid default is passed as null, which GetString caches as the empty text.
    const char* defaultText = defaultValue.IsValid() ? defaultValue.c_str() : nullptr;
    return HashGuid::InternString(GetString(key, defaultText));
}

float CachedScriptActionArgs::GetDistance()
{
    static const HashGuid kDistanceKey("Distance");
    return GetFloat(kDistanceKey, 0.0f);
}

}  // namespace vel
