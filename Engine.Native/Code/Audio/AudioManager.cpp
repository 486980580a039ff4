#include "Audio/AudioManager.h"

namespace vel
{

LeastFormCallRecorder AudioManager::sCallRecorder;

void AudioManager::Restart()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "Restart");
}

void AudioManager::ReloadAudioData()
{
    ReportLeastFormCall(sCallRecorder, "The audio system", "ReloadAudioData");
}

}  // namespace vel
