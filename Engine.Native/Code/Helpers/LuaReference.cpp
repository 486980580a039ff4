/*
 * Keeps Lua values alive by storing them in the registry under a number that belongs to one
 * reference object. Construction and TakeCopyOf take a number and count it in LuaStates, moves
 * hand it over, and Release gives it back. Copying and releasing test that the state is open
 * before they use its pointer, which dangles once the state has closed.
 */
#include "Code/Helpers/LuaReference.h"

#include <lauxlib.h>
#include <lua.h>

#include <utility>

namespace vel
{
namespace
{

// The main thread of the state `thread` belongs to: a reference keeps it rather than a coroutine.
lua_State* MainThreadOf(lua_State* thread)
{
    lua_rawgeti(thread, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* main = lua_tothread(thread, -1);
    lua_pop(thread, 1);
    return main != nullptr ? main : thread;
}

}  // namespace

LuaReference::LuaReference(lua_State* luaState)
{
    if (luaState == nullptr)
        return;
    stateId = LuaStates::IdOf(luaState);
    state = luaState;
    // A coroutine is not registered itself, so it comes back untracked here and its main thread is
    // looked up instead.
    if (stateId == LuaStates::kUntracked)
    {
        state = MainThreadOf(luaState);
        stateId = LuaStates::IdOf(state);
    }
    // The value lies on the stack of the caller's thread, so luaL_ref must pop it there and not on
    // the main thread.
    ref = luaL_ref(luaState, LUA_REGISTRYINDEX);
    LuaStates::CountTaken(stateId);
}

void LuaReference::TakeCopyOf(const LuaReference& source)
{
    if (source.ref == 0 || source.state == nullptr)
        return;
    if (!LuaStates::IsOpen(source.stateId))
    {
        LuaStates::ReportClosedStateUse(source.stateId, source.ref, "copied");
        return;
    }
    lua_rawgeti(source.state, LUA_REGISTRYINDEX, source.ref);
    ref = luaL_ref(source.state, LUA_REGISTRYINDEX);
    state = source.state;
    stateId = source.stateId;
    LuaStates::CountTaken(stateId);
}

LuaReference::LuaReference(const LuaReference& other)
{
    TakeCopyOf(other);
}

LuaReference::LuaReference(LuaReference&& other) noexcept
    : state(std::exchange(other.state, nullptr)),
      ref(std::exchange(other.ref, 0)),
      stateId(std::exchange(other.stateId, LuaStates::kUntracked))
{
}

LuaReference& LuaReference::operator=(const LuaReference& other)
{
    if (this == &other)
        return *this;
    // The copy is taken before the old number is released, so that the registry never hands the
    // released number out while the source still needs it.
    LuaReference copy;
    copy.TakeCopyOf(other);
    Release();
    state = std::exchange(copy.state, nullptr);
    ref = std::exchange(copy.ref, 0);
    stateId = std::exchange(copy.stateId, LuaStates::kUntracked);
    return *this;
}

LuaReference& LuaReference::operator=(LuaReference&& other) noexcept
{
    // Without this test a self-move would release the number it is meant to keep.
    if (this == &other)
        return *this;
    Release();
    state = std::exchange(other.state, nullptr);
    ref = std::exchange(other.ref, 0);
    stateId = std::exchange(other.stateId, LuaStates::kUntracked);
    return *this;
}

LuaReference::~LuaReference()
{
    Release();
}

void LuaReference::Release()
{
    if (state != nullptr && ref != 0)
    {
        if (LuaStates::IsOpen(stateId))
        {
            // The count drops only while the state is open; after closing, the slot may already
            // serve another state.
            luaL_unref(state, LUA_REGISTRYINDEX, ref);
            LuaStates::CountReleased(stateId);
        }
        else
        {
            LuaStates::ReportClosedStateUse(stateId, ref, "released");
        }
    }
    state = nullptr;
    ref = 0;
    stateId = LuaStates::kUntracked;
}

bool LuaReference::IsSameReference(const LuaReference& other) const
{
    return IsValid() && other.IsValid() && state == other.state && ref == other.ref;
}

void LuaReference::PushValue() const
{
    // The state is not tested here, so IsValid has to hold before the call.
    lua_rawgeti(state, LUA_REGISTRYINDEX, ref);
}

}  // namespace vel
