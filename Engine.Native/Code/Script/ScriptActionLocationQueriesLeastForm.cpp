// Stand-ins of the action bodies of one family: location, angle and sight queries.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/LuaTable.h"
#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

int32_t ScriptAction::GetAutoLockId(ScriptActionArgs&)
{
    ReportScriptActionBody("GetAutoLockId");
    return 0;
}

}  // namespace vel
