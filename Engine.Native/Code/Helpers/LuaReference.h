#pragma once
// LuaReference: the shared owner semantics of LuaTable and LuaFunction, a value held in a Lua
// state's registry as {state, registry number}. A reference is empty when its state is null or its
// number is 0. Copying takes a new registry reference to the same Lua value, moving transfers the
// number and empties the source, destruction releases the number.
//
// Lifetime: a reference is valid only while its state lives and must be released before the state
// is closed or reset; nothing here checks whether the state is still alive. References are used
// only on the thread that currently owns the state.
#include <cstdint>

struct lua_State;

namespace vel
{

class LuaReference
{
public:
    lua_State* state = nullptr;
    int32_t ref = 0;

    // A state and a non-zero number; no Lua access.
    bool IsValid() const { return state != nullptr && ref != 0; }
    // Releases a non-empty reference and makes it empty.
    void Release();

protected:
    LuaReference() = default;
    // Takes the value on top of the stack into the registry (popping it); a null state gives an
    // empty reference and touches nothing.
    explicit LuaReference(lua_State* luaState);
    LuaReference(const LuaReference& other);
    LuaReference(LuaReference&& other) noexcept;
    LuaReference& operator=(const LuaReference& other);
    LuaReference& operator=(LuaReference&& other) noexcept;
    ~LuaReference();

    // Both non-empty, the same state and the same number: two references taken separately to one
    // value are not the same reference.
    bool IsSameReference(const LuaReference& other) const;
    // Pushes the referenced value; the reference must be non-empty.
    void PushValue() const;
};

}  // namespace vel
