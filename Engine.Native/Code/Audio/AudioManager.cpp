#include "Audio/AudioManager.h"

namespace vel
{

LeastFormCallRecorder AudioManager::sCallRecorder;

void AudioManager::Restart()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "Restart");
}

void AudioManager::ApplyVolumes()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "ApplyVolumes");
}

void AudioManager::ReloadAudioData()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "ReloadAudioData");
}

}  // namespace vel
