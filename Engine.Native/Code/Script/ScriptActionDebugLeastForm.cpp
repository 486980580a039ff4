// Stand-ins of the action bodies of one family: debug and profiling.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::DebugMessage(ScriptActionArgs&)
{
    ReportScriptActionBody("DebugMessage");
}

void ScriptAction::DebugPrint(ScriptActionArgs&)
{
    ReportScriptActionBody("DebugPrint");
}

void ScriptAction::DebugAssert(ScriptActionArgs&)
{
    ReportScriptActionBody("DebugAssert");
}

void ScriptAction::DebugException(ScriptActionArgs&)
{
    ReportScriptActionBody("DebugException");
}

}  // namespace vel
