#pragma once
// Distance attenuation and panning of 3D events, private to the layer. The listener's right is
// up x forward; an event's direction from the listener, projected on it, pans it with constant
// power (centred is 1 on both speakers, so a centred 3D event sounds as its 2D mix). Distances are
// measured from the attenuation position, divided by the distance factor of set3DSettings; the
// roll-off scale steepens the curve between the event's minimum and maximum distance:
//   inverse  1 within the minimum, then min / (min + scale x (distance - min)), 0 beyond the maximum
//   linear   1 - scale x (distance - min) / (max - min), clamped to 0..1, 0 beyond the maximum.
// The pan DSP's 3D pan blend mixes the result with the centred, unattenuated 2D mix (0 is 2D).
#include "Platform/AudioEngine/LayerObjects.h"

namespace vel::AudioEngine::Layer
{

struct SpatialMix
{
    float mAttenuation = 1.0f;  // the distance share alone (blended), for audibility
    float mLeft = 1.0f;         // the speakers' shares, attenuation and blend included
    float mRight = 1.0f;
};

// Unattenuated and centred for 2D events.
SpatialMix ComputeSpatialMix(const SystemState& system, const InstanceState& instance);

}  // namespace vel::AudioEngine::Layer
