// Stand-ins of the action bodies of one family: text boxes and format containers.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::CreateTextBox(ScriptActionArgs&)
{
    ReportScriptActionBody("CreateTextBox");
}

void ScriptAction::CreateFormatContainer(ScriptActionArgs&)
{
    ReportScriptActionBody("CreateFormatContainer");
}

void ScriptAction::ModifyFormatContainer(ScriptActionArgs&)
{
    ReportScriptActionBody("ModifyFormatContainer");
}

}  // namespace vel
