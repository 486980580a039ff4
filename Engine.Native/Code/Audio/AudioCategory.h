#pragma once
// AudioCategory: a bus of the loaded banks bound to one of the player's volume options. The audio
// manager keeps one per row of its category table (AudioManager::mCategories) and sets every bus
// from its option whenever the volumes are applied. A category whose bus no loaded bank knows is
// never made, so its option then has no effect.
#include "Platform/AudioEngine/AudioStudio.h"

#include <cstdint>
#include <string>

namespace vel
{

// The option that sets a category's bus volume.
enum class VolumeKind : uint8_t
{
    None = 0,
    Music = 1,
    Dialogue = 2,  // never below kMinDialogueVolume
    Fx = 3,
    Ambience = 4,
    Master = 5,
};

struct AudioCategory
{
    // Dialogue stays faintly audible: subtitles and scripts wait on lines that must still play out.
    static constexpr float kMinDialogueVolume = 0.01f;

    // The volume the kind's option asks for; 1 for None and for values outside the kinds.
    static float GetVolumeFor(VolumeKind kind);
    // Sets the bus volume from the option (the layer's answer is not examined).
    void ApplyVolume() const;

    std::string mName;
    AudioEngine::Studio::Bus mBus;
    VolumeKind mVolumeKind = VolumeKind::None;
};

}  // namespace vel
