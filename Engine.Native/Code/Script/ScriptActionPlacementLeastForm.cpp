// Stand-ins of the action bodies of one family: placement, attachment and properties.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::Activate(ScriptActionArgs&)
{
    ReportScriptActionBody("Activate");
}

void ScriptAction::Teleport(ScriptActionArgs&)
{
    ReportScriptActionBody("Teleport");
}

void ScriptAction::Attach(ScriptActionArgs&)
{
    ReportScriptActionBody("Attach");
}

void ScriptAction::AddChild(ScriptActionArgs&)
{
    ReportScriptActionBody("AddChild");
}

void ScriptAction::AdjustZLocation(ScriptActionArgs&)
{
    ReportScriptActionBody("AdjustZLocation");
}

void ScriptAction::SetParallax(ScriptActionArgs&)
{
    ReportScriptActionBody("SetParallax");
}

void ScriptAction::SetAngle(ScriptActionArgs&)
{
    ReportScriptActionBody("SetAngle");
}

void ScriptAction::SetGoalAngle(ScriptActionArgs&)
{
    ReportScriptActionBody("SetGoalAngle");
}

void ScriptAction::FlipHorizontal(ScriptActionArgs&)
{
    ReportScriptActionBody("FlipHorizontal");
}

void ScriptAction::FlipVertical(ScriptActionArgs&)
{
    ReportScriptActionBody("FlipVertical");
}

void ScriptAction::Flash(ScriptActionArgs&)
{
    ReportScriptActionBody("Flash");
}

void ScriptAction::Shake(ScriptActionArgs&)
{
    ReportScriptActionBody("Shake");
}

}  // namespace vel
