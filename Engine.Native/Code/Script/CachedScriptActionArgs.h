#pragma once
// CachedScriptActionArgs: script action arguments that outlive their call (a game event keeps
// them) and remember every scalar they were asked for, so each field is read from the table once
// and later requests are a lookup by the field name's id.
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

    float GetFloat(HashGuid key, float defaultValue);
    // The cached text, valid as long as this object; a missing field with a null default is the
    // empty text.
    const char* GetString(HashGuid key, const char* defaultValue);

private:
    std::unordered_map<HashGuid, float, HashGuidHash> mFloatCache;
    std::unordered_map<HashGuid, std::string, HashGuidHash> mStringCache;
};

}  // namespace vel
