// Stand-ins of the input-block actions until the players keep their script input blocks.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::AddInputBlock(ScriptActionArgs&)
{
    ReportScriptActionBody("AddInputBlock");
}

void ScriptAction::RemoveInputBlock(ScriptActionArgs&)
{
    ReportScriptActionBody("RemoveInputBlock");
}

}  // namespace vel
