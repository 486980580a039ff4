// Stand-ins of the action bodies of one family: id-table queries.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

LuaTable ScriptAction::GetClosestIds(ScriptActionArgs&)
{
    ReportScriptActionBody("GetClosestIds");
    return LuaTable();
}

}  // namespace vel
