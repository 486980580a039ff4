// Stand-ins of the action bodies of one family: id-table queries.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

LuaTable ScriptAction::GetIds(ScriptActionArgs&)
{
    ReportScriptActionBody("GetIds");
    return LuaTable();
}

LuaTable ScriptAction::GetClosestIds(ScriptActionArgs&)
{
    ReportScriptActionBody("GetClosestIds");
    return LuaTable();
}

LuaTable ScriptAction::GetIntersectingIds(ScriptActionArgs&)
{
    ReportScriptActionBody("GetIntersectingIds");
    return LuaTable();
}

LuaTable ScriptAction::GetIdsWithSubGroups(ScriptActionArgs&)
{
    ReportScriptActionBody("GetIdsWithSubGroups");
    return LuaTable();
}

LuaTable ScriptAction::GetGroupWithSubGroups(ScriptActionArgs&)
{
    ReportScriptActionBody("GetGroupWithSubGroups");
    return LuaTable();
}

LuaTable ScriptAction::GetAttachedIds(ScriptActionArgs&)
{
    ReportScriptActionBody("GetAttachedIds");
    return LuaTable();
}

LuaTable ScriptAction::GetIdsByType(ScriptActionArgs&)
{
    ReportScriptActionBody("GetIdsByType");
    return LuaTable();
}

LuaTable ScriptAction::GetInactiveIds(ScriptActionArgs&)
{
    ReportScriptActionBody("GetInactiveIds");
    return LuaTable();
}

LuaTable ScriptAction::GetInactiveIdsByType(ScriptActionArgs&)
{
    ReportScriptActionBody("GetInactiveIdsByType");
    return LuaTable();
}

LuaTable ScriptAction::GetMapThings(ScriptActionArgs&)
{
    ReportScriptActionBody("GetMapThings");
    return LuaTable();
}

LuaTable ScriptAction::GetMapThingsByType(ScriptActionArgs&)
{
    ReportScriptActionBody("GetMapThingsByType");
    return LuaTable();
}

}  // namespace vel
