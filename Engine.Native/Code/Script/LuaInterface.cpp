#include "Code/Script/LuaInterface.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

namespace vel
{

void LuaInterface::Reset()
{
    Close();
    mState = luaL_newstate();
    if (mState != nullptr)
        luaL_openlibs(mState);
}

void LuaInterface::Close()
{
    if (mState == nullptr)
        return;
    lua_close(mState);
    mState = nullptr;
}

LuaTable LuaInterface::GetGlobals() const
{
    if (mState == nullptr)
        return LuaTable();
    lua_rawgeti(mState, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    return LuaTable(mState);
}

LuaTable LuaInterface::CreateGlobalTable(const char* name) const
{
    if (mState == nullptr)
        return LuaTable();
    lua_newtable(mState);
    lua_pushvalue(mState, -1);
    lua_setglobal(mState, name);
    return LuaTable(mState);
}

}  // namespace vel
