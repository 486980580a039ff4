// Stand-ins of the action bodies of one family: thing and input state queries.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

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
