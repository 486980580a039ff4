// Stand-ins of the action bodies of one family: spatial target queries.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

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
