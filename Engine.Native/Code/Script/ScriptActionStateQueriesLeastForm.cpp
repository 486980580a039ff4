// Stand-ins of the action bodies of one family: thing and input state queries.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

bool ScriptAction::IsLocationBlocked(ScriptActionArgs&)
{
    ReportScriptActionBody("IsLocationBlocked");
    return false;
}

bool ScriptAction::IsLocationValid(ScriptActionArgs&)
{
    ReportScriptActionBody("IsLocationValid");
    return false;
}

bool ScriptAction::IsUseable(ScriptActionArgs&)
{
    ReportScriptActionBody("IsUseable");
    return false;
}

bool ScriptAction::IsInputAllowed(ScriptActionArgs&)
{
    ReportScriptActionBody("IsInputAllowed");
    return false;
}

bool ScriptAction::IsControlDown(ScriptActionArgs&)
{
    ReportScriptActionBody("IsControlDown");
    return false;
}

}  // namespace vel
