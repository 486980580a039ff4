// Stand-ins of the action bodies of one family: unit weapon sets.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::SwapWeapon(ScriptActionArgs&)
{
    ReportScriptActionBody("SwapWeapon");
}

void ScriptAction::ResetWeapon(ScriptActionArgs&)
{
    ReportScriptActionBody("ResetWeapon");
}

void ScriptAction::EquipWeapon(ScriptActionArgs&)
{
    ReportScriptActionBody("EquipWeapon");
}

void ScriptAction::UnequipWeapon(ScriptActionArgs&)
{
    ReportScriptActionBody("UnequipWeapon");
}

void ScriptAction::AddWeaponControl(ScriptActionArgs&)
{
    ReportScriptActionBody("AddWeaponControl");
}

}  // namespace vel
