#include "Audio/AudioManager.h"

namespace vel
{

void AudioManager::ApplyVolumes()
{
}

}  // namespace vel
