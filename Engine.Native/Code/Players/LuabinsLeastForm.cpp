// Stand-ins of the serialiser until it is built: the library table carries its version texts, and
// "save" and "load" serialise nothing: each returns nil. Opening the library and each call report
// through sLuabinsCallRecorder as "OpenLuabinsLibrary", "save <argument count>" or "load".
#include "Code/Players/Luabins.h"

#include <lua.h>

#include <string>

namespace vel
{

LeastFormCallRecorder sLuabinsCallRecorder;

namespace
{
constexpr const char* kLuabinsOwner = "The script-state serialiser";
}

int OpenLuabinsLibrary(lua_State* state)
{
    ReportLeastFormCall(sLuabinsCallRecorder, kLuabinsOwner, "OpenLuabinsLibrary");
    lua_createtable(state, 0, 2);
    lua_pushcfunction(state, &LuabinsLuaSave);
    lua_setfield(state, -2, "save");
    lua_pushcfunction(state, &LuabinsLuaLoad);
    lua_setfield(state, -2, "load");
    lua_pushstring(state, "Luabins 0.3");
    lua_setfield(state, -2, "_VERSION");
    lua_pushstring(state, "Trivial Lua Binary Serialization Library");
    lua_setfield(state, -2, "_DESCRIPTION");
    return 1;
}

int LuabinsLuaSave(lua_State* state)
{
    ReportLeastFormCall(sLuabinsCallRecorder, kLuabinsOwner, "save " + std::to_string(lua_gettop(state)));
    lua_pushnil(state);
    return 1;
}

int LuabinsLuaLoad(lua_State* state)
{
    ReportLeastFormCall(sLuabinsCallRecorder, kLuabinsOwner, "load");
    lua_pushnil(state);
    return 1;
}

}  // namespace vel
