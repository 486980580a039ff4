// The engine's bindings in the host's Lua state: the trigger and action globals with their call
// bridges, and the engine functions of fixed signature.
//
// A trigger or action global is a closure whose one upvalue is the address of its slot in
// sTriggerFunctions or sActionFunctions. The debug library lets a script swap that upvalue, so a
// closure calls through it only when it still points at a slot of its own table.
#include "Code/Script/ScriptManager.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/FloatToInt.h"
#include "Code/Helpers/RandomNumberGenerator.h"
#include "Code/Helpers/Value.h"
#include "Code/Script/Script.h"
#include "Code/Script/ScriptAction.h"
#include "Code/Script/ScriptActionResults.h"
#include "Platform/Os/Log.h"

#include <lauxlib.h>
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace vel
{

namespace
{

constexpr const char* kMathRandomChunk =
    "math.random = function( a, b ) if a and b then return randomint(a,b) elseif a then return randomint(1,a) "
    "else return random() end end";

// The slot that upvalue 1 of the running closure points at, or null when it points anywhere but
// at the start of a filled slot of `slots`.
template <typename Callable>
const Callable* BoundSlotOf(lua_State* state, const std::vector<Callable>& slots)
{
    if (lua_type(state, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA || slots.empty())
        return nullptr;
    const uintptr_t address = reinterpret_cast<uintptr_t>(lua_touserdata(state, lua_upvalueindex(1)));
    const uintptr_t first = reinterpret_cast<uintptr_t>(slots.data());
    if (address < first || address >= first + slots.size() * sizeof(Callable) ||
        (address - first) % sizeof(Callable) != 0)
        return nullptr;
    const Callable& slot = slots[(address - first) / sizeof(Callable)];
    return slot ? &slot : nullptr;
}

// Steps shared by the action call bodies up to building the arguments: the argument count check,
// the argument table bound to the host's main state (coroutines share its registry). Returns the
// caller's stack top.
int OpenActionCall(const LuaInterface& caller, LuaTable& table, bool checkTable)
{
    const int top = caller.Top();
    if (top != 1)
    {
        VEL_LOG(kLogWarning, "More than one script argument");
        VEL_REPORT("top == 1", nullptr, "More than one script argument");
    }
    table = caller.ToTable(1);
    if (table.ref != 0)
        table.state = ScriptManager::LuaInterface.GetState();
    if (checkTable && !table.IsValid())
        VEL_REPORT("t.IsValid()", nullptr);
    return top;
}

void CheckActionResultCount(const LuaInterface& caller, int top)
{
    if (caller.Top() != top + 1)
    {
        VEL_LOG(kLogWarning, "More than one return type");
        VEL_REPORT("top + 1 == l.Top()", nullptr, "More than one return type");
    }
}

void CheckActionNoResult(const LuaInterface& caller, int top)
{
    if (caller.Top() != top)
    {
        VEL_LOG(kLogWarning, "Nothing should be returned");
        VEL_REPORT("top == l.Top()", nullptr, "Nothing should be returned");
    }
}

// Engine function arguments by position: a number as an integer (0 otherwise), a text as a
// string ("" otherwise).
int32_t IntegerArgument(lua_State* state, int index)
{
    return lua_type(state, index) == LUA_TNUMBER ? TruncateToInt32(lua_tonumberx(state, index, nullptr)) : 0;
}

const char* TextArgument(lua_State* state, int index, size_t& length)
{
    length = 0;
    if (!lua_isstring(state, index))
        return "";
    return lua_tolstring(state, index, &length);
}

int EngineRandom(lua_State* state)
{
    lua_pushnumber(state, RandomNumberGenerator::Random(IntegerArgument(state, 1)));
    return 1;
}

// min + a uniform value of [0, max - min]. min = max + 1 (an empty range) gives min without
// drawing; a min further above max is a script fault, reported, and gives min too. The full 32-bit
// range draws one whole value.
int EngineRandomInt(lua_State* state)
{
    const int32_t min = IntegerArgument(state, 1);
    const int32_t max = IntegerArgument(state, 2);
    const int32_t id = IntegerArgument(state, 3);
    int32_t result = 0;
    if (static_cast<int64_t>(min) > static_cast<int64_t>(max) + 1)
    {
        VEL_REPORT("min <= max + 1", nullptr, "randomint: min %d is above max %d", min, max);
        result = min;
    }
    else if (min == std::numeric_limits<int32_t>::min() && max == std::numeric_limits<int32_t>::max())
    {
        // Every 32-bit pattern once: the draw itself, read as a signed value, is uniform over the range.
        result = static_cast<int32_t>(static_cast<uint32_t>(std::ldexp(RandomNumberGenerator::Random(id), 32)));
    }
    else
    {
        result = RandomNumberGenerator::RandomInt(min, max, id);
    }
    lua_pushinteger(state, result);
    return 1;
}

int EngineRandomSeed(lua_State* state)
{
    lua_pushinteger(state, RandomNumberGenerator::Seed(IntegerArgument(state, 1), IntegerArgument(state, 2)));
    return 1;
}

int EngineRandomGaussian(lua_State* state)
{
    lua_pushnumber(state, RandomNumberGenerator::RandomGaussian(IntegerArgument(state, 1)));
    return 1;
}

// Characters by their lead bytes, within the string's own length: a sequence cut short by the end
// (or by a zero byte) still counts one.
int EngineUtf8StrLen(lua_State* state)
{
    size_t length = 0;
    const char* text = TextArgument(state, 1, length);
    lua_Integer count = 0;
    size_t i = 0;
    while (i < length && text[i] != '\0')
    {
        const uint8_t high = static_cast<uint8_t>(text[i]) >> 4;
        i += high == 0xC || high == 0xD ? 2 : high == 0xE ? 3 : high == 0xF ? 4 : 1;
        ++count;
    }
    lua_pushinteger(state, count);
    return 1;
}

int EngineImport(lua_State* state)
{
    size_t length = 0;
    const char* name = TextArgument(state, 1, length);
    ScriptManager::Import(std::string(name, length));
    return 0;
}

int EngineDebugPrint(lua_State* state)
{
    size_t length = 0;
    const char* text = TextArgument(state, 1, length);
    VEL_LOG(kLogInfo, "%s", text);
    return 0;
}

}  // namespace

void ScriptManager::RegisterTriggerGlobals()
{
    for (int32_t i = 0; i < kTriggerCount; ++i)
    {
        const Trigger trigger = static_cast<Trigger>(i);
        sTriggerFunctions[i] = [trigger](lua_State* state) { return RegisterTriggerFromLua(trigger, state); };
        sGlobals.SetFunction(Script::GetTriggerName(trigger),
                             LuaInterface.PushCClosure(&sTriggerFunctions[i], &InvokeTriggerFunction));
    }
}

void ScriptManager::RegisterActionGlobals()
{
    for (int32_t i = 0; i < kScriptActionCount; ++i)
    {
        const ScriptActionType action = static_cast<ScriptActionType>(i);
        std::string name = GetActionName(action);
        ActionFunction function;
        switch (GetActionReturnKind(action))
        {
        case ScriptActionReturnKind::None:
            function = [action](lua_State* state) { CallAction(action, state); };
            // Scripts reach the map load through their own LoadMap, which wraps this one.
            if (action == ScriptActionType::LoadMap)
                name = "LoadMapInternal";
            break;
        case ScriptActionReturnKind::Bool:
            function = [action](lua_State* state) { CallBoolAction(action, state); };
            break;
        case ScriptActionReturnKind::String:
            function = [action](lua_State* state) { CallStringAction(action, state); };
            break;
        case ScriptActionReturnKind::Value:
            function = [action](lua_State* state) { CallValueAction(action, state); };
            break;
        case ScriptActionReturnKind::IdTable:
            function = [action](lua_State* state) { CallIdTableAction(action, state); };
            break;
        case ScriptActionReturnKind::Number:
            function = [action](lua_State* state) { CallNumberAction(action, state); };
            break;
        default:
            VEL_REPORT("false", nullptr, "Unknown return type");
            break;
        }
        sActionFunctions[i] = std::move(function);
        sGlobals.SetFunction(name.c_str(), LuaInterface.PushCClosure(&sActionFunctions[i], &InvokeActionFunction));
    }
}

void ScriptManager::RegisterEngineFunctions()
{
    if (!LuaInterface.IsValid())
        return;
    sGlobals.SetFunction("random", LuaInterface.PushCFunction(&EngineRandom));
    sGlobals.SetFunction("randomint", LuaInterface.PushCFunction(&EngineRandomInt));
    sGlobals.SetFunction("randomseed", LuaInterface.PushCFunction(&EngineRandomSeed));
    sGlobals.SetFunction("randomgaussian", LuaInterface.PushCFunction(&EngineRandomGaussian));
    LuaInterface.RunString(kMathRandomChunk, "chunk");
    sGlobals.SetFunction("utf8strlen", LuaInterface.PushCFunction(&EngineUtf8StrLen));
    sGlobals.SetFunction("Import", LuaInterface.PushCFunction(&EngineImport));
    sGlobals.SetFunction("debugprint", LuaInterface.PushCFunction(&EngineDebugPrint));
}

const char* ScriptManager::GetActionName(ScriptActionType action)
{
    return ScriptAction::GetName(action);
}

ScriptActionReturnKind ScriptManager::GetActionReturnKind(const ScriptActionType& action)
{
    return ScriptAction::GetReturnKind(action);
}

int ScriptManager::InvokeActionFunction(lua_State* state)
{
    const ActionFunction* slot = BoundSlotOf(state, sActionFunctions);
    if (slot == nullptr)
        return luaL_error(state, "script action closure does not point at its action");
    (*slot)(state);
    // A call without argument leaves nothing to hand back.
    if (lua_gettop(state) == 0)
        lua_pushnil(state);
    return 1;
}

int ScriptManager::InvokeTriggerFunction(lua_State* state)
{
    if (lua_isnoneornil(state, lua_upvalueindex(1)))
    {
        lua_pushinteger(state, -1);
        return 1;
    }
    const TriggerFunction* slot = BoundSlotOf(state, sTriggerFunctions);
    if (slot == nullptr)
        return luaL_error(state, "trigger closure does not point at its trigger");
    const int32_t reference = (*slot)(state);
    lua_pushinteger(state, reference);
    return 1;
}

int32_t ScriptManager::RegisterTriggerFromLua(Trigger trigger, lua_State* state)
{
    const ::vel::LuaInterface caller(state);
    LuaTable table = caller.ToTable(1);
    if (table.ref != 0)
        table.state = LuaInterface.GetState();
    VEL_CHECK(caller.Top() == 1, "l.Top() == 1", nullptr);
    return RegisterTriggerScript(trigger, table);
}

void ScriptManager::CallAction(ScriptActionType action, lua_State* state)
{
    const ::vel::LuaInterface caller(state);
    LuaTable table;
    const int top = OpenActionCall(caller, table, true);
    {
        ScriptActionArgs args(table, state);
        ScriptAction::Run(action, args);
    }
    CheckActionNoResult(caller, top);
}

void ScriptManager::CallBoolAction(ScriptActionType action, lua_State* state)
{
    const ::vel::LuaInterface caller(state);
    LuaTable table;
    const int top = OpenActionCall(caller, table, false);
    {
        ScriptActionArgs args(table, state);
        lua_pushboolean(state, ScriptAction::RunBool(action, args) ? 1 : 0);
    }
    CheckActionResultCount(caller, top);
}

void ScriptManager::CallStringAction(ScriptActionType action, lua_State* state)
{
    const ::vel::LuaInterface caller(state);
    LuaTable table;
    const int top = OpenActionCall(caller, table, true);
    {
        ScriptActionArgs args(table, state);
        const std::string result = ScriptAction::RunString(action, args);
        lua_pushstring(state, result.c_str());
    }
    CheckActionResultCount(caller, top);
}

void ScriptManager::CallValueAction(ScriptActionType action, lua_State* state)
{
    const ::vel::LuaInterface caller(state);
    LuaTable table;
    const int top = OpenActionCall(caller, table, true);
    bool pushedNothing = false;
    {
        ScriptActionArgs args(table, state);
        const Value result = ScriptAction::RunValue(action, args);
        pushedNothing = result.GetType() == TypeId::None;
        PushActionValue(state, result);
    }
    if (pushedNothing)
        CheckActionNoResult(caller, top);
    else
        CheckActionResultCount(caller, top);
}

void ScriptManager::CallIdTableAction(ScriptActionType action, lua_State* state)
{
    const ::vel::LuaInterface caller(state);
    LuaTable table;
    const int top = OpenActionCall(caller, table, true);
    {
        ScriptActionArgs args(table, state);
        LuaTable result = ScriptAction::RunIdTable(action, args);
        PushActionIdTable(state, result);
    }
    CheckActionResultCount(caller, top);
}

void ScriptManager::CallNumberAction(ScriptActionType action, lua_State* state)
{
    const ::vel::LuaInterface caller(state);
    LuaTable table;
    const int top = OpenActionCall(caller, table, true);
    {
        ScriptActionArgs args(table, state);
        lua_pushnumber(state, static_cast<double>(ScriptAction::RunNumber(action, args)));
    }
    CheckActionResultCount(caller, top);
}

}  // namespace vel
