#pragma once
// The script library "utf8": UTF-8 string functions for scripts, opened into every script state
// as the global "utf8". The library is not built; until it is, its table is empty
// (LuaUtf8LeastForm.cpp).
#include "Code/Debug/LeastForm.h"

struct lua_State;

namespace vel
{

// The open function (a lua_CFunction): pushes the library table and returns 1.
int OpenLuaUtf8Library(lua_State* state);

// Sees the calls of the stand-in (see Debug/LeastForm.h).
extern LeastFormCallRecorder sLuaUtf8CallRecorder;

}  // namespace vel
