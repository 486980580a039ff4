// Stand-ins of the action bodies of one family: weapon fire, aim and lock.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::FireWeaponFromUnit(ScriptActionArgs&)
{
    ReportScriptActionBody("FireWeaponFromUnit");
}

void ScriptAction::BlockProjectileSpawns(ScriptActionArgs&)
{
    ReportScriptActionBody("BlockProjectileSpawns");
}

void ScriptAction::UpdateAttackTarget(ScriptActionArgs&)
{
    ReportScriptActionBody("UpdateAttackTarget");
}


}  // namespace vel
