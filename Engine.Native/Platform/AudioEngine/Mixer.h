#pragma once
// The offline mixer, private to the layer: moves a system's clock and mixes its running instances,
// in blocks of kMixBlockFrames. Each block first gathers the bus effects of the running events, then
// moves every running, unpaused instance's parameters toward their targets and advances it at its
// instance, event and bus-chain pitch. A paused master group moves nothing. Called under the lock.
#include "Platform/AudioEngine/LayerObjects.h"

#include <cstdint>

namespace vel::AudioEngine::Layer
{

constexpr uint32_t kMixBlockFrames = 256;

// Moves the clock by `frames` output frames, mixing into `out` (OutputChannels interleaved,
// overwritten) unless `out` is null.
void AdvanceClock(SystemState& system, float* out, uint32_t frames);
// Output::Auto with its device: moves the clock to where the device has got, then mixes ahead of
// it into its ring up to kDeviceLeadFrames (OutputSdl.h). A device SDL stopped is lost: the debug
// error "Device was unplugged", then FallBackToNull.
void AdvanceDeviceClock(SystemState& system);
// The device is gone: the null output carries the clock on from where it is.
void FallBackToNull(SystemState& system);
// The bus effects of the running events, as the mixer applies them (also for the volume queries).
void GatherBusEffects(SystemState& system);

}  // namespace vel::AudioEngine::Layer
