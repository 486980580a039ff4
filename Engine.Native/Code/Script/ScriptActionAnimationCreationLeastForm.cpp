// Stand-ins of the action bodies of one family: creating animations.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::CreateAnimations(ScriptActionArgs&)
{
    ReportScriptActionBody("CreateAnimations");
}

void ScriptAction::CreateAnimationsBetween(ScriptActionArgs&)
{
    ReportScriptActionBody("CreateAnimationsBetween");
}

}  // namespace vel
