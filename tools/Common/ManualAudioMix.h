#pragma once
// The sound of the tools that run the game on the audio layer's manual output: each update mixes
// its own time, so that a line ends (and the audio manager releases its channel, running its
// finished callbacks) after the updates its length spans, however fast they run.
// Header only: tools/Common holds no program of its own.
#include "Code/Audio/AudioManager.h"
#include "Platform/AudioEngine/AudioCore.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vel
{

// Mixes `dt` seconds into `mix` (stereo frames, overwritten); nothing without a running system.
inline void MixManualAudio(float dt, std::vector<float>& mix)
{
    const auto frames = static_cast<uint32_t>(std::lround(dt * static_cast<float>(AudioEngine::kMixRate)));
    if (frames == 0 || !AudioManager::mFmodCoreSystemPtr.isValid())
        return;
    // At most two speakers, so a stereo buffer holds any software format.
    mix.assign(size_t{frames} * 2, 0.0f);
    AudioManager::mFmodCoreSystemPtr.mixOutput(mix.data(), frames);
}

}  // namespace vel
