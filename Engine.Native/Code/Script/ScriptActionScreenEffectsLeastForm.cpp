// Stand-ins of the action bodies of one family: outlines and screen effects.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

#include <string>

namespace vel
{

void ScriptAction::AdjustFullscreenBloom(ScriptActionArgs&)
{
    ReportScriptActionBody("AdjustFullscreenBloom");
}

void ScriptAction::AdjustColorGrading(ScriptActionArgs&)
{
    ReportScriptActionBody("AdjustColorGrading");
}

void ScriptAction::AddOutline(ScriptActionArgs&)
{
    ReportScriptActionBody("AddOutline");
}

void ScriptAction::RemoveOutline(ScriptActionArgs&)
{
    ReportScriptActionBody("RemoveOutline");
}

void ScriptAction::AdjustScreenEffect(ScriptActionType action, float fraction, float duration)
{
    ReportScriptActionBody(std::string("AdjustScreenEffect ") + GetName(action) + " " + std::to_string(fraction) + " " +
                           std::to_string(duration));
}

}  // namespace vel
