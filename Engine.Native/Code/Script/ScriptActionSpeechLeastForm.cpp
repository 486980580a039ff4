// Stand-ins of the action bodies of one family: speech and lyrics.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

#include <string>

namespace vel
{

void ScriptAction::ModifySubtitles(ScriptActionArgs&)
{
    ReportScriptActionBody("ModifySubtitles");
}

int32_t ScriptAction::PlaySpeech(const std::string& cueName, ScriptActionArgs&)
{
    ReportScriptActionBody("PlaySpeech " + cueName);
    return 0;
}

}  // namespace vel
