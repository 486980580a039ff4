#pragma once
// The script library "luabins": the Lua value serialiser of the saved script state, opened into
// every script state as the global "luabins". The serialiser is not built; until it is, the
// library's functions are stand-ins (LuabinsLeastForm.cpp).
#include "Code/Debug/LeastForm.h"

struct lua_State;

namespace vel
{

// The open function (a lua_CFunction): pushes the library table ("save", "load", "_VERSION",
// "_DESCRIPTION") and returns 1.
int OpenLuabinsLibrary(lua_State* state);
// The library's "save": all its arguments as one byte string; nil and a message on failure.
int LuabinsLuaSave(lua_State* state);
// The library's "load": true and the values of one byte string; nil and a message on failure.
int LuabinsLuaLoad(lua_State* state);

// Sees the calls of the stand-ins (see Debug/LeastForm.h).
extern LeastFormCallRecorder sLuabinsCallRecorder;

}  // namespace vel
