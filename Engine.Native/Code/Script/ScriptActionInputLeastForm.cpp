// Stand-ins of the action bodies of one family: player input, cursor and controllers.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::ClearUseTarget(ScriptActionArgs&)
{
    ReportScriptActionBody("ClearUseTarget");
}

void ScriptAction::AddInputBlock(ScriptActionArgs&)
{
    ReportScriptActionBody("AddInputBlock");
}

void ScriptAction::RemoveInputBlock(ScriptActionArgs&)
{
    ReportScriptActionBody("RemoveInputBlock");
}

void ScriptAction::TeleportCursor(ScriptActionArgs&)
{
    ReportScriptActionBody("TeleportCursor");
}

void ScriptAction::CursorSelectInDirection(ScriptActionArgs&)
{
    ReportScriptActionBody("CursorSelectInDirection");
}

void ScriptAction::ToggleMove(ScriptActionArgs&)
{
    ReportScriptActionBody("ToggleMove");
}

void ScriptAction::Rumble(ScriptActionArgs&)
{
    ReportScriptActionBody("Rumble");
}

void ScriptAction::SetLightBarColor(ScriptActionArgs&)
{
    ReportScriptActionBody("SetLightBarColor");
}

void ScriptAction::ToggleControl(ScriptActionArgs&)
{
    ReportScriptActionBody("ToggleControl");
}

}  // namespace vel
