/*
 * Takes the place of the script side's dispatch function and records what is dispatched. The
 * constructor resets the Lua state, installs RecordDispatch and registers one handler per trigger;
 * each dispatch then becomes a TriggerCall in the list and a line of text for the sink. Lua calls
 * a plain function, so the recorder is found through a process-wide pointer, which allows one
 * recorder at a time. A lock guards the list, and readers get a copy of it.
 */
#include "Support/TriggerRecorder.h"

#include "Code/Script/ScriptManager.h"
#include "Code/Things/Thing.h"
#include "Code/World/World.h"

#include <lua.h>

#include <cstdio>
#include <utility>

namespace vel::test
{

namespace
{

TriggerRecorder* sActiveTriggerRecorder = nullptr;

std::string ValueText(lua_State* state, int index)
{
    switch (lua_type(state, index))
    {
    case LUA_TNUMBER:
    {
        char text[64];
        // %g keeps six significant digits: 5 gives "5", 0.5 gives "0.5" and 1234567 gives
        // "1.23457e+06".
        std::snprintf(text, sizeof(text), "%g", lua_tonumber(state, index));
        return text;
    }
    case LUA_TSTRING:
        return lua_tostring(state, index);
    case LUA_TBOOLEAN:
        return lua_toboolean(state, index) != 0 ? "true" : "false";
    case LUA_TTABLE:
        return "table";
    case LUA_TFUNCTION:
        return "function";
    default:
        return lua_typename(state, lua_type(state, index));
    }
}

}  // namespace

std::string TriggerCall::Text() const
{
    // A trigger "OnHit" with the field Id = 5 reads "OnHit Id=5".
    std::string text = mTrigger;
    for (const auto& [name, value] : mFields)
        text += " " + name + "=" + value;
    return text;
}

std::string TriggerCall::Field(const std::string& name) const
{
    const auto found = mFields.find(name);
    return found != mFields.end() ? found->second : std::string();
}

TriggerRecorder::TriggerRecorder(std::initializer_list<Trigger> triggers, std::function<void(const std::string&)> sink)
    : mSink(std::move(sink))
{
    sActiveTriggerRecorder = this;
    const LuaInterface& lua = ScriptManager::LuaInterface;
    // The reset comes first because the globals and functions taken below belong to the state it
    // leaves.
    ScriptManager::LuaInterface.Reset();
    ScriptManager::sGlobals = lua.GetGlobals();
    ScriptManager::sDispatchFunction = lua.PushCFunction(&RecordDispatch);
    for (const Trigger trigger : triggers)
    {
        // The handler's upvalue names its trigger, which "dispatch" is not told.
        const LuaFunction handler =
            lua.PushCClosure(const_cast<char*>(Script::GetTriggerName(trigger)), &RecordDispatch);
        const LuaTable registration = lua.NewTable();
        registration.SetFunction(1, handler);
        ScriptManager::RegisterTriggerScript(trigger, registration);
    }
}

// The world's things go before the state, as at the game's exit: their script tables and the
// events their removal raises are references into it.
TriggerRecorder::~TriggerRecorder()
{
    if (World* world = World::Instance())
        world->Clear(true);
    ScriptManager::ClearState();
    ScriptManager::LuaInterface.Close();
    // Cleared last, so that a dispatch raised while the world is cleared still finds the recorder.
    sActiveTriggerRecorder = nullptr;
}

void TriggerRecorder::SetSink(std::function<void(const std::string&)> sink)
{
    mSink = std::move(sink);
}

int TriggerRecorder::RecordDispatch(lua_State* state)
{
    // Called as "dispatch( handler, args )": the handler's upvalue is the trigger's name.
    if (sActiveTriggerRecorder == nullptr || lua_getupvalue(state, 1, 1) == nullptr)
        return 0;
    TriggerCall call;
    call.mTrigger = static_cast<const char*>(lua_touserdata(state, -1));
    call.mThread = std::this_thread::get_id();
    // Drops the upvalue, leaving only the call's arguments on the stack.
    lua_pop(state, 1);
    if (lua_type(state, 2) == LUA_TTABLE)
    {
        // A nil key starts the walk; fields whose key is neither a string nor a number are passed
        // over.
        lua_pushnil(state);
        while (lua_next(state, 2) != 0)
        {
            if (lua_type(state, -2) == LUA_TSTRING || lua_type(state, -2) == LUA_TNUMBER)
            {
                // lua_tostring turns a number into a string in place, which would confuse
                // lua_next, so a copy of the key is converted.
                lua_pushvalue(state, -2);
                const std::string key = lua_tostring(state, -1);
                lua_pop(state, 1);
                call.mFields[key] = ValueText(state, -1);
            }
            // Pops the value and leaves the key, from which lua_next goes on.
            lua_pop(state, 1);
        }
    }
    TriggerRecorder& recorder = *sActiveTriggerRecorder;
    {
        const std::lock_guard<std::mutex> lock(recorder.mLock);
        recorder.mCalls.push_back(call);
    }
    // The lock is already released here, so a sink may call Calls or Clear without a deadlock.
    if (recorder.mSink)
        recorder.mSink(call.Text());
    return 0;
}

std::vector<TriggerCall> TriggerRecorder::Calls() const
{
    const std::lock_guard<std::mutex> lock(mLock);
    return mCalls;
}

std::vector<std::string> TriggerRecorder::Texts() const
{
    std::vector<std::string> texts;
    for (const TriggerCall& call : Calls())
        texts.push_back(call.Text());
    return texts;
}

void TriggerRecorder::Clear()
{
    const std::lock_guard<std::mutex> lock(mLock);
    mCalls.clear();
}

void TriggerRecorder::AttachTable(Thing& thing) const
{
    // The table belongs to the recorder's Lua state, which the destructor closes.
    thing.mScriptTable = ScriptManager::LuaInterface.NewTable();
}

}  // namespace vel::test
