/*
 * Turns the results of script actions into values on a Lua stack. Both public functions fetch
 * tables through one helper that looks a reference up in the Lua registry and pushes nil for
 * reference 0. They differ in ownership: the id-table function also releases the reference it was
 * given.
 */
#include "Code/Script/ScriptActionResults.h"

#include "Code/Debug/Assert.h"
#include "Code/Helpers/LuaTable.h"
#include "Code/Helpers/Value.h"

#include <lua.h>

namespace vel
{

namespace
{

// The registry value of a reference, or nil for an empty one (registry slot 0 is Lua's own).
void PushActionRegistryValue(lua_State* state, int32_t reference)
{
    if (reference != 0)
        lua_rawgeti(state, LUA_REGISTRYINDEX, reference);
    else
        lua_pushnil(state);
}

}  // namespace

void PushActionValue(lua_State* state, const Value& value)
{
    switch (value.GetType())
    {
    case TypeId::None:
        // Nothing is pushed here, while the other cases push one value, so a caller has to count
        // its results by the type.
        break;
    case TypeId::Bool:
        lua_pushboolean(state, value.ToBool() ? 1 : 0);
        break;
    case TypeId::Int32:
        lua_pushinteger(state, value.ToInt32());
        break;
    case TypeId::Int64:
        lua_pushinteger(state, static_cast<lua_Integer>(value.ToInt64()));
        break;
    case TypeId::Float:
        lua_pushnumber(state, static_cast<double>(value.ToFloat()));
        break;
    case TypeId::Double:
        lua_pushnumber(state, value.ToDouble());
        break;
    case TypeId::CString:
    case TypeId::String:
    case TypeId::StringId:
        // Lua makes its own copy of the text, so the value need not outlive the call.
        lua_pushstring(state, value.ToCString());
        break;
    case TypeId::LuaTable:
    {
        const LuaTable table = value.ToLuaTable();
        PushActionRegistryValue(state, table.ref);
        break;
    }
    default:
        VEL_REPORT("false", nullptr, "Type Unknown");
        lua_pushnil(state);
        break;
    }
}

void PushActionIdTable(lua_State* state, LuaTable& table)
{
    // The push has to come before the release: once on the stack, the table stays alive without
    // its registry entry.
    PushActionRegistryValue(state, table.ref);
    table.Release();
}

}  // namespace vel
