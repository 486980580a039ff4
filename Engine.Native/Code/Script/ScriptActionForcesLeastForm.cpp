// Stand-ins of the action bodies of one family: forces, gravity and effects.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::IgnoreGravity(ScriptActionArgs&)
{
    ReportScriptActionBody("IgnoreGravity");
}

void ScriptAction::ObeyGravity(ScriptActionArgs&)
{
    ReportScriptActionBody("ObeyGravity");
}

void ScriptAction::ApplyForce(ScriptActionArgs&)
{
    ReportScriptActionBody("ApplyForce");
}

void ScriptAction::ApplyUpwardForce(ScriptActionArgs&)
{
    ReportScriptActionBody("ApplyUpwardForce");
}

void ScriptAction::ApplyEffectFromWeapon(ScriptActionArgs&)
{
    ReportScriptActionBody("ApplyEffectFromWeapon");
}

void ScriptAction::ApplyEffect(ScriptActionArgs&)
{
    ReportScriptActionBody("ApplyEffect");
}

}  // namespace vel
