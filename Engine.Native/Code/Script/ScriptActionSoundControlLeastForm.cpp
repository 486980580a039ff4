// Stand-ins of the action bodies of one family: sound control, speech and game pause.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

void ScriptAction::PauseGame(ScriptActionArgs&)
{
    ReportScriptActionBody("PauseGame");
}

void ScriptAction::ResumeGame(ScriptActionArgs&)
{
    ReportScriptActionBody("ResumeGame");
}

void ScriptAction::StopSound(ScriptActionArgs&)
{
    ReportScriptActionBody("StopSound");
}

void ScriptAction::SetVolume(ScriptActionArgs&)
{
    ReportScriptActionBody("SetVolume");
}

void ScriptAction::SetPitch(ScriptActionArgs&)
{
    ReportScriptActionBody("SetPitch");
}

void ScriptAction::SetSoundPosition(ScriptActionArgs&)
{
    ReportScriptActionBody("SetSoundPosition");
}

void ScriptAction::SetSoundSource(ScriptActionArgs&)
{
    ReportScriptActionBody("SetSoundSource");
}

int32_t ScriptAction::PlaySpeechNow(ScriptActionArgs&)
{
    ReportScriptActionBody("PlaySpeechNow");
    return 0;
}

}  // namespace vel
