// Stand-ins of the action bodies of one family: text boxes.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::ModifyTextBox(ScriptActionArgs&)
{
    ReportScriptActionBody("ModifyTextBox");
}

void ScriptAction::DestroyTextBox(ScriptActionArgs&)
{
    ReportScriptActionBody("DestroyTextBox");
}

void ScriptAction::HideTopMenuScreenTooltips(ScriptActionArgs&)
{
    ReportScriptActionBody("HideTopMenuScreenTooltips");
}

}  // namespace vel
