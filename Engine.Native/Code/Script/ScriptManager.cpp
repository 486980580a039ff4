/*
 * Keeps one Lua state for the game and carries control between engine and scripts. Reset drops the
 * references into the old state, builds a new one, binds the engine's callables and runs the two
 * start scripts, whose functions are then cached. Update takes a garbage step, runs the delayed
 * actions that are due and calls the cached "update" protected; a failure there sets HasCrashed,
 * which stops later steps until the state is cleared. CallFunction enters Lua by global name and
 * ignores that flag. The members are static and shared, so a rebuild must keep the order release,
 * replace, bind, load.
 */
#include "Code/Script/ScriptManager.h"

#include "Code/Debug/Assert.h"
#include "Code/Debug/ConfigOptions.h"
#include "Code/Debug/DebugPrint.h"
#include "Code/Debug/ProfileZone.h"
#include "Code/Players/EndedRuns.h"
#include "Code/Players/ProfileManager.h"
#include "Code/Script/Script.h"
#include "Code/Script/ScriptAction.h"
#include "Code/World/World.h"
#include "Platform/Os/Clock.h"
#include "Platform/Os/Log.h"

#include <lua.h>

#include <utility>

namespace vel
{

::vel::LuaInterface ScriptManager::LuaInterface(nullptr);
std::atomic<int32_t> ScriptManager::sLoadInProgress{0};
std::unordered_set<std::string> ScriptManager::sLoadedScripts;
std::vector<std::string> ScriptManager::sLoadingFiles;
std::atomic<bool> ScriptManager::HasCrashed{false};
bool ScriptManager::sInLuaCall = false;
ThreadOwnerWord ScriptManager::sThreadGuard{0};
LuaTable ScriptManager::sGlobals;
LuaFunction ScriptManager::sUpdateFunction;
LuaFunction ScriptManager::sPrintFunction;
LuaFunction ScriptManager::sDispatchFunction;
LuaFunction ScriptManager::sGetInfoFunction;
LuaFunction ScriptManager::sSetCurrentLineChunk;
// The outer vector gets its one list per trigger here. ClearState and Shutdown empty the inner
// lists only, so the outer size stays kTriggerCount.
std::vector<std::vector<std::shared_ptr<Script>>> ScriptManager::sTriggerScripts(kTriggerCount);
std::vector<std::shared_ptr<Script>> ScriptManager::sPendingRemovals;
std::vector<ScriptManager::TriggerFunction> ScriptManager::sTriggerFunctions;
std::vector<ScriptManager::ActionFunction> ScriptManager::sActionFunctions;
std::vector<DelayedScriptAction> ScriptManager::sDelayedActions;
std::vector<DelayedScriptAction> ScriptManager::sIncomingDelayedActions;
std::string ScriptManager::LastErrorMessage;
std::string ScriptManager::LastErrorFile;
int32_t ScriptManager::LastErrorLine = 0;
std::string ScriptManager::sDevLoadName;
std::string ScriptManager::sRestoreName;
std::string ScriptManager::sLoadMapName;
std::string ScriptManager::sPreviousRestoreName;
bool ScriptManager::sRestoreRequested = true;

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

namespace
{

constexpr const char* kCrashedText = "GAME HAS CRASHED. STATE NOT VALID. PLEASE QUIT.";
constexpr int32_t kCrashTextFrameInterval = 60;
// The first frames of a map are slow by nature; spikes are reported from this frame on.
constexpr int32_t kSpikeWarningFirstFrame = 30;

// For log arguments only: a null pointer given to "%s" is undefined behaviour. The calls into Lua
// still push the original pointer.
const char* TextOrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// Pushes the global function `name` of the host's state; false, with nothing pushed, without a
// state or when the global is no function. The globals are read raw: a hook call from the engine
// runs no metamethod a script may have put on them outside its protected call.
bool PushGlobalFunction(const char* name)
{
    lua_State* state = ScriptManager::LuaInterface.GetState();
    if (state == nullptr || name == nullptr)
        return false;
    // The stack grows to globals, then globals and name; lua_rawget swaps the name for its value
    // and lua_remove takes out the table beneath. One slot is left, which is either the function
    // for the caller or a value popped below.
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(state, name);
    lua_rawget(state, -2);
    lua_remove(state, -2);
    if (lua_type(state, -1) == LUA_TFUNCTION)
        return true;
    lua_pop(state, 1);
    return false;
}

// Calls the function pushed under its `argumentCount` arguments; its failure was reported by the
// message handler, and its error value is dropped.
void CallPushedGlobal(int argumentCount)
{
    // With zero results requested a successful call leaves nothing on the stack, while a failed
    // one leaves its error value, so only the failure path pops.
    if (ScriptManager::LuaInterface.PCall(argumentCount, 0) != LUA_OK)
        ScriptManager::LuaInterface.Pop(1);
}

// Reads a Lua global into `function`; a global that is not a function asserts "success".
void CacheGlobalFunction(const LuaTable& globals, const char* name, LuaFunction& function)
{
    // The reference is stored before the check, so a global that is missing leaves an invalid
    // LuaFunction behind; Update tests for that before it pushes "update".
    function = globals.GetFunction(name);
    VEL_CHECK(function.IsValid(), "success", nullptr);
}

// Runs every due delayed action, in queue order; the rest and any action queued meanwhile wait
// for the next step.
void RunDueDelayedActions(float worldTime)
{
    std::vector<DelayedScriptAction>& carried = ScriptManager::sDelayedActions;
    std::vector<DelayedScriptAction>& incoming = ScriptManager::sIncomingDelayedActions;
    carried.insert(carried.end(), std::make_move_iterator(incoming.begin()), std::make_move_iterator(incoming.end()));
    incoming.clear();
    // An action that queues another appends to the incoming list, not to this one, so the elements
    // walked here do not move under the running action.
    const size_t count = carried.size();
    for (size_t i = 0; i < count; ++i)
    {
        // The comparison is strict. At world time 10.0, with actions due at 9.5, 10.0 and 12.0,
        // only the first runs. If it queues X, the incoming list becomes X, 10.0, 12.0, and that
        // is the order of the next step.
        if (worldTime > carried[i].dueTime)
            ScriptAction::RunNoResult(carried[i].action, carried[i].args);
        else
            incoming.push_back(std::move(carried[i]));
    }
    // The swap makes the waiting actions the carried list; what lands in the incoming list are the
    // finished and moved-from entries, which the clear drops.
    carried.swap(incoming);
    incoming.clear();
}

}  // namespace

void ScriptManager::Restart()
{
    Reset();
}

void ScriptManager::Reset()
{
    // Must come first: the cached references belong to the state that Initialize replaces. The set
    // of loaded file names is left to Initialize.
    ClearState();
    Initialize();
}

void ScriptManager::ClearState()
{
    // The debug keys are found through the handler lists, so they are unregistered before the
    // lists are emptied.
    UnregisterDebugKeys();
    for (std::vector<std::shared_ptr<Script>>& scripts : sTriggerScripts)
        scripts.clear();
    // Their keys went with the lists; a later removal must not take keys filed since.
    sPendingRemovals.clear();
    sDelayedActions.clear();
    sIncomingDelayedActions.clear();
    sGlobals.Release();
    sSetCurrentLineChunk.Release();
    sUpdateFunction.Release();
    sPrintFunction.Release();
    sDispatchFunction.Release();
    sGetInfoFunction.Release();
    sInLuaCall = false;
    // Cleared before the scripts are loaded and not again in Initialize, so a crash flagged during
    // that load is still set when Update runs.
    HasCrashed = false;
}

void ScriptManager::Initialize()
{
    VEL_SINGLE_THREAD_GUARD(sThreadGuard);
    // LoadScriptFile runs a file once per state; names left from the old state would keep
    // "Main.lua" from running in the new one.
    sLoadedScripts.clear();
    LuaInterface.Reset();
    if (!LuaInterface.IsValid())
    {
        VEL_LOG(kLogError, "Invalid Lua interface after reset!");
        VEL_REPORT("LuaInterface.IsValid()", nullptr, "Invalid Lua interface after reset!");
    }
    sGlobals = LuaInterface.GetGlobals();
    // Taken before any game script runs, so a script that later replaces debug.getinfo does not
    // change the function held here.
    sGetInfoFunction = sGlobals.GetTable("debug").GetFunction("getinfo");

    // Both tables are sized before the first closure takes a slot's address.
    sTriggerFunctions.clear();
    sTriggerFunctions.resize(kTriggerCount);
    sActionFunctions.clear();
    sActionFunctions.resize(kScriptActionCount);
    RegisterTriggerGlobals();
    RegisterActionGlobals();
    RegisterEngineFunctions();
    // Compiled once and kept, so running it needs no further parsing. Compiling does not look up
    // SetCurrentLine; the global is resolved when the chunk runs.
    sSetCurrentLineChunk = LuaInterface.CompileString("SetCurrentLine()", "chunk");
    if (ConfigOptions::VerboseScriptLogging && LuaInterface.IsValid())
    {
        // Set ahead of the script files, so code at their top level can already read it.
        sGlobals.SetBool("verboseLogging", true);
        LuaInterface.EnableCallTracking();
    }

    // A file's top-level code runs as it loads and may use the trigger, action and engine globals,
    // so the loads follow the bindings.
    LoadScriptFile("Main.lua");
    LoadScriptFile("RoomLogic.lua");

    // Looked up after the loads because the script files may define or replace these globals. A
    // script that assigns a new "update" later does not change what Update calls, since the
    // reference stays on the old function.
    CacheGlobalFunction(sGlobals, "update", sUpdateFunction);
    CacheGlobalFunction(sGlobals, "print", sPrintFunction);
    CacheGlobalFunction(sGlobals, "dispatch", sDispatchFunction);
}

void ScriptManager::Shutdown()
{
    // Swapping with an empty temporary also frees the buffer, which clear() would keep until the
    // static is destroyed.
    std::string().swap(sDevLoadName);
    std::string().swap(sRestoreName);
    std::string().swap(sLoadMapName);
    std::string().swap(sPreviousRestoreName);
    std::vector<std::shared_ptr<Script>>().swap(sPendingRemovals);
    std::vector<DelayedScriptAction>().swap(sDelayedActions);
    std::vector<DelayedScriptAction>().swap(sIncomingDelayedActions);
    // The references go before the Lua state is closed below, because releasing one needs the
    // registry it lives in.
    sGlobals.Release();
    sSetCurrentLineChunk.Release();
    sUpdateFunction.Release();
    sDispatchFunction.Release();
    for (std::vector<std::shared_ptr<Script>>& scripts : sTriggerScripts)
        std::vector<std::shared_ptr<Script>>().swap(scripts);
    sPrintFunction.Release();
    sGetInfoFunction.Release();
    std::unordered_set<std::string>().swap(sSkippedGlobals);
    std::vector<std::string>().swap(sLoadingFiles);
    std::unordered_set<std::string>().swap(sLoadedScripts);
    std::vector<TriggerFunction>().swap(sTriggerFunctions);
    std::vector<ActionFunction>().swap(sActionFunctions);
    if (ConfigOptions::VerboseScriptLogging)
        LuaInterface.Destroy();
    else
        LuaInterface.Close();
    ScriptAction::Shutdown();
    Script::ReleaseStatics();
}

// Pending removals and the garbage step go on after a crash; delayed actions and "update" do not.
void ScriptManager::Update(float)
{
    VEL_SINGLE_THREAD_GUARD(sThreadGuard);
    RemovePendingScripts();
    if (LuaInterface.IsValid())
        LuaInterface.Gc(LUA_GCSTEP, ConfigOptions::LuaGCStepSize);

    const World* world = World::Instance();
    // Without a world the frame counts as 0, which passes the modulo test below: the crash text is
    // then printed on each call, and otherwise at frames 0, 60, 120 and so on.
    const int32_t frame = world != nullptr ? world->mFrameCount : 0;
    if (HasCrashed)
    {
        if (frame % kCrashTextFrameInterval == 0)
            DebugPrintf(kDebugPrintCategoryDefault, "%s", kCrashedText);
        return;
    }

    // Without a world the time is 0, so an action due at 0 or later keeps waiting. This comes
    // before the validity test, so due actions run even when there is no Lua state.
    RunDueDelayedActions(world != nullptr ? world->mWorldTime : 0.0f);
    if (!LuaInterface.IsValid())
        return;

    ProfileZone zone;
    ProfileZone::Begin(zone, "Lua Update", __FILE__, __LINE__);
    // The clock starts after the garbage step and the delayed actions, so a spike warning does not
    // include their time.
    const uint64_t startUs = Clock::GetTimeUs();
    sInLuaCall = true;
    // Pushed from the registry without a copy of the reference, which would cost a registry entry
    // every step; a missing "update" pushes nil, whose call fails.
    if (sUpdateFunction.IsValid())
        lua_rawgeti(LuaInterface.GetState(), LUA_REGISTRYINDEX, sUpdateFunction.ref);
    else
        lua_pushnil(LuaInterface.GetState());
    // The script receives the world time first and the real time second.
    LuaInterface.Push(static_cast<double>(world != nullptr ? world->mWorldTime : 0.0f));
    LuaInterface.Push(static_cast<double>(world != nullptr ? world->mRealTime : 0.0f));
    // One result is requested, so the stack holds one extra value either way: the result, or nil
    // if "update" returned none, on success and the error value on failure. The single Pop
    // balances both.
    const int status = LuaInterface.PCall(2, 1);
    LuaInterface.Pop(1);
    if (status != LUA_OK)
    {
        VEL_LOG(kLogError, "Lua error code %d!", status);
        // The next Update returns at the crash check, so this branch is not entered again until
        // the flag is cleared.
        HasCrashed = true;
        EndedRuns::KeepAfterCrash(ProfileManager::sCurrentProfileName);
    }
    sInLuaCall = false;
    // A limit of 0 or less turns the warning off. Microseconds are divided by 1000, so 12500 gives
    // 12.5 ms, which exceeds a limit of 12 but not one of 13.
    if (ConfigOptions::LuaSpikeWarningMs > 0 && frame >= kSpikeWarningFirstFrame)
    {
        const float elapsedMs = static_cast<float>(Clock::GetTimeUs() - startUs) / 1000.0f;
        if (elapsedMs > static_cast<float>(ConfigOptions::LuaSpikeWarningMs))
            DebugPrintf(kDebugPrintCategoryDefault, "ScriptManager::Update took %f ms", static_cast<double>(elapsedMs));
    }
}

void ScriptManager::QueueDelayedAction(const DelayedScriptAction& action)
{
    // Stores a copy in the incoming list; RunDueDelayedActions merges it behind the carried
    // actions at the next step.
    sIncomingDelayedActions.push_back(action);
}

LuaTable ScriptManager::GetNotifyResultsTable()
{
    LuaTable results = sGlobals.GetTable("NotifyResultsTable");
    // An existing table is returned as it is, so earlier results are kept. Without a Lua state the
    // invalid table is returned, and callers have to test for it.
    if (results.IsValid() || !LuaInterface.IsValid())
        return results;
    return LuaInterface.CreateGlobalTable("NotifyResultsTable");
}

void ScriptManager::CallFunction(const char* name)
{
    // Logged before the lookup, so the line appears even when no such function exists and nothing
    // is called.
    DebugPrintf(kDebugPrintCategoryScript, "%s( ) [From Code]", TextOrEmpty(name));
    if (!PushGlobalFunction(name))
        return;
    CallPushedGlobal(0);
}

void ScriptManager::CallFunction(const char* name, const char* text)
{
    DebugPrintf(kDebugPrintCategoryScript, "%s( %s ) [From Code]", TextOrEmpty(name), TextOrEmpty(text));
    if (!PushGlobalFunction(name))
        return;
    LuaInterface.Push(text);
    CallPushedGlobal(1);
}

void ScriptManager::CallFunction(const char* name, const LuaTable& table)
{
    DebugPrintf(kDebugPrintCategoryScript, "%s( %s ) [From Code]", TextOrEmpty(name), "some table");
    if (!PushGlobalFunction(name))
        return;
    LuaInterface.Push(table);
    CallPushedGlobal(1);
}

void ScriptManager::CallFunction(const char* name, const LuaFunction& argument)
{
    DebugPrintf(kDebugPrintCategoryScript, "%s( %s ) [From Code]", TextOrEmpty(name), "some func");
    if (!PushGlobalFunction(name))
        return;
    // The function is handed over as an argument; only the global called `name` is run here.
    LuaInterface.Push(argument);
    CallPushedGlobal(1);
}

void ScriptManager::CallFunction(const char* name, const char* text, bool flag)
{
    DebugPrintf(kDebugPrintCategoryScript, "%s( %s, %s ) [From Code]", TextOrEmpty(name), TextOrEmpty(text),
                flag ? "true" : "false");
    if (!PushGlobalFunction(name))
        return;
    // Arguments go above the function in the order the script receives them. The count given to
    // CallPushedGlobal must equal the number of pushes, because the call looks for its function
    // that many slots below the top.
    LuaInterface.Push(text);
    LuaInterface.Push(flag);
    CallPushedGlobal(2);
}

void ScriptManager::CollectGarbage()
{
    if (!LuaInterface.IsValid())
        return;
    VEL_SINGLE_THREAD_GUARD(sThreadGuard);
    LuaInterface.Gc(LUA_GCCOLLECT, 0);
}

int32_t ScriptManager::GetLuaMemoryBytes()
{
    // A map load may raise a trigger on its loading thread, so the state is not entered while one
    // runs. The 0 returned then looks the same as having no state.
    if (!LuaInterface.IsValid() || sLoadInProgress.load() != 0)
        return 0;
    // LUA_GCCOUNT answers in kilobytes and leaves out the remainder: a count of 2048 becomes
    // 2097152 bytes. The product fits an int32_t for heaps below 2 GiB.
    return LuaInterface.Gc(LUA_GCCOUNT, 0) * 1024;
}

bool ScriptManager::GetGlobalBool(const char* name)
{
    // The validity test comes first, so sGlobals is not read without a state. A false result does
    // not tell a missing global from one set to false.
    return LuaInterface.IsValid() && sGlobals.GetBool(name, false);
}

int32_t ScriptManager::GetGlobalInt(const char* name)
{
    return LuaInterface.IsValid() ? sGlobals.GetIntByStringKey(name) : 0;
}

}  // namespace vel
