#pragma once
// A bare Lua state for tests that need no engine libraries, registered with LuaStates as the
// engine's own states are, so that a reference outliving it is caught in tests too.
#include "Code/Helpers/LuaStates.h"

#include <lauxlib.h>
#include <lua.h>

namespace vel::test
{

inline lua_State* OpenLuaTestState()
{
    lua_State* state = luaL_newstate();
    LuaStates::Opened(state);
    return state;
}

// Closes and forgets the state; a null state is left alone.
inline void CloseLuaTestState(lua_State*& state)
{
    if (state == nullptr)
        return;
    LuaStates::Closing(state, "A test's Lua state");
    lua_close(state);
    state = nullptr;
}

}  // namespace vel::test
