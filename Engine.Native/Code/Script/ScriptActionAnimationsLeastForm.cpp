// Stand-ins of the action bodies of one family: animations on things.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

// The parameter is left unnamed because the body reads nothing from it, so no target list is
// looked up and the caches inside the arguments stay as the caller left them.
void ScriptAction::SwapAnimation(ScriptActionArgs&)
{
    // The reported name is a literal of its own, not tied to the method's identifier, so a renamed
    // method needs its text changed as well.
    ReportScriptActionBody("SwapAnimation");
}

void ScriptAction::SetAnimation(ScriptActionArgs&)
{
    ReportScriptActionBody("SetAnimation");
}

void ScriptAction::SetAnimationSpeedMultiplier(ScriptActionArgs&)
{
    ReportScriptActionBody("SetAnimationSpeedMultiplier");
}

void ScriptAction::PlayPropertyAnimation(ScriptActionArgs&)
{
    ReportScriptActionBody("PlayPropertyAnimation");
}

void ScriptAction::StopAnimation(ScriptActionArgs&)
{
    ReportScriptActionBody("StopAnimation");
}

void ScriptAction::SetAnimationFrameTarget(ScriptActionArgs&)
{
    ReportScriptActionBody("SetAnimationFrameTarget");
}

// Keeps no flag or count to pair with UnblockVfx: both calls just report themselves, so their
// order does not matter here.
void ScriptAction::BlockVfx(ScriptActionArgs&)
{
    ReportScriptActionBody("BlockVfx");
}

void ScriptAction::UnblockVfx(ScriptActionArgs&)
{
    ReportScriptActionBody("UnblockVfx");
}

void ScriptAction::StopLoopingAnimation(ScriptActionArgs&)
{
    ReportScriptActionBody("StopLoopingAnimation");
}

void ScriptAction::ColorAnimation(ScriptActionArgs&)
{
    ReportScriptActionBody("ColorAnimation");
}

void ScriptAction::StopUnattachedAnimations(ScriptActionArgs&)
{
    ReportScriptActionBody("StopUnattachedAnimations");
}

}  // namespace vel
