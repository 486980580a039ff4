// The script host's trigger handlers: registration from the trigger globals, removal on hot
// reload and reset, and the voice-over wake-up of waiting scripts.
#include "Code/Script/ScriptManager.h"

#include "Code/Audio/SoundCue.h"
#include "Code/Script/Script.h"

#include <algorithm>

namespace vel
{

// Handlers of one trigger stay in the order they registered, since each is appended to that
// trigger's list. The caller gets the function's ref as its handle, or -1 when the table held no
// usable function.
int32_t ScriptManager::RegisterTriggerScript(Trigger trigger, const LuaTable& table)
{
    const std::string file = sLoadingFiles.empty() ? std::string() : sLoadingFiles.back();
    int32_t line = 0;
    if (sGetInfoFunction.IsValid())
    {
        // The function and its two arguments go on the stack first, and the call replaces them
        // with one value, a result table or an error. The single pop below therefore balances both
        // outcomes; on an error the line stays 0.
        LuaInterface.Push(sGetInfoFunction);
        LuaInterface.Push(2);
        LuaInterface.Push("l");
        if (LuaInterface.PCall(2, 1) == 0)
            line = LuaInterface.ToTable(-1).GetInt("currentline", 0);
        LuaInterface.Pop(1);
    }
    std::shared_ptr<Script> script = std::make_shared<Script>(trigger, table, file, line);
    // Tested before the script enters the list, so a script without a function gets neither a slot
    // nor a debug key.
    if (!script->mFunction.IsValid())
        return -1;
    sTriggerScripts[static_cast<size_t>(trigger)].push_back(script);
    script->RegisterDebugKey();
    return script->mFunction.ref;
}

void ScriptManager::RemovePendingScripts()
{
    for (const std::shared_ptr<Script>& script : sPendingRemovals)
    {
        script->UnregisterDebugKey();
        std::vector<std::shared_ptr<Script>>& scripts = sTriggerScripts[static_cast<size_t>(script->mTrigger)];
        // A script that is pending twice or already gone from its list is simply not found the
        // second time. The pending list's shared pointer keeps it alive until the clear below.
        const auto found = std::find(scripts.begin(), scripts.end(), script);
        if (found != scripts.end())
            scripts.erase(found);
    }
    sPendingRemovals.clear();
}

std::vector<std::shared_ptr<Script>> ScriptManager::GetAllScripts()
{
    std::vector<std::shared_ptr<Script>> all;
    for (const std::vector<std::shared_ptr<Script>>& scripts : sTriggerScripts)
        all.insert(all.end(), scripts.begin(), scripts.end());
    return all;
}

void ScriptManager::UnregisterDebugKeys()
{
    for (std::vector<std::shared_ptr<Script>>& scripts : sTriggerScripts)
    {
        for (const std::shared_ptr<Script>& script : scripts)
            script->UnregisterDebugKey();
    }
}

void ScriptManager::NotifyExistingWaiters(const SoundCue& cue)
{
    if (sLoadInProgress.load() == 1)
        return;
    VEL_SINGLE_THREAD_GUARD(sThreadGuard);
    CallFunction("notifyExistingWaiters", cue.mName.c_str());
}

}  // namespace vel
