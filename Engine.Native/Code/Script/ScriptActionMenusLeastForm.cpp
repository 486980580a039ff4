// Stand-ins of the action bodies of one family: menus, store and profiling.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::UnlockAchievement(ScriptActionArgs&)
{
    ReportScriptActionBody("UnlockAchievement");
}

void ScriptAction::SetRichPresence(ScriptActionArgs&)
{
    ReportScriptActionBody("SetRichPresence");
}

void ScriptAction::OpenMenu(ScriptActionArgs&)
{
    ReportScriptActionBody("OpenMenu");
}

void ScriptAction::ExitMenu(ScriptActionArgs&)
{
    ReportScriptActionBody("ExitMenu");
}

void ScriptAction::SetMenuOptions(ScriptActionArgs&)
{
    ReportScriptActionBody("SetMenuOptions");
}

void ScriptAction::ProfileZoneStart(ScriptActionArgs&)
{
    ReportScriptActionBody("ProfileZoneStart");
}

void ScriptAction::ProfileZoneEnd(ScriptActionArgs&)
{
    ReportScriptActionBody("ProfileZoneEnd");
}

}  // namespace vel
