// Stand-ins of the action bodies of one family: sound and speech.
// Each answers its kind's default and reports its action's name (see ScriptActionLeastForm.h).
#include "Code/Script/ScriptAction.h"

#include "Code/Script/ScriptActionLeastForm.h"

namespace vel
{

// Gives these sound and speech actions bodies that pass a fixed name to ReportScriptActionBody and
// do nothing else. The arguments are left unnamed because no body reads them, so the ids, names
// and values a script sends have no effect here. The bodies share no state and may be called in
// any order.
void ScriptAction::PauseSpeech(ScriptActionArgs&)
{
    // The literal is what tells one report from another, so it has to follow the method's name if
    // that is ever changed.
    ReportScriptActionBody("PauseSpeech");
}

void ScriptAction::ResumeSpeech(ScriptActionArgs&)
{
    ReportScriptActionBody("ResumeSpeech");
}

void ScriptAction::StopSpeech(ScriptActionArgs&)
{
    ReportScriptActionBody("StopSpeech");
}

void ScriptAction::SetAudioListener(ScriptActionArgs&)
{
    ReportScriptActionBody("SetAudioListener");
}

void ScriptAction::ClearAudioListener(ScriptActionArgs&)
{
    ReportScriptActionBody("ClearAudioListener");
}

void ScriptAction::StopAmbientSound(ScriptActionArgs&)
{
    ReportScriptActionBody("StopAmbientSound");
}

void ScriptAction::PlayAmbientSound(ScriptActionArgs&)
{
    ReportScriptActionBody("PlayAmbientSound");
}

void ScriptAction::SetSoundCueValue(ScriptActionArgs&)
{
    ReportScriptActionBody("SetSoundCueValue");
}

void ScriptAction::PauseSound(ScriptActionArgs&)
{
    ReportScriptActionBody("PauseSound");
}

void ScriptAction::ResumeSound(ScriptActionArgs&)
{
    ReportScriptActionBody("ResumeSound");
}

void ScriptAction::KeyOffSoundCue(ScriptActionArgs&)
{
    ReportScriptActionBody("KeyOffSoundCue");
}

void ScriptAction::SwapSound(ScriptActionArgs&)
{
    ReportScriptActionBody("SwapSound");
}

}  // namespace vel
