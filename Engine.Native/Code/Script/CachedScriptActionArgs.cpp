#include "Code/Script/CachedScriptActionArgs.h"

namespace vel
{

float CachedScriptActionArgs::GetFloat(HashGuid key, float defaultValue)
{
    auto it = mFloatCache.find(key);
    if (it == mFloatCache.end())
    {
        it = mFloatCache.emplace(key, ScriptActionArgs::GetFloat(key, defaultValue)).first;
    }
    return it->second;
}

const char* CachedScriptActionArgs::GetString(HashGuid key, const char* defaultValue)
{
    auto it = mStringCache.find(key);
    if (it == mStringCache.end())
    {
        const char* text = ScriptActionArgs::GetString(key, defaultValue);
        it = mStringCache.emplace(key, text == nullptr ? "" : text).first;
    }
    return it->second.c_str();
}

}  // namespace vel
