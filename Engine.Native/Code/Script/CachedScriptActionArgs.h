#pragma once
// CachedScriptActionArgs: script action arguments that outlive their call (a game event keeps
// them) and remember every scalar they were asked for, so each field is read from the table once
// and later requests are a lookup by the field name's id. The first request of a key decides its
// value for the object's life: a later change of the table, or another default, is not seen.
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/HashGuidHash.h"
#include "Code/Script/ScriptActionArgs.h"

#include <string>
#include <unordered_map>

namespace vel
{

class CachedScriptActionArgs : public ScriptActionArgs
{
public:
    CachedScriptActionArgs() = default;
    explicit CachedScriptActionArgs(const ScriptActionArgs& args) : ScriptActionArgs(args) {}

    // The target lists with a placeholder when they come back empty (one empty name, the id -1),
    // so they are never read from the table again; the placeholders designate no thing.
    const std::vector<std::string>& GetNamesOrDefault();
    const std::vector<int32_t>& GetIdsOrDefault();
    const std::vector<std::string>& GetDestinationNamesOrDefault();
    const std::vector<int32_t>& GetDestinationIdsOrDefault();
    void GetThingIds(std::unordered_set<Thing*>& things);
    void GetDestinationThingIds(std::unordered_set<Thing*>& things);

    bool GetBool(HashGuid key, bool defaultValue);
    float GetFloat(HashGuid key, float defaultValue);
    int32_t GetInt(HashGuid key, int32_t defaultValue);
    // The cached text, valid as long as this object; a missing field with a null default is the
    // empty text.
    const char* GetString(HashGuid key, const char* defaultValue);
    // Shares the text cache with GetString; the cached text interned again.
    HashGuid GetHashGuid(HashGuid key, HashGuid defaultValue);
    // "Distance", default 0.
    float GetDistance();

private:
    std::unordered_map<HashGuid, bool, HashGuidHash> mBoolCache;
    std::unordered_map<HashGuid, float, HashGuidHash> mFloatCache;
    std::unordered_map<HashGuid, int32_t, HashGuidHash> mIntCache;
    std::unordered_map<HashGuid, std::string, HashGuidHash> mStringCache;
};

}  // namespace vel
