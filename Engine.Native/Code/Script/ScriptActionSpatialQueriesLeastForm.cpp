// Stand-ins of the action bodies of one family: spatial target queries.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

int32_t ScriptAction::NumAlive(ScriptActionArgs&)
{
    ReportScriptActionBody("NumAlive");
    return 0;
}

int32_t ScriptAction::GetClosest(ScriptActionArgs&)
{
    ReportScriptActionBody("GetClosest");
    return 0;
}

int32_t ScriptAction::GetFarthest(ScriptActionArgs&)
{
    ReportScriptActionBody("GetFarthest");
    return 0;
}

int32_t ScriptAction::GetClosestInactiveId(ScriptActionArgs&)
{
    ReportScriptActionBody("GetClosestInactiveId");
    return 0;
}

float ScriptAction::GetDistance(ScriptActionArgs&)
{
    ReportScriptActionBody("GetDistance");
    return 0.0f;
}

bool ScriptAction::IsWithinDistance(ScriptActionArgs&)
{
    ReportScriptActionBody("IsWithinDistance");
    return false;
}

bool ScriptAction::IsHeadedToward(ScriptActionArgs&)
{
    ReportScriptActionBody("IsHeadedToward");
    return false;
}

int32_t ScriptAction::GetClosestUnitOfType(ScriptActionArgs&)
{
    ReportScriptActionBody("GetClosestUnitOfType");
    return 0;
}

LuaTable ScriptAction::GetInProjectilesBlast(ScriptActionArgs&)
{
    ReportScriptActionBody("GetInProjectilesBlast");
    return LuaTable();
}

}  // namespace vel
