#pragma once
// The audio system's share of the audio manager's channel operations. The manager keeps its
// channel bookkeeping itself; what the audio system would do to its voices is not built, so these
// only report the call (AudioManagerLeastForm.cpp).
#include <cstdint>

namespace vel
{
namespace AudioManagerLeastForm
{
void CleanUp();
void ResetAll(bool fullWipe);
void FadeOutSound(uint32_t channel, float seconds);
void StopSound(uint32_t channel, bool immediate);
}  // namespace AudioManagerLeastForm
}  // namespace vel
