#pragma once
// ScriptActionArgs: the argument table of one script action call, with readers by field name. The
// arguments hold their own registry reference to the call's table (copies refer to the same table)
// and the Lua thread that called, which they do not keep alive. The table readers are not built;
// until they are, they are stand-ins (ScriptActionArgsLeastForm.cpp).
#include "Code/Debug/LeastForm.h"
#include "Code/Helpers/HashGuid.h"
#include "Code/Helpers/LuaTable.h"

struct lua_State;

namespace vel
{

class ScriptActionArgs
{
public:
    ScriptActionArgs() = default;
    // A new reference to `table`; `callingState` is the thread that called the action.
    ScriptActionArgs(const LuaTable& table, lua_State* callingState);
    // Arguments read from a table alone, with no calling thread.
    explicit ScriptActionArgs(const LuaTable& table);

    // True while the arguments hold a table.
    bool IsValid() const;
    float GetFloat(HashGuid key, float defaultValue) const;
    const char* GetString(HashGuid key, const char* defaultValue) const;

    LuaTable mTable;
    lua_State* mCallingState = nullptr;

    // Sees the calls of the stand-ins (see Debug/LeastForm.h).
    static LeastFormCallRecorder sCallRecorder;
};

}  // namespace vel
