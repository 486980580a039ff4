// Stand-ins of the action bodies of one family: thing and input state queries.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

bool ScriptAction::IsAlive(ScriptActionArgs&)
{
    ReportScriptActionBody("IsAlive");
    return false;
}

bool ScriptAction::IsInvulnerable(ScriptActionArgs&)
{
    ReportScriptActionBody("IsInvulnerable");
    return false;
}

bool ScriptAction::IsUntargetable(ScriptActionArgs&)
{
    ReportScriptActionBody("IsUntargetable");
    return false;
}

bool ScriptAction::IsMoving(ScriptActionArgs&)
{
    ReportScriptActionBody("IsMoving");
    return false;
}

bool ScriptAction::IsImpulsing(ScriptActionArgs&)
{
    ReportScriptActionBody("IsImpulsing");
    return false;
}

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

bool ScriptAction::IsHorizontallyFlipped(ScriptActionArgs&)
{
    ReportScriptActionBody("IsHorizontallyFlipped");
    return false;
}

bool ScriptAction::IsIdle(ScriptActionArgs&)
{
    ReportScriptActionBody("IsIdle");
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

bool ScriptAction::CanAttack(ScriptActionArgs&)
{
    ReportScriptActionBody("CanAttack");
    return false;
}

bool ScriptAction::CanMove(ScriptActionArgs&)
{
    ReportScriptActionBody("CanMove");
    return false;
}

bool ScriptAction::IsCharmed(ScriptActionArgs&)
{
    ReportScriptActionBody("IsCharmed");
    return false;
}

float ScriptAction::GetCharmDuration(ScriptActionArgs&)
{
    ReportScriptActionBody("GetCharmDuration");
    return 0.0f;
}

}  // namespace vel
