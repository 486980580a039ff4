#include "Code/Helpers/LuaTable.h"

#include "Code/Debug/Assert.h"

#include <lauxlib.h>
#include <lua.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vel
{
namespace
{

// The checks' report texts, as the Lua macros spell them.
constexpr const char* kTableOnTop = "(lua_type(state, (-1)) == 5)";
constexpr const char* kStackRestored = "top == lua_gettop(state)";

bool IsInt32Number(lua_Number value)
{
    return value >= -2147483648.0 && value <= 2147483647.0 && std::trunc(value) == value;
}

}  // namespace

std::string LuaKey::toString() const
{
    if (type == LuaKeyStr)
        return strVal ? strVal : "";
    return std::to_string(intVal);
}

LuaKey LuaTable::Next(LuaKey previous) const
{
    if (!IsValid())
        return {};
    const int top = lua_gettop(state);
    PushValue();
    const bool isTable = lua_type(state, -1) == LUA_TTABLE;
    VEL_CHECK(isTable, kTableOnTop, nullptr);
    // lua_next on anything but a table would corrupt the state, so a failed check ends the walk.
    if (!isTable || (previous.type != LuaKeyInt && previous.type != LuaKeyStr && previous.type != LuaKeyNone))
    {
        if (isTable)
            VEL_ASSERT_FAIL_MSG("unknown LuaKey type %d", static_cast<int>(previous.type));
        lua_settop(state, top);
        return {};
    }
    if (previous.type == LuaKeyInt)
        lua_pushinteger(state, previous.intVal);
    else if (previous.type == LuaKeyStr)
        lua_pushstring(state, previous.strVal);
    else
        lua_pushnil(state);

    LuaKey key;
    while (lua_next(state, -2) != 0)
    {
        const int keyType = lua_type(state, -2);
        if (keyType == LUA_TNUMBER)
        {
            const lua_Number number = lua_tonumberx(state, -2, nullptr);
            if (!IsInt32Number(number))
            {
                lua_pop(state, 1);  // keep the key and step over it
                continue;
            }
            key.type = LuaKeyInt;
            key.intVal = static_cast<int32_t>(number);
        }
        else if (keyType == LUA_TSTRING)
        {
            key.type = LuaKeyStr;
            key.strVal = lua_tolstring(state, -2, nullptr);
        }
        break;
    }
    lua_settop(state, top);
    VEL_CHECK(top == lua_gettop(state), kStackRestored, nullptr);
    return key;
}

namespace
{

void AppendTableText(const LuaTable& table, std::string& text, std::vector<const void*>& path);

void AppendFieldText(const LuaTable& table, const LuaKey& key, std::string& text, std::vector<const void*>& path)
{
    lua_State* state = table.state;
    const int top = lua_gettop(state);
    lua_rawgeti(state, LUA_REGISTRYINDEX, table.ref);
    if (key.type == LuaKeyInt)
        lua_pushinteger(state, key.intVal);
    else
        lua_pushstring(state, key.strVal);
    lua_rawget(state, -2);
    lua_remove(state, -2);  // the stack does not grow with the nesting depth
    switch (lua_type(state, -1))
    {
        case LUA_TTABLE:
        {
            const void* nestedTable = lua_topointer(state, -1);
            if (path.size() >= static_cast<size_t>(LuaTable::kMaxTextDepth) ||
                std::find(path.begin(), path.end(), nestedTable) != path.end())
            {
                text += "{ ... }";
                break;
            }
            const LuaTable nested(state);
            path.push_back(nestedTable);
            AppendTableText(nested, text, path);
            path.pop_back();
            break;
        }
        case LUA_TFUNCTION:
            text += "function";
            break;
        case LUA_TNUMBER:
        case LUA_TSTRING:
        {
            size_t length = 0;
            const char* chars = lua_tolstring(state, -1, &length);
            text.append(chars, length);
            break;
        }
        default:
            break;
    }
    lua_settop(state, top);
    VEL_CHECK(top == lua_gettop(state), kStackRestored, nullptr);
}

void AppendTableText(const LuaTable& table, std::string& text, std::vector<const void*>& path)
{
    text += "{ ";
    int count = 0;
    for (LuaKey key = table.Next(LuaKey()); key.IsSet(); key = table.Next(key))
    {
        if (count == LuaTable::kMaxTextEntries)
        {
            text += ", ... [truncated]";
            break;
        }
        if (count > 0)
            text += ", ";
        text += key.toString();
        text += " = ";
        AppendFieldText(table, key, text, path);
        ++count;
    }
    text += " }";
}

}  // namespace

std::string LuaTable::ToString() const
{
    if (!IsValid())
        return "invalid table";
    PushValue();
    std::vector<const void*> path{lua_topointer(state, -1)};
    lua_pop(state, 1);
    std::string text;
    AppendTableText(*this, text, path);
    return text;
}

bool LuaTable::TryGetTable(const char* name, LuaTable& table) const
{
    if (!IsValid())
        return false;
    const int top = lua_gettop(state);
    PushValue();
    const bool isTable = lua_type(state, -1) == LUA_TTABLE;
    VEL_CHECK(isTable, kTableOnTop, nullptr);
    bool found = false;
    if (isTable)
    {
        lua_pushstring(state, name);
        lua_rawget(state, -2);
        found = lua_type(state, -1) == LUA_TTABLE;
        if (found)
            table = LuaTable(state);
    }
    lua_settop(state, top);
    VEL_CHECK(top == lua_gettop(state), kStackRestored, nullptr);
    return found;
}

void LuaTable::SetBool(const char* name, bool value) const
{
    if (!IsValid())
        return;
    const int top = lua_gettop(state);
    PushValue();
    const bool isTable = lua_type(state, -1) == LUA_TTABLE;
    VEL_CHECK(isTable, kTableOnTop, nullptr);
    if (isTable)
    {
        lua_pushstring(state, name);
        lua_pushboolean(state, value ? 1 : 0);
        lua_rawset(state, -3);
    }
    lua_settop(state, top);
    VEL_CHECK(top == lua_gettop(state), kStackRestored, nullptr);
}

}  // namespace vel
