// Stand-ins of the action bodies of one family: location, angle and sight queries.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

LuaTable ScriptAction::GetCursorWorldLocation(ScriptActionArgs&)
{
    ReportScriptActionBody("GetCursorWorldLocation");
    return LuaTable();
}

int32_t ScriptAction::GetAutoLockId(ScriptActionArgs&)
{
    ReportScriptActionBody("GetAutoLockId");
    return 0;
}

float ScriptAction::GetCameraZoom(ScriptActionArgs&)
{
    ReportScriptActionBody("GetCameraZoom");
    return 0.0f;
}

LuaTable ScriptAction::GetLocation(ScriptActionArgs&)
{
    ReportScriptActionBody("GetLocation");
    return LuaTable();
}

float ScriptAction::GetZLocation(ScriptActionArgs&)
{
    ReportScriptActionBody("GetZLocation");
    return 0.0f;
}

float ScriptAction::GetVelocity(ScriptActionArgs&)
{
    ReportScriptActionBody("GetVelocity");
    return 0.0f;
}

float ScriptAction::GetAngle(ScriptActionArgs&)
{
    ReportScriptActionBody("GetAngle");
    return 0.0f;
}

float ScriptAction::GetAngleBetween(ScriptActionArgs&)
{
    ReportScriptActionBody("GetAngleBetween");
    return 0.0f;
}

bool ScriptAction::HasLineOfSight(ScriptActionArgs&)
{
    ReportScriptActionBody("HasLineOfSight");
    return false;
}

}  // namespace vel
