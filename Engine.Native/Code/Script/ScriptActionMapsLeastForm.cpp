// Stand-ins of the action bodies of one family: map loading, cursor and text queries.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::LoadMap(ScriptActionArgs&)
{
    ReportScriptActionBody("LoadMap");
}

int32_t ScriptAction::GetUseTargetId(ScriptActionArgs&)
{
    ReportScriptActionBody("GetUseTargetId");
    return 0;
}

float ScriptAction::GetScrollOffsetFraction(ScriptActionArgs&)
{
    ReportScriptActionBody("GetScrollOffsetFraction");
    return 0.0f;
}

}  // namespace vel
