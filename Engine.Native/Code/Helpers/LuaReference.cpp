#include "Code/Helpers/LuaReference.h"

#include <lauxlib.h>
#include <lua.h>

#include <utility>

namespace vel
{
namespace
{

int32_t TakeReferenceToCopyOf(const LuaReference& source)
{
    lua_rawgeti(source.state, LUA_REGISTRYINDEX, source.ref);
    return luaL_ref(source.state, LUA_REGISTRYINDEX);
}

}  // namespace

LuaReference::LuaReference(lua_State* luaState)
{
    if (luaState == nullptr)
        return;
    state = luaState;
    ref = luaL_ref(luaState, LUA_REGISTRYINDEX);
}

LuaReference::LuaReference(const LuaReference& other)
{
    if (!other.IsValid())
        return;
    ref = TakeReferenceToCopyOf(other);
    state = other.state;
}

LuaReference::LuaReference(LuaReference&& other) noexcept
    : state(std::exchange(other.state, nullptr)), ref(std::exchange(other.ref, 0))
{
}

LuaReference& LuaReference::operator=(const LuaReference& other)
{
    if (this == &other)
        return *this;
    // The copy is taken before the old number is released, so that the registry never hands the
    // released number out while the source still needs it.
    lua_State* newState = nullptr;
    int32_t newRef = 0;
    if (other.IsValid())
    {
        newRef = TakeReferenceToCopyOf(other);
        newState = other.state;
    }
    Release();
    state = newState;
    ref = newRef;
    return *this;
}

LuaReference& LuaReference::operator=(LuaReference&& other) noexcept
{
    if (this == &other)
        return *this;
    Release();
    state = std::exchange(other.state, nullptr);
    ref = std::exchange(other.ref, 0);
    return *this;
}

LuaReference::~LuaReference()
{
    Release();
}

void LuaReference::Release()
{
    if (IsValid())
        luaL_unref(state, LUA_REGISTRYINDEX, ref);
    state = nullptr;
    ref = 0;
}

bool LuaReference::IsSameReference(const LuaReference& other) const
{
    return IsValid() && other.IsValid() && state == other.state && ref == other.ref;
}

void LuaReference::PushValue() const
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, ref);
}

}  // namespace vel
