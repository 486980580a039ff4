#include "Code/Script/ScriptActionArgs.h"

namespace vel
{

ScriptActionArgs::ScriptActionArgs(const LuaTable& table, lua_State* callingState)
    : mTable(table),
      mCallingState(callingState)
{
}

ScriptActionArgs::ScriptActionArgs(const LuaTable& table) : mTable(table)
{
}

bool ScriptActionArgs::IsValid() const
{
    return mTable.IsValid();
}

}  // namespace vel
