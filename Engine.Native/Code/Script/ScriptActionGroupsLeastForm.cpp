// Stand-ins of the action bodies of one family: groups.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

bool ScriptAction::SetGroupVisibility(ScriptActionArgs&)
{
    ReportScriptActionBody("SetGroupVisibility");
    return false;
}

void ScriptAction::InsertGroupBehind(ScriptActionArgs&)
{
    ReportScriptActionBody("InsertGroupBehind");
}

void ScriptAction::InsertGroupInFront(ScriptActionArgs&)
{
    ReportScriptActionBody("InsertGroupInFront");
}

void ScriptAction::CreateGroup(ScriptActionArgs&)
{
    ReportScriptActionBody("CreateGroup");
}

bool ScriptAction::HasGroup(ScriptActionArgs&)
{
    ReportScriptActionBody("HasGroup");
    return false;
}

void ScriptAction::AddToGroup(ScriptActionArgs&)
{
    ReportScriptActionBody("AddToGroup");
}

void ScriptAction::RemoveFromGroup(ScriptActionArgs&)
{
    ReportScriptActionBody("RemoveFromGroup");
}

}  // namespace vel
