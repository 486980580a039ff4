#pragma once
// The engine's handle on one Lua 5.2 state. Present so far: owning a state (created with the
// standard libraries, closed on Close, Reset or destruction) and reaching its globals. Running
// chunks, protected calls and the script error report come with the script host. A state is used
// only on the thread that owns it.
#include "Code/Helpers/LuaTable.h"

struct lua_State;

namespace vel
{

class LuaInterface
{
public:
    // Holds no state.
    LuaInterface() = default;
    ~LuaInterface() { Close(); }
    LuaInterface(const LuaInterface&) = delete;
    LuaInterface& operator=(const LuaInterface&) = delete;

    // Holds a state.
    bool IsValid() const { return mState != nullptr; }
    // Closes the current state and creates a fresh one with the standard libraries opened.
    void Reset();
    // Closes the state; every reference into it must have been released before.
    void Close();
    lua_State* GetState() const { return mState; }

    // The globals table; an empty reference without a state.
    LuaTable GetGlobals() const;
    // A new empty table stored as the global `name`; an empty reference without a state.
    LuaTable CreateGlobalTable(const char* name) const;

private:
    lua_State* mState = nullptr;
};

}  // namespace vel
