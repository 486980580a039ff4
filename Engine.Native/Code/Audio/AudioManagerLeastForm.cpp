// Stand-ins of the audio system until it is built. With no audio system running, no event is
// known (unless the test seam sValidSoundNameHook answers), no solo channel is active and the
// audio version is empty. The restart, reload, volume, focus, pause, stop, bank, suspension,
// pending-list and detach calls do nothing but report through AudioManager::sCallRecorder under
// their own names ("OnFocusChanged <0 or 1>", "LoadBank <name> <0 or 1>", "SetUpdatesSuspended
// <0 or 1>", "DetachThing <thing id>", ...), and the per-update turn has nothing to do and stays
// silent. The channel operations report their audio-system share ("CleanUp", "ResetAll <0 or 1>",
// "FadeOutSound <channel> <seconds>", "StopSound <channel> <0 or 1>") while the manager keeps its
// bookkeeping; nothing is heard.
#include "Code/Audio/AudioManagerLeastForm.h"

#include "Code/Audio/AudioManager.h"
#include "Code/Things/Thing.h"

#include <cstdio>
#include <string>

namespace vel
{

LeastFormCallRecorder AudioManager::sCallRecorder;
bool (*AudioManager::sValidSoundNameHook)(const char* name) = nullptr;

namespace
{
void Report(const std::string& call)
{
    ReportLeastFormCall(AudioManager::sCallRecorder, "The audio system", call);
}
}  // namespace

bool AudioManager::IsValidSoundName(const char* name)
{
    return name != nullptr && sValidSoundNameHook != nullptr && sValidSoundNameHook(name);
}

bool AudioManager::IsSoloActive()
{
    return false;
}

const char* AudioManager::GetAudioVersion()
{
    return "";
}

void AudioManager::Restart()
{
    Report("Restart");
}

void AudioManager::ApplyVolumes()
{
    Report("ApplyVolumes");
}

void AudioManager::StaticUpdate(float dt)
{
}

void AudioManager::OnFocusChanged(bool hasFocus)
{
    Report(hasFocus ? "OnFocusChanged 1" : "OnFocusChanged 0");
}

void AudioManager::PauseAllGameSound()
{
    Report("PauseAllGameSound");
}

void AudioManager::ResumeAllGameSound()
{
    Report("ResumeAllGameSound");
}

void AudioManager::StopAllGameSound()
{
    Report("StopAllGameSound");
}

void AudioManager::LoadBank(const char* name, bool blocking)
{
    Report(std::string("LoadBank ") + (name != nullptr ? name : "") + (blocking ? " 1" : " 0"));
}

void AudioManager::UnloadBank(std::string_view name)
{
    Report("UnloadBank " + std::string(name));
}

void AudioManager::SetUpdatesSuspended(bool suspended)
{
    Report(suspended ? "SetUpdatesSuspended 1" : "SetUpdatesSuspended 0");
}

void AudioManager::ClearPendingList()
{
    Report("ClearPendingList");
}

void AudioManager::ReloadAudioData()
{
    Report("ReloadAudioData");
}

void AudioManager::DetachThing(const Thing* thing)
{
    Report("DetachThing " + std::to_string(thing != nullptr ? thing->mId : -1));
}

void AudioManagerLeastForm::CleanUp()
{
    Report("CleanUp");
}

void AudioManagerLeastForm::ResetAll(bool fullWipe)
{
    Report(fullWipe ? "ResetAll 1" : "ResetAll 0");
}

void AudioManagerLeastForm::FadeOutSound(uint32_t channel, float seconds)
{
    char call[64];
    std::snprintf(call, sizeof(call), "FadeOutSound %u %g", channel, static_cast<double>(seconds));
    Report(call);
}

void AudioManagerLeastForm::StopSound(uint32_t channel, bool immediate)
{
    Report("StopSound " + std::to_string(channel) + (immediate ? " 1" : " 0"));
}

}  // namespace vel
