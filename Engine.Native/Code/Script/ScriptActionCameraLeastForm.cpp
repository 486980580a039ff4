// Stand-ins of the action bodies of one family: camera.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::PanCamera(ScriptActionArgs&)
{
    ReportScriptActionBody("PanCamera");
}

void ScriptAction::FocusCamera(ScriptActionArgs&)
{
    ReportScriptActionBody("FocusCamera");
}

void ScriptAction::AdjustZoom(ScriptActionArgs&)
{
    ReportScriptActionBody("AdjustZoom");
}

void ScriptAction::LockCamera(ScriptActionArgs&)
{
    ReportScriptActionBody("LockCamera");
}

void ScriptAction::UnlockCamera(ScriptActionArgs&)
{
    ReportScriptActionBody("UnlockCamera");
}

void ScriptAction::SetCameraZoomWeight(ScriptActionArgs&)
{
    ReportScriptActionBody("SetCameraZoomWeight");
}

void ScriptAction::SetCameraClamp(ScriptActionArgs&)
{
    ReportScriptActionBody("SetCameraClamp");
}

void ScriptAction::ClearCameraClamp(ScriptActionArgs&)
{
    ReportScriptActionBody("ClearCameraClamp");
}

void ScriptAction::ShakeScreen(ScriptActionArgs&)
{
    ReportScriptActionBody("ShakeScreen");
}

void ScriptAction::CreateCameraWalls(ScriptActionArgs&)
{
    ReportScriptActionBody("CreateCameraWalls");
}

}  // namespace vel
