// Stand-ins of the action bodies of one family: movement.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::Move(ScriptActionArgs&)
{
    ReportScriptActionBody("Move");
}

void ScriptAction::Shift(ScriptActionArgs&)
{
    ReportScriptActionBody("Shift");
}

void ScriptAction::Track(ScriptActionArgs&)
{
    ReportScriptActionBody("Track");
}

}  // namespace vel
