/*
 * Picks the player option that matches a category's volume kind and sends it to the category's
 * bus. Options are read afresh at each call, so a changed option reaches a bus only when
 * ApplyVolume runs again.
 */
#include "Code/Audio/AudioCategory.h"

#include "Code/Debug/ConfigOptions.h"

#include <algorithm>

namespace vel
{

float AudioCategory::GetVolumeFor(VolumeKind kind)
{
    switch (kind)
    {
    case VolumeKind::Music:
        return ConfigOptions::MusicVolume;
    case VolumeKind::Dialogue:
        // An option of 0 yields 0.01 here, while 0.5 passes unchanged.
        return std::max(ConfigOptions::DialogueVolume, kMinDialogueVolume);
    case VolumeKind::Fx:
        return ConfigOptions::FxVolume;
    case VolumeKind::Ambience:
        return ConfigOptions::AmbienceVolume;
    case VolumeKind::Master:
        return ConfigOptions::MasterVolume;
    case VolumeKind::None:
        break;
    }
    return 1.0f;
}

void AudioCategory::ApplyVolume() const
{
    mBus.setVolume(GetVolumeFor(mVolumeKind));
}

}  // namespace vel
