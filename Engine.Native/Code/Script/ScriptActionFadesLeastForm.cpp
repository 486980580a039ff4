// Stand-ins of the action bodies of one family: fades.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

#include <string>

namespace vel
{

void ScriptAction::FadeOut(ScriptActionArgs&)
{
    ReportScriptActionBody("FadeOut");
}

void ScriptAction::FadeObstacleIn(ScriptActionArgs&)
{
    ReportScriptActionBody("FadeObstacleIn");
}

void ScriptAction::HideObstacle(ScriptActionArgs&)
{
    ReportScriptActionBody("HideObstacle");
}

void ScriptAction::FadeIn(float duration)
{
    ReportScriptActionBody("FadeIn " + std::to_string(duration));
}

}  // namespace vel
