// Stand-in of the "utf8" library until it is built: its table holds no function. Opening it
// reports through sLuaUtf8CallRecorder as "OpenLuaUtf8Library".
#include "ThirdParty/LuaUtf8/LuaUtf8.h"

#include <lua.h>

namespace vel
{

LeastFormCallRecorder sLuaUtf8CallRecorder;

int OpenLuaUtf8Library(lua_State* state)
{
    ReportLeastFormCall(sLuaUtf8CallRecorder, "The utf8 script library", "OpenLuaUtf8Library");
    lua_newtable(state);
    return 1;
}

}  // namespace vel
