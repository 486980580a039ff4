// Stand-ins of the action bodies of one family: property setting.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::SwitchActiveUnit(ScriptActionArgs&)
{
    ReportScriptActionBody("SwitchActiveUnit");
}

void ScriptAction::SetThingProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetThingProperty");
}

void ScriptAction::SetLifeProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetLifeProperty");
}

void ScriptAction::SetObstacleProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetObstacleProperty");
}

void ScriptAction::SetInteractProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetInteractProperty");
}

void ScriptAction::SetUnitProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetUnitProperty");
}

void ScriptAction::SetWeaponProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetWeaponProperty");
}

void ScriptAction::SetProjectileProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetProjectileProperty");
}

void ScriptAction::SetEffectProperty(ScriptActionArgs&)
{
    ReportScriptActionBody("SetEffectProperty");
}

void ScriptAction::DisableComponent(ScriptActionArgs&)
{
    ReportScriptActionBody("DisableComponent");
}

void ScriptAction::EnableComponent(ScriptActionArgs&)
{
    ReportScriptActionBody("EnableComponent");
}

}  // namespace vel
