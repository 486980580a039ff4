// Stand-ins of the action bodies of one family: methods by name.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Helpers/Value.h"
#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

Value ScriptAction::RunThingMethod(ScriptActionArgs&)
{
    ReportScriptActionBody("RunThingMethod");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::RunPhysicsMethod(ScriptActionArgs&)
{
    ReportScriptActionBody("RunPhysicsMethod");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::RunInteractMethod(ScriptActionArgs&)
{
    ReportScriptActionBody("RunInteractMethod");
    return Value(static_cast<const char*>(nullptr));
}

Value ScriptAction::RunWeaponMethod(ScriptActionArgs&)
{
    ReportScriptActionBody("RunWeaponMethod");
    return Value(static_cast<const char*>(nullptr));
}

void ScriptAction::RunDebugFunction(ScriptActionArgs&)
{
    ReportScriptActionBody("RunDebugFunction");
}

}  // namespace vel
