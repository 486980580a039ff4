#pragma once
// LuaReference: the shared owner semantics of LuaTable and LuaFunction, a value held in a Lua
// state's registry as {state, registry number}. A reference is empty when its state is null or its
// number is 0. Copying takes a new registry reference to the same Lua value, moving transfers the
// number and empties the source, destruction releases the number.
//
// A reference holds the main thread of its state (coroutines share its registry, and a coroutine
// may be collected while the reference lives) and the state's id in LuaStates. Once that state has
// closed, the reference reads as empty: releasing, copying or reading it touches nothing, and the
// first such use of each closed state is reported (LuaStates::ReportClosedStateUse). References are
// still meant to be released before their state closes; the check keeps a wrong tear-down order
// from writing into freed memory. References are used only on the thread that currently owns the
// state.
#include "Code/Helpers/LuaStates.h"

#include <cstdint>

struct lua_State;

namespace vel
{

class LuaReference
{
public:
    lua_State* state = nullptr;
    int32_t ref = 0;
    // The state's registration (LuaStates); kUntracked for a state opened outside the registry.
    LuaStateId stateId = LuaStates::kUntracked;

    // A state that is still open and a non-zero number; no Lua access.
    bool IsValid() const { return state != nullptr && ref != 0 && LuaStates::IsOpen(stateId); }
    // Releases a non-empty reference and makes it empty; a reference whose state has closed is
    // reported and dropped without touching the state.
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

private:
    // Takes a new registry number for the source's value into this empty reference; a source
    // whose state has closed is reported and leaves this one empty.
    void TakeCopyOf(const LuaReference& source);
};

}  // namespace vel
