#include "Code/Audio/AudioManager.h"

#include "Code/Things/Thing.h"

#include <cstdio>
#include <string>

namespace vel
{

LeastFormCallRecorder AudioManager::sCallRecorder;
bool (*AudioManager::sValidSoundNameHook)(const char* name) = nullptr;

void AudioManager::Restart()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "Restart");
}

void AudioManager::ApplyVolumes()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "ApplyVolumes");
}

void AudioManager::StaticUpdate(float dt)
{
}

void AudioManager::OnFocusChanged(bool hasFocus)
{
    ReportLeastFormCall(sCallRecorder, "The audio system", hasFocus ? "OnFocusChanged 1" : "OnFocusChanged 0");
}

void AudioManager::CleanUp()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "CleanUp");
}

void AudioManager::ResetAll(bool fullWipe)
{
    ReportLeastFormCall(sCallRecorder, "The audio system", fullWipe ? "ResetAll 1" : "ResetAll 0");
}

void AudioManager::PauseAllGameSound()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "PauseAllGameSound");
}

void AudioManager::ResumeAllGameSound()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "ResumeAllGameSound");
}

void AudioManager::StopAllGameSound()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "StopAllGameSound");
}

void AudioManager::LoadBank(const char* name, bool blocking)
{
    ReportLeastFormCall(sCallRecorder, "The audio system",
                        std::string("LoadBank ") + (name != nullptr ? name : "") + (blocking ? " 1" : " 0"));
}

void AudioManager::SetUpdatesSuspended(bool suspended)
{
    ReportLeastFormCall(sCallRecorder, "The audio system", suspended ? "SetUpdatesSuspended 1" : "SetUpdatesSuspended 0");
}

void AudioManager::ClearPendingList()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "ClearPendingList");
}

void AudioManager::ReloadAudioData()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "ReloadAudioData");
}

void AudioManager::DetachThing(const Thing* thing)
{
    ReportLeastFormCall(sCallRecorder, "The audio system",
                        "DetachThing " + std::to_string(thing != nullptr ? thing->mId : -1));
}

void AudioManager::FadeOutSound(uint32_t channel, float seconds)
{
    char call[64];
    std::snprintf(call, sizeof(call), "FadeOutSound %u %g", channel, static_cast<double>(seconds));
    ReportLeastFormCall(sCallRecorder, "The audio system", call);
}

}  // namespace vel
