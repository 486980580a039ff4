// Stand-in of the audio settings reader until it is built: loading reports "Load <path>" through
// AudioManager::sCallRecorder and leaves the record empty (listener height 0, no actors), so no
// voice-over actor exists.
#include "Code/Audio/AudioData.h"

#include "Code/Audio/AudioManager.h"

namespace vel
{

AudioData AudioData::Data;

void AudioData::Load(uint32_t directory, const char* path)
{
    ReportLeastFormCall(AudioManager::sCallRecorder, "The audio settings", std::string("AudioData::Load ") + path);
}

void AudioData::Clear()
{
    Data.mActors.clear();
}

}  // namespace vel
