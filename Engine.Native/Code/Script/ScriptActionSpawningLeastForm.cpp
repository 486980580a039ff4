// Stand-ins of the action bodies of one family: spawning.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

int32_t ScriptAction::CreateProjectileFromUnit(ScriptActionArgs&)
{
    ReportScriptActionBody("CreateProjectileFromUnit");
    return 0;
}

int32_t ScriptAction::SpawnUnit(ScriptActionArgs&)
{
    ReportScriptActionBody("SpawnUnit");
    return 0;
}

int32_t ScriptAction::InitUnit(ScriptActionArgs&)
{
    ReportScriptActionBody("InitUnit");
    return 0;
}

int32_t ScriptAction::SpawnObstacle(ScriptActionArgs&)
{
    ReportScriptActionBody("SpawnObstacle");
    return 0;
}

int32_t ScriptAction::InitObstacle(ScriptActionArgs&)
{
    ReportScriptActionBody("InitObstacle");
    return 0;
}

}  // namespace vel
