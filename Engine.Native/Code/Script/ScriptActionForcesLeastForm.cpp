// Stand-ins of the action bodies of one family: effects put on units.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::ApplyEffectFromWeapon(ScriptActionArgs&)
{
    ReportScriptActionBody("ApplyEffectFromWeapon");
}

}  // namespace vel
