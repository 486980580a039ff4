#include "Code/Script/ScriptManager.h"

namespace vel
{

// No state yet: creating one reads the options, which static initialisation has not set.
::vel::LuaInterface ScriptManager::LuaInterface(nullptr);
std::atomic<int32_t> ScriptManager::sLoadInProgress{0};
std::unordered_set<std::string> ScriptManager::sLoadedScripts;
std::atomic<bool> ScriptManager::HasCrashed{false};
std::string ScriptManager::LastErrorMessage;
std::string ScriptManager::LastErrorFile;
int32_t ScriptManager::LastErrorLine = 0;

// 62 entries, "setmetatable" twice.
std::unordered_set<std::string> ScriptManager::sSkippedGlobals = {
    "debug",
    "package",
    "luanet",
    "_G",
    "os",
    "coroutine",
    "table",
    "_currentLine",
    "_currentFileName",
    "_currentStackLevel",
    "string",
    "math",
    "io",
    "_VERSION",
    "Pickle",
    "_threadStack",
    "_threads",
    "_workingThreads",
    "_tagsToKill",
    "bit32",
    "_eventListeners",
    "_eventTimeoutRecord",
    "error",
    "pcall",
    "rawequal",
    "tostring",
    "getmetatable",
    "setmetatable",
    "rawlen",
    "rawget",
    "loadfile",
    "next",
    "rawset",
    "tonumber",
    "xpcall",
    "print",
    "type",
    "select",
    "dofile",
    "setmetatable",
    "collectgarbage",
    "assert",
    "pairs",
    "ipairs",
    "load",
    "resume",
    "char",
    "newFunctionCall",
    "NewStack",
    "SetCurrentLine",
    "TO_SAVE",
    "luabins",
    "_saveData",
    "global_triggerArgs",
    "lastGoodThreadInfo",
    "IdsTable",
    "AttachedIdsTable",
    "InactiveIdsTable",
    "IdsByTypeTable",
    "InactiveIdsByTypeTable",
    "NotifyResultsTable",
    "Color",
};

}  // namespace vel
