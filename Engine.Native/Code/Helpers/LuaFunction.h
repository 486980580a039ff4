#pragma once
// LuaFunction: an owned reference to a Lua function in its state's registry (see LuaReference.h
// for copying, moving, release and lifetime).
#include "Code/Helpers/LuaReference.h"

#include <string>

namespace vel
{

class LuaFunction : public LuaReference
{
public:
    LuaFunction() = default;
    // Takes the value on top of the stack (popping it); a null state gives an empty reference.
    explicit LuaFunction(lua_State* luaState) : LuaReference(luaState) {}

    bool operator==(const LuaFunction& other) const { return IsSameReference(other); }
    // "function" for a non-empty reference, else "invalid function".
    std::string ToString() const;
};

}  // namespace vel
