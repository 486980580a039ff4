#include "Code/Script/ScriptManager.h"

namespace vel
{

::vel::LuaInterface ScriptManager::LuaInterface;
std::atomic<int32_t> ScriptManager::sLoadInProgress{0};
std::unordered_set<std::string> ScriptManager::sLoadedScripts;
std::atomic<bool> ScriptManager::HasCrashed{false};

}  // namespace vel
